// Feeds arbitrary bytes to the enhanced-metafile player: whatever is accepted as a metafile is
// played into a 32-bit and an 8-bit bitmap (the last byte chooses the play rectangle), and every
// object the play made must be gone afterwards.
#include "fuzz_support.h"
#include "platform/gdi/gdi_metafile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void PlayInto(int bpp, gdi::HENHMETAFILE h, const gdi::RECT &r) {
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    gdi::BITMAPINFO bi;
    bi.bmiHeader.biWidth = 48;
    bi.bmiHeader.biHeight = 40;
    bi.bmiHeader.biBitCount = uint16_t(bpp);
    if (bpp == 8)
        for (int i = 0; i < 256; ++i)
            bi.bmiColors.push_back(gdi::RGBQUAD{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(dc, bi, gdi::DIB_RGB_COLORS, nullptr);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bmp);
    const size_t before = gdi::LiveObjectCount();
    gdi::PlayEnhMetaFile(dc, h, r);
    if (gdi::LiveObjectCount() != before)
        std::abort(); // the play leaked an object
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bmp);
    gdi::DeleteDC(dc);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp<QGuiApplication>();
    const gdi::HENHMETAFILE h = gdi::SetEnhMetaFileBits(std::span<const uint8_t>(data, size));
    if (!h)
        return 0;
    const uint8_t k = size ? data[size - 1] : 0;
    const gdi::RECT r = (k & 1) ? gdi::RECT{40, 30, 4, 2} : gdi::RECT{0, 0, 48, 40};
    PlayInto(32, h, r);
    PlayInto(8, h, r);
    gdi::DeleteEnhMetaFile(h);
    return 0;
}
