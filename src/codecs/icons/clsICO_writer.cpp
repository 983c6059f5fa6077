// The writing side of the icon class: single-image icons and cursors from an image picture and a
// mask picture, the colour-depth test that picks 1, 4, 8 or 24 bits, the entry size formulas and
// the alpha plane handed in for 32-bit saves.
#include "codecs/icons/clsICO.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Turns an image picture and a mask picture into a one-entry icon or cursor, built in memory and
// written to disk in one call at the end. SaveIcon and SaveCursor rebuild the palettes, check the
// size and hand over to WriteSingleImage, which reads both pictures into pixel arrays, picks the
// depth, fills the header members and appends headers, palette, colour rows and mask rows in file
// order. The entry's byte count comes from CalculateDataBytes before a row is written, so those
// formulas and the row writers must agree. A 32-bit save takes its alpha from the plane stored
// earlier by SetAlphaBytes.
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;

// The sixteen colours as red, green, blue, in palette order.
constexpr uint8_t kPal16RGB[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The test colours (0x00BBGGRR) in the order of the reference list.
constexpr int32_t kTestColors16[16] = {0xFFFFFF, 0x808080, 0xFF00FF, 0x0000FF, 0x00FFFF, 0x00FF00,
                                       0xFFFF00, 0xFF0000, 0xC0C0C0, 0x000000, 0x800080, 0x000080,
                                       0x008080, 0x008000, 0x808000, 0x800000};

// The pixels of a picture, row by row from the top (x + y * w), each 0x00BBGGRR, or -1 where the
// picture has no pixel.
std::vector<int32_t> ReadPixels(gdi::DrawSurface &inPic, int32_t w, int32_t h) {
    std::vector<int32_t> px(size_t(w) * size_t(h));
    const gdi::HDC dc = inPic.hDC();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
            // The invalid value is tested before masking, because masking it would leave 0xFFFFFF,
            // a white pixel. -1 lies outside the 24-bit range, so it can't be confused with a real
            // colour.
            px[size_t(y) * w + x] = c == gdi::CLR_INVALID ? -1 : int32_t(c & 0xFFFFFF);
        }
    return px;
}

int32_t PicW(const gdi::DrawSurface &p) {
    return num::CLng(p.ScaleWidth());
}
int32_t PicH(const gdi::DrawSurface &p) {
    return num::CLng(p.ScaleHeight());
}

// Returns 2, 16 or 256 for the smallest palette that fits, or -1 for none. The 2 and 16 answers
// need the exact colours, not just few of them: a picture of one single orange gives 256. A -1
// pixel matches neither fixed set and counts as a colour of its own.
int32_t ColorCountOfPixels(const std::vector<int32_t> &px, const std::vector<int32_t> &testColors) {
    bool bw = true;
    for (int32_t c : px)
        if (c != kBlack && c != kWhite) {
            bw = false;
            break;
        }
    if (bw)
        return 2;
    bool sixteen = true;
    for (int32_t c : px) {
        bool hit = false;
        for (int32_t t : testColors)
            if (c == t) {
                hit = true;
                break;
            }
        if (!hit) {
            sixteen = false;
            break;
        }
    }
    if (sixteen)
        return 16;
    std::unordered_set<int32_t> seen;
    for (int32_t c : px) {
        // The limit is reached at the 256th distinct colour, so 255 colours still give 256 and 256
        // colours give -1. The 8-bit branch of WriteSingleImage therefore needs at most 255
        // palette entries.
        if (seen.insert(c).second && seen.size() >= 256)
            return -1;
    }
    return 256;
}

void PutQuad(io::ByteWriter &w, const gdi::RGBQUAD &q) {
    w.u8(q.rgbBlue);
    w.u8(q.rgbGreen);
    w.u8(q.rgbRed);
    w.u8(q.rgbReserved);
}

// One-bit rows from the bottom up: bit 1 for an exactly white pixel; the bits past the row's last
// pixel are 1; rows padded with zero bytes to a multiple of 4.
void WriteOneBitRows(io::ByteWriter &out, const std::vector<int32_t> &px, int32_t w, int32_t h) {
    // For w = 9 this is 2 bytes and 2 of padding. The second byte holds one pixel in its top bit
    // and seven 1 bits, so it is 0x7F or 0xFF.
    const int32_t bytes = (w + 7) / 8;
    const int32_t pad = (4 - bytes % 4) % 4;
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t k = 0; k < bytes; ++k) {
            uint8_t b = 0;
            for (int32_t j = 0; j < 8; ++j) {
                const int32_t x = 8 * k + j;
                // The range test comes first, so the array is not read past the row's end, where
                // the index would land in the next row.
                if (x >= w || px[size_t(y) * w + x] == kWhite)
                    b |= uint8_t(0x80 >> j);
            }
            out.u8(b);
        }
        out.fill(0, size_t(pad));
    }
}

} // namespace

void clsICO::BuildFixedTables() {
    m_Pal2[0] = gdi::RGBQUAD{0, 0, 0, 0};
    m_Pal2[1] = gdi::RGBQUAD{255, 255, 255, 0};
    // RGBQUAD is filled in the order blue, green, red, so the table's columns are taken in
    // reverse.
    for (int i = 0; i < 16; ++i)
        m_Pal16[size_t(i)] = gdi::RGBQUAD{kPal16RGB[i][2], kPal16RGB[i][1], kPal16RGB[i][0], 0};
    m_TestColors16.assign(std::begin(kTestColors16), std::end(kTestColors16));
}

// The result is a number of colours (2, 16, 256 or -1), not a number of bits. An empty picture
// counts as 2. The test colours are built on first use, since this can be called before a save has
// made them.
int32_t clsICO::GetColorBitCount_Image(gdi::DrawSurface &inPic) {
    if (m_TestColors16.empty())
        BuildFixedTables();
    const int32_t w = PicW(inPic), h = PicH(inPic);
    if (w < 1 || h < 1)
        return 2;
    return ColorCountOfPixels(ReadPixels(inPic, w, h), m_TestColors16);
}

// True while the picture has fewer than 256 distinct colours, the same limit as in
// ColorCountOfPixels, so black-and-white and empty pictures pass too.
bool clsICO::Is256Color(gdi::DrawSurface &inPic) {
    const int32_t w = PicW(inPic), h = PicH(inPic);
    if (w < 1 || h < 1)
        return true;
    const auto px = ReadPixels(inPic, w, h);
    std::unordered_set<int32_t> seen;
    for (int32_t c : px)
        if (seen.insert(c).second && seen.size() >= 256)
            return false;
    return true;
}

// Size of one image: the 40-byte header plus 4 bytes per palette entry (40 + 16 * 4 = 104), then h
// colour rows and h mask rows, each row padded to 4 bytes. A side of 0 means 256, as in the
// directory entry. At 32 x 32 with 16 colours: 104 + 32 * (16 + 4) = 744. inBPP matters only in
// the default case, where it separates 32 from 24 bits.
int32_t clsICO::CalculateDataBytes(int32_t ofColorDepth, int16_t inBPP, int32_t inW, int32_t inH) {
    const int64_t w = inW == 0 ? 256 : inW, h = inH == 0 ? 256 : inH;
    int64_t head, xorRow;
    switch (ofColorDepth) {
    case 2:
        head = 48, xorRow = ((w + 7) / 8 + 3) / 4 * 4;
        break;
    case 16:
        head = 104, xorRow = ((w + 1) / 2 + 3) / 4 * 4;
        break;
    case 256:
        head = 1064, xorRow = (w + 3) / 4 * 4;
        break;
    default:
        head = 40, xorRow = inBPP == 32 ? 4 * w : (3 * w + 3) / 4 * 4;
        break;
    }
    // Equals what WriteOneBitRows emits: for w = 48 that is 6 bytes plus 2 of padding, and 4 * (79
    // / 32) = 8.
    const int64_t andRow = 4 * ((w + 31) / 32);
    return int32_t(head + h * (xorRow + andRow));
}

// The same sums chosen by bit count. Here a side of 0 is taken as 0, not 256, and a bit count
// without a case of its own gets the 24-bit row.
int32_t clsICO::CalculateDataBytes2(int16_t inBPP, int32_t inW, int32_t inH) {
    const int64_t w = inW, h = inH;
    int64_t head, xorRow;
    switch (inBPP) {
    case 1:
        head = 48, xorRow = ((w + 7) / 8 + 3) / 4 * 4;
        break;
    case 4:
        head = 104, xorRow = ((w + 1) / 2 + 3) / 4 * 4;
        break;
    case 8:
        head = 1064, xorRow = (w + 3) / 4 * 4;
        break;
    case 32:
        head = 40, xorRow = 4 * w;
        break;
    default:
        head = 40, xorRow = (3 * w + 3) / 4 * 4;
        break;
    }
    const int64_t andRow = 4 * ((w + 31) / 32);
    return int32_t(head + h * (xorRow + andRow));
}

// Keeps the plane for later 32-bit saves; saving does not clear it, so it is used again for an
// image of the same size. An undimensioned array is refused and leaves the earlier plane in place.
bool clsICO::SetAlphaBytes(const Array2D<uint8_t> &inAlphaArray) {
    if (!inAlphaArray.dimensioned())
        return false;
    try {
        m_SaveAlpha = inAlphaArray;
    } catch (...) {
        return false;
    }
    return true;
}

// Sides under 8 pixels are refused. inSaveAs32 is also an output: it comes back false when no
// alpha plane fits the image and 24 bits were written instead.
bool clsICO::SaveIcon(gdi::DrawSurface &inImage, IconPicture &inMask, const QString &inFileSpec,
                      bool &inSaveAs32) {
    BuildFixedTables();
    const int32_t w = PicW(inImage), h = PicH(inImage);
    if (w < 8 || h < 8)
        return false;
    // The mask is read with the image's width and height, so it is brought to that size first.
    // This changes the caller's picture.
    if (PicW(inMask) != w || PicH(inMask) != h)
        inMask.ResizePixels(w, h);
    return WriteSingleImage(inImage, inMask, inFileSpec, false, 0, 0, inSaveAs32);
}

// Accepts only 32 x 32 and 48 x 48. The mask is not resized here: positions it doesn't cover read
// as -1, which is neither black nor white. inX and inY are the hotspot.
bool clsICO::SaveCursor(gdi::DrawSurface &inImage, gdi::DrawSurface &inMask, const QString &inFileSpec,
                        int16_t inX, int16_t inY, bool &inSaveAs32) {
    // The tables are fixed; they are made again here so that a cleared object saves correctly too.
    BuildFixedTables();
    const int32_t w = PicW(inImage), h = PicH(inImage);
    if (!((w == 32 && h == 32) || (w == 48 && h == 48)))
        return false;
    return WriteSingleImage(inImage, inMask, inFileSpec, true, inX, inY, inSaveAs32);
}

// BuildFixedTables must have run, since the depth test and the palettes rely on it. False covers
// an unfit alpha plane, a failed write and any exception; by then the header members and
// inSaveAs32 may already have changed.
bool clsICO::WriteSingleImage(gdi::DrawSurface &inImage, gdi::DrawSurface &inMask, const QString &inFileSpec,
                              bool inCursor, int16_t inX, int16_t inY, bool &inSaveAs32) {
    try {
        const int32_t w = PicW(inImage), h = PicH(inImage);
        const std::vector<int32_t> img = ReadPixels(inImage, w, h);
        const std::vector<int32_t> msk = ReadPixels(inMask, w, h);

        int32_t depth, depthResult;
        if (inSaveAs32) {
            // Upper bounds are inclusive: a 48-pixel side needs an upper bound of 47.
            if (m_SaveAlpha.dimensioned() && m_SaveAlpha.ubound(1) + 1 == w &&
                m_SaveAlpha.ubound(2) + 1 == h) {
                // A plane whose lower bounds are not 0 does not cover the image.
                if (m_SaveAlpha.lbound(1) != 0 || m_SaveAlpha.lbound(2) != 0)
                    return false;
                depth = 32;
            } else {
                inSaveAs32 = false;
                depth = 24;
            }
            // -1 sends CalculateDataBytes to its case without a palette, where the bit count
            // decides the row length.
            depthResult = -1;
        } else {
            depthResult = ColorCountOfPixels(img, m_TestColors16);
            depth = depthResult == 2 ? 1 : depthResult == 16 ? 4 : depthResult == 256 ? 8 : 24;
        }

        ICONDIR &hdr = inCursor ? m_CursorHeaderW : m_IconHeaderW;
        ICONDIRENTRY &ent = inCursor ? m_CursorEntryW : m_IconEntryW;
        hdr = ICONDIR{0, uint16_t(inCursor ? 2 : 1), 1};
        ent = ICONDIRENTRY{};
        // The field is one byte wide, and the format uses 0 for 256. Larger sides are also stored
        // as 0; the real size is in the bitmap header.
        ent.bWidth = uint8_t(w >= 256 ? 0 : w);
        ent.bHeight = uint8_t(h >= 256 ? 0 : h);
        ent.bColorCount = uint8_t(depth == 1 ? 2 : depth == 4 ? 16 : 0);
        ent.bReserved = 0;
        // In a cursor's directory entry these two fields hold the hotspot's x and y in place of
        // planes and bit count.
        ent.wPlanes = inCursor ? uint16_t(inX) : uint16_t(1);
        ent.wBitCount = inCursor ? uint16_t(inY) : uint16_t(depth);
        // The byte count of the real size: the same as the directory's bytes up to 256 pixels, and
        // still the size of what follows for larger pictures.
        ent.dwBytesInRes = CalculateDataBytes(depthResult, int16_t(depth), w, h);
        // 6 bytes of directory header plus one 16-byte entry.
        ent.dwImageOffset = 22;

        m_InfoHeaderW = gdi::BITMAPINFOHEADER{};
        m_InfoHeaderW.biSize = 40;
        m_InfoHeaderW.biWidth = w;
        // Icon bitmaps count colour rows and mask rows together, so a 32-pixel image stores 64.
        m_InfoHeaderW.biHeight = 2 * h;
        m_InfoHeaderW.biPlanes = 1;
        m_InfoHeaderW.biBitCount = uint16_t(depth);

        io::ByteWriter out;
        out.reserve(size_t(22) + size_t(ent.dwBytesInRes));
        out.u16le(hdr.idReserved);
        out.u16le(hdr.idType);
        out.i16le(hdr.idCount);
        out.u8(ent.bWidth);
        out.u8(ent.bHeight);
        out.u8(ent.bColorCount);
        out.u8(ent.bReserved);
        out.u16le(ent.wPlanes);
        out.u16le(ent.wBitCount);
        out.i32le(ent.dwBytesInRes);
        out.i32le(ent.dwImageOffset);
        const gdi::BITMAPINFOHEADER &b = m_InfoHeaderW;
        out.u32le(b.biSize);
        out.i32le(b.biWidth);
        out.i32le(b.biHeight);
        out.u16le(b.biPlanes);
        out.u16le(b.biBitCount);
        out.u32le(b.biCompression);
        out.u32le(b.biSizeImage);
        out.i32le(b.biXPelsPerMeter);
        out.i32le(b.biYPelsPerMeter);
        out.u32le(b.biClrUsed);
        out.u32le(b.biClrImportant);

        auto at = [&](int32_t x, int32_t y) { return img[size_t(y) * w + x]; };
        if (depth == 1) {
            for (const auto &q : m_Pal2)
                PutQuad(out, q);
            WriteOneBitRows(out, img, w, h);
        } else if (depth == 4) {
            for (const auto &q : m_Pal16)
                PutQuad(out, q);
            // Red, 0x0000FF, gives index 9. The fallback 0 is not needed for a picture that passed
            // the 16-colour test, because the test list and the palette hold the same colours.
            auto index = [&](int32_t c) {
                for (int i = 0; i < 16; ++i) {
                    const auto &q = m_Pal16[size_t(i)];
                    if (q.rgbRed == (c & 0xFF) && q.rgbGreen == ((c >> 8) & 0xFF) &&
                        q.rgbBlue == ((c >> 16) & 0xFF))
                        return uint8_t(i);
                }
                return uint8_t(0);
            };
            // Two pixels share a byte, the left one in the high half; an odd width leaves the last
            // low half 0. For w = 9 that is 5 bytes and 3 of padding.
            const int32_t bytes = (w + 1) / 2, pad = (4 - bytes % 4) % 4;
            for (int32_t y = h - 1; y >= 0; --y) {
                for (int32_t x = 0; x < w; x += 2) {
                    const uint8_t hi = index(at(x, y));
                    const uint8_t lo = x + 1 < w ? index(at(x + 1, y)) : uint8_t(0);
                    out.u8(uint8_t((hi << 4) | lo));
                }
                out.fill(0, size_t(pad));
            }
        } else if (depth == 8) {
            m_Pal256.fill(gdi::RGBQUAD{});
            std::unordered_map<int32_t, uint8_t> index;
            int32_t used = 0;
            // Entries are numbered in order of first appearance from the top left, although the
            // rows are written from the bottom up.
            for (int32_t y = 0; y < h && used < 256; ++y)
                for (int32_t x = 0; x < w && used < 256; ++x) {
                    const int32_t c = at(x, y);
                    if (index.count(c))
                        continue;
                    m_Pal256[size_t(used)] = gdi::RGBQUAD{uint8_t((c >> 16) & 0xFF), uint8_t((c >> 8) & 0xFF),
                                                          uint8_t(c & 0xFF), 0};
                    index.emplace(c, uint8_t(used));
                    ++used;
                }
            // All 256 entries go out, unused ones as zeros, because the byte count assumes a full
            // 1024-byte palette.
            for (const auto &q : m_Pal256)
                PutQuad(out, q);
            // The first entry of that colour (every colour of the image has one), else 0.
            auto lookup = [&](int32_t c) {
                const auto it = index.find(c);
                return it != index.end() ? it->second : uint8_t(0);
            };
            const int32_t pad = (4 - w % 4) % 4;
            for (int32_t y = h - 1; y >= 0; --y) {
                for (int32_t x = 0; x < w; ++x)
                    out.u8(lookup(at(x, y)));
                out.fill(0, size_t(pad));
            }
        } else {
            for (int32_t y = h - 1; y >= 0; --y) {
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t c = at(x, y);
                    out.u8(uint8_t((c >> 16) & 0xFF));
                    out.u8(uint8_t((c >> 8) & 0xFF));
                    out.u8(uint8_t(c & 0xFF));
                    // Alpha is kept only where the mask is exactly black; elsewhere it becomes 0,
                    // so the alpha agrees with the mask rows. Rows of 4-byte pixels need no
                    // padding.
                    if (depth == 32)
                        out.u8(msk[size_t(y) * w + x] == kBlack ? m_SaveAlpha(x, y) : uint8_t(0));
                }
                // 3 * w bytes need w % 4 bytes to reach a multiple of 4: for w = 3, 9 + 3 = 12.
                if (depth == 24)
                    out.fill(0, size_t(w % 4));
            }
        }
        // The mask follows the colour rows at every depth, 32 bits included. White mask pixels
        // become 1 bits, which mark the transparent places.
        WriteOneBitRows(out, msk, w, h);
        return sys::WriteFileAtomic(inFileSpec, out.buffer());
    } catch (...) {
        return false;
    }
}
