// Feeds arbitrary bytes to the PCX reader. Whatever loads is drawn as the callers draw it, into a
// white 32-bit bitmap of its size (so that a bitmap smaller than the reader believed shows up under
// the address sanitizer), and its pixels are read back.
#include "codecs/clsPCX.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    clsPCX pcx;
    if (!pcx.LoadPCXFromMemory(std::span<const uint8_t>(data, size), gdi::kLayerLimit) || !pcx.IsPCX())
        return 0;
    const clsDIB *img = pcx.Image();
    if (!img)
        __builtin_trap(); // a successful load holds an image
    gdi::BitmapView v;
    if (gdi::GetBitmapView(img->DIBhDIB(), v) && v.bits) {
        volatile uint8_t sink = 0;
        const size_t bytes = size_t(v.stride) * size_t(v.height);
        for (size_t i = 0; i < bytes; i += 61)
            sink = sink ^ v.bits[i];
        sink = sink ^ v.bits[bytes - 1];
    }
    if (int64_t(pcx.PCXWidth()) * pcx.PCXHeight() <= (int64_t(1) << 20)) {
        clsDIB dst;
        if (dst.CreateBlankDIB(pcx.PCXWidth(), pcx.PCXHeight(), 32, 0xFFFFFF, false))
            pcx.DrawPCX(dst.DIBhDC());
    }
    pcx.ClearUp();
    return 0;
}
