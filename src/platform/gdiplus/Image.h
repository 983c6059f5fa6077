#pragma once
// An image of the graphics library layer: decoded from a file or a stream (BMP, GIF, JPEG, PNG,
// TIFF, ICO, CUR, WMF, EMF), copied from a bitmap handle, wrapped around a caller's memory, or made blank.
// Multi-page TIFF files have pages (the page dimension), animated GIF files frames in time (the time
// dimension); selecting one decodes it as the platform shows it, a GIF frame composited over the
// frames before it by their disposal methods. Images are saved through the encoders of
// GetImageEncoders, always through a temporary file beside the target and a rename.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/PixelStore.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace gdiplus {

class Decoder;
class Stream;

class Image {
public:
    ~Image();
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    // Decoders, within the caller's limit: a picture, page or frame that states a size beyond it is
    // refused before anything of that size is allocated (ValueOverflow, here and from
    // SelectActiveFrame). Status: FileNotFound, UnknownImageFormat, ValueOverflow, OutOfMemory,
    // GdiplusNotInitialized.
    static std::unique_ptr<Image> FromFile(const QString &path, const PixelLimit &limit,
                                           Status *status = nullptr);
    static std::unique_ptr<Image> FromStream(const Stream &stream, const PixelLimit &limit,
                                             Status *status = nullptr);
    // A copy of a bitmap's pixels, upright as its header describes its rows. With no palette given,
    // a section's colour table is the palette of an indexed copy; 32-bit pixels become
    // PixelFormat32bppRGB (the alpha bytes are not carried), 16-bit ones 24-bit.
    static std::unique_ptr<Image> FromHBITMAP(gdi::HBITMAP bmp, gdi::HPALETTE pal, Status *status = nullptr);
    // A view over the caller's memory, which must outlive the image: rows of stride bytes from scan0.
    static std::unique_ptr<Image> FromScan0(int32_t width, int32_t height, int32_t stride, PixelFormat format,
                                            uint8_t *scan0, Status *status = nullptr);
    // Where DecodeInto puts a picture: its top row in the caller's 32-bit memory, the distance in
    // bytes from one row to the next (negative for bottom-up memory), and the premultiplied pixel
    // the memory holds under the picture (blue in the low byte). rowsDone, when set, is told as the
    // decode goes that the rows from the top up to (not including) the given one are final; the
    // last call gives the height.
    struct Placement {
        uint8_t *top = nullptr;
        std::ptrdiff_t step = 0;
        uint32_t under = 0;
        std::function<void(int32_t rows)> rowsDone;
    };
    using Place = std::function<bool(int32_t width, int32_t height, bool alpha, Placement &where)>;
    // The first picture of PNG or JPEG bytes decoded row by row straight into the caller's memory,
    // with no image of its own in between: the pixels DrawImage leaves when it draws the decoded
    // image at its own size onto a 32-bit section. place(width, height, alpha) is called once the
    // header is read (alpha: the picture has an alpha channel, a transparent colour or palette
    // entries) and gives the memory, or false to decline. Declined for other formats and when
    // declined, ValueOverflow (place is not called) when the header states a size beyond the
    // limit, UnknownImageFormat when the bytes do not decode (the memory then holds a part).
    static Status DecodeInto(std::span<const uint8_t> bytes, const Place &place, const PixelLimit &limit);
    // A new image of its own memory, zeroed (indexed formats get a black palette).
    static std::unique_ptr<Image> Create(int32_t width, int32_t height, PixelFormat format,
                                         Status *status = nullptr);

    uint32_t GetWidth() const { return uint32_t(px_.width()); }
    uint32_t GetHeight() const { return uint32_t(px_.height()); }
    PixelFormat GetPixelFormat() const { return px_.format(); }
    GUID GetRawFormat() const { return raw_; }

    // The dimensions an image has frames in: page (TIFF, and every single-frame image) or time (GIF).
    GUID FrameDimension() const { return dimension_; }
    // Count of frames in a dimension; InvalidParameter (count 0) for a dimension the image lacks.
    Status GetFrameCount(const GUID &dimension, uint32_t *count) const;
    Status SelectActiveFrame(const GUID &dimension, uint32_t index);
    uint32_t ActiveFrame() const { return active_; }

    // Turns or mirrors the pixels in place (for a view: the caller's memory). Types that exchange
    // width and height are refused for views.
    Status RotateFlip(RotateFlipType type);
    // A new image of about that size holding the picture, made with high-quality bicubic filtering.
    std::unique_ptr<Image> GetThumbnail(uint32_t width, uint32_t height, Status *status = nullptr) const;
    // Encodes the active frame with the encoder of that identifier; the parameters of each encoder:
    // JPEG quality 0..100 (default 75), TIFF colour depth 1, 4, 8, 24 or 32 (default: the image's).
    Status Save(const QString &path, const CLSID &encoder, const EncoderParameters *params) const;
    // The same into bytes.
    Status SaveToBytes(std::vector<uint8_t> &out, const CLSID &encoder,
                       const EncoderParameters *params) const;

    PixelStore &pixels() { return px_; }
    const PixelStore &pixels() const { return px_; }

private:
    Image() = default;
    static std::unique_ptr<Image> FromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                            Status *status, const PixelLimit &limit);

    PixelStore px_;
    GUID raw_ = ImageFormatMemoryBMP;
    GUID dimension_ = FrameDimensionPage;
    uint32_t active_ = 0;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace gdiplus
