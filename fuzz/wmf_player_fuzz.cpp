// Feeds arbitrary bytes to the old-style metafile player: a placeable file is fitted by its box,
// a bare one by its own window, into a 32-bit bitmap; the bare metafile is also played with the
// context's own mapping. Every object the play made must be gone afterwards.
#include "fuzz_support.h"
#include "platform/gdi/gdi_metafile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp<QGuiApplication>();
    std::span<const uint8_t> bytes(data, size);
    gdi::PlaceableHeader ph;
    const bool placeable = gdi::ReadPlaceableHeader(bytes, ph);
    if (placeable)
        bytes = bytes.subspan(22);
    const gdi::RECT box{ph.left, ph.top, ph.right, ph.bottom};
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    gdi::BITMAPINFO bi;
    bi.bmiHeader.biWidth = 48;
    bi.bmiHeader.biHeight = -40;
    bi.bmiHeader.biBitCount = 32;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(dc, bi, gdi::DIB_RGB_COLORS, nullptr);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bmp);
    const size_t before = gdi::LiveObjectCount();
    if (const gdi::HENHMETAFILE e = gdi::SetWinMetaFileBits(bytes, dc, nullptr, placeable ? &box : nullptr)) {
        gdi::PlayEnhMetaFile(dc, e, gdi::RECT{0, 0, 48, 40});
        gdi::DeleteEnhMetaFile(e);
    }
    if (const gdi::HMETAFILE m = gdi::SetMetaFileBitsEx(bytes)) {
        gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
        gdi::SetViewportExtEx(dc, 48, 40, nullptr);
        gdi::PlayMetaFile(dc, m);
        gdi::DeleteMetaFile(m);
    }
    if (gdi::LiveObjectCount() != before)
        std::abort(); // the play leaked an object
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bmp);
    gdi::DeleteDC(dc);
    return 0;
}
