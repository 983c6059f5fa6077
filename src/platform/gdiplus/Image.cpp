#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Resampler.h"
#include "platform/gdiplus/Stream.h"
#include "platform/sys/FileIO.h"

#include <QFileInfo>

#include <cstring>
#include <new>

namespace gdiplus {

namespace {

void Set(Status *s, Status v) {
    if (s)
        *s = v;
}

} // namespace

std::unique_ptr<Stream> Stream::FromBytes(std::span<const uint8_t> bytes) {
    try {
        return std::unique_ptr<Stream>(
            new Stream(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end())));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

std::unique_ptr<Stream> Stream::Adopt(std::vector<uint8_t> &&bytes) {
    try {
        return std::unique_ptr<Stream>(
            new Stream(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

Image::~Image() = default;

std::unique_ptr<Image> Image::FromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, Status *status,
                                        const PixelLimit &limit) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    try {
        bool over = false;
        std::unique_ptr<Decoder> dec = OpenDecoder(bytes, limit, &over);
        if (!dec)
            return Set(status, over ? Status::ValueOverflow : Status::UnknownImageFormat), nullptr;
        std::unique_ptr<Image> img(new Image());
        if (!dec->Decode(0, img->px_))
            return Set(status, dec->OverLimit() ? Status::ValueOverflow : Status::UnknownImageFormat), nullptr;
        img->raw_ = dec->RawFormat();
        img->dimension_ = dec->Dimension();
        img->decoder_ = std::move(dec);
        Set(status, Status::Ok);
        return img;
    } catch (const std::bad_alloc &) {
        return Set(status, Status::OutOfMemory), nullptr;
    }
}

std::unique_ptr<Image> Image::FromFile(const QString &path, const PixelLimit &limit, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    if (!QFileInfo(path).isFile())
        return Set(status, Status::FileNotFound), nullptr;
    auto bytes = sys::ReadFileBytes(path);
    if (!bytes)
        return Set(status, Status::FileNotFound), nullptr;
    try {
        return FromBytes(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), status, limit);
    } catch (const std::bad_alloc &) {
        return Set(status, Status::OutOfMemory), nullptr;
    }
}

std::unique_ptr<Image> Image::FromStream(const Stream &stream, const PixelLimit &limit, Status *status) {
    return FromBytes(stream.shared(), status, limit);
}

Status Image::DecodeInto(std::span<const uint8_t> bytes, const Place &place, const PixelLimit &limit) {
    if (!IsStarted())
        return Status::GdiplusNotInitialized;
    try {
        Status s = DecodePNGInto(bytes, place, limit);
        if (s == Status::Declined)
            s = DecodeJPEGInto(bytes, place, limit);
        return s;
    } catch (const std::bad_alloc &) {
        return Status::OutOfMemory;
    }
}

std::unique_ptr<Image> Image::FromHBITMAP(gdi::HBITMAP bmp, gdi::HPALETTE pal, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    std::unique_ptr<Image> img(new Image());
    if (!BitmapToPixels(bmp, img->px_))
        return Set(status, Status::InvalidParameter), nullptr;
    if (pal && IsIndexed(img->px_.format())) {
        std::vector<gdi::PALETTEENTRY> e(img->px_.palette.size());
        const unsigned n = gdi::GetPaletteEntries(pal, 0, unsigned(e.size()), e.data());
        for (unsigned k = 0; k < n; ++k)
            img->px_.palette[k] = MakeARGB(255, e[k].peRed, e[k].peGreen, e[k].peBlue);
    }
    Set(status, Status::Ok);
    return img;
}

std::unique_ptr<Image> Image::FromScan0(int32_t width, int32_t height, int32_t stride, PixelFormat format,
                                        uint8_t *scan0, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    if (!scan0 || width <= 0 || height <= 0 || IsIndexed(format) || BitsOf(format) < 24 ||
        stride < width * (BitsOf(format) / 8))
        return Set(status, Status::InvalidParameter), nullptr;
    std::unique_ptr<Image> img(new Image());
    img->px_.attach(width, height, stride, format, scan0);
    Set(status, Status::Ok);
    return img;
}

std::unique_ptr<Image> Image::Create(int32_t width, int32_t height, PixelFormat format, Status *status) {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    std::unique_ptr<Image> img(new Image());
    if (!img->px_.allocate(width, height, format))
        return Set(status, Status::OutOfMemory), nullptr;
    Set(status, Status::Ok);
    return img;
}

Status Image::GetFrameCount(const GUID &dimension, uint32_t *count) const {
    if (!count)
        return Status::InvalidParameter;
    if (!(dimension == dimension_)) {
        *count = 0;
        return Status::InvalidParameter;
    }
    *count = decoder_ ? decoder_->FrameCount() : 1;
    return Status::Ok;
}

Status Image::SelectActiveFrame(const GUID &dimension, uint32_t index) {
    if (!(dimension == dimension_))
        return Status::InvalidParameter;
    const uint32_t count = decoder_ ? decoder_->FrameCount() : 1;
    if (index >= count)
        return Status::InvalidParameter;
    if (index == active_)
        return Status::Ok;
    if (!decoder_)
        return Status::InvalidParameter;
    try {
        PixelStore px;
        if (!decoder_->Decode(index, px))
            return decoder_->OverLimit() ? Status::ValueOverflow : Status::GenericError;
        px_ = std::move(px);
    } catch (const std::bad_alloc &) {
        return Status::OutOfMemory;
    }
    active_ = index;
    return Status::Ok;
}

Status Image::RotateFlip(RotateFlipType type) {
    const int t = int(type);
    if (t < 0 || t > 7)
        return Status::InvalidParameter;
    if (!px_.valid())
        return Status::WrongState;
    // The eight types as: mirror left-right, mirror top-bottom, then exchange the axes.
    static const bool kMirrorX[8] = {false, false, true, true, true, true, false, false};
    static const bool kMirrorY[8] = {false, false, true, true, false, false, true, true};
    static const bool kSwap[8] = {false, true, false, true, false, true, false, true};
    // Rotate90 = transpose then mirror x; expressed per type as a mapping of the destination pixel.
    const int32_t w = px_.width(), h = px_.height();
    if (!kSwap[t]) {
        if (kMirrorY[t]) {
            std::vector<uint8_t> tmp(size_t(px_.stride()));
            for (int32_t a = 0, b = h - 1; a < b; ++a, --b) {
                std::memcpy(tmp.data(), px_.row(a), tmp.size());
                std::memcpy(px_.row(a), px_.row(b), tmp.size());
                std::memcpy(px_.row(b), tmp.data(), tmp.size());
            }
        }
        if (kMirrorX[t]) {
            for (int32_t y = 0; y < h; ++y) {
                if (IsIndexed(px_.format())) {
                    for (int32_t a = 0, b = w - 1; a < b; ++a, --b) {
                        const uint32_t ia = px_.index(a, y), ib = px_.index(b, y);
                        px_.setIndex(a, y, ib), px_.setIndex(b, y, ia);
                    }
                } else {
                    const int bpp = BitsOf(px_.format()) / 8;
                    uint8_t *r = px_.row(y);
                    for (int32_t a = 0, b = w - 1; a < b; ++a, --b)
                        for (int k = 0; k < bpp; ++k)
                            std::swap(r[a * bpp + k], r[b * bpp + k]);
                }
            }
        }
        return Status::Ok;
    }
    if (!px_.ownsMemory())
        return Status::InvalidParameter;
    // Types 1, 3, 5, 7: the destination (w' = h, h' = w) pixel (x, y) comes from a source pixel.
    PixelStore dst;
    if (!dst.allocate(h, w, px_.format()))
        return Status::OutOfMemory;
    dst.palette = px_.palette;
    const int bpp = BitsOf(px_.format()) / 8;
    for (int32_t y = 0; y < w; ++y)
        for (int32_t x = 0; x < h; ++x) {
            int32_t sx, sy;
            switch (t) {
            case 1: // clockwise
                sx = y, sy = h - 1 - x;
                break;
            case 3: // counter-clockwise
                sx = w - 1 - y, sy = x;
                break;
            case 5: // clockwise, then mirrored left-right
                sx = y, sy = x;
                break;
            default: // 7: clockwise, then mirrored top-bottom
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            }
            if (IsIndexed(px_.format()))
                dst.setIndex(x, y, px_.index(sx, sy));
            else
                std::memcpy(dst.row(y) + x * bpp, px_.row(sy) + sx * bpp, size_t(bpp));
        }
    px_ = std::move(dst);
    return Status::Ok;
}

std::unique_ptr<Image> Image::GetThumbnail(uint32_t width, uint32_t height, Status *status) const {
    if (!IsStarted())
        return Set(status, Status::GdiplusNotInitialized), nullptr;
    if (width == 0 || height == 0 || !px_.valid())
        return Set(status, Status::InvalidParameter), nullptr;
    auto thumb = Create(int32_t(width), int32_t(height), PixelFormat32bppPARGB, status);
    if (!thumb)
        return nullptr;
    std::vector<uint8_t> row(size_t(px_.width()) * 4);
    ScaleJob job;
    job.srcWidth = px_.width(), job.srcHeight = px_.height();
    job.srcRow = [&](int32_t y) {
        px_.readPremultiplied(y, row.data());
        return static_cast<const uint8_t *>(row.data());
    };
    job.src = {0, 0, double(px_.width()), double(px_.height())};
    job.dst = {0, 0, double(width), double(height)};
    job.outX1 = int32_t(width), job.outY1 = int32_t(height);
    PixelStore &d = thumb->px_;
    const bool ok = ResampleScaled(job, [&](int32_t y, const uint8_t *r) {
        std::memcpy(d.row(y), r, size_t(width) * 4);
        uint8_t *p = d.row(y);
        for (uint32_t x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                p[4 * x + k] = std::min(p[4 * x + k], p[4 * x + 3]);
    });
    if (!ok)
        return Set(status, Status::OutOfMemory), nullptr;
    Set(status, Status::Ok);
    return thumb;
}

Status Image::SaveToBytes(std::vector<uint8_t> &out, const CLSID &encoder,
                          const EncoderParameters *params) const {
    if (!IsStarted())
        return Status::GdiplusNotInitialized;
    if (!px_.valid())
        return Status::WrongState;
    int32_t quality = 75, depth = 0;
    if (params) {
        if (params->Count > 1)
            return Status::InvalidParameter;
        for (uint32_t i = 0; i < params->Count; ++i) {
            const EncoderParameter &p = params->Parameter[i];
            if (p.NumberOfValues != 1 || p.Type != EncoderParameterValueType::Long || !p.Value)
                return Status::InvalidParameter;
            int32_t v;
            std::memcpy(&v, p.Value, 4);
            if (p.Guid == EncoderQuality && encoder == EncoderJPEG) {
                if (v < 0 || v > 100)
                    return Status::InvalidParameter;
                quality = v;
            } else if (p.Guid == EncoderColorDepth && encoder == EncoderTIFF) {
                if (v != 1 && v != 4 && v != 8 && v != 24 && v != 32)
                    return Status::InvalidParameter;
                depth = v;
            } else {
                return Status::InvalidParameter;
            }
        }
    }
    bool ok;
    try {
        if (encoder == EncoderBMP)
            ok = EncodeBMP(px_, out);
        else if (encoder == EncoderJPEG)
            ok = EncodeJPEG(px_, quality, out);
        else if (encoder == EncoderGIF)
            ok = EncodeGIF(px_, out);
        else if (encoder == EncoderPNG)
            ok = EncodePNG(px_, out);
        else if (encoder == EncoderTIFF)
            ok = EncodeTIFF(px_, depth, out);
        else
            return Status::FileNotFound; // no such encoder
    } catch (const std::bad_alloc &) {
        return Status::OutOfMemory;
    }
    return ok ? Status::Ok : Status::GenericError;
}

Status Image::Save(const QString &path, const CLSID &encoder, const EncoderParameters *params) const {
    std::vector<uint8_t> bytes;
    const Status s = SaveToBytes(bytes, encoder, params);
    if (s != Status::Ok)
        return s;
    return sys::WriteFileAtomic(path, bytes) ? Status::Ok : Status::Win32Error;
}

} // namespace gdiplus
