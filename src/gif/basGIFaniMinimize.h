#pragma once
// The steps that make an animation smaller or tidier: merging local palettes into the global one,
// removing palette entries no pixel uses, giving one of two identical entries a colour of its own,
// cropping transparent frames to their visible pixels, and rebuilding frames from their differences
// to the frame shown before them. Stateless; each step changes the document in place, answers with a
// flag or a count and shows no message.
#include <cstdint>

class clsGIF;

bool ConvertFrameToGlobalPalette(clsGIF &inGIF, int16_t inFrame);
// The number of frames put on the global palette (0 when the dry run says a merge would not pay).
int16_t ConvertAllFramesToGlobalPalette(clsGIF &inGIF);
// Dry run of ConvertAllFramesToGlobalPalette: true when frames would be merged (one, or two when
// there is no global palette yet) and the file written afterwards would not be larger: a wider
// global palette codes every frame on it at more bits.
bool CanMergeLocalPalettes(clsGIF &inGIF);

bool RemoveUnusedGlobalPaletteEntries(clsGIF &inGIF);
bool RemoveUnusedLocalPaletteEntries(clsGIF &inGIF, int16_t inFrame);

// One pair of identical entries per call gets a colour of its own, the darkest grey not in the
// palette: the later entry of the pair, or the earlier one where the later is the frame's
// transparent entry. The pixels that show the entry are first moved to its twin (on the global
// palette in every frame on it), so no shown colour changes. An entry a frame shows and one it makes
// transparent look different on screen and are no pair.
void RectifyDuplicateGlobalPaletteEntries(clsGIF &inGIF);
void RectifyDuplicateLocalPaletteEntries(clsGIF &inGIF, int16_t inFrame);
// Each channel w x c1 / 255 + (255 - w) x c2 / 255, rounded halves to even; 0 on a failure.
int32_t BlendColors(int32_t inColor1, int32_t inColor2, int32_t inWeight);
bool FrameUsesPaletteIndex(clsGIF &inGIF, int16_t inFrame, int16_t inIndex);

// True when at least one transparent frame was found to have slack (even one wholly transparent,
// which is left as it is); the cropped frames' masks wait for the caller's Remask_All_Frames.
// Frames restored to the background are never cropped: their disposal clears their whole area.
bool RemoveSlackTransparentAreas(clsGIF &inGIF);

// True when the run changed the animation. Every frame shows what it showed before: a restoring
// disposal goes only where the next frame covers the frame with opaque pixels, and a transparent
// index given to a frame is never one of its colours. A frame that its transparent pixels would
// make larger in the file (scattered pixels that break the coding's runs, a wider palette) stays
// as it was, as does a wider global palette that the frames kept do not pay for: the written file
// never grows.
bool RebuildFramesPerFrameDifferences(clsGIF &inGIF);
