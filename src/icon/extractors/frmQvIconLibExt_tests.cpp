// The library extractor and its thumbnail window on the windres/ld fixtures: the two opens with
// their totals, filters and messages, the group grid and its pages, the default line, Select's
// hand-over and refusals, the saves read back by icotool, and the thumbnail panels and pick.
#include "icon/extractors/frmQvIconLibExt.h"
#include "icon/extractors/frmQvIconThumbnail.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/frmDirDialog.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "icon/extractors/IIconExtractTarget.h"
#include "icon/extractors/LibraryTestSupport.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/");

QString IcotoolList(const QString &file) {
    if (QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty())
        return QStringLiteral("(no icotool)");
    QProcess p;
    p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), file});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

QByteArray Bytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PNG as the extractor shows it, decoded over white: a colour c at alpha a becomes
// (c a + 255 (255 - a)) / 255, rounded.
QImage OverWhite(const std::vector<uint8_t> &png) {
    QImage img = QImage::fromData(png.data(), int(png.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(row[x]);
            const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            row[x] = qRgb(blend(qRed(row[x])), blend(qGreen(row[x])), blend(qBlue(row[x])));
        }
    }
    return img.convertToFormat(QImage::Format_RGB32);
}

// Whether two pictures are of one size with the same colour at every pixel.
bool SamePixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// The picture a box shows.
QImage Shown(const ui::PictureBox &box) {
    return ui::Pictures::ToQImage(box.Image().get()).convertToFormat(QImage::Format_RGB32);
}

class StandIn : public IIconExtractTarget {
public:
    void picPanelShow_Click(int16_t inIndex) override { calls << QStringLiteral("panel %1").arg(inIndex); }
    void LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) override {
        calls << QStringLiteral("load %1 %2").arg(QFileInfo(inFileSpec).fileName()).arg(inPanelRef);
        listed = IcotoolList(inFileSpec);
        QFile::remove(inFileSpec);
    }
    QStringList calls;
    QString listed;
};

class LibExt : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        keptTemp = gTempFolder;
        gTempFolder = gDataFolder;
        RegisterIconWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        gGdiPlusAvailable = true;
        IIconExtractTarget::setCurrent(&editor);
    }
    void TearDown() override {
        IIconExtractTarget::setCurrent(nullptr);
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        gGdiPlusAvailable = true;
        gTempFolder = keptTemp;
        AppTest::TearDown();
    }
    // Shows the extractor modally; act works it, and the nested windows get their own drivers.
    void Run(const std::function<void(frmQvIconLibExt &)> &act,
             const std::function<void(frmQvIconThumbnail &)> &thumb = nullptr,
             const std::function<void(frmDirDialog &)> &dir = nullptr) {
        bool ran = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() == QLatin1String("frmQvIconLibExt")) {
                ran = true;
                act(static_cast<frmQvIconLibExt &>(f));
                if (f.IsLoaded())
                    static_cast<frmQvIconLibExt &>(f).cmdClose_Click();
            } else if (f.Name() == QLatin1String("frmQvIconThumbnail")) {
                if (thumb)
                    thumb(static_cast<frmQvIconThumbnail &>(f));
                if (f.IsLoaded())
                    f.Unload();
            } else if (f.Name() == QLatin1String("frmDirDialog")) {
                if (dir)
                    dir(static_cast<frmDirDialog &>(f));
                if (f.IsLoaded())
                    f.Unload();
            }
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconLibExt")));
        EXPECT_TRUE(ran);
    }
    static void OpenGroups(frmQvIconLibExt &w, const QString &file) {
        ui::DialogService::PushPath(file);
        w.cmdOpenGroupIcons->Click();
    }
    static void OpenIndividuals(frmQvIconLibExt &w, const QString &file) {
        ui::DialogService::PushPath(file);
        w.cmdOpenIndividualIcons->Click();
    }
    static QStringList Rows(const ui::ListBox &l) {
        QStringList r;
        for (int32_t i = 0; i < l.ListCount(); ++i)
            r << l.List(i);
        return r;
    }
    // A click in the middle of group cell k (from 1) of the panel on show.
    static void ClickCell(frmQvIconLibExt &w, int32_t k) {
        const float cw = float(w.picGroup->ScaleWidth() / 3), ch = float(w.picGroup->ScaleHeight() / 24);
        w.picGroup_MouseUp(1, 0, (float((k - 1) % 3) + 0.5f) * cw, (float((k - 1) / 3) + 0.5f) * ch);
    }
    // Every road of the window over a library of inGroups groups: each group picked, each of its
    // lines shown and its thumbnails drawn; then the single images, each shown, and their
    // thumbnails. The number of lines of each group and of single images, in order.
    static std::vector<int32_t> WalkLibrary(frmQvIconLibExt &w, const QString &lib, int32_t inGroups) {
        std::vector<int32_t> lines;
        OpenGroups(w, lib);
        for (int32_t g = 1; g <= inGroups; ++g) {
            ClickCell(w, g);
            lines.push_back(w.lisIcons->ListCount());
            for (int32_t i = 0; i < w.lisIcons->ListCount(); ++i)
                w.lisIcons->setListIndex(i);
            w.cmdThumbnailsPerGroup_Click();
        }
        OpenIndividuals(w, lib);
        lines.push_back(w.lisIcons->ListCount());
        for (int32_t i = 0; i < w.lisIcons->ListCount(); ++i)
            w.lisIcons->setListIndex(i);
        w.cmdThumbnailList_Click();
        return lines;
    }
    QString keptTemp;
    StandIn editor;
};

TEST_F(LibExt, GroupOpenCountsListsAndPicksTheDefaultLine) {
    Run([&](frmQvIconLibExt &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Library Icon Extractor"));
        EXPECT_EQ(w.lisIcons->TabStops(), std::vector<int32_t>{45});
        EXPECT_EQ(w.cboSelect->ListCount(), 6);
        OpenGroups(w, kDir + "icons64.dll");
        const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.descriptions, (QStringList{"(*.dll, *.exe)", "(*.dll)", "(*.exe)"}));
        EXPECT_EQ(QDir(r.initDir).canonicalPath(), QDir::home().canonicalPath());
        EXPECT_TRUE(ui::MsgBoxService::Log().empty());
        // Both passes: 16 single icons counted, then 4 groups (string name first, two languages).
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("Total: 4 groups  (16 icons).   16 individuals."));
        EXPECT_EQ(RecordCount(), 4);
        EXPECT_EQ(gResNameTexts, (QStringList{"APPICON", "101", "101", "102"}));
        EXPECT_EQ(w.lblFileSpec->Caption(), kDir + "icons64.dll");
        EXPECT_TRUE(w.fraByIcon->Visible());
        EXPECT_TRUE(w.cmdThumbnailsPerGroup->Enabled());
        EXPECT_FALSE(w.cmdListItemsPerSize->Enabled());
        EXPECT_EQ(w.cboPanelNum->ListCount(), 1);
        EXPECT_FALSE(w.cmdNextPanel->Enabled());
        // Four groups fill one page: only its button is enabled, and lit.
        EXPECT_TRUE(w.cmdPageRef(0).Enabled());
        EXPECT_FALSE(w.cmdPageRef(1).Enabled());
        EXPECT_EQ(w.cmdPageRef(0).BackColor(), frmQvIconLibExt::kPageLight);
        // Group 1 (small.ico: 16 at 8 bits, 32 at 32 bits) opens on its 32-pixel line.
        EXPECT_EQ(w.lblIconGroupRef->Caption(), QStringLiteral("Icon group ref 1   (2 icons)"));
        EXPECT_EQ(Rows(*w.lisIcons), (QStringList{"Ref 0001  \t8 BPP\t256 - Color\t      016 x 016",
                                                  "Ref 0002  \t32 BPP\tWith Alpha\t      032 x 032"}));
        EXPECT_EQ(w.lisIcons->ListIndex(), 1);
        EXPECT_TRUE(w.picDisp->Visible());
        EXPECT_EQ(w.picDisp->ScaleWidth(), 32);
        EXPECT_TRUE(w.cmdSaveSeparate->Enabled());

        // Group 3 (full.ico, ten items) by a click on its cell: the 32 x 32 item of 8 bits.
        ClickCell(w, 3);
        EXPECT_EQ(w.mCurrentGroup, 3);
        ASSERT_EQ(w.lisIcons->ListCount(), 10);
        EXPECT_EQ(w.lisIcons->ListIndex(), 4);
        EXPECT_EQ(w.lisIcons->List(4), QStringLiteral("Ref 0005  \t8 BPP\t256 - Color\t      032 x 032"));
        EXPECT_EQ(w.lisIcons->List(9), QStringLiteral("Ref 0010  \t32 BPP\t(..PNG..)\t      256 x 256"));
        EXPECT_TRUE(w.cmdSaveSeparate->Enabled());
        EXPECT_TRUE(w.cmdUp->Enabled());
        // A click beside the last group selects nothing and keeps the list.
        ClickCell(w, 5);
        EXPECT_EQ(w.mCurrentGroup, 3);
        EXPECT_EQ(w.lisIcons->ListCount(), 10);
        // Previous and Next wrap round.
        w.lisIcons->setListIndex(0);
        w.cmdUp_Click();
        EXPECT_EQ(w.lisIcons->ListIndex(), 9);
        EXPECT_TRUE(w.CurrentItemIsPNG);
        w.cmdDown_Click();
        EXPECT_EQ(w.lisIcons->ListIndex(), 0);
        EXPECT_FALSE(w.CurrentItemIsPNG);
        EXPECT_EQ(w.picDisp->ScaleWidth(), 16);
    });
}

// Libraries of two groups whose PNG items state 5000 x 5000 in a few kilobytes while the directory
// says 256 x 256 (8 and 48 a group, after bitmaps and a legal 256 x 256 PNG), the second group
// also with a bitmap whose header states 16000 x 16000; and one of 60 legal PNG items. Every road of
// the window over each runs in a child whose resident memory may rise by 64 MB (the window's own
// drawing takes some 30): an item decoded at the size it states takes 100 MB, a box of a picture's
// size the 16000 x 16000 one states 2 GB. The legal items are listed and shown as their own
// pictures, each kept; an item over the limit is not decoded, fails its group there (which says so
// once), shows nothing; the group is saved as it is stored.
TEST_F(LibExt, PNGItemsStatingMoreThan256AreNotDecoded) {
    const std::vector<libtest::IconItem> bitmaps = libtest::ItemsOf(kDir + "small.ico"); // 16 at 8, 32 at 32
    const std::vector<libtest::IconItem> full = libtest::ItemsOf(kDir + "full.ico");
    ASSERT_EQ(bitmaps.size(), 2u);
    ASSERT_EQ(full.size(), 10u);
    const libtest::IconItem legal = full[9], over = libtest::PNGItem(oversize::FlatPNG(5000, 5000));
    // A bitmap item whose header states 16000 x 16000 at 32 bits in 104 bytes.
    libtest::IconItem lying = bitmaps[1];
    lying.bytes.assign(104, 0);
    for (const auto &[at, v] : {std::pair{0, 40}, {4, 16000}, {8, 32000}, {12, 1 | (32 << 16)}})
        libtest::Put32(lying.bytes, size_t(at), uint32_t(v));
    lying.entry.dwBytesInRes = 104;
    ASSERT_EQ(legal.entry.bWidth, 0);
    ASSERT_LT(over.bytes.size(), 20000u);
    const QImage legalPicture = OverWhite(legal.bytes);
    ASSERT_EQ(legalPicture.size(), QSize(256, 256));
    const QString error = QStringLiteral("Error encountered in reading data for this group. ");
    const struct Case {
        const char *name;
        int over, legal; // PNG items a group over the limit, and legal ones in group 1
    } cases[] = {{"8 over the limit", 8, 1}, {"48 over the limit", 48, 1}, {"60 legal", 0, 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<libtest::IconItem> g1 = bitmaps, g2 = bitmaps;
        g1.insert(g1.end(), size_t(c.legal), legal);
        g1.insert(g1.end(), size_t(c.over), over);
        g2.insert(g2.end(), size_t(c.over), over);
        if (c.over > 0)
            g2.push_back(lying);
        const QString lib = libtest::MakeIconLibrary(dir.path(), {g1, g2});
        if (lib.isEmpty())
            GTEST_SKIP() << "windres and ld of binutils-mingw-w64 are needed";
        const int32_t n1 = int32_t(g1.size()), n2 = int32_t(g2.size());
        Run([&](frmQvIconLibExt &w) {
            ASSERT_TRUE(gditest::RunsWithinResident(size_t(64) << 20, [&] {
                return WalkLibrary(w, lib, 2) == std::vector<int32_t>{n1, n2, n1 + n2};
            }));

            ui::MsgBoxService::ClearLog();
            OpenGroups(w, lib);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), c.over > 0 ? QStringList{error} : QStringList{});
            EXPECT_EQ(w.lblTotal->Caption(),
                      QStringLiteral("Total: 2 groups  (%1 icons).   %1 individuals.").arg(n1 + n2));
            ASSERT_EQ(w.lisIcons->ListCount(), n1);
            // Every item keeps its line, the items before the first over the limit as built, and
            // the 32 x 32 bitmap is the one on show.
            const QString png = QStringLiteral("32 BPP\t(..PNG..)\t      256 x 256");
            for (int32_t i = 0; i < 2 + c.legal; ++i)
                EXPECT_TRUE(w.lisIcons->List(i).endsWith(
                    i == 0   ? QStringLiteral("8 BPP\t256 - Color\t      016 x 016")
                    : i == 1 ? QStringLiteral("32 BPP\tWith Alpha\t      032 x 032")
                             : png))
                    << i << " " << w.lisIcons->List(i).toStdString();
            EXPECT_EQ(w.lisIcons->ListIndex(), 1);
            EXPECT_TRUE(w.picDisp->Visible());
            EXPECT_EQ(Shown(*w.picDisp).size(), QSize(32, 32));
            // The group keeps the pictures of the items built, none of one over the limit.
            ASSERT_EQ(gItemPictures.size(), size_t(n1));
            for (int32_t i = 0; i < n1; ++i)
                EXPECT_EQ(gItemPictures[size_t(i)] != nullptr, i < 2 + c.legal) << i;
            // A legal PNG shows as its own picture over white, pixel for pixel; one over the limit
            // shows nothing.
            for (int32_t i : {2, n1 - 1, 0}) {
                w.lisIcons->setListIndex(i);
                const bool isLegal = i >= 2 && i < 2 + c.legal;
                EXPECT_EQ(w.picDisp->Visible(), i < 2 || isLegal) << i;
                if (isLegal) {
                    EXPECT_TRUE(SamePixels(Shown(*w.picDisp), legalPicture)) << i;
                }
            }
            // Saved, the group is the icon file the library was made of, every item as stored.
            const QString saved = dir.filePath(QStringLiteral("g1-saved.ico"));
            ui::DialogService::PushPath(saved);
            w.cmdSaveGroup_Click();
            const std::vector<uint8_t> given = libtest::IconFileOf(g1);
            EXPECT_EQ(Bytes(saved),
                      QByteArray(reinterpret_cast<const char *>(given.data()), qsizetype(given.size())));

            // As single images the PNGs over the limit have no bit depth (they are not decoded) and
            // the size they state; the legal ones show as their own pictures.
            ui::MsgBoxService::ClearLog();
            OpenIndividuals(w, lib);
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
            ASSERT_EQ(w.lisIcons->ListCount(), n1 + n2);
            int32_t stating = 0, shownLegal = 0;
            for (int32_t i = 0; i < w.lisIcons->ListCount(); ++i) {
                const QString line = w.lisIcons->List(i);
                if (!line.contains(QStringLiteral("(..PNG..)")))
                    continue;
                w.lisIcons->setListIndex(i);
                if (line.endsWith(QStringLiteral("\t0 BPP\t(..PNG..)\t    5000 x 5000"))) {
                    ++stating;
                    EXPECT_FALSE(w.picDisp->Visible()) << line.toStdString();
                } else {
                    EXPECT_TRUE(line.endsWith(QStringLiteral("\t32 BPP\t(..PNG..)\t    256 x 256")))
                        << line.toStdString();
                    EXPECT_TRUE(w.picDisp->Visible());
                    shownLegal += SamePixels(Shown(*w.picDisp), legalPicture) ? 1 : 0;
                }
            }
            EXPECT_EQ(stating, 2 * c.over);
            EXPECT_EQ(shownLegal, c.legal);
        });
    }
}

// Libraries whose one group directory names one legal 256 x 256 PNG of some 700 bytes thousands of
// times (the 60 KB library of 4096 entries, one of 32767), one with a legal group beside such a
// group, and one whose group names the PNG 381 times, the program's 25,000,000 pixels' worth. Every
// road of the window over each runs in a child whose resident memory may rise by a few tens of
// megabytes (the 381 pictures of the last take 100) and which has half a minute: kept picture by
// picture, the 4096 took a gigabyte and the 32767 eight. A group beyond the limit is one that
// cannot be read, with the window's message; a group within it lists, shows and saves every item,
// each picture as the PNG decodes.
TEST_F(LibExt, AGroupNamingOneItemThousandsOfTimesIsNotKeptPictureByPicture) {
    const libtest::IconItem png = libtest::SolidPNGItem();
    const std::vector<libtest::IconItem> bitmaps = libtest::ItemsOf(kDir + "small.ico");
    ASSERT_EQ(bitmaps.size(), 2u);
    const QImage picture = OverWhite(png.bytes);
    const struct Case {
        const char *name;
        // Each group's entries naming the PNG; 0 for a legal group of a 16 x 16 bitmap and the PNG.
        std::vector<int32_t> groups;
        size_t maxRise;
        QString message;
        // The lines on show after a click on each group's cell (where a group left out would be, the
        // list stays), then the single images' lines.
        std::vector<int32_t> walked;
    } cases[] = {
        {"4096 entries", {4096}, 48 << 20, "None of the 1 icon groups of this file could be read.", {0, 1}},
        {"32767 entries", {32767}, 48 << 20, "None of the 1 icon groups of this file could be read.", {0, 1}},
        {"a legal group beside 4096 entries",
         {0, 4096},
         48 << 20,
         "1 of 2 icon groups could not be read and are left out: 2.",
         {2, 2, 2}},
        {"381 entries", {381}, 160 << 20, "", {381, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<libtest::RawResource> resources{{3, 1, png.bytes}};
        for (size_t g = 0; g < c.groups.size(); ++g) {
            const uint16_t id = uint16_t(g + 1);
            if (c.groups[g] > 0) {
                resources.push_back({14, id, libtest::GroupNaming(png, 1, c.groups[g])});
                continue;
            }
            resources.push_back({3, 2, bitmaps[0].bytes});
            resources.push_back({14, id, libtest::GroupDirectory({{&bitmaps[0], 2, 1}, {&png, 1, 1}})});
        }
        const QString lib = libtest::MakeResourceLibrary(dir.path(), resources);
        if (lib.isEmpty())
            GTEST_SKIP() << "windres and ld of binutils-mingw-w64 are needed";
        Run([&](frmQvIconLibExt &w) {
            ASSERT_TRUE(gditest::RunsWithinResident(c.maxRise, [&] {
                alarm(30);
                const std::vector<int32_t> walked = WalkLibrary(w, lib, int32_t(c.groups.size()));
                ui::DialogService::PushPath(dir.filePath(QStringLiteral("walked.ico")));
                w.cmdSaveGroup_Click();
                return walked == c.walked;
            }));
            // What the walk saved of the group on show (nothing where none is).
            EXPECT_LT(QFileInfo(dir.filePath(QStringLiteral("walked.ico"))).size(), 1 << 20);

            ui::MsgBoxService::ClearLog();
            OpenGroups(w, lib);
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      c.message.isEmpty() ? QStringList{} : QStringList{c.message});
            if (c.walked[0] == 0) { // no group left
                EXPECT_EQ(w.lisIcons->ListCount(), 0);
                EXPECT_TRUE(gItemPictures.empty());
                EXPECT_FALSE(w.lblLoading->Visible());
                EXPECT_FALSE(w.mBusy);
                return;
            }
            // The group on show lists every item and shows it as its PNG decodes, and is saved as
            // the icon file of its items.
            const int32_t lines = w.lisIcons->ListCount();
            ASSERT_EQ(lines, c.walked[0]);
            const bool legal = c.groups[0] == 0;
            if (legal) {
                EXPECT_EQ(Rows(*w.lisIcons), (QStringList{"Ref 0001  \t8 BPP\t256 - Color\t      016 x 016",
                                                          "Ref 0002  \t32 BPP\t(..PNG..)\t      256 x 256"}));
            }
            for (int32_t i : {lines - 1, 0}) {
                w.lisIcons->setListIndex(i);
                EXPECT_TRUE(w.picDisp->Visible()) << i;
                if (!legal || i == 1) {
                    EXPECT_TRUE(SamePixels(Shown(*w.picDisp), picture)) << i;
                }
            }
            const QString saved = dir.filePath(QStringLiteral("saved.ico"));
            ui::DialogService::PushPath(saved);
            w.cmdSaveGroup_Click();
            const std::vector<uint8_t> given =
                libtest::IconFileOf(legal ? std::vector<libtest::IconItem>{bitmaps[0], png}
                                          : std::vector<libtest::IconItem>(size_t(lines), png));
            EXPECT_EQ(Bytes(saved),
                      QByteArray(reinterpret_cast<const char *>(given.data()), qsizetype(given.size())));
        });
    }
}

TEST_F(LibExt, AnExecutablePreselectsTheExeFilterAndBadFilesGetTheirMessages) {
    Run([&](frmQvIconLibExt &w) {
        OpenGroups(w, kDir + "icons32.exe");
        EXPECT_EQ(RecordCount(), 4);
        OpenGroups(w, kDir + "icons32.dll");
        EXPECT_EQ(ui::DialogService::LastFileRequest().filterIndex, 3);
        OpenGroups(w, kDir + "icons32.dll");
        EXPECT_EQ(ui::DialogService::LastFileRequest().filterIndex, 1);
        // The single-image open always starts on the first filter.
        w.mLastLibraryExt = QStringLiteral("EXE");
        OpenIndividuals(w, kDir + "icons32.dll");
        EXPECT_EQ(ui::DialogService::LastFileRequest().filterIndex, 1);

        // Cancel keeps what is on show.
        ui::DialogService::PushCancel();
        w.cmdOpenIndividualIcons->Click();
        EXPECT_EQ(w.lisIcons->ListCount(), 16);

        ui::MsgBoxService::ClearLog();
        OpenGroups(w, kDir + "small.ico");
        OpenGroups(w, kDir + "truncated.dll");
        // The single images on show stay, and the message says so.
        const QString a = QStringLiteral(
            "Failed to obtain resources from file.  Please make sure it is a resources library file.\r\n\r\n"
            "The library shown before stays on show.");
        ASSERT_GE(ui::MsgBoxService::Log().size(), 1u);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, a);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Error!"));
        EXPECT_FALSE(w.mBusy);
        EXPECT_TRUE(w.lblFileSpec->Visible());
        EXPECT_FALSE(w.lblLoading->Visible());

        // Cursors: groups are off, and the individuals are the type-1 images.
        w.optIconOrCursor(1).setValue(true);
        EXPECT_FALSE(gResIconsOption);
        EXPECT_FALSE(w.cmdOpenGroupIcons->Enabled());
        EXPECT_FALSE(gResModule);
        OpenIndividuals(w, kDir + "icons64.dll");
        ASSERT_EQ(w.lisIcons->ListCount(), 1);
        EXPECT_EQ(w.lisIcons->List(0), QStringLiteral("Ref 0001  \t1 BPP\t2 - Color\t    032 x 032"));
        // Switching back empties the lists and frees the library at once.
        w.optIconOrCursor(0).setValue(true);
        EXPECT_EQ(w.lisIcons->ListCount(), 0);
        EXPECT_FALSE(gResModule);
    });
}

TEST_F(LibExt, ADamagedLibraryListsWhatReadsAndAFailedOpenKeepsTheLibraryOnShow) {
    using libtest::Damage;
    const QString half = gDataFolder + "half.dll", past = gDataFolder + "past.dll";
    ASSERT_TRUE(libtest::WriteDamagedLibrary(half, Damage::CutInHalf));
    ASSERT_TRUE(libtest::WriteDamagedLibrary(past, Damage::IconPastEnd));
    const QString total = QStringLiteral("Total: 3 groups  (6 icons).   16 individuals.");
    Run([&](frmQvIconLibExt &w) {
        // One group of four cannot be read: the other three are shown, and one message names it.
        OpenGroups(w, past);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"1 of 4 icon groups could not be read and are left out: 101 (1033)."});
        EXPECT_EQ(gResNameTexts, (QStringList{"APPICON", "101", "102"}));
        EXPECT_EQ(w.lblTotal->Caption(), total);
        EXPECT_EQ(w.mPanelGroupCount, 3);
        ClickCell(w, 3);
        EXPECT_EQ(w.lblIconGroupRef->Caption(), QStringLiteral("Icon group ref 3   (2 icons)"));
        EXPECT_TRUE(w.picDisp->Visible());

        // The file cut in half keeps no group directory, a small icon is no library: each says so
        // once, and the library on show stays, still readable.
        const QString kept = QStringLiteral("\r\n\r\nThe library shown before stays on show.");
        const std::pair<QString, QString> fails[] = {
            {half, "None of the 4 icon groups of this file could be read." + kept},
            {kDir + "small.ico",
             "Failed to obtain resources from file.  Please make sure it is a resources library file." +
                 kept},
        };
        for (const auto &[file, message] : fails) {
            ui::MsgBoxService::ClearLog();
            OpenGroups(w, file);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{message});
            EXPECT_EQ(w.lblFileSpec->Caption(), past);
            EXPECT_TRUE(w.lblFileSpec->Visible());
            EXPECT_FALSE(w.lblLoading->Visible());
            EXPECT_FALSE(w.mBusy);
            EXPECT_EQ(w.lblTotal->Caption(), total);
            EXPECT_TRUE(w.fraByIcon->Visible());
            EXPECT_EQ(w.lisIcons->ListCount(), 2);
            EXPECT_EQ(gResNameTexts, (QStringList{"APPICON", "101", "102"}));
            ClickCell(w, 1);
            EXPECT_EQ(w.lblIconGroupRef->Caption(), QStringLiteral("Icon group ref 1   (2 icons)"));
            EXPECT_TRUE(w.picDisp->Visible());
        }

        // The half lists its nine readable single images and says once how many it could not read.
        ui::MsgBoxService::ClearLog();
        OpenIndividuals(w, half);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"7 of 16 single images could not be read and are not listed."});
        ASSERT_EQ(w.lisIcons->ListCount(), 9);
        EXPECT_TRUE(w.lisIcons->List(8).startsWith(QStringLiteral("Ref 0009")));
        EXPECT_EQ(w.lblFilteredCount->Caption(), QStringLiteral("List:  9 of 9"));
        EXPECT_EQ(w.lblFileSpec->Caption(), half);

        // With the first image unreadable the rows start at record 2, and every row, filtered or not,
        // shows and saves its own record.
        ui::MsgBoxService::ClearLog();
        OpenIndividuals(w, past);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"1 of 16 single images could not be read and are not listed."});
        ASSERT_EQ(w.lisIcons->ListCount(), 15);
        EXPECT_EQ(w.lisIcons->List(0), QStringLiteral("Ref 0002  \t4 BPP\t16 - Color\t    032 x 032"));
        ASSERT_FALSE(gIndividualRows.empty());
        EXPECT_EQ(gIndividualRows[0].RecordNumber, 2);
        EXPECT_EQ(w.picDisp->ScaleWidth(), 32);
        w.cboFilter->setListIndex(1); // 016 x 016
        ASSERT_GT(w.lisIconsFiltered->ListCount(), 0);
        for (int32_t j = 0; j < w.lisIconsFiltered->ListCount(); ++j)
            EXPECT_TRUE(w.lisIconsFiltered->List(j).startsWith(QStringLiteral("Ref %1").arg(
                gIndividualRows[size_t(j)].RecordNumber, 4, 10, QLatin1Char('0'))));
        EXPECT_EQ(w.picDisp->ScaleWidth(), 16);

        // The single images stay what is on show after a cancelled and after a failed group open:
        // a row picked then shows its own image.
        w.cboFilter->setListIndex(0);
        ui::DialogService::PushCancel();
        w.cmdOpenGroupIcons->Click();
        w.lisIcons->setListIndex(1); // record 3: 48 x 48
        EXPECT_EQ(w.picDisp->ScaleWidth(), 48);
        ui::MsgBoxService::ClearLog();
        OpenGroups(w, half);
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_EQ(w.lblFileSpec->Caption(), past);
        EXPECT_TRUE(gResIndividualPass);
        w.lisIcons->setListIndex(2); // record 4: 16 x 16
        EXPECT_TRUE(w.picDisp->Visible());
        EXPECT_EQ(w.picDisp->ScaleWidth(), 16);
    });
}

TEST_F(LibExt, IndividualsFilterBySizeAndSaveTheListedRows) {
    const QString out = gDataFolder + "out/";
    ASSERT_TRUE(QDir().mkpath(out));
    ui::MsgBoxService::setResponder([](const ui::MsgBoxRecord &) { return int16_t(ui::vbYes); });
    Run(
        [&](frmQvIconLibExt &w) {
            OpenIndividuals(w, kDir + "icons64.dll");
            ASSERT_EQ(w.lisIcons->ListCount(), 16);
            EXPECT_EQ(w.lblFileSpec->Caption(), kDir + "icons64.dll");
            EXPECT_TRUE(w.cboFilter->Visible());
            QStringList filter;
            for (int32_t i = 0; i < w.cboFilter->ListCount(); ++i)
                filter << w.cboFilter->List(i);
            EXPECT_EQ(filter, (QStringList{"All", "016 x 016", "032 x 032", "048 x 048", "256 x 256"}));
            EXPECT_EQ(w.lblFilteredCount->Caption(), QStringLiteral("List:  16 of 16"));
            EXPECT_EQ(w.lisIcons->ListIndex(), 0);
            EXPECT_TRUE(w.picDisp->Visible());
            EXPECT_FALSE(w.cmdSaveGroup->Enabled());
            // 16 x 16: the items of full.ico and small.ico in both languages.
            w.cboFilter->setListIndex(1);
            EXPECT_TRUE(w.lisIconsFiltered->Visible());
            EXPECT_FALSE(w.lisIcons->Visible());
            const int32_t k = w.lisIconsFiltered->ListCount();
            EXPECT_EQ(w.lblFilteredCount->Caption(), QStringLiteral("List:  %1 of 16").arg(k));
            ASSERT_EQ(gIndividualRows.size(), size_t(k));
            for (int32_t j = 0; j < k; ++j) {
                EXPECT_TRUE(w.lisIconsFiltered->List(j).endsWith(QStringLiteral("016 x 016")));
                EXPECT_TRUE(w.lisIconsFiltered->List(j).startsWith(QStringLiteral("Ref %1").arg(
                    gIndividualRows[size_t(j)].RecordNumber, 4, 10, QLatin1Char('0'))));
            }
            w.cmdSaveDLLIndividualListed_Click();
            int written = 0;
            for (const QFileInfo &f : QDir(out).entryInfoList(QDir::Files)) {
                ++written;
                EXPECT_TRUE(f.fileName().contains(QStringLiteral("_16x16_"))) << f.fileName().toStdString();
                if (IcotoolList(f.filePath()) != QStringLiteral("(no icotool)")) {
                    EXPECT_TRUE(icotest::ListsOptions(IcotoolList(f.filePath()), "--width=16 --height=16"));
                }
            }
            EXPECT_EQ(written, k);
            EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
                      QStringLiteral("Total of %1 items saved under folder\r\n").arg(k) + out);
            // "All" brings every row back with row 0 on show.
            w.cboFilter->setListIndex(0);
            EXPECT_TRUE(w.lisIcons->Visible());
            EXPECT_EQ(w.lisIcons->ListIndex(), 0);

            // The 256 PNG individual saved alone is a bare PNG stream.
            const int32_t pngRow = [&] {
                for (int32_t i = 0; i < w.lisIcons->ListCount(); ++i)
                    if (w.lisIcons->List(i).contains(QStringLiteral("256 x 256")))
                        return i;
                return -1;
            }();
            ASSERT_GE(pngRow, 0);
            w.lisIcons->setListIndex(pngRow);
            EXPECT_TRUE(w.CurrentItemIsPNG);
            ui::DialogService::PushPath(gDataFolder + "one.png");
            EXPECT_TRUE(w.SaveIndividualItem(QString()));
            EXPECT_TRUE(ui::DialogService::LastFileRequest().fileName.startsWith(
                QStringLiteral("Ref%1_256x256").arg(pngRow + 1, 4, 10, QLatin1Char('0'))));
            EXPECT_TRUE(Bytes(gDataFolder + "one.png").startsWith("\x89PNG"));
        },
        nullptr,
        [&](frmDirDialog &d) {
            ASSERT_TRUE(d.DirListBox1.setPath(QDir::cleanPath(out)));
            d.cmdOK.setValue(true);
        });
}

TEST_F(LibExt, GroupSavesAreWholeAndIcotoolReadsThem) {
    Run([&](frmQvIconLibExt &w) {
        OpenGroups(w, kDir + "icons64.dll");
        ClickCell(w, 3);
        ASSERT_EQ(w.lisIcons->ListCount(), 10);
        // The whole group: offered as Group3_Multi, equal to the group built from the resources.
        const QString multi = gDataFolder + "g3.ico";
        ui::DialogService::PushPath(multi);
        w.cmdSaveGroup_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("Group3_Multi"));
        const auto expected = BuildGroupMultiIconFile(3);
        ASSERT_TRUE(expected);
        EXPECT_EQ(Bytes(multi),
                  QByteArray(reinterpret_cast<const char *>(expected->data()), qsizetype(expected->size())));
        if (IcotoolList(multi) != QStringLiteral("(no icotool)")) {
            EXPECT_EQ(IcotoolList(multi), IcotoolList(kDir + "full.ico"));
        }
        // A target whose folder is a file: the file and the reason are named.
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(multi + "/g3.ico");
        w.cmdSaveGroup_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Failed to save to file.\r\n" + multi + "/g3.ico: Not a directory"});

        // Each item apart, under a base named .ICO, over longer files left from before.
        const QString base = gDataFolder + "icons";
        QFile old(base + "_016x016_4_0.ico");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
        old.close();
        ui::DialogService::PushPath(base + ".ICO");
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdSaveSeparate_Click();
        EXPECT_EQ(IcotoolList(base + "_016x016_4_0.ico").isEmpty(), false);
        EXPECT_TRUE(QFileInfo::exists(base + "_032x032_8_4.ico"));
        EXPECT_TRUE(Bytes(base + "_256x256_9.png").startsWith("\x89PNG"));
        EXPECT_LT(QFileInfo(base + "_016x016_4_0.ico").size(), 20000);
        EXPECT_EQ(w.lisIcons->ListIndex(), 4);

        // One item, line 5, offered as Ref5_032x032_8.
        const QString one = gDataFolder + "one.ico";
        ui::DialogService::PushPath(one);
        EXPECT_TRUE(w.SaveGroupItem(QString()));
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("Ref5_032x032_8"));
        if (IcotoolList(one) != QStringLiteral("(no icotool)")) {
            EXPECT_TRUE(icotest::ListsOptions(IcotoolList(one), "--icon --index=1 --width=32 --height=32 "
                                                                "--bit-depth=8 --palette-size=256"))
                << IcotoolList(one).toStdString();
        }
    });
}

TEST_F(LibExt, ASaveThatCannotReadItsItemsLeavesNoFileAndSaysSo) {
    Run([&](frmQvIconLibExt &w) {
        OpenGroups(w, kDir + "icons64.dll");
        ClickCell(w, 3);
        // The library goes away under the window: nothing can be read any more.
        gResModule.reset();
        const QString multi = gDataFolder + "gone.ico";
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(multi);
        w.cmdSaveGroup_Click();
        EXPECT_FALSE(QFileInfo::exists(multi));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Failed to save to file.\r\n"});
        ui::DialogService::PushPath(gDataFolder + "one.ico");
        EXPECT_FALSE(w.SaveGroupItem(QString()));
        EXPECT_FALSE(QFileInfo::exists(gDataFolder + "one.ico"));
        EXPECT_FALSE(w.SaveGroupItem(gTempFolder + "tmpDLLExtractIco.ico"));
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpDLLExtractIco.ico"));
    });
}

TEST_F(LibExt, SelectHandsTheItemToTheChosenContainerOrRefusesIt) {
    Run([&](frmQvIconLibExt &w) {
        OpenGroups(w, kDir + "icons64.dll");
        ClickCell(w, 3);
        ASSERT_EQ(w.lisIcons->ListIndex(), 4);
        w.cboSelect->setListIndex(2);
        w.cmdSelect_Click(0);
        EXPECT_EQ(editor.calls, (QStringList{"panel 2", "load tmpDLLExtractIco.ico 2"}));
        if (editor.listed != QStringLiteral("(no icotool)")) {
            EXPECT_TRUE(icotest::ListsOptions(editor.listed, "--icon --index=1 --width=32 --height=32 "
                                                             "--bit-depth=8 --palette-size=256"))
                << editor.listed.toStdString();
        }
        // The PNG item is refused before its size is looked at.
        ui::MsgBoxService::ClearLog();
        w.lisIcons->setListIndex(9);
        w.cmdSelect_Click(1);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"PNG item unallowed in editing screen."});
        EXPECT_TRUE(w.IsLoaded());
        // Select and exit closes the window once the editor has the item.
        w.lisIcons->setListIndex(0);
        w.cmdSelect_Click(1);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_EQ(editor.calls.size(), 4);
    });
    // Individual cursors arrive as cursor files.
    editor.calls.clear();
    Run([&](frmQvIconLibExt &w) {
        w.optIconOrCursor(1).setValue(true);
        OpenIndividuals(w, kDir + "icons64.dll");
        w.cmdSelect_Click(0);
        EXPECT_EQ(editor.calls, (QStringList{"panel 0", "load tmpDLLExtractCur.cur 0"}));
        if (editor.listed != QStringLiteral("(no icotool)")) {
            EXPECT_TRUE(icotest::ListsOptions(editor.listed, "--hotspot-x=5 --hotspot-y=7"));
        }
    });
}

TEST_F(LibExt, PagesAndPanelsOfAManyGroupLibrary) {
    // 145 group records over one directory: three panels, the last with one group.
    Run([&](frmQvIconLibExt &w) {
        OpenGroups(w, kDir + "icons64.dll");
        const QString type = gResTypeTexts[0], name = gResNameTexts[0];
        const uint16_t lang = gResLanguages[0];
        ReleaseRecords();
        for (int i = 0; i < 145; ++i) {
            gResTypeTexts << type;
            gResNameTexts << name;
            gResLanguages.push_back(lang);
        }
        w.mSuppressPanelClick = true;
        w.cboPanelNum->Clear();
        w.mSuppressPanelClick = false;
        EXPECT_EQ(w.BuildGroupView(kDir + "icons64.dll"), 145);
        EXPECT_EQ(gLibGroupRecords.size(), 145u);
        ASSERT_EQ(w.cboPanelNum->ListCount(), 3);
        EXPECT_EQ(w.mPanelGroupCount, 72);
        for (int16_t k = 0; k < 4; ++k)
            EXPECT_TRUE(w.cmdPageRef(k).Enabled());
        const int32_t step = w.VsrIconsList->Max() / 3;
        w.cmdNextPage_Click();
        EXPECT_EQ(w.HighlightedPage(), 1);
        EXPECT_EQ(w.VsrIconsList->Value(), step);
        EXPECT_EQ(w.picGroup->Top(), -step * w.picGroup->unitsPerPixelY() / w.picGroupBase->unitsPerPixelY());
        w.cmdPageRef_Click(3);
        EXPECT_EQ(w.HighlightedPage(), 3);
        // Page 4 moves to the next panel.
        w.cmdNextPage_Click();
        EXPECT_EQ(w.cboPanelNum->ListIndex(), 1);
        EXPECT_EQ(w.mCurrentGroup, 73);
        EXPECT_EQ(w.HighlightedPage(), 0);
        // A free scroll lights no page; Next Page then goes to the second.
        w.VsrIconsList->setValue(10);
        EXPECT_EQ(w.HighlightedPage(), -1);
        w.cmdNextPage_Click();
        EXPECT_EQ(w.HighlightedPage(), 1);
        // The last panel holds group 145 alone, one page; Next Page there goes to the first panel.
        w.cmdNextPanel_Click();
        EXPECT_EQ(w.cboPanelNum->ListIndex(), 2);
        EXPECT_EQ(w.mPanelGroupCount, 1);
        EXPECT_TRUE(w.cmdPageRef(0).Enabled());
        EXPECT_FALSE(w.cmdPageRef(1).Enabled());
        w.cmdNextPage_Click();
        EXPECT_EQ(w.cboPanelNum->ListIndex(), 0);
        // Hit test: row 24 of the first panel is group 72; the gap right of column 3 is none.
        w.HitTestGroupCell(float(w.picGroup->ScaleWidth() - 2), float(w.picGroup->ScaleHeight() - 2));
        EXPECT_EQ(w.mSelGroup, 72);
        w.HitTestGroupCell(float(w.picGroup->ScaleWidth() + 40), 5);
        EXPECT_EQ(w.mSelGroup, 0);
    });
}

TEST_F(LibExt, ThumbnailWindowShowsTheListAndHandsBackThePick) {
    EXPECT_EQ(frmQvIconThumbnail::CellCaption(256, 256, 32), QStringLiteral("256x256 (32)"));
    EXPECT_EQ(frmQvIconThumbnail::CellCaption(48, 48, 2), QStringLiteral("48x48"));
    EXPECT_EQ(frmQvIconThumbnail::CellCaption(32, 32, 8), QStringLiteral("32x32 (8)"));
    int round = 0;
    Run(
        [&](frmQvIconLibExt &w) {
            OpenIndividuals(w, kDir + "icons64.dll");
            w.lisIcons->setListIndex(4);
            w.cmdThumbnailList_Click(); // picks row 2
            EXPECT_EQ(gThumbnailPick, 2);
            EXPECT_EQ(w.lisIcons->ListIndex(), 1);
            w.cmdThumbnailList_Click(); // closes without a pick
            EXPECT_EQ(gThumbnailPick, 0);
            EXPECT_EQ(w.lisIcons->ListIndex(), 1);
            // The group's items, from the extractor's own pictures.
            OpenGroups(w, kDir + "icons64.dll");
            ClickCell(w, 3);
            w.cmdThumbnailsPerGroup_Click();
            EXPECT_EQ(gThumbnailPick, 10);
            EXPECT_EQ(w.lisIcons->ListIndex(), 9);
        },
        [&](frmQvIconThumbnail &t) {
            ++round;
            EXPECT_EQ(t.Caption(), QStringLiteral("Thumbnail Listing of selected individual icons"));
            EXPECT_EQ(t.cboPanelNum->ListCount(), 1);
            EXPECT_FALSE(t.cmdNextPanel->Enabled());
            if (round == 1) {
                EXPECT_EQ(t.lblTotal->Caption(), QStringLiteral("Total: 16"));
                // The extractor's row 5 is chosen and outlined in red at the first activation.
                EXPECT_EQ(t.chosenItem, 5);
                EXPECT_TRUE(t.outlineShown);
                EXPECT_EQ(gdi::GetPixel(t.picIconsList->hDC(), t.outlineRect[0], t.outlineRect[1]) & 0xFFFFFF,
                          0x0000FFu);
                // A click below the items chooses nothing and removes the outline.
                t.picIconsList_MouseUp(1, 0, 20, float(t.picIconsList->ScaleHeight() - 3));
                EXPECT_EQ(t.chosenItem, 0);
                EXPECT_FALSE(t.outlineShown);
                ui::MsgBoxService::ClearLog();
                t.cmdSelect_Click();
                EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No icon selected yet.\r\n"});
                EXPECT_TRUE(t.IsLoaded());
                // Cell 2 holds a picture: not the white background in its box.
                t.picIconsList_MouseUp(1, 0, t.baseCellWidth + 16, 16);
                EXPECT_EQ(t.chosenItem, 2);
                t.cmdSelect_Click();
                EXPECT_FALSE(t.IsLoaded());
            } else if (round == 2) {
                t.cmdClose_Click();
            } else {
                EXPECT_EQ(t.lblTotal->Caption(), QStringLiteral("Total: 10"));
                EXPECT_EQ(t.panelItemCount, 10);
                EXPECT_EQ(t.chosenItem, 5);
                // Item 10 (the 256 PNG) is in row 2, column 2.
                t.picIconsList_MouseUp(1, 0, t.baseCellWidth + 16, t.baseCellHeight + 16);
                EXPECT_EQ(t.chosenItem, 10);
                t.cmdSelect_Click();
            }
        });
    EXPECT_EQ(round, 3);
}

} // namespace
