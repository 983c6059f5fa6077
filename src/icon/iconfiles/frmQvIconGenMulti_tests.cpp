// The generate-multi-items window: the master's refusals, the alpha threshold of the paletted
// depths, PNG items at 256, the order and offsets of the one file, the names of separate files, the
// refused targets, and a target that cannot be written; icotool and Qt's PNG reader check the files.
#include "icon/iconfiles/frmQvIconGenMulti.h"

#include "app/AppTestSupport.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

namespace {

// A w x h master: colours vary over the picture; alpha by a pattern, with 127, 128, 0, 255 and 1 in
// row 1 from column 1.
QImage Master(int32_t w, int32_t h, bool partial = true) {
    QImage q(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // With partial false the left half is opaque and the right half transparent. An alpha
            // of just 0 and 255 is what the window refuses as not genuine 32-BPP.
            int a = partial ? (x * 7 + y * 3) % 256 : (x < w / 2 ? 255 : 0);
            q.setPixel(x, y, qRgba((x * 255) / w, (y * 255) / h, 128, a));
        }
    // Needs columns 1 to 5, hence the width test. Later tests rely on these places in row 1:
    // column 1 is 127, 2 is 128, 3 is 0, 4 is 255 and 5 is 1, the two sides of the threshold and
    // the extremes.
    if (partial && w > 6) {
        const int as[5] = {127, 128, 0, 255, 1};
        for (int i = 0; i < 5; ++i)
            q.setPixel(1 + i, 1, qRgba(200, 40, 40, as[i]));
    }
    return q;
}

bool HaveIcotool() {
    return !QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty();
}

// Returns the tool's standard output. A tool that does not start gives an empty string, so callers
// judge by the text or by the files it leaves.
QString Tool(const QString &prog, const QStringList &args) {
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The directory of an icon file as its bytes state it. count is the number in the header, while e
// holds the entries that fit in the file, so a truncated file gives fewer entries than count.
struct Dir {
    uint16_t count = 0;
    struct E {
        int w, h, bits;
        uint32_t size, offset;
    };
    std::vector<E> e;
};
Dir ReadDir(const QString &path) {
    QFile f(path);
    Dir d;
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const QByteArray b = f.readAll();
    const auto *p = reinterpret_cast<const uint8_t *>(b.constData());
    if (b.size() < 6)
        return d;
    // The header is 6 bytes with the count at offset 4, low byte first; the 16-byte entries follow
    // directly.
    d.count = uint16_t(p[4] | p[5] << 8);
    // The second condition keeps the reading inside the file when the stated count is too large:
    // entry i ends at 6 + 16 * (i + 1), so the first one needs 22 bytes.
    for (int i = 0; i < d.count && 6 + 16 * (i + 1) <= b.size(); ++i) {
        const uint8_t *q = p + 6 + 16 * i;
        // A side byte of 0 stands for 256. The depth is at offset 6 of the entry, the size at 8
        // and the data offset at 12. The top byte is widened to unsigned before the shift, so a
        // value of 128 or more does not run into the sign bit of an int.
        d.e.push_back({q[0] ? q[0] : 256, q[1] ? q[1] : 256, q[6] | q[7] << 8,
                       uint32_t(q[8] | q[9] << 8 | q[10] << 16 | uint32_t(q[11]) << 24),
                       uint32_t(q[12] | q[13] << 8 | q[14] << 16 | uint32_t(q[15]) << 24)});
    }
    return d;
}

// Each test gets a fresh window and a 48 x 48 master on disk, not yet loaded; a test loads it, or
// writes another one over it, first.
class GenMulti : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        ui::DialogService::setScripted(true);
        // The temp folder is put inside the test's own data folder, so that tests can assert it is
        // empty after a run.
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        folder = gDataFolder;
        master = folder + QStringLiteral("logo.png");
        ASSERT_TRUE(Master(48, 48).save(master));
        gGdiPlusAvailable = true;
        w = std::make_unique<frmQvIconGenMulti>();
        w->Form_Load();
    }
    // gtest runs this also after a fatal failure in SetUp, when the window may not have been made,
    // hence the test of w. The form was loaded by hand, so it is unloaded by hand, and it is
    // destroyed before the base class tears down the application state.
    void TearDown() override {
        if (w) {
            int16_t cancel = 0;
            w->Form_Unload(cancel);
        }
        w.reset();
        ui::DialogService::Reset();
        AppTest::TearDown();
    }
    // The index counts the sides downwards from 256: 0 is 256, 4 is 48 and 5 is 32. All boxes are
    // cleared first because Form_Load leaves a default set ticked.
    void TickOnly(int32_t bits, int16_t index) {
        w->cmdTickUntick_Click(0);
        w->Column(bits)(index).setValue(ui::vbChecked);
    }
    // icotool -x of entry n (1-based) of an icon file, as a 32-bit picture.
    QImage Extract(const QString &ico, int n) {
        const QString out = folder + QStringLiteral("x/");
        // The folder is emptied first, so the picture found afterwards can come from this
        // extraction alone. When icotool writes nothing the result is a null image, which the
        // caller has to check.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        Tool(QStringLiteral("icotool"), {QStringLiteral("-x"), QStringLiteral("-i"), QString::number(n),
                                         QStringLiteral("-o"), out, ico});
        const QStringList l = QDir(out).entryList({QStringLiteral("*.png")});
        return l.isEmpty() ? QImage() : QImage(out + l[0]).convertToFormat(QImage::Format_ARGB32);
    }
    std::unique_ptr<frmQvIconGenMulti> w;
    QString folder, master;
};

TEST_F(GenMulti, MasterRefusalsLeaveNoMaster) {
    struct Case {
        QString file;
        QImage picture;
        QString message;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("forty.png"), Master(40, 40),
         QStringLiteral("File size of 40x40 unallowed, please see remarks at top.")},
        {QStringLiteral("wide.png"), Master(48, 32),
         QStringLiteral("File size of 48x32 unallowed, please see remarks at top.")},
        {QStringLiteral("opaque.png"), Master(48, 48, false),
         QStringLiteral("PNG file not of genuine 32-BPP.")},
    };
    for (const Case &c : cases) {
        // A good master is loaded before each refusal. Otherwise the disabled button and the
        // hidden picture afterwards could be left from the start and would not show that the
        // refusal dropped the earlier master.
        ASSERT_TRUE(w->LoadMasterImage(master));
        EXPECT_TRUE(w->cmdGenerate->Enabled());
        ASSERT_TRUE(c.picture.save(folder + c.file));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(w->LoadMasterImage(folder + c.file)) << c.file.toStdString();
        ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        // The window adds two line ends to its messages, so the comparison does as well.
        EXPECT_EQ(ui::MsgBoxService::Prompts()[0], c.message + QStringLiteral("\r\n\r\n"));
        EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons & ui::vbInformation, ui::vbInformation);
        EXPECT_FALSE(w->cmdGenerate->Enabled());
        EXPECT_FALSE(w->picDisp->Visible());
        EXPECT_FALSE(w->mBusy);
    }
    // Bytes of no picture format under a .png name: the name passes and the reading fails, which
    // gives a message of its own.
    QFile bad(folder + QStringLiteral("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(w->LoadMasterImage(bad.fileName()));
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("Invalid PNG file\r\n\r\n"));
    // A name ending in neither .ico nor .png is refused without a message, whatever its bytes (a
    // master's PNG, or the pictures of other formats).
    ASSERT_TRUE(Master(48, 48).save(folder + QStringLiteral("typed.bmp"), "PNG"));
    ASSERT_TRUE(Master(48, 48).save(folder + QStringLiteral("logo.png.~1~"), "PNG"));
    ASSERT_TRUE(misnamed::WriteFile(folder + QStringLiteral("photo.JPG.bak"), misnamed::JPEGBytes()) &&
                misnamed::WriteFile(folder + QStringLiteral("g.x"), misnamed::GIFBytes()) &&
                misnamed::WriteFile(folder + QStringLiteral("photo.png.~1~"), misnamed::PNGBytes()));
    for (const char *name : {"typed.bmp", "logo.png.~1~", "photo.JPG.bak", "g.x", "photo.png.~1~"}) {
        // The good master is loaded again for each name, so the disabled button shows that a
        // silent refusal drops it too.
        ASSERT_TRUE(w->LoadMasterImage(master));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(w->LoadMasterImage(folder + QLatin1String(name))) << name;
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << name;
        EXPECT_FALSE(w->cmdGenerate->Enabled()) << name;
    }
    // A PNG named .ico is read as the PNG it is.
    ASSERT_TRUE(QFile::copy(master, folder + QStringLiteral("png-as.ico")));
    ui::MsgBoxService::ClearLog();
    EXPECT_TRUE(w->LoadMasterImage(folder + QStringLiteral("png-as.ico")))
        << ui::MsgBoxService::Prompts().value(0).toStdString();
    EXPECT_EQ(w->mMasterAlpha.DIBWidth(), 48);

    // The checks above have already run by here; what follows needs icotool to build icon files.
    if (!HaveIcotool())
        GTEST_SKIP() << "icotool not found";
    const QString a = folder + QStringLiteral("a.png"), b = folder + QStringLiteral("b.png");
    ASSERT_TRUE(Master(48, 48).save(a));
    ASSERT_TRUE(Master(32, 32).save(b));
    const QString few = folder + QStringLiteral("few.png");
    // Three colours, one of them transparent, fit easily in the palette of an 8-bit icon, so the
    // depth is the reason for the refusal.
    QImage three(48, 48, QImage::Format_ARGB32);
    three.fill(qRgba(10, 20, 30, 255));
    three.setPixel(0, 0, qRgba(0, 0, 0, 0));
    three.setPixel(1, 0, qRgba(200, 0, 0, 255));
    ASSERT_TRUE(three.save(few));
    struct IcoCase {
        QStringList args;
        QString message;
    };
    // Each row is the tail of an icotool command: two pictures for two entries, -b 8 for a
    // paletted entry, and -r for a PNG stored as it is.
    const std::vector<IcoCase> icos = {
        {{a, b}, QStringLiteral("Multi-icon file not allowed.")},
        {{QStringLiteral("-b"), QStringLiteral("8"), few}, QStringLiteral("File is of 8 BPP, not 32-BPP.")},
        {{QStringLiteral("-r"), a}, QStringLiteral("File size of 0x0 unallowed, please see remarks at top.")},
    };
    for (const IcoCase &c : icos) {
        const QString ico = folder + QStringLiteral("m.ico");
        // The earlier case's file is removed, so the existence test after the run shows that
        // icotool wrote this one.
        QFile::remove(ico);
        Tool(QStringLiteral("icotool"),
             QStringList{QStringLiteral("-c"), QStringLiteral("-o"), ico} + c.args);
        ASSERT_TRUE(QFile::exists(ico));
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(w->LoadMasterImage(ico));
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), c.message + QStringLiteral("\r\n\r\n"));
    }
    // A single 32-bit image is a master: its colours and alpha as the icon holds them.
    const QString ico = folder + QStringLiteral("one.ico");
    Tool(QStringLiteral("icotool"), {QStringLiteral("-c"), QStringLiteral("-o"), ico, a});
    ASSERT_TRUE(w->LoadMasterImage(ico));
    EXPECT_TRUE(w->cmdGenerate->Enabled());
    PixelArrayView px;
    MapDIBToPixelArray(px, w->mMasterAlpha);
    // When BottomUp() is true, picture row y is memory row y; otherwise it is height - 1 - y, here
    // 48 - 1 - 1 = 46.
    const int32_t row = w->mMasterAlpha.BottomUp() ? 1 : 46; // the memory row of row 1
    EXPECT_EQ(px(1, row).a, 127);
    EXPECT_EQ(px(4, row).a, 255);
    EXPECT_EQ(px(2, row).r, 200) << "an opaque pixel keeps its colour";
}

// The master is read no larger than 256 x 256: the hostile TIFFs (codings whose bytes bound
// nothing, blocks sharing their bytes, pages of a quarter gigapixel in a few kilobytes) and a legal
// page of 5000 x 5000, named .png, are refused on the size they state with the size message, within
// 150 MB (the page of 5000 x 5000 within 40 MB); a BigTIFF, which no reader reads, is "Invalid PNG
// file"; under the other names each is refused without a message. The PNG of 257 x 257 is refused
// on its stated size as well, and a PNG master of 256 x 256 still loads.
TEST_F(GenMulti, MastersAreReadNoLargerThan256) {
    const QString over = folder + QStringLiteral("over-5000.png");
    ASSERT_TRUE(
        tifftest::WriteFlatPage(over, {5000, 5000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 64}));
    // True when the file is refused exactly as expected: nothing loaded, Generate disabled, and
    // the messages equal to the expected list. For a name that does not end in .png that list
    // stays empty, so a single message fails the check.
    const auto refused = [&](const QString &f) {
        ui::MsgBoxService::ClearLog();
        const bool loaded = w->LoadMasterImage(f);
        const QStringList said = ui::MsgBoxService::Prompts();
        QStringList expected;
        if (f.endsWith(QLatin1String(".png"))) {
            // The size a file states is taken from its name; a name with none of these marks
            // stands for a page of 16384 x 16384.
            const QSize stated = f.contains(QLatin1String("g4-65535"))    ? QSize(65535, 4096)
                                 : f.contains(QLatin1String("5001x5000")) ? QSize(5001, 5000)
                                 : f.contains(QLatin1String("32761x8"))   ? QSize(32761, 8)
                                 : f.contains(QLatin1String("over-5000")) ? QSize(5000, 5000)
                                                                          : QSize(16384, 16384);
            expected << (f.contains(QLatin1String("bigtiff"))
                             ? QStringLiteral("Invalid PNG file")
                             : QStringLiteral("File size of %1x%2 unallowed, please see remarks at top.")
                                   .arg(stated.width())
                                   .arg(stated.height())) +
                            QStringLiteral("\r\n\r\n");
        }
        const bool ok = !loaded && said == expected && !w->cmdGenerate->Enabled();
        // The helper that calls this gets a plain true or false, so the messages are printed here
        // to show what was said instead.
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(said.join('|')));
        return ok;
    };
    // The limit is in bytes: 150 << 20 is 157,286,400. A page of 16384 x 16384 held at four bytes
    // a pixel would need 1 GiB, so a reader that decodes before it checks the size goes far over.
    gditest::ExpectFoundFilesWithinResident(tifftest::HostileTiffs(true), size_t(150) << 20, refused);
    // Held at four bytes a pixel, 5000 x 5000 takes 100,000,000 bytes, more than twice this limit,
    // so decoding the page to 32 bits before refusing it would show.
    gditest::ExpectFoundFilesWithinResident({over}, size_t(40) << 20, refused);
    // The first side above the limit; 256, loaded below, is the last side within it.
    ASSERT_TRUE(Master(257, 257).save(folder + QStringLiteral("257.png")));
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(w->LoadMasterImage(folder + QStringLiteral("257.png")));
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("File size of 257x257 unallowed, please see remarks at top.\r\n\r\n"));
    ASSERT_TRUE(Master(256, 256).save(folder + QStringLiteral("256.png")));
    ASSERT_TRUE(w->LoadMasterImage(folder + QStringLiteral("256.png")));
    QImage expected = Master(256, 256);
    PixelArrayView px;
    MapDIBToPixelArray(px, w->mMasterAlpha);
    // Differences are counted and asserted once, so a bad load gives one failure and not up to
    // 65,536 of them.
    int wrong = 0;
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const BGRA p = px(x, w->mMasterAlpha.BottomUp() ? y : 255 - y);
            wrong += p.a != qAlpha(expected.pixel(x, y));
        }
    EXPECT_EQ(wrong, 0) << "the master's alpha";
}

TEST_F(GenMulti, ItemAlphaByDepth) {
    if (!HaveIcotool())
        GTEST_SKIP() << "icotool not found";
    ASSERT_TRUE(w->LoadMasterImage(master))
        << ui::MsgBoxService::Prompts().join(QStringLiteral("|")).toStdString();
    struct Case {
        int32_t bits, side;
    };
    // At 48 the item has the master's own size, so the known pixels of row 1 need no scaling and
    // can be compared one by one. The 32 x 32 case is scaled and is checked by its directory
    // alone.
    for (const Case c : {Case{8, 48}, Case{4, 48}, Case{32, 48}, Case{8, 32}}) {
        const QString out = folder + QStringLiteral("item.ico");
        ASSERT_TRUE(w->GenerateItem(out, c.bits, c.side, c.side)) << c.bits;
        // gAlphaPlane is a global shared with other code, so an item must not leave its own plane
        // behind in it.
        EXPECT_FALSE(gAlphaPlane.dimensioned()) << "emptied after each item";
        const Dir d = ReadDir(out);
        ASSERT_EQ(d.count, 1);
        EXPECT_EQ(d.e[0].w, c.side);
        if (c.bits == 32 || c.bits == 4) {
            EXPECT_EQ(d.e[0].bits, c.bits);
        }
        if (c.side != 48)
            continue;
        const QImage x = Extract(out, 1);
        ASSERT_FALSE(x.isNull());
        // Reads row 1, where Master() put its five known alpha values.
        const auto alpha = [&](int px) { return qAlpha(x.pixel(px, 1)); };
        if (c.bits == 32) {
            EXPECT_EQ(alpha(1), 127);
            EXPECT_EQ(alpha(5), 1);
        } else {
            EXPECT_EQ(alpha(1), 0) << "127 is transparent at " << c.bits << " bits";
            EXPECT_EQ(alpha(2), 255) << "128 is opaque";
            EXPECT_EQ(alpha(5), 0);
        }
        // Fully transparent and fully opaque pixels come through unchanged at all three depths.
        EXPECT_EQ(alpha(3), 0);
        EXPECT_EQ(alpha(4), 255);
    }
}

TEST_F(GenMulti, OneFileInItsOrderWithPNGAt256) {
    ASSERT_TRUE(Master(256, 256).save(master));
    ASSERT_TRUE(w->LoadMasterImage(master));
    const QString out = folder + QStringLiteral("all.ico");
    // The default ticks: 4 + 6 + 8 items.
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdGenerate_Click();
    ASSERT_GE(ui::MsgBoxService::Prompts().size(), 2);
    EXPECT_EQ(ui::MsgBoxService::Prompts()[0],
              out +
                  QStringLiteral("\r\n\r\nProceed to create 18 selected items and save them to above file?"));
    EXPECT_TRUE(
        ui::MsgBoxService::Prompts().last().endsWith(QStringLiteral("18 items included in the saved file.")));
    // The expected order is by depth, 4 then 8 then 32, and within a depth from the largest side
    // down.
    const Dir d = ReadDir(out);
    ASSERT_EQ(d.count, 18);
    const int sides4[] = {48, 32, 24, 16}, sides8[] = {256, 64, 48, 32, 24, 16},
              sides32[] = {256, 128, 96, 64, 48, 32, 24, 16};
    std::vector<std::pair<int, int>> want;
    for (int s : sides4)
        want.push_back({s, 4});
    for (int s : sides8)
        want.push_back({s, 8});
    for (int s : sides32)
        want.push_back({s, 32});
    // The first item's data begins right after the directory: 6 + 16 * 18 = 294.
    uint32_t next = 6 + 16 * 18;
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(d.e[i].w, want[i].first) << i;
        EXPECT_EQ(d.e[i].offset, next) << i;
        // Items lie without gaps, so each offset is the previous one plus its size, and the last
        // sum must be the length of the file.
        next += d.e[i].size;
    }
    EXPECT_EQ(QFile(out).size(), qint64(next));
    // Entry 4 is the first after the four 4-bit items, the 256 x 256 item at 8 bits. Entry 10 (4 +
    // 6) is the 256 x 256 item at 32 bits, and 17 is the last.
    EXPECT_EQ(d.e[4].bits, 8) << "a PNG item's entry names its nominal depth";
    EXPECT_EQ(d.e[10].bits, 32);
    EXPECT_EQ(d.e[17].bits, 32);
    // The 8-bit PNG item: alpha only 0 and 255, at most 256 colours.
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    for (const size_t k : {size_t(4), size_t(10)}) {
        const QImage png = QImage::fromData(all.mid(d.e[k].offset, d.e[k].size), "PNG")
                               .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.width(), 256) << k;
        std::set<QRgb> colours;
        std::set<int> alphas;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Alpha is forced to 255 before counting, so the same colour at two alphas counts
                // once.
                colours.insert(png.pixel(x, y) | 0xFF000000u);
                alphas.insert(qAlpha(png.pixel(x, y)));
            }
        if (k == 4) {
            EXPECT_EQ(alphas, (std::set<int>{0, 255}));
            EXPECT_LE(colours.size(), 256u);
        } else {
            EXPECT_GT(alphas.size(), 100u) << "the 32-bit item keeps its alpha";
            EXPECT_EQ(qAlpha(png.pixel(1, 1)), 127);
        }
    }
    EXPECT_TRUE(QDir(gTempFolder).entryList(QDir::Files).isEmpty()) << "the items' files are deleted";
    if (HaveIcotool()) {
        const QStringList l = Tool(QStringLiteral("icotool"), {QStringLiteral("-l"), out})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(l.size(), 18);
        EXPECT_TRUE(icotest::ListsOptions(l[0], "--width=48 --height=48 --bit-depth=4"))
            << l[0].toStdString();
        EXPECT_TRUE(icotest::ListsOptions(l[17], "--width=16 --height=16 --bit-depth=32"))
            << l[17].toStdString();
    }

    // One box: one entry at offset 22.
    TickOnly(32, 5);
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdGenerate_Click();
    const Dir one = ReadDir(out);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.e[0].offset, 22u);
    EXPECT_EQ(one.e[0].w, 32);
}

TEST_F(GenMulti, RefusedRunsWriteNothing) {
    ASSERT_TRUE(w->LoadMasterImage(master));
    w->cmdTickUntick_Click(0);
    // With no box ticked the run ends at the message, before it asks for a path; none is queued
    // here.
    w->cmdGenerate_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("You haven't ticked any box to select size and color depth yet."));
    w->cmdTickUntick_Click(1);
    for (int32_t bits : {4, 8, 32})
        for (int16_t i = 0; i < 8; ++i)
            EXPECT_EQ(w->Column(bits)(i).Value(), ui::vbChecked);
    const QString open = folder + QStringLiteral("open.ico");
    // The blanks around the path check that entries of this list are trimmed before they are
    // compared.
    w->lisUnallowedFileSpec->AddItem(QStringLiteral("  ") + open + QStringLiteral(" "));
    ui::MsgBoxService::ClearLog();
    // The path differs from the master's in letter case alone, so this passes only if the
    // comparison ignores case.
    ui::DialogService::PushPath(QString(master).replace(QStringLiteral("logo"), QStringLiteral("LOGO")));
    w->cmdGenerate_Click();
    ui::DialogService::PushPath(open);
    w->cmdGenerate_Click();
    ui::DialogService::PushPath(folder + QStringLiteral("no.ico"));
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->cmdGenerate_Click();
    const QStringList p = ui::MsgBoxService::Prompts();
    // Three runs and one message each: the two refused targets end before the question, and the
    // third ends at the answer No.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0], QStringLiteral("Cannot create the same file spec as of the source file."));
    EXPECT_EQ(p[1],
              open + QStringLiteral("\r\n\r\nFile spec currently being used by a file in Icon Editor main "
                                    "screen.\r\n"));
    EXPECT_TRUE(p[2].contains(QStringLiteral("Proceed to create 24 selected items")));
    EXPECT_FALSE(QFile::exists(open));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("no.ico")));
}

TEST_F(GenMulti, SeparateFilesByName) {
    ASSERT_TRUE(Master(256, 256).save(master));
    ASSERT_TRUE(w->LoadMasterImage(master));
    const QString out = folder + QStringLiteral("items");
    QDir().mkpath(out);
    // An existing file of the same name is replaced.
    QFile old(out + QStringLiteral("/logo_48x48_8BPP.ico"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // After the clearing, one box at 48 x 48 and 8 bits and one at 256 x 256 and 32 bits are
    // ticked, which makes the 2 in both messages.
    w->cmdTickUntick_Click(0);
    w->ckb08BPP(4).setValue(ui::vbChecked);
    w->ckb32BPP(0).setValue(ui::vbChecked);
    // Option 1 is separate files; the queued path is then a folder, and the names are built from
    // the master's base name, the size and the depth.
    w->optSaveMode(1).setValue(true);
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdGenerate_Click();
    const QStringList p = ui::MsgBoxService::Prompts();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0], QStringLiteral("Proceed to generate 2 items for the selected sizes and color depthes?"));
    EXPECT_EQ(p[1], QStringLiteral("2 individual files saved."));
    // entryList sorts by name, so 256 comes before 48. The 256 x 256 item is a plain .png file,
    // while the smaller one is an .ico.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{QStringLiteral("logo_256x256_32BPP.png"), QStringLiteral("logo_48x48_8BPP.ico")}));
    EXPECT_EQ(ReadDir(out + QStringLiteral("/logo_48x48_8BPP.ico")).count, 1);
    const QImage png(out + QStringLiteral("/logo_256x256_32BPP.png"));
    EXPECT_EQ(png.width(), 256);
    EXPECT_TRUE(png.hasAlphaChannel());
    EXPECT_EQ(w->Progress->value(), 0);
}

TEST_F(GenMulti, AFailedWriteIsReportedAndLeavesTheTarget) {
    ASSERT_TRUE(w->LoadMasterImage(master));
    // A folder in the target's place cannot be replaced by the file: the write fails, and what
    // stood there is still there (nothing was deleted first).
    const QString out = folder + QStringLiteral("taken.ico");
    QDir().mkpath(out + QStringLiteral("/inside"));
    // A single small item is enough here, because the failure comes with the writing of the
    // finished file.
    TickOnly(32, 4);
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->cmdGenerate_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Creation of a multi-icon file had been unsuccessful."));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/inside")).isDir());
    // The items' temporary files are removed after a failed run as well.
    EXPECT_TRUE(QDir(gTempFolder).entryList(QDir::Files).isEmpty());
}

} // namespace
