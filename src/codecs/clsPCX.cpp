/*
 * Reads PCX pictures into a bitmap and writes the picture of a device context as PCX with 24, 8, 4
 * or 1 bits per pixel. A load checks the header, expands the data with DecodeData and passes it to
 * the reader for that mix of bits and planes; the readers rely on the header fields the load has
 * just stored. The paletted savers get their indices and colours from ReduceToPalette, while the
 * 24-bit saver copies pixels directly, and all of them end in WritePCXFile. A palette for
 * WritePCXFile travels in m_PalBytes, which must be filled before the call and is emptied by it.
 */
#include "codecs/clsPCX.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Adds the lowest bit, so 5 becomes 6 and 6 stays 6. The savers need this for their line lengths,
// because EncodeRLE refuses odd ones.
inline int32_t RoundUpEven(int32_t v) {
    return v + (v & 1);
}

// Address of image row y (0 the top row) of a bitmap handle's memory.
uint8_t *ImageRow(const gdi::BitmapView &v, int32_t y) {
    // In a bottom-up bitmap the top row is the last one in memory: with height 10, row 0 is found
    // at memory row 9.
    const int32_t my = v.topDown ? y : v.height - 1 - y;
    return v.bits + size_t(my) * size_t(v.stride);
}


} // namespace

clsPCX::clsPCX() = default;

clsPCX::~clsPCX() {
    ClearUp();
}

// The bitmap object is made on first use, so code that must not create one tests m_DIB itself, as
// Image and DrawPCX do.
clsDIB &clsPCX::DIB() {
    if (!m_DIB)
        m_DIB = std::make_unique<clsDIB>();
    return *m_DIB;
}

clsDIB &clsPCX::ScratchDIB() {
    if (!m_ScratchDIB)
        m_ScratchDIB = std::make_unique<clsDIB>();
    return *m_ScratchDIB;
}

// Gives null until there is a bitmap handle. The pointer is still owned by this object, so callers
// must not delete it or keep it beyond the object's life.
const clsDIB *clsPCX::Image() const {
    if (!m_DIB || !m_DIB->DIBhDIB())
        return nullptr;
    return m_DIB.get();
}

// Empties the two bitmap objects but keeps them for reuse. The palette and dither helpers are not
// handled here, since ReduceToPalette clears them itself.
void clsPCX::ClearUp() {
    m_PalBytes.clear();
    if (m_DIB)
        m_DIB->ClearUp();
    if (m_ScratchDIB)
        m_ScratchDIB->ClearUp();
}

// ---- reading ------------------------------------------------------------------------------------

bool clsPCX::LoadPCX(const QString &inFileSpec, const gdi::PixelLimit &inLimit) {
    // Both flags are reset before the file is read, so a file that cannot be read does not show
    // the result of an earlier load.
    m_IsPCX = false;
    m_OverLimit = false;
    const auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return false;
    return LoadPCXFromMemory(*bytes, inLimit);
}

// Returns true only when a picture was fully built, and m_IsPCX then says the same. m_OverLimit
// separates a known layout refused for its size from the other failures. Running out of memory
// counts as an ordinary failed load.
bool clsPCX::LoadPCXFromMemory(std::span<const uint8_t> inFile, const gdi::PixelLimit &inLimit) {
    m_IsPCX = false;
    m_OverLimit = false;
    if (m_DIB)
        m_DIB->ClearUp();
    try {
        // The fixed header takes 128 bytes. DecodeData skips that many without a test of its own,
        // so this check must come first.
        if (inFile.size() < 128)
            return false;
        io::ByteReader r(inFile);
        std::array<uint8_t, 128> h{};
        r.copy(h.data(), 128);
        const uint8_t version = h[1];
        if (h[0] != 10 || h[2] > 1 || !(version == 0 || version == 2 || version == 3 || version == 5))
            return false;
        // The header is kept because Read16ColorPCX later takes its 16 colours from bytes 16 to
        // 63.
        m_Header = h;
        r.seek(4);
        // Both corners are inclusive, hence the + 1 in the sides below: 0 and 639 give a width of
        // 640.
        const int16_t xmin = r.i16le(), ymin = r.i16le(), xmax = r.i16le(), ymax = r.i16le();
        r.seek(66);
        // This is the length of one line of one plane, not of all planes together.
        m_BytesPerLine = r.i16le();
        if (r.failed())
            return false;
        m_Compressed = h[2] == 1;
        // The sides are computed in 16-bit arithmetic: 32768 and more come out negative.
        m_Width = static_cast<int16_t>(xmax - xmin + 1);
        m_Height = static_cast<int16_t>(ymax - ymin + 1);
        m_BitsPP = h[3];
        m_Planes = h[65];
        // Bits per plane times planes: 8 and 3 give 24, 1 and 4 give 4.
        m_BPP = m_BitsPP * m_Planes;
        if (m_Width < 1 || m_Height < 1)
            return false;
        // A layout this reader reads: its size within the caller's limit before anything of the
        // picture is decoded or allocated.
        const bool known = (m_Planes == 1 && (m_BitsPP == 1 || m_BitsPP == 4 || m_BitsPP == 8)) ||
                           (m_Planes == 4 && (m_BitsPP == 1 || m_BitsPP == 4)) ||
                           (m_Planes == 3 && m_BitsPP == 8);
        if (!known)
            return false;
        // This test comes after the layout test, so m_OverLimit is set only for a layout that
        // could otherwise be read.
        if (!inLimit.Allows(m_Width, m_Height)) {
            m_OverLimit = true;
            return false;
        }
        bool ok = false;
        const int32_t W = m_Width, H = m_Height;
        // A negative line length counts as 0 here, which keeps the size_t products below from
        // becoming huge. The readers judge m_BytesPerLine again for themselves.
        const size_t L = m_BytesPerLine > 0 ? size_t(m_BytesPerLine) : 0;
        // The sizes passed to DecodeData only bound the expansion; they do not promise that so
        // much data exists. Each reader therefore checks data.size() before it touches a line.
        std::vector<uint8_t> data;
        if (m_BitsPP == 1 && m_Planes == 1) {
            if (DecodeData(inFile, std::max(L, size_t(W + 8) / 8) * size_t(H), data))
                ok = ReadMonoPCX(data);
        } else if ((m_BitsPP == 1 && m_Planes == 4) || (m_BitsPP == 4 && m_Planes == 4)) {
            // W * H + 2 is the smallest data size that meets the refusal of four-bit planes in
            // Read16ColorPCX, so the expansion limit cannot hide that case.
            if (DecodeData(inFile, std::max(L * 4 * size_t(H), size_t(W) * size_t(H) + 2), data))
                ok = Read16ColorPCX(data);
        } else if (m_BitsPP == 4 && m_Planes == 1) {
            if (DecodeData(inFile, size_t(RoundUpEven((W + 1) / 2)) * size_t(H), data))
                ok = Read16ColorPCX(data);
        } else if (m_BitsPP == 8 && m_Planes == 1) {
            // The extra 769 bytes allow for the marker and palette at the end of the file, which
            // pass through the expansion along with the pixels.
            if (DecodeData(inFile, std::max(L, size_t(W) + 1) * size_t(H) + 769, data))
                ok = Read256ColorPCX(data, inFile);
        } else if (m_BitsPP == 8 && m_Planes == 3) {
            if (DecodeData(inFile, L * 3 * size_t(H), data))
                ok = ReadTrueColorPCX(data);
        }
        // A reader can fail after it has begun to build the bitmap, so the bitmap is emptied and
        // Image does not offer a partial picture.
        if (!ok && m_DIB)
            m_DIB->ClearUp();
        m_IsPCX = ok;
        return ok;
    } catch (const std::bad_alloc &) {
        if (m_DIB)
            m_DIB->ClearUp();
        m_IsPCX = false;
        return false;
    }
}

// The image data: everything after the header, expanded when the file is run-length encoded. The
// expansion stops well past what the layout can use, so a hostile count stream cannot make it huge.
bool clsPCX::DecodeData(std::span<const uint8_t> file, size_t need, std::vector<uint8_t> &data) const {
    const auto raw = file.subspan(128);
    // Plain data is copied whole, whatever need says; the limit applies to run-length data alone.
    if (!m_Compressed) {
        data.assign(raw.begin(), raw.end());
        return true;
    }
    // With L = 100 and 100 rows in three planes, need is 30000 and the expansion ends at 64096
    // bytes at the latest.
    return DecodeRLE(raw, data, need * 2 + 4096);
}

// A byte of 0xC0 or more holds a count in its low six bits for the byte that follows: 0xC5 0x20
// gives five bytes of 0x20. A count of 0 uses up its value byte and adds nothing. Runs may cross
// line ends, as lines are not known here. Data that ends early still returns true, and the readers
// decide whether enough arrived.
bool clsPCX::DecodeRLE(std::span<const uint8_t> inData, std::vector<uint8_t> &outData, size_t outLimit) {
    outData.clear();
    try {
        outData.reserve(std::min(outLimit, inData.size() * 2 + 16));
        size_t i = 0;
        const size_t n = inData.size();
        while (i < n && outData.size() < outLimit) {
            const uint8_t b = inData[i++];
            if (b >= 0xC0) {
                if (i >= n)
                    break; // a count with no byte after it ends the data
                // The count is cut to the room left, so the output never passes outLimit, even in
                // the middle of a run.
                const size_t count = std::min<size_t>(b - 0xC0, outLimit - outData.size());
                outData.insert(outData.end(), count, inData[i++]);
            } else {
                outData.push_back(b);
            }
        }
        return true;
    } catch (const std::bad_alloc &) {
        outData.clear();
        return false;
    }
}

// Line length of the monochrome and 256-colour layouts: the header's bytes per line when it holds
// the width (writers that do not round lines up to an even count say so there), else the width's
// bytes rounded up to an even count.
static size_t PackedLineLength(int16_t headerBytesPerLine, int32_t minBytes) {
    // For 5 needed bytes, a header value of 5 is used as it is, while 4, 0 or a negative value
    // gives 6.
    if (headerBytesPerLine >= minBytes)
        return size_t(headerBytesPerLine);
    return size_t(RoundUpEven(minBytes));
}

bool clsPCX::ReadMonoPCX(const std::vector<uint8_t> &data) {
    const int32_t W = m_Width, H = m_Height;
    const size_t lineLen = PackedLineLength(m_BytesPerLine, (W + 7) / 8);
    // A line that starts past the data fails the load; one that ends past it is completed with 0.
    if (data.empty() || (size_t(H) - 1) * lineLen >= data.size())
        return false;
    // Lines in the file and rows in the bitmap can differ in length, so each line is copied to its
    // own row and the rest of the row stays 0.
    const size_t stride = size_t(num::StrideFor(W, 1));
    std::vector<uint8_t> rows(stride * size_t(H), 0);
    for (size_t y = 0; y < size_t(H); ++y) {
        const size_t at = y * lineLen;
        // The check above puts the start of even the last line inside the data, so data.size() -
        // at cannot wrap. The smallest of the three lengths keeps both the read and the write in
        // bounds.
        const size_t n = std::min({lineLen, stride, data.size() - at});
        std::memcpy(rows.data() + y * stride, data.data() + at, n);
    }
    // Entries are blue, green, red and a zero byte: index 0 is black and index 1 white. The
    // colours in the header are not used for this layout.
    const std::vector<uint8_t> pal = {0, 0, 0, 0, 255, 255, 255, 0};
    return DIB().CreateDIBFromArray(W, H, 1, rows, pal, true, false);
}

// Turns one byte from each plane into eight 4-bit indices, two per output byte. Plane 0 gives the
// lowest bit of an index: bits 1, 0, 1, 0 from planes 0 to 3 make index 5.
std::array<uint8_t, 4> clsPCX::CombinePlaneBytes(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    std::array<uint8_t, 4> out{};
    for (int32_t n = 1; n <= 8; ++n) {
        const int32_t idx =
            PlaneBit(p0, n) | (PlaneBit(p1, n) << 1) | (PlaneBit(p2, n) << 2) | (PlaneBit(p3, n) << 3);
        const size_t o = size_t(n - 1) / 2;
        // The first pixel of a pair assigns the high half and so must come before the second,
        // which is added to the low half: indices 5 and 3 give 0x53.
        if ((n - 1) % 2 == 0)
            out[o] = static_cast<uint8_t>(idx << 4);
        else
            out[o] = static_cast<uint8_t>(out[o] | idx);
    }
    return out;
}

// Four bit planes of L bytes per scan line to packed lines of P bytes; plane bytes past the data
// count as 0.
std::vector<uint8_t> clsPCX::PlanesToPacked4(const std::vector<uint8_t> &data, int32_t L) const {
    const int32_t W = m_Width, H = m_Height;
    // For W = 10 the pixels need 5 bytes, so a packed line takes 6.
    const size_t P = size_t(RoundUpEven((W + 1) / 2));
    const size_t planeBytes = size_t((W + 7) / 8);
    std::vector<uint8_t> out(P * size_t(H), 0);
    auto at = [&data](size_t i) -> uint8_t { return i < data.size() ? data[i] : 0; };
    for (size_t y = 0; y < size_t(H); ++y) {
        // A scan line stores its four planes one after another, L bytes each, so the next scan
        // line starts 4 * L bytes further on.
        const size_t line = y * 4 * size_t(L);
        uint8_t *dst = out.data() + y * P;
        for (size_t j = 0; j < planeBytes; ++j) {
            const auto packed = CombinePlaneBytes(at(line + j), at(line + size_t(L) + j),
                                                  at(line + 2 * size_t(L) + j), at(line + 3 * size_t(L) + j));
            // Each plane byte yields four packed bytes, which can be more than the line holds. For
            // W = 10 two plane bytes give 8 while P is 6; without the test the last two would
            // spill into the next row, or past the buffer on the last one.
            for (size_t k = 0; k < 4; ++k)
                if (j * 4 + k < P)
                    dst[j * 4 + k] = packed[k];
        }
    }
    return out;
}

bool clsPCX::Read16ColorPCX(const std::vector<uint8_t> &data) {
    const int32_t W = m_Width, H = m_Height;
    const bool fourPlanes = m_Planes == 4;
    // Four bits in each of four planes: a file that holds all the data it promises is refused.
    if (m_BitsPP == 4 && fourPlanes && !data.empty() && data.size() - 1 > size_t(W) * size_t(H))
        return false;

    // The header stores red, green, blue triples from byte 16 on, while the bitmap table wants
    // blue first and a fourth byte. Entry 1, for example, comes from bytes 19 to 21.
    std::vector<uint8_t> pal(64, 0);
    for (int i = 0; i < 16; ++i) {
        pal[size_t(i) * 4 + 0] = m_Header[size_t(16 + i * 3 + 2)];
        pal[size_t(i) * 4 + 1] = m_Header[size_t(16 + i * 3 + 1)];
        pal[size_t(i) * 4 + 2] = m_Header[size_t(16 + i * 3 + 0)];
    }
    const size_t P = size_t(RoundUpEven((W + 1) / 2));
    std::vector<uint8_t> lines;
    if (fourPlanes) {
        const int32_t L = m_BytesPerLine;
        // The planes must hold the width, and the last scan line must start inside the data.
        if (L < (W + 7) / 8 || data.empty() || (size_t(H) - 1) * 4 * size_t(L) >= data.size())
            return false;
        lines = PlanesToPacked4(data, L);
    } else {
        if (data.empty() || (size_t(H) - 1) * P >= data.size())
            return false;
        lines = data;
    }
    const size_t stride = size_t(num::StrideFor(W, 4));
    // Bitmap rows are a multiple of four bytes long. P is only even, so W = 10 with P = 6 needs
    // its rows spread out to 8 bytes, while W = 16 with P = 8 already fits and is passed on
    // unchanged.
    if (P % 4 != 0) {
        const size_t srcLen = lines.size() / size_t(H);
        std::vector<uint8_t> rows(stride * size_t(H), 0);
        const size_t n = std::min(srcLen, stride);
        for (size_t y = 0; y < size_t(H); ++y)
            std::memcpy(rows.data() + y * stride, lines.data() + y * srcLen, n);
        return DIB().CreateDIBFromArray(W, H, 4, rows, pal, true, false);
    }
    return DIB().CreateDIBFromArray(W, H, 4, lines, pal, true, false);
}

bool clsPCX::Read256ColorPCX(const std::vector<uint8_t> &data, std::span<const uint8_t> file) {
    const int32_t W = m_Width, H = m_Height;
    // Keeps file.size() - 769 from wrapping below zero in the marker test.
    if (file.size() < 769)
        return false;
    std::vector<uint8_t> pal(1024, 0);
    // The palette is stored without run-length encoding, so it is taken from the raw file and not
    // from the expanded data. It counts only if 0x0C stands just before the last 768 bytes;
    // otherwise index i is shown as grey level i.
    if (file[file.size() - 769] == 0x0C) {
        const auto tail = file.subspan(file.size() - 768);
        for (size_t i = 0; i < 256; ++i) {
            pal[i * 4 + 0] = tail[i * 3 + 2];
            pal[i * 4 + 1] = tail[i * 3 + 1];
            pal[i * 4 + 2] = tail[i * 3 + 0];
        }
    } else {
        for (size_t i = 0; i < 256; ++i)
            pal[i * 4] = pal[i * 4 + 1] = pal[i * 4 + 2] = uint8_t(i);
    }
    const size_t lineLen = PackedLineLength(m_BytesPerLine, W);
    if (data.empty() || (size_t(H) - 1) * lineLen >= data.size())
        return false;
    const size_t stride = size_t(num::StrideFor(W, 8));
    std::vector<uint8_t> rows(stride * size_t(H), 0);
    // A last line that the data cuts short is copied as far as it goes, and its remaining pixels
    // keep index 0.
    for (size_t y = 0; y < size_t(H); ++y) {
        const size_t at = y * lineLen;
        std::memcpy(rows.data() + y * stride, data.data() + at,
                    std::min({lineLen, stride, data.size() - at}));
    }
    return DIB().CreateDIBFromArray(W, H, 8, rows, pal, true, false);
}

bool clsPCX::ReadTrueColorPCX(const std::vector<uint8_t> &data) {
    const int32_t W = m_Width, H = m_Height;
    const int32_t L = m_BytesPerLine;
    // Each colour line must hold the width, and the last scan line must start inside the data;
    // bytes of a last line that runs past the data count as 0.
    if (L < W || data.empty() || (size_t(H) - 1) * 3 * size_t(L) >= data.size())
        return false;
    const size_t stride = size_t(W) * 4;
    std::vector<uint8_t> rows(stride * size_t(H), 0);
    auto at = [&data](size_t i) -> uint8_t { return i < data.size() ? data[i] : 0; };
    for (size_t y = 0; y < size_t(H); ++y) {
        // The colour lines follow each other as red, green, blue: with L = 4, row 1 has them at
        // offsets 12, 16 and 20.
        const size_t red = 3 * size_t(L) * y, green = red + size_t(L), blue = green + size_t(L);
        // This order goes with the first false in the CreateDIBFromArray call below; the readers
        // that keep the file's row order pass true there.
        uint8_t *dst = rows.data() + (size_t(H) - 1 - y) * stride; // bottom row first
        // Blue comes last, so when it fits, red and green do too and the pixels can be read
        // without a test on each byte. Only rows near a cut end take the slower path.
        if (blue + size_t(W) <= data.size()) {
            for (size_t x = 0; x < size_t(W); ++x) {
                dst[x * 4 + 0] = data[blue + x];
                dst[x * 4 + 1] = data[green + x];
                dst[x * 4 + 2] = data[red + x];
            }
        } else {
            for (size_t x = 0; x < size_t(W); ++x) {
                dst[x * 4 + 0] = at(blue + x);
                dst[x * 4 + 1] = at(green + x);
                dst[x * 4 + 2] = at(red + x);
            }
        }
    }
    // A 32-bit bitmap takes no colour table; the bitmap class still wants an array there.
    return DIB().CreateDIBFromArray(W, H, 32, rows, std::vector<uint8_t>(4, 0), false, false);
}

// Copies the picture unscaled to the origin of inHDC, and does nothing while there is no bitmap.
void clsPCX::DrawPCX(gdi::HDC inHDC) {
    if (!m_DIB || !m_DIB->DIBhDIB())
        return;
    gdi::BitBlt(inHDC, 0, 0, m_DIB->DIBWidth(), m_DIB->DIBHeight(), m_DIB->DIBhDC(), 0, 0, gdi::SRCCOPY);
}

// ---- writing ------------------------------------------------------------------------------------

bool clsPCX::SavePCX24(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        // The width and height go into 16-bit header fields, which hold 65535 at most.
        if (inW < 1 || inH < 1 || inW > 65535 || inH > 65535)
            return false;
        // The picture is first copied into a bitmap of its own, because the rows are then read
        // straight from memory.
        clsDIB snap;
        if (!snap.CreateBlankDIB(inW, inH, 24, 0, true))
            return false;
        gdi::BitBlt(snap.DIBhDC(), 0, 0, inW, inH, inHDC, 0, 0, gdi::SRCCOPY);
        gdi::BitmapView v;
        if (!gdi::GetBitmapView(snap.DIBhDIB(), v) || !v.bits)
            return false;
        // L counts pixels here, and after the split into planes it is also the bytes of one colour
        // line. A width of 5 gives L = 6 and rows of 18 bytes, of which 15 are copied.
        const int32_t L = RoundUpEven(inW);
        const size_t rowBytes = size_t(L) * 3;
        // Packed rows of L pixels; the padding pixel of an odd width is black.
        std::vector<uint8_t> packed(rowBytes * size_t(inH), 0);
        for (int32_t y = 0; y < inH; ++y)
            std::memcpy(packed.data() + size_t(y) * rowBytes, ImageRow(v, y), size_t(inW) * 3);
        // The pixels are already in packed, and WritePCXFile needs more buffers of similar size,
        // so this memory is given back first. The view v must not be used after this.
        snap.ClearUp();
        return WritePCXFile(inFileSpec, packed, L, inW, inH, 24);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Delivers indices with the top row first, outStride bytes apart, and a colour table of 2^inBits
// entries. The outputs are filled only after the last check, so a return of false leaves them as
// they were. Allocation failures pass through to the savers, which catch them.
bool clsPCX::ReduceToPalette(gdi::HDC inHDC, int32_t inW, int32_t inH, int32_t inBits,
                             std::vector<uint8_t> &outRows, int32_t &outStride,
                             std::vector<gdi::RGBQUAD> &outPal) {
    if (inW < 1 || inH < 1 || inW > 65535 || inH > 65535)
        return false;
    clsDIB &scratch = ScratchDIB();
    if (!m_Pal)
        m_Pal = std::make_unique<clsPal>();
    if (!m_PalDither)
        m_PalDither = std::make_unique<clsPalDither>();
    clsPal &pal = *m_Pal;
    clsPalDither &dither = *m_PalDither;
    // The helpers outlive the call as members, so each return after the snapshot below runs this
    // to let go of their contents.
    auto cleanUp = [&]() {
        scratch.ClearUp();
        pal.ClearUp();
        dither.ClearUp();
    };

    if (!scratch.CreateBlankDIB(inW, inH, 32, 0xFFFFFF, false))
        return false;
    gdi::BitBlt(scratch.DIBhDC(), 0, 0, inW, inH, inHDC, 0, 0, gdi::SRCCOPY);
    bool reduced = false;
    // Any value other than 8 or 4 takes the black and white path; the savers pass 8, 4 or 1.
    if (inBits == 8) {
        pal.CreateOptimal(scratch, 256, 8, -1);
        reduced = dither.DitherToPalette256(scratch, pal, true);
    } else if (inBits == 4) {
        pal.CreateOptimal(scratch, 16, 8, -1);
        reduced = dither.DitherToPalette16(scratch, pal, true);
    } else {
        pal.CreatePalette2();
        reduced = dither.DitherToBW_Stucki(scratch, 15);
    }
    if (!reduced) {
        cleanUp();
        return false;
    }

    // The reduced indices travel through a paletted bitmap file in the private temporary folder.
    const QString folder = ProgramTempFolder();
    if (folder.isEmpty()) {
        cleanUp();
        return false;
    }
    // The name is fixed, so a file left by an earlier save is deleted before the new one is
    // written.
    const QString tmp = folder + "tmpSavePCXxx.bmp";
    if (FileExists(tmp))
        DeleteFileIfAllowed(tmp);
    const bool saved = scratch.Save_DIB_To_File_Paletted(tmp, scratch, pal, dither, inBits);
    // The same object is the source of the file and the target of the reload, so its old picture
    // is dropped between the two.
    scratch.ClearUp();
    // The limit is just large enough for the picture that was written. The pixel count is formed
    // in 64 bits because 65535 * 65535 does not fit in 32.
    const bool loaded =
        saved &&
        scratch.CreateDIBFromFile(tmp, gdi::PixelLimit(std::max(inW, inH), int64_t(inW) * inH), true, false);
    // Deleting comes before the check of the result, so the temporary file is removed after a
    // failed reload as well.
    if (FileExists(tmp))
        DeleteFileIfAllowed(tmp);
    // The copy below counts on inH rows and on inBits per index, so a reload with another depth or
    // size is refused.
    if (!loaded || scratch.DIBbpp() != inBits || scratch.DIBWidth() != inW || scratch.DIBHeight() != inH) {
        cleanUp();
        return false;
    }

    gdi::BitmapView v;
    if (!gdi::GetBitmapView(scratch.DIBhDIB(), v) || !v.bits) {
        cleanUp();
        return false;
    }
    // The reload turned the rows in memory so that the file's top row comes first: the rows are
    // taken in memory order.
    outStride = v.stride;
    // The rows are copied because cleanUp releases the bitmap that v points into.
    outRows.assign(v.bits, v.bits + size_t(v.stride) * size_t(inH));
    // A set bit of the 1-bit file is white: should the reloaded table hold white first, the bits flip.
    if (inBits == 1 && v.colors.size() >= 2) {
        // WritePCXFile gives 1-bit files a table with black first, so index 0 has to mean black in
        // the rows as well.
        const auto &c0 = v.colors[0];
        if (c0.rgbRed || c0.rgbGreen || c0.rgbBlue)
            for (auto &b : outRows)
                b = uint8_t(~b);
    }
    // The table always gets its full size, 256, 16 or 2, since the savers read 256 or 16 entries
    // without asking for the count. Entries the palette does not supply stay black.
    outPal.assign(size_t(1) << inBits, gdi::RGBQUAD{});
    const gdi::RGBQUAD *entries = pal.PalettePtr();
    const int32_t count = std::min<int32_t>({pal.MaxCount(), pal.TableEntries(), int32_t(outPal.size())});
    for (int32_t i = 0; entries && i < count; ++i)
        outPal[size_t(i)] = entries[i];
    cleanUp();
    return true;
}

bool clsPCX::SavePCX08(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        std::vector<uint8_t> rows;
        int32_t stride = 0;
        std::vector<gdi::RGBQUAD> pal;
        if (!ReduceToPalette(inHDC, inW, inH, 8, rows, stride, pal))
            return false;
        const int32_t L = RoundUpEven(inW);
        std::vector<uint8_t> data(size_t(L) * size_t(inH), 0);
        // L can be one more than the width, so an odd width also copies one filler byte from the
        // bitmap row: for width 5 and a stride of 8, 6 bytes are copied.
        for (int32_t y = 0; y < inH; ++y)
            std::memcpy(data.data() + size_t(y) * size_t(L), rows.data() + size_t(y) * size_t(stride),
                        std::min<size_t>(size_t(L), size_t(stride)));
        // These 768 bytes in red, green, blue order become the trailer after the pixels, so they
        // must be set before WritePCXFile runs.
        m_PalBytes.assign(768, 0);
        for (size_t i = 0; i < 256; ++i) {
            m_PalBytes[i * 3 + 0] = pal[i].rgbRed;
            m_PalBytes[i * 3 + 1] = pal[i].rgbGreen;
            m_PalBytes[i * 3 + 2] = pal[i].rgbBlue;
        }
        return WritePCXFile(inFileSpec, data, L, inW, inH, 8);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool clsPCX::SavePCX04(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        std::vector<uint8_t> rows;
        int32_t stride = 0;
        std::vector<gdi::RGBQUAD> pal;
        if (!ReduceToPalette(inHDC, inW, inH, 4, rows, stride, pal))
            return false;
        // Two pixels share a byte: width 5 needs 3 bytes and L becomes 4. Only the 3 are copied,
        // and the filler byte stays 0.
        const int32_t packed = (inW + 1) / 2;
        const int32_t L = RoundUpEven(packed);
        std::vector<uint8_t> data(size_t(L) * size_t(inH), 0);
        for (int32_t y = 0; y < inH; ++y)
            std::memcpy(data.data() + size_t(y) * size_t(L), rows.data() + size_t(y) * size_t(stride),
                        std::min<size_t>(size_t(packed), size_t(stride)));
        // Sixteen colours fit in the header's 48-byte table, so this depth needs no trailer.
        m_PalBytes.assign(48, 0);
        for (size_t i = 0; i < 16; ++i) {
            m_PalBytes[i * 3 + 0] = pal[i].rgbRed;
            m_PalBytes[i * 3 + 1] = pal[i].rgbGreen;
            m_PalBytes[i * 3 + 2] = pal[i].rgbBlue;
        }
        return WritePCXFile(inFileSpec, data, L, inW, inH, 4);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool clsPCX::SavePCX01(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH) {
    try {
        std::vector<uint8_t> rows;
        int32_t stride = 0;
        std::vector<gdi::RGBQUAD> pal;
        if (!ReduceToPalette(inHDC, inW, inH, 1, rows, stride, pal))
            return false;
        // Eight pixels share a byte: width 17 needs 3 bytes and L becomes 4. No palette is
        // prepared, because WritePCXFile sets black and white itself.
        const int32_t packed = (inW + 7) / 8;
        const int32_t L = RoundUpEven(packed);
        std::vector<uint8_t> data(size_t(L) * size_t(inH), 0);
        for (int32_t y = 0; y < inH; ++y)
            std::memcpy(data.data() + size_t(y) * size_t(L), rows.data() + size_t(y) * size_t(stride),
                        std::min<size_t>(size_t(packed), size_t(stride)));
        return WritePCXFile(inFileSpec, data, L, inW, inH, 1);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Splits blue, green, red pixels into a red, a green and a blue line per row, the order
// ReadTrueColorPCX expects. inLineLen counts pixels including the filler, and inPacked must hold
// inLineLen * 3 * inH bytes.
std::vector<uint8_t> clsPCX::PlanarizeRGB(std::span<const uint8_t> inPacked, int32_t inLineLen, int32_t inH) {
    const size_t L = size_t(inLineLen);
    std::vector<uint8_t> out(L * 3 * size_t(inH), 0);
    for (size_t y = 0; y < size_t(inH); ++y) {
        const uint8_t *src = inPacked.data() + y * L * 3;
        uint8_t *red = out.data() + y * L * 3, *green = red + L, *blue = green + L;
        for (size_t x = 0; x < L; ++x) {
            blue[x] = src[x * 3 + 0];
            green[x] = src[x * 3 + 1];
            red[x] = src[x * 3 + 2];
        }
    }
    return out;
}

// Replaces ioData only on success, so after false the caller can still write the bytes unencoded.
bool clsPCX::EncodeRLE(std::vector<uint8_t> &ioData, int32_t inLineLen) {
    if (inLineLen <= 0 || (inLineLen & 1))
        return false;
    const size_t n = ioData.size();
    const size_t L = size_t(inLineLen);
    std::vector<uint8_t> out;
    out.reserve(n + n / 8 + 16);
    size_t j = 0;
    while (j < n) {
        // Runs stop at the end of each line: with L = 10 and j = 13 the limit is 20. In 24-bit
        // data this also keeps a run within one colour.
        const size_t lineEnd = std::min(n, (j / L + 1) * L);
        const uint8_t b = ioData[j];
        size_t run = 1;
        // The count has six bits, so 63 is the longest run; 70 equal bytes become a run of 63 and
        // one of 7.
        while (run < 63 && j + run < lineEnd && ioData[j + run] == b)
            ++run;
        // A single byte of 0xC0 or more must be written as a run of 1, or DecodeRLE would take it
        // for a count: 0xD0 becomes 0xC1 0xD0, while a lone 0x41 stays one byte.
        if (run >= 2 || b >= 0xC0) {
            out.push_back(static_cast<uint8_t>(0xC0 + run));
            out.push_back(b);
        } else {
            out.push_back(b);
        }
        // Single bytes of 0xC0 or more double in size, so the output can reach 2 * n. It gives up
        // at 2 * n - 1, which is 199 for 100 bytes. Empty input never enters the loop, so the
        // subtraction cannot wrap.
        if (out.size() >= 2 * n - 1)
            return false;
        j += run;
    }
    if (out.size() < 3)
        return false;
    ioData = std::move(out);
    return true;
}

// Once the parameters pass, data and m_PalBytes are used up even if the file cannot be written
// afterwards.
bool clsPCX::WritePCXFile(const QString &inFileSpec, std::vector<uint8_t> &data, int32_t L, int32_t W,
                          int32_t H, int32_t bits) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    if (W < 1 || H < 1 || W > 65535 || H > 65535)
        return false;
    io::ByteWriter w;
    uint8_t encoding = m_ToCompress ? 1 : 0;

    std::vector<uint8_t> body = bits == 24 ? PlanarizeRGB(data, L, H) : data;
    // A body under 101 bytes, or one that EncodeRLE turns down, is written plain. The encoding
    // byte must change with it, or a reader would expand raw pixels. m_ToCompress is false after
    // that.
    if (m_ToCompress) {
        if (body.size() < 101 || !EncodeRLE(body, L)) {
            m_ToCompress = false;
            encoding = 0;
        }
    }

    // Room for the header, the body and the longest trailer, one marker byte and 768 palette
    // bytes.
    w.reserve(128 + body.size() + 769);
    w.u8(10);
    w.u8(5);
    w.u8(encoding);
    w.u8(static_cast<uint8_t>(bits == 24 ? 8 : bits));
    // The corners are inclusive and start at 1, so the far corner is simply W and H, and the
    // loader gets W - 1 + 1 = W back.
    w.u16le(1);
    w.u16le(1);
    w.u16le(static_cast<uint16_t>(W));
    w.u16le(static_cast<uint16_t>(H));
    w.u16le(96);
    w.u16le(96);
    std::array<uint8_t, 48> map{};
    // Only entry 1 is set, to white; entry 0 stays black.
    if (bits == 1)
        map[3] = map[4] = map[5] = 255;
    if (bits == 4)
        for (size_t i = 0; i < 48 && i < m_PalBytes.size(); ++i)
            map[i] = m_PalBytes[i];
    w.bytes(map);
    w.u8(0);
    w.u8(bits == 24 ? 3 : 1);
    // Bytes per line of one plane. For 24 bits this equals the padded pixel count, as each plane
    // holds one byte per pixel.
    w.u16le(static_cast<uint16_t>(L));
    w.u16le(bits == 24 ? 0 : 1);
    // The filler brings the header to exactly 128 bytes, where DecodeData expects the pixels to
    // begin.
    w.fill(0, 58);
    w.bytes(body);
    if (bits == 8) {
        w.u8(0x0C);
        std::vector<uint8_t> pal = m_PalBytes;
        // The trailer must be exactly 769 bytes long, because Read256ColorPCX looks for the marker
        // that far from the end of the file.
        pal.resize(768, 0);
        w.bytes(pal);
    }
    data.clear();
    m_PalBytes.clear();
    return sys::WriteFileAtomic(inFileSpec, w.buffer());
}
