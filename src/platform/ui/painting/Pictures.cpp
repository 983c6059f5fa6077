#include "platform/ui/painting/Pictures.h"

#include "platform/gdiplus/PictureFile.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace ui {

namespace {
// Position of a colour mask's lowest bit and its width.
void maskShift(uint32_t mask, int &shift, int &bits) {
    shift = 0;
    bits = 0;
    if (!mask)
        return;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++bits;
    }
}
uint8_t expand(uint32_t v, int bits) {
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return uint8_t(v >> (bits - 8));
    uint32_t r = v << (8 - bits);
    for (int have = bits; have < 8; have += bits)
        r |= r >> bits;
    return uint8_t(r);
}
} // namespace

bool Pictures::StandardMasks(const gdi::BitmapView &v) {
    return !(v.masks[0] | v.masks[1] | v.masks[2]) ||
           (v.masks[0] == 0x00FF0000u && v.masks[1] == 0x0000FF00u && v.masks[2] == 0x000000FFu);
}

QImage Pictures::BitmapToQImage(gdi::HBITMAP bmp) {
    gdi::BitmapView v;
    if (!bmp || !gdi::GetBitmapView(bmp, v) || !v.bits || v.width <= 0 || v.height <= 0)
        return QImage();
    bool alpha = false;
    const bool standard32 = v.bpp == 32 && StandardMasks(v);
    if (standard32) {
        for (int y = 0; y < v.height && !alpha; ++y) {
            const uint8_t *row = v.bits + size_t(y) * size_t(v.stride);
            for (int x = 0; x < v.width; ++x)
                if (row[4 * x + 3]) {
                    alpha = true;
                    break;
                }
        }
    }
    QImage img(v.width, v.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return img;
    int rs = 0, rb = 0, gs = 0, gb = 0, bs = 0, bb = 0;
    uint32_t m[3] = {v.masks[0], v.masks[1], v.masks[2]};
    if (standard32)
        m[0] = m[1] = m[2] = 0;
    if (v.bpp == 16 && !(m[0] | m[1] | m[2])) {
        m[0] = 0x7C00;
        m[1] = 0x03E0;
        m[2] = 0x001F;
    }
    maskShift(m[0], rs, rb);
    maskShift(m[1], gs, gb);
    maskShift(m[2], bs, bb);
    auto tableColor = [&](uint32_t i) -> QRgb {
        if (i < v.colors.size())
            return qRgb(v.colors[i].rgbRed, v.colors[i].rgbGreen, v.colors[i].rgbBlue);
        if (v.colors.empty() && v.bpp == 1) // monochrome bitmap: 0 black, 1 white
            return i ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        return qRgb(0, 0, 0);
    };
    for (int y = 0; y < v.height; ++y) {
        const int memRow = v.topDown ? y : v.height - 1 - y;
        const uint8_t *row = v.bits + size_t(memRow) * size_t(v.stride);
        auto *out = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < v.width; ++x) {
            switch (v.bpp) {
            case 1:
                out[x] = tableColor((row[x >> 3] >> (7 - (x & 7))) & 1u);
                break;
            case 4:
                out[x] = tableColor((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                break;
            case 8:
                out[x] = tableColor(row[x]);
                break;
            case 16: {
                const uint32_t w = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
                out[x] = qRgb(expand((w & m[0]) >> rs, rb), expand((w & m[1]) >> gs, gb),
                              expand((w & m[2]) >> bs, bb));
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32: {
                uint32_t w;
                std::memcpy(&w, row + 4 * x, 4);
                if (m[0] | m[1] | m[2])
                    out[x] = qRgb(expand((w & m[0]) >> rs, rb), expand((w & m[1]) >> gs, gb),
                                  expand((w & m[2]) >> bs, bb));
                else
                    out[x] = alpha ? w : (w | 0xFF000000u);
                break;
            }
            default:
                out[x] = qRgb(0, 0, 0);
            }
        }
    }
    return img;
}

QImage Pictures::ToQImage(const gdi::Picture *pic) {
    if (!pic || pic->Type() != gdi::PicType::Bitmap)
        return QImage();
    return BitmapToQImage(pic->Handle());
}

gdi::PicturePtr Pictures::FromQImage(const QImage &src) {
    if (src.isNull())
        return nullptr;
    const QImage img =
        src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = img.width();
    bmi.bmiHeader.biHeight = -img.height();
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
    if (!bmp || !bits)
        return nullptr;
    const bool alpha = img.hasAlphaChannel();
    for (int y = 0; y < img.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        auto *out = reinterpret_cast<uint32_t *>(bits + size_t(y) * size_t(img.width()) * 4);
        for (int x = 0; x < img.width(); ++x)
            out[x] = alpha ? in[x] : (in[x] & 0x00FFFFFFu);
    }
    return gdi::Picture::FromBitmap(bmp, true);
}

QSize Pictures::SizeOf(const gdi::Picture *pic) {
    if (!pic || pic->Type() != gdi::PicType::Bitmap)
        return QSize(0, 0);
    gdi::BITMAP b;
    if (!gdi::GetObject(pic->Handle(), b))
        return QSize(0, 0);
    return QSize(b.bmWidth, std::abs(b.bmHeight));
}

namespace {

// The file's bytes; nothing for a path that names no readable file.
std::shared_ptr<const std::vector<uint8_t>> PictureBytes(const QString &path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    auto bytes = sys::ReadFileBytes(path);
    return bytes ? std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)) : nullptr;
}

// A bitmap by the raster layer's loader alone, within the limit: one it refuses (its pixels not all
// there, say) is refused, never made up by another reader. 0 for bytes of another format, or refused.
gdi::HBITMAP LoadedBitmap(const std::vector<uint8_t> &bytes, bool &isBitmap, const gdi::PixelLimit &limit,
                          bool *outOverLimit) {
    const std::span<const uint8_t> head(bytes.data(), std::min(bytes.size(), gdiplus::kPictureFormatBytes));
    isBitmap = gdiplus::PictureFormatOf(head) == gdiplus::PictureFormat::BMP;
    return isBitmap ? gdi::LoadBitmapFromMemory(bytes, limit, outOverLimit) : 0;
}

} // namespace

gdi::PicturePtr Pictures::LoadPicture(const QString &path, const gdi::PixelLimit &limit, bool *outOverLimit) {
    if (outOverLimit)
        *outOverLimit = false;
    const auto bytes = PictureBytes(path);
    if (!bytes)
        return nullptr;
    bool isBitmap = false;
    if (const gdi::HBITMAP bmp = LoadedBitmap(*bytes, isBitmap, limit, outOverLimit))
        return gdi::Picture::FromBitmap(bmp, true);
    return isBitmap ? nullptr : FromQImage(gdiplus::ReadPicture(bytes, limit, outOverLimit));
}

QImage Pictures::ReadImage(const QString &path, const gdi::PixelLimit &limit, bool *outOverLimit) {
    if (outOverLimit)
        *outOverLimit = false;
    const auto bytes = PictureBytes(path);
    if (!bytes)
        return QImage();
    bool isBitmap = false;
    if (const gdi::HBITMAP bmp = LoadedBitmap(*bytes, isBitmap, limit, outOverLimit)) {
        QImage img = BitmapToQImage(bmp);
        gdi::DeleteObject(bmp);
        return img;
    }
    return isBitmap ? QImage() : gdiplus::ReadPicture(bytes, limit, outOverLimit);
}

QSize Pictures::StatedSize(const QString &path) {
    int64_t w = 0, h = 0;
    if (path.isEmpty() || !gdiplus::PictureFileStatedSize(path, w, h) || w < 0 || h < 0 || w > INT32_MAX ||
        h > INT32_MAX)
        return QSize();
    return QSize(int(w), int(h));
}

bool Pictures::SavePicture(const gdi::Picture *pic, const QString &path) {
    const QImage img = ToQImage(pic);
    if (img.isNull() || path.isEmpty())
        return false;
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    if (!img.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP"))
        return false;
    return sys::WriteFileAtomic(
        path,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())));
}

} // namespace ui
