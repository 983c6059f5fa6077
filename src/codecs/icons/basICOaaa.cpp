/*
 * Decodes one entry of an icon or cursor file into an image picture and a mask picture, and
 * describes such files as slash-separated number strings. The entry readers and the summaries load
 * the file, check its header and directory, and use the entry's bitmap header; the readers then
 * pass size and colour depth to one shared decoder. That decoder fills global work arrays, paints
 * them, tidies the image against the mask and applies the alpha rules. The alpha plane stays
 * behind for the preview blend, so the preview must follow the decode of the same entry. Because
 * of these globals, two decodes must not run at once.
 */
#include "codecs/icons/basICOaaa.h"

#include "core/basQvMainPro.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <QStringList>

#include <array>
#include <unordered_set>

// Alpha of the last true-colour entry decoded, indexed (x, y) from the top left.
// DrawAlphaPreviewOnColor reads it after the decode has returned.
Array2D<uint8_t> gAlphaPlane;
// Overwritten by both entry readers and both summaries, so its contents last just until the next
// ReadInfoHeader call.
gdi::BITMAPINFOHEADER gIconEntryHeader;
// Colours here and in gIconEntryColors have red in the low byte, as a COLORREF does.
std::vector<int32_t> gIconEntryPalette;
Array2D<uint8_t> gIconEntryIndices;
Array2D<int32_t> gIconEntryColors;
// 1 marks a transparent pixel, painted white in the mask picture; 0 marks an opaque one, painted
// black.
Array2D<uint8_t> gIconEntryMask;

namespace {

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

BusyPointerHook &BusyHook() {
    // Built on first use, so it is ready even when a hook is set during static initialisation.
    static BusyPointerHook hook;
    return hook;
}

std::optional<std::vector<uint8_t>> ReadIconFile(const QString &path) {
    // A missing file and a failed read both reach the callers as an empty optional.
    if (!FileExists(path))
        return std::nullopt;
    return sys::ReadFileBytes(path, clsICO::kMaxFileBytes);
}

int32_t PixelAt(gdi::DrawSurface &p, int32_t x, int32_t y) {
    const gdi::COLORREF c = gdi::GetPixel(p.hDC(), x, y);
    // CLR_INVALID has to be caught before the masking, which would turn it into white. The -1
    // returned instead equals no real colour.
    return c == gdi::CLR_INVALID ? -1 : int32_t(c & 0xFFFFFF);
}

void SetAt(gdi::DrawSurface &p, int32_t x, int32_t y, int32_t c) {
    gdi::SetPixelV(p.hDC(), x, y, gdi::COLORREF(c) & 0xFFFFFF);
}

// Reads the file's header and directory into the caller's records. The header goes in even when the
// directory is then refused.
bool ReadDirectory(std::span<const uint8_t> f, ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries) {
    ICONDIR h;
    std::vector<ICONDIRENTRY> dir;
    io::ByteReader r(f);
    h.idReserved = r.u16le();
    h.idType = r.u16le();
    // Read as signed: a stored count of 32768 or more turns negative and is handled like an empty
    // directory.
    h.idCount = r.i16le();
    if (r.failed())
        return false;
    ioHeader = h;
    // Succeeds with ioEntries untouched. The callers in this file turn such a count away before
    // they get here.
    if (h.idCount < 1)
        return true;
    if (!clsICO::ReadHeaderAndDirectory(f, h, dir))
        return false;
    // The directory is built in a local and moved over at the end, so a refused one leaves the
    // caller's old entries in place.
    ioEntries = std::move(dir);
    return true;
}

// The decode shared by the two entry readers, once each has decided the width and height, the bit
// count and the colour count; the header, palette and pixels start at the entry's offset.
bool DecodeEntryToPictures(std::span<const uint8_t> f, const ICONDIRENTRY &e, int32_t width, int32_t height,
                           int32_t bitCount, int32_t colorCount, IconPicture &inImage, IconPicture &inMask,
                           int32_t inFillTransparentAlpha, int32_t inAlphaCutOff, int32_t inSkipAlphaPass) {
    // Returns false at the first thing that does not fit. The work arrays, and late in the decode
    // the pictures too, may already have been changed by then.
    if (width < 1 || height < 1)
        return false;
    // Multiplied in 64 bits, since 50000 x 50000 is 2,500,000,000 and would overflow int32_t.
    if (int64_t(width) * height > clsICO::kMaxTotalPixels)
        return false;
    // The entry is read within the bytes its directory gives it.
    io::ByteReader r(clsICO::EntryBytes(f, e));
    // Passes over the 40-byte BITMAPINFOHEADER. What the decoder needs from it has already been
    // worked out by the caller.
    if (!r.skip(40))
        return false;

    // GetEntryColorCount gives -1 above 8 bits, so a count below 1 means the pixels carry their
    // own colours and no palette precedes them.
    const bool trueColor = colorCount < 1;
    if (trueColor) {
        // redim takes inclusive bounds, hence width - 1 and height - 1.
        gIconEntryColors.redim(0, width - 1, 0, height - 1);
        gAlphaPlane.redim(0, width - 1, 0, height - 1);
    } else {
        gIconEntryIndices.redim(0, width - 1, 0, height - 1);
        gIconEntryPalette.assign(size_t(colorCount), 0);
        for (int32_t i = 0; i < colorCount; ++i) {
            // Palette entries are stored blue, green, red, reserved. The declarators are evaluated
            // from left to right, so the reads keep file order. Bytes 10 20 30 00 (hex) give red
            // 30, green 20, blue 10, stored as 0x102030.
            const uint8_t b = r.u8(), g = r.u8(), rd = r.u8();
            r.u8();
            gIconEntryPalette[size_t(i)] = rd + 256 * g + 65536 * b;
        }
        if (r.failed())
            return false;
    }
    gIconEntryMask.redim(0, width - 1, 0, height - 1);

    // Bitmap rows are stored bottom row first, so the first row read belongs to y = height - 1.
    for (int32_t y = height - 1; y >= 0; --y) {
        if (colorCount == 2) {
            // One bit per pixel, with rows padded to a multiple of four bytes. A width of 20 takes
            // 3 bytes and 1 of padding.
            const int32_t n = (width + 7) / 8;
            const auto row = r.bytes(size_t(n));
            if (r.failed())
                return false;
            for (int32_t x = 0; x < width; ++x)
                gIconEntryIndices(x, y) = IsBitSet(row[size_t(x >> 3)], x & 7);
            if (n % 4)
                r.skip(size_t(4 - n % 4));
        } else if (colorCount == 16) {
            // Two pixels share a byte, the left one in the high half. At width 5 three bytes are
            // read, the low half of the third is dropped, and one padding byte follows.
            for (int32_t x = 0; x < width; x += 2) {
                const uint8_t b = r.u8();
                gIconEntryIndices(x, y) = uint8_t(b >> 4);
                if (x + 1 < width)
                    gIconEntryIndices(x + 1, y) = uint8_t(b & 0x0F);
            }
            const int32_t n = (width + 1) / 2;
            if (n % 4)
                r.skip(size_t(4 - n % 4));
        } else if (colorCount == 256) {
            // One byte per pixel, so the row needs padding up to the next multiple of four: width
            // 30 skips 2 bytes.
            const auto row = r.bytes(size_t(width));
            if (r.failed())
                return false;
            for (int32_t x = 0; x < width; ++x)
                gIconEntryIndices(x, y) = row[size_t(x)];
            if (width % 4)
                r.skip(size_t(4 - width % 4));
        } else if (trueColor) {
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t b = r.u8(), g = r.u8(), rd = r.u8();
                gIconEntryColors(x, y) = rd + 256 * g + 65536 * b;
                // Pixels that are not 24-bit have a fourth byte, taken as alpha.
                if (bitCount != 24) {
                    const uint8_t a = r.u8();
                    if (a != 0)
                        gAlphaPlane(x, y) = a;
                }
            }
            // A 24-bit row is 3 * width bytes, and its padding works out to width % 4. Width 5
            // gives 15 bytes and 1 of padding, width 6 gives 18 and 2. Rows of four-byte pixels
            // end on a boundary already.
            if (bitCount != 32 && width % 4)
                r.skip(size_t(width % 4));
        } else {
            return false; // 4, 8, 32, 64 or 128 colours: no decoder
        }
        // Catches a row cut short in the branches that read byte by byte without a check of their
        // own.
        if (r.failed())
            return false;
    }
    // Below 32 bits the mask must be whole; a 32-bit entry may lack it, wholly or in part, and a
    // row that is not there is made from the alpha.
    const int32_t maskBytes = (width + 7) / 8;
    const int32_t maskRows = clsICO::MaskRowsPresent(int64_t(r.remaining()), width, height);
    if (maskRows < height && bitCount != 32)
        return false;
    // The mask is stored bottom-up as well, so the rows present are the lowest ones. With height
    // 32 and 20 rows present, rows 31 to 12 are read here and rows 11 to 0 come from the alpha
    // below.
    for (int32_t y = height - 1; y >= height - maskRows; --y) {
        const auto row = r.bytes(size_t(maskBytes));
        if (r.failed())
            return false;
        for (int32_t x = 0; x < width; ++x)
            gIconEntryMask(x, y) = IsBitSet(row[size_t(x >> 3)], x & 7);
        // The padding of the last row read need not be there.
        if (maskBytes % 4 && y > height - maskRows)
            r.skip(size_t(4 - maskBytes % 4));
        if (r.failed())
            return false;
    }
    // (A directory may name 32 bits for an entry it gives a palette: that one has no alpha.)
    for (int32_t y = height - maskRows - 1; y >= 0 && trueColor; --y)
        for (int32_t x = 0; x < width; ++x)
            gIconEntryMask(x, y) = clsICO::MaskBitFromAlpha(gAlphaPlane(x, y));

    // The arrays are painted once both colours and mask are complete, so a truncated entry fails
    // before either picture is touched.
    if (trueColor) {
        PaintRGBPixelsToPicture(gIconEntryColors, width, height, inImage);
    } else if (!PaintIndexedPixelsToPicture(gIconEntryIndices, gIconEntryPalette, width, height, inImage)) {
        return false;
    }
    PaintMaskBitsToPicture(gIconEntryMask, width, height, inMask);
    // Has to follow both paint calls, because it compares the pixels of the two pictures.
    NormalizeImageAndMask(inImage, inMask, bitCount == 1);

    // Brings alpha, mask and image of a 32-bit entry into agreement in three steps: cut-off,
    // matching zero alpha, optional fill. The order matters, since each step looks at the zeros
    // the one before it left.
    if (bitCount == 32 && inSkipAlphaPass == 0 && gAlphaPlane.dimensioned()) {
        const int32_t ux = gAlphaPlane.ubound(1), uy = gAlphaPlane.ubound(2);
        if (inAlphaCutOff > 0) {
            for (int32_t x = 0; x <= ux; ++x)
                for (int32_t y = 0; y <= uy; ++y) {
                    const uint8_t a = gAlphaPlane(x, y);
                    // Nearly transparent pixels become wholly transparent. With a cut-off of 10,
                    // alpha 10 turns into 0 while 11 stays as it is. Alpha 0 is left to the next
                    // step.
                    if (a >= 1 && a <= inAlphaCutOff) {
                        gAlphaPlane(x, y) = 0;
                        SetAt(inMask, x, y, kWhite);
                        SetAt(inImage, x, y, kBlack);
                    }
                }
            inImage.CommitDrawing();
            inMask.CommitDrawing();
        }
        for (int32_t x = 0; x <= ux; ++x)
            for (int32_t y = 0; y <= uy; ++y) {
                // For zero alpha, a masked pixel gets a black image pixel, and an unmasked black
                // pixel becomes masked. An unmasked pixel of another colour stays opaque, so an
                // entry whose alpha is zero throughout still shows its coloured pixels.
                if (gAlphaPlane(x, y) != 0)
                    continue;
                const int32_t m = PixelAt(inMask, x, y);
                if (m != kBlack) {
                    SetAt(inImage, x, y, kBlack);
                } else if (PixelAt(inImage, x, y) == kBlack) {
                    SetAt(inMask, x, y, kWhite);
                }
            }
        inImage.CommitDrawing();
        inMask.CommitDrawing();
        // Comes last because it replaces the zeros the earlier steps test for. From here on,
        // transparency of the filled pixels is told by the mask alone.
        if (inFillTransparentAlpha != 0) {
            for (int32_t x = 0; x <= ux; ++x)
                for (int32_t y = 0; y <= uy; ++y)
                    if (gAlphaPlane(x, y) == 0 && PixelAt(inMask, x, y) == kWhite)
                        gAlphaPlane(x, y) = 255;
            inMask.CommitDrawing();
        }
    }
    return true;
}

QString Join(std::initializer_list<int64_t> fields) {
    QStringList parts;
    for (int64_t v : fields)
        parts << QString::number(v);
    return parts.join(QLatin1Char('/'));
}

// Ten fields, as many as a successful icon summary has, so a caller can split either in the same
// way.
const QString kIconZeros = QStringLiteral("0/0/0/0/0/0/0/0/0/0");

} // namespace

// ---- small helpers ---------------------------------------------------------------------------------

void ClearIconWorkArrays() {
    gAlphaPlane.clear();
    // With inclusive bounds this leaves a single element rather than none. The header, the palette
    // and the colour array keep what the last decode put there.
    gIconEntryIndices.redim(0, 0, 0, 0);
    gIconEntryMask.redim(0, 0, 0, 0);
}

int32_t GetEntryColorCount(const std::vector<ICONDIRENTRY> &inEntries, int32_t inIndex, int32_t inBitCount) {
    // -1 stands for an index outside the directory here, and further down for a depth above 8
    // bits, which has no palette.
    if (inIndex < 0 || size_t(inIndex) >= inEntries.size())
        return -1;
    const int32_t c = inEntries[size_t(inIndex)].bColorCount;
    if (c != 0) {
        if (c == 2 || c == 16)
            return c;
        // A non-zero count byte outranks the bit depth and is rounded to a palette size the
        // decoder knows: 1 becomes 2, while 8 or 200 becomes 16.
        return c > 2 ? 16 : 2;
    }
    if (inBitCount > 8)
        return -1;
    // A zero count byte along with zero bits is taken as 256 colours.
    if (inBitCount == 0)
        return 256;
    if (inBitCount < 0)
        return 0;
    // Here the depth is 1 to 8: 4 bits give 16 colours. 2 bits give 4, which DecodeEntryToPictures
    // refuses.
    return 1 << inBitCount;
}

uint8_t IsBitSet(uint8_t inByte, int32_t n) {
    // Pixel 0 is the highest bit: for 0xA0, n = 0 and n = 2 give 1 and n = 1 gives 0. n must lie
    // in 0 to 7.
    return uint8_t((inByte >> (7 - n)) & 1);
}

bool PaintIndexedPixelsToPicture(const Array2D<uint8_t> &inIndices, const std::vector<int32_t> &inPalette,
                                 int32_t inWidth, int32_t inHeight, IconPicture &inPic) {
    for (int32_t y = 0; y < inHeight; ++y)
        for (int32_t x = 0; x < inWidth; ++x) {
            // An index with no palette colour, or a position outside the array, ends the painting
            // with false. Pixels set before that remain in the picture.
            if (!inIndices.inside(x, y))
                return false;
            const uint8_t i = inIndices(x, y);
            if (i >= inPalette.size())
                return false;
            SetAt(inPic, x, y, inPalette[i]);
        }
    return true;
}

void PaintRGBPixelsToPicture(const Array2D<int32_t> &inColors, int32_t inWidth, int32_t inHeight,
                             IconPicture &inPic) {
    for (int32_t y = 0; y < inHeight; ++y)
        for (int32_t x = 0; x < inWidth; ++x) {
            // An array smaller than the stated size ends the painting early, and the caller is not
            // told.
            if (!inColors.inside(x, y))
                return;
            const int32_t c = inColors(x, y);
            // A negative value is no colour, so the picture keeps the pixel it had.
            if (c >= 0)
                SetAt(inPic, x, y, c);
        }
}

void PaintMaskBitsToPicture(const Array2D<uint8_t> &inMask, int32_t inWidth, int32_t inHeight,
                            IconPicture &inPic) {
    for (int32_t y = 0; y < inHeight; ++y)
        for (int32_t x = 0; x < inWidth; ++x) {
            if (!inMask.inside(x, y))
                return;
            // Any non-zero entry counts as transparent, not just 1.
            SetAt(inPic, x, y, inMask(x, y) ? kWhite : kBlack);
        }
}

void NormalizeImageAndMask(IconPicture &inImage, IconPicture &inMask, bool inMonochrome) {
    // Works in three cases: an image of three or more colours, a smaller range of colours under a
    // uniform mask, and the same under a mixed mask. The first scan settles how many colours there
    // are, the second whether the mask is uniform.
    const int32_t W = num::CLng(inImage.ScaleWidth()), H = num::CLng(inImage.ScaleHeight());
    if (W < 1 || H < 1)
        return;
    const int32_t first = PixelAt(inImage, 0, 0);
    bool oneColor = true, twoColors = true, haveSecond = false, stop = false;
    int32_t second = 0;
    for (int32_t y = 0; y < H && !stop; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int32_t c = PixelAt(inImage, x, y);
            if (c == first)
                continue;
            if (!haveSecond) {
                oneColor = false;
                second = c, haveSecond = true;
                // A 1-bit image cannot hold a third colour, so the scan may end at the second.
                // twoColors is still true at that point, which is the right answer.
                if (inMonochrome) {
                    stop = true;
                    break;
                }
                continue;
            }
            if (c == second)
                continue;
            twoColors = false;
            // break leaves just the inner loop; stop ends the outer one.
            stop = true;
            break;
        }
    // With three or more colours it is enough to blacken the image wherever the mask is white,
    // whether or not the mask is uniform.
    if (!oneColor && !twoColors) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (PixelAt(inMask, x, y) == kWhite && PixelAt(inImage, x, y) != kBlack)
                    SetAt(inImage, x, y, kBlack);
        inImage.CommitDrawing();
        return;
    }
    const int32_t m0 = PixelAt(inMask, 0, 0);
    bool uniform = true;
    for (int32_t y = 0; y < H && uniform; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (PixelAt(inMask, x, y) != m0) {
                uniform = false;
                break;
            }
    if (uniform) {
        // One colour under a uniform mask holds no shape to recover, so both pictures are left
        // alone.
        if (oneColor)
            return;
        // A fully white mask over a two-coloured image would leave nothing opaque. The white image
        // pixels are taken as the shape and become opaque black, while the other pixels stay
        // masked. Under a fully black mask nothing needs changing.
        if (m0 == kWhite) {
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x)
                    if (PixelAt(inImage, x, y) == kWhite) {
                        // The mask pixel turns black to make the spot opaque, and the image pixel
                        // turns black so that the shape is drawn dark.
                        SetAt(inMask, x, y, kBlack);
                        SetAt(inImage, x, y, kBlack);
                    }
        }
        inImage.CommitDrawing();
        inMask.CommitDrawing();
        return;
    }
    // A mixed mask already separates shape from background, so black goes under its white part, as
    // in the case of many colours.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (PixelAt(inMask, x, y) == kWhite)
                SetAt(inImage, x, y, kBlack);
}

// ---- the entry readers -------------------------------------------------------------------------------

bool DrawIconEntryToPictures(const QString &inFileSpec, IconPicture &inImage, IconPicture &inMask,
                             ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries, int32_t inIndex,
                             bool inUsePictureSize, bool inStandardOnly, int32_t inColorSource,
                             int32_t inFillTransparentAlpha, int32_t inSourceSelect, int32_t inAlphaCutOff,
                             int32_t inSkipAlphaPass) {
    // Reading and decoding run inside the try, so an exception reaches the caller as a plain
    // false.
    try {
        const auto bytes = ReadIconFile(inFileSpec);
        if (!bytes)
            return false;
        const std::span<const uint8_t> f(*bytes);
        ICONDIR h;
        io::ByteReader r(f);
        h.idReserved = r.u16le();
        h.idType = r.u16le();
        h.idCount = r.i16le();
        if (r.failed())
            return false;
        // Handed over before it is checked, so the caller sees the type and count even of a file
        // that is refused.
        ioHeader = h;
        // Type 1 is an icon and 2 a cursor; both are accepted here, unlike in
        // DrawCursorEntryToPictures.
        if (h.idCount < 1 || (h.idType != 1 && h.idType != 2) || inIndex < 0 || inIndex > h.idCount - 1)
            return false;
        if (!ReadDirectory(f, ioHeader, ioEntries))
            return false;
        const ICONDIRENTRY &e = ioEntries[size_t(inIndex)];

        int32_t width = e.bWidth, height = e.bHeight;
        // The directory has one byte per side, so 256 is stored as 0.
        if (width == 0 && height == 0)
            width = height = 256;
        // The picture's own size replaces the directory's and becomes the size the pixel rows are
        // read with, so it has to match the stored bitmap.
        if (inUsePictureSize) {
            width = num::CLng(inImage.ScaleWidth());
            height = num::CLng(inImage.ScaleHeight());
        }
        // Tested after the override above, so with inUsePictureSize it is the picture's size that
        // must be a standard one.
        if (inStandardOnly) {
            const bool std = width == height && (width == 16 || width == 24 || width == 32 || width == 48);
            if (!std)
                return false;
        }
        if (width < 1 || height < 1)
            return false;

        int32_t bitCount, colorCount;
        // Depth and colour count both come from the directory. gIconEntryHeader is not refreshed
        // on this path and still describes whichever entry was read before.
        if (inSourceSelect == 1 && inColorSource == 0) {
            bitCount = e.wBitCount;
            colorCount = GetEntryColorCount(ioEntries, inIndex, bitCount);
        } else {
            if (!clsICO::ReadInfoHeader(f, e.dwImageOffset, gIconEntryHeader))
                return false;
            bitCount = int16_t(gIconEntryHeader.biBitCount);
            // The depth is the bitmap header's in either case. With both selectors at 1, the
            // directory's count byte still has the first say about the colours; otherwise the
            // header's depth alone decides.
            colorCount = inSourceSelect == 1 && inColorSource == 1
                             ? GetEntryColorCount(ioEntries, inIndex, bitCount)
                             : BPPToColorCount(bitCount);
        }
        return DecodeEntryToPictures(f, e, width, height, bitCount, colorCount, inImage, inMask,
                                     inFillTransparentAlpha, inAlphaCutOff, inSkipAlphaPass);
    } catch (...) {
        return false;
    }
}

bool DrawCursorEntryToPictures(const QString &inFileSpec, IconPicture &inImage, IconPicture &inMask,
                               ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries, int32_t inIndex,
                               int32_t inFillTransparentAlpha, int32_t inAlphaCutOff,
                               int32_t inSkipAlphaPass) {
    try {
        const auto bytes = ReadIconFile(inFileSpec);
        if (!bytes)
            return false;
        const std::span<const uint8_t> f(*bytes);
        ICONDIR h;
        io::ByteReader r(f);
        h.idReserved = r.u16le();
        h.idType = r.u16le();
        h.idCount = r.i16le();
        if (r.failed())
            return false;
        ioHeader = h;
        // Only cursors pass: an icon file, type 1, is refused even though its entries have the
        // same layout.
        if (h.idCount < 1 || h.idType != 2 || inIndex < 0 || inIndex > h.idCount - 1)
            return false;
        if (!ReadDirectory(f, ioHeader, ioEntries))
            return false;
        const ICONDIRENTRY &e = ioEntries[size_t(inIndex)];
        const int32_t width = e.bWidth, height = e.bHeight;
        // The size is the directory's, and just 32 x 32 and 48 x 48 are taken. A stored 0 for 256
        // is not translated, as it would be refused anyway.
        if (!((width == 32 && height == 32) || (width == 48 && height == 48)))
            return false;
        if (!clsICO::ReadInfoHeader(f, e.dwImageOffset, gIconEntryHeader))
            return false;
        // In a cursor's directory the planes and bit count fields hold the hotspot, so the depth
        // has to come from the bitmap header.
        const int32_t bitCount = int16_t(gIconEntryHeader.biBitCount);
        return DecodeEntryToPictures(f, e, width, height, bitCount, BPPToColorCount(bitCount), inImage,
                                     inMask, inFillTransparentAlpha, inAlphaCutOff, inSkipAlphaPass);
    } catch (...) {
        return false;
    }
}

// ---- summaries -----------------------------------------------------------------------------------

QString GetIconFileSummary(const QString &inFileSpec, ICONDIR &ioHeader, std::vector<ICONDIRENTRY> &ioEntries,
                           bool inStandardOnly, bool inStopAtLater32) {
    // The ten fields are: kind (1 for a single entry, 2 for several, 0 for unusable or PNG), entry
    // count, chosen index, width, height, colour count and depth by the directory, colour count
    // and depth by the bitmap header, and a PNG flag. The PNG results fill just some of them.
    try {
        const auto bytes = ReadIconFile(inFileSpec);
        if (!bytes)
            return kIconZeros;
        const std::span<const uint8_t> f(*bytes);
        io::ByteReader r(f);
        ICONDIR h;
        h.idReserved = r.u16le();
        h.idType = r.u16le();
        h.idCount = r.i16le();
        if (r.failed())
            return kIconZeros;
        ioHeader = h;
        if (h.idCount < 1 || (h.idType != 1 && h.idType != 2))
            return kIconZeros;
        if (!ReadDirectory(f, ioHeader, ioEntries))
            return kIconZeros;
        const std::vector<ICONDIRENTRY> &dir = ioEntries;
        // Reads the first four bytes of an entry, which tell a bitmap from a PNG. ok turns false
        // for a negative offset or when fewer than four bytes are left.
        auto valueAt = [&](int64_t off, bool &ok) {
            io::ByteReader v(f);
            ok = off >= 0 && v.seek(size_t(off)) && v.has(4);
            return ok ? v.i32le() : 0;
        };
        // Gives fields six to nine. A non-zero count byte in the directory decides both colour
        // counts; otherwise each follows its own depth. With count byte 0, directory depth 0 and
        // header depth 8 the result is 256, 0, 256, 8.
        auto fields58 = [&](int32_t k, int32_t biBitCount) {
            const int32_t wb = dir[size_t(k)].wBitCount;
            return std::array<int64_t, 4>{GetEntryColorCount(dir, k, wb), wb,
                                          GetEntryColorCount(dir, k, biBitCount), biBitCount};
        };

        if (h.idCount == 1) {
            const ICONDIRENTRY &e = dir[0];
            if (e.dwBytesInRes <= 0 || e.dwImageOffset <= 0)
                return kIconZeros;
            bool ok;
            const int32_t v = valueAt(e.dwImageOffset, ok);
            if (!ok)
                return kIconZeros;
            // A bitmap entry begins with its header's size, 40. A larger value must be the PNG
            // signature's first four bytes read as a little-endian number, or the file is refused.
            if (v > 100) {
                if (v != 0x474E5089)
                    return kIconZeros;
                // The size comes from the directory, with 0 read as 256, because the PNG itself is
                // not parsed. A 256 x 256 entry of 32 bits gives 0/0/0/256/256/32/0/0/0/1.
                return QStringLiteral("0/0/0/%1/%2/%3/0/0/0/1")
                    .arg(e.bWidth == 0 ? 256 : e.bWidth)
                    .arg(e.bHeight == 0 ? 256 : e.bHeight)
                    .arg(e.wBitCount);
            }
            if (!clsICO::ReadInfoHeader(f, e.dwImageOffset, gIconEntryHeader))
                return kIconZeros;
            // biHeight counts the colour rows and the mask rows together, so a 32 x 32 icon states
            // 64 and half of that is its height.
            const int32_t w = gIconEntryHeader.biWidth, hh = gIconEntryHeader.biHeight / 2;
            const bool accepted = inStandardOnly ? (w == hh && (w == 16 || w == 24 || w == 32 || w == 48))
                                                 : (w >= 1 && w <= 256 && hh >= 1 && hh <= 256);
            // The leading 1 says that the single entry was read but its size was not accepted.
            if (!accepted)
                return QStringLiteral("1/0/0/0/0/0/0/0/0/0");
            const auto f58 = fields58(0, int16_t(gIconEntryHeader.biBitCount));
            return Join({1, 1, 0, w, hh, f58[0], f58[1], f58[2], f58[3], 0});
        }

        // chosen and best hold the preferred bitmap so far and its side length, and counter the
        // standard-sized bitmaps met. lastPng and lastPngBits matter only when the file turns out
        // to hold no bitmap.
        int32_t chosen = -1, best = 0, counter = 0, lastPng = 0, lastPngBits = 0;
        bool metBitmap = false, png = false;
        for (int32_t k = 0; k < h.idCount; ++k) {
            const ICONDIRENTRY &e = dir[size_t(k)];
            bool ok;
            const int32_t v = valueAt(e.dwImageOffset, ok);
            if (!ok)
                return kIconZeros;
            if (v > 100) {
                if (v != 0x474E5089)
                    return kIconZeros;
                const int64_t o = e.dwImageOffset;
                // The checks below reach byte 15: the 8-byte signature, the first chunk's length,
                // then its type at 12 to 15, which must be IHDR.
                if (o + 16 > int64_t(f.size()))
                    return kIconZeros;
                const uint8_t *p = f.data() + o;
                if (!(p[4] == 0x0D && p[5] == 0x0A && p[6] == 0x1A && p[7] == 0x0A))
                    return kIconZeros;
                if (!(p[12] == 'I' && p[13] == 'H' && p[14] == 'D' && p[15] == 'R'))
                    return kIconZeros;
                png = true;
                lastPng = k;
                lastPngBits = e.wBitCount;
                // PNG entries are noted but neither counted nor chosen.
                continue;
            }
            if (e.dwBytesInRes <= 0 || e.dwImageOffset <= 0)
                return kIconZeros;
            if (!clsICO::ReadInfoHeader(f, e.dwImageOffset, gIconEntryHeader))
                return kIconZeros;
            metBitmap = true;
            const int32_t w = gIconEntryHeader.biWidth, hh = gIconEntryHeader.biHeight / 2;
            const bool deep = int16_t(gIconEntryHeader.biBitCount) >= 8;
            auto take = [&](int32_t size) { chosen = k, best = size; };
            bool stop = false;
            // Sizes rank 32, 48, 24, 16 from best to worst. Within 16, 24 and 32 a later entry
            // replaces an equal one if it has 8 bits or more; a later 48 replaces an earlier 48 at
            // any depth. For 16, 48, 32 at 4 bits and 32 at 32 bits, chosen runs through 0, 1, 2
            // and 3.
            if (w == 16 && hh == 16) {
                ++counter;
                if (best == 0 || (best == 16 && deep))
                    take(16);
            } else if (w == 24 && hh == 24) {
                ++counter;
                if (best == 0 || best == 16 || (best == 24 && deep))
                    take(24);
            } else if (w == 32 && hh == 32) {
                ++counter;
                if (best != 32) {
                    take(32);
                } else if (deep) {
                    take(32);
                    // Ends the search at the second or later 32 x 32 entry that is deep enough.
                    // Entries after it are neither checked nor counted.
                    if (inStopAtLater32)
                        stop = true;
                }
            } else if (w == 48 && hh == 48) {
                ++counter;
                if (best != 32)
                    take(48);
            }
            if (stop)
                break;
        }
        // Index and depth are those of the last PNG entry: three entries with 32 bits in the last
        // give 0/0/2/0/0/32/0/0/0/1.
        if (png && !metBitmap)
            return QStringLiteral("0/0/%1/0/0/%2/0/0/0/1").arg(lastPng).arg(lastPngBits);
        if (counter == 0) {
            if (inStandardOnly)
                return png ? QStringLiteral("2/0/0/0/0/0/0/0/0/1") : QStringLiteral("2/0/0/0/0/0/0/0/0/0");
            // There are bitmaps but none of a standard size: the first entry stands for the file,
            // and the count covers the whole directory.
            chosen = 0;
            counter = h.idCount;
        }
        const ICONDIRENTRY &c = dir[size_t(chosen)];
        // The loop left gIconEntryHeader at the last bitmap it read, which need not be the chosen
        // one, so the header is read again.
        if (!clsICO::ReadInfoHeader(f, c.dwImageOffset, gIconEntryHeader))
            return kIconZeros;
        const int32_t w = gIconEntryHeader.biWidth, hh = gIconEntryHeader.biHeight / 2;
        const auto f58 = fields58(chosen, int16_t(gIconEntryHeader.biBitCount));
        return Join({2, counter, chosen, w, hh, f58[0], f58[1], f58[2], f58[3], png ? 1 : 0});
    } catch (...) {
        return kIconZeros;
    }
}

QString GetCursorFileSummary(const QString &inFileSpec, ICONDIR &ioHeader,
                             std::vector<ICONDIRENTRY> &ioEntries) {
    // The two results differ in length: eight zeros for a file that was read but does not qualify,
    // seven for one that could not be read.
    const QString unusable = QStringLiteral("0/0/0/0/0/0/0/0");
    const QString failed = QStringLiteral("0/0/0/0/0/0/0");
    try {
        const auto bytes = ReadIconFile(inFileSpec);
        if (!bytes)
            return failed;
        const std::span<const uint8_t> f(*bytes);
        io::ByteReader r(f);
        ICONDIR h;
        h.idReserved = r.u16le();
        h.idType = r.u16le();
        h.idCount = r.i16le();
        if (r.failed())
            return failed;
        ioHeader = h;
        if (h.idCount < 1 || h.idType != 2)
            return unusable;
        if (!ReadDirectory(f, ioHeader, ioEntries))
            return failed;
        // Size, hotspot and depth are taken from the first entry; the others matter just for the
        // usable count.
        const ICONDIRENTRY &e = ioEntries[0];
        if (!clsICO::ReadInfoHeader(f, e.dwImageOffset, gIconEntryHeader))
            return failed;
        if (!((e.bWidth == 32 && e.bHeight == 32) || (e.bWidth == 48 && e.bHeight == 48)))
            return unusable;
        // wPlanes and wBitCount are the hotspot's x and y, which must lie inside the picture: for
        // 32 x 32, 31 passes and 32 does not.
        if (e.wPlanes >= e.bWidth || e.wBitCount >= e.bHeight)
            return unusable;
        int32_t usable = 1;
        if (h.idCount > 1) {
            // The first entry has passed the same size test above, so the count comes to at least
            // 1.
            usable = 0;
            for (const auto &x : ioEntries)
                if ((x.bWidth == 32 && x.bHeight == 32) || (x.bWidth == 48 && x.bHeight == 48))
                    ++usable;
        }
        const int32_t bits = int16_t(gIconEntryHeader.biBitCount);
        // The fields are entry count, colour count, depth, width, height, hotspot x, hotspot y and
        // usable entries.
        return Join(
            {h.idCount, BPPToColorCount(bits), bits, e.bWidth, e.bHeight, e.wPlanes, e.wBitCount, usable});
    } catch (...) {
        return failed;
    }
}

// ---- sizes, colour counts, the alpha preview -----------------------------------------------------

int32_t CalcIconEntryBytesByColors(int32_t inColorCount, int32_t inBitCount, int32_t inWidth,
                                   int32_t inHeight) {
    // Adds up header, palette, colour rows and mask rows, each row rounded up to four bytes. A
    // side of 0 means 256, as in the directory.
    const int64_t w = inWidth == 0 ? 256 : inWidth, h = inHeight == 0 ? 256 : inHeight;
    int64_t head, xorRow;
    switch (inColorCount) {
    case 2:
        // head is the 40-byte header plus four bytes for each palette colour: 40 + 2 * 4 = 48, and
        // likewise 104 for 16 colours and 1064 for 256.
        head = 48, xorRow = ((w + 7) / 8 + 3) / 4 * 4;
        break;
    case 16:
        head = 104, xorRow = ((w + 1) / 2 + 3) / 4 * 4;
        break;
    case 256:
        head = 1064, xorRow = (w + 3) / 4 * 4;
        break;
    default:
        // Any other count is true colour without a palette, and inBitCount matters only here, to
        // tell four bytes per pixel from three.
        head = 40, xorRow = inBitCount == 32 ? 4 * w : (3 * w + 3) / 4 * 4;
        break;
    }
    // (w + 31) / 32 * 4 is the padded mask row. For 32 x 32 in 16 colours: 104 + 32 * (16 + 4) =
    // 744.
    return int32_t(head + h * (xorRow + (w + 31) / 32 * 4));
}

int32_t CalcIconEntryBytesByBPP(int32_t inBitCount, int32_t inWidth, int32_t inHeight) {
    return clsICO::CalculateDataBytes2(int16_t(inBitCount), inWidth, inHeight);
}

int16_t ColorCountToBPP(int32_t inColorCount) {
    switch (inColorCount) {
    case 2:
        return 1;
    case 16:
        return 4;
    case 256:
        return 8;
    default:
        // Counts without a palette size of their own end up here, so a 32-bit depth does not
        // survive a trip through the colour count.
        return 24;
    }
}

BusyPointerHook SetBusyPointerHook(BusyPointerHook inHook) {
    // The old hook is returned so that a caller can put it back when done.
    BusyPointerHook old = std::move(BusyHook());
    BusyHook() = std::move(inHook);
    return old;
}

int32_t CountPictureColors(gdi::DrawSurface &inPic) {
    if (BusyHook())
        BusyHook()(true);
    const int32_t W = num::CLng(inPic.ScaleWidth()), H = num::CLng(inPic.ScaleHeight());
    std::unordered_set<int32_t> seen;
    // An unreadable pixel comes back from PixelAt as -1 and counts as one more colour.
    for (int32_t x = 0; x < W; ++x)
        for (int32_t y = 0; y < H; ++y)
            seen.insert(PixelAt(inPic, x, y));
    if (BusyHook())
        BusyHook()(false);
    return int32_t(seen.size());
}

void DrawAlphaPreviewOnColor(gdi::DrawSurface &inMask, gdi::DrawSurface &inImage, IconPicture &inOutput,
                             int32_t inBackColor) {
    const int32_t W = num::CLng(inMask.ScaleWidth()), H = num::CLng(inMask.ScaleHeight());
    gdi::RECT rc;
    gdi::SetRect(rc, 0, 0, W, H);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(inBackColor) & 0xFFFFFF);
    // The background is laid down first; the loop below then touches just the opaque pixels, so
    // masked ones keep this colour.
    gdi::FillRect(inOutput.hDC(), rc, brush);
    gdi::DeleteObject(brush);
    const int32_t bR = inBackColor & 0xFF, bG = (inBackColor >> 8) & 0xFF, bB = (inBackColor >> 16) & 0xFF;
    // Without an alpha plane the output is the plain background. The plane belongs to the last
    // true-colour decode, so inMask and inImage have to be the pictures of that same entry.
    if (gAlphaPlane.dimensioned()) {
        for (int32_t x = 0; x <= gAlphaPlane.ubound(1); ++x)
            for (int32_t y = 0; y <= gAlphaPlane.ubound(2); ++y) {
                if (!gAlphaPlane.inside(x, y) || PixelAt(inMask, x, y) != kBlack)
                    continue;
                // Alpha as a whole percentage, rounded down: 128 gives 50, 255 gives 100. At 50, a
                // background part of 200 and an image part of 100 mix to (50 * 200 + 50 * 100) /
                // 100 = 150.
                const int32_t p = gAlphaPlane(x, y) * 100 / 255;
                const int32_t c = PixelAt(inImage, x, y);
                if (c < 0)
                    continue;
                const int32_t r = ((100 - p) * bR + p * (c & 0xFF)) / 100;
                const int32_t g = ((100 - p) * bG + p * ((c >> 8) & 0xFF)) / 100;
                const int32_t b = ((100 - p) * bB + p * ((c >> 16) & 0xFF)) / 100;
                SetAt(inOutput, x, y, r + 256 * g + 65536 * b);
            }
    }
    inOutput.CommitDrawing();
}

std::optional<int16_t> HexTextToInteger(const QString &inText) {
    QString t = inText;
    // An empty text becomes "0" and so converts to 0 instead of being refused.
    if (t.size() < 2)
        t.prepend(QLatin1Char('0'));
    // Checked by hand before the conversion, so that signs, blanks and an 0x prefix are turned
    // down.
    for (const QChar ch : t)
        if (!(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) &&
            !(ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f')))
            return std::nullopt;
    // "0001F" shrinks to "001F" and gives 31, while "10000" has no leading zero to drop and is
    // refused.
    if (t.size() > 4) {
        // Leading zeros do not count towards the four digits.
        while (t.size() > 4 && t.startsWith(QLatin1Char('0')))
            t.remove(0, 1);
        if (t.size() > 4)
            return std::nullopt;
    }
    bool ok = false;
    const uint32_t v = t.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Four digits fill 16 bits, and the upper half wraps to negative: "7FFF" is 32767, "8000" is
    // -32768 and "FFFF" is -1.
    return int16_t(uint16_t(v));
}
