/*
 * Turns the bytes of an icon or cursor file into a header, a list of entries and a list of item
 * bytes, and turns these back into a file. Reading goes in passes over the same bytes: the header,
 * the entries with their ranges, the pixel total, the copying, and last a test of the copied
 * items. Index i means the same image in both lists, so every edit changes the two together and
 * then lays out the offsets anew. Writing takes the offsets as they are held.
 */
#include "codecs/icons/MultiIconFile.h"

#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "platform/gdi/PixelLimit.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <algorithm>
#include <cstring>

// The class header spells the number out without including PixelLimit.h; a change to one of the
// two alone stops the build here.
static_assert(MultiIconFile::kMaxTotalPixels == kPictureLimit.maxPixels);

namespace {

constexpr uint8_t kPNGSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kHeaderBytes = 6, kEntryBytes = 16;

// The offset comes in as an argument, so a one-item file can store 22 while the held entry keeps
// its own offset.
void PutEntry(io::ByteWriter &w, const IconDirEntry &e, uint32_t inOffset) {
    w.u8(e.bWidth);
    w.u8(e.bHeight);
    w.u8(e.bColorCount);
    w.u8(e.bReserved);
    w.u16le(e.wPlanes);
    w.u16le(e.wBitCount);
    w.u32le(e.dwBytesInRes);
    w.u32le(inOffset);
}

} // namespace

// Leaves idReserved and idType alone; the two readers reset the whole header themselves.
void MultiIconFile::Discard() {
    mEntries.clear();
    mItemBytes.clear();
    mHeader.idCount = 0;
}

bool MultiIconFile::IsPNGItem(std::span<const uint8_t> inItem) {
    io::ByteReader r(inItem);
    // Signature, chunk length and chunk type make 16 bytes, with IHDR as the first chunk. The
    // state of the reader is tested before the compares, so a short item never reaches them.
    const auto sig = r.bytes(8);
    r.skip(4);
    const auto type = r.bytes(4);
    return r.ok() && std::memcmp(sig.data(), kPNGSignature, 8) == 0 &&
           std::memcmp(type.data(), "IHDR", 4) == 0;
}

bool MultiIconFile::IsBitmapItem(std::span<const uint8_t> inItem) {
    io::ByteReader r(inItem);
    const int32_t v = r.i32le();
    // The value is signed, so 0xFFFFFFFF reads as -1 and counts as a bitmap.
    return r.ok() && v <= 100;
}

bool MultiIconFile::PNGItemSize(std::span<const uint8_t> inItem, uint32_t &outWidth, uint32_t &outHeight) {
    if (!IsPNGItem(inItem))
        return false;
    io::ByteReader r(inItem);
    // The IHDR data starts after 8 signature bytes, 4 of length and 4 of type. PNG stores its
    // numbers with the high byte first.
    r.seek(16);
    const uint32_t w = r.u32be(), h = r.u32be();
    if (r.failed())
        return false;
    outWidth = w, outHeight = h;
    return true;
}

int64_t MultiIconFile::ItemPixels(std::span<const uint8_t> inItem) {
    int64_t w = 0, h = 0;
    uint32_t pw = 0, ph = 0;
    if (PNGItemSize(inItem, pw, ph)) {
        w = pw, h = ph;
    } else {
        io::ByteReader r(inItem);
        r.skip(4);
        w = r.i32le();
        // The height in an icon's bitmap header covers the colour rows and the mask rows, so 16 x
        // 32 is a picture of 16 x 16.
        h = r.i32le() / 2;
        if (r.failed())
            return 0;
    }
    if (w < 1 || h < 1)
        return 0;
    // Each side is limited before the multiplication: two PNG sides near 4,294,967,295 would
    // overflow 64 signed bits.
    return std::min(std::min(w, gdi::kIconItemLimit.maxSide) * std::min(h, gdi::kIconItemLimit.maxSide),
                    gdi::kIconItemLimit.maxPixels);
}

int32_t MultiIconFile::EntryColorCount(const IconDirEntry &inEntry, int32_t inBitCount) {
    ICONDIRENTRY e;
    e.bColorCount = inEntry.bColorCount;
    const int32_t c = GetEntryColorCount({e}, 0, inBitCount);
    return c > 256 ? -1 : c;
}

int32_t MultiIconFile::ExpectedBitmapBytes(const IconDirEntry &inEntry, int32_t inBitCount) {
    return CalcIconEntryBytesByColors(EntryColorCount(inEntry, inBitCount), inBitCount, inEntry.bWidth,
                                      inEntry.bHeight);
}

QString MultiIconFile::DiscrepancyPrompt(int32_t inIndex, int64_t inExpected, uint32_t inCoded) {
    return QStringLiteral(
               "Discrepancy found in coded figure in icon directory entry.\r\n(Index %1   %2 coded "
               "as %3)\r\n\r\nProceed still?\r\n")
        .arg(inIndex)
        .arg(inExpected)
        .arg(inCoded);
}

bool MultiIconFile::ReadIconFileDirectory(const QString &inFileSpec, const DiscrepancyQuestion &inAsk) {
    // Emptied before the file is opened, so a missing file does not leave the items of an earlier
    // one behind.
    Discard();
    mHeader = {};
    const auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return false;
    return ReadFromBytes(*bytes, inAsk);
}

bool MultiIconFile::ReadFromBytes(std::span<const uint8_t> inBytes, const DiscrepancyQuestion &inAsk) {
    // The model is cleared before the first byte is read, so inBytes must not point into this
    // object's own mItemBytes.
    Discard();
    mHeader = {};
    io::ByteReader r(inBytes);
    IconDirHeader h;
    h.idReserved = r.u16le();
    h.idType = r.u16le();
    h.idCount = r.i16le();
    if (r.failed() || h.idCount < 1 || (h.idType != 1 && h.idType != 2))
        return false;
    mHeader = h;
    const size_t count = size_t(h.idCount);
    // The whole directory must be present before the entries are allocated: 1,000 entries need
    // 16,000 bytes after the header.
    if (!r.has(count * kEntryBytes)) {
        Discard();
        return false;
    }
    std::vector<IconDirEntry> entries(count);
    // Entries may share bytes, so their sum can pass 32 bits even when the file is small.
    uint64_t total = 0;
    for (IconDirEntry &e : entries) {
        e.bWidth = r.u8();
        e.bHeight = r.u8();
        e.bColorCount = r.u8();
        e.bReserved = r.u8();
        e.wPlanes = r.u16le();
        e.wBitCount = r.u16le();
        e.dwBytesInRes = r.u32le();
        e.dwImageOffset = r.u32le();
        total += e.dwBytesInRes;
        // Every item must lie wholly within the file, and the items together stay within the limit,
        // before a single item byte is allocated.
        if (e.dwBytesInRes == 0 || r.at(e.dwImageOffset, e.dwBytesInRes).empty() ||
            total > kMaxTotalItemBytes) {
            Discard();
            return false;
        }
    }
    // The pictures the items make, before any of them is copied.
    int64_t pixels = 0;
    for (const IconDirEntry &e : entries) {
        // An item shared by several entries counts once for each of them, since each entry gets
        // its own copy.
        pixels += ItemPixels(r.at(e.dwImageOffset, e.dwBytesInRes));
        if (pixels > kMaxTotalPixels) {
            Discard();
            return false;
        }
    }
    std::vector<std::vector<uint8_t>> items;
    items.reserve(count);
    for (const IconDirEntry &e : entries) {
        const auto s = r.at(e.dwImageOffset, e.dwBytesInRes);
        items.emplace_back(s.begin(), s.end());
    }
    // The model is filled before the items are tested, so each refusal from here on has to discard
    // it again.
    mEntries = std::move(entries);
    mItemBytes = std::move(items);

    for (size_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> item(mItemBytes[i]);
        io::ByteReader ir(item);
        const int32_t v = ir.i32le();
        if (ir.failed()) {
            Discard();
            return false;
        }
        // The first four bytes tell the kinds apart: a plain bitmap header begins with its own
        // size, 40, while the PNG signature reads as a number above a billion.
        if (v > 100) {
            if (!IsPNGItem(item)) {
                Discard();
                return false;
            }
            continue;
        }
        // The bit count follows the header size, width, height (4 bytes each) and planes (2). Its
        // low byte is enough for depths up to 32.
        ir.seek(14);
        const int32_t bitCount = ir.u8();
        if (ir.failed()) {
            Discard();
            return false;
        }
        const IconDirEntry &e = mEntries[i];
        const int32_t expected = ExpectedBitmapBytes(e, bitCount);
        // The sign is tested before the cast, which would turn -1 into 4,294,967,295.
        if (expected >= 0 && uint32_t(expected) == e.dwBytesInRes)
            continue;
        // With no question function set, a discrepancy refuses the file.
        if (inAsk && inAsk(DiscrepancyPrompt(int32_t(i), expected, e.dwBytesInRes)))
            break; // accepted: the items after this one are not tested
        Discard();
        return false;
    }
    return true;
}

std::vector<uint8_t> MultiIconFile::FileBytes() const {
    io::ByteWriter w;
    size_t total = kHeaderBytes + kEntryBytes * mEntries.size();
    for (const auto &item : mItemBytes)
        total += item.size();
    w.reserve(total);
    w.u16le(mHeader.idReserved);
    w.u16le(mHeader.idType);
    w.u16le(uint16_t(mHeader.idCount));
    for (const IconDirEntry &e : mEntries)
        PutEntry(w, e, e.dwImageOffset);
    for (size_t i = 0; i < mEntries.size() && i < mItemBytes.size(); ++i) {
        const auto &item = mItemBytes[i];
        // Exactly dwBytesInRes bytes of each item, as the entry says.
        const size_t n = std::min<size_t>(item.size(), mEntries[i].dwBytesInRes);
        w.bytes(std::span<const uint8_t>(item.data(), n));
        // An item shorter than its entry says is filled up with zeros, which keeps the items after
        // it at their offsets: 90 bytes held under an entry of 100 get 10 zeros.
        for (size_t k = n; k < mEntries[i].dwBytesInRes; ++k)
            w.u8(0);
    }
    return std::move(w.buffer());
}

bool MultiIconFile::WriteMultiItemFile(const QString &inFileSpec) const {
    if (mEntries.empty() || mEntries.size() != mItemBytes.size())
        return false;
    return sys::WriteFileAtomic(inFileSpec, FileBytes());
}

void MultiIconFile::SetContiguousOffsets() {
    mHeader.idCount = int16_t(mEntries.size());
    // Three items of 100, 200 and 50 bytes start at 6 + 48 = 54, then at 154 and 354.
    uint32_t offset = uint32_t(kHeaderBytes + kEntryBytes * mEntries.size());
    for (IconDirEntry &e : mEntries) {
        e.dwImageOffset = offset;
        offset += e.dwBytesInRes;
    }
}

bool MultiIconFile::IsContiguous() const {
    if (mHeader.idCount != int16_t(mEntries.size()))
        return false;
    // Summed in 64 bits, so a total past 4 GB cannot wrap round and match a stored offset.
    uint64_t offset = kHeaderBytes + kEntryBytes * mEntries.size();
    for (const IconDirEntry &e : mEntries) {
        if (e.dwImageOffset != offset)
            return false;
        offset += e.dwBytesInRes;
    }
    return true;
}

bool MultiIconFile::InsertItem(int32_t inPosition, const IconDirEntry &inEntry,
                               std::vector<uint8_t> inBytes) {
    // A position equal to Count() appends. 32767 is the largest count the signed idCount can hold.
    if (inPosition < 0 || inPosition > Count() || inBytes.empty() || Count() >= 32767 ||
        inBytes.size() > kMaxTotalItemBytes)
        return false;
    IconDirEntry e = inEntry;
    // Taken from the bytes themselves, whatever the caller's entry said.
    e.dwBytesInRes = uint32_t(inBytes.size());
    mEntries.insert(mEntries.begin() + inPosition, e);
    mItemBytes.insert(mItemBytes.begin() + inPosition, std::move(inBytes));
    SetContiguousOffsets();
    return true;
}

// The last remaining item can be removed too; WriteMultiItemFile then refuses the empty model.
bool MultiIconFile::RemoveItem(int32_t inIndex) {
    if (inIndex < 0 || inIndex >= Count())
        return false;
    mEntries.erase(mEntries.begin() + inIndex);
    mItemBytes.erase(mItemBytes.begin() + inIndex);
    SetContiguousOffsets();
    return true;
}

bool MultiIconFile::Reorder(const std::vector<int32_t> &inOrder) {
    if (inOrder.size() != mEntries.size())
        return false;
    // The order is checked in full before anything moves. Equal length, indexes in range and no
    // repeats make it a permutation; a repeated index would otherwise pick up an item already
    // moved out. {2, 0, 1} puts old item 2 first.
    std::vector<bool> seen(inOrder.size(), false);
    for (const int32_t k : inOrder) {
        if (k < 0 || size_t(k) >= inOrder.size() || seen[size_t(k)])
            return false;
        seen[size_t(k)] = true;
    }
    std::vector<IconDirEntry> entries;
    std::vector<std::vector<uint8_t>> items;
    entries.reserve(inOrder.size());
    items.reserve(inOrder.size());
    for (const int32_t k : inOrder) {
        entries.push_back(mEntries[size_t(k)]);
        items.push_back(std::move(mItemBytes[size_t(k)]));
    }
    mEntries = std::move(entries);
    mItemBytes = std::move(items);
    SetContiguousOffsets();
    return true;
}

std::vector<uint8_t> MultiIconFile::SingleItemBytes(int32_t inIndex, bool inIsCursorFile) const {
    if (inIndex < 0 || inIndex >= Count() || size_t(inIndex) >= mItemBytes.size())
        return {};
    const IconDirEntry &e = mEntries[size_t(inIndex)];
    const auto &item = mItemBytes[size_t(inIndex)];
    io::ByteWriter w;
    w.reserve(kHeaderBytes + kEntryBytes + item.size());
    w.u16le(0);
    w.u16le(inIsCursorFile ? 2 : 1);
    w.u16le(1);
    IconDirEntry one = e;
    // The byte count is set to the bytes that follow; the other fields, a cursor's hotspot among
    // them, stay as held.
    one.dwBytesInRes = uint32_t(item.size());
    PutEntry(w, one, uint32_t(kHeaderBytes + kEntryBytes));
    w.bytes(item);
    return std::move(w.buffer());
}

bool MultiIconFile::SaveItemToSingleFile(int32_t inIndex, const QString &inFileSpec,
                                         bool inIsCursorFile) const {
    const auto bytes = SingleItemBytes(inIndex, inIsCursorFile);
    if (bytes.empty())
        return false;
    return sys::WriteFileAtomic(inFileSpec, bytes);
}
