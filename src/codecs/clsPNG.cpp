// The PNG object itself and the reading side up to the unfiltered samples: the chunk walk with its
// checks, the header, palette, transparency and background chunks, inflation and row unfiltering.
#include "codecs/clsPNG.h"

#include "codecs/PNGRowReader.h"
#include "codecs/basCodecMessage.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace {

// Files shorter than this cannot hold a signature, a header, image data and an end chunk.
constexpr size_t kMinFileSize = 67;

// Tests the two ASCII ranges directly, so the result does not depend on the C locale and bytes
// from 128 up are refused.
bool IsAsciiLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Compares exactly four bytes without looking at the span's length, so the caller must pass at
// least four. ReadChunks has already tested the bytes left when it takes the type.
bool TypeIs(std::span<const uint8_t> type, const char *name) {
    return std::memcmp(type.data(), name, 4) == 0;
}

// Packs red into the low byte, the order of a GDI COLORREF: 255, 128, 0 gives 0x0080FF. The inputs
// are not masked, so each must already lie in 0 to 255.
int32_t RGBColor(int32_t r, int32_t g, int32_t b) {
    return r | (g << 8) | (b << 16);
}

} // namespace

clsPNG::clsPNG() : m_Signature{137, 80, 78, 71, 13, 10, 26, 10} {}

clsPNG::~clsPNG() {
    ClearUp();
}

// ---- options -------------------------------------------------------------------------------------

void clsPNG::setUseOwnerBkgdColor(bool v) {
    // The flag is stored first and the other two are touched just for true. Passing false
    // therefore leaves them as they are, and all three can be off at once.
    m_UseOwnerBkgdColor = v;
    if (v)
        m_UseOwnerBkgdPattern = m_UseOwnerBkgdImage = false;
}

void clsPNG::setUseOwnerBkgdPattern(bool v) {
    m_UseOwnerBkgdPattern = v;
    if (v)
        m_UseOwnerBkgdColor = m_UseOwnerBkgdImage = false;
}

void clsPNG::setUseOwnerBkgdImage(bool v) {
    m_UseOwnerBkgdImage = v;
    if (v)
        m_UseOwnerBkgdColor = m_UseOwnerBkgdPattern = false;
}

void clsPNG::setSRGBrenderingIntent(int16_t v) {
    m_SRGBrenderingIntent = (v < 0 || v > 3) ? int16_t(0) : v;
}

bool clsPNG::SetAlphaBytes(const std::vector<uint8_t> &inAlphaArray) {
    if (inAlphaArray.empty())
        return false;
    m_SaveAlphaBytes = inAlphaArray;
    return true;
}

bool clsPNG::SetFilterBytes(const std::vector<uint8_t> &inFilterArray) {
    if (inFilterArray.empty())
        return false;
    m_SaveFilterTypes = inFilterArray;
    return true;
}

// Releases the bitmaps and puts both the results of the last file and several options back to
// their defaults, so options set before this call are lost. The chunk walk sets flags such as
// m_HasTranspColor only when it meets the matching chunk; without this call between two files, the
// key colour of the first would still be set for a second file that has no tRNS. Width, Height and
// the other header values keep their old numbers.
void clsPNG::ClearUp() {
    m_CommentText.clear();
    m_HasBKGDChunk = false;
    m_HasTranspColor = false;
    m_HasTranspKey16 = false;
    m_HasAlpha = false;
    m_HasAlphaForSave = false;
    m_UseOwnerBkgdColor = false;
    m_UseOwnerBkgdPattern = false;
    m_SuspendTransparency = false;
    m_ToSetFilter = false;
    m_sRGB = 0;
    m_SRGBrenderingIntent = 0;
    m_BKGDchunkColorPerFile = -1;
    m_TranspColorPos = -1;
    m_PaletteBytes.clear();
    m_EntryAlpha.clear();
    m_SaveAlphaBytes.clear();
    m_SaveFilterTypes.clear();
    m_SampleBuffer.clear();
    // clear() alone keeps the capacity, and this buffer can hold the samples of a whole image, so
    // the memory is asked to be given back as well.
    m_SampleBuffer.shrink_to_fit();
    m_AlphaPlane.clear();
    m_ImageDIB.ClearUp();
    m_BkgdDIB.ClearUp();
    // The pattern seed and the owner's background picture go too and must be stored again before
    // an open that needs them.
    m_PatternSeedDIB.ClearUp();
    m_OwnerBkgdDIB.ClearUp();
    m_ScratchDIB.ClearUp();
}

// ---- messages ------------------------------------------------------------------------------------

QString clsPNG::OpenErrorMessage(int32_t inErrNum) {
    QString text;
    switch (inErrNum) {
    case ErrFileNotFound:
        text = QStringLiteral("File not found.");
        break;
    case ErrFileTooShort:
        text = QStringLiteral("Invalid PNG file.");
        break;
    case ErrSignature:
        text = QStringLiteral("Invalid PNG file signature.");
        break;
    case ErrChunkName:
        text = QStringLiteral("Chunk name invalid or dislocated.");
        break;
    case ErrPastEnd:
        text = QStringLiteral("Will read pass the file end.");
        break;
    case ErrCRC:
        text = QStringLiteral("Invalid CRC check sum found.");
        break;
    case ErrHeader:
        text = QStringLiteral("Invalid image header (IHDR).");
        break;
    case ErrMissingChunks:
        text = QStringLiteral("Essential data chunks not present.");
        break;
    case ErrRepeatedIHDR:
        text = QStringLiteral("Critical chunk erroneoursly repeated.");
        break;
    case ErrPaletteIndex:
        text = QStringLiteral("Palette missing or palette index out of range.");
        break;
    case ErrInflate:
        text = QStringLiteral("zLib decompression failed.");
        break;
    case ErrUnexpected:
        text = QStringLiteral("Unexpected error occurred on open file.");
        break;
    default:
        break;
    }
    // A code without a case still gives a message, just with no text after the number. ErrCRC
    // gives "Error: 7   Invalid CRC check sum found."
    return QStringLiteral("Error: ") + QString::number(inErrNum) + QStringLiteral("   ") + text;
}

void clsPNG::FlagErrMsgOpen(int32_t inErrNum) {
    codecs::ShowMessage(OpenErrorMessage(inErrNum), codecs::ProgramTitle(), codecs::MsgIcon::None);
}

// ---- small helpers -------------------------------------------------------------------------------

void clsPNG::SwapBytesLong(int32_t &inNum) {
    // Works on the unsigned value so that the right shifts bring in zeros and not copies of the
    // sign bit. 0x01020304 becomes 0x04030201, and calling it twice restores the number.
    const uint32_t v = static_cast<uint32_t>(inNum);
    inNum = static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

void clsPNG::SwapBytesWord(int16_t &inNum) {
    const uint16_t v = static_cast<uint16_t>(inNum);
    inNum = static_cast<int16_t>(uint16_t((v >> 8) | (v << 8)));
}

QString clsPNG::LibVersion() const {
    const char *v = zlibVersion();
    return v ? QString::fromLatin1(v) : QString();
}

// Takes a copy of the caller's pixels, so inHDC is not needed after the call. A size below 1
// leaves the seed stored earlier in place, whereas StoreOwnerBkgdImage drops its picture in that
// case.
void clsPNG::StorePatternSeed(gdi::HDC inHDC, int32_t inWidth, int32_t inHeight) {
    if (inWidth <= 0 || inHeight <= 0)
        return;
    if (!m_PatternSeedDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF))
        return;
    gdi::BitBlt(m_PatternSeedDIB.DIBhDC(), 0, 0, inWidth, inHeight, inHDC, 0, 0, gdi::SRCCOPY);
}

void clsPNG::StoreOwnerBkgdImage(gdi::HDC inHDC, int32_t inWidth, int32_t inHeight) {
    // An empty size is the way to take the stored picture away again.
    if (inWidth <= 0 || inHeight <= 0) {
        m_OwnerBkgdDIB.ClearUp();
        return;
    }
    if (!m_OwnerBkgdDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF))
        return;
    gdi::BitBlt(m_OwnerBkgdDIB.DIBhDC(), 0, 0, inWidth, inHeight, inHDC, 0, 0, gdi::SRCCOPY);
}

// Repeats the seed from the target's top left corner. The step is the smaller of the two sizes, so
// a seed larger than the target is drawn once.
void clsPNG::TileDIB(clsDIB &inTarget, clsDIB &inSeed) {
    if (!inTarget.DIBhDIB() || !inSeed.DIBhDIB())
        return;
    const int32_t sx = std::min(inSeed.DIBWidth(), inTarget.DIBWidth());
    const int32_t sy = std::min(inSeed.DIBHeight(), inTarget.DIBHeight());
    // A step of 0 would keep the loops below from ever ending.
    if (sx < 1 || sy < 1)
        return;
    // An 8 x 8 seed on a 20 x 10 target is drawn at x 0, 8, 16 and y 0, 8, six times in all. Every
    // copy has the seed's full size, and what reaches past the right or bottom edge is clipped by
    // the drawing surface.
    for (int32_t x = 0; x < inTarget.DIBWidth(); x += sx)
        for (int32_t y = 0; y < inTarget.DIBHeight(); y += sy)
            gdi::BitBlt(inTarget.DIBhDC(), x, y, inSeed.DIBWidth(), inSeed.DIBHeight(), inSeed.DIBhDC(), 0, 0,
                        gdi::SRCCOPY);
}

// Compares every later entry with the first one. A palette without a complete entry counts as a
// single colour, so true does not prove that a palette exists.
bool clsPNG::IsSingleColorInPLTE() const {
    if (m_PaletteBytes.size() < 3)
        return true;
    for (size_t i = 3; i + 2 < m_PaletteBytes.size(); i += 3)
        if (m_PaletteBytes[i] != m_PaletteBytes[0] || m_PaletteBytes[i + 1] != m_PaletteBytes[1] ||
            m_PaletteBytes[i + 2] != m_PaletteBytes[2])
            return false;
    return true;
}

// ---- opening -------------------------------------------------------------------------------------

int32_t clsPNG::OpenPNG(const QString &inFileSpec, const gdi::PixelLimit &inLimit, bool inGetTag) {
    m_OverLimit = false;
    int32_t code = 0;
    try {
        if (!FileExists(inFileSpec)) {
            code = ErrFileNotFound;
        } else {
            const auto bytes = sys::ReadFileBytes(inFileSpec);
            if (!bytes) {
                code = ErrUnexpected;
            } else {
                return OpenPNGBytes(*bytes, inLimit, inGetTag);
            }
        }
    } catch (...) {
        code = ErrUnexpected;
    }
    m_ErrorNum = code;
    return code;
}

// Checks length and signature, then hands over to the chunk walk. m_ErrorNum is written on failure
// alone and keeps its former value after a successful open, so success has to be read from the
// return value.
int32_t clsPNG::OpenPNGBytes(std::span<const uint8_t> inBytes, const gdi::PixelLimit &inLimit,
                             bool inGetTag) {
    m_Limit = inLimit;
    m_OverLimit = false;
    int32_t code = 0;
    try {
        if (inBytes.size() < kMinFileSize) {
            code = ErrFileTooShort;
        } else {
            io::ByteReader file(inBytes);
            const auto sig = file.bytes(8);
            if (file.failed() || !std::equal(sig.begin(), sig.end(), m_Signature.begin())) {
                code = ErrSignature;
            } else {
                // Position 9 counts from 1 and is the first byte after the eight signature bytes.
                code = ReadChunks(file, 9, inGetTag);
            }
        }
    } catch (...) {
        // Exceptions from the whole decoding end up here, among them std::bad_alloc from a large
        // buffer, and become an ordinary error code.
        code = ErrUnexpected;
    }
    if (code != 0) {
        m_SampleBuffer.clear();
        m_SampleBuffer.shrink_to_fit();
        m_ErrorNum = code;
    }
    return code;
}

// Maps a sample of the file's bit depth to 0 to 255, as v / (2^depth - 1) * 255 rounded. At depth
// 2 the sample 2 gives 2 / 3 * 255 = 170; at depth 4 the sample 7 gives 119. A stored value too
// large for the depth is held at 255, and -1 means that the depth is unusable.
int32_t clsPNG::ScaleSample(uint32_t v) const {
    // Depth 0, the state before a header has been read, would make the divisor below 0.
    if (m_BitDepth < 1 || m_BitDepth > 31)
        return -1;
    const double maxv = std::ldexp(1.0, m_BitDepth) - 1.0;
    const double scaled = num::RoundHalfEven(double(v) / maxv * 255.0);
    return scaled > 255.0 ? 255 : int32_t(scaled);
}

// Returns the key colour as a packed RGB value, or -1 when the data give none. Grey and true
// colour images also keep the unscaled samples in m_TranspKey16, because scaling 16 bits to 8
// makes different samples equal. For palette images the alphas come from m_EntryAlpha, which
// ReadChunks must have filled before the call.
int32_t clsPNG::ReadTRNSColor(std::span<const uint8_t> inData) {
    m_TranspColorPos = -1;
    m_HasTranspKey16 = false;
    io::ByteReader r(inData);
    switch (m_ColorType) {
    case 0: {
        if (inData.size() != 2)
            return -1;
        const uint16_t s = r.u16be();
        const int32_t g = ScaleSample(s);
        if (g < 0)
            return -1;
        m_TranspKey16 = {s, s, s};
        m_HasTranspKey16 = true;
        return RGBColor(g, g, g);
    }
    case 2: {
        if (inData.size() != 6)
            return -1;
        const uint16_t rs = r.u16be(), gs = r.u16be(), bs = r.u16be();
        const int32_t rr = ScaleSample(rs), gg = ScaleSample(gs), bb = ScaleSample(bs);
        if (rr < 0 || gg < 0 || bb < 0)
            return -1;
        m_TranspKey16 = {rs, gs, bs};
        m_HasTranspKey16 = true;
        return RGBColor(rr, gg, bb);
    }
    case 3: {
        // The first fully transparent entry becomes the key. A table with partial alphas but no 0
        // gives no key colour, and m_EntryAlpha then stays as read.
        const auto it = std::find(m_EntryAlpha.begin(), m_EntryAlpha.end(), uint8_t(0));
        if (it == m_EntryAlpha.end())
            return -1;
        const size_t i = size_t(it - m_EntryAlpha.begin());
        // With the first 0 past entry 0, all other alphas are overwritten: 255, 128, 0 becomes
        // 255, 255, 0 and the partial 128 is gone. With the 0 at entry 0 the table stays as the
        // file has it.
        if (i > 0) {
            std::fill(m_EntryAlpha.begin(), m_EntryAlpha.end(), uint8_t(255));
            m_EntryAlpha[i] = 0;
        }
        // The table may be longer than the palette, and the palette is empty if PLTE has not come
        // yet, so the index is tested before the colour is fetched.
        if (i < m_PaletteBytes.size() / 3) {
            m_TranspColorPos = int32_t(i);
            return RGBColor(m_PaletteBytes[3 * i], m_PaletteBytes[3 * i + 1], m_PaletteBytes[3 * i + 2]);
        }
        return -1;
    }
    default:
        return 0;
    }
}

// Returns the file's background as a packed RGB value, or -1 when the data length does not fit the
// colour type or the palette has no such entry. A palette image needs its PLTE read first, since
// the index is resolved here.
int32_t clsPNG::ReadBKGDColor(std::span<const uint8_t> inData) const {
    io::ByteReader r(inData);
    switch (m_ColorType) {
    case 0:
    case 4: {
        if (inData.size() != 2)
            return -1;
        const int32_t g = ScaleSample(r.u16be());
        return g < 0 ? -1 : RGBColor(g, g, g);
    }
    case 2:
    case 6: {
        if (inData.size() != 6)
            return -1;
        const int32_t rr = ScaleSample(r.u16be()), gg = ScaleSample(r.u16be()), bb = ScaleSample(r.u16be());
        if (rr < 0 || gg < 0 || bb < 0)
            return -1;
        return RGBColor(rr, gg, bb);
    }
    case 3: {
        if (inData.size() != 1)
            return -1;
        const size_t i = inData[0];
        if (i >= m_PaletteBytes.size() / 3)
            return -1;
        return RGBColor(m_PaletteBytes[3 * i], m_PaletteBytes[3 * i + 1], m_PaletteBytes[3 * i + 2]);
    }
    default:
        return 0;
    }
}

// Walks the chunks up to IEND, checking length, name and CRC of each before its data are used, and
// stores what the header and colour chunks say in the members. The image data are collected on the
// way and decoded after the loop, when palette and transparency are known. With inGetTag nothing
// is decoded; the call ends with the header and colour members filled.
int32_t clsPNG::ReadChunks(io::ByteReader &inHandle, int32_t inPos, bool inGetTag) {
    m_SampleBuffer.clear();
    m_CommentText.clear();
    if (inPos < 1 || !inHandle.seek(size_t(inPos) - 1))
        return ErrUnexpected;

    io::ByteReader &f = inHandle;
    // Counted in 64 bits so that the comparison with length + 1 below cannot wrap when a file
    // states a length of 0xFFFFFFFF.
    const auto left = [&f]() -> uint64_t { return f.size() - f.pos(); };
    int32_t ihdrCount = 0, idatCount = 0, iendCount = 0;
    // the image data where they lie in the file's bytes
    std::vector<std::span<const uint8_t>> idat;

    while (iendCount == 0) {
        // Too few bytes for another chunk ends the loop without an error of its own; the missing
        // IEND is then reported as ErrMissingChunks.
        if (left() < 5)
            break;
        const uint32_t length = f.u32be();
        if (left() < 5)
            return ErrPastEnd;
        const auto type = f.bytes(4);
        if (!std::all_of(type.begin(), type.end(), IsAsciiLetter))
            return ErrChunkName;
        if (left() < uint64_t(length) + 1)
            return ErrPastEnd;
        const auto data = f.bytes(length);
        // The CRC takes 4 bytes. A chunk with data cannot be the last one, so at least one more
        // byte has to follow it, while an empty chunk such as IEND may end exactly at the end of
        // the file.
        if (length > 0 ? left() < 5 : left() < 4)
            return ErrPastEnd;
        const uint32_t stored = f.u32be();
        if (f.failed())
            return ErrPastEnd;
        // The CRC covers the type and the data but not the length field. For an empty chunk the
        // second step is left out: its data pointer may be null, and zlib answers a null buffer
        // with the initial value, which would lose the CRC of the type.
        uLong crc = crc32(0L, type.data(), 4);
        if (length > 0)
            crc = crc32_z(crc, data.data(), data.size());
        if (uint32_t(crc) != stored)
            return ErrCRC;

        if (TypeIs(type, "IHDR")) {
            if (length != 13)
                return ErrHeader;
            io::ByteReader h(data);
            // Read as signed numbers, so a stated size of 2^31 or more turns negative and fails
            // the test for less than 1 below. The members are assigned before that test and show
            // the file's numbers even after ErrHeader.
            const int32_t w = h.i32be(), hh = h.i32be();
            m_Width = w;
            m_Height = hh;
            m_BitDepth = h.u8();
            m_ColorType = h.u8();
            m_Compression = h.u8();
            m_Filter = h.u8();
            m_Interlacing = h.u8();
            if (w < 1 || hh < 1)
                return ErrHeader;
            // Repeats are counted here and refused after the loop. Until then the later header
            // simply replaces the earlier one.
            ++ihdrCount;
            if (!inGetTag) {
                switch (m_ColorType) {
                case 0:
                    // Bitmaps here have 1, 4 or 8 bits for grey, so 2-bit samples go up to 4 and
                    // 16-bit samples come down to 8.
                    m_BitmapBPP = (m_BitDepth == 1 || m_BitDepth == 4 || m_BitDepth == 8) ? m_BitDepth
                                  : m_BitDepth == 16                                      ? 8
                                                                                          : 4;
                    break;
                case 2:
                    m_BitmapBPP = 24;
                    break;
                case 3:
                    m_BitmapBPP = (m_BitDepth == 1 || m_BitDepth == 4 || m_BitDepth == 8) ? m_BitDepth : 4;
                    break;
                case 4:
                case 6:
                    m_BitmapBPP = 32;
                    break;
                default:
                    break;
                }
            }
        } else if (TypeIs(type, "PLTE")) {
            // Bytes after the last complete triple are dropped, so the size is always three times
            // the entry count: 770 bytes keep 768, which is 256 entries.
            m_PaletteBytes.assign(data.begin(), data.begin() + (data.size() / 3) * 3);
        } else if (TypeIs(type, "tRNS")) {
            // Images with an alpha channel have no use for a key colour, so the chunk is passed
            // over for them.
            if (m_ColorType == 4 || m_ColorType == 6 || length == 0) {
                m_HasTranspColor = false;
            } else {
                m_EntryAlpha.assign(data.begin(), data.end());
                const int32_t c = ReadTRNSColor(data);
                // Lets through 24-bit colours and turns the -1 of ReadTRNSColor into "no key".
                if (c >= 0 && c <= 0xFFFFFF) {
                    m_TranspColor = c;
                    m_HasTranspColor = true;
                } else {
                    m_TranspColor = 0;
                    m_HasTranspColor = false;
                }
            }
        } else if (TypeIs(type, "bKGD")) {
            m_HasBKGDChunk = true;
            const int32_t c = ReadBKGDColor(data);
            // The file's own value is recorded even when it is -1 or the caller has chosen a
            // colour; the colour actually used is replaced only by a valid value and without an
            // owner colour.
            m_BKGDchunkColorPerFile = c;
            if (!m_UseOwnerBkgdColor && c >= 0 && c <= 0xFFFFFF)
                m_BKGDColorToUse = c;
        } else if (TypeIs(type, "IDAT")) {
            // Stores a view and not a copy, so the file's bytes must stay in place until
            // DecodeImage has returned.
            idat.push_back(data);
            ++idatCount;
        } else if (TypeIs(type, "IEND")) {
            ++iendCount;
        }
        // every other chunk (the animation chunks of APNG files among them) is skipped
    }

    if (ihdrCount == 0 || idatCount == 0 || iendCount == 0)
        return ErrMissingChunks;
    if (ihdrCount > 1)
        return ErrRepeatedIHDR;

    if (!inGetTag) {
        const int32_t code = DecodeImage(idat);
        if (code != 0)
            return code;
    } else if (m_KeepIDAT) {
        for (const auto &c : idat)
            m_SampleBuffer.insert(m_SampleBuffer.end(), c.begin(), c.end());
    }
    if (!m_KeepIDAT) {
        m_SampleBuffer.clear();
        m_SampleBuffer.shrink_to_fit();
    }
    return 0;
}

bool clsPNG::HeaderCombinationValid() const {
    switch (m_ColorType) {
    case 0:
        return m_BitDepth == 1 || m_BitDepth == 2 || m_BitDepth == 4 || m_BitDepth == 8 || m_BitDepth == 16;
    case 3:
        return m_BitDepth == 1 || m_BitDepth == 2 || m_BitDepth == 4 || m_BitDepth == 8;
    case 2:
    case 4:
    case 6:
        return m_BitDepth == 8 || m_BitDepth == 16;
    default:
        return false;
    }
}

// Turns the collected image data into m_ImageDIB and, where there is alpha, the alpha plane. The
// order of the tests matters: the header must be valid before sizes are computed from it, and the
// limit and the size must hold before buffers are made. True colour images that need no second
// look go through DecodeRows; the others are inflated whole, unfiltered and converted.
int32_t clsPNG::DecodeImage(std::span<const std::span<const uint8_t>> inChunks) {
    // A header the standard does not allow cannot be converted into any bitmap.
    if (!HeaderCombinationValid())
        return ErrHeader;
    // The caller's limit holds before anything of the image's size is allocated.
    if (!m_Limit.Allows(m_Width, m_Height)) {
        m_OverLimit = m_Width >= 1 && m_Height >= 1;
        return ErrUnexpected;
    }
    // -1 stands for a size beyond 32 bits and must be caught before the cast to size_t below would
    // make it enormous.
    const int32_t n = ExpectedDataSize(m_Width, m_Height);
    if (n < 0)
        return ErrUnexpected;
    size_t joined = 0;
    for (const auto &c : inChunks)
        joined += c.size();
    // Two bytes are the zlib header, so fewer than three bytes hold no compressed data at all.
    if (joined < 3)
        return ErrUnexpected;
    // Only deflate (method 0) is defined; other data cannot be inflated.
    if (m_Compression != 0 || m_ZLibOnLoad != 1)
        return ErrInflate;
    if (RowsGoStraightToBitmap())
        return DecodeRows(inChunks);

    // The whole image's samples first, for the conversions that look at more than one row.
    {
        PNGRowReader stream(inChunks, 0, 1);
        m_SampleBuffer = NewBuffer(size_t(n));
        stream.Read(m_SampleBuffer.data(), m_SampleBuffer.size());
        if (!stream.Finish()) {
            DropImage();
            return ErrInflate;
        }
    }

    // Both ways leave the samples in top-down rows without filter bytes, the layout
    // BuildAlphaPlane reads.
    if (m_Interlacing != 0)
        m_SampleBuffer = DeinterlaceInPlace(m_SampleBuffer, m_Width, m_Height);
    else
        m_SampleBuffer = UnfilterRows(std::move(m_SampleBuffer), m_Width, m_Height);

    m_AlphaPlane.clear();
    const ConvertResult res = ProcessImageData(m_ImageDIB);
    if (res != ConvertResult::Ok) {
        DropImage();
        return res == ConvertResult::PaletteIndex ? ErrPaletteIndex : ErrUnexpected;
    }
    // Has to happen before the return, because ReadChunks empties the sample buffer afterwards
    // unless m_KeepIDAT is set.
    if ((m_ColorType == 4 || m_ColorType == 6) && m_HasAlpha)
        BuildAlphaPlane();
    return 0;
}

void clsPNG::DropImage() {
    m_ImageDIB.ClearUp();
    m_AlphaPlane.clear();
    m_BkgdDIB.ClearUp();
}

// Copies the alpha of each pixel into a plane indexed (x, y) whose row 0 is the bottom row of the
// picture. If the buffer is shorter than the full image, no plane is built.
void clsPNG::BuildAlphaPlane() {
    const int32_t a = BytesPerPixel();
    const size_t rowBytes = size_t(m_Width) * a;
    if (a < 2 || m_SampleBuffer.size() < rowBytes * size_t(m_Height))
        return;
    // Alpha is the last sample of a pixel. At 16 bits its high byte, stored first, is taken: for
    // RGBA the first pixel's alpha lies at 4 - 1 = 3 with 8 bits and at 8 - 2 = 6 with 16.
    const int32_t off = m_BitDepth == 16 ? 2 : 1;
    PrepareLarge(m_AlphaPlane.raw(), size_t(m_Width) * size_t(m_Height));
    m_AlphaPlane.redim(0, m_Width - 1, 0, m_Height - 1);
    for (int32_t y = 0; y < m_Height; ++y) {
        const uint8_t *row = m_SampleBuffer.data() + size_t(m_Height - 1 - y) * rowBytes;
        uint8_t *dst = &m_AlphaPlane(0, y);
        for (int32_t x = 0; x < m_Width; ++x)
            dst[x] = row[size_t(a) * (x + 1) - off];
    }
}

// ---- row geometry --------------------------------------------------------------------------------

int32_t clsPNG::BytesPerPixel(int32_t inColorType, int32_t inBitDepth) const {
    const int32_t ct = inColorType < 0 ? m_ColorType : inColorType;
    const int32_t bd = inBitDepth < 0 ? m_BitDepth : inBitDepth;
    int32_t n;
    switch (ct) {
    case 0:
    case 3:
        n = 1;
        break;
    case 2:
        n = 3;
        break;
    case 4:
        n = 2;
        break;
    case 6:
        n = 4;
        break;
    default:
        return 0;
    }
    return bd == 16 ? n * 2 : n;
}

int32_t clsPNG::BitsPerPixel(int32_t inColorType, int32_t inBitDepth) const {
    const int32_t ct = inColorType < 0 ? m_ColorType : inColorType;
    const int32_t bd = inBitDepth < 0 ? m_BitDepth : inBitDepth;
    switch (ct) {
    case 0:
    case 3:
        return bd;
    case 2:
        return 3 * bd;
    case 4:
        return 2 * bd;
    case 6:
        return 4 * bd;
    default:
        return 0;
    }
}

// Includes the filter-type byte in front of the row. Ten pixels of 1 bit need (10 + 7) / 8 = 2
// bytes, so the result is 3. The product is formed in 64 bits, and -1 reports a row that does not
// fit in 32.
int32_t clsPNG::BytesPerPNGRow(int32_t inWidth, int32_t inColorType, int32_t inBitDepth) const {
    const int32_t w = inWidth <= 0 ? m_Width : inWidth;
    const int32_t ct = inColorType < 0 ? m_ColorType : inColorType;
    const int32_t bd = (inBitDepth < 0 || inBitDepth > 16) ? m_BitDepth : inBitDepth;
    const int64_t bytes = (int64_t(w) * BitsPerPixel(ct, bd) + 7) / 8 + 1;
    return bytes > std::numeric_limits<int32_t>::max() ? -1 : int32_t(bytes);
}

// The size of the inflated data with filter bytes. For interlaced images of less than 8 bits it is
// an upper bound, since each pixel is counted as a whole byte although the passes are packed.
int32_t clsPNG::ExpectedDataSize(int32_t inWidth, int32_t inHeight) const {
    int32_t w = inWidth, h = inHeight;
    if (w <= 0 || h <= 0)
        w = m_Width, h = m_Height;
    int64_t total = 0;
    if (m_Interlacing == 0) {
        const int32_t r = BytesPerPNGRow(w);
        if (r < 0)
            return -1;
        total = int64_t(r) * h;
    } else {
        const int64_t d = BytesPerPixel();
        for (int32_t pass = 1; pass <= 7; ++pass) {
            int32_t x0, y0, dx, dy;
            InterlaceStartPosAndIntervals(pass, x0, y0, dx, dy);
            // Full steps, plus one if the remainder reaches past the pass's start. With start 4
            // and step 8, a width of 13 gives 1 + 1 = 2 columns, at 4 and 12; a width of 12 gives
            // 1.
            const int64_t cols = w / dx + ((w % dx) > x0 ? 1 : 0);
            const int64_t rows = h / dy + ((h % dy) > y0 ? 1 : 0);
            total += rows * (d * cols + 1);
        }
    }
    return total > std::numeric_limits<int32_t>::max() ? -1 : int32_t(total);
}

// ---- buffers -------------------------------------------------------------------------------------

void clsPNG::PrepareLarge(std::vector<uint8_t> &v, size_t n) {
    v.clear();
    if (v.capacity() >= n)
        return;
    // Gives the old block back before the new one is requested, so that the two need not exist
    // side by side.
    v.shrink_to_fit();
    v.reserve(n);
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    // Below 8 MB the advice is skipped. Start is rounded up and end down to 2 MB, so no memory
    // outside the vector is touched: a block from 3 MB to 11 MB is advised from 4 MB to 10 MB. It
    // is a hint, so its result is not looked at.
    if (n >= 4 * kHuge) {
        const uintptr_t base = reinterpret_cast<uintptr_t>(v.data());
        const uintptr_t start = (base + kHuge - 1) & ~(kHuge - 1);
        const uintptr_t end = (base + n) & ~(kHuge - 1);
        if (end > start)
            ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    }
#endif
}

std::vector<uint8_t> clsPNG::NewBuffer(size_t n) {
    std::vector<uint8_t> v;
    PrepareLarge(v, n);
    v.resize(n, 0);
    return v;
}

// ---- inflation -----------------------------------------------------------------------------------

// ioData: the joined image data as the file holds them. Their first two bytes, the stream's own
// header, give way to 78 9C (deflate, 32 KB window) whatever they were.
bool clsPNG::InflateJoined(std::vector<uint8_t> &ioData, int32_t inExpected) const {
    if (m_ZLibOnLoad != 1)
        return false;
    if (ioData.size() < 2 || inExpected < 1)
        return false;
    ioData[0] = 0x78;
    ioData[1] = 0x9C;
    std::vector<uint8_t> out = NewBuffer(static_cast<size_t>(inExpected));
    uLongf destLen = uLongf(inExpected);
    const int rc = uncompress(out.data(), &destLen, ioData.data(), uLong(ioData.size()));
    if (rc != Z_OK)
        return false;
    ioData = std::move(out);
    return true;
}

// Puts two header bytes in front, because InflateJoined overwrites the first two bytes and would
// otherwise destroy data. inData changes only on success.
bool clsPNG::InflateIDATData(std::vector<uint8_t> &inData, int32_t inExpected) const {
    if (m_ZLibOnLoad != 1)
        return false;
    std::vector<uint8_t> joined;
    joined.reserve(inData.size() + 2);
    joined.push_back(0x78);
    joined.push_back(0x9C);
    joined.insert(joined.end(), inData.begin(), inData.end());
    if (!InflateJoined(joined, inExpected))
        return false;
    inData = std::move(joined);
    return true;
}

// ---- unfiltering ---------------------------------------------------------------------------------

uint8_t clsPNG::PaethPredictor(uint8_t a, uint8_t b, uint8_t c) {
    return PNGRowReader::Paeth(a, b, c);
}

// These four wrappers work in place and differ in the filter number at the end. Sub looks only to
// the left and needs no row above; Up looks only upwards, so its pixel distance does not matter. A
// negative length is held at 0, as the cast to size_t would make it huge.
void clsPNG::UnfilterSub(uint8_t *row, int32_t len, int32_t bpp) {
    PNGRowReader::UnfilterRow(row, row, nullptr, size_t(std::max(len, 0)), bpp, 1);
}
void clsPNG::UnfilterUp(uint8_t *row, const uint8_t *prev, int32_t len) {
    PNGRowReader::UnfilterRow(row, row, prev, size_t(std::max(len, 0)), 1, 2);
}
void clsPNG::UnfilterAverage(uint8_t *row, const uint8_t *prev, int32_t len, int32_t bpp) {
    PNGRowReader::UnfilterRow(row, row, prev, size_t(std::max(len, 0)), bpp, 3);
}
void clsPNG::UnfilterPaeth(uint8_t *row, const uint8_t *prev, int32_t len, int32_t bpp) {
    PNGRowReader::UnfilterRow(row, row, prev, size_t(std::max(len, 0)), bpp, 4);
}

// Takes rows with their filter-type bytes and returns them without, always the full height; rows
// missing from the data come out as zeros. Callers should move the buffer in to avoid a copy.
std::vector<uint8_t> clsPNG::UnfilterRows(std::vector<uint8_t> inData, int32_t inWidth,
                                          int32_t inHeight) const {
    int32_t w = inWidth, h = inHeight;
    if (w <= 0 || h <= 0)
        w = m_Width, h = m_Height;
    const int32_t r = BytesPerPNGRow(w);
    const int32_t d = std::max(1, BytesPerPixel());
    if (r < 1 || h < 1)
        return {};
    const size_t rowLen = size_t(r) - 1;
    const size_t outSize = rowLen * size_t(h);
    // The rows are unfiltered in place: each row moves one byte further forward than the one
    // before it, so the result never overtakes what is still to be read.
    const std::vector<uint8_t> zeros(rowLen, 0);
    const size_t whole = std::min(size_t(h), inData.size() / size_t(r));
    uint8_t *base = inData.data();
    for (size_t i = 0; i < whole; ++i) {
        const uint8_t *src = base + i * size_t(r);
        // With 5 stored bytes a row, row 2 is read from byte 11 and written at byte 8. The
        // previous row is taken from its new place, since the filters refer to unfiltered values.
        uint8_t *dst = base + i * rowLen;
        const uint8_t *prev = i == 0 ? zeros.data() : base + (i - 1) * rowLen;
        PNGRowReader::UnfilterRow(dst, src + 1, prev, rowLen, d, src[0]);
    }
    const size_t done = whole * rowLen;
    // Leftover filtered bytes after the last whole row would otherwise pass as pixels. With 3 rows
    // of 5 bytes expected and 12 present, two rows fill bytes 0 to 7 and bytes 8 to 11 are
    // cleared.
    if (inData.size() > done)
        std::fill(inData.begin() + done, inData.begin() + std::min(inData.size(), outSize), 0);
    inData.resize(outSize, 0);
    return inData;
}
