#pragma once
// The PNG items of icons and cursors, wherever they are read: an entry of an icon, cursor or
// animated-cursor file, an icon resource of a library. An item is at most 256 x 256
// (gdi::kIconItemLimit) whatever its PNG states, and a PNG of a few kilobytes can state 5000 x 5000:
// the size the item states in its IHDR is tested against the caller's limit before anything is
// allocated for it, and an item beyond the limit is not decoded. A file of many items then costs the
// items' legal size.
#include "core/clsDIB.h"
#include "platform/gdi/PixelLimit.h"

#include <cstdint>
#include <span>

// Whether the bytes are a PNG item (the signature, then the IHDR) that states a size within inLimit.
bool PNGItemWithinLimit(std::span<const uint8_t> inItem, const gdi::PixelLimit &inLimit);

// A PNG item decoded into a new 32-bit bitmap of its size over inBgdColor (0x00BBGGRR) through the
// graphics library, as GdipLoadBytesToDIB loads it; outAlphaInUse tells whether any pixel is not
// opaque. False, with nothing decoded or allocated, for bytes that are no PNG item or state a size
// beyond inLimit (the icon item's limit, or a smaller one of the caller's); false too when the item
// does not decode.
bool LoadPNGItemToDIB(std::span<const uint8_t> inItem, clsDIB &outDIB, bool &outAlphaInUse,
                      const gdi::PixelLimit &inLimit, int32_t inBgdColor);
