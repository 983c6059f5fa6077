// JPEG through libjpeg(-turbo): decoded to 24-bit (grey and CMYK converted), encoded as baseline
// YCbCr at the quality asked for; alpha is never written.
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Jpeg.h"

// (after jpeglib.h, which it needs)
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace gdiplus {

namespace {

void JpegExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorTrap *>(cinfo->err)->jump, 1);
}
void JpegMessage(j_common_ptr) {}
void JpegWarning(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return;
    auto *err = reinterpret_cast<JpegErrorTrap *>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->endOfData = true;
    else if (cinfo->err->msg_code == JWRN_HIT_MARKER)
        err->bitsMissing = true;
}

// The decompressed CMYK samples of a row as blue, green, red.
void FromCMYK(const uint8_t *cmyk, uint32_t width, bool inverted, uint8_t *dst, int bytesPerPixel) {
    for (uint32_t x = 0; x < width; ++x) {
        int c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
        if (!inverted)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        uint8_t *d = dst + size_t(bytesPerPixel) * x;
        d[0] = uint8_t(y * k / 255), d[1] = uint8_t(m * k / 255), d[2] = uint8_t(c * k / 255);
    }
}

// A decompression of the bytes: body(cinfo, cmyk, inverted) runs after the header is read and the
// output set (blue, green, red in `bgr`'s layout, or CMYK), with errors jumping back here
// (false). Everything with a destructor lives outside body, so that the error jump skips none.
// A file cut short is refused as a broken PNG file is: its bytes end while the decoder still wants
// picture data, or, for a picture of several scans (read whole before the first row), before the
// scans are all there. A single-scan file that lacks no more than its end marker is whole. A file of
// more scans than the bound is refused as well (Jpeg.h), and a frame whose size is beyond the limit
// before anything is decompressed (with overLimit set).
template <typename Body>
bool WithDecompressor(std::span<const uint8_t> bytes, J_COLOR_SPACE bgr, const PixelLimit &limit, bool &overLimit,
                      Body body) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap err;
    JpegScanBound bound;
    cinfo.err = err.Manager();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    bound.Watch(cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        std::longjmp(err.jump, 1);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : bgr;
    if (!limit.Allows(cinfo.image_width, cinfo.image_height)) {
        overLimit = cinfo.image_width >= 1 && cinfo.image_height >= 1;
        std::longjmp(err.jump, 1);
    }
    jpeg_start_decompress(&cinfo);
    if (err.CutInScans() || !body(cinfo, cmyk, inverted) || err.CutInRows())
        std::longjmp(err.jump, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Into an image of its own, 24-bit.
bool DecodeInto(std::span<const uint8_t> bytes, PixelStore &out, std::vector<uint8_t> &row, const PixelLimit &limit,
                bool &overLimit) {
    return WithDecompressor(bytes, JCS_EXT_BGR, limit, overLimit, [&](jpeg_decompress_struct &cinfo, bool cmyk,
                                                                      bool inverted) {
        if (!out.allocate(int32_t(cinfo.output_width), int32_t(cinfo.output_height), PixelFormat24bppRGB))
            return false;
        row.resize(size_t(cinfo.output_width) * 4);
        while (cinfo.output_scanline < cinfo.output_height) {
            uint8_t *dst = out.row(int32_t(cinfo.output_scanline));
            JSAMPROW r = cmyk ? row.data() : dst;
            jpeg_read_scanlines(&cinfo, &r, 1);
            if (cmyk)
                FromCMYK(row.data(), cinfo.output_width, inverted, dst, 3);
        }
        return true;
    });
}

// Straight into the caller's rows as blue, green, red and 255 (see DecodeJPEGInto); libjpeg-turbo
// sets the fourth byte of its extended layouts to 255.
bool DecodeDirect(std::span<const uint8_t> bytes, const Image::Place &place, const PixelLimit &limit,
                  std::vector<uint8_t> &row, bool &declined, bool &overLimit) {
    return WithDecompressor(
        bytes, JCS_EXT_BGRX, limit, overLimit, [&](jpeg_decompress_struct &cinfo, bool cmyk, bool inverted) {
            Image::Placement where;
            if (!place(int32_t(cinfo.output_width), int32_t(cinfo.output_height), false, where) ||
                !where.top) {
                declined = true;
                return false;
            }
            if (cmyk)
                row.resize(size_t(cinfo.output_width) * 4);
            while (cinfo.output_scanline < cinfo.output_height) {
                uint8_t *dst = where.top + std::ptrdiff_t(cinfo.output_scanline) * where.step;
                JSAMPROW r = cmyk ? row.data() : dst;
                jpeg_read_scanlines(&cinfo, &r, 1);
                if (cmyk) {
                    FromCMYK(row.data(), cinfo.output_width, inverted, dst, 4);
                    for (uint32_t x = 0; x < cinfo.output_width; ++x)
                        dst[4 * x + 3] = 255;
                }
                if (where.rowsDone)
                    where.rowsDone(int32_t(cinfo.output_scanline));
            }
            return true;
        });
}

class JPEGDecoder : public Decoder {
public:
    explicit JPEGDecoder(Bytes b) : bytes_(std::move(b)) {}
    GUID RawFormat() const override { return ImageFormatJPEG; }
    bool Decode(uint32_t index, PixelStore &out) override {
        if (index != 0)
            return false;
        PixelStore px;
        std::vector<uint8_t> row;
        bool over = false;
        const bool ok = DecodeInto(*bytes_, px, row, Limit(), over);
        NoteOverLimit(over);
        if (!ok)
            return false;
        out = std::move(px);
        return true;
    }

private:
    Bytes bytes_;
};

// The layout libjpeg reads a store's rows in without a conversion of ours (the fourth byte of
// 32-bit pixels is skipped); JCS_UNKNOWN for formats whose rows go through readStraight.
J_COLOR_SPACE DirectLayout(PixelFormat f) {
    switch (f) {
    case PixelFormat24bppRGB:
        return JCS_EXT_BGR;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
        return JCS_EXT_BGRX;
    default:
        return JCS_UNKNOWN;
    }
}

bool EncodeInto(const PixelStore &px, int32_t quality, std::vector<uint8_t> &out, std::vector<uint8_t> &row,
                unsigned char **mem, unsigned long *size) {
    jpeg_compress_struct cinfo;
    JpegErrorTrap err;
    cinfo.err = err.Manager();
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, mem, size);
    const J_COLOR_SPACE direct = DirectLayout(px.format());
    cinfo.image_width = JDIMENSION(px.width());
    cinfo.image_height = JDIMENSION(px.height());
    cinfo.input_components = direct == JCS_EXT_BGR ? 3 : 4;
    cinfo.in_color_space = direct == JCS_UNKNOWN ? JCS_EXT_BGRX : direct;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 0 ? 0 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (direct != JCS_UNKNOWN) {
        // The store's own rows, a few at a time (libjpeg only reads them).
        constexpr JDIMENSION kBatch = 16;
        JSAMPROW rows[kBatch];
        while (cinfo.next_scanline < cinfo.image_height) {
            const JDIMENSION n = std::min(kBatch, cinfo.image_height - cinfo.next_scanline);
            for (JDIMENSION i = 0; i < n; ++i)
                rows[i] = const_cast<JSAMPROW>(px.row(int32_t(cinfo.next_scanline + i)));
            jpeg_write_scanlines(&cinfo, rows, n);
        }
    } else {
        row.resize(size_t(px.width()) * 4);
        while (cinfo.next_scanline < cinfo.image_height) {
            px.readStraight(int32_t(cinfo.next_scanline), row.data());
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
    }
    jpeg_finish_compress(&cinfo);
    out.assign(*mem, *mem + *size);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

jpeg_error_mgr *JpegErrorTrap::Manager() {
    jpeg_std_error(&mgr);
    mgr.error_exit = JpegExit;
    mgr.output_message = JpegMessage;
    mgr.emit_message = JpegWarning;
    return &mgr;
}

void JpegScanBound::Watch(jpeg_decompress_struct &cinfo) {
    mgr_.progress_monitor = Monitor;
    cinfo.progress = &mgr_;
}

// Called by libjpeg as it reads (at every row of blocks of every scan and at every marker).
void JpegScanBound::Monitor(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor ||
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans)
        return;
    reinterpret_cast<JpegScanBound *>(cinfo->progress)->exceeded_ = true;
    (*cinfo->err->error_exit)(cinfo);
}

int64_t CountJpegScanMarkers(std::span<const uint8_t> bytes) {
    int64_t n = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        n += bytes[i] == 0xFF && bytes[i + 1] == 0xDA;
    return n;
}

bool IsJPEGData(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

QImage DecodeJPEGToImage(std::span<const uint8_t> bytes, const PixelLimit &inLimit) {
    QImage img;
    const auto place = [&img](int32_t w, int32_t h, bool, Image::Placement &where) {
        if (!PixelStore::sizeAllowed(w, h))
            return false;
        img = QImage(w, h, QImage::Format_RGB32);
        if (img.isNull())
            return false;
        where.top = img.bits();
        where.step = img.bytesPerLine();
        return true;
    };
    return DecodeJPEGInto(bytes, place, inLimit) == Status::Ok ? img : QImage();
}

std::unique_ptr<Decoder> OpenJPEG(const Bytes &bytes) {
    if (!IsJPEGData(*bytes))
        return nullptr;
    return std::make_unique<JPEGDecoder>(bytes);
}

Status DecodeJPEGInto(std::span<const uint8_t> bytes, const Image::Place &place, const PixelLimit &inLimit) {
    if (!IsJPEGData(bytes))
        return Status::Declined;
    std::vector<uint8_t> row;
    bool declined = false, over = false;
    if (DecodeDirect(bytes, place, inLimit, row, declined, over))
        return Status::Ok;
    return declined ? Status::Declined : over ? Status::ValueOverflow : Status::UnknownImageFormat;
}

bool EncodeJPEG(const PixelStore &px, int32_t quality, std::vector<uint8_t> &out) {
    if (!px.valid())
        return false;
    std::vector<uint8_t> row;
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeInto(px, quality, out, row, &mem, &size);
    std::free(mem);
    return ok;
}

} // namespace gdiplus
