#pragma once
// The icon image scan of any file: the BMP-format icon images (a 40-byte header whose height field
// is twice its width, the colour rows and the AND mask) that lie anywhere in a file's bytes, found
// without reading the file's structure, in file order and never overlapping.
//
// A candidate is refused when another acceptable header lies inside its bytes (unless the last such
// header opens a BMP file). The headers are found once, in one pass, and each candidate's verdict is
// a lookup among them: the scan stays linear however densely a file is packed with headers.
#include "codecs/icons/IconPicture.h"
#include "platform/sys/Array2D.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

struct FoundIconEntry {
    int32_t StartOffset = 0; // the byte holding 40
    int32_t EndOffset = 0;   // the image's last byte (inclusive)
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t BPP = 0;
    bool Valid = true;
};

// The widths a size option accepts: 0 the four classic sizes, 1 up to 128 in the usual steps,
// 2 every width from 8 to 128.
bool IconScanAcceptsWidth(int32_t inWidth, int16_t inSizeOption);

// Whether the header at q passes the header tests (size byte 40, even height twice an accepted
// width, one plane, 1, 4, 8, 24 or 32 bits); outSize gets the image's size in bytes. The caller
// makes sure q + 15 bytes are present.
bool IconScanHeaderAt(std::span<const uint8_t> inBytes, size_t q, int16_t inSizeOption, int32_t &outWidth,
                      int32_t &outBPP);

// The inner-header check of one candidate, as a plain walk over its bytes (the reference the
// one-pass scan must agree with): true when no acceptable header lies at p + 1 .. p + s - 42, or
// when the last one follows "BM".
bool VerifyNoInnerIconHeader(std::span<const uint8_t> inBytes, int32_t p, int32_t s, int16_t inSizeOption);

// Every image found in the bytes under the size option, in file order; nothing for fewer than 124
// bytes.
std::vector<FoundIconEntry> ScanBytesForIconImages(std::span<const uint8_t> inBytes, int16_t inSizeOption);

// The largest file the scan reads.
constexpr int64_t kIconScanFileLimit = 100000000;

// Reads the file whole into outFileBytes and scans it: true when at least one image was found.
// A file shorter than 124 bytes, one that cannot be read, or one of kIconScanFileLimit bytes or
// more finds nothing; outFileBytes is empty then.
bool ScanFileForIconImages(const QString &inPath, int16_t inSizeOption, std::vector<uint8_t> &outFileBytes,
                           std::vector<FoundIconEntry> &outFound);

// ---- decoding a found image ------------------------------------------------------------------------
// The planes of the image decoded last, each at the image's size with y = 0 the top row: the palette
// and indexes at 1 to 8 bits, the colours and alpha (255 where the stored alpha is 0) at 24 and 32
// bits, the mask always (1 transparent). A decode rebuilds only the planes its depth uses.
struct FoundIconPlanes {
    std::vector<int32_t> DecodedPalette; // 0x00BBGGRR
    Array2D<uint8_t> DecodedIndexes;
    Array2D<int32_t> DecodedColors;
    Array2D<uint8_t> DecodedAlpha;
    Array2D<uint8_t> DecodedMask;
};

// Decodes found image inEntry of the file's bytes into an image and a mask picture (the mask white
// where transparent), normalised for an AND-then-XOR display. False when the image's bytes are not
// all present or its header is unusable; the pictures may then hold part of a drawing.
bool DecodeIconDIB(std::span<const uint8_t> inFileBytes, const FoundIconEntry &inEntry, IconPicture &inImage,
                   IconPicture &inMask, FoundIconPlanes &ioPlanes, int16_t &outWidth, int16_t &outHeight,
                   int16_t &outBPP);

// A decoded 32-bit image drawn over a colour into the target: the background where the mask is not
// black, else each channel floor(((100 - p) * back + p * pixel) / 100) with p the alpha's whole
// percentage; then committed.
void DrawIconWithAlpha(IconPicture &inMask, IconPicture &inImage, IconPicture &inTarget, int32_t inBackColor,
                       const Array2D<uint8_t> &inAlpha);
