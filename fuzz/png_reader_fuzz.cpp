// Feeds arbitrary bytes to the PNG reader, first as a header check, then decoded with reading
// options picked from the last byte. Whatever opens is drawn, and its alpha plane copied, so that
// a bitmap or plane smaller than the reader believed shows up under the address sanitizer.
#include "codecs/clsPNG.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const uint8_t opts = size ? data[size - 1] : 0;
    clsPNG png;
    png.OpenPNGBytes(bytes, gdi::PixelLimit(32760, 25000000), true);
    png.ClearUp();
    png.setSuspendTransparency(opts & 1);
    if (opts & 2)
        png.setUseOwnerBkgdColor(true);
    if (opts & 4)
        png.setUseOwnerBkgdPattern(true);
    if (opts & 8)
        png.setUseOwnerBkgdImage(true);
    png.setBKGDColorToUse(opts & 16 ? 0xFFFFFF : 0x123456);
    if (png.OpenPNGBytes(bytes, gdi::PixelLimit(32760, 25000000), false) != 0)
        return 0;
    clsDIB target;
    if (target.CreateBlankDIB(7, 5, 32, 0)) {
        png.DrawPNG(target.DIBhDC(), 0, 0, 0, 0, false);
        png.DrawPNG(target.DIBhDC(), 0, 0, 7, 5, true);
    }
    Array2D<uint8_t> plane;
    if (png.getAlphaBytePNG(plane) && plane.size()) {
        volatile uint8_t sink = plane.data()[plane.size() - 1];
        (void)sink;
    }
    return 0;
}
