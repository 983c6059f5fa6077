#pragma once
// The byte model of a multi-image icon or cursor file: the 6-byte header, the 16-byte directory
// entries and every item's bytes exactly as stored. Lists, previews, saves and the editor's items
// are all taken from it; every change (insert, remove, reorder) is made in the model and written
// back whole in the contiguous layout: header, all entries, then the items back to back in entry
// order from offset 6 + 16 x count.
//
// The reader takes nothing on trust: the header, every entry and every item are read through the
// bounds-checked reader, each item's offset and byte count are checked against the bytes present
// before anything is allocated, and the total of the item sizes is limited (entries may share
// bytes, so a small file could otherwise ask for a huge amount of memory).
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct IconDirHeader {
    uint16_t idReserved = 0;
    uint16_t idType = 0; // 1 icon, 2 cursor
    int16_t idCount = 0; // a count word of 32768 or more is negative
};

struct IconDirEntry {
    uint8_t bWidth = 0;  // 0 stands for 256
    uint8_t bHeight = 0; // 0 stands for 256
    uint8_t bColorCount = 0;
    uint8_t bReserved = 0;
    uint16_t wPlanes = 0;   // cursor files: hotspot x
    uint16_t wBitCount = 0; // cursor files: hotspot y
    uint32_t dwBytesInRes = 0;
    uint32_t dwImageOffset = 0;
};

class MultiIconFile {
public:
    // Asked once when a bitmap item's byte count differs from the one its entry implies; true
    // proceeds (the rest of the file is then accepted untested), false refuses the file.
    using DiscrepancyQuestion = std::function<bool(const QString &inPrompt)>;

    // The most the reader takes of one file, all items together: the program's picture limit
    // (kPictureLimit's 25,000,000 pixels, each item counted by ItemPixels) and the bytes of those
    // pixels at 32 bits. Entries may share bytes: a directory naming one small item thousands of
    // times would otherwise hold, list and save gigabytes' worth of pictures.
    static constexpr int64_t kMaxTotalPixels = 25000000;
    static constexpr uint64_t kMaxTotalItemBytes = 4 * uint64_t(kMaxTotalPixels);

    IconDirHeader mHeader;
    std::vector<IconDirEntry> mEntries;
    std::vector<std::vector<uint8_t>> mItemBytes;

    int32_t Count() const { return int32_t(mEntries.size()); }
    bool Empty() const { return mEntries.empty(); }
    // Erases the entries and items and sets idCount to 0.
    void Discard();

    // Reads and checks the file; false (model discarded) for a missing, short or bad file, or when
    // the question was answered No. Nothing is shown except through inAsk.
    bool ReadIconFileDirectory(const QString &inFileSpec, const DiscrepancyQuestion &inAsk);
    bool ReadFromBytes(std::span<const uint8_t> inBytes, const DiscrepancyQuestion &inAsk);

    // The whole model as a file: header, entries and items back to back, as held (no offset is
    // computed: call SetContiguousOffsets after a change).
    std::vector<uint8_t> FileBytes() const;
    // Writes FileBytes() to the file through a temporary file and a rename: a failed write leaves
    // the old file as it was.
    bool WriteMultiItemFile(const QString &inFileSpec) const;

    // Sets idCount and every dwImageOffset to the contiguous layout.
    void SetContiguousOffsets();
    bool IsContiguous() const;

    // Changes of the model, each followed by SetContiguousOffsets. False (nothing changed) for a
    // position out of range, an empty item, or a file that would hold more than 32767 items.
    bool InsertItem(int32_t inPosition, const IconDirEntry &inEntry, std::vector<uint8_t> inBytes);
    bool RemoveItem(int32_t inIndex);
    // inOrder lists every old index once, in the new order.
    bool Reorder(const std::vector<int32_t> &inOrder);

    // A one-item file of item inIndex: type 2 when inIsCursorFile, else 1; the entry as held with
    // offset 22; the item's bytes unchanged. Empty for an index out of range.
    std::vector<uint8_t> SingleItemBytes(int32_t inIndex, bool inIsCursorFile) const;
    bool SaveItemToSingleFile(int32_t inIndex, const QString &inFileSpec, bool inIsCursorFile) const;

    // Kinds of item, from the item's own bytes.
    static bool IsPNGItem(std::span<const uint8_t> inItem);
    static bool IsBitmapItem(std::span<const uint8_t> inItem); // first 4 bytes, signed, at most 100
    // The IHDR width and height of a PNG item (full 32-bit values); false when it is not one.
    static bool PNGItemSize(std::span<const uint8_t> inItem, uint32_t &outWidth, uint32_t &outHeight);
    // The pixels an item takes as a picture: the size its own header states (a PNG's IHDR, a
    // bitmap's width and half its height), at most an icon item's 256 x 256 (no reader decodes more);
    // none for an item too short to state one.
    static int64_t ItemPixels(std::span<const uint8_t> inItem);
    // The byte count a bitmap item of entry inEntry and bit count inBitCount must have.
    static int32_t ExpectedBitmapBytes(const IconDirEntry &inEntry, int32_t inBitCount);
    // The entry's colour count for a bit count (-1 above 256 colours).
    static int32_t EntryColorCount(const IconDirEntry &inEntry, int32_t inBitCount);
    static QString DiscrepancyPrompt(int32_t inIndex, int64_t inExpected, uint32_t inCoded);
};
