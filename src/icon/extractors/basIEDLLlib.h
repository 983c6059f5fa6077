#pragma once
// The library icon extractor's access to the resources of an executable or library: the library
// mapped as a data file (our own PE reader), the three enumeration callbacks and the resource record
// list they fill, the resolution of a record into a lookup, the group directories and their items,
// the one-image icon or cursor files built from resources, the multi-image file of a whole group, the
// list lines and their reading, and the icon drawn from a one-image file. Resource bytes are outside
// bytes: every directory, header and hotspot is read through ByteReader and a short one fails its item.
#include "core/basGDIProc.h" // SwapLongBytes
#include "core/clsDIB.h"
#include "platform/sys/PeResources.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The group directory: header and entries as the resource stores them.
struct GroupDirHeader {
    uint16_t idReserved = 0;
    uint16_t idType = 0;
    int16_t idCount = 0;
};
struct GroupDirEntry {
    uint8_t bWidth = 0, bHeight = 0, bColorCount = 0, bReserved = 0;
    uint16_t wPlanes = 0, wBitCount = 0;
    uint32_t dwBytesInRes = 0;
    uint16_t nID = 0;
};
// One line of the list on show. Record numbers and positions are 32-bit: a large library has more
// than 32767 records.
struct IndividualRow {
    int32_t ListPos = 0;
    int32_t RecordNumber = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BPP = 0;
};

// ---- module data ---------------------------------------------------------------------------------
extern bool gResIconsOption;                      // "Icons" chosen (else "Cursors")
extern bool gResGroupPass;                        // the type enumeration collects groups
extern bool gResIndividualPass;                   // ... or single images
extern std::unique_ptr<sys::PeModule> gResModule; // the library as data; empty when none
extern QStringList gResTypeTexts;
extern QStringList gResNameTexts;
extern std::vector<uint16_t> gResLanguages;
extern std::vector<uint8_t> gResBytes;
extern std::vector<GroupDirEntry> gGroupEntries;
extern std::vector<uint8_t> gIndividualFileBytes;
extern std::vector<std::shared_ptr<clsDIB>> gItemPictures;
extern std::vector<IndividualRow> gIndividualRows;
// One record per icon group of the open library.
struct LibGroupRecord {
    QString Path;
    bool Flag = false;
};
extern std::vector<LibGroupRecord> gLibGroupRecords;
// The row (from 1) picked in the thumbnail window; 0 when it closed without a pick.
extern int32_t gThumbnailPick;

// ---- the library and the enumeration --------------------------------------------------------------
// LoadLibraryEx as a data file into gResModule: false (and none mapped) for a file that is no PE image.
bool LoadLibraryAsDataFile(const QString &inPath);
// Frees the library once and empties the record list.
void ReleaseLibrary();
void ReleaseRecords();

bool EnumResTypeProc(const sys::PeModule *inModule, const sys::ResId &inType);
bool EnumResNameProc(const sys::PeModule *inModule, const sys::ResId &inType, const sys::ResId &inName);
bool EnumResLangProc(const sys::PeModule *inModule, const sys::ResId &inType, const sys::ResId &inName,
                     uint16_t inLanguage);
// The platform's enumeration calls, each calling its callback synchronously in directory order.
void EnumResourceTypesA(const sys::PeModule *inModule);
void EnumResourceNamesA(const sys::PeModule *inModule, const sys::ResId &inType);
void EnumResourceLanguagesA(const sys::PeModule *inModule, const sys::ResId &inType,
                            const sys::ResId &inName);

QString ResourceIdToString(const sys::ResId &inId);
QString ResourceTypeName(int32_t inTypeId, const QString &inTypeText);

int32_t RecordCount();
// Record n (1-based) as the arguments of a lookup; false for a number outside the list.
bool ResolveRecord(int32_t inRecord, sys::ResId &outType, sys::ResId &outName, uint16_t &outLanguage);

// FindResourceEx .. SizeofResource into outBytes: the size, or 0 (outBytes unchanged) when the
// resource is missing, empty or outside the file.
int32_t LoadResourceBytes(std::vector<uint8_t> &outBytes, const sys::ResId &inName, const sys::ResId &inType,
                          uint16_t inLanguage);

// ---- groups ---------------------------------------------------------------------------------------
// The directory of group record n; false when it cannot be read or is shorter than its count says.
bool ReadGroupDirectory(int32_t inRecord, GroupDirHeader &outHeader, std::vector<GroupDirEntry> &outEntries);
// The image of a group item (type 3, the entry's id, the group's language) into outBytes.
int32_t ReadGroupItemImage(int32_t inRecord, const GroupDirEntry &inEntry, std::vector<uint8_t> &outBytes);
bool IsPNGImage(std::span<const uint8_t> inImage);
// Width, height and bit depth of an item: from the entry for a PNG, else from the image's header;
// false for a BMP-format image shorter than its header.
bool ItemSizeOf(const GroupDirEntry &inEntry, std::span<const uint8_t> inImage, int32_t &outWidth,
                int32_t &outHeight, int32_t &outBPP);
// Whether the pictures of all the entries of group record n together stay within the program's
// picture limit, and the group's file within those pixels' bytes at 32 bits (MultiIconFile's limits
// of one icon file, each item counted by MultiIconFile::ItemPixels). A directory may name one small
// item thousands of times; such a group is not built or saved whole: it counts as a group that
// cannot be read.
bool GroupWithinPictureLimit(int32_t inRecord, const std::vector<GroupDirEntry> &inEntries);
// ListIconGroups without its window: the items over every group that reads. A group whose directory
// or any of whose items cannot be read (missing, outside the file, shorter than its count or than an
// image header), or which is beyond the picture limit (GroupWithinPictureLimit), counts nothing, and
// its record number goes to outUnreadable (ascending) when given.
int32_t CountGroupItems(std::vector<int32_t> *outUnreadable = nullptr);
// Removes the records of the given numbers (ascending, from 1) from the record list; the later
// records move up.
void DropRecords(const std::vector<int32_t> &inRecords);
// "101, APPICON, 101 (1031)": the name texts of the given records, with the language where another
// record has the same name; at most inMax names, then ", ...".
QString RecordNamesText(const std::vector<int32_t> &inRecords, int32_t inMax);

// The library and its records taken aside while another file is tried, and put back when that fails.
struct LibraryState {
    std::unique_ptr<sys::PeModule> module;
    QStringList typeTexts, nameTexts;
    std::vector<uint16_t> languages;
    bool groupPass = false, individualPass = false;
};
// Moves the library and its records out, leaving none mapped and the record list empty.
LibraryState TakeLibrary();
// Frees whatever is mapped now and puts the state back.
void RestoreLibrary(LibraryState &&inState);
int32_t SeekIconIndexInGroup(int32_t inGroupIndex, int32_t inW, int32_t inH, int32_t inBPP);

// ---- files built from resources -----------------------------------------------------------------
struct ItemImage {
    std::vector<uint8_t> file; // a one-image .ico or .cur (header, one entry, image at 22)
    int32_t width = 0, height = 0, colors = -1, bpp = 0;
    bool isPNG = false;
};
// The colour count of a bit depth: 2, 16, 256 or -1.
int32_t ColorsOfBPP(int32_t inBPP);
// The one-image file of group item i from its image bytes; the group entry's first 12 bytes with
// offset 22. outMessage gets the byte-count message when a BMP-format image's length differs from
// what its header needs (false then).
bool BuildGroupItemFile(const GroupDirEntry &inEntry, std::span<const uint8_t> inImage, ItemImage &outItem,
                        QString &outMessage);
// The one-image file of individual record n (type 3 with Icons, 1 with Cursors); false when the
// resource cannot be read, a cursor is shorter than its hotspot or an image shorter than its header.
bool FormIndividualFile(int32_t inRecord, ItemImage &outItem);
// The bit depth an individual PNG gets in its entry (4, 8, 24 or 32), 0 when it cannot be decoded or
// states more than an icon item's 256 x 256 (then it is not decoded).
int16_t PNGItemBitDepth(std::span<const uint8_t> inPNG);
// The rebuilt 16-byte entry of a BMP-format item.
void WriteRebuiltEntry(std::vector<uint8_t> &ioFile, int32_t inWidth, int32_t inHeight, int32_t inBPP,
                       int32_t inColors, uint32_t inBytes, uint32_t inOffset);
// The whole group as one multi-image icon file: every item read first, counts and offsets from the
// real lengths; nothing when a directory or item cannot be read, or the group is beyond the picture
// limit.
std::optional<std::vector<uint8_t>> BuildGroupMultiIconFile(int32_t inRecord);
// One item of a group as its own file: a one-image .ico (or .cur) with the rebuilt entry, or a PNG
// item's stream alone.
std::optional<std::vector<uint8_t>> BuildGroupItemSaveFile(int32_t inRecord, int32_t inItem);

// ---- list lines -----------------------------------------------------------------------------------
QString ItemDescription(int32_t inBPP, bool inIsPNG);
// "Ref 0001  \t8 BPP\t256 - Color\t      032 x 032" (group: six blanks) or four blanks (individuals).
QString ListLine(int32_t inNumber, int32_t inBPP, bool inIsPNG, int32_t inWidth, int32_t inHeight,
                 bool inGroupItem);
// The whole number after "Ref " of a line; false when there is none.
bool ReadLineNumber(const QString &inLine, int32_t &outNumber);
// The size at the end of a line ("016 x 016"); false when it is unreadable.
bool ReadLineSize(const QString &inLine, int32_t &outWidth, int32_t &outHeight);

// ---- drawing --------------------------------------------------------------------------------------
// The picture of a PNG item decoded over white at its own size; nothing when it does not decode, or
// when it states more than an icon item's 256 x 256, which is refused before anything is decoded.
std::shared_ptr<clsDIB> PNGItemPicture(std::span<const uint8_t> inPNG);
// The icon of a one-image file as the platform draws it over a background (0x00BBGGRR): 32-bit
// pixels pre-blended where the file holds exactly one 32-bit image, then drawn with mask and alpha.
// Nothing when no icon can be made. The caller's bytes are not changed.
std::shared_ptr<clsDIB> IconResourceToPicture(std::span<const uint8_t> inFile, int32_t inBackColor);

// ---- saving ---------------------------------------------------------------------------------------
// "Ref0007_32x32_8.ico", "Ref0012_256x256.png", "Ref0003_32x32_1.cur": a listed individual's file
// name (the reference with four digits up to 9999, the whole number beyond).
QString ListedIndividualFileName(int32_t inRef, const ItemImage &inItem, bool inIconsOption);
// Writes the listed individuals (their record numbers) into a folder ending in "/", each file whole
// through a temporary name; returns the number of files written.
int32_t SaveListedIndividuals(const QString &inFolder, const std::vector<int32_t> &inRefs,
                              bool inIconsOption);
// The base name of the separate save: a trailing ".ico" in any letter case removed.
QString SeparateSaveBaseName(const QString &inChosen);
// "icons_016x016_4_0.ico" or "icons_256x256_2.png".
QString SeparateItemFileName(const QString &inBase, int32_t inWidth, int32_t inHeight, int32_t inBPP,
                             bool inIsPNG, int32_t inIndex);
// Writes every item of group record n to its own file; returns the number written, counting in
// outSkipped the items whose size is unusable and in outFailed those whose bytes cannot be read. A
// group beyond the picture limit writes nothing, as one whose directory cannot be read.
int32_t SaveGroupItemsSeparately(int32_t inRecord, const QString &inBase, int32_t &outSkipped,
                                 int32_t &outFailed);

// The extractor's one sort of texts (the distinct sizes of its filter): a selection sort ignoring
// letter case, in place; equal texts keep the first found as the smallest. Returns the array.
QStringList &sortStrArrayOne(QStringList &inArr);
