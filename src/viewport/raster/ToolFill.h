#pragma once
// The one-click tools of the canvas that act on the clicked colour: the flood fill with a solid,
// hatched or pattern brush, the replacement of one colour throughout the image, and the colour
// picker's report. The clicked colour is the colour shown on the screen under the pointer; the
// canvas reads it and hands it in.
#include "core/clsDIB.h"

#include <cstdint>

namespace toolfill {

// The fill's seed: the release point as delivered, divided by the zoom with the fraction dropped
// (not rounded first), plus the first visible column or row.
int32_t FillSeedValue(float v, int32_t magnify, int32_t visibleStart);

// The two built-in 24 x 24 black-on-white pattern pictures (index 0: single dots, 1: 2 x 2 squares).
bool MakeBuiltinPattern(int index, clsDIB &out);

// A copy of a pattern picture as a 32-bit bitmap in which every white pixel has become `background`
// and every other pixel `foreground` (colours 0x00BBGGRR).
bool RecolourPattern(const clsDIB &pattern, int32_t background, int32_t foreground, clsDIB &out);

// Fills, from the image pixel (ix, iy), the four-connected area whose pixels have exactly the colour
// `target`, with the brush that `fillPattern` names: 0 (and anything below 1 or above 9) solid
// `color`, 1 and 2 the built-in patterns, 3 to 8 the six hatch styles in `color` over `target`,
// 9 the custom pattern. Patterns tile from the image's top-left corner. False when nothing could be
// done at all (no image, or pattern 9 without a custom pattern): the canvas then neither repaints
// nor raises its undo event. A seed of another colour fills nothing but still returns true.
bool FillArea(clsDIB &dib, int32_t ix, int32_t iy, int32_t target, int16_t fillPattern, int32_t color,
              const clsDIB &customPattern);

// Gives every pixel whose blue, green and red equal those of `oldColor` the blue, green and red of
// `newColor`, keeping its alpha byte; all matching pixels of the image, connected or not. Skipped
// (false) when the image is empty or `busy` is set; holds `busy` while it runs.
bool ReplaceColorInDIB(clsDIB &dib, int32_t oldColor, int32_t newColor, bool &busy);

// The colour picker's button for NotifyClickData: 0 (no report) for a right-button release, 2 with
// Shift held, otherwise 1.
int32_t PickerButton(bool rightButton, bool shift);

} // namespace toolfill
