#pragma once
// Picture objects of the toolkit (platform pictures over raster-layer bitmaps) to and from Qt
// images, their sizes, and LoadPicture / SavePicture.
#include "platform/gdi/gdi.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace ui {

class Pictures {
public:
    // The pixels of a bitmap picture (any depth the raster layer has) as a Qt image: RGB32, or
    // ARGB32 when a 32-bit bitmap has alpha bytes that are not all 0. A null image for no picture
    // or for pictures that are not bitmaps.
    static QImage ToQImage(const gdi::Picture *pic);
    static QImage BitmapToQImage(gdi::HBITMAP bmp);
    // A 32-bit layout of blue, green, red and a fourth byte (no masks, or the standard ones).
    static bool StandardMasks(const gdi::BitmapView &v);
    // A new 32-bit top-down section holding the image's pixels (alpha bytes kept), as an owning
    // bitmap picture; nullptr for a null image or when the section cannot be made.
    static gdi::PicturePtr FromQImage(const QImage &img);
    // Width and height in pixels (0 x 0 for no picture).
    static QSize SizeOf(const gdi::Picture *pic);
    // The platform's picture loader. The format is the one the file's first bytes name, whatever
    // the file is called: a bitmap through the raster layer's loader (its own depth), the first
    // picture of JPEG (through the graphics layer's codec, with its bound on scans), PNG, GIF,
    // TIFF, icon and the few plain formats the toolkit alone reads (gdiplus::ReadPicture) as a
    // 32-bit bitmap. A file whose header states a size beyond the caller's limit is not decoded
    // (nullptr, *outOverLimit set where the caller asks). nullptr for an empty path or a file that
    // cannot be read.
    static gdi::PicturePtr LoadPicture(const QString &path, const gdi::PixelLimit &limit,
                                       bool *outOverLimit = nullptr);
    // The same picture as a Qt image (ARGB32 with transparency, else RGB32); a null image when
    // LoadPicture gives no picture.
    static QImage ReadImage(const QString &path, const gdi::PixelLimit &limit, bool *outOverLimit = nullptr);
    // The size the file's header states for the picture LoadPicture would read (before anything
    // is decoded); an invalid size when the header cannot be read.
    static QSize StatedSize(const QString &path);
    // Writes a bitmap picture as a BMP file (through a temporary file and a rename).
    static bool SavePicture(const gdi::Picture *pic, const QString &path);
};

} // namespace ui
