#pragma once
// The 16 standard colours: black, white, the full- and half-intensity reds, greens, blues,
// yellows, magentas and cyans, and the greys (128, 128, 128) and (192, 192, 192). The colour chart
// marks them in its tooltips and the icon editor's colour panel asks the same question.
#include <cstdint>

// outFlag becomes true when inColor (0x00BBGGRR; the top byte is ignored) is one of them.
void IsStandard16Color(int32_t inColor, bool &outFlag);
