// Feeds arbitrary bytes to the icon image scan under every size option. Every image found must lie
// inside the bytes, in order and apart, and its verdict must agree with the plain walk's inner
// check; each image is decoded (and drawn over a colour) so that the address sanitizer sees any
// read outside the bytes.
#include "codecs/icons/IconScan.h"
#include "codecs/icons/MemoryIconPicture.h"
#include "codecs/icons/basICOaaa.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    volatile uint32_t sink = 0;
    for (int16_t option : {int16_t(0), int16_t(1), int16_t(2)}) {
        int64_t next = 22;
        for (const FoundIconEntry &e : ScanBytesForIconImages(bytes, option)) {
            if (e.StartOffset < next || e.EndOffset < e.StartOffset || size_t(e.EndOffset) >= size)
                std::abort();
            const int32_t s = e.EndOffset - e.StartOffset + 1;
            if (s != CalcIconEntryBytesByBPP(e.BPP, e.Width, e.Height) ||
                !VerifyNoInnerIconHeader(bytes, e.StartOffset, s, option))
                std::abort();
            sink = sink + data[e.StartOffset] + data[e.EndOffset];
            if (option == 2) {
                MemoryIconPicture image(1, 1), mask(1, 1, 0), target(1, 1);
                FoundIconPlanes planes;
                int16_t w = 0, h = 0, bpp = 0;
                if (DecodeIconDIB(bytes, e, image, mask, planes, w, h, bpp)) {
                    if (w != e.Width || h != e.Height)
                        std::abort();
                    if (bpp == 32) {
                        target.ResizePixels(w, h);
                        DrawIconWithAlpha(mask, image, target, 0x808080, planes.DecodedAlpha);
                    }
                }
            }
            next = int64_t(e.EndOffset) + 1;
        }
    }
    return 0;
}
