/*
 * Reads TGA images into a 32-bit bitmap with an optional separate alpha plane, and writes a device
 * context out as an 8-, 24- or 32-bit TGA. LoadTGAFromMemory parses the header into members, which
 * the two loaders and their row decoders then rely on, so those helpers work only after it has
 * run. Each file row is decoded to four bytes a pixel and PlaceRow puts it where the header's
 * orientation bits ask. The savers copy the source into a bitmap of their own, gather tightly
 * packed rows with the bottom row first, and hand them to WriteTGAFile, which compresses if wanted
 * and adds header, palette and footer. The 8-bit saver passes its palette through m_PalBytes and
 * works in a scratch bitmap, so the loaded image is not touched.
 */
#include "codecs/clsTGA.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Address of memory row m of a bitmap counted from the bottom of the image.
uint8_t *BottomRow(const gdi::BitmapView &v, int32_t m) {
    // With a top-down bitmap of height 4, m = 0 gives memory row 3; with a bottom-up one it gives
    // row 0. Callers must keep m within 0 .. height - 1, as nothing is checked here.
    const int32_t my = v.topDown ? v.height - 1 - m : m;
    return v.bits + size_t(my) * size_t(v.stride);
}

// Sizes are in bits. Zero is accepted only for images that need no colour map, so a mapped image
// always gets a nonzero byte count from BytesFor for its entries.
bool ValidEntrySize(uint8_t s, bool zeroAllowed) {
    return (zeroAllowed && s == 0) || s == 8 || s == 15 || s == 16 || s == 24 || s == 32;
}

// Whole bytes that a value of this many bits takes in the file; 15 bits are stored in 2 bytes. The
// 0 for other depths is the loaders' signal to refuse the image.
int32_t BytesFor(int32_t depth) {
    switch (depth) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// The closing zero byte is part of the array, and WriteTGAFile writes it by sizeof, so all 26
// bytes reach the end of the file.
constexpr uint8_t kFooter[26] = {0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                                 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};

} // namespace

clsTGA::clsTGA() = default;

clsTGA::~clsTGA() {
    ClearUp();
}

// Creates the bitmap object on first use. ClearUp empties that object without destroying it, so
// later loads use the same one.
clsDIB &clsTGA::DIB() {
    if (!m_DIB)
        m_DIB = std::make_unique<clsDIB>();
    return *m_DIB;
}

clsDIB &clsTGA::ScratchDIB() {
    if (!m_ScratchDIB)
        m_ScratchDIB = std::make_unique<clsDIB>();
    return *m_ScratchDIB;
}

// The object in m_DIB outlives its picture, so its existence alone proves nothing; a nonzero
// bitmap handle is what counts as a loaded image.
bool clsTGA::isTGA() const {
    return m_DIB && m_DIB->DIBhDIB() != 0;
}

const clsDIB *clsTGA::Image() const {
    return isTGA() ? m_DIB.get() : nullptr;
}

// The stored flag alone is not enough: the plane must also have the dimensions of the last header
// read.
bool clsTGA::ArrAlphaExistTGA() const {
    return m_AlphaStored && m_Alpha.count(1) == m_Width && m_Alpha.count(2) == m_Height;
}

// Judges by the header's format, not by whether a plane was kept: 32-bit pixels, or grey ones of 2
// bytes, where the second byte is alpha.
bool clsTGA::AlphaChannelTGA() const {
    return m_BPP == 32 || (m_Grey && BytesFor(m_BPP) == 2);
}

// Without a stored plane the caller's array is left as it was, so its old contents must not be
// taken for this image's alpha.
void clsTGA::getAlphaByteTGA(Array2D<uint8_t> &inArr) const {
    if (!m_Alpha.dimensioned())
        return;
    inArr = m_Alpha;
}

void clsTGA::ClearUp() {
    m_Alpha.clear();
    m_PalBytes.clear();
    if (m_DIB)
        m_DIB->ClearUp();
    if (m_ScratchDIB)
        m_ScratchDIB->ClearUp();
}

void clsTGA::DrawTGA(gdi::HDC inHDC) {
    if (!isTGA())
        return;
    gdi::BitBlt(inHDC, 0, 0, m_DIB->DIBWidth(), m_DIB->DIBHeight(), m_DIB->DIBhDC(), 0, 0, gdi::SRCCOPY);
}

// ---- reading ------------------------------------------------------------------------------------

bool clsTGA::LoadTGA(const QString &inFileSpec, bool inStoreAlpha, const gdi::PixelLimit &inLimit) {
    m_OverLimit = false;
    // A missing file returns before anything is cleared, so the previously loaded image stays in
    // place. A file that exists but can't be read drops that image below.
    if (!FileExists(inFileSpec))
        return false;
    const auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes) {
        if (m_DIB)
            m_DIB->ClearUp();
        m_Alpha.clear();
        m_Compressed = m_HasAlpha = m_AlphaStored = false;
        m_StoreAlpha = inStoreAlpha;
        return false;
    }
    return LoadTGAFromMemory(*bytes, inStoreAlpha, inLimit);
}

bool clsTGA::LoadTGAFromMemory(std::span<const uint8_t> inFile, bool inStoreAlpha,
                               const gdi::PixelLimit &inLimit) {
    m_OverLimit = false;
    // The old picture goes before the new data is looked at, so from here on each failure leaves
    // no image behind.
    if (m_DIB)
        m_DIB->ClearUp();
    m_Alpha.clear();
    m_Compressed = false;
    m_Grey = false;
    m_HasAlpha = false;
    m_AlphaStored = false;
    m_StoreAlpha = inStoreAlpha;
    // The minimum applies to the whole file, so a tiny picture is refused even when its header and
    // pixels are complete.
    if (inFile.size() < 100)
        return false;
    try {
        io::ByteReader r(inFile);
        r.copy(m_Header.data(), 18);
        if (r.failed())
            return false;
        m_ColorType = m_Header[1];
        m_ImageType = m_Header[2];
        // Sizes are little-endian and go through a signed 16-bit type. The bytes 0x2C 0x01 give
        // 300, while 0x00 0x80 gives -32768 and is refused by the check for values below 1.
        m_Width = static_cast<int16_t>(m_Header[12] | (m_Header[13] << 8));
        m_Height = static_cast<int16_t>(m_Header[14] | (m_Header[15] << 8));
        m_BPP = m_Header[16];
        if (m_Width < 1 || m_Height < 1)
            return false;

        const uint16_t mapLength = uint16_t(m_Header[5] | (m_Header[6] << 8));
        const uint8_t entrySize = m_Header[7];
        // The compressed type may have an empty colour map; its pixels then all decode to black,
        // because the palette is zeroed before it is filled.
        const bool mapped = (m_ImageType == 1 || m_ImageType == 9) && m_ColorType == 1 &&
                            ValidEntrySize(entrySize, false) && (m_ImageType == 9 || mapLength >= 1);
        const bool trueColour =
            (m_ImageType == 2 || m_ImageType == 3 || m_ImageType == 10 || m_ImageType == 11) &&
            m_ColorType == 0 && ValidEntrySize(entrySize, true);
        if (!mapped && !trueColour)
            return false;
        // A header of a kind this reader reads: its size within the caller's limit before anything
        // of the picture is allocated.
        if (!inLimit.Allows(m_Width, m_Height)) {
            // Set only for a header that was otherwise acceptable, so a caller can tell a picture
            // over its limit from a file that can't be read.
            m_OverLimit = true;
            return false;
        }
        bool ok = false;
        if (mapped) {
            m_Compressed = m_ImageType == 9;
            ok = LoadColorMappedTGA(inFile);
        } else {
            m_Compressed = m_ImageType >= 10;
            // Must be set before decoding, because it decides how 2-byte pixels are split. It
            // stays false for mapped images, so their 2-byte palette entries are read as colours.
            m_Grey = m_ImageType == 3 || m_ImageType == 11;
            ok = LoadTrueColorTGA(inFile);
        }
        if (ok && isTGA())
            return true;
    } catch (const std::bad_alloc &) {
    }
    // Failed decoding, a missing bitmap and exhausted memory all end here. Rows may already have
    // been placed, so the bitmap is emptied rather than left half filled.
    if (m_DIB)
        m_DIB->ClearUp();
    m_Alpha.clear();
    m_AlphaStored = false;
    return false;
}

// Filled once on first need and then kept, since the widened values don't depend on the image.
void clsTGA::Build5To8Table() {
    if (m_T5Built)
        return;
    for (uint32_t i = 0; i < 32; ++i)
        m_T5[i] = Expand5(i);
    m_T5Built = true;
}

// Turns one stored value of b bytes into four: blue, green, red and alpha. Formats without an
// alpha byte get 0 there, not 255.
void clsTGA::DecodeTrueColorValue(const uint8_t *v, int32_t b, uint8_t *out) {
    switch (b) {
    case 1:
        out[0] = out[1] = out[2] = v[0];
        out[3] = 0;
        break;
    case 2: {
        if (m_Grey) { // grey level, then alpha
            out[0] = out[1] = out[2] = v[0];
            out[3] = v[1];
            break;
        }
        Build5To8Table();
        // Five bits per colour with blue lowest; the top bit is ignored. The bytes 0x00 0x7C make
        // 0x7C00, so blue and green take table entry 0 and red takes entry 31.
        const uint32_t w = uint32_t(v[0]) | (uint32_t(v[1]) << 8);
        out[0] = m_T5[w & 31];
        out[1] = m_T5[(w >> 5) & 31];
        out[2] = m_T5[(w >> 10) & 31];
        out[3] = 0;
        break;
    }
    case 3:
        out[0] = v[0], out[1] = v[1], out[2] = v[2], out[3] = 0;
        break;
    default:
        std::memcpy(out, v, 4);
        break;
    }
}

// A colour-mapped value: an 8-bit index, or a 16-bit one (little-endian) for 15- and 16-bit pixels;
// an index past the 256 entries is black.
void clsTGA::DecodeIndexValue(const uint8_t *v, int32_t b, uint8_t *out) const {
    // The bytes 0x05 0x00 select entry 5, while 0x05 0x01 make 261, which is past the palette and
    // comes out black.
    const uint32_t idx = b == 1 ? v[0] : (uint32_t(v[0]) | (uint32_t(v[1]) << 8));
    if (idx < 256)
        std::memcpy(out, m_Palette.data() + idx * 4, 4);
    else
        std::memset(out, 0, 4);
}

// Puts a decoded file row (4 bytes a pixel, file order) at its place by the image descriptor.
void clsTGA::PlaceRow(int32_t fileRow, const uint8_t *row) {
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(m_DIB->DIBhDIB(), v) || !v.bits)
        return;
    const bool topFirst = (m_Header[17] & 0x20) != 0;
    const bool rightToLeft = (m_Header[17] & 0x10) != 0;
    // BottomRow counts from the bottom, so a file that starts with the top row has its numbers
    // reversed: at height 100, file row 0 becomes row 99. Otherwise file row 0 is the bottom row
    // already.
    uint8_t *dst = BottomRow(v, topFirst ? m_Height - 1 - fileRow : fileRow);
    if (!rightToLeft) {
        std::memcpy(dst, row, size_t(m_Width) * 4);
    } else {
        // Pixels are mirrored as whole groups of four bytes; reversing the bytes themselves would
        // swap blue with alpha.
        for (int32_t x = 0; x < m_Width; ++x)
            std::memcpy(dst + size_t(m_Width - 1 - x) * 4, row + size_t(x) * 4, 4);
    }
}

// Fills exactly one row of m_Width pixels, or fails. The reader is left at the first packet of the
// next row, so rows must be decoded in file order.
bool clsTGA::DecodeColorMappedRow(io::ByteReader &src, int32_t b, uint8_t *out) {
    int32_t x = 0;
    while (x < m_Width) {
        const uint8_t h = src.u8();
        if (src.failed())
            return false;
        // The low seven bits hold the count less one and the top bit marks a repeat: 0x83 is one
        // value used for 4 pixels, 0x03 is followed by 4 separate values.
        const int32_t count = (h & 0x7F) + 1;
        if (x + count > m_Width)
            return false; // a packet never spans two rows
        if (h & 0x80) {
            const auto v = src.bytes(size_t(b));
            if (src.failed())
                return false;
            DecodeIndexValue(v.data(), b, out + size_t(x) * 4);
            // The value is decoded once and the finished four bytes are copied for the rest of the
            // run.
            for (int32_t i = 1; i < count; ++i)
                std::memcpy(out + size_t(x + i) * 4, out + size_t(x) * 4, 4);
        } else {
            const auto v = src.bytes(size_t(b) * size_t(count));
            if (src.failed())
                return false;
            for (int32_t i = 0; i < count; ++i)
                DecodeIndexValue(v.data() + size_t(i) * size_t(b), b, out + size_t(x + i) * 4);
        }
        x += count;
    }
    return true;
}

// Packets are walked as in DecodeColorMappedRow; only the meaning of a value differs, as it is a
// colour here and not an index.
bool clsTGA::DecodeTrueColorRow(io::ByteReader &src, int32_t b, uint8_t *out) {
    int32_t x = 0;
    while (x < m_Width) {
        const uint8_t h = src.u8();
        if (src.failed())
            return false;
        const int32_t count = (h & 0x7F) + 1;
        // This also protects the output buffer, which holds just one row: with 2 pixels left, a
        // packet of 4 would write 8 bytes past its end.
        if (x + count > m_Width)
            return false;
        if (h & 0x80) {
            const auto v = src.bytes(size_t(b));
            if (src.failed())
                return false;
            DecodeTrueColorValue(v.data(), b, out + size_t(x) * 4);
            for (int32_t i = 1; i < count; ++i)
                std::memcpy(out + size_t(x + i) * 4, out + size_t(x) * 4, 4);
        } else {
            const auto v = src.bytes(size_t(b) * size_t(count));
            if (src.failed())
                return false;
            for (int32_t i = 0; i < count; ++i)
                DecodeTrueColorValue(v.data() + size_t(i) * size_t(b), b, out + size_t(x + i) * 4);
        }
        x += count;
    }
    return true;
}

// Works through the file in its stored order: header, ID field, colour map, pixels. The palette
// has to be complete before the first row, because indices are resolved to colours as they are
// read.
bool clsTGA::LoadColorMappedTGA(std::span<const uint8_t> file) {
    const int32_t b = BytesFor(m_BPP);
    // 15- and 16-bit values are read as 16-bit indices; 24- and 32-bit indices are not decoded.
    if (b == 0 || b > 2)
        return false;
    const size_t idLength = m_Header[0];
    if (!m_Compressed && file.size() < size_t(m_Width) * size_t(m_Height) * size_t(b) + idLength)
        return false;

    // Clears the palette of an earlier image, so entries outside the range this file supplies are
    // black.
    m_Palette.fill(0);
    const uint16_t firstEntry = uint16_t(m_Header[3] | (m_Header[4] << 8));
    const uint16_t mapLength = uint16_t(m_Header[5] | (m_Header[6] << 8));
    const int32_t s = BytesFor(m_Header[7]);
    // Stored entry k is palette entry firstEntry + k; a map that reaches past 256 entries fails.
    if (int32_t(firstEntry) + int32_t(mapLength) > 256)
        return false;
    io::ByteReader r(file);
    r.seek(18 + idLength);
    for (int32_t k = 0; k < mapLength; ++k) {
        const auto e = r.bytes(size_t(s));
        if (r.failed())
            return false;
        uint8_t px[4];
        DecodeTrueColorValue(e.data(), s, px);
        px[3] = 0; // the fourth byte of an entry is not used
        std::memcpy(m_Palette.data() + size_t(firstEntry + k) * 4, px, 4);
    }

    // Before anything is allocated: uncompressed rows must all be there, and every packed row needs
    // one header and one value per 128 pixels at the least.
    const size_t minRow =
        m_Compressed ? size_t((m_Width + 127) / 128) * size_t(1 + b) : size_t(m_Width) * size_t(b);
    // Dividing the remaining bytes avoids a large product, and minRow is at least 1. Packed 8-bit
    // rows of 300 pixels need 3 packets of 2 bytes, so 6 bytes; with 600 bytes left, 100 rows are
    // possible and a height of 200 is refused.
    if (r.failed() || r.remaining() / minRow < size_t(m_Height))
        return false;
    if (!DIB().CreateBlankDIB(m_Width, m_Height, 32, 0xFFFFFF, false))
        return false;
    std::vector<uint8_t> row(size_t(m_Width) * 4);
    for (int32_t y = 0; y < m_Height; ++y) {
        if (m_Compressed) {
            if (!DecodeColorMappedRow(r, b, row.data()))
                return false;
        } else {
            const auto v = r.bytes(size_t(m_Width) * size_t(b));
            if (r.failed())
                return false;
            for (int32_t x = 0; x < m_Width; ++x)
                DecodeIndexValue(v.data() + size_t(x) * size_t(b), b, row.data() + size_t(x) * 4);
        }
        PlaceRow(y, row.data());
    }
    StoreAlphaPlane();
    return true;
}

bool clsTGA::LoadTrueColorTGA(std::span<const uint8_t> file) {
    // b is the byte count of a pixel in the file; the bitmap and the row buffer use four bytes a
    // pixel whatever its value.
    const int32_t b = BytesFor(m_BPP);
    if (b == 0)
        return false;
    const size_t idLength = m_Header[0];
    const size_t raw = size_t(m_Width) * size_t(m_Height) * size_t(b);
    // The size rule applies to the uncompressed types only (packets may be far smaller).
    if (!m_Compressed && file.size() < raw + idLength && m_Height < 10)
        return false;
    io::ByteReader r(file);
    // Pixels follow the 18-byte header and the ID field directly, since only images without a
    // colour map get here.
    r.seek(18 + idLength);
    if (r.failed())
        return false;
    // Before anything is allocated: uncompressed rows must all be there, and every packed row needs
    // one header and one value per 128 pixels at the least.
    const size_t minRow =
        m_Compressed ? size_t((m_Width + 127) / 128) * size_t(1 + b) : size_t(m_Width) * size_t(b);
    // For packed 24-bit rows of 300 pixels the least is 3 packets of 4 bytes, so 12 bytes a row.
    // Passing this doesn't prove the data complete; the row decoders still check each read.
    if (r.remaining() / minRow < size_t(m_Height))
        return false;
    if (!DIB().CreateBlankDIB(m_Width, m_Height, 32, 0xFFFFFF, false))
        return false;
    std::vector<uint8_t> row(size_t(m_Width) * 4);
    for (int32_t y = 0; y < m_Height; ++y) {
        if (m_Compressed) {
            if (!DecodeTrueColorRow(r, b, row.data()))
                return false;
        } else {
            const auto v = r.bytes(size_t(m_Width) * size_t(b));
            if (r.failed())
                return false;
            // Four-byte pixels already have the layout of the row buffer, so the whole row is
            // copied at once with the same result as decoding it pixel by pixel.
            if (b == 4) {
                std::memcpy(row.data(), v.data(), row.size());
            } else {
                for (int32_t x = 0; x < m_Width; ++x)
                    DecodeTrueColorValue(v.data() + size_t(x) * size_t(b), b, row.data() + size_t(x) * 4);
            }
        }
        PlaceRow(y, row.data());
    }
    StoreAlphaPlane();
    return true;
}

void clsTGA::StoreAlphaPlane() {
    // Raised before the storing option is looked at, so it doesn't tell whether m_Alpha is filled;
    // m_AlphaStored does.
    m_HasAlpha = true;
    if (!m_StoreAlpha)
        return;
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(m_DIB->DIBhDIB(), v) || !v.bits)
        return;
    m_Alpha.redim(0, m_Width - 1, 0, m_Height - 1);
    for (int32_t y = 0; y < m_Height; ++y) {
        const uint8_t *src = BottomRow(v, y);
        // Alpha is read back from the finished bitmap, so the file's row and pixel order no longer
        // matters: y = 0 is the bottom row and x = 0 the left column. Images without alpha data
        // give a plane of zeros.
        for (int32_t x = 0; x < m_Width; ++x)
            m_Alpha(x, y) = src[size_t(x) * 4 + 3];
    }
    m_AlphaStored = true;
}

// ---- writing ------------------------------------------------------------------------------------

bool clsTGA::SaveTGA(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        // The header has 16 bits for each side, which sets the upper bound.
        if (inW < 1 || inH < 1 || inW > 65535 || inH > 65535)
            return false;
        clsDIB snap;
        if (!snap.CreateBlankDIB(inW, inH, 24, 0, false))
            return false;
        // Copying into a 24-bit bitmap of its own fixes the pixel layout, whatever the source
        // context holds.
        gdi::BitBlt(snap.DIBhDC(), 0, 0, inW, inH, inHDC, 0, 0, gdi::SRCCOPY);
        gdi::BitmapView v;
        if (!gdi::GetBitmapView(snap.DIBhDIB(), v) || !v.bits)
            return false;
        // Bitmap rows are padded to a multiple of four bytes, TGA rows are not: 5 pixels take 15
        // bytes here but 16 in the bitmap, so rows are copied one at a time.
        const size_t rowBytes = size_t(inW) * 3;
        std::vector<uint8_t> data(rowBytes * size_t(inH));
        for (int32_t y = 0; y < inH; ++y)
            std::memcpy(data.data() + size_t(y) * rowBytes, BottomRow(v, y), rowBytes);
        snap.ClearUp();
        return WriteTGAFile(inFileSpec, data, inW, inH, 24);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Colours come from the device context and alpha from the array, whose size must match exactly.
// Its first row belongs to the bottom of the image, the same order StoreAlphaPlane produces, so a
// loaded plane can be passed back unchanged.
bool clsTGA::SaveTGA_32BPP(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH,
                           const Array2D<uint8_t> &inAlpha) {
    try {
        if (!inAlpha.dimensioned() || inAlpha.count(1) != inW || inAlpha.count(2) != inH)
            return false;
        if (inW < 1 || inH < 1 || inW > 65535 || inH > 65535)
            return false;
        clsDIB snap;
        if (!snap.CreateBlankDIB(inW, inH, 32, 0, false))
            return false;
        gdi::BitBlt(snap.DIBhDC(), 0, 0, inW, inH, inHDC, 0, 0, gdi::SRCCOPY);
        gdi::BitmapView v;
        if (!gdi::GetBitmapView(snap.DIBhDIB(), v) || !v.bits)
            return false;
        const size_t rowBytes = size_t(inW) * 4;
        // The array may start at any index, so positions are taken relative to its lower bounds.
        const int32_t x0 = inAlpha.lbound(1), y0 = inAlpha.lbound(2);
        std::vector<uint8_t> data(rowBytes * size_t(inH));
        for (int32_t y = 0; y < inH; ++y) {
            uint8_t *dst = data.data() + size_t(y) * rowBytes;
            std::memcpy(dst, BottomRow(v, y), rowBytes);
            for (int32_t x = 0; x < inW; ++x)
                dst[size_t(x) * 4 + 3] = inAlpha(x0 + x, y0 + y);
        }
        snap.ClearUp();
        return WriteTGAFile(inFileSpec, data, inW, inH, 32);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Reduces the picture to at most 256 colours by building a palette, dithering to it, and passing
// the result through a temporary paletted bitmap file. The reloaded 8-bit pixels become the TGA
// data.
bool clsTGA::SaveTGA_8BPP(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        if (inW < 1 || inH < 1 || inW > 65535 || inH > 65535)
            return false;
        clsDIB &scratch = ScratchDIB();
        if (!m_Pal)
            m_Pal = std::make_unique<clsPal>();
        if (!m_PalDither)
            m_PalDither = std::make_unique<clsPalDither>();
        clsPal &pal = *m_Pal;
        clsPalDither &dither = *m_PalDither;
        // Empties the working objects but keeps them for the next save. Each exit after the
        // scratch bitmap has been created calls it, except when memory runs out.
        auto cleanUp = [&]() {
            scratch.ClearUp();
            pal.ClearUp();
            dither.ClearUp();
        };

        // The image goes into the scratch bitmap upside down, so that after the reload through the
        // temporary file the first row in memory is the image's bottom row.
        if (!scratch.CreateBlankDIB(inW, inH, 32, 0xFFFFFF, false))
            return false;
        gdi::BitBlt(scratch.DIBhDC(), 0, 0, inW, inH, inHDC, 0, 0, gdi::SRCCOPY);
        {
            gdi::BitmapView v;
            if (!gdi::GetBitmapView(scratch.DIBhDIB(), v) || !v.bits) {
                cleanUp();
                return false;
            }
            std::vector<uint8_t> tmpRow(size_t(v.stride));
            // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 then 1 and 3
            // change places, and row 2 stays.
            for (int32_t a = 0, b = inH - 1; a < b; ++a, --b) {
                uint8_t *ra = v.bits + size_t(a) * size_t(v.stride),
                        *rb = v.bits + size_t(b) * size_t(v.stride);
                std::memcpy(tmpRow.data(), ra, tmpRow.size());
                std::memcpy(ra, rb, tmpRow.size());
                std::memcpy(rb, tmpRow.data(), tmpRow.size());
            }
        }
        pal.CreateOptimal(scratch, 256, 8, -1);
        if (!dither.DitherToPalette256(scratch, pal, true)) {
            cleanUp();
            return false;
        }
        const QString folder = ProgramTempFolder();
        if (folder.isEmpty()) {
            cleanUp();
            return false;
        }
        const QString tmp = folder + "tmpSaveTGAxx.bmp";
        if (FileExists(tmp))
            DeleteFileIfAllowed(tmp);
        const bool saved = scratch.Save_DIB_To_File_Paletted(tmp, scratch, pal, dither, 8);
        // The scratch bitmap is both source of the temporary file and target of the reload, so it
        // is emptied only once the save is done.
        scratch.ClearUp();
        // The limit is built from the picture's own longer side and pixel count. The product is
        // computed in 64 bits because 65535 x 65535 doesn't fit in 32.
        const bool loaded =
            saved && scratch.CreateDIBFromFile(tmp, gdi::PixelLimit(std::max(inW, inH), int64_t(inW) * inH),
                                               true, false);
        if (FileExists(tmp))
            DeleteFileIfAllowed(tmp);
        gdi::BitmapView v;
        // The rows are copied below as one byte a pixel, inW bytes each, so a reload with another
        // depth or size must not get through.
        if (!loaded || scratch.DIBbpp() != 8 || scratch.DIBWidth() != inW || scratch.DIBHeight() != inH ||
            !gdi::GetBitmapView(scratch.DIBhDIB(), v) || !v.bits) {
            cleanUp();
            return false;
        }
        // The reload turned the rows in memory so that the file's top row comes first: memory row m
        // is image row m from the bottom, the rows of the TGA data in order.
        std::vector<uint8_t> data(size_t(inW) * size_t(inH));
        for (int32_t m = 0; m < inH; ++m)
            std::memcpy(data.data() + size_t(m) * size_t(inW), v.bits + size_t(m) * size_t(v.stride),
                        size_t(inW));
        // Room for 256 entries of three bytes. Entries the palette doesn't supply stay black, and
        // the file always carries a full map.
        m_PalBytes.assign(768, 0);
        const gdi::RGBQUAD *entries = pal.PalettePtr();
        const int32_t count = std::min<int32_t>({pal.MaxCount(), pal.TableEntries(), 256});
        for (int32_t i = 0; entries && i < count; ++i) {
            m_PalBytes[size_t(i) * 3 + 0] = entries[i].rgbBlue;
            m_PalBytes[size_t(i) * 3 + 1] = entries[i].rgbGreen;
            m_PalBytes[size_t(i) * 3 + 2] = entries[i].rgbRed;
        }
        // Has to follow the copying of pixels and palette, since v and entries point into the
        // objects it empties.
        cleanUp();
        return WriteTGAFile(inFileSpec, data, inW, inH, 8);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Replaces the data with its packed form on success. On false the buffer is unchanged, so the
// caller can write it uncompressed.
bool clsTGA::EncodeRLE(std::vector<uint8_t> &ioData, int32_t inW, int32_t inBytesPP) {
    const size_t n = ioData.size();
    if (n < 101 || inW < 1 || inBytesPP < 1)
        return false;
    const size_t b = size_t(inBytesPP), W = size_t(inW), rowBytes = W * b;
    if (n % rowBytes != 0)
        return false;
    std::vector<uint8_t> out;
    out.reserve(n + n / 64 + 16);
    // Packing restarts at each row, so no packet crosses a row end; the row decoders here refuse
    // one that does.
    for (size_t rowStart = 0; rowStart < n; rowStart += rowBytes) {
        const uint8_t *row = ioData.data() + rowStart;
        auto px = [row, b](size_t i) { return row + i * b; };
        auto eq = [&px, b](size_t i, size_t j) { return std::memcmp(px(i), px(j), b) == 0; };
        auto raw = [&](size_t start, size_t count) {
            out.push_back(static_cast<uint8_t>(count - 1));
            out.insert(out.end(), px(start), px(start) + count * b);
        };
        size_t i = 0;
        while (i < W) {
            if (i + 1 == W) { // a lone last pixel
                raw(i, 1);
                ++i;
                continue;
            }
            // Two equal pixels are enough for a run. A row A A A B C C becomes 0x82 A, 0x00 B,
            // 0x81 C.
            if (eq(i, i + 1)) {
                size_t count = 2;
                while (i + count < W && count < 128 && eq(i + count, i))
                    ++count;
                out.push_back(static_cast<uint8_t>(0x80 + count - 1));
                out.insert(out.end(), px(i), px(i) + b);
                i += count;
                continue;
            }
            // A raw packet: pixels start .. j - 1 so far.
            const size_t start = i;
            size_t j = i + 1;
            for (;;) {
                if (j >= W) {
                    raw(start, j - start);
                    i = j;
                    break;
                }
                // Tested before the length limit, so a pair that starts at the last pixel of a
                // full packet is left to the next run: 128 pixels are then written as 127 raw
                // ones, and the run starts with the last.
                if (eq(j, j - 1)) { // a run begins at j - 1
                    if (j - 1 > start)
                        raw(start, j - 1 - start);
                    i = j - 1;
                    break;
                }
                // The count less one must fit in seven bits, so a raw packet is closed at 128
                // pixels, giving header byte 127.
                if (j - start == 128) {
                    raw(start, 128);
                    i = j;
                    break;
                }
                ++j;
            }
        }
    }
    // Packing must save at least two bytes: of 1000 bytes, a result of 998 is kept and 999 is
    // dropped.
    if (out.size() >= n - 1 || out.size() <= 1)
        return false;
    ioData = std::move(out);
    return true;
}

// Expects rows without padding, bottom row first. Once it gets to writing, it empties both the
// caller's data and m_PalBytes, so for 8 bits the palette must be set anew before each call.
bool clsTGA::WriteTGAFile(const QString &inFileSpec, std::vector<uint8_t> &data, int32_t W, int32_t H,
                          int32_t bits) {
    if (bits != 24 && bits != 32 && bits != 8)
        return false;
    if (W < 1 || H < 1 || W > 65535 || H > 65535)
        return false;
    // Must come before the header is built, because the outcome decides between image types 9 and
    // 10 and the plain 1 and 2.
    if (m_ToCompress && !EncodeRLE(data, W, bits / 8))
        m_ToCompress = false;
    const bool packed = m_ToCompress;
    io::ByteWriter w;
    w.reserve(18 + 768 + data.size() + 26);
    w.u8(0);                 // ID length
    w.u8(bits == 8 ? 1 : 0); // colour map type
    w.u8(static_cast<uint8_t>(bits == 8 ? (packed ? 9 : 1) : (packed ? 10 : 2)));
    w.u16le(0);                   // first entry index
    w.u16le(bits == 8 ? 256 : 0); // colour map length
    w.u8(bits == 8 ? 24 : 0);     // entry size
    w.u16le(0);                   // X origin
    w.u16le(0);                   // Y origin
    w.u16le(static_cast<uint16_t>(W));
    w.u16le(static_cast<uint16_t>(H));
    w.u8(static_cast<uint8_t>(bits));
    // The low bits give 8 bits of alpha for 32-bit pixels. The two orientation bits that PlaceRow
    // tests stay clear, which means bottom row first and left to right, as the savers lay out the
    // data.
    w.u8(bits == 32 ? 8 : 0);
    if (bits == 8) {
        std::vector<uint8_t> pal = m_PalBytes;
        // The header announces 256 entries of 24 bits, so exactly 768 bytes must follow, or the
        // pixels would be read from the wrong offset.
        pal.resize(768, 0);
        w.bytes(pal);
    }
    w.bytes(data);
    w.bytes(kFooter, sizeof kFooter);
    data.clear();
    m_PalBytes.clear();
    return sys::WriteFileAtomic(inFileSpec, w.buffer());
}
