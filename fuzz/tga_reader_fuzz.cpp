// Feeds arbitrary bytes to the TGA reader, keeping the alpha plane. Whatever loads is read back
// through its view, its alpha plane copied out, and drawn as the callers draw it into a white 32-bit
// bitmap of its size.
#include "codecs/clsTGA.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    clsTGA tga;
    if (!tga.LoadTGAFromMemory(std::span<const uint8_t>(data, size), true, gdi::kLayerLimit))
        return 0;
    const clsDIB *img = tga.Image();
    if (!img || !tga.isTGA())
        __builtin_trap(); // a successful load holds an image
    gdi::BitmapView v;
    if (gdi::GetBitmapView(img->DIBhDIB(), v) && v.bits) {
        volatile uint8_t sink = 0;
        const size_t bytes = size_t(v.stride) * size_t(v.height);
        for (size_t i = 0; i < bytes; i += 61)
            sink = sink ^ v.bits[i];
        sink = sink ^ v.bits[bytes - 1];
    }
    if (tga.ArrAlphaExistTGA()) {
        Array2D<uint8_t> alpha;
        tga.getAlphaByteTGA(alpha);
        if (alpha.count(1) != tga.TGAWidth() || alpha.count(2) != tga.TGAHeight())
            __builtin_trap();
    }
    if (int64_t(tga.TGAWidth()) * tga.TGAHeight() <= (int64_t(1) << 20)) {
        clsDIB dst;
        if (dst.CreateBlankDIB(tga.TGAWidth(), tga.TGAHeight(), 32, 0xFFFFFF, false))
            tga.DrawTGA(dst.DIBhDC());
    }
    tga.ClearUp();
    return 0;
}
