// JPEG through libjpeg(-turbo): decoded to 24-bit (grey and CMYK converted), encoded as baseline
// YCbCr at the quality asked for; alpha is never written.
#include "platform/gdiplus/Codecs.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace gdiplus {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}
void JpegMessage(j_common_ptr) {}

bool DecodeInto(const std::vector<uint8_t> &bytes, PixelStore &out, std::vector<uint8_t> &row) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegExit;
    err.mgr.output_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        longjmp(err.jump, 1);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (!PixelStore::sizeAllowed(cinfo.image_width, cinfo.image_height))
        longjmp(err.jump, 1);
    jpeg_start_decompress(&cinfo);
    if (!out.allocate(int32_t(cinfo.output_width), int32_t(cinfo.output_height), PixelFormat24bppRGB))
        longjmp(err.jump, 1);
    row.resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t *dst = out.row(int32_t(cinfo.output_scanline));
        JSAMPROW r = cmyk ? row.data() : dst;
        jpeg_read_scanlines(&cinfo, &r, 1);
        if (cmyk) {
            for (uint32_t x = 0; x < cinfo.output_width; ++x) {
                int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
                if (!inverted)
                    c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
                dst[3 * x] = uint8_t(y * k / 255), dst[3 * x + 1] = uint8_t(m * k / 255);
                dst[3 * x + 2] = uint8_t(c * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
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
        if (!DecodeInto(*bytes_, px, row))
            return false;
        out = std::move(px);
        return true;
    }

private:
    Bytes bytes_;
};

bool EncodeInto(const PixelStore &px, int32_t quality, std::vector<uint8_t> &out, std::vector<uint8_t> &row,
                unsigned char **mem, unsigned long *size) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegExit;
    err.mgr.output_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, mem, size);
    cinfo.image_width = JDIMENSION(px.width());
    cinfo.image_height = JDIMENSION(px.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 0 ? 0 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    row.resize(size_t(px.width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        px.readStraight(int32_t(cinfo.next_scanline), row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(*mem, *mem + *size);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::unique_ptr<Decoder> OpenJPEG(const Bytes &bytes) {
    if (bytes->size() < 3 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xD8 || (*bytes)[2] != 0xFF)
        return nullptr;
    return std::make_unique<JPEGDecoder>(bytes);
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
