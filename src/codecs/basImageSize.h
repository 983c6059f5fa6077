#pragma once
// The size limits of loaded images and the sizes read from a file's header before it is decoded,
// so that every loader refuses a picture that is too large before it allocates anything for it.
#include <QString>

#include <cstdint>

// Sides 1 to 32760 pixels and at most 25,000,000 pixels.
bool PassesImageSizeTest(int64_t inW, int64_t inH);

// The size a file's header gives, by its upper- or lower-case extension with the dot (.BMP, .TGA,
// .PCX, .PNG, .APNG, .TIF, .TIFF, .GIF, .ICO, .CUR). Any other extension is read by the platform's
// picture loader, which goes by the file's first bytes: its size is the one that loader's header
// probe states for them (gdiplus::PictureFileStatedSize), whatever the name. For GIF the larger of
// the logical screen and the first image in each direction, for icon files the largest entry.
// False when the header cannot be read.
bool PeekImageSize(const QString &inFileSpec, const QString &inExt, int64_t &outW, int64_t &outH);
