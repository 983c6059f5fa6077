#pragma once
// Picture files as the platform's picture loader reads them: the format a file's first bytes name,
// the size its header states, and its first picture decoded within a pixel limit whatever the
// file is called. PNG, JPEG and TIFF bytes go to the layer's own decoders (the chunk and size
// limits of Codec_png.cpp, the size limits and the bound on scans of Codec_jpeg.cpp, the bounds of
// Codec_tiff.cpp), bitmaps to the raster layer's BMP loader; the toolkit's reader is given a GIF,
// a bitmap icon or a file of the few plain formats it alone reads (PBM, PGM, PPM, XBM, XPM) only
// after the stated size passed the limit and the bytes present can hold the picture, and then with
// an allocation limit. No other bytes reach it.
#include "platform/gdiplus/GdiplusTypes.h"

#include <QIODevice>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdiplus {

enum class PictureFormat { None, PNG, JPEG, GIF, BMP, TIFF, ICO, CUR };

// The bytes PictureFormatOf looks at (an icon directory's first entry ends at byte 22), but for
// the fill bytes that may follow a JPEG's start of image: it looks past any number of those.
inline constexpr size_t kPictureFormatBytes = 22;

// The format the bytes begin with: the PNG signature, a JPEG start of image followed by a marker
// (after any number of fill bytes, as libjpeg reads it), "GIF87a" or "GIF89a", "BM" with a known
// bitmap header size, a TIFF byte-order mark with 42, or an icon (ICO) or cursor (CUR) directory
// whose first entry is one (its reserved byte 0, a size, its image after the directory; for an icon
// one plane or none and a known bit count, for a cursor a size under 512 KB).
PictureFormat PictureFormatOf(std::span<const uint8_t> head);
// The same for the bytes of a device from where it stands (a file just opened: its start): its
// first kPictureFormatBytes and, where those are a start of image and fill bytes alone, the fill
// bytes after them up to the first other byte, read a piece at a time and not kept, so that the
// memory is bounded however many there are. None when nothing can be read.
PictureFormat PictureFormatOfDevice(QIODevice &device);
// The same for a file; None when it cannot be read.
PictureFormat PictureFormatOfFile(const QString &path);

// A GIF's logical screen and its first image as the blocks give them. dataBytes counts the first
// image's LZW bytes present; complete is false when the file ends inside them.
struct GifFirstImage {
    int64_t screenWidth = 0, screenHeight = 0;
    int64_t width = 0, height = 0;
    size_t dataBytes = 0;
    bool complete = false;
};
// False when the bytes are no GIF or end before the first image's descriptor is all there.
bool ReadGifFirstImage(std::span<const uint8_t> bytes, GifFirstImage &out);
// The image whose descriptor begins at byte `at` (its size and LZW bytes; the screen is left as
// it was); false when no whole descriptor begins there.
bool ReadGifImageAt(std::span<const uint8_t> bytes, size_t at, GifFirstImage &out);
// Whether the image's LZW bytes could give all its pixels: a code takes at least two bits and
// stands for at most 4096 pixels, so a stream holds no more than 16384 pixels a byte. A file cut
// far inside its first image (a few bytes that state millions of pixels) fails.
bool GifDataCanFill(const GifFirstImage &image);

// The size of the first picture the header states, read without decoding: a PNG's IHDR, a JPEG's
// frame header (read by libjpeg as its decoder reads it), a bitmap's header, for a GIF the larger
// of the logical screen and the first image in each direction, for an icon or cursor file its
// first entry (a PNG entry by its IHDR), for a TIFF its first directory's width and length, for
// the plain formats the toolkit's header probe. False when the header cannot be read, and for
// metafiles, which this reader does not read.
bool PictureStatedSize(std::span<const uint8_t> bytes, int64_t &outWidth, int64_t &outHeight);
// The same for a file, read only as far as its header needs (up to 64 MB; a TIFF's directory where
// it stands).
bool PictureFileStatedSize(const QString &path, int64_t &outWidth, int64_t &outHeight);

// The first picture of the bytes (the first frame of an animation, the first entry of an icon
// file, the first page of a TIFF), as 32-bit pixels with straight alpha (Format_ARGB32) when it
// has transparency and opaque (Format_RGB32) otherwise; a null image when the bytes do not decode
// or the stated size is beyond the caller's limit (nothing of that size is allocated then, and
// *outOverLimit is set where the caller asks). Needs no start of the graphics library.
QImage ReadPicture(const std::shared_ptr<const std::vector<uint8_t>> &bytes, const PixelLimit &inLimit,
                   bool *outOverLimit = nullptr);

} // namespace gdiplus
