// Enhanced (EMF) and old-style (WMF, placeable or bare) metafiles as images. The image's size is
// the metafile's own, in pixels:
//   - EMF: the frame (hundredths of a millimetre) at the resolution of the reference device the
//     header names (its size in pixels over its size in millimetres; 96 pixels per inch when the
//     header gives none); an empty frame falls back on the inclusive bounds;
//   - placeable WMF: the bounding box of the placeable header, one pixel per logical unit (the
//     units per inch are the image's resolution); an empty box falls back on the records' window;
//   - bare WMF: the logical window its records set (else the box of the coordinates they use).
// The picture is played by the raster layer's metafile player at that size when the image is
// decoded. Where the records draw nothing the image is transparent: the records are played twice,
// over black and over white, and every pixel's alpha is what the two plays tell apart (equal
// colours are opaque; white over black is clear; smoothed text edges come out partly
// transparent), its colour the play over black, which is the colour premultiplied by that alpha.
// A metafile of a header and an end record alone is a clear picture of its size, made without a
// play.
//
// A picture larger than 16384 pixels a side or 2^22 pixels in all is rendered smaller, its sides
// in the same ratio, and reports that size. The sizes are what the headers claim (a placeable box
// of a few hundred bytes may span 65535 units at 1200 units per inch), and a render holds two
// planes of the picture at once (the section played into and the result), so the pixel budget is
// what bounds a metafile's memory: 32 MB whatever the file says, enough for a picture larger than
// any screen that the callers scale it onto. Records the player cannot read, or that end before the
// end-of-file record, refuse the file.
#include "platform/gdi/gdi_metafile.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdiplus {

namespace {

constexpr double kMaxSide = 16384;
constexpr double kMaxPixels = double(int64_t(1) << 22);
constexpr size_t kPlaceableSize = 22;

// The rendered size for a natural size in pixels; false when it rounds to nothing.
bool FitSize(double w, double h, int32_t &outW, int32_t &outH) {
    if (!(w >= 0.5) || !(h >= 0.5) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    const double s = std::min({1.0, kMaxSide / std::max(w, h), std::sqrt(kMaxPixels / (w * h))});
    if (s < 1) {
        outW = std::max<int32_t>(1, int32_t(std::floor(w * s)));
        outH = std::max<int32_t>(1, int32_t(std::floor(h * s)));
    } else {
        outW = num::CLng(w);
        outH = num::CLng(h);
    }
    return outW >= 1 && outH >= 1;
}

// Plays the metafile over the whole of a top-down 32-bit section of w x h, once over black and
// once over white, and keeps the pixels with the alpha the two plays give. The play over black
// comes first, into the section's zeroed memory: records that cannot be played end the work
// before the picture's own memory is taken or a pixel is filled.
bool Render(gdi::HENHMETAFILE emf, int32_t w, int32_t h, PixelStore &out) {
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    if (!dc)
        return false;
    gdi::BITMAPINFO bi;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(dc, bi, gdi::DIB_RGB_COLORS, &bits);
    const gdi::HGDIOBJ old = bmp && bits ? gdi::SelectObject(dc, bmp) : 0;
    const size_t rowBytes = size_t(w) * 4;
    const gdi::RECT whole{0, 0, w, h};
    PixelStore px;
    bool ok = old != 0 && gdi::PlayEnhMetaFile(dc, emf, whole) && px.allocate(w, h, PixelFormat32bppPARGB);
    if (ok) {
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(px.row(y), bits + size_t(y) * rowBytes, rowBytes);
        std::memset(bits, 0xFF, rowBytes * size_t(h));
        ok = gdi::PlayEnhMetaFile(dc, emf, whole);
    }
    if (ok) {
        for (int32_t y = 0; y < h; ++y) {
            uint8_t *b = px.row(y);                         // the play over black, and the result
            const uint8_t *o = bits + size_t(y) * rowBytes; // the play over white
            for (int32_t x = 0; x < w; ++x, o += 4, b += 4) {
                uint32_t ow, bw;
                std::memcpy(&ow, o, 4);
                std::memcpy(&bw, b, 4);
                ow &= 0xFFFFFF, bw &= 0xFFFFFF;
                // the two common cases first: drawn (the same over both) and untouched
                if (ow == bw) {
                    bw |= 0xFF000000u;
                    std::memcpy(b, &bw, 4);
                    continue;
                }
                if (ow == 0xFFFFFF && bw == 0) {
                    std::memset(b, 0, 4);
                    continue;
                }
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, int(o[k]) - int(b[k]));
                const uint8_t a = uint8_t(255 - d);
                for (int k = 0; k < 3; ++k)
                    b[k] = std::min(b[k], a);
                b[3] = a;
            }
        }
    }
    if (old)
        gdi::SelectObject(dc, old);
    if (bmp)
        gdi::DeleteObject(bmp);
    gdi::DeleteDC(dc);
    if (!ok)
        return false;
    out = std::move(px);
    return true;
}

class MetafileDecoder : public Decoder {
public:
    // wmf: the records without placeable header, played with `window` as their logical window
    // unless they set one of their own.
    MetafileDecoder(Bytes b, std::span<const uint8_t> records, bool wmf, gdi::RECT window, int32_t w,
                    int32_t h)
        : bytes_(std::move(b)), records_(records), wmf_(wmf), window_(window), w_(w), h_(h) {}
    GUID RawFormat() const override { return wmf_ ? ImageFormatWMF : ImageFormatEMF; }
    bool Decode(uint32_t index, PixelStore &out) override {
        if (index != 0 || !Admits(w_, h_))
            return false;
        const gdi::HENHMETAFILE emf = wmf_ ? gdi::SetWinMetaFileBits(records_, 0, nullptr, &window_)
                                           : gdi::SetEnhMetaFileBits(records_);
        if (!emf)
            return false;
        // nothing to play: the picture is clear all over, and neither play is needed
        const bool ok = gdi::IsEmptyEnhMetaFile(emf) ? out.allocate(w_, h_, PixelFormat32bppPARGB)
                                                     : Render(emf, w_, h_, out);
        gdi::DeleteEnhMetaFile(emf);
        return ok;
    }

private:
    Bytes bytes_; // keeps the records alive
    std::span<const uint8_t> records_;
    bool wmf_;
    gdi::RECT window_;
    int32_t w_, h_;
};

// The extent from a to b whichever way it runs (WMF windows often run upwards).
double Span(int32_t a, int32_t b) {
    return std::fabs(double(b) - double(a));
}

} // namespace

std::unique_ptr<Decoder> OpenEMF(const Bytes &bytes) {
    const gdi::HENHMETAFILE emf = gdi::SetEnhMetaFileBits(*bytes);
    if (!emf)
        return nullptr;
    gdi::ENHMETAHEADER hd;
    const bool have = gdi::GetEnhMetaFileHeader(emf, &hd) != 0;
    gdi::DeleteEnhMetaFile(emf);
    if (!have)
        return nullptr;
    // pixels per hundredth of a millimetre on the reference device
    const double ppx = hd.szlDevice.cx > 0 && hd.szlMillimeters.cx > 0
                           ? double(hd.szlDevice.cx) / hd.szlMillimeters.cx / 100
                           : 96 / 2540.0;
    const double ppy = hd.szlDevice.cy > 0 && hd.szlMillimeters.cy > 0
                           ? double(hd.szlDevice.cy) / hd.szlMillimeters.cy / 100
                           : 96 / 2540.0;
    double w = (double(hd.rclFrame.right) - hd.rclFrame.left) * ppx;
    double h = (double(hd.rclFrame.bottom) - hd.rclFrame.top) * ppy;
    if (!(w >= 0.5 && h >= 0.5)) { // the bounds are inclusive
        w = double(hd.rclBounds.right) - hd.rclBounds.left + 1;
        h = double(hd.rclBounds.bottom) - hd.rclBounds.top + 1;
    }
    int32_t pw, ph;
    if (!FitSize(w, h, pw, ph))
        return nullptr;
    return std::make_unique<MetafileDecoder>(bytes, std::span<const uint8_t>(*bytes), false, gdi::RECT{}, pw,
                                             ph);
}

std::unique_ptr<Decoder> OpenWMF(const Bytes &bytes) {
    std::span<const uint8_t> records(*bytes);
    gdi::PlaceableHeader ph;
    const bool placeable = gdi::ReadPlaceableHeader(records, ph);
    if (placeable) {
        if (records.size() <= kPlaceableSize)
            return nullptr;
        records = records.subspan(kPlaceableSize);
    }
    gdi::RECT window;
    const bool haveWindow = gdi::GetWmfBounds(records, window); // false for bytes that are no WMF
    if (!haveWindow && !placeable)
        return nullptr;
    double w, h;
    if (placeable && ph.right != ph.left && ph.bottom != ph.top) {
        window = gdi::RECT{ph.left, ph.top, ph.right, ph.bottom};
        w = Span(ph.left, ph.right), h = Span(ph.top, ph.bottom);
    } else if (haveWindow) {
        w = Span(window.left, window.right), h = Span(window.top, window.bottom);
    } else {
        return nullptr;
    }
    int32_t pw, phgt;
    if (!FitSize(w, h, pw, phgt))
        return nullptr;
    // the records must be a metafile the player takes
    const gdi::HENHMETAFILE probe = gdi::SetWinMetaFileBits(records, 0, nullptr, &window);
    if (!probe)
        return nullptr;
    gdi::DeleteEnhMetaFile(probe);
    return std::make_unique<MetafileDecoder>(bytes, records, true, window, pw, phgt);
}

} // namespace gdiplus
