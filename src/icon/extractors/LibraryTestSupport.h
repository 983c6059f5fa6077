#pragma once
// Fixtures of the library extractor's tests: damaged copies of the windres/ld library icons64.dll of
// platform/sys/testdata/pe, made in memory by cutting it or patching its resource data entries and
// group directories. The places patched are checked against the good file before they change, so a
// rebuilt fixture fails loudly instead of testing the wrong bytes.
//
// icons64.dll holds four groups, in record order APPICON (icons 13, 14), 101 in German (15, 16),
// 101 in English (1 to 10, full.ico) and 102 (11, 12); the group directories lie at the end of the
// file, the sixteen icon images before them.
//
// Libraries of chosen icon groups are made in a test's own folder by windres and ld
// (binutils-mingw-w64), as make_fixtures.sh makes icons64.dll: MakeIconLibrary; and libraries of
// resources stored as given, such as a group directory that names one icon thousands of times:
// MakeResourceLibrary.
#include "codecs/icons/MultiIconFile.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace libtest {

inline QString PeDir() {
    return QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/");
}

// File offsets of icons64.dll: the data entry (RVA, size) of icon k (1 to 16) and of each group
// record (1 to 4), and the group directories themselves.
constexpr size_t IconEntry(int k) {
    return 0xB70 + 16 * size_t(k - 1);
}
constexpr size_t kGroupEntry[5] = {0, 0xC90, 0xCA0, 0xCB0, 0xCC0};
constexpr size_t kGroupDir[5] = {0, 0xEEA0, 0xEEC8, 0xEEF0, 0xEF88};

inline uint32_t U32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The good library's bytes, with its layout checked: the sizes the data entries name and the counts
// of the group directories.
inline std::vector<uint8_t> GoodLibrary() {
    auto bytes = sys::ReadFileBytes(PeDir() + QStringLiteral("icons64.dll"));
    if (!bytes || bytes->size() != 63121 || U32(*bytes, IconEntry(1) + 4) != 296 ||
        U32(*bytes, IconEntry(10) + 4) != 15455 || U32(*bytes, kGroupEntry[1] + 4) != 34 ||
        U32(*bytes, kGroupEntry[3] + 4) != 146 || (*bytes)[kGroupDir[3] + 4] != 10 ||
        (*bytes)[kGroupDir[4] + 4] != 2)
        return {};
    return *bytes;
}

enum class Damage {
    CutInHalf,         // the file stops after its first half: the images 1 to 9 and no group directory
    IconPastEnd,       // icon 1's data lies far past the end (group 101 in English)
    HugeGroupSize,     // APPICON's directory claims 0xFFFFFFF0 bytes
    LyingCount,        // group 102 says it holds 32767 items
    MissingItem,       // the German 101's first item names an icon id the library lacks
    ShortItem,         // icon 11 (group 102) is 20 bytes: shorter than its header
    EveryGroupMissing, // no group directory can be read, the images all can
};

// icons64.dll with one kind of damage; empty when the good file is not as expected.
inline std::vector<uint8_t> DamagedLibrary(Damage inDamage) {
    std::vector<uint8_t> b = GoodLibrary();
    if (b.empty())
        return b;
    switch (inDamage) {
    case Damage::CutInHalf:
        b.resize(b.size() / 2);
        break;
    case Damage::IconPastEnd:
        Put32(b, IconEntry(1), 0x7FFFFFF0u);
        break;
    case Damage::HugeGroupSize:
        Put32(b, kGroupEntry[1] + 4, 0xFFFFFFF0u);
        break;
    case Damage::LyingCount:
        Put16(b, kGroupDir[4] + 4, 0x7FFF);
        break;
    case Damage::MissingItem:
        Put16(b, kGroupDir[2] + 6 + 12, 999);
        break;
    case Damage::ShortItem:
        Put32(b, IconEntry(11) + 4, 20);
        break;
    case Damage::EveryGroupMissing:
        for (int g = 1; g <= 4; ++g)
            Put32(b, kGroupEntry[g], 0x7FFFFFF0u);
        break;
    }
    return b;
}

// The damaged library written to a file.
inline bool WriteDamagedLibrary(const QString &inPath, Damage inDamage) {
    const std::vector<uint8_t> b = DamagedLibrary(inDamage);
    return !b.empty() && sys::WriteFileAtomic(inPath, b);
}

// ---- libraries made for a test ------------------------------------------------------------------
// An item of an icon file: its directory entry (the offset aside) and its bytes.
struct IconItem {
    IconDirEntry entry;
    std::vector<uint8_t> bytes;
};

// The items of an icon file as stored; none when it does not read.
inline std::vector<IconItem> ItemsOf(const QString &inIconFile) {
    MultiIconFile f;
    if (!f.ReadIconFileDirectory(inIconFile, [](const QString &) { return false; }))
        return {};
    std::vector<IconItem> items;
    for (int32_t i = 0; i < f.Count(); ++i)
        items.push_back({f.mEntries[size_t(i)], f.mItemBytes[size_t(i)]});
    return items;
}

// A PNG item as a directory names one of 256 x 256 at 32 bits, whatever the PNG states.
inline IconItem PNGItem(std::vector<uint8_t> inPNG) {
    IconDirEntry e;
    e.wPlanes = 1, e.wBitCount = 32, e.dwBytesInRes = uint32_t(inPNG.size());
    return {e, std::move(inPNG)};
}

// A 256 x 256 PNG item of one colour: some 700 bytes that decode to 65,536 pixels.
inline IconItem SolidPNGItem(QRgb inColor = qRgba(200, 30, 40, 255)) {
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(inColor);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return PNGItem(std::vector<uint8_t>(png.begin(), png.end()));
}

// An icon file of the items in order, as windres takes it.
inline std::vector<uint8_t> IconFileOf(const std::vector<IconItem> &inItems) {
    MultiIconFile f;
    f.mHeader.idType = 1;
    for (const IconItem &item : inItems) {
        f.mEntries.push_back(item.entry);
        f.mItemBytes.push_back(item.bytes);
    }
    f.SetContiguousOffsets();
    return f.FileBytes();
}

// A resource of a library made for a test: its numeric type, its integer id and its bytes as stored.
struct RawResource {
    uint16_t type = 0, id = 0;
    std::vector<uint8_t> bytes;
};

// The library (a DLL of resources only) of an .rc script (language 9 first) in inDir, by windres and
// ld; its path, or empty when either is missing or fails.
inline QString LinkLibrary(const QString &inDir, const QByteArray &inScript) {
    if (QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-windres")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-ld")).isEmpty())
        return {};
    const QByteArray rc = "LANGUAGE 9, 1\n" + inScript;
    QFile script(inDir + QStringLiteral("/lib.rc"));
    if (!script.open(QIODevice::WriteOnly) || script.write(rc) != rc.size())
        return {};
    script.close();
    const auto run = [&](const QString &tool, const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(inDir);
        p.start(tool, args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!run(QStringLiteral("x86_64-w64-mingw32-windres"),
             {QStringLiteral("--preprocessor=cat"), QStringLiteral("lib.rc"), QStringLiteral("-O"),
              QStringLiteral("coff"), QStringLiteral("-o"), QStringLiteral("lib.o")}) ||
        !run(QStringLiteral("x86_64-w64-mingw32-ld"),
             {QStringLiteral("--dll"), QStringLiteral("-e"), QStringLiteral("0"), QStringLiteral("-o"),
              QStringLiteral("lib.dll"), QStringLiteral("lib.o")}))
        return {};
    return inDir + QStringLiteral("/lib.dll");
}

// A library in inDir holding one icon group per list of items, named 1, 2, ... in order (windres
// gives every item an icon resource of its own); its path, or empty when windres or ld is missing or
// fails.
inline QString MakeIconLibrary(const QString &inDir, const std::vector<std::vector<IconItem>> &inGroups) {
    QByteArray rc;
    for (size_t g = 0; g < inGroups.size(); ++g) {
        const QString icon = QStringLiteral("g%1.ico").arg(g + 1);
        if (!sys::WriteFileAtomic(inDir + QLatin1Char('/') + icon, IconFileOf(inGroups[g])))
            return {};
        rc += QStringLiteral("%1 ICON \"%2\"\n").arg(g + 1).arg(icon).toLatin1();
    }
    return LinkLibrary(inDir, rc);
}

// A library in inDir of the resources as given, each stored as its bytes stand (a group directory
// may then name one icon resource as often as it likes); its path, or empty as above.
inline QString MakeResourceLibrary(const QString &inDir, const std::vector<RawResource> &inResources) {
    QByteArray rc;
    for (size_t k = 0; k < inResources.size(); ++k) {
        const RawResource &r = inResources[k];
        const QString file = QStringLiteral("res%1.bin").arg(k);
        if (!sys::WriteFileAtomic(inDir + QLatin1Char('/') + file, r.bytes))
            return {};
        rc += QStringLiteral("%1 %2 \"%3\"\n").arg(r.id).arg(r.type).arg(file).toLatin1();
    }
    return LinkLibrary(inDir, rc);
}

// A run of entries of a group directory: inCount entries naming icon resource id, each with the entry
// of item (its size, depth and byte count).
struct GroupRun {
    const IconItem *item = nullptr;
    uint16_t id = 0;
    int32_t count = 1;
};

// A group directory (type 14) of the runs in order.
inline std::vector<uint8_t> GroupDirectory(const std::vector<GroupRun> &inRuns) {
    std::vector<uint8_t> d(6, 0);
    Put16(d, 2, 1);
    int32_t n = 0;
    for (const GroupRun &run : inRuns)
        for (int32_t i = 0; i < run.count; ++i, ++n) {
            const size_t at = d.size();
            d.resize(at + 14);
            const IconDirEntry &e = run.item->entry;
            d[at] = e.bWidth, d[at + 1] = e.bHeight, d[at + 2] = e.bColorCount, d[at + 3] = e.bReserved;
            Put16(d, at + 4, e.wPlanes);
            Put16(d, at + 6, e.wBitCount);
            Put32(d, at + 8, uint32_t(run.item->bytes.size()));
            Put16(d, at + 12, run.id);
        }
    Put16(d, 4, uint16_t(n));
    return d;
}

// A group directory of inCount entries, all naming icon resource inId.
inline std::vector<uint8_t> GroupNaming(const IconItem &inItem, uint16_t inId, int32_t inCount) {
    return GroupDirectory({{&inItem, inId, inCount}});
}

} // namespace libtest
