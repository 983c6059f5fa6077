#pragma once
// The layer's decoders and encoders over the outside libraries (libpng, libjpeg, giflib, libtiff),
// the raster layer's BMP loader and metafile player, and our own icon reader. Internal to the
// layer.
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/PixelStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdiplus {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// One decoded file: its format, its frames and how to decode each.
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual GUID RawFormat() const = 0;
    virtual GUID Dimension() const { return FrameDimensionPage; }
    virtual uint32_t FrameCount() const { return 1; }
    // Frame i into out; false when it cannot be decoded, or when the size it states is beyond the
    // limit (OverLimit() then tells so until the next decode).
    virtual bool Decode(uint32_t index, PixelStore &out) = 0;

    void SetLimit(const PixelLimit &inLimit) { limit_ = inLimit; }
    const PixelLimit &Limit() const { return limit_; }
    bool OverLimit() const { return over_; }

protected:
    // Whether a picture of the stated size may be decoded: within the limit. A size beyond it is
    // remembered (OverLimit); a side of 0 or less is no picture, which is not the limit's.
    bool Admits(int64_t w, int64_t h) {
        over_ = w >= 1 && h >= 1 && !limit_.Allows(w, h);
        return w >= 1 && h >= 1 && !over_;
    }
    // For a decoder that learns the stated size inside a library's call: whether the limit refused it.
    void NoteOverLimit(bool inOver) { over_ = inOver; }

private:
    // The layers' own until the opener sets its caller's (OpenDecoder always does).
    PixelLimit limit_ = kLayerLimit;
    bool over_ = false;
};

// A decoder for the bytes, chosen by their signature, that decodes within the limit; nothing for
// an unknown format, and nothing for a GIF whose screen or an image is beyond the limit (every
// image's size is read when it is opened, its pixels only when its frame is selected), with
// *outOverLimit set then.
std::unique_ptr<Decoder> OpenDecoder(const Bytes &bytes, const PixelLimit &inLimit,
                                     bool *outOverLimit = nullptr);

std::unique_ptr<Decoder> OpenBMP(const Bytes &bytes);
std::unique_ptr<Decoder> OpenPNG(const Bytes &bytes);
std::unique_ptr<Decoder> OpenJPEG(const Bytes &bytes);
std::unique_ptr<Decoder> OpenGIF(const Bytes &bytes, const PixelLimit &inLimit, bool *outOverLimit = nullptr);
std::unique_ptr<Decoder> OpenTIFF(const Bytes &bytes);
// Icons and cursors: one entry as 32-bit straight ARGB (Codec_ico.cpp tells which).
std::unique_ptr<Decoder> OpenICO(const Bytes &bytes);
// Metafiles rendered at their own size in pixels, transparent where nothing is drawn, as
// premultiplied ARGB.
std::unique_ptr<Decoder> OpenEMF(const Bytes &bytes);
std::unique_ptr<Decoder> OpenWMF(const Bytes &bytes); // placeable or bare

// The first picture straight into the caller's memory (Image::DecodeInto); Declined when the
// bytes are not of the format, ValueOverflow when the size they state is beyond the limit.
Status DecodePNGInto(std::span<const uint8_t> bytes, const Image::Place &place, const PixelLimit &inLimit);
Status DecodeJPEGInto(std::span<const uint8_t> bytes, const Image::Place &place, const PixelLimit &inLimit);

// A bitmap handle's pixels, upright, in the nearest format of the layer.
bool BitmapToPixels(uint32_t bmp, PixelStore &out);

// Encoders of one frame; false when the image cannot be written.
bool EncodeBMP(const PixelStore &px, std::vector<uint8_t> &out);
bool EncodePNG(const PixelStore &px, std::vector<uint8_t> &out);
bool EncodeJPEG(const PixelStore &px, int32_t quality, std::vector<uint8_t> &out);
bool EncodeGIF(const PixelStore &px, std::vector<uint8_t> &out);
// depth 1, 4, 8, 24 or 32; 0 for the image's own.
bool EncodeTIFF(const PixelStore &px, int32_t depth, std::vector<uint8_t> &out);

// An indexed copy of at most 2^bits entries: the image's own palette when it fits, the exact
// colours when there are few enough, else a fixed palette (black and white at 1 bit, the sixteen
// standard colours at 4, the 216-colour cube and forty greys at 8) by nearest colour. Fully
// transparent pixels of an image with alpha get a transparent entry where there is room.
bool ToIndexed(const PixelStore &px, int32_t bits, PixelStore &out);

} // namespace gdiplus
