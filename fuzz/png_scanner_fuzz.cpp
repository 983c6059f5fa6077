// Feeds arbitrary bytes to the PNG chunk scanner. Whatever it leaves in its results is read back, so
// that a palette buffer longer than the bytes it was copied from shows up under the address
// sanitizer; the sample conversions get the same bytes as tRNS and bKGD data.
#include "core/basGDIProc.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    volatile int32_t sink = 0;
    if (ScanPNGChunksInMemory(bytes)) {
        sink = sink ^ gPNGWidth ^ gPNGHeight ^ gPNGBitsPerPixel ^ gPNGTransparentColor ^ gPNGBackgroundColor;
        for (uint8_t b : gPNGTransparency)
            sink = sink ^ b;
        sink = sink ^ int32_t(gPNGPaletteAlpha);
    }
    const std::span<const uint8_t> head = bytes.first(size < 8 ? size : 8);
    for (int32_t type : {0, 2, 3, 4, 6})
        for (int32_t depth : {1, 8, 16})
            sink = sink ^ ColorFromTRNS(head, gPNGTransparency, type, depth);
    sink = sink ^ int32_t(TRNSHasPartialAlpha(head, gPNGTransparency));
    sink = sink ^ ColorFromBKGD(head);
    return 0;
}
