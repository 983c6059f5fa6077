// Device-independent rows in and out of bitmaps: GetDIBits, SetDIBits, StretchDIBits and
// SetDIBitsToDevice.
//
// Rows handed in or out are padded to four bytes; a positive height means bottom-up rows (the first
// row of the buffer is the bottom image row, and scan-line numbers count from the bottom), a
// negative one top-down rows. Rows without a context convert colours to a 1-bit format by the
// nearest of its two colours.
//
// The standard colour tables used when GetDIBits is asked for a depth whose table the bitmap does
// not have: 1 bit black and white; 4 bits the sixteen VGA colours in their usual order (black,
// dark red, dark green, olive, navy, purple, teal, silver, grey, red, lime, yellow, blue, magenta,
// cyan, white); 8 bits the 6 x 6 x 6 cube of the levels 0, 51, 102, 153, 204, 255 (entry
// 36 x red level + 6 x green level + blue level) followed by forty greys (i + 1) x 255 / 41
// rounded down, i = 0 .. 39.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>

namespace gdi {
namespace detail {
namespace {

std::vector<RGBQUAD> StandardTable(int bpp) {
    std::vector<RGBQUAD> t;
    auto add = [&](uint8_t r, uint8_t g, uint8_t b) { t.push_back(RGBQUAD{b, g, r, 0}); };
    if (bpp == 1) {
        add(0, 0, 0), add(255, 255, 255);
    } else if (bpp == 4) {
        static const uint8_t vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto &c : vga)
            add(c[0], c[1], c[2]);
    } else if (bpp == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    add(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51));
        for (int i = 0; i < 40; ++i) {
            uint8_t v = uint8_t((i + 1) * 255 / 41);
            add(v, v, v);
        }
    }
    return t;
}

bool ValidHeader(const BITMAPINFOHEADER &h) {
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    const int b = h.biBitCount;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return false;
    return h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (b == 16 || b == 32));
}

int64_t StrideOf(int32_t width, int bpp) {
    return ((int64_t(width) * bpp + 31) / 32) * 4;
}

// Wraps `lines` rows of device-independent pixels into a section of the header's format (the
// rows in the header's order).
bool WrapRows(const BITMAPINFO &bmi, const void *bits, int32_t lines, Bitmap &out) {
    const BITMAPINFOHEADER &h = bmi.bmiHeader;
    if (!AllocBitmap(out, h.biWidth, lines, h.biBitCount, h.biHeight < 0, true,
                     h.biCompression == BI_BITFIELDS ? bmi.masks : nullptr))
        return false;
    out.bitfields = h.biCompression == BI_BITFIELDS;
    for (size_t i = 0; i < out.colors.size() && i < bmi.bmiColors.size(); ++i)
        out.colors[i] = bmi.bmiColors[i];
    std::memcpy(out.mem.get(), bits, out.size);
    return true;
}

} // namespace
} // namespace detail

using namespace detail;

int GetDIBits(HDC hdc, HBITMAP bmp, unsigned start, unsigned lines, void *bits, BITMAPINFO &bmi,
              uint32_t usage) {
    BitmapObj *o = FindBitmap(bmp);
    if (!o || !FindDC(hdc) || usage != DIB_RGB_COLORS)
        return 0;
    if (o->selectedIn && o->selectedIn != hdc)
        return 0;
    const Bitmap &b = o->bm;
    BITMAPINFOHEADER &h = bmi.bmiHeader;
    if (h.biBitCount == 0) {
        // only the bitmap's own format
        h.biSize = 40;
        h.biWidth = b.width;
        h.biHeight = b.topDown && b.isSection ? -b.height : b.height;
        h.biPlanes = 1;
        h.biBitCount = uint16_t(b.bpp);
        h.biCompression = b.bitfields ? BI_BITFIELDS : BI_RGB;
        h.biSizeImage = uint32_t(b.size);
        for (int i = 0; i < 3; ++i)
            bmi.masks[i] = b.bitfields ? b.masks[i] : 0;
        return b.height;
    }
    h.biPlanes = 1;
    if (!ValidHeader(h) || h.biWidth != b.width)
        return 0;
    const int tb = h.biBitCount;
    if (start >= unsigned(b.height))
        return 0;
    const int32_t n = int32_t(std::min<int64_t>(lines, int64_t(b.height) - start));
    if (n <= 0)
        return 0;
    const int32_t absH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const int64_t stride = StrideOf(b.width, tb);
    h.biSizeImage = uint32_t(stride * absH);
    if (tb <= 8) {
        if (b.isSection && b.bpp == tb)
            bmi.bmiColors = b.colors;
        else
            bmi.bmiColors = StandardTable(tb);
        h.biClrUsed = 0;
    } else {
        bmi.bmiColors.clear();
    }
    if (!bits)
        return n;
    Bitmap t;
    if (!AllocBitmap(t, b.width, n, tb, true, true, h.biCompression == BI_BITFIELDS ? bmi.masks : nullptr))
        return 0;
    if (tb <= 8)
        t.colors = bmi.bmiColors;
    ConvColors cc;
    cc.monoByNearest = true;
    RowConverter conv(b, t, cc);
    std::vector<uint32_t> raw(static_cast<size_t>(b.width)), out(static_cast<size_t>(b.width));
    const bool topDown = h.biHeight < 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = topDown ? int32_t(start) + i : b.height - 1 - (int32_t(start) + i);
        ReadRow(b, y, 0, b.width, raw.data());
        conv.convert(raw.data(), b.width, out.data());
        WriteRow(t, i, 0, b.width, out.data());
    }
    std::memcpy(bits, t.mem.get(), t.size);
    return n;
}

int SetDIBits(HDC hdc, HBITMAP bmp, unsigned start, unsigned lines, const void *bits, const BITMAPINFO &bmi,
              uint32_t usage) {
    BitmapObj *o = FindBitmap(bmp);
    DCObj *dc = FindDC(hdc);
    if (!o || !dc || !bits || usage != DIB_RGB_COLORS || !ValidHeader(bmi.bmiHeader))
        return 0;
    if (o->selectedIn && o->selectedIn != hdc)
        return 0;
    Bitmap &b = o->bm;
    const int32_t absH = bmi.bmiHeader.biHeight < 0 ? -bmi.bmiHeader.biHeight : bmi.bmiHeader.biHeight;
    if (start >= unsigned(absH) || lines == 0)
        return 0;
    const int32_t n = int32_t(std::min<int64_t>(lines, int64_t(absH) - start));
    Bitmap s;
    if (!WrapRows(bmi, bits, n, s))
        return 0;
    // the rows are scan lines start .. start + n - 1 of a bitmap of absH rows (counted from the
    // bottom for bottom-up rows)
    const bool topDown = bmi.bmiHeader.biHeight < 0;
    const int64_t y = topDown ? int64_t(start) : int64_t(b.height) - start - n;
    DrawState ds;
    ds.dibSource = true;
    ds.text = 0, ds.bk = 0xFFFFFF;
    if (y < INT32_MIN || y > INT32_MAX)
        return 0;
    Blit(b, ds, 0, int32_t(y), s.width, n, &s, 0xFFFFFF, 0, 0, SRCCOPY);
    return n;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void *bits, const BITMAPINFO &bmi, uint32_t usage,
                  uint32_t rop) {
    DCObj *dc = FindDC(hdc);
    if (!dc || usage != DIB_RGB_COLORS)
        return 0;
    const bool useS = RopUsesSource(rop);
    if (useS && (!bits || !ValidHeader(bmi.bmiHeader)))
        return 0;
    if (dc->screen)
        return srcHeight < 0 ? -srcHeight : srcHeight;
    Bitmap *db = DCBitmap(dc);
    if (!db)
        return 0;
    DrawState ds = StateOf(dc);
    ds.dibSource = true;
    if (!useS) {
        Clipped(hdc, TransferArea(xDest, yDest, destWidth, destHeight), [&] {
            return Stretch(*db, ds, xDest, yDest, destWidth, destHeight, nullptr, 0, 0, 0, 0, 0, rop);
        });
        return srcHeight < 0 ? -srcHeight : srcHeight;
    }
    const int32_t absH = bmi.bmiHeader.biHeight < 0 ? -bmi.bmiHeader.biHeight : bmi.bmiHeader.biHeight;
    Bitmap s;
    if (!WrapRows(bmi, bits, absH, s))
        return 0;
    // the source origin of bottom-up rows is their lower-left corner
    int64_t sy = ySrc;
    if (bmi.bmiHeader.biHeight > 0)
        sy = srcHeight > 0 ? int64_t(absH) - ySrc - srcHeight : int64_t(absH) - ySrc - srcHeight - 2;
    if (sy < INT32_MIN || sy > INT32_MAX)
        return 0;
    if (!Clipped(hdc, TransferArea(xDest, yDest, destWidth, destHeight), [&] {
            return Stretch(*db, ds, xDest, yDest, destWidth, destHeight, &s, dc->bk, xSrc, int32_t(sy),
                           srcWidth, srcHeight, rop);
        }))
        return 0;
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int w, int h, int xSrc, int ySrc, unsigned startScan,
                      unsigned lines, const void *bits, const BITMAPINFO &bmi, uint32_t usage) {
    DCObj *dc = FindDC(hdc);
    if (!dc || !bits || usage != DIB_RGB_COLORS || !ValidHeader(bmi.bmiHeader) || lines == 0)
        return 0;
    const int32_t absH = bmi.bmiHeader.biHeight < 0 ? -bmi.bmiHeader.biHeight : bmi.bmiHeader.biHeight;
    if (startScan >= unsigned(absH))
        return 0;
    const int32_t n = int32_t(std::min<int64_t>(lines, int64_t(absH) - startScan));
    if (dc->screen)
        return n;
    Bitmap *db = DCBitmap(dc);
    if (!db)
        return 0;
    Bitmap s;
    if (!WrapRows(bmi, bits, n, s))
        return 0;
    DrawState ds = StateOf(dc);
    ds.dibSource = true;
    // the band holds scan lines startScan .. startScan + n - 1 (counted from the bottom for
    // bottom-up rows, whose source origin is the lower-left corner)
    int64_t top;
    if (bmi.bmiHeader.biHeight > 0)
        top = int64_t(n) - (int64_t(ySrc) - startScan) - h;
    else
        top = int64_t(ySrc) - startScan;
    if (top < INT32_MIN || top > INT32_MAX)
        return 0;
    Clipped(hdc, TransferArea(xDest, yDest, w, h),
            [&] { return Blit(*db, ds, xDest, yDest, w, h, &s, dc->bk, xSrc, int32_t(top), SRCCOPY); });
    return n;
}

} // namespace gdi
