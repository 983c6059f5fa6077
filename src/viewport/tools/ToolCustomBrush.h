#pragma once
// The paint brush with the custom brush (BrushStyle 8): each print copies the host's brush image
// (DIBCustomBrush) through its mask (DIBCustomBrushMask) into the image, opaque or blended at
// BrushTranslucencyPercent, centred on the pointer. Moves lay one print when the pointer has gone
// far enough from the last one (CustomBrushShape, CustomBrushApplyManner). The paint brush's branch
// hands its press, move and release here for this style.
#include "viewport/tools/ToolEngine.h"

// The press, after the paint brush's common start (StrokeInProgress, AnchorX/Y, ClickImageX/Y):
// without a loaded brush the stroke ends at once and paints nothing.
void CustomBrushPress(ToolEngine &e);
// A move that has left the press cell.
void CustomBrushMove(ToolEngine &e, int16_t Shift, float X, float Y);
// Frees the working bitmaps of the stroke (ScratchDIB2, DIBregion).
void CustomBrushRelease(ToolEngine &e);
