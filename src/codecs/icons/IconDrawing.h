#pragma once
// One image of an opened icon or cursor drawn as the platform draws icons: scaled to cx x cy and put
// at (0, 0) of a context, over what lies there or over a brush; through its mask (AND, then XOR) or,
// where a 32-bit image or a PNG item has any alpha, blended by it. wantMask and wantImage choose the
// mask alone, the image alone or both (the normal drawing). The animated cursors' frames and the
// library extractor's item pictures are drawn by it.
#include "codecs/icons/clsICO.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

bool DrawIconEntryAsPlatform(clsICO &ico, int16_t inIndex, gdi::HDC inHDC, int32_t cx, int32_t cy,
                             gdi::HBRUSH inBrush, bool wantMask, bool wantImage);
