// The reading side of the icon class: the file model, the reader, the checks, drawing, seeking and
// the copy of stored entries. The writers are in clsICO_writer.cpp.
#include "codecs/icons/clsICO.h"

#include "codecs/icons/basICOaux.h"
#include "core/DIBViews.h"
#include "core/basQvMainPro.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

// ReadI32At assembles little-endian values, so the two halves of the PNG signature are stored here
// with their bytes reversed.
constexpr int32_t kPNGSig1 = 0x474E5089; // 89 50 4E 47
constexpr int32_t kPNGSig2 = 0x0A1A0A0D; // 0D 0A 1A 0A
constexpr int32_t kWhite = 0xFFFFFF;

// Offsets are 64-bit so that adding 4 to one near the 32-bit limit cannot wrap past the bounds
// check. A failed read returns 0, which is also a legal value, so callers must look at ok.
int32_t ReadI32At(std::span<const uint8_t> f, int64_t off, bool &ok) {
    if (off < 0 || off + 4 > int64_t(f.size())) {
        ok = false;
        return 0;
    }
    ok = true;
    return int32_t(uint32_t(f[size_t(off)]) | (uint32_t(f[size_t(off) + 1]) << 8) |
                   (uint32_t(f[size_t(off) + 2]) << 16) | (uint32_t(f[size_t(off) + 3]) << 24));
}

// Both a missing file and one that ReadFileBytes will not return within kMaxFileBytes come back as
// an empty optional, so the checks below treat them alike.
std::optional<std::vector<uint8_t>> ReadIconFile(const QString &path) {
    if (!FileExists(path))
        return std::nullopt;
    return sys::ReadFileBytes(path, clsICO::kMaxFileBytes);
}

// Bitmap rows are padded to whole 32-bit words: a 24-bit row of 5 pixels has 120 bits, (120 + 31)
// / 32 = 4 words, so 16 bytes for 15 bytes of pixels.
int32_t RowBytes(int64_t bits) {
    return int32_t(((bits + 31) / 32) * 4);
}

// No chunk of PNG bytes before IEND claims more bytes than follow it. The PNG reader sizes its
// buffers by the lengths the chunks declare (a text chunk claiming a gigabyte has one allocated and
// cleared before the read finds the bytes missing).
bool PNGChunksInside(std::span<const uint8_t> png) {
    io::ByteReader r(png);
    // The chunks start right after the 8 signature bytes.
    if (!r.seek(8))
        return false;
    while (r.has(8)) {
        const uint32_t length = r.u32be(), type = r.u32be();
        // The length is widened before the CRC's 4 bytes are added, so a chunk claiming 0xFFFFFFFF
        // bytes fails the skip instead of wrapping round to a small number.
        if (!r.skip(size_t(length) + 4)) // the data and the CRC
            return false;
        if (type == 0x49454E44u) // IEND
            break;
    }
    // Running out of whole chunk headers without meeting IEND is accepted too: this only bounds
    // the declared lengths, and the PNG reader judges the rest.
    return true;
}

} // namespace

// ---- layout helpers -------------------------------------------------------------------------------

clsICO::EntryForm clsICO::ClassifyEntry(std::span<const uint8_t> inFile, int32_t inOffset) {
    // Looks only at the entry's first bytes, not at its directory fields. A bitmap entry has no
    // file header and begins with its info header, whose first field is the header's own size (40
    // for the usual one), so a small first number means a bitmap.
    bool ok = false;
    const int32_t first = ReadI32At(inFile, inOffset, ok);
    if (!ok)
        return EntryForm::Invalid;
    if (first < 101)
        return EntryForm::Bitmap;
    if (first != kPNGSig1)
        return EntryForm::Invalid;
    const int32_t second = ReadI32At(inFile, int64_t(inOffset) + 4, ok);
    if (!ok || second != kPNGSig2)
        return EntryForm::Invalid;
    // A PNG's first chunk follows the 8 signature bytes with a 4-byte length and then its type,
    // hence 12. The type must be IHDR because the size is later read at fixed offsets 16 and 20.
    const int64_t at = int64_t(inOffset) + 12;
    if (at + 4 > int64_t(inFile.size()))
        return EntryForm::Invalid;
    if (std::memcmp(inFile.data() + at, "IHDR", 4) != 0)
        return EntryForm::Invalid;
    return EntryForm::PNG;
}

bool clsICO::ReadHeaderAndDirectory(std::span<const uint8_t> inFile, ICONDIR &outHeader,
                                    std::vector<ICONDIRENTRY> &outEntries) {
    io::ByteReader r(inFile);
    ICONDIR h;
    h.idReserved = r.u16le();
    h.idType = r.u16le();
    // The count is read signed: 32768 or more becomes negative and is handled below like an empty
    // file.
    h.idCount = r.i16le();
    if (r.failed())
        return false;
    outHeader = h;
    // A count below 1 still returns true with an empty list, so every caller must test idCount
    // before it touches the first entry.
    if (h.idCount < 1) {
        outEntries.clear();
        return true;
    }
    // The whole directory must be present before memory is reserved for it. The header has already
    // been handed out at this point, so a caller can see the type and count of a file whose
    // directory is cut short.
    if (!r.has(size_t(h.idCount) * 16))
        return false;
    outEntries.assign(size_t(h.idCount), ICONDIRENTRY{});
    for (auto &e : outEntries) {
        e.bWidth = r.u8();
        e.bHeight = r.u8();
        e.bColorCount = r.u8();
        e.bReserved = r.u8();
        e.wPlanes = r.u16le();
        e.wBitCount = r.u16le();
        e.dwBytesInRes = r.i32le();
        e.dwImageOffset = r.i32le();
    }
    return r.ok();
}

bool clsICO::ReadInfoHeader(std::span<const uint8_t> inFile, int64_t inOffset, gdi::BITMAPINFOHEADER &out) {
    // The caller's header is left untouched when fewer than 40 bytes remain.
    if (inOffset < 0 || inOffset + 40 > int64_t(inFile.size()))
        return false;
    io::ByteReader r(inFile);
    r.seek(size_t(inOffset));
    out.biSize = r.u32le();
    out.biWidth = r.i32le();
    out.biHeight = r.i32le();
    out.biPlanes = r.u16le();
    out.biBitCount = r.u16le();
    out.biCompression = r.u32le();
    out.biSizeImage = r.u32le();
    out.biXPelsPerMeter = r.i32le();
    out.biYPelsPerMeter = r.i32le();
    out.biClrUsed = r.u32le();
    out.biClrImportant = r.u32le();
    return r.ok();
}

// The part of an entry that really lies in the file, as a view into the caller's bytes, which must
// outlive it. An entry at offset 62 claiming 60 bytes in a file of 100 yields 38; an offset beyond
// the end or a size of 0 or less yields an empty span.
std::span<const uint8_t> clsICO::EntryBytes(std::span<const uint8_t> inFile, const ICONDIRENTRY &inEntry) {
    const int64_t off = inEntry.dwImageOffset;
    if (off < 0 || off >= int64_t(inFile.size()) || inEntry.dwBytesInRes <= 0)
        return {};
    const int64_t n = std::min<int64_t>(inEntry.dwBytesInRes, int64_t(inFile.size()) - off);
    return inFile.subspan(size_t(off), size_t(n));
}

// Counts the mask rows that can be read from the bytes left. The last row needs only its pixel
// bytes, not its padding: for width 20 a row needs 3 bytes and steps by 4, so 11 bytes hold (11 -
// 3) / 4 + 1 = 3 rows, at 0, 4 and 8.
int32_t clsICO::MaskRowsPresent(int64_t inBytes, int32_t inWidth, int32_t inHeight) {
    const int64_t need = (int64_t(inWidth) + 7) / 8, step = (need + 3) / 4 * 4;
    if (inBytes < need || inWidth < 1 || inHeight < 1)
        return 0;
    return int32_t(std::min<int64_t>(inHeight, (inBytes - need) / step + 1));
}

// ---- life cycle ---------------------------------------------------------------------------------

clsICO::clsICO() {
    BuildFixedTables();
    // The directory keeps one blank entry while no file is loaded; ClearUp returns to the same
    // state.
    m_Directory.assign(1, ICONDIRENTRY{});
}

clsICO::~clsICO() {
    // ClearUp leaves the scratch bitmap alone, so it is released separately here and after a
    // failed read.
    m_workDIB.ClearUp();
    ClearUp();
}

// Drops the loaded file with its pictures, and with them every pointer handed out by Entry, DIBXOR
// or DIBAND. m_HasPNG and m_PropertyError keep their values.
void clsICO::ClearUp() {
    for (auto &e : m_Entries) {
        if (!e)
            continue;
        e->DIBXOR.ClearUp();
        e->DIBAND.ClearUp();
        e->AlphaPlane.redim(0, 0, 0, 0);
    }
    m_IconCount = 0;
    m_Entries.clear();
    m_Header = ICONDIR{};
    m_Directory.assign(1, ICONDIRENTRY{});
    m_Pal2.fill(gdi::RGBQUAD{});
    m_Pal16.fill(gdi::RGBQUAD{});
    m_Pal256.fill(gdi::RGBQUAD{});
    m_TestColors16.clear();
    m_SaveAlpha.clear();
}

// ---- the reader ---------------------------------------------------------------------------------

bool clsICO::OpenICO(const QString &inFileSpec, int16_t inFileType, bool inAcceptPNG,
                     bool inAlphaInTranspAreaFrom0To255, bool inNoAlphaEffectsForPNG, bool inSpeedRequired,
                     int32_t inPNGBgdColor) {
    // A missing file or a wrong type argument returns before ClearUp, so the file loaded earlier
    // stays. Once past this point the old contents are gone even if the read fails.
    if (!FileExists(inFileSpec) || (inFileType != 1 && inFileType != 2))
        return false;
    ClearUp();
    const auto bytes = sys::ReadFileBytes(inFileSpec, kMaxFileBytes);
    if (!bytes)
        return false;
    return ReadAll(*bytes, inAcceptPNG, inAlphaInTranspAreaFrom0To255, inNoAlphaEffectsForPNG,
                   inSpeedRequired, inPNGBgdColor);
}

// The same read from memory. inFileType is only checked to be 1 or 2; the type that later decides
// about hotspots is the one in the file's header.
bool clsICO::OpenICOBytes(std::span<const uint8_t> inBytes, int16_t inFileType, bool inAcceptPNG,
                          bool inAlphaInTranspAreaFrom0To255, bool inNoAlphaEffectsForPNG,
                          bool inSpeedRequired, int32_t inPNGBgdColor) {
    if (inFileType != 1 && inFileType != 2)
        return false;
    ClearUp();
    return ReadAll(inBytes, inAcceptPNG, inAlphaInTranspAreaFrom0To255, inNoAlphaEffectsForPNG,
                   inSpeedRequired, inPNGBgdColor);
}

// Decodes only the entries flagged in inDecode; an index past the end of that list counts as not
// asked for. The others stay in the list as Skipped, so indexes still match the directory. All
// entries, flagged or not, must still pass the form check and count towards the pixel limit.
bool clsICO::OpenICOBytesEntries(std::span<const uint8_t> inBytes, int16_t inFileType,
                                 const std::vector<bool> &inDecode, bool inAcceptPNG,
                                 bool inAlphaInTranspAreaFrom0To255, bool inNoAlphaEffectsForPNG,
                                 bool inSpeedRequired, int32_t inPNGBgdColor) {
    if (inFileType != 1 && inFileType != 2)
        return false;
    ClearUp();
    return ReadAll(inBytes, inAcceptPNG, inAlphaInTranspAreaFrom0To255, inNoAlphaEffectsForPNG,
                   inSpeedRequired, inPNGBgdColor, &inDecode);
}

// Works in three passes, from cheap to costly: the form of every entry, the total of pixels from
// the headers, then the decoding. One bad entry refuses the whole file. The public open methods
// call ClearUp first, which the early returns here rely on to leave no old entries behind.
bool clsICO::ReadAll(std::span<const uint8_t> inFile, bool inAcceptPNG, bool inAlphaInTranspAreaFrom0To255,
                     bool inNoAlphaEffectsForPNG, bool inSpeedRequired, int32_t inPNGBgdColor,
                     const std::vector<bool> *inDecode) {
    bool ok = false;
    try {
        ICONDIR header;
        std::vector<ICONDIRENTRY> dir;
        if (!ReadHeaderAndDirectory(inFile, header, dir)) {
            m_Header = header;
            return false;
        }
        m_Header = header;
        if (header.idCount < 1 || (header.idType != 1 && header.idType != 2))
            return false;
        // The entry readers below look up their directory entry in m_Directory, so it must be
        // filled before the decoding pass.
        m_Directory = dir;
        clsDIB stagingDIB;
        m_IconCount = header.idCount;
        m_HasPNG = false;

        // First pass: every entry must be in one of the two forms.
        std::vector<EntryForm> forms(dir.size());
        for (size_t i = 0; i < dir.size(); ++i) {
            forms[i] = ClassifyEntry(inFile, dir[i].dwImageOffset);
            if (forms[i] == EntryForm::PNG)
                m_HasPNG = true;
            if (forms[i] == EntryForm::Invalid)
                throw std::runtime_error("entry");
            // Only bitmaps are checked here; ReadPNGEntry checks a PNG's size and place, and only
            // when PNG images are to be decoded.
            if (forms[i] == EntryForm::Bitmap && (dir[i].dwBytesInRes <= 0 || dir[i].dwImageOffset <= 0))
                throw std::runtime_error("entry");
        }

        // The pixels all entries will need, from their headers, before anything is decoded.
        int64_t need = 0;
        for (size_t i = 0; i < dir.size(); ++i) {
            if (forms[i] == EntryForm::Bitmap) {
                gdi::BITMAPINFOHEADER bih;
                if (!ReadInfoHeader(inFile, dir[i].dwImageOffset, bih))
                    throw std::runtime_error("entry");
                // A size byte of 0 stands for 256. An entry of 0 x 0 is therefore taken only when
                // its header says 256 x 512, the height covering image and mask. ReadBitmapEntry
                // repeats this test; the two must stay alike or the sum here no longer matches
                // what is decoded.
                const bool skip =
                    dir[i].bWidth == 0 && dir[i].bHeight == 0 && !(bih.biWidth == 256 && bih.biHeight == 512);
                // Negative sizes count as 0, so one entry cannot lower the sum and make room for
                // another.
                if (!skip)
                    need += int64_t(std::max(bih.biWidth, 0)) * std::max(bih.biHeight / 2, 0);
            } else if (inAcceptPNG) {
                // The image's size from its header; one outside 8 to 256 fails later on its own.
                const int64_t at = int64_t(dir[i].dwImageOffset) + 16;
                if (at >= 16 && at + 8 <= int64_t(inFile.size())) {
                    io::ByteReader h(inFile);
                    h.seek(size_t(at));
                    const int64_t pw = h.u32be(), ph = h.u32be();
                    if (pw <= 256 && ph <= 256)
                        need += pw * ph;
                }
            }
            // Tested after each entry rather than at the end: the sum then never exceeds the limit
            // by more than one entry and cannot overflow 64 bits.
            if (need > kMaxTotalPixels)
                throw std::runtime_error("size");
        }

        // Second pass: decode.
        int64_t pixels = 0;
        m_Entries.clear();
        for (size_t i = 0; i < dir.size(); ++i) {
            // The entry is added before it is decoded or skipped, which keeps m_Entries and
            // m_Directory in step by index.
            m_Entries.push_back(std::make_unique<IconEntryData>());
            IconEntryData &ent = *m_Entries.back();
            if (inDecode && (i >= inDecode->size() || !(*inDecode)[i])) {
                ent.Skipped = true; // not asked for
                continue;
            }
            bool good;
            if (forms[i] == EntryForm::Bitmap) {
                good = ReadBitmapEntry(inFile, int32_t(i), ent, stagingDIB, inAlphaInTranspAreaFrom0To255,
                                       inSpeedRequired, pixels);
            } else if (!inAcceptPNG) {
                // The entry is kept but has no picture; the drawing methods refuse it because
                // ProcessedPNG is false.
                ent.IsIconPNG = true;
                ent.ProcessedPNG = false;
                good = true;
            } else {
                good = ReadPNGEntry(inFile, int32_t(i), ent, inNoAlphaEffectsForPNG, inPNGBgdColor, pixels);
            }
            if (!good)
                throw std::runtime_error("entry");
        }
        stagingDIB.ClearUp();
        ok = true;
    } catch (...) {
        // Catches failed allocations as well as the errors thrown above, so a failed open is
        // reported by the return value alone.
        ok = false;
    }
    if (!ok) {
        // The object holds no file after a failed open.
        const ICONDIR keep = m_Header;
        // The header and the PNG flag survive the clearing, so a caller can still ask what kind of
        // file was refused.
        const bool png = m_HasPNG;
        ClearUp();
        m_Header = keep;
        m_HasPNG = png;
        m_workDIB.ClearUp();
    }
    return ok;
}

// Fills one entry from a bitmap: colours into DIBXOR, the mask into DIBAND, and for 32 bits the
// alpha into AlphaPlane. It returns true for an entry that is merely skipped; false makes ReadAll
// refuse the file.
bool clsICO::ReadBitmapEntry(std::span<const uint8_t> inFile, int32_t inIndex, IconEntryData &ent,
                             clsDIB &stagingDIB, bool inAlphaInTranspAreaFrom0To255, bool inSpeedRequired,
                             int64_t &ioPixels) {
    const ICONDIRENTRY &de = m_Directory[size_t(inIndex)];
    ent.IsIconPNG = false;
    // In a cursor this directory field is the vertical hotspot (see HotSpotY), so the decoding
    // below takes its bit count from the bitmap's own header instead.
    ent.IDEBPP = int16_t(de.wBitCount);
    ent.IDEColorDepth = ColorCountOfEntry(inIndex, int16_t(de.wBitCount));

    // Everything below reads within the entry's own bytes: a colour or mask row beyond them is
    // not the entry's (where another entry follows, it is that entry's start).
    const std::span<const uint8_t> data = EntryBytes(inFile, de);
    gdi::BITMAPINFOHEADER bih;
    if (!ReadInfoHeader(data, 0, bih))
        return false;

    if (de.bWidth == 0 && de.bHeight == 0 && !(bih.biWidth == 256 && bih.biHeight == 512)) {
        ent.Skipped = true;
        return true;
    }

    const int32_t bpp = int16_t(bih.biBitCount);
    const int32_t W = bih.biWidth;
    // The header's height covers the colour rows and the mask rows together: a 32 x 32 image
    // states 64.
    const int32_t H = bih.biHeight / 2;
    ent.IconBPP = int16_t(bpp);
    ent.IconColorDepth = ColorCountOfEntry(inIndex, bpp);
    const int64_t stride = int64_t(RowBytes(int64_t(bpp) * W));
    // R is the size of the colour rows, for example 96 bytes x 32 rows = 3072 for a 32 x 32 image
    // of 24 bits. The mask starts right after them.
    const int64_t R = int64_t(H) * stride;
    // A negative height, which marks top-down rows in ordinary bitmaps, is refused here as well.
    if (W < 1 || H < 1 || bpp < 1 || R <= 0)
        return false;
    ioPixels += int64_t(W) * H;
    if (ioPixels > kMaxTotalPixels)
        return false;

    io::ByteReader r(data);
    // The palette or the first colour row is taken to follow the 40-byte header directly; biSize
    // is not consulted.
    r.seek(40);
    std::span<const uint8_t> colourRows; // the colour rows of a 32-bit entry, for its alpha

    if (bpp <= 8) {
        // The table is read at its full size for the bit count, 4 bytes a colour: 64 bytes for 4
        // bits, 1024 for 8.
        const auto table = r.bytes(size_t(4) << bpp);
        const auto rows = r.bytes(size_t(R));
        if (r.failed())
            return false;
        // The picture starts out white, which is what a pixel with an index outside the table
        // keeps.
        if (!ent.DIBXOR.CreateBlankDIB(W, H, 32, kWhite, false))
            return false;
        PixelArrayView v;
        MapDIBToPixelArray(v, ent.DIBXOR);
        // The pixel layout follows the colour count, which can come from the directory and so
        // disagree with the header's bit count that gave R. The check in the row loop catches rows
        // this would take from beyond the colour data.
        const int32_t depth = ent.IconColorDepth;
        int64_t need; // bytes a row of the decoder takes
        if (depth == 2)
            need = (int64_t(W) + 7) / 8;
        else if (depth == 16)
            need = (int64_t(W) + 1) / 2;
        else
            need = W;
        const int64_t rowStep = (need + 3) / 4 * 4;
        auto put = [&](int32_t x, int32_t y, uint32_t idx) {
            const size_t p = size_t(idx) * 4;
            if (p + 2 >= table.size())
                return; // outside the table: stays white
            BGRA &px = v(x, y);
            px.b = table[p], px.g = table[p + 1], px.r = table[p + 2];
        };
        for (int32_t y = 0; y < H; ++y) {
            const int64_t at = int64_t(y) * rowStep;
            // Example: a 32 x 32 image of 1 bit has R = 4 x 32 = 128. If the directory states 16
            // colours, a row takes 16 bytes, and row 8 would end at 144, so the entry fails there.
            if (at + need > R) {
                v.detach();
                return false; // the decoder would read past the colour data
            }
            const uint8_t *row = rows.data() + at;
            if (depth == 2) {
                for (int32_t x = 0; x < W; ++x)
                    put(x, y, IsBitSet(row[x >> 3], x & 7) ? 1 : 0);
            } else if (depth == 16) {
                // Two pixels share a byte, the left one in the high half: 0x5A gives index 5 and
                // then 10.
                for (int32_t x = 0; x < W; ++x)
                    put(x, y, (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
            } else {
                for (int32_t x = 0; x < W; ++x)
                    put(x, y, row[x]);
            }
        }
        v.detach();
    } else {
        const auto rows = r.bytes(size_t(R));
        if (r.failed())
            return false;
        if (bpp == 32) {
            // Kept for the mask step below, which may need the alpha of rows whose mask is absent.
            colourRows = rows;
            if (!ent.DIBXOR.CreateBlankDIB(W, H, 32, kWhite, false))
                return false;
            // The stored rows already have the layout of a 32-bit bitmap, bottom row first and
            // alpha in the fourth byte, so they are copied whole. The smaller of the two sizes
            // bounds the copy.
            std::memcpy(ent.DIBXOR.DIBBitsPtr(), rows.data(),
                        size_t(std::min<int64_t>(R, ent.DIBXOR.DIBSize())));
        } else {
            if (!stagingDIB.CreateBlankDIB(W, H, 24, kWhite, false))
                return false;
            std::memcpy(stagingDIB.DIBBitsPtr(), rows.data(),
                        size_t(std::min<int64_t>(R, stagingDIB.DIBSize())));
            if (!ent.DIBXOR.CreateBlankDIB(W, H, 32, kWhite, false))
                return false;
            // The blit widens the 24-bit staging rows to 32 bits, so that later steps can work on
            // BGRA pixels whatever the stored depth.
            gdi::BitBlt(ent.DIBXOR.DIBhDC(), 0, 0, W, H, stagingDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
        }
    }

    // The mask rows follow the colour rows. Below 32 bits the mask is the only transparency and
    // must be whole; a 32-bit entry may lack it, wholly or in part, and a row that is not there
    // is made from the alpha (the rows of both lie bottom first).
    const int64_t maskStep = ((int64_t(W) + 7) / 8 + 3) / 4 * 4;
    // The position counts from the start of the entry's bytes, not of the file, and is used below
    // with the same span.
    const size_t maskStart = r.pos();
    const int32_t maskRows = MaskRowsPresent(int64_t(r.remaining()), W, H);
    if (maskRows < H && bpp != 32)
        return false;
    Array2D<uint8_t> mask(0, W - 1, 0, H - 1);
    for (int32_t y = 0; y < maskRows; ++y) {
        const uint8_t *row = data.data() + maskStart + size_t(int64_t(y) * maskStep);
        uint8_t *dst = &mask(0, y);
        for (int32_t x = 0; x < W; ++x)
            dst[x] = IsBitSet(row[x >> 3], x & 7) ? 1 : 0;
    }
    // Reached only by 32-bit entries, since the others returned above when a row was missing. For
    // them colourRows would be empty.
    for (int32_t y = maskRows; y < H; ++y) {
        const uint8_t *row = colourRows.data() + size_t(int64_t(y) * stride);
        uint8_t *dst = &mask(0, y);
        for (int32_t x = 0; x < W; ++x)
            dst[x] = MaskBitFromAlpha(row[4 * size_t(x) + 3]);
    }
    if (!ent.DIBAND.CreateBlankDIB(W, H, 32, kWhite, false))
        return false;
    MaskBitsToDIB(mask, W, H, ent.DIBAND);

    // Must run after the mask bitmap is complete, and before the alpha step, which tests the
    // corrected colours and mask.
    RemoveDiscrepancy_Image_v_Mask2(ent.DIBXOR, ent.DIBAND, bpp == 1);

    // Without an alpha plane GetAlphaBytes answers false; with inSpeedRequired that holds for
    // 32-bit entries too, and their bitmap is not flagged as having alpha.
    if (bpp != 32 || inSpeedRequired) {
        ent.AlphaPlane.redim(0, 0, 0, 0);
        return true;
    }
    ent.DIBXOR.setDIBhasAlpha(true);
    ent.AlphaPlane.redim(0, W - 1, 0, H - 1);
    PixelArrayView img, msk;
    MapDIBToPixelArray(img, ent.DIBXOR);
    MapDIBToPixelArray(msk, ent.DIBAND);
    for (int32_t y = 0; y < H; ++y) {
        // The alpha plane counts rows from the top, the bitmaps from the bottom: with H = 32,
        // plane row 0 is bitmap row 31.
        const int32_t memRow = H - 1 - y;
        for (int32_t x = 0; x < W; ++x) {
            const uint8_t a = img(x, memRow).a;
            ent.AlphaPlane(x, y) = a;
            if (a != 0)
                continue;
            BGRA &c = img(x, memRow);
            BGRA &m = msk(x, memRow);
            // A pixel of alpha 0 should show the background. Black under a black mask would draw
            // as solid black, so its mask turns white. Under a white mask the colour turns black,
            // because the XOR step would otherwise tint the background. Any other colour under a
            // black mask is kept as drawn.
            const bool maskBlack = m.b == 0 && m.g == 0 && m.r == 0;
            const bool maskWhite = m.b == 255 && m.g == 255 && m.r == 255;
            if (maskBlack) {
                if (c.b == 0 && c.g == 0 && c.r == 0)
                    m.b = m.g = m.r = 255;
            } else if (maskWhite) {
                c.b = c.g = c.r = 0;
            }
            // Tests the mask after the correction above, so pixels just made transparent are
            // included. Only the plane changes; the alpha byte in the bitmap stays 0.
            if (inAlphaInTranspAreaFrom0To255 && m.b == 255 && m.g == 255 && m.r == 255)
                ent.AlphaPlane(x, y) = 255;
        }
    }
    img.detach();
    msk.detach();
    return true;
}

// Decodes a PNG and blends it over inBgdColor, whose low byte is red, while the fourth byte of
// each pixel keeps the original alpha. It fails when gGdiPlusAvailable is off. The chunk lengths
// are checked before the decoder gets to see the bytes.
bool clsICO::LoadImageBytesToDIB(std::span<const uint8_t> inBytes, clsDIB &inTarget, int32_t inBgdColor) {
    if (!gGdiPlusAvailable || !PNGChunksInside(inBytes))
        return false;
    QImage img;
    if (!img.loadFromData(inBytes.data(), qsizetype(inBytes.size()), "PNG") || img.isNull())
        return false;
    // This format holds colours not multiplied by alpha, as the blend below requires.
    img = img.convertToFormat(QImage::Format_ARGB32);
    const int32_t w = img.width(), h = img.height();
    if (!inTarget.CreateBlankDIB(w, h, 32, inBgdColor, false))
        return false;
    const int bR = inBgdColor & 0xFF, bG = (inBgdColor >> 8) & 0xFF, bB = (inBgdColor >> 16) & 0xFF;
    PixelArrayView v;
    MapDIBToPixelArray(v, inTarget);
    for (int32_t y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        // Image rows run from the top, bitmap rows from the bottom.
        BGRA *dst = v.row(h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            const int a = qAlpha(src[x]);
            // Adding 127 rounds the division to the nearest value. Red 200 at alpha 128 over 255
            // gives (25600 + 32385 + 127) / 255 = 227.
            dst[x].r = uint8_t((qRed(src[x]) * a + bR * (255 - a) + 127) / 255);
            dst[x].g = uint8_t((qGreen(src[x]) * a + bG * (255 - a) + 127) / 255);
            dst[x].b = uint8_t((qBlue(src[x]) * a + bB * (255 - a) + 127) / 255);
            dst[x].a = uint8_t(a);
        }
    }
    v.detach();
    return true;
}

// Decodes through the shared scratch bitmap m_workDIB, then copies the picture into the entry.
// Unlike EntryBytes it does not shorten an entry that runs past the end of the file but refuses
// it.
bool clsICO::ReadPNGEntry(std::span<const uint8_t> inFile, int32_t inIndex, IconEntryData &ent,
                          bool inNoAlphaEffectsForPNG, int32_t inPNGBgdColor, int64_t &ioPixels) {
    const ICONDIRENTRY &de = m_Directory[size_t(inIndex)];
    ent.IsIconPNG = true;
    ent.ProcessedPNG = true;
    ent.IconBPP = ent.IDEBPP = int16_t(de.wBitCount);
    if (de.dwBytesInRes <= 0)
        return false;
    const int64_t off = de.dwImageOffset;
    if (off < 0 || off + de.dwBytesInRes > int64_t(inFile.size()))
        return false;
    const auto bytes = inFile.subspan(size_t(off), size_t(de.dwBytesInRes));
    // Its size lies in the header: one outside 8 to 256 fails before anything is decoded.
    if (bytes.size() < 24)
        return false;
    io::ByteReader hdr(bytes);
    hdr.seek(16);
    const uint32_t pw = hdr.u32be(), ph = hdr.u32be();
    if (pw < 8 || pw > 256 || ph < 8 || ph > 256)
        return false;

    if (!LoadImageBytesToDIB(bytes, m_workDIB, inPNGBgdColor))
        return false;
    const int32_t W = m_workDIB.DIBWidth(), H = m_workDIB.DIBHeight();
    // The decoded size is tested again because only the header's figures were checked before.
    if (W < 8 || W > 256 || H < 8 || H > 256) {
        m_workDIB.ClearUp();
        return false;
    }
    ioPixels += int64_t(W) * H;
    if (ioPixels > kMaxTotalPixels)
        return false;

    PixelArrayView v;
    MapDIBToPixelArray(v, m_workDIB);
    // Only an alpha strictly between 0 and 255 counts. A PNG with just fully clear and fully
    // opaque pixels gets no alpha plane, and its clear pixels show the background colour blended
    // in.
    bool partial = false;
    for (int32_t y = 0; y < H && !partial; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint8_t a = v(x, y).a;
            if (a != 0 && a != 255) {
                partial = true;
                break;
            }
        }
    // The alpha is copied out first because the reload below overwrites the scratch bitmap.
    std::vector<uint8_t> alphaCopy(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            alphaCopy[size_t(y) * W + x] = v(x, y).a;
    v.detach();
    ent.AlphaPlane.redim(0, 0, 0, 0);

    if (partial) {
        // When alpha effects are not wanted, the picture is decoded again so that its soft edges
        // blend into white rather than into the caller's background.
        if (inNoAlphaEffectsForPNG && !LoadImageBytesToDIB(bytes, m_workDIB, kWhite))
            return false;
        ent.AlphaPlane.redim(0, W - 1, 0, H - 1);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                ent.AlphaPlane(x, y) = alphaCopy[size_t(H - 1 - y) * W + x];
    }

    if (!ent.DIBXOR.CreateBlankDIB(W, H, 32, kWhite, false))
        return false;
    ent.DIBXOR.StretchPaintFromDIBtoDIB(m_workDIB, ent.DIBXOR, true);
    if (!ent.DIBAND.CreateBlankDIB(W, H, 1, kWhite, false))
        return false;
    ent.DIBXOR.setDIBhasAlpha(partial);
    m_workDIB.ClearUp();
    return true;
}

// Gives the number of colours that selects the pixel layout for 8 bits and below. A directory
// count of 0 falls back to the bit count: 4 bits give 16, more than 8 give -1. Any other count is
// raised to 2 or 16, so 1 becomes 2 and 8 becomes 16.
int16_t clsICO::ColorCountOfEntry(int32_t inIndex, int32_t inBitCount) const {
    const uint8_t c = m_Directory[size_t(inIndex)].bColorCount;
    if (c == 0) {
        if (inBitCount > 8)
            return -1;
        if (inBitCount == 0)
            return 256;
        if (inBitCount < 0)
            return 0;
        return int16_t(1 << inBitCount);
    }
    if (c == 2 || c == 16)
        return c;
    return c > 2 ? 16 : 2;
}

// A set mask bit becomes white, meaning transparent, and a clear bit black. Both sides have the
// bottom row first, so no flip is needed, and the fourth byte of the pixels is left as it was.
void clsICO::MaskBitsToDIB(const Array2D<uint8_t> &inMask, int32_t inWidth, int32_t inHeight, clsDIB &inDIB) {
    PixelArrayView v;
    MapDIBToPixelArray(v, inDIB);
    if (!v.attached())
        return;
    for (int32_t y = 0; y < inHeight && y < v.height(); ++y)
        for (int32_t x = 0; x < inWidth && x < v.width(); ++x) {
            const uint8_t c = inMask(x, y) ? 255 : 0;
            BGRA &p = v(x, y);
            p.b = p.g = p.r = c;
        }
    v.detach();
}

// Makes image and mask fit drawing by AND then XOR: where the mask is white, the background
// survives unchanged only if the image is black. How far it corrects depends on whether the image
// has one colour, two, or more, and on whether the mask is uniform. Both bitmaps may be changed in
// place.
void clsICO::RemoveDiscrepancy_Image_v_Mask2(clsDIB &inImage, clsDIB &inMask, bool inBPP01) {
    PixelArrayView img, msk;
    MapDIBToPixelArray(img, inImage);
    MapDIBToPixelArray(msk, inMask);
    if (!img.attached() || !msk.attached())
        return;
    const int32_t W = std::min(img.width(), msk.width()), H = std::min(img.height(), msk.height());
    if (W < 1 || H < 1)
        return;
    auto rgb = [](const BGRA &p) { return uint32_t(p.b) | (uint32_t(p.g) << 8) | (uint32_t(p.r) << 16); };
    const uint32_t first = rgb(img(0, 0));
    bool oneColor = true, twoColors = true, haveSecond = false;
    uint32_t second = 0;
    for (int32_t y = 0; y < H && twoColors; ++y) {
        bool stop = false;
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t c = rgb(img(x, y));
            if (c == first)
                continue;
            if (!haveSecond) {
                oneColor = false;
                // For a 1-bit image the second colour found settles the matter, so the scan stops
                // with twoColors still true.
                if (inBPP01) {
                    stop = true;
                    break;
                }
                second = c;
                haveSecond = true;
                continue;
            }
            if (c == second)
                continue;
            twoColors = false;
            stop = true;
            break;
        }
        if (stop)
            break;
    }
    constexpr uint32_t kW = 0xFFFFFF;
    // With three or more colours, any coloured pixel under a white mask is set to black and the
    // mask itself is left alone.
    if (!oneColor && !twoColors) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (rgb(msk(x, y)) == kW && rgb(img(x, y)) != 0) {
                    BGRA &p = img(x, y);
                    p.b = p.g = p.r = 0;
                }
        img.detach();
        msk.detach();
        return;
    }
    // With one or two colours the mask has to be examined first, since an entirely white one over
    // two colours is handled differently from a mixed one.
    const uint32_t m0 = rgb(msk(0, 0));
    bool uniform = true;
    for (int32_t y = 0; y < H && uniform; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (rgb(msk(x, y)) != m0) {
                uniform = false;
                break;
            }
    if (!uniform) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (rgb(msk(x, y)) == kW) {
                    BGRA &p = img(x, y);
                    p.b = p.g = p.r = 0;
                }
    } else if (!oneColor && m0 == kW) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (rgb(img(x, y)) == kW) {
                    BGRA &p = img(x, y);
                    p.b = p.g = p.r = 0;
                    BGRA &m = msk(x, y);
                    m.b = m.g = m.r = 0;
                }
    }
    img.detach();
    msk.detach();
}

// ---- checks -------------------------------------------------------------------------------------

int16_t clsICO::ValidIcons(const QString &inFileSpec) {
    const auto f = ReadIconFile(inFileSpec);
    return f ? ValidIcons(*f) : int16_t(0);
}

// The results are written only on success, so callers must set both variables beforehand to tell a
// failure.
void clsICO::ValidRealIcons(const QString &inFileSpec, int32_t &inFirst, int32_t &inTotal) {
    const auto f = ReadIconFile(inFileSpec);
    if (f)
        ValidRealIcons(*f, inFirst, inTotal);
}

void clsICO::ValidItemsPNG(const QString &inFileSpec, int32_t &inTotal) {
    const auto f = ReadIconFile(inFileSpec);
    if (f)
        ValidItemsPNG(*f, inTotal);
}

int16_t clsICO::ValidCursor(const QString &inFileSpec) {
    const auto f = ReadIconFile(inFileSpec);
    return f ? ValidCursor(*f) : int16_t(0);
}

// Returns the number of entries of an icon file, 0 if it is not valid, or 999 as soon as one entry
// is a PNG. So 999 is a marker and not a count. Every entry must have a known form, but size and
// offset are checked for the first one alone.
int16_t clsICO::ValidIcons(std::span<const uint8_t> inFile) {
    ICONDIR h;
    std::vector<ICONDIRENTRY> dir;
    if (!ReadHeaderAndDirectory(inFile, h, dir))
        return 0;
    if (h.idCount < 1 || h.idType != 1)
        return 0;
    bool png = false;
    for (const auto &e : dir) {
        const EntryForm f = ClassifyEntry(inFile, e.dwImageOffset);
        if (f == EntryForm::Invalid)
            return 0;
        if (f == EntryForm::PNG)
            png = true;
    }
    if (png)
        return 999;
    return (dir[0].dwBytesInRes > 0 && dir[0].dwImageOffset > 0) ? h.idCount : int16_t(0);
}

// Picks the preferred bitmap of an icon file: 32 x 32 first, then 48, 24 and 16, then whichever
// other size came first. inFirst is an index among all entries while inTotal counts bitmaps only:
// for a PNG, a 16 and a 32 the results are 2 and 2. An invalid entry ends the search with both
// outputs unchanged.
void clsICO::ValidRealIcons(std::span<const uint8_t> inFile, int32_t &inFirst, int32_t &inTotal) {
    ICONDIR h;
    std::vector<ICONDIRENTRY> dir;
    if (!ReadHeaderAndDirectory(inFile, h, dir))
        return;
    if (h.idCount < 1 || h.idType != 1)
        return;
    int32_t picked = -1, total = 0, pref = 0; // pref 0: none
    for (size_t i = 0; i < dir.size(); ++i) {
        const ICONDIRENTRY &e = dir[i];
        if (e.dwBytesInRes <= 0 || e.dwImageOffset <= 0)
            return;
        const EntryForm f = ClassifyEntry(inFile, e.dwImageOffset);
        if (f == EntryForm::Invalid)
            return;
        if (f == EntryForm::PNG)
            continue;
        ++total;
        gdi::BITMAPINFOHEADER bih;
        if (!ReadInfoHeader(inFile, e.dwImageOffset, bih))
            return;
        // The depth comes from the bitmap header and the size from the directory bytes.
        const int32_t b = int16_t(bih.biBitCount);
        const int32_t w = e.bWidth, hh = e.bHeight;
        const int32_t k = int32_t(i);
        if (w == 32 && hh == 32) {
            // Among entries of the size already chosen, a later one replaces the pick if it has 8
            // bits or more, so the last such entry wins, not the deepest.
            if (pref == 32) {
                if (b >= 8)
                    picked = k;
            } else {
                picked = k, pref = 32;
            }
        } else if (w == 48 && hh == 48) {
            if (pref == 48) {
                if (b >= 8)
                    picked = k;
            } else if (pref != 32) {
                picked = k, pref = 48;
            }
        } else if (w == 24 && hh == 24) {
            if (pref == 24) {
                if (b >= 8)
                    picked = k;
            } else if (pref == 0 || pref == 16) {
                picked = k, pref = 24;
            }
        } else if (w == 16 && hh == 16) {
            if (pref == 16) {
                if (b >= 8)
                    picked = k;
            } else if (pref == 0) {
                picked = k, pref = 16;
            }
        } else if (picked < 0) {
            picked = k;
        }
    }
    if (picked >= 0) {
        inFirst = picked;
        inTotal = total;
    }
}

void clsICO::ValidItemsPNG(std::span<const uint8_t> inFile, int32_t &inTotal) {
    ICONDIR h;
    std::vector<ICONDIRENTRY> dir;
    if (!ReadHeaderAndDirectory(inFile, h, dir))
        return;
    if (h.idCount < 1 || h.idType != 1)
        return;
    int32_t n = 0;
    for (const auto &e : dir) {
        if (e.dwBytesInRes <= 0 || e.dwImageOffset <= 0)
            return;
        const EntryForm f = ClassifyEntry(inFile, e.dwImageOffset);
        if (f == EntryForm::Invalid)
            return;
        if (f == EntryForm::PNG)
            ++n;
    }
    // Reaches the caller only when every entry was valid; an icon file without PNG images sets 0,
    // whereas an invalid one leaves inTotal alone.
    inTotal = n;
}

// Judges a cursor file by its first entry alone and does not look at the image data. A first entry
// with 0 in either size byte gives 0.
int16_t clsICO::ValidCursor(std::span<const uint8_t> inFile) {
    ICONDIR h;
    std::vector<ICONDIRENTRY> dir;
    if (!ReadHeaderAndDirectory(inFile, h, dir))
        return 0;
    if (h.idType != 2 || h.idCount < 1)
        return 0;
    const ICONDIRENTRY &e = dir[0];
    if (e.bWidth != 0 && e.bHeight != 0 && e.dwBytesInRes > 0 && e.dwImageOffset > 0)
        return h.idCount;
    return 0;
}

// ---- drawing and seeking ------------------------------------------------------------------------

bool clsICO::DrawIcon_To_DIB(clsDIB &inDIB, int16_t inIndex, int32_t inX, int32_t inY, bool inAlphaEffects) {
    if (inIndex < 0 || inIndex >= m_IconCount || size_t(inIndex) >= m_Entries.size())
        return false;
    IconEntryData &e = *m_Entries[size_t(inIndex)];
    if (e.IsIconPNG) {
        if (!e.ProcessedPNG || !e.DIBXOR.DIBhDIB())
            return false;
        if (!inDIB.CreateBlankDIB(e.DIBXOR.DIBWidth(), e.DIBXOR.DIBHeight(), 32, kWhite, false))
            return false;
        inDIB.PaintFromDIBtoDIB(e.DIBXOR, inDIB, 0, 0);
        return true;
    }
    if (e.Skipped || !e.DIBXOR.DIBhDIB() || !e.DIBAND.DIBhDIB() || !inDIB.DIBhDIB())
        return false;
    const int32_t w = e.DIBXOR.DIBWidth(), h = e.DIBXOR.DIBHeight();
    // The order matters: the AND clears the opaque pixels and keeps the background under a white
    // mask, then the XOR puts the colours into the cleared places. With the steps swapped the mask
    // would erase the colours just drawn.
    if (!gdi::BitBlt(inDIB.DIBhDC(), inX, inY, w, h, e.DIBAND.DIBhDC(), 0, 0, gdi::SRCAND))
        return false;
    if (!gdi::BitBlt(inDIB.DIBhDC(), inX, inY, w, h, e.DIBXOR.DIBhDC(), 0, 0, gdi::SRCINVERT))
        return false;
    if (inAlphaEffects && e.DIBXOR.DIBbpp() >= 24) {
        inDIB.setDIBhasAlpha(true);
        int32_t chess = 8, cutOff = 25;
        inDIB.Display_DIB_With_Alpha(inDIB, inDIB.DIBhDC(), inDIB.DIBBackColor(), false, false, chess,
                                     0xC0C0C0, 0xFFFFFF, cutOff);
    }
    return true;
}

// Copies the colours without applying the mask. A PNG goes to 0, 0 whatever position is given. An
// entry without a picture sets m_PropertyError, while a bad index or an undecoded PNG only returns
// false.
bool clsICO::DrawImage(gdi::HDC inHDC, int16_t inIndex, int32_t inX, int32_t inY) {
    if (inIndex < 0 || inIndex >= m_IconCount || size_t(inIndex) >= m_Entries.size())
        return false;
    IconEntryData &e = *m_Entries[size_t(inIndex)];
    if (e.IsIconPNG && !e.ProcessedPNG)
        return false;
    if (e.Skipped || !e.DIBXOR.DIBhDIB()) {
        m_PropertyError = true;
        return false;
    }
    const int32_t x = e.IsIconPNG ? 0 : inX, y = e.IsIconPNG ? 0 : inY;
    return gdi::BitBlt(inHDC, x, y, e.DIBXOR.DIBWidth(), e.DIBXOR.DIBHeight(), e.DIBXOR.DIBhDC(), 0, 0,
                       gdi::SRCCOPY);
}

// Follows the same rules as DrawImage, for the mask bitmap.
bool clsICO::DrawMask(gdi::HDC inHDC, int16_t inIndex, int32_t inX, int32_t inY) {
    if (inIndex < 0 || inIndex >= m_IconCount || size_t(inIndex) >= m_Entries.size())
        return false;
    IconEntryData &e = *m_Entries[size_t(inIndex)];
    if (e.IsIconPNG && !e.ProcessedPNG)
        return false;
    if (e.Skipped || !e.DIBAND.DIBhDIB()) {
        m_PropertyError = true;
        return false;
    }
    const int32_t x = e.IsIconPNG ? 0 : inX, y = e.IsIconPNG ? 0 : inY;
    return gdi::BitBlt(inHDC, x, y, e.DIBAND.DIBWidth(), e.DIBAND.DIBHeight(), e.DIBAND.DIBhDC(), 0, 0,
                       gdi::SRCCOPY);
}

// Finds the first bitmap of exactly this size and depth, passing over PNG and skipped entries. No
// match gives -1, but with no file loaded the answer is 0, so check the count first.
int16_t clsICO::SeekIcon(int32_t inW, int32_t inH, int32_t inBPP) const {
    if (m_IconCount < 1 || m_Entries.empty())
        return 0;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const IconEntryData &e = *m_Entries[i];
        if (e.IsIconPNG || e.Skipped)
            continue;
        if (e.DIBXOR.DIBWidth() == inW && e.DIBXOR.DIBHeight() == inH && e.IconBPP == inBPP)
            return int16_t(i);
    }
    return -1;
}

// Prefers the first match above 8 bits and otherwise takes the last match: sizes equal at 4, 8 and
// 24 bits give index 2, and without the 24-bit one index 1. With no match it returns 0, not -1 as
// SeekIcon does.
int16_t clsICO::SeekIcon_Size(int32_t inW, int32_t inH) const {
    if (m_IconCount < 1 || m_Entries.empty())
        return 0;
    int16_t last = -1;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const IconEntryData &e = *m_Entries[i];
        if (e.IsIconPNG || e.Skipped)
            continue;
        if (e.DIBXOR.DIBWidth() != inW || e.DIBXOR.DIBHeight() != inH)
            continue;
        if (e.IconBPP > 8)
            return int16_t(i);
        last = int16_t(i);
    }
    return last >= 0 ? last : int16_t(0);
}

// Copies one stored entry byte for byte from the file on disk, without decoding it and without
// regard to the file loaded in this object. Only icon files are accepted.
bool clsICO::SaveIcon_Per_OrigBytes(const QString &inDestFile, const QString &inFileSpec, int16_t inIndex,
                                    bool inAddBackIconHeader) {
    try {
        const auto f = ReadIconFile(inFileSpec);
        if (!f)
            return false;
        ICONDIR h;
        std::vector<ICONDIRENTRY> dir;
        if (!ReadHeaderAndDirectory(*f, h, dir))
            return false;
        if (h.idType != 1 || h.idCount < 1)
            return false;
        if (inIndex < 0 || inIndex >= h.idCount)
            return false;
        const ICONDIRENTRY &e = dir[size_t(inIndex)];
        const EntryForm form = ClassifyEntry(*f, e.dwImageOffset);
        if (form == EntryForm::Invalid)
            return false;
        // An entry reaching past the end of the file is refused, not shortened, because the
        // directory written below repeats its stated size.
        if (e.dwBytesInRes <= 0 || int64_t(e.dwImageOffset) + e.dwBytesInRes > int64_t(f->size()))
            return false;
        const auto data =
            std::span<const uint8_t>(*f).subspan(size_t(e.dwImageOffset), size_t(e.dwBytesInRes));
        io::ByteWriter w;
        // Bitmap data cannot stand alone as an icon file, so it always gets a header and a
        // one-entry directory. A PNG is a complete file by itself and gets them only on request.
        if (form == EntryForm::Bitmap || inAddBackIconHeader) {
            w.u16le(0);
            w.u16le(1);
            w.u16le(1);
            w.u8(e.bWidth);
            w.u8(e.bHeight);
            w.u8(e.bColorCount);
            w.u8(e.bReserved);
            w.u16le(e.wPlanes);
            w.u16le(e.wBitCount);
            w.i32le(e.dwBytesInRes);
            // The image follows 6 bytes of header and 16 of directory, so it starts at 22.
            w.i32le(22);
        }
        w.bytes(data);
        return sys::WriteFileAtomic(inDestFile, w.buffer());
    } catch (...) {
        return false;
    }
}

// ---- properties ---------------------------------------------------------------------------------

const IconEntryData *clsICO::EntryOrError(int16_t inIndex) const {
    if (inIndex < 0 || inIndex >= m_IconCount || size_t(inIndex) >= m_Entries.size()) {
        m_PropertyError = true;
        return nullptr;
    }
    m_PropertyError = false;
    return m_Entries[size_t(inIndex)].get();
}

const IconEntryData *clsICO::Entry(int16_t inIndex) const {
    return EntryOrError(inIndex);
}

// The bitmap belongs to the entry: the pointer ends with the next ClearUp or open. A PNG that was
// not decoded still gives a pointer, to a bitmap without a picture.
clsDIB *clsICO::DIBXOR(int16_t inIndex) {
    const IconEntryData *e = EntryOrError(inIndex);
    if (!e)
        return nullptr;
    if (e->Skipped) {
        m_PropertyError = true;
        return nullptr;
    }
    return &m_Entries[size_t(inIndex)]->DIBXOR;
}

clsDIB *clsICO::DIBAND(int16_t inIndex) {
    const IconEntryData *e = EntryOrError(inIndex);
    if (!e)
        return nullptr;
    if (e->Skipped) {
        m_PropertyError = true;
        return nullptr;
    }
    return &m_Entries[size_t(inIndex)]->DIBAND;
}

int32_t clsICO::IconWidth(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    if (!e)
        return kNoValue;
    // A skipped entry has no bitmap to measure, so it is reported as an error although its index
    // is valid.
    if (e->Skipped) {
        m_PropertyError = true;
        return kNoValue;
    }
    return e->DIBXOR.DIBWidth();
}

int32_t clsICO::IconHeight(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    if (!e)
        return kNoValue;
    if (e->Skipped) {
        m_PropertyError = true;
        return kNoValue;
    }
    return e->DIBXOR.DIBHeight();
}

// Unlike the size queries, this and the next three methods do not treat a skipped entry as an
// error and return whatever the entry holds.
int16_t clsICO::IconBPP(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e ? e->IconBPP : int16_t(kNoValue);
}

int16_t clsICO::IconColorDepth(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e ? e->IconColorDepth : int16_t(kNoValue);
}

int16_t clsICO::IDEBPP(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e ? e->IDEBPP : int16_t(kNoValue);
}

int16_t clsICO::IDEColorDepth(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e ? e->IDEColorDepth : int16_t(kNoValue);
}

// The size as the directory states it, which for a bitmap can be more than the file really holds.
int32_t clsICO::IconBytesInRes(int16_t inIndex) const {
    return EntryOrError(inIndex) ? m_Directory[size_t(inIndex)].dwBytesInRes : kNoValue;
}

int32_t clsICO::HotSpotX(int16_t inIndex) const {
    if (!EntryOrError(inIndex))
        return kNoValue;
    // Cursor files store the hotspot in the directory fields that hold planes and bit count in
    // icon files, so for icons the answer is 0.
    return m_Header.idType == 2 ? int32_t(m_Directory[size_t(inIndex)].wPlanes) : 0;
}

int32_t clsICO::HotSpotY(int16_t inIndex) const {
    if (!EntryOrError(inIndex))
        return kNoValue;
    return m_Header.idType == 2 ? int32_t(m_Directory[size_t(inIndex)].wBitCount) : 0;
}

// False can mean a bitmap or a bad index; m_PropertyError tells the two apart.
bool clsICO::IsIconPNG(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e && e->IsIconPNG;
}

bool clsICO::ProcessedPNG(int16_t inIndex) const {
    const IconEntryData *e = EntryOrError(inIndex);
    return e && e->ProcessedPNG;
}

// Copies the alpha plane, top row first, into an array the caller has already dimensioned: its
// upper bounds must equal the plane's and its lower bounds must not exceed them. It returns false
// for entries without a plane, such as those below 32 bits, and does not touch m_PropertyError.
bool clsICO::GetAlphaBytes(int16_t inIndex, Array2D<uint8_t> &inArr) const {
    if (inIndex < 0 || size_t(inIndex) >= m_Entries.size() || inIndex >= m_IconCount)
        return false;
    const Array2D<uint8_t> &src = m_Entries[size_t(inIndex)]->AlphaPlane;
    if (!inArr.dimensioned() || !src.dimensioned())
        return false;
    if (inArr.ubound(1) != src.ubound(1) || inArr.ubound(2) != src.ubound(2))
        return false;
    if (inArr.lbound(1) > src.lbound(1) || inArr.lbound(2) > src.lbound(2))
        return false;
    for (int32_t y = src.lbound(2); y <= src.ubound(2); ++y)
        for (int32_t x = src.lbound(1); x <= src.ubound(1); ++x)
            inArr(x, y) = src(x, y);
    return true;
}
