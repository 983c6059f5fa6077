/*
 * Reads icon and cursor resources out of a PE module and turns them into standalone files, list
 * lines and pictures. A type, name and language enumeration appends records to three parallel
 * lists; later calls take a 1-based record number, resolve it through those lists and look the
 * bytes up in gResModule. So the module has to be loaded, a pass flag set and the enumeration run
 * before a record number means anything. Group functions read the directory first and then fetch
 * its items by id in the record's language. TakeLibrary and RestoreLibrary move the module, the
 * records and the pass flags aside and back together.
 */
#include "icon/extractors/basIEDLLlib.h"

#include "codecs/icons/IconDrawing.h"
#include "codecs/icons/IconItemPNG.h"
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO.h"
#include "core/basGDIProc.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <cmath>

// Picks the icon or the cursor type in EnumResTypeProc and the type word in
// BuildGroupItemSaveFile. TakeLibrary does not carry it, so it keeps its value while libraries are
// swapped.
bool gResIconsOption = true;
// When both pass flags are set the group pass wins; when neither is set the enumeration records
// nothing.
bool gResGroupPass = false;
bool gResIndividualPass = false;
std::unique_ptr<sys::PeModule> gResModule;
// Element k of this list, of gResNameTexts and of gResLanguages together make record k + 1. The
// three must grow, shrink and be cleared together, because RecordCount looks at the languages
// alone.
QStringList gResTypeTexts;
QStringList gResNameTexts;
std::vector<uint16_t> gResLanguages;
std::vector<uint8_t> gResBytes;
std::vector<GroupDirEntry> gGroupEntries;
std::vector<uint8_t> gIndividualFileBytes;
std::vector<std::shared_ptr<clsDIB>> gItemPictures;
std::vector<IndividualRow> gIndividualRows;
std::vector<LibGroupRecord> gLibGroupRecords;
int32_t gThumbnailPick = 0;

namespace {

constexpr uint16_t kRtCursor = 1, kRtIcon = 3, kRtGroupCursor = 12, kRtGroupIcon = 14;

// Reverses ResourceIdToString: a decimal text up to 65535 becomes a numeric id, anything else a
// name. "101" gives id 101, while "APPICON" and "70000" give names.
sys::ResId IdOfText(const QString &inText) {
    bool ok = false;
    const uint32_t v = inText.toUInt(&ok);
    if (ok && v <= 0xFFFF)
        return sys::ResId::Id(uint16_t(v));
    return sys::ResId::Name(inText);
}

// Writes the low byte first whatever the host's byte order, as icon files need: 0x0102 goes out as
// 02 01.
void PutU16(std::vector<uint8_t> &f, uint16_t v) {
    f.push_back(uint8_t(v));
    f.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t> &f, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f.push_back(uint8_t(v >> (8 * i)));
}

// Three digits is a minimum, not a limit: 16 gives "016" and 1024 stays "1024".
QString Digits3(int32_t v) {
    return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
}

} // namespace

// ---- the library and the enumeration --------------------------------------------------------------

bool LoadLibraryAsDataFile(const QString &inPath) {
    // The assignment frees the module held before, even when the load fails and leaves null. The
    // records are not touched, and since the enumeration only appends, old ones have to be cleared
    // before a new run.
    gResModule = sys::PeModule::LoadAsDataFile(inPath);
    return gResModule != nullptr;
}

void ReleaseRecords() {
    gResTypeTexts.clear();
    gResNameTexts.clear();
    gResLanguages.clear();
}

void ReleaseLibrary() {
    ReleaseRecords();
    gResModule.reset();
}

// Named types are passed over, because the icon and cursor types are numeric. It returns true for
// an unwanted type as well, since false would end the whole enumeration.
bool EnumResTypeProc(const sys::PeModule *inModule, const sys::ResId &inType) {
    if (inType.isString)
        return true;
    uint16_t keep = 0;
    if (gResGroupPass)
        keep = gResIconsOption ? kRtGroupIcon : kRtGroupCursor;
    else if (gResIndividualPass)
        keep = gResIconsOption ? kRtIcon : kRtCursor;
    // Zero means that no pass is set. With Icons chosen and the group pass on, only type 14 goes
    // on to the names; with Cursors and the individual pass, only type 1.
    if (keep && inType.id == keep)
        EnumResourceNamesA(inModule, inType);
    return true;
}

bool EnumResNameProc(const sys::PeModule *, const sys::ResId &inType, const sys::ResId &inName) {
    // The languages come from gResModule and not from the module argument, so the enumeration has
    // to be started on the loaded library itself.
    EnumResourceLanguagesA(gResModule.get(), inType, inName);
    return true;
}

// One record is made for each language, not for each name: a name stored in two languages gives
// two records with equal name texts. RecordNamesText relies on this when it adds the language.
bool EnumResLangProc(const sys::PeModule *, const sys::ResId &inType, const sys::ResId &inName,
                     uint16_t inLanguage) {
    gResTypeTexts << ResourceIdToString(inType);
    gResNameTexts << ResourceIdToString(inName);
    gResLanguages.push_back(inLanguage);
    return true;
}

void EnumResourceTypesA(const sys::PeModule *inModule) {
    if (!inModule)
        return;
    for (const sys::ResId &t : inModule->Types())
        if (!EnumResTypeProc(inModule, t))
            break;
}

void EnumResourceNamesA(const sys::PeModule *inModule, const sys::ResId &inType) {
    if (!inModule)
        return;
    for (const sys::ResId &n : inModule->Names(inType))
        if (!EnumResNameProc(inModule, inType, n))
            break;
}

void EnumResourceLanguagesA(const sys::PeModule *inModule, const sys::ResId &inType,
                            const sys::ResId &inName) {
    if (!inModule)
        return;
    for (uint16_t l : inModule->Languages(inType, inName))
        if (!EnumResLangProc(inModule, inType, inName, l))
            break;
}

QString ResourceIdToString(const sys::ResId &inId) {
    return inId.isString ? inId.name : QString::number(inId.id);
}

QString ResourceTypeName(int32_t inTypeId, const QString &inTypeText) {
    switch (inTypeId) {
    case 1:
        return QStringLiteral("Single Cursor");
    case 2:
        return QStringLiteral("Bitmap Image");
    case 3:
        return QStringLiteral("Single Icon");
    case 4:
        return QStringLiteral("Menu Resources");
    case 5:
        return QStringLiteral("Dialog Box");
    case 6:
        return QStringLiteral("String");
    case 7:
        return QStringLiteral("Font Directory");
    case 8:
        return QStringLiteral("Font Resources");
    case 9:
        return QStringLiteral("Accelerator Table");
    case 10:
        return QStringLiteral("RC Data (Application Defined)");
    case 11:
        return QStringLiteral("Message Table");
    case 12:
        return QStringLiteral("Group Cursor");
    case 14:
        return QStringLiteral("Group Icon");
    case 16:
        return QStringLiteral("Version Info");
    case 17:
        return QStringLiteral("Include for Dialog Definition");
    case 19:
        return QStringLiteral("Plug and Play Resources");
    case 20:
        return QStringLiteral("VXD");
    case 21:
        return QStringLiteral("Animated Cursor");
    case 22:
        return QStringLiteral("Animated Icon");
    case 23:
        return QStringLiteral("HTML Document");
    default:
        // A number without a label of its own keeps the caller's text with the number behind it:
        // "DATA" and 240 give "DATA (240)".
        return inTypeText + QStringLiteral(" (") + QString::number(inTypeId) + QStringLiteral(")");
    }
}

int32_t RecordCount() {
    return int32_t(gResLanguages.size());
}

bool ResolveRecord(int32_t inRecord, sys::ResId &outType, sys::ResId &outName, uint16_t &outLanguage) {
    if (inRecord < 1 || inRecord > RecordCount())
        return false;
    // Record numbers start at 1 and the lists at 0, so record 1 is element 0. The range test above
    // covers the two text lists only because they are as long as the language list.
    const size_t k = size_t(inRecord - 1);
    outType = IdOfText(gResTypeTexts[qsizetype(k)]);
    outName = IdOfText(gResNameTexts[qsizetype(k)]);
    outLanguage = gResLanguages[k];
    return true;
}

// The name comes before the type here, while Find takes the type first; both are ResId, so the
// compiler would not notice a swap.
int32_t LoadResourceBytes(std::vector<uint8_t> &outBytes, const sys::ResId &inName, const sys::ResId &inType,
                          uint16_t inLanguage) {
    if (!gResModule)
        return 0;
    auto data = gResModule->Find(inType, inName, inLanguage);
    // The size is returned as int32_t, so anything larger is refused instead of wrapping to a
    // negative number. Zero can stand for failure because empty data is refused too.
    if (!data || data->empty() || data->size() > size_t(INT32_MAX))
        return 0;
    outBytes.assign(data->begin(), data->end());
    return int32_t(outBytes.size());
}

// ---- groups ---------------------------------------------------------------------------------------

bool ReadGroupDirectory(int32_t inRecord, GroupDirHeader &outHeader, std::vector<GroupDirEntry> &outEntries) {
    sys::ResId type, name;
    uint16_t lang = 0;
    // Cleared before the first test, so a caller that reuses its vector never sees the entries of
    // an earlier group after a failure.
    outEntries.clear();
    if (!ResolveRecord(inRecord, type, name, lang))
        return false;
    std::vector<uint8_t> dir;
    if (LoadResourceBytes(dir, name, type, lang) == 0)
        return false;
    io::ByteReader r(dir);
    outHeader.idReserved = r.u16le();
    outHeader.idType = r.u16le();
    outHeader.idCount = r.i16le();
    if (r.failed())
        return false;
    // An entry in the resource takes 14 bytes, against 16 in an icon file: it ends in a 2-byte
    // item id where the file has a 4-byte offset. A directory of two entries thus needs 6 + 2 * 14
    // = 34 bytes.
    for (int32_t i = 0; i < outHeader.idCount; ++i) {
        GroupDirEntry e;
        e.bWidth = r.u8();
        e.bHeight = r.u8();
        e.bColorCount = r.u8();
        e.bReserved = r.u8();
        e.wPlanes = r.u16le();
        e.wBitCount = r.u16le();
        e.dwBytesInRes = r.u32le();
        e.nID = r.u16le();
        if (r.failed()) {
            outEntries.clear();
            return false; // shorter than its count
        }
        outEntries.push_back(e);
    }
    return true;
}

int32_t ReadGroupItemImage(int32_t inRecord, const GroupDirEntry &inEntry, std::vector<uint8_t> &outBytes) {
    sys::ResId type, name;
    uint16_t lang = 0;
    if (!ResolveRecord(inRecord, type, name, lang))
        return 0;
    // The record only supplies the language; the item is found by the id in the directory entry.
    // An entry taken from another group would therefore be looked up in the wrong language without
    // any error.
    return LoadResourceBytes(outBytes, sys::ResId::Id(inEntry.nID), sys::ResId::Id(kRtIcon), lang);
}

// Compares the first four bytes of the PNG signature (137, then "PNG"). The callers treat every
// other image as BMP format, and a PNG that passes here may still fail to decode.
bool IsPNGImage(std::span<const uint8_t> inImage) {
    return inImage.size() >= 4 && inImage[0] == 137 && inImage[1] == 80 && inImage[2] == 78 &&
           inImage[3] == 71;
}

bool ItemSizeOf(const GroupDirEntry &inEntry, std::span<const uint8_t> inImage, int32_t &outWidth,
                int32_t &outHeight, int32_t &outBPP) {
    if (IsPNGImage(inImage)) {
        // A byte cannot hold 256, so icon directories store it as 0.
        outWidth = inEntry.bWidth ? inEntry.bWidth : 256;
        outHeight = inEntry.bHeight ? inEntry.bHeight : 256;
        outBPP = inEntry.wBitCount;
        return true;
    }
    // Follows the bitmap header: its size (4 bytes, skipped), width, height, planes (2, skipped),
    // bit count. Those reads end at byte 16, so the test for 40 is what guarantees a whole header.
    // The outputs are set only after it.
    io::ByteReader r(inImage);
    r.skip(4);
    const int32_t w = r.i32le();
    const int32_t h = r.i32le();
    r.skip(2);
    const uint16_t bpp = r.u16le();
    if (r.failed() || inImage.size() < 40)
        return false;
    outWidth = w;
    // The stored height counts the colour rows and the mask rows together: 32 x 64 in the header
    // is a 32 x 32 icon.
    outHeight = h / 2;
    outBPP = bpp;
    return true;
}

bool GroupWithinPictureLimit(int32_t inRecord, const std::vector<GroupDirEntry> &inEntries) {
    sys::ResId type, name;
    uint16_t lang = 0;
    if (!gResModule || !ResolveRecord(inRecord, type, name, lang))
        return false;
    // The sums are 64-bit so that many large items cannot overflow them before the comparison. An
    // id named a thousand times is counted a thousand times, because each entry becomes an image
    // of its own in the group's file.
    int64_t pixels = 0;
    uint64_t bytes = 6 + 16 * uint64_t(inEntries.size()); // the group's file: header and directory too
    for (const GroupDirEntry &e : inEntries) {
        // A missing item adds nothing and does not fail the group here; the callers find it when
        // they fetch the items.
        if (auto data = gResModule->Find(sys::ResId::Id(kRtIcon), sys::ResId::Id(e.nID), lang)) {
            pixels += MultiIconFile::ItemPixels(*data);
            bytes += data->size();
        }
        if (pixels > MultiIconFile::kMaxTotalPixels || bytes > MultiIconFile::kMaxTotalItemBytes)
            return false;
    }
    return true;
}

int32_t CountGroupItems(std::vector<int32_t> *outUnreadable) {
    if (outUnreadable)
        outUnreadable->clear();
    if (!gResModule)
        return 0;
    // Treats each record as a group, so the list must come from a group pass. With groups of 6 and
    // 4 items, the second having one missing item, the result is 6 and outUnreadable holds 2.
    int32_t total = 0;
    for (int32_t n = 1; n <= RecordCount(); ++n) {
        GroupDirHeader h;
        std::vector<GroupDirEntry> entries;
        bool reads = ReadGroupDirectory(n, h, entries);
        // Each item must be readable in the group's language and at least as long as its header;
        // its bytes need no copy to tell.
        for (size_t i = 0; reads && i < entries.size(); ++i) {
            auto data = gResModule->Find(sys::ResId::Id(kRtIcon), sys::ResId::Id(entries[i].nID),
                                         gResLanguages[size_t(n - 1)]);
            int32_t w = 0, hh = 0, bpp = 0;
            reads = data && !data->empty() && ItemSizeOf(entries[i], *data, w, hh, bpp);
        }
        reads = reads && GroupWithinPictureLimit(n, entries);
        if (!reads) {
            if (outUnreadable)
                outUnreadable->push_back(n);
            continue;
        }
        total += int32_t(entries.size());
    }
    return total;
}

// The numbers must be distinct as well as ascending. After record 2 is removed the former record 3
// carries that number, so a second 2 in the input would remove it too.
void DropRecords(const std::vector<int32_t> &inRecords) {
    // From the last to the first, so that the numbers still to come stay where they were.
    for (auto it = inRecords.rbegin(); it != inRecords.rend(); ++it) {
        const int32_t n = *it;
        if (n < 1 || n > RecordCount())
            continue;
        gResTypeTexts.removeAt(n - 1);
        gResNameTexts.removeAt(n - 1);
        gResLanguages.erase(gResLanguages.begin() + (n - 1));
    }
}

QString RecordNamesText(const std::vector<int32_t> &inRecords, int32_t inMax) {
    QStringList names;
    for (int32_t n : inRecords) {
        if (n < 1 || n > RecordCount())
            continue;
        // Tested before a name is added, so the dots appear only when a further valid record
        // exists: with inMax 2, two records give "A, B" and three give "A, B, ...". Numbers
        // outside the list do not use up the limit.
        if (int32_t(names.size()) >= inMax) {
            names << QStringLiteral("...");
            break;
        }
        const QString &name = gResNameTexts[n - 1];
        // Counts over the whole record list and not just the given records, so a name is told
        // apart by language even when its twin is not among those shown.
        if (gResNameTexts.count(name) > 1)
            names << name + QStringLiteral(" (") + QString::number(gResLanguages[size_t(n - 1)]) +
                         QLatin1Char(')');
        else
            names << name;
    }
    return names.join(QStringLiteral(", "));
}

LibraryState TakeLibrary() {
    LibraryState s;
    s.module = std::move(gResModule);
    s.typeTexts = std::move(gResTypeTexts);
    s.nameTexts = std::move(gResNameTexts);
    s.languages = std::move(gResLanguages);
    // The flags are copied and not cleared, so the chosen pass stays in force while another file
    // is tried.
    s.groupPass = gResGroupPass;
    s.individualPass = gResIndividualPass;
    ReleaseLibrary(); // the moved-from lists and handle: empty and none for certain
    return s;
}

void RestoreLibrary(LibraryState &&inState) {
    // Clears what the attempt left behind before the saved state moves in. The state is emptied by
    // the moves, so it can be restored only once.
    ReleaseLibrary();
    gResModule = std::move(inState.module);
    gResTypeTexts = std::move(inState.typeTexts);
    gResNameTexts = std::move(inState.nameTexts);
    gResLanguages = std::move(inState.languages);
    gResGroupPass = inState.groupPass;
    gResIndividualPass = inState.individualPass;
}

// Takes a 1-based record number but returns a 0-based item index, that of the first item matching
// in width, height and depth. An item that cannot be loaded ends the search with -1, while one
// shorter than its header is passed over.
int32_t SeekIconIndexInGroup(int32_t inGroupIndex, int32_t inW, int32_t inH, int32_t inBPP) {
    GroupDirHeader h;
    std::vector<GroupDirEntry> entries;
    if (!ReadGroupDirectory(inGroupIndex, h, entries))
        return -1;
    std::vector<uint8_t> image;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (ReadGroupItemImage(inGroupIndex, entries[i], image) == 0)
            return -1;
        int32_t w = 0, hh = 0, bpp = 0;
        if (ItemSizeOf(entries[i], image, w, hh, bpp) && w == inW && hh == inH && bpp == inBPP)
            return int32_t(i);
    }
    return -1;
}

// ---- files built from resources -----------------------------------------------------------------

int32_t ColorsOfBPP(int32_t inBPP) {
    switch (inBPP) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    // Depths such as 24 and 32 have no colour count to state; WriteRebuiltEntry turns the -1 into
    // a 0 in the entry.
    default:
        return -1;
    }
}

bool BuildGroupItemFile(const GroupDirEntry &inEntry, std::span<const uint8_t> inImage, ItemImage &outItem,
                        QString &outMessage) {
    outMessage.clear();
    outItem = ItemImage{};
    const size_t n = inImage.size();
    // The 22 bytes are the file header (6) and one directory entry (16), which also makes 22 the
    // image's offset. The upper bound keeps the finished length within int32_t.
    if (n == 0 || n > size_t(INT32_MAX) - 22)
        return false;
    if (!ItemSizeOf(inEntry, inImage, outItem.width, outItem.height, outItem.bpp))
        return false;
    outItem.isPNG = IsPNGImage(inImage);
    if (!outItem.isPNG) {
        const int32_t need = CalcIconEntryBytesByBPP(outItem.bpp, outItem.width, outItem.height);
        // A BMP-format image has to match the length its header calls for exactly, longer or
        // shorter. On a mismatch outItem already holds the size and depth but its file is still
        // empty, so the return value decides whether it can be used.
        if (int64_t(n) != int64_t(need)) {
            io::ByteReader r(inImage);
            // Offset 20 of the bitmap header is its image size field, after 4 + 4 + 4 + 2 + 2 + 4
            // bytes. ItemSizeOf has already made sure of 40 bytes, so this read cannot run short.
            r.seek(20);
            const uint32_t sizeImage = r.u32le();
            outMessage = QStringLiteral("Length of bytes array: ") + QString::number(n + 22) +
                         QStringLiteral("   v   ") + QStringLiteral("Bytes required: ") +
                         QString::number(int64_t(need) + 22) + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("For info:  IDE dwBytesInRes ") +
                         QString::number(inEntry.dwBytesInRes) + QStringLiteral(",  BIH biSizeImage ") +
                         QString::number(sizeImage);
            return false;
        }
    }
    outItem.colors = ColorsOfBPP(outItem.bpp);
    std::vector<uint8_t> &f = outItem.file;
    f.reserve(n + 22);
    // Reserved word 0, type 1 for an icon, one image. The fields after it repeat the group entry
    // up to its byte count, and the offset 22 takes the place of the item id.
    PutU16(f, 0);
    PutU16(f, 1);
    PutU16(f, 1);
    f.push_back(inEntry.bWidth);
    f.push_back(inEntry.bHeight);
    f.push_back(inEntry.bColorCount);
    f.push_back(inEntry.bReserved);
    PutU16(f, inEntry.wPlanes);
    PutU16(f, inEntry.wBitCount);
    PutU32(f, inEntry.dwBytesInRes);
    PutU32(f, 22);
    f.insert(f.end(), inImage.begin(), inImage.end());
    return true;
}

int16_t PNGItemBitDepth(std::span<const uint8_t> inPNG) {
    clsDIB dib;
    bool alphaInUse = false;
    if (!LoadPNGItemToDIB(inPNG, dib, alphaInUse, gdi::kIconItemLimit, 0xFFFFFF))
        return 0;
    const int64_t count = int64_t(dib.DIBWidth()) * dib.DIBHeight();
    const uint8_t *p = dib.DIBBitsPtr();
    // One partly transparent pixel settles the depth at 32, since lower depths have only a one-bit
    // mask for transparency. Alpha 0 and 255 can be expressed by that mask and so do not force it.
    for (int64_t k = 0; k < count; ++k) {
        const uint8_t a = p[4 * k + 3];
        if (a > 0 && a < 255)
            return 32;
    }
    const int32_t bpp = dib.BPPperActualDIB(dib, true);
    // Any other depth is raised to 32, so a decoded picture that needs 1 bit is reported as 32.
    // Zero stays reserved for a picture that did not decode.
    return int16_t(bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32 ? bpp : 32);
}

bool FormIndividualFile(int32_t inRecord, ItemImage &outItem) {
    sys::ResId type, name;
    uint16_t lang = 0;
    if (!ResolveRecord(inRecord, type, name, lang))
        return false;
    std::vector<uint8_t> res;
    if (LoadResourceBytes(res, name, type, lang) == 0)
        return false;
    // A single cursor resource starts with two 16-bit hotspot values before its image and an icon
    // resource does not. The image therefore starts at byte 4 for a cursor and at byte 0 for an
    // icon.
    const bool cursor = !type.isString && type.id == kRtCursor;
    io::ByteReader r(res);
    uint16_t hotX = 0, hotY = 0;
    if (cursor) {
        hotX = r.u16le();
        hotY = r.u16le();
        if (r.failed())
            return false; // shorter than its hotspot
    }
    const size_t imageAt = r.pos();
    const std::span<const uint8_t> image = std::span<const uint8_t>(res).subspan(imageAt);
    ItemImage item;
    item.isPNG = IsPNGImage(image);
    int32_t planesOrX = 1, bitsOrY = 0;
    if (item.isPNG) {
        io::ByteReader p(image);
        // In a PNG the width and height are big-endian at offset 16, behind the signature (8), the
        // chunk length (4) and the chunk type (4).
        p.seek(16);
        const uint32_t w = p.u32be();
        const uint32_t h = p.u32be();
        if (p.failed())
            return false;
        // Only the low 16 bits are used, and zero there becomes 256.
        item.width = (w & 0xFFFF) == 0 ? 256 : int32_t(w & 0xFFFF);
        item.height = (h & 0xFFFF) == 0 ? 256 : int32_t(h & 0xFFFF);
        item.bpp = PNGItemBitDepth(image);
        bitsOrY = item.bpp;
        if (cursor) {
            // In a cursor file the entry's planes and bit count fields hold the hotspot's x and y
            // instead, so the real values must not be written there.
            planesOrX = hotX;
            bitsOrY = hotY;
        }
    } else {
        io::ByteReader b(image);
        b.skip(4);
        const int32_t w = b.i32le();
        const int32_t h = b.i32le();
        const uint16_t planes = b.u16le();
        const uint16_t bits = b.u16le();
        if (b.failed() || image.size() < 40)
            return false; // shorter than its header
        item.width = int32_t(int16_t(w & 0xFFFF));
        // Halved because the header's height includes the mask, as in ItemSizeOf; a result of zero
        // becomes 256 below.
        item.height = int32_t(int16_t(h & 0xFFFF)) / 2;
        item.bpp = bits;
        item.colors = ColorsOfBPP(bits);
        planesOrX = cursor ? hotX : planes;
        bitsOrY = cursor ? hotY : bits;
    }
    if (item.width == 0)
        item.width = 256;
    if (item.height == 0)
        item.height = 256;
    std::vector<uint8_t> &f = item.file;
    f.reserve(image.size() + 22);
    PutU16(f, 0);
    PutU16(f, cursor ? 2 : 1);
    PutU16(f, 1);
    // For other images the cast wraps 256 to 0, which is how the entry states 256; 48 stays 48.
    // The colour byte is 0 for 8 bits because 256 colours do not fit in it.
    f.push_back(item.isPNG ? 0 : uint8_t(item.width));
    f.push_back(item.isPNG ? 0 : uint8_t(item.height));
    f.push_back(item.isPNG ? 0 : uint8_t(item.bpp == 1 ? 2 : (item.bpp == 4 ? 16 : 0)));
    f.push_back(0);
    PutU16(f, uint16_t(planesOrX));
    PutU16(f, uint16_t(bitsOrY));
    PutU32(f, uint32_t(image.size()));
    PutU32(f, 22);
    f.insert(f.end(), image.begin(), image.end());
    // The caller's item is replaced only now, so a false return leaves it as it was.
    outItem = std::move(item);
    return true;
}

// Builds the entry from the image's own values instead of the group's. A 32 x 32 image with 4 bits
// gives 32, 32, 16, 0, then planes 1 and bit count 4; at 256 x 256 with 32 bits the first four
// bytes are all 0.
void WriteRebuiltEntry(std::vector<uint8_t> &ioFile, int32_t inWidth, int32_t inHeight, int32_t inBPP,
                       int32_t inColors, uint32_t inBytes, uint32_t inOffset) {
    ioFile.push_back(uint8_t(inWidth >= 256 ? 0 : inWidth));
    ioFile.push_back(uint8_t(inHeight >= 256 ? 0 : inHeight));
    ioFile.push_back(uint8_t(inBPP < 8 && inColors >= 2 && inColors <= 16 ? inColors : 0));
    ioFile.push_back(0);
    PutU16(ioFile, 1);
    PutU16(ioFile, uint16_t(inBPP));
    PutU32(ioFile, inBytes);
    PutU32(ioFile, inOffset);
}

std::optional<std::vector<uint8_t>> BuildGroupMultiIconFile(int32_t inRecord) {
    GroupDirHeader h;
    std::vector<GroupDirEntry> entries;
    if (!ReadGroupDirectory(inRecord, h, entries) || entries.empty() ||
        !GroupWithinPictureLimit(inRecord, entries))
        return std::nullopt;
    // Every item first: a file is written whole or not at all. The items are taken from the
    // library's bytes as they lie, not copied one by one: an item named many times is held once.
    sys::ResId type, name;
    uint16_t lang = 0;
    if (!ResolveRecord(inRecord, type, name, lang))
        return std::nullopt;
    // These spans point into the bytes of gResModule, so the library must not be released or
    // replaced until the images have been appended below.
    std::vector<std::span<const uint8_t>> images(entries.size());
    uint64_t total = 6 + 16 * uint64_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto data = gResModule->Find(sys::ResId::Id(kRtIcon), sys::ResId::Id(entries[i].nID), lang);
        if (!data || data->empty())
            return std::nullopt;
        images[i] = *data;
        total += images[i].size();
    }
    // Offsets in an icon file are 32-bit. With the total checked first, neither the lengths nor
    // the running offset below can wrap.
    if (total > uint64_t(UINT32_MAX))
        return std::nullopt;
    std::vector<uint8_t> f;
    f.reserve(size_t(total));
    PutU16(f, h.idReserved);
    PutU16(f, h.idType);
    PutU16(f, uint16_t(entries.size()));
    // The first image follows the whole directory: with three entries at 6 + 48 = 54. Each offset
    // is the sum of the lengths before it, so the images must be appended in exactly the order of
    // the entries.
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const GroupDirEntry &e = entries[i];
        const uint32_t len = uint32_t(images[i].size());
        // A PNG keeps the size and depth of its group entry, which is where ItemSizeOf reads them
        // too. Its length and offset still come from the real data, not from dwBytesInRes.
        if (IsPNGImage(images[i])) {
            f.push_back(e.bWidth);
            f.push_back(e.bHeight);
            f.push_back(e.bColorCount);
            f.push_back(e.bReserved);
            PutU16(f, e.wPlanes);
            PutU16(f, e.wBitCount);
            PutU32(f, len);
            PutU32(f, offset);
        } else {
            int32_t w = 0, hh = 0, bpp = 0;
            if (!ItemSizeOf(e, images[i], w, hh, bpp))
                return std::nullopt;
            WriteRebuiltEntry(f, w, hh, bpp, ColorsOfBPP(bpp), len, offset);
        }
        offset += len;
    }
    for (const auto &img : images)
        f.insert(f.end(), img.begin(), img.end());
    return f;
}

std::optional<std::vector<uint8_t>> BuildGroupItemSaveFile(int32_t inRecord, int32_t inItem) {
    GroupDirHeader h;
    std::vector<GroupDirEntry> entries;
    if (!ReadGroupDirectory(inRecord, h, entries) || inItem < 0 || size_t(inItem) >= entries.size())
        return std::nullopt;
    std::vector<uint8_t> image;
    if (ReadGroupItemImage(inRecord, entries[size_t(inItem)], image) == 0)
        return std::nullopt;
    // A PNG stream is a complete file by itself, so it goes out without the 22 bytes of icon
    // header.
    if (IsPNGImage(image))
        return image;
    int32_t w = 0, hh = 0, bpp = 0;
    if (!ItemSizeOf(entries[size_t(inItem)], image, w, hh, bpp))
        return std::nullopt;
    std::vector<uint8_t> f;
    f.reserve(image.size() + 22);
    PutU16(f, 0);
    // The type word tells the two file kinds apart: 1 is an icon, 2 a cursor.
    PutU16(f, gResIconsOption ? 1 : 2);
    PutU16(f, 1);
    WriteRebuiltEntry(f, w, hh, bpp, ColorsOfBPP(bpp), uint32_t(image.size()), 22);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}

// ---- list lines -----------------------------------------------------------------------------------

QString ItemDescription(int32_t inBPP, bool inIsPNG) {
    if (inIsPNG)
        return QStringLiteral("(..PNG..)");
    switch (inBPP) {
    case 1:
        return QStringLiteral("2 - Color");
    case 4:
        return QStringLiteral("16 - Color");
    case 8:
        return QStringLiteral("256 - Color");
    case 32:
        return QStringLiteral("With Alpha");
    default:
        return QStringLiteral("True-Color");
    }
}

// ReadLineNumber and ReadLineSize read these lines back. The leading "Ref ", the tab before the
// size and the " x " between the numbers have to stay as they are, or both must change with them.
QString ListLine(int32_t inNumber, int32_t inBPP, bool inIsPNG, int32_t inWidth, int32_t inHeight,
                 bool inGroupItem) {
    const QString ref = QStringLiteral("%1").arg(inNumber, 4, 10, QLatin1Char('0'));
    return QStringLiteral("Ref ") + ref + QStringLiteral("  \t") + QString::number(inBPP) +
           QStringLiteral(" BPP\t") + ItemDescription(inBPP, inIsPNG) + QLatin1Char('\t') +
           QString(inGroupItem ? 6 : 4, QLatin1Char(' ')) + Digits3(inWidth) + QStringLiteral(" x ") +
           Digits3(inHeight);
}

bool ReadLineNumber(const QString &inLine, int32_t &outNumber) {
    if (!inLine.startsWith(QStringLiteral("Ref ")))
        return false;
    // Scans from just behind "Ref " to the first character that is no digit: "Ref 0012" followed
    // by blanks gives 12. Without a digit the text is empty and the conversion fails. The 64-bit
    // value lets a number beyond int32_t be refused instead of cut.
    qsizetype end = 4;
    while (end < inLine.size() && inLine[end].isDigit())
        ++end;
    bool ok = false;
    const qlonglong v = inLine.mid(4, end - 4).toLongLong(&ok);
    if (!ok || v < 0 || v > INT32_MAX)
        return false;
    outNumber = int32_t(v);
    return true;
}

bool ReadLineSize(const QString &inLine, int32_t &outWidth, int32_t &outHeight) {
    const qsizetype x = inLine.lastIndexOf(QStringLiteral(" x "));
    if (x < 0)
        return false;
    // The width lies between the last tab before " x " and the " x " itself, and trimming removes
    // the four or six blanks. Without a tab the index is -1 and the width is read from the line's
    // start. The conversion is decimal, so "032" is 32.
    const qsizetype tab = inLine.lastIndexOf(QLatin1Char('\t'), x);
    bool okW = false, okH = false;
    const int w = inLine.mid(tab + 1, x - tab - 1).trimmed().toInt(&okW);
    const int h = inLine.mid(x + 3).trimmed().toInt(&okH);
    if (!okW || !okH)
        return false;
    outWidth = w;
    outHeight = h;
    return true;
}

// ---- drawing --------------------------------------------------------------------------------------

std::shared_ptr<clsDIB> PNGItemPicture(std::span<const uint8_t> inPNG) {
    clsDIB work;
    bool alpha = false;
    if (!LoadPNGItemToDIB(inPNG, work, alpha, gdi::kIconItemLimit, 0xFFFFFF) || work.DIBhDC() == 0)
        return nullptr;
    // The decoded picture is copied into a new 32-bit DIB, so the result does not depend on the
    // work DIB, which ends with this function.
    auto pic = std::make_shared<clsDIB>();
    if (!pic->CreateBlankDIB(work.DIBWidth(), work.DIBHeight(), 32, 0xFFFFFF))
        return nullptr;
    gdi::BitBlt(pic->DIBhDC(), 0, 0, work.DIBWidth(), work.DIBHeight(), work.DIBhDC(), 0, 0, gdi::SRCCOPY);
    return pic;
}

std::shared_ptr<clsDIB> IconResourceToPicture(std::span<const uint8_t> inFile, int32_t inBackColor) {
    if (inFile.empty())
        return nullptr;
    std::vector<uint8_t> copy(inFile.begin(), inFile.end());
    io::ByteReader r(copy);
    // Byte 26 is the width in the bitmap header: 22 bytes of file header and entry, then the
    // header's own 4-byte size.
    r.seek(26);
    const int32_t w = r.i32le();
    const int32_t h = r.i32le() / 2;
    r.skip(2);
    const uint16_t bpp = r.u16le();
    // The blending needs the pixels at a known place, so the length must match one 32-bit image
    // exactly. Any other file, a PNG item included, is drawn from its unchanged bytes.
    if (r.ok() && bpp == 32 && w > 0 && h > 0 &&
        int64_t(copy.size()) == 22 + int64_t(CalcIconEntryBytesByBPP(32, w, h))) {
        // The background has red in its lowest byte, while the pixels lie as blue, green, red,
        // alpha. That is why px[0] is mixed with bgB and px[2] with bgR.
        const float bgR = float(inBackColor & 0xFF), bgG = float((inBackColor >> 8) & 0xFF),
                    bgB = float((inBackColor >> 16) & 0xFF);
        const int64_t count = int64_t(w) * h;
        // The first pixel is at 62, after the 22 bytes and the 40-byte bitmap header, and its
        // alpha at 65. The second condition keeps that last byte inside the buffer.
        for (int64_t k = 0; k < count && size_t(65 + 4 * k) < copy.size(); ++k) {
            uint8_t *px = &copy[size_t(62 + 4 * k)];
            const uint8_t a = px[3];
            if (a == 0 || a == 255)
                continue;
            const float f = float(a) / 255.0f;
            const float g = 1.0f - f;
            // Weights the pixel by its alpha and the background by the rest: a black pixel with
            // alpha 128 over white becomes 255 * (127 / 255) = 127. The alpha byte itself is not
            // changed.
            px[0] = uint8_t(std::nearbyint(bgB * g + float(px[0]) * f));
            px[1] = uint8_t(std::nearbyint(bgG * g + float(px[1]) * f));
            px[2] = uint8_t(std::nearbyint(bgR * g + float(px[2]) * f));
        }
    }
    clsICO ico;
    if (!ico.OpenICOBytes(copy, 1, true, false, false, false, inBackColor) || ico.IconCount() < 1)
        return nullptr;
    auto dib = std::make_shared<clsDIB>();
    const int32_t iw = ico.IconWidth(0), ih = ico.IconHeight(0);
    if (iw <= 0 || ih <= 0 || !dib->CreateBlankDIB(iw, ih, 32, inBackColor))
        return nullptr;
    if (!DrawIconEntryAsPlatform(ico, 0, dib->DIBhDC(), iw, ih, 0, true, true))
        return nullptr;
    return dib;
}

// ---- saving ---------------------------------------------------------------------------------------

QString ListedIndividualFileName(int32_t inRef, const ItemImage &inItem, bool inIconsOption) {
    QString name = QStringLiteral("Ref") + QStringLiteral("%1").arg(inRef, 4, 10, QLatin1Char('0')) +
                   QLatin1Char('_') + QString::number(inItem.width) + QLatin1Char('x') +
                   QString::number(inItem.height);
    if (!inItem.isPNG)
        name += QLatin1Char('_') + QString::number(inItem.bpp);
    if (!inIconsOption)
        return name + QStringLiteral(".cur");
    return name + (inItem.isPNG ? QStringLiteral(".png") : QStringLiteral(".ico"));
}

int32_t SaveListedIndividuals(const QString &inFolder, const std::vector<int32_t> &inRefs,
                              bool inIconsOption) {
    int32_t written = 0;
    for (int32_t ref : inRefs) {
        ItemImage item;
        // A record that forms no file is left out without a message, and so is a failed write. The
        // caller can notice either only by comparing the result with the number of references.
        if (!FormIndividualFile(ref, item))
            continue;
        const QString path = inFolder + ListedIndividualFileName(ref, item, inIconsOption);
        // A PNG item is its stream alone; any other a complete one-image file.
        const std::span<const uint8_t> bytes = item.isPNG ? std::span<const uint8_t>(item.file).subspan(22)
                                                          : std::span<const uint8_t>(item.file);
        if (sys::WriteFileAtomic(path, bytes))
            ++written;
    }
    return written;
}

QString SeparateSaveBaseName(const QString &inChosen) {
    // A name that is nothing but ".ico" is kept, since cutting it would leave an empty base.
    // "icons.ICO" becomes "icons".
    if (inChosen.size() > 4 && inChosen.right(4).compare(QStringLiteral(".ICO"), Qt::CaseInsensitive) == 0)
        return inChosen.left(inChosen.size() - 4);
    return inChosen;
}

// The index at the end keeps apart items of equal size and depth, which would otherwise overwrite
// each other's file.
QString SeparateItemFileName(const QString &inBase, int32_t inWidth, int32_t inHeight, int32_t inBPP,
                             bool inIsPNG, int32_t inIndex) {
    QString name = inBase + QLatin1Char('_') + Digits3(inWidth) + QLatin1Char('x') + Digits3(inHeight);
    if (inIsPNG)
        return name + QLatin1Char('_') + QString::number(inIndex) + QStringLiteral(".png");
    return name + QLatin1Char('_') + QString::number(inBPP) + QLatin1Char('_') + QString::number(inIndex) +
           QStringLiteral(".ico");
}

int32_t SaveGroupItemsSeparately(int32_t inRecord, const QString &inBase, int32_t &outSkipped,
                                 int32_t &outFailed) {
    // Both counts are reset before any return, so a group that is refused reports zero for
    // everything and not the figures of an earlier call.
    outSkipped = 0;
    outFailed = 0;
    GroupDirHeader h;
    std::vector<GroupDirEntry> entries;
    if (!ReadGroupDirectory(inRecord, h, entries) || !GroupWithinPictureLimit(inRecord, entries))
        return 0;
    int32_t written = 0;
    std::vector<uint8_t> image;
    // Each item adds to exactly one of the three counts, so written, skipped and failed together
    // give the number of entries. A write that fails counts as failed, and one bad item does not
    // stop the others.
    for (size_t j = 0; j < entries.size(); ++j) {
        int32_t w = 0, hh = 0, bpp = 0;
        if (ReadGroupItemImage(inRecord, entries[j], image) == 0) {
            ++outFailed;
            continue;
        }
        if (!ItemSizeOf(entries[j], image, w, hh, bpp) || w <= 0 || hh <= 0) {
            ++outSkipped;
            continue;
        }
        auto bytes = BuildGroupItemSaveFile(inRecord, int32_t(j));
        if (!bytes) {
            ++outFailed;
            continue;
        }
        if (sys::WriteFileAtomic(SeparateItemFileName(inBase, w, hh, bpp, IsPNGImage(image), int32_t(j)),
                                 *bytes))
            ++written;
        else
            ++outFailed;
    }
    return written;
}

QStringList &sortStrArrayOne(QStringList &inArr) {
    const qsizetype u = inArr.size() - 1;
    // With an empty list u is -1 and with a single text 0, so neither enters the loop.
    for (qsizetype i = 0; i < u; ++i) {
        qsizetype at = i;
        for (qsizetype j = i + 1; j <= u; ++j)
            if (QString::localeAwareCompare(inArr[j].toLower(), inArr[at].toLower()) < 0)
                at = j;
        const QString smallest = inArr[at];
        inArr[at] = inArr[i];
        inArr[i] = smallest;
    }
    return inArr;
}
