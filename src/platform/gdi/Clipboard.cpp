/*
 * Translates between bitmap handles and the 32-bit, top-row-first picture that the sys clipboard
 * stores. Placing reads the pixels out and deletes the handle given; fetching builds a
 * screen-compatible bitmap from the picture and remembers it, so repeated calls return one handle.
 * Both calls register FreeCached as a change listener before they touch the picture, which is how
 * a clipboard change drops the remembered bitmap.
 */
#include "platform/gdi/Clipboard.h"

#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

// The bitmap last handed out by GetClipboardData, owned by the clipboard.
struct ClipboardBitmap {
    HBITMAP bmp = 0;
    uint8_t *bits = nullptr; // identifies it: a handle number alone may have been reused
    uint64_t sequence = 0;
    bool registered = false;
};

ClipboardBitmap &Cached() {
    static ClipboardBitmap c;
    return c;
}

void FreeCached() {
    auto &c = Cached();
    if (!c.bmp)
        return;
    BitmapView v;
    // If the pixel address differs, the number now names another object, so the record is dropped
    // without deleting anything.
    if (GetBitmapView(c.bmp, v) && v.bits == c.bits)
        DeleteObject(c.bmp);
    c.bmp = 0;
    c.bits = nullptr;
    c.sequence = 0;
}

void EnsureRegistered() {
    auto &c = Cached();
    if (c.registered)
        return;
    c.registered = true;
    sys::AddClipboardChangeListener(&FreeCached);
    // The object tables of the layer are in use by now, so they outlive this exit handler.
    (void)LiveObjectCount();
    std::atexit(&FreeCached);
}

} // namespace

uint32_t SetClipboardData(uint32_t format, uint32_t handle) {
    if (format != sys::CF_BITMAP || GetObjectType(handle) != OBJ_BITMAP)
        return 0;
    EnsureRegistered();
    BITMAP bm;
    if (!GetObject(handle, bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return 0;

    sys::ClipImage img;
    img.width = bm.bmWidth;
    img.height = bm.bmHeight;
    img.bgra.resize(size_t(img.width) * size_t(img.height) * 4);
    BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = img.width;
    bmi.bmiHeader.biHeight = -img.height; // top row first
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biSizeImage = uint32_t(img.bgra.size());
    const HDC screen = GetDC(0);
    const int lines =
        GetDIBits(screen, handle, 0, unsigned(img.height), img.bgra.data(), bmi, DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    // A partial read counts as failure; nothing has been placed yet, so the caller keeps the
    // bitmap.
    if (lines != img.height)
        return 0;

    // Has to be read before SetClipboardImage: the change listener clears the cached handle, so a
    // comparison made afterwards would miss it and the handle would be deleted twice.
    const bool handedOut = handle == Cached().bmp; // freed with the old contents
    if (!sys::SetClipboardImage(img))
        return 0;
    if (!handedOut)
        DeleteObject(handle);
    return handle;
}

uint32_t GetClipboardData(uint32_t format) {
    if (format != sys::CF_BITMAP || !sys::IsClipboardOpen())
        return 0;
    EnsureRegistered();
    auto &c = Cached();
    const uint64_t sequence = sys::GetClipboardSequenceNumber();
    if (c.bmp && c.sequence == sequence) {
        BitmapView v;
        if (GetBitmapView(c.bmp, v) && v.bits == c.bits)
            return c.bmp;
    }
    FreeCached();

    sys::ClipImage img;
    if (!sys::GetClipboardImage(img))
        return 0;
    const HDC screen = GetDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(screen, img.width, img.height);
    ReleaseDC(0, screen);
    BitmapView v;
    // The copy below writes four bytes per pixel over the full picture size, so another depth or
    // size is refused.
    if (!bmp || !GetBitmapView(bmp, v) || v.bpp != 32 || v.width != img.width || v.height != img.height) {
        if (bmp)
            DeleteObject(bmp);
        return 0;
    }
    const size_t rowBytes = size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y) {
        // In a bottom-up bitmap of height 2, picture row 0 goes to memory row 1 and row 1 to
        // memory row 0.
        const int memRow = v.topDown ? y : img.height - 1 - y;
        std::memcpy(v.bits + size_t(memRow) * size_t(v.stride), img.bgra.data() + size_t(y) * rowBytes,
                    rowBytes);
    }
    c.bmp = bmp;
    c.bits = v.bits;
    c.sequence = sequence;
    return bmp;
}

} // namespace gdi
