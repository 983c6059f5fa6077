// The PE resource reader against the fixtures of testdata/pe (windres and ld output, PE32 and PE32+,
// a DLL and an EXE each) and the listing python3-pefile made of them; and the damaged copies.
#include "platform/sys/FileIO.h"
#include "platform/sys/PeResources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <numeric>

namespace {

const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/");

QString Text(const sys::ResId &r) {
    return r.isString ? r.name : QString::number(r.id);
}

// Our enumeration in the oracle's line format: type, name, language, size and the sum of the bytes.
QStringList Listing(const sys::PeModule &m) {
    QStringList out;
    for (const auto &t : m.Types())
        for (const auto &n : m.Names(t))
            for (uint16_t l : m.Languages(t, n)) {
                auto data = m.Find(t, n, l);
                const qint64 sum = data ? std::accumulate(data->begin(), data->end(), qint64(0)) : -1;
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(Text(t), Text(n))
                           .arg(l)
                           .arg(data ? qint64(data->size()) : -1)
                           .arg(sum);
            }
    return out;
}

TEST(PeResources, EnumerationEqualsPefileInOrder) {
    for (const char *name : {"icons64.dll", "icons32.dll", "icons64.exe", "icons32.exe"}) {
        SCOPED_TRACE(name);
        auto m = sys::PeModule::LoadAsDataFile(kDir + name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Is64Bit(), QString(name).contains("64"));
        QFile f(kDir + name + ".pefile.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(Listing(*m), expected);
    }
}

// The same against python3-pefile run now, over the good files and the one whose data entries point
// past the end (pefile lists those entries too; their bytes cannot be had).
TEST(PeResources, EnumerationEqualsLivePefile) {
    const char *script = R"(
import sys, pefile
p = pefile.PE(sys.argv[1])
for t in p.DIRECTORY_ENTRY_RESOURCE.entries:
    for n in t.directory.entries:
        for l in n.directory.entries:
            s = l.data.struct
            try:
                d = p.get_data(s.OffsetToData, s.Size)
            except pefile.PEFormatError:
                d = b""
            ok = len(d) == s.Size
            print(t.name or t.id, n.name or n.id, l.id, s.Size if ok else -1, sum(d) if ok else -1)
)";
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import pefile"});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-pefile not installed";
    for (const char *name : {"icons64.dll", "icons32.exe", "pastend.dll"}) {
        SCOPED_TRACE(name);
        QProcess p;
        p.start("/usr/bin/python3", {"-c", script, kDir + name});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList expected =
            QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        auto m = sys::PeModule::LoadAsDataFile(kDir + name);
        ASSERT_TRUE(m);
        EXPECT_EQ(Listing(*m), expected);
    }
}

TEST(PeResources, LookupsByStringNameAndExactLanguage) {
    auto m = sys::PeModule::LoadAsDataFile(kDir + "icons64.dll");
    ASSERT_TRUE(m);
    const auto group = sys::ResId::Id(14);
    // Named entries come before numbered ones; 101 exists in German and English.
    ASSERT_EQ(m->Names(group).size(), 3u);
    EXPECT_EQ(m->Names(group)[0].name, "APPICON");
    EXPECT_EQ(m->Languages(group, sys::ResId::Id(101)), (std::vector<uint16_t>{1031, 1033}));
    EXPECT_TRUE(m->Find(group, sys::ResId::Name("appicon"), 1033));
    EXPECT_FALSE(m->Find(group, sys::ResId::Name("APPICON"), 1031));
    EXPECT_FALSE(m->Find(group, sys::ResId::Id(999), 1033));
    EXPECT_FALSE(m->Find(sys::ResId::Id(99), sys::ResId::Id(101), 1033));
    EXPECT_TRUE(m->Names(sys::ResId::Name("NOPE")).empty());
}

TEST(PeResources, RefusesFilesThatAreNoPEImage) {
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'M', 'Z'},
        std::vector<uint8_t>(200, 0),
        [] {
            std::vector<uint8_t> v(256, 0); // MZ whose e_lfanew points past the end
            v[0] = 'M', v[1] = 'Z', v[0x3C] = 0xF0, v[0x3D] = 0xFF;
            return v;
        }(),
    };
    for (const auto &c : cases)
        EXPECT_FALSE(sys::PeModule::FromBytes(c));
    EXPECT_FALSE(sys::PeModule::LoadAsDataFile(kDir + "full.ico"));
    EXPECT_FALSE(sys::PeModule::LoadAsDataFile(kDir + "no such file.dll"));
}

TEST(PeResources, DamagedFilesListWhatTheyHoldAndNothingElse) {
    // The name directory of the first type points back to the root: the walk ends there.
    auto loop = sys::PeModule::LoadAsDataFile(kDir + "looping.dll");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->Names(loop->Types()[0]).empty());
    EXPECT_EQ(loop->Names(sys::ResId::Id(3)).size(), 16u);

    // Two icons' data entries point past the end: listed, never found; the others read.
    auto past = sys::PeModule::LoadAsDataFile(kDir + "pastend.dll");
    ASSERT_TRUE(past);
    const auto icon = sys::ResId::Id(3);
    EXPECT_EQ(past->Languages(icon, sys::ResId::Id(1)), std::vector<uint16_t>{1033});
    EXPECT_FALSE(past->Find(icon, sys::ResId::Id(1), 1033));
    EXPECT_FALSE(past->Find(icon, sys::ResId::Id(2), 1033));
    EXPECT_TRUE(past->Find(icon, sys::ResId::Id(3), 1033));

    // Every prefix of a good file opens or is refused, and what it finds lies inside the prefix.
    auto whole = sys::ReadFileBytes(kDir + "icons32.dll");
    ASSERT_TRUE(whole);
    for (size_t n = 0; n <= whole->size(); n += 61) {
        std::vector<uint8_t> part(whole->begin(), whole->begin() + std::ptrdiff_t(n));
        auto m = sys::PeModule::FromBytes(part);
        if (!m)
            continue;
        for (const QString &line : Listing(*m))
            EXPECT_LE(line.section(' ', 3, 3).toLongLong(), qint64(n));
    }
    auto trunc = sys::PeModule::LoadAsDataFile(kDir + "truncated.dll");
    ASSERT_TRUE(trunc);
    EXPECT_LT(trunc->LeafCount(), 24u);
}

// A hand-made image whose every directory lists the same 2000 entries that all point to one
// subdirectory: a quadratic walk without the loop and budget rules.
TEST(PeResources, OverlappingDirectoriesEndTheWalk) {
    std::vector<uint8_t> f(0x400 + 0x8000, 0);
    auto put16 = [&](size_t at, uint16_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    f[0] = 'M', f[1] = 'Z';
    put32(0x3C, 0x40);
    put32(0x40, 0x4550);
    put16(0x46, 1);     // one section
    put16(0x54, 0xE0);  // optional header size
    put16(0x58, 0x10B); // PE32
    put32(0x58 + 92, 16);
    put32(0x58 + 96 + 16, 0x1000); // resource directory RVA
    const size_t sec = 0x58 + 0xE0;
    put32(sec + 8, 0x8000);
    put32(sec + 12, 0x1000);
    put32(sec + 16, 0x8000);
    put32(sec + 20, 0x400);
    const size_t res = 0x400;
    put16(res + 14, 2000);
    for (uint32_t i = 0; i < 2000; ++i) {
        put32(res + 16 + 8 * i, i);
        put32(res + 20 + 8 * i, 0x80000000u); // every entry: the root again
    }
    auto m = sys::PeModule::FromBytes(f);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Types().size(), 2000u);
    EXPECT_EQ(m->LeafCount(), 0u);
}

} // namespace
