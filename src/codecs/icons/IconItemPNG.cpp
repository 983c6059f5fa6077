#include "codecs/icons/IconItemPNG.h"

#include "codecs/icons/MultiIconFile.h"
#include "core/basGDIProc.h"

#include <vector>

bool PNGItemWithinLimit(std::span<const uint8_t> inItem, const gdi::PixelLimit &inLimit) {
    uint32_t w = 0, h = 0;
    return MultiIconFile::PNGItemSize(inItem, w, h) && inLimit.Allows(w, h);
}

bool LoadPNGItemToDIB(std::span<const uint8_t> inItem, clsDIB &outDIB, bool &outAlphaInUse,
                      const gdi::PixelLimit &inLimit, int32_t inBgdColor) {
    outAlphaInUse = false;
    if (!PNGItemWithinLimit(inItem, inLimit))
        return false;
    // The decoder is held to the same limit: it reads the same header before it allocates.
    const std::vector<uint8_t> bytes(inItem.begin(), inItem.end());
    return GdipLoadBytesToDIB(bytes, outDIB, outAlphaInUse, inLimit, inBgdColor) && outDIB.DIBBitsPtr();
}
