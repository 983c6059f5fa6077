// Feeds arbitrary bytes to the BMP loader. Whatever loads is read back through its view (so that a
// section smaller than the loader believed shows up under the address sanitizer) and deleted.
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const gdi::HBITMAP bmp =
        gdi::LoadBitmapFromMemory(std::span<const uint8_t>(data, size), gdi::kLayerLimit);
    if (!bmp)
        return 0;
    gdi::BitmapView v;
    if (gdi::GetBitmapView(bmp, v) && v.bits && v.height > 0) {
        volatile uint8_t sink = 0;
        const size_t bytes = size_t(v.stride) * size_t(v.height);
        for (size_t i = 0; i < bytes; i += 61)
            sink = sink ^ v.bits[i];
        sink = sink ^ v.bits[bytes - 1];
        for (const gdi::RGBQUAD &c : v.colors)
            sink = sink ^ c.rgbRed;
    }
    gdi::DeleteObject(bmp);
    return 0;
}
