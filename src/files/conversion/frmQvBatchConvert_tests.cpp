// The batch converter: its target modes and patterns, the list buttons, the drop and their
// selections, and the run: every target's depth branches checked by the outside readers, the names,
// the report texts, Abort, the close box (also the one that comes while the run yields, for the batch
// resize too), and outputs that may not be replaced.
#include "files/conversion/frmQvBatchConvert.h"
#include "files/conversion/frmQvBatchResize.h"

#include "core/basGDIProc.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "files/files_testkit.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/painting/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <map>

namespace {

using filestest::FilesTest;

const uint32_t kStandard16[16] = {0x000000, 0x800000, 0xFF0000, 0x008000, 0x808000, 0x00FF00,
                                  0xFFFF00, 0x000080, 0x800080, 0x008080, 0x808080, 0xC0C0C0,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

class BatchConvertTest : public FilesTest {
protected:
    // A PNG made by Qt: 0xRRGGBB colours, with an alpha function a 32-bit one.
    QString SavePng(const QString &name, int w, int h, const std::function<uint32_t(int, int)> &rgb,
                    const std::function<int(int, int)> &alpha = nullptr) {
        QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, (uint32_t(alpha ? alpha(x, y) : 255) << 24) | rgb(x, y));
        const QString p = src + name;
        return img.save(p, "PNG") ? p : QString();
    }
    QString BlackWhite() {
        return SavePng("bw.png", 24, 12, [](int x, int y) { return x < 12 && y < 6 ? 0u : 0xFFFFFFu; });
    }
    QString Standard16() {
        return SavePng("std16.png", 16, 4, [](int x, int) { return kStandard16[x]; });
    }
    QString Other16() {
        return SavePng("c16.png", 16, 4, [](int x, int) { return uint32_t(0x101010 * x + 0x050301); });
    }
    QString Photo() {
        return SavePng("photo.png", 40, 30,
                       [](int x, int y) { return uint32_t(x * 6 << 16 | y * 8 << 8 | (x + y) * 3); });
    }
    QString Alpha() {
        return SavePng(
            "alpha.png", 8, 6, [](int, int y) { return y < 3 ? 0xFF0000u : 0x0000FFu; },
            [](int, int y) { return y == 0   ? 0
                                    : y == 1 ? 128
                                             : 255; });
    }
    // Opens the window for a target, lists the sources and answers the question; returns the report.
    QString Convert(int16_t mode, const QStringList &sources,
                    const std::function<void(frmQvBatchConvert &)> &before = {}, int16_t answer = ui::vbYes) {
        QString report;
        Run<frmQvBatchConvert>("frmQvBatchConvert", mode, [&](frmQvBatchConvert &f) {
            for (const QString &s : sources)
                f.lisEntries.AddItem(s);
            f.DestinationFolder = out;
            if (before)
                before(f);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(answer);
            f.cmdButton_Click(2);
            const QStringList p = ui::MsgBoxService::Prompts();
            report = p.isEmpty() ? QString() : p.back();
            loadedAfter = f.IsLoaded();
        });
        return report;
    }
    bool loadedAfter = false;
    static uint16_t U16(const QByteArray &b, int at) {
        return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
    }
    static QByteArray Head(const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.read(80) : QByteArray();
    }
};

TEST_F(BatchConvertTest, ModeFiveClosesAtOnceAndTheTargetsGiveCaptionsAndPatterns) {
    bool loaded = true;
    Run<frmQvBatchConvert>("frmQvBatchConvert", 5, [&](frmQvBatchConvert &f) { loaded = f.IsLoaded(); });
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    for (const char *n : {"a.png", "b.gif", "c.BMP", "d.jpg", "e.txt"})
        makeFile(QStringLiteral("src/") + n);
    Run<frmQvBatchConvert>("frmQvBatchConvert", 1, [&](frmQvBatchConvert &f) {
        EXPECT_EQ(f.Caption(), QString("Batch convert to PNG"));
        EXPECT_EQ(f.lblSaveTo.Caption(), QString("Save PNG to:"));
        EXPECT_TRUE(f.fraFileType(1).Visible());
        EXPECT_FALSE(f.fraFileType(0).Visible());
        EXPECT_FALSE(f.lblRemarkGDIplus.Visible());
        QStringList items;
        for (int i = 0; i < f.cboPattern.ListCount(); ++i)
            items << f.cboPattern.List(i);
        EXPECT_EQ(items, (QStringList{"(All supported)", "*.BMP", "*.TIF;*.TIFF", "*.TGA", "*.PCX",
                                      "*.JPG;*.JPEG;*.JPE", "*.GIF", "*.EMF;*.WMF", "*.ICO;*.CUR", "*.ANI"}));
        f.FolList.setPath(src);
        QStringList listed;
        for (int i = 0; i < f.lisFiles.ListCount(); ++i)
            listed << f.lisFiles.List(i);
        EXPECT_EQ(listed, (QStringList{"b.gif", "c.BMP", "d.jpg"})) << "all supported never lists PNG files";
        f.cboPattern.setListIndex(6);
        ASSERT_EQ(f.lisFiles.ListCount(), 1);
        EXPECT_EQ(f.lisFiles.List(0), QString("b.gif"));
    });
    gGdiPlusAvailable = false;
    Run<frmQvBatchConvert>("frmQvBatchConvert", 6, [&](frmQvBatchConvert &f) {
        EXPECT_TRUE(f.lblRemarkGDIplus.Visible());
        for (int i = 0; i < f.cboPattern.ListCount(); ++i)
            EXPECT_FALSE(f.cboPattern.List(i).contains("TIF"));
        EXPECT_EQ(f.FilList.Pattern(),
                  QString("*.bmp;*.gif;*.PNG;*.APNG;*.tga;*.pcx;*.wmf;*.emf;*.ico;*.cur;*.ani"));
        EXPECT_EQ(f.cboQualityOfJPG->ListIndex(), 2);
    });
}

TEST_F(BatchConvertTest, AddRemoveAndDropWithTheirSelections) {
    for (const char *n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"})
        SavePng(QString(n) + ".png", 2, 2, [](int, int) { return 0x123456u; });
    for (const char *n : {"a", "b", "c", "d", "e"})
        QFile::rename(src + n + ".bmp.png", src + n + ".png");
    const QString bad = makeFile("src/f.png", "not a picture");
    Run<frmQvBatchConvert>("frmQvBatchConvert", 0, [&](frmQvBatchConvert &f) {
        f.FolList.setPath(src);
        ASSERT_EQ(f.lisFiles.ListCount(), 6);
        EXPECT_FALSE(f.cmdButton(1).Enabled());
        for (int i = 0; i < 6; ++i)
            f.lisFiles.setSelected(i, false);
        ui::MsgBoxService::ClearLog();
        f.cmdButton_Click(0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No file(s) highlighted on list yet"});
        for (int i = 0; i < 5; ++i)
            f.lisFiles.setSelected(i, true);
        f.cmdButton_Click(0);
        ASSERT_EQ(f.lisEntries.ListCount(), 5);
        EXPECT_EQ(f.lisEntries.List(0), src + "a.png");
        EXPECT_EQ(f.lblFileCount.Caption(), QString("File Count:  5"));
        EXPECT_TRUE(f.cmdButton(1).Enabled());
        EXPECT_TRUE(f.cmdButton(2).Enabled());
        EXPECT_EQ(f.lisFiles.SelCount(), 1) << "the refill drops the highlighting";
        // The same files again, by button and by a drop: nothing is added, letter case ignored.
        f.lisEntries.setList(2, (src + "C.PNG"));
        f.lisFiles.setSelected(2, true);
        f.lisEntries_DragDrop(f.lisFiles, 0, 0);
        EXPECT_EQ(f.lisEntries.ListCount(), 5);
        f.lisEntries.setList(2, src + "c.png");
        // Removing entries 0 and 1 selects the new first entry.
        for (int i = 0; i < 5; ++i)
            f.lisEntries.setSelected(i, i < 2);
        f.cmdButton_Click(1);
        ASSERT_EQ(f.lisEntries.ListCount(), 3);
        EXPECT_EQ(f.lisEntries.ListIndex(), 0);
        EXPECT_TRUE(f.lisEntries.Selected(0));
        // A drop appends the highlighted files and selects the last one added.
        for (int i = 0; i < 6; ++i)
            f.lisFiles.setSelected(i, i < 2);
        f.lisEntries_DragDrop(f.lisFiles, 0, 0);
        ASSERT_EQ(f.lisEntries.ListCount(), 5);
        EXPECT_EQ(f.lisEntries.SelCount(), 1);
        EXPECT_TRUE(f.lisEntries.Selected(4));
        EXPECT_EQ(f.lisEntries.List(4), src + "b.png");
        // Removing entries 2 and 4 selects entry 1.
        for (int i = 0; i < 5; ++i)
            f.lisEntries.setSelected(i, i == 2 || i == 4);
        f.cmdButton_Click(1);
        EXPECT_EQ(f.lisEntries.ListCount(), 3);
        EXPECT_EQ(f.lisEntries.ListIndex(), 1);
        for (int i = 0; i < 3; ++i)
            f.lisEntries.setSelected(i, false);
        ui::MsgBoxService::ClearLog();
        f.cmdButton_Click(1);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"No item selected yet."});
        for (int i = 0; i < 3; ++i)
            f.lisEntries.setSelected(i, true);
        f.cmdButton_Click(1);
        EXPECT_EQ(f.lisEntries.ListCount(), 0);
        EXPECT_EQ(f.lblFileCount.Caption(), QString("File Count:  0"));
        EXPECT_FALSE(f.cmdButton(1).Enabled());
        EXPECT_FALSE(f.cmdButton(2).Enabled());
        // A press on a file that cannot be loaded: the message, the highlighting as it was, no drag.
        for (int i = 0; i < 5; ++i)
            f.lisFiles.setSelected(i, true);
        f.lisFiles.setListIndex(5);
        const int32_t highlighted = f.lisFiles.SelCount();
        ui::MsgBoxService::ClearLog();
        f.lisFiles_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{bad + "\r\nFailed to load this file.\r\n"});
        EXPECT_EQ(f.lisFiles.SelCount(), highlighted);
        EXPECT_TRUE(f.lisFiles.Selected(0));
        EXPECT_FALSE(f.lisFiles.Dragging());
        // A good file previews with its size and begins a drag.
        f.lisFiles.setListIndex(0);
        f.lisFiles_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(f.lblThumbnailSize.Caption(), QString("2 x 2"));
        EXPECT_TRUE(f.lisFiles.Dragging());
        f.lisFiles.Drag(ui::vbDragCancel);
    });
}

// A shift-click that ends on a broken file: its preview fails with the message, the range stays
// highlighted, Add takes all of it, and the run reports the broken file.
TEST_F(BatchConvertTest, AShiftClickRangeEndingOnABrokenFileStaysHighlightedForAdd) {
    for (const char *n : {"a.png", "b.png", "c.png"})
        SavePng(n, 4, 3, [](int, int) { return 0x336699u; });
    const QString bad = makeFile("src/d.png", "not a picture");
    Run<frmQvBatchConvert>("frmQvBatchConvert", 0, [&](frmQvBatchConvert &f) {
        f.FolList.setPath(src);
        ASSERT_EQ(f.lisFiles.ListCount(), 4);
        auto *view = static_cast<QListWidget *>(f.lisFiles.widget());
        auto at = [&](int row) { return view->visualItemRect(view->item(row)).center(); };
        uitest::click(view->viewport(), at(0));
        f.lisFiles.Drag(ui::vbDragCancel);
        ui::MsgBoxService::ClearLog();
        uitest::click(view->viewport(), at(3), Qt::LeftButton, Qt::ShiftModifier);
        f.lisFiles.Drag(ui::vbDragCancel);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{bad + "\r\nFailed to load this file.\r\n"});
        EXPECT_EQ(f.lisFiles.SelCount(), 4);
        f.cmdButton_Click(0);
        ASSERT_EQ(f.lisEntries.ListCount(), 4);
        EXPECT_EQ(f.lisEntries.List(3), bad);
        f.DestinationFolder = out;
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        f.cmdButton_Click(2);
        const QString report = ui::MsgBoxService::Prompts().value(1);
        EXPECT_TRUE(report.contains("3 converted.  Unable to convert 1.")) << report.toStdString();
        EXPECT_TRUE(report.contains("File(s) failed to convert:")) << report.toStdString();
        EXPECT_TRUE(report.contains("d.png")) << report.toStdString();
    });
}

// A user's press on a file of the folder's list previews that file, not the one selected before.
TEST_F(BatchConvertTest, APressedFileShowsItsOwnPreview) {
    SavePng("a.png", 10, 6, [](int, int) { return 0xFF0000u; });
    SavePng("b.png", 20, 12, [](int, int) { return 0x00FF00u; });
    SavePng("c.png", 30, 18, [](int, int) { return 0x0000FFu; });
    const QString bad = makeFile("src/d.png", "not a picture");
    Run<frmQvBatchConvert>("frmQvBatchConvert", 0, [&](frmQvBatchConvert &f) {
        f.FolList.setPath(src);
        ASSERT_EQ(f.lisFiles.ListCount(), 4);
        auto *view = static_cast<QListWidget *>(f.lisFiles.widget());
        auto press = [&](int row) {
            uitest::click(view->viewport(), view->visualItemRect(view->item(row)).center());
            f.lisFiles.Drag(ui::vbDragCancel);
        };
        struct Want {
            int row;
            QString size;
            int32_t colour; // 0x00BBGGRR in the thumbnail's middle
        };
        for (const Want &w : {Want{2, "30 x 18", 0xFF0000}, Want{0, "10 x 6", 0x0000FF},
                              Want{1, "20 x 12", 0x00FF00}, Want{2, "30 x 18", 0xFF0000}}) {
            press(w.row);
            EXPECT_EQ(f.lisFiles.ListIndex(), w.row);
            EXPECT_EQ(f.lblThumbnailSize.Caption(), w.size) << w.row;
            EXPECT_EQ(f.picThumbnail.Point(f.picThumbnail.ScaleWidth() / 2, f.picThumbnail.ScaleHeight() / 2),
                      w.colour)
                << w.row;
        }
        ui::MsgBoxService::ClearLog();
        press(3);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{bad + "\r\nFailed to load this file.\r\n"});
        EXPECT_EQ(f.lblThumbnailSize.Caption(), QString());
        ui::MsgBoxService::ClearLog();
        press(0);
        EXPECT_EQ(f.lblThumbnailSize.Caption(), QString("10 x 6"));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        // The arrow keys move the current entry, and the preview follows.
        uitest::showActive(f);
        f.lisFiles.SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), view);
        for (auto [key, row, size] :
             {std::tuple{Qt::Key_Down, 1, "20 x 12"}, std::tuple{Qt::Key_Down, 2, "30 x 18"},
              std::tuple{Qt::Key_Up, 1, "20 x 12"}, std::tuple{Qt::Key_Home, 0, "10 x 6"}}) {
            uitest::key(key);
            EXPECT_EQ(f.lisFiles.ListIndex(), row);
            EXPECT_EQ(f.lblThumbnailSize.Caption(), QString(size)) << row;
        }
    });
}

TEST_F(BatchConvertTest, EveryTargetsDepthBranchesReadBackByTheOutsideReaders) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QStringList sources = {BlackWhite(), Standard16(), Other16(), Photo(), Alpha()};
    for (const QString &s : sources)
        ASSERT_FALSE(s.isEmpty());
    auto name = [&](int i, const char *ext) {
        return out + QFileInfo(sources[i]).completeBaseName() + "_png_00" + QString::number(i) + ext;
    };
    // BMP: 1, 4 (standard colours), 8, 24, and 32 with the alpha bytes.
    EXPECT_EQ(Convert(0, sources), QString("Conversion completed.\r\n\r\n5 files converted.\r\n"));
    const int bmpDepths[5] = {1, 4, 8, 24, 32};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(U16(Head(name(i, ".bmp")), 28), bmpDepths[i]) << i;
    EXPECT_EQ(filestest::Identify(name(4, ".bmp"), "%w %h"), QString("8 6"));
    EXPECT_EQ(filestest::Opaque(name(4, ".bmp")), false);
    EXPECT_EQ(filestest::Identify(name(4, ".bmp"), "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{0,1}.a+.5)] "
                                                   "%[fx:int(255*p{0,5}.a)] %[fx:int(255*p{0,5}.r)]"),
              QString("0 128 255 0"))
        << "alpha and unmerged colours, top row first";
    // Ticked: merged over white, 24 bits or below.
    Convert(0, {sources[4]}, [](frmQvBatchConvert &f) { f.ckbNotSaveAs32BPP->setValue(1); });
    EXPECT_LE(U16(Head(out + "alpha_png_000.bmp"), 28), 24);
    EXPECT_EQ(
        filestest::Identify(out + "alpha_png_000.bmp", "%[fx:int(255*p{0,0}.r)] %[fx:int(255*p{0,0}.b)]"),
        QString("255 255"));

    // PNG through the graphics library and through the program's own writer.
    for (bool gdip : {true, false}) {
        gGdiPlusAvailable = gdip;
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        EXPECT_EQ(Convert(1, sources), QString("Conversion completed.\r\n\r\n5 files converted.\r\n"))
            << gdip;
        for (int i = 0; i < 5; ++i) {
            const filestest::PngInfo p = filestest::ReadPng(name(i, ".png"));
            ASSERT_TRUE(p.ok) << i << gdip;
            EXPECT_EQ(p.w * 100 + p.h, QImage(sources[i]).width() * 100u + QImage(sources[i]).height());
            const int want = i < 3    ? PNG_COLOR_TYPE_PALETTE
                             : i == 3 ? PNG_COLOR_TYPE_RGB
                                      : PNG_COLOR_TYPE_RGB_ALPHA;
            EXPECT_EQ(p.colorType, want) << i << " gdip " << gdip;
            EXPECT_EQ(p.bitDepth, 8) << i << gdip;
        }
        const filestest::PngInfo a = filestest::ReadPng(name(4, ".png"));
        EXPECT_EQ(a.rgba[3], 0) << "the top row keeps its alpha";
        EXPECT_EQ(a.rgba[8 * 4 + 3], 128);
        EXPECT_EQ(a.rgba[5 * 8 * 4 + 2], 255) << "blue, unmerged";
        const filestest::PngInfo bw = filestest::ReadPng(name(0, ".png"));
        EXPECT_EQ(bw.rgba[0], 0);
        EXPECT_EQ(bw.rgba[4 * 20], 255);
    }
    gGdiPlusAvailable = true;

    // TIFF: 1, 4, 8, 24 and 32 bits read back by libtiff.
    EXPECT_EQ(Convert(2, sources), QString("Conversion completed.\r\n\r\n5 files converted.\r\n"));
    const int tiffBits[5] = {1, 4, 8, 24, 32};
    for (int i = 0; i < 5; ++i) {
        const filestest::TiffInfo t = filestest::ReadTiff(name(i, ".tiff"));
        ASSERT_TRUE(t.ok) << i;
        EXPECT_EQ(t.bits * t.samples, tiffBits[i]) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(ProgramTempFolder() + "xxConv256.bmp"))
        << "the hand-over file goes when done";
    const filestest::TiffInfo bw = filestest::ReadTiff(name(0, ".tiff"));
    EXPECT_EQ(bw.abgr[0] & 0xFFFFFF, 0u) << "the 1-bit rows stand the right way up";
    EXPECT_EQ(bw.abgr[20] & 0xFFFFFF, 0xFFFFFFu);
    const filestest::TiffInfo ta = filestest::ReadTiff(name(4, ".tiff"));
    EXPECT_EQ(ta.abgr[0] >> 24, 0u);
    EXPECT_EQ(ta.abgr[5 * 8] >> 24, 255u);

    // TGA: 8 bits for at most 256 colours, 24 above, 32 with the alpha; PCX: 1, 8, 8, 8 and 24.
    Convert(3, sources);
    const int tgaDepths[5] = {8, 8, 8, 24, 32};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(uint8_t(Head(name(i, ".tga"))[16]), tgaDepths[i]) << i;
    EXPECT_EQ(filestest::Identify(name(4, ".tga"), "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{0,5}.a)]"),
              QString("0 255"));
    Convert(4, sources);
    const int pcxDepths[5] = {1, 8, 8, 24, 8};
    for (int i = 0; i < 5; ++i) {
        const QByteArray h = Head(name(i, ".pcx"));
        EXPECT_EQ(uint8_t(h[3]) * uint8_t(h[65]), pcxDepths[i]) << qPrintable(name(i, ".pcx"));
        EXPECT_EQ(filestest::Identify(name(i, ".pcx"), "%w"), QString::number(QImage(sources[i]).width()));
    }

    // JPG and GIF through both writers: libjpeg and ImageMagick read them.
    for (bool gdip : {true, false}) {
        gGdiPlusAvailable = gdip;
        Convert(6, {sources[3]}, [](frmQvBatchConvert &f) { f.cboQualityOfJPG->setListIndex(4); });
        const filestest::JpegInfo j = filestest::ReadJpeg(out + "photo_png_000.jpg");
        EXPECT_TRUE(j.ok && j.w == 40 && j.h == 30 && j.components == 3) << gdip;
        Convert(7, {sources[3], sources[4]});
        EXPECT_EQ(filestest::Identify(out + "photo_png_000.gif", "%m %w %h"), QString("GIF 40 30")) << gdip;
        EXPECT_EQ(filestest::Opaque(out + "alpha_png_001.gif"), true) << "never transparent";
    }
}

TEST_F(BatchConvertTest, PhotosGiveTheDecodersPixelsAndThePngBytesOfTheTrueColourCopy) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    // Widths whose 24-bit rows need padding, and one that needs none.
    const QStringList sources = {Make("a.jpg", {"-size", "37x23", "plasma:", "-quality", "90"}),
                                 Make("b.jpg", {"-size", "64x9", "plasma:", "-quality", "75"})};
    for (const QString &s : sources)
        ASSERT_FALSE(s.isEmpty());
    auto rgb = [](const QString &p) {
        return filestest::Magick(QStringLiteral("convert"), {p, "-depth", "8", "rgb:-"}).value_or("?");
    };
    auto bytes = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    };
    EXPECT_EQ(Convert(0, sources), QString("Conversion completed.\r\n\r\n2 files converted.\r\n"));
    Convert(1, sources);
    for (int i = 0; i < 2; ++i) {
        const QString base = out + QFileInfo(sources[i]).completeBaseName() + "_jpg_00" + QString::number(i);
        EXPECT_EQ(U16(Head(base + ".bmp"), 28), 24);
        EXPECT_EQ(rgb(base + ".bmp"), rgb(sources[i])) << i;
        EXPECT_EQ(rgb(base + ".png"), rgb(sources[i])) << i;
        // The PNG as written from a true-colour copy of the picture, byte for byte.
        clsDIB pic, copy;
        const gdi::PicturePtr p = ui::Pictures::LoadPicture(sources[i], kPictureLimit);
        ASSERT_TRUE(p && pic.CreateDIBFromPic(p.get(), true));
        ASSERT_TRUE(copy.CreateBlankDIB(pic.DIBWidth(), pic.DIBHeight(), 24, 0xFFFFFF));
        copy.PaintFromDIBtoDIB(pic, copy);
        uintptr_t token = 0;
        const gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(gdiplus::GdiplusStartup(&token, &in, nullptr), gdiplus::Status::Ok);
        EXPECT_TRUE(GdipSaveDIBAsPNGorTIFF(copy, src + "ref.png", 3));
        gdiplus::GdiplusShutdown(token);
        EXPECT_EQ(bytes(base + ".png"), bytes(src + "ref.png")) << i;
    }
}

TEST_F(BatchConvertTest, NamesReportTextsAndOutputsThatMayNotBeReplaced) {
    const QString photo = Photo();
    QFile::copy(photo, src + "Shot.jpeg.png");
    // Position 7 to GIF: the extension part keeps its letter case; failed sources keep their numbers.
    QStringList list;
    for (int i = 0; i < 7; ++i)
        list << src + QString("missing-number-%1-with-a-long-name.png").arg(i);
    list << photo;
    const QString report = Convert(7, list);
    EXPECT_TRUE(QFile::exists(out + "photo_png_007.gif"));
    QString expected = "Conversion completed.\r\n\r\n1 converted.  Unable to convert 7.\r\n\r\n"
                       "File(s) failed to convert:\r\n\r\n";
    // Names longer than the report's width keep the path's first 8 characters and their own end.
    for (int i = 0; i < 6; ++i)
        expected += list[i].left(8) + "..." + list[i].right(26) + "\r\n";
    expected += "....\r\n\r\n";
    EXPECT_EQ(report, expected);
    Run<frmQvBatchConvert>("frmQvBatchConvert", 4, [&](frmQvBatchConvert &f) {
        f.DestinationFolder = "/d/";
        EXPECT_EQ(f.OutputFileName("/p/Flower.JPG", 0), QString("/d/Flower_JPG_000.pcx"));
        EXPECT_EQ(f.OutputFileName("/p/a.b.Png", 99), QString("/d/a.b_Png_099.pcx"));
        EXPECT_EQ(f.OutputFileName("/p/x.tga", 100), QString("/d/x_tga_100.pcx"));
    });

    // An ordinary existing output is replaced; a read-only one stays and fails its source.
    const QString target = out + "photo_png_000.png";
    ASSERT_TRUE(icotest::WriteBytes(target, {'o', 'l', 'd'}));
    EXPECT_EQ(Convert(1, {photo}), QString("Conversion completed.\r\n\r\n1 files converted.\r\n"));
    EXPECT_GT(QFileInfo(target).size(), 3);
    ASSERT_TRUE(icotest::WriteBytes(target, {'o', 'l', 'd'}));
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    EXPECT_TRUE(Convert(1, {photo}).contains("Unable to convert 1."));
    EXPECT_EQ(icotest::ReadBytes(target), (icotest::Bytes{'o', 'l', 'd'}));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A destination holding earlier results: an output that is one of the run's own sources (here by
    // another path to the same file) stays as it was and fails its source.
    const QString earlier = src + "photo_png_000.png";
    QFile::copy(Alpha(), earlier);
    const QByteArray before = Head(earlier);
    const QString report2 = Convert(1, {photo, out + "../src/photo_png_000.png"},
                                    [&](frmQvBatchConvert &f) { f.DestinationFolder = src; });
    EXPECT_TRUE(report2.contains("1 converted.  Unable to convert 1.")) << qPrintable(report2);
    EXPECT_EQ(Head(earlier), before);
    EXPECT_TRUE(QFile::exists(src + "photo_png_000_png_001.png"));
}

// A JPEG cut short among whole ones is refused as File > Open refuses it: listed among the files
// that failed, and nothing written for it; the whole ones are converted.
TEST(BatchConvertReport, AFailedPathKeepsItsNameAndItsBeginning) {
    const QString folder = "/home/someone/Pictures/holiday-2026/"; // 36 characters
    struct Case {
        QString path, line;
    };
    const Case cases[] = {
        {"/home/someone/Pictures/a/short.png", "/home/someone/Pictures/a/short.png"}, // 34: as it stands
        {"  /srv/x.png  ", "/srv/x.png"},
        {folder + "IMG_0001.JPG", "/home/someone/Picture.../IMG_0001.JPG"},
        {folder + "IMG_0002.JPG", "/home/someone/Picture.../IMG_0002.JPG"},
        // A name longer than the width keeps the path's first 8 characters and the name's end.
        {folder + "a-very-long-name-of-a-holiday-photo.jpeg", "/home/so...me-of-a-holiday-photo.jpeg"},
        {QString(40, u'x'), "xxxxxxxx..." + QString(26, u'x')},
        // A character of two UTF-16 units is never cut in half.
        {"/home/someone/Pictures/hol" + QString::fromUtf8("\xF0\x9F\x93\xB7") + "iday/pq.png",
         "/home/someone/Pictures/hol.../pq.png"},
    };
    for (const Case &c : cases) {
        const QString line = frmQvBatchConvert::FailedPathLine(c.path);
        EXPECT_EQ(line, c.line) << c.path.toStdString();
        EXPECT_LE(line.size(), 37);
    }
}

TEST_F(BatchConvertTest, ACutJpegFailsAndWritesNothing) {
    ASSERT_TRUE(filestest::HaveMagick());
    const QString a = Make("a.jpg", {"-size", "64x48", "plasma:", "-quality", "90"});
    const QString b = Make("b.jpg", {"-size", "40x30", "gradient:red-blue"});
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    const icotest::Bytes whole = icotest::ReadBytes(a);
    ASSERT_GT(whole.size(), 1000u);
    ASSERT_FALSE(WriteFile("cut.jpg", icotest::Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)))
                     .isEmpty());
    const QString report = Convert(1, {a, src + "cut.jpg", b});
    // The path, longer than the report's 34 characters, is cut in the middle: the name stays.
    ASSERT_GT((src + "cut.jpg").size(), 34);
    EXPECT_EQ(report, "Conversion completed.\r\n\r\n2 converted.  Unable to convert 1.\r\n\r\n"
                      "File(s) failed to convert:\r\n\r\n" +
                          src.left(26) + ".../cut.jpg\r\n\r\n");
    EXPECT_TRUE(QFile::exists(out + "a_jpg_000.png"));
    EXPECT_FALSE(QFile::exists(out + "cut_jpg_001.png"));
    EXPECT_TRUE(QFile::exists(out + "b_jpg_002.png"));
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names, and a JPEG whose first
// marker follows a fill byte under the GIF's and the PNG's, converts by its bytes into the PNG its
// file under its own name gives; bytes that are no picture, pictures cut short and pictures whose
// names are no format the window takes ("photo.JPG.bak" and "photo.png.~1~" were converted by their
// bytes) are the report's failures, and nothing is written for them.
TEST_F(BatchConvertTest, PicturesUnderOtherFormatsNamesConvertAsUnderTheirOwn) {
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(src.chopped(1));
    const std::vector<misnamed::Refused> refused = misnamed::WriteRefused(src.chopped(1));
    const QStringList unknown = filestest::WriteUnknownNames(src.chopped(1));
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    ASSERT_EQ(unknown.size(), 3);
    QStringList sources;
    for (const misnamed::Case &c : cases)
        sources << c.path << c.right;
    const int converted = int(sources.size());
    for (const misnamed::Refused &r : refused)
        sources << r.path;
    sources << unknown;
    const QString report = Convert(1, sources);
    // The report lists the first six failures.
    EXPECT_TRUE(
        report.startsWith(QString("Conversion completed.\r\n\r\n%1 converted.  Unable to convert %2.\r\n\r\n"
                                  "File(s) failed to convert:\r\n\r\n")
                              .arg(converted)
                              .arg(sources.size() - converted)))
        << report.toStdString();
    // Its output: the name, its extension and its place in the list.
    const auto output = [&](int i) {
        return out + ParseFilePath(sources[i], 5) + "_" + ParseFilePath(sources[i], 7) + "_" +
               QString::number(i).rightJustified(3, '0') + ".png";
    };
    for (int i = 0; i < converted; i += 2) {
        SCOPED_TRACE(ParseFilePath(sources[i], 4).toStdString());
        const filestest::PngInfo got = filestest::ReadPng(output(i)),
                                 want = filestest::ReadPng(output(i + 1));
        ASSERT_TRUE(want.ok) << output(i + 1).toStdString();
        EXPECT_EQ(want.w, uint32_t(misnamed::kSide));
        ASSERT_TRUE(got.ok) << output(i).toStdString();
        EXPECT_EQ(got.rgba, want.rgba);
    }
    for (int i = converted; i < sources.size(); ++i) {
        SCOPED_TRACE(ParseFilePath(sources[i], 4).toStdString());
        if (i < converted + 6) {
            EXPECT_TRUE(report.contains("/" + ParseFilePath(sources[i], 4) + "\r\n"));
        }
        EXPECT_FALSE(QFile::exists(output(i)));
    }
}

// Outputs that cannot be written: the report lists the sources as always and names the first output
// with the system's reason on a line of its own.
TEST_F(BatchConvertTest, OutputsThatCannotBeWrittenNameTheFirstAndTheReason) {
    const QString a = SavePng("a.png", 8, 6, [](int x, int) { return uint32_t(x * 30); });
    const QString b = SavePng("b.png", 8, 6, [](int, int y) { return uint32_t(y * 40); });
    const QString report = Convert(1, {a, b}, [](frmQvBatchConvert &f) { f.DestinationFolder = "/sys/"; });
    EXPECT_EQ(report, "Conversion completed.\r\n\r\n0 converted.  Unable to convert 2.\r\n\r\n"
                      "File(s) failed to convert:\r\n\r\n" +
                          frmQvBatchConvert::FailedPathLine(a) + "\r\n" + frmQvBatchConvert::FailedPathLine(b) +
                          "\r\n\r\n/sys/a_png_000.png: Permission denied");
}

TEST_F(BatchConvertTest, AbortTheCloseBoxNoAndTheRemembered) {
    QStringList list;
    for (int i = 0; i < 10; ++i)
        list << SavePng(QString("p%1.png").arg(i), 30, 20, [i](int x, int) { return uint32_t(x * 8 + i); });
    // Answering No changes nothing and writes no settings.
    EXPECT_EQ(Convert(1, list, {}, ui::vbNo),
              QString("Batch convert file formaat for 10 files.\r\n\r\n"
                      "Saved files will be the original file names plus source file "
                      "ext and a numerical ref. \r\n\r\nProceed?\r\n\r\n"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFile::exists(ini()));

    // Abort while the third file loads: it is finished, then the run stops.
    auto abortDuringThird = [](frmQvBatchConvert &f, const std::function<void()> &act) {
        auto *t = new QTimer(f.window());
        auto armed = std::make_shared<bool>(false);
        QObject::connect(t, &QTimer::timeout, [&f, t, armed, act] {
            if (*armed) {
                t->stop();
                act();
            } else if (f.lblProgressReport.Caption() == "Processing  3 ....") {
                *armed = true;
            }
        });
        t->start(0);
    };
    EXPECT_EQ(
        Convert(1, list, [&](frmQvBatchConvert &f) { abortDuringThird(f, [&f] { f.cmdAbort_Click(); }); }),
        QString("Process aborted"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(ReadIniString("Last Folder", "BatchConvert", "", ini()), out);

    // The close box during a run is Abort; the window closes once the current file is done.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    bool closedInRun = true;
    EXPECT_EQ(Convert(3, list,
                      [&](frmQvBatchConvert &f) {
                          abortDuringThird(
                              f, [&f, &closedInRun] { closedInRun = f.UnloadWith(ui::vbFormControlMenu); });
                      }),
              QString("Process aborted"));
    EXPECT_FALSE(closedInRun) << "not while the file is under way";
    EXPECT_FALSE(loadedAfter) << "closed once the run stopped";
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
    Run<frmQvBatchConvert>("frmQvBatchConvert", 3, [&](frmQvBatchConvert &f) {
        // The destination comes back from the settings file.
        EXPECT_EQ(f.DestinationFolder, out);
        EXPECT_EQ(f.txbSaveToFolder.Text(), out);
    });

    // The TIFF target after a failed start of the graphics library: Proceed does nothing.
    gGdiPlusAvailable = false;
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    EXPECT_EQ(Convert(2, list), QString());
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0);
}

// The close box pressed while a batch run yields (as the run reaches its third file) waits for the
// run, which takes it as its Abort: the run ends before the next file with "Process aborted", the
// two files written are whole and stay, and the window unloads once the run has returned to the
// event loop, not inside it.
TEST_F(BatchConvertTest, ACloseWhileABatchRunYieldsEndsItBeforeTheNextFile) {
    QStringList list;
    for (int i = 0; i < 8; ++i)
        list << SavePng(QString("c%1.png").arg(i), 30, 20, [i](int x, int) { return uint32_t(x * 8 + i); });
    struct Case {
        const char *window;
        std::function<QString(ui::Form &)> progress; // the run's progress label
        std::function<void(ui::Form &)> proceed;     // sets the run up and starts it
    };
    const std::vector<Case> cases = {
        {"frmQvBatchConvert",
         [](ui::Form &w) { return static_cast<frmQvBatchConvert &>(w).lblProgressReport.Caption(); },
         [&](ui::Form &w) {
             auto &f = static_cast<frmQvBatchConvert &>(w);
             for (const QString &s : list)
                 f.lisEntries.AddItem(s);
             f.DestinationFolder = out;
             f.cmdButton_Click(2);
         }},
        {"frmQvBatchResize",
         [](ui::Form &w) { return static_cast<frmQvBatchResize &>(w).lblProgressReport.Caption(); },
         [&](ui::Form &w) {
             auto &f = static_cast<frmQvBatchResize &>(w);
             f.FolList.setPath(src);
             for (int i = 0; i < f.cboPattern.ListCount(); ++i)
                 if (f.cboPattern.List(i) == "*.PNG;*.APNG")
                     f.cboPattern.setListIndex(i);
             ASSERT_EQ(f.lisEntries(1).SelCount(), 8);
             f.txbWidth->setText("40");
             f.txbHeight->setText("40");
             f.DestinationFolder = out;
             f.cmdProceed_Click();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QString report;
        bool loadedAfterRun = false, loadedAtLast = true;
        Run<ui::Form>(c.window, 1, [&](ui::Form &f) {
            QPointer<QWidget> window = f.window();
            auto *t = new QTimer(window);
            QObject::connect(t, &QTimer::timeout, [&c, &f, t, window] {
                if (c.progress(f) == "Processing  3 ....") {
                    t->stop();
                    window->close();
                }
            });
            t->start(0);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            c.proceed(f);
            report = ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1);
            loadedAfterRun = f.IsLoaded();
            for (int i = 0; i < 5 && f.IsLoaded(); ++i)
                QCoreApplication::processEvents();
            loadedAtLast = f.IsLoaded();
        });
        EXPECT_EQ(report, QString("Process aborted"));
        EXPECT_TRUE(loadedAfterRun) << "the close ran inside the run";
        EXPECT_FALSE(loadedAtLast) << "the window did not close after the run";
        const QStringList written = QDir(out).entryList(QDir::Files);
        EXPECT_EQ(written.size(), 2) << qPrintable(written.join(' '));
        for (const QString &w : written)
            EXPECT_TRUE(filestest::ReadPng(out + w).ok) << qPrintable(w);
    }
}

// A folder typed into the "Save to" box is the destination; one that does not exist, or an emptied
// box, stops the run with its message and writes nothing.
TEST_F(BatchConvertTest, ATypedSaveToFolderCounts) {
    const QString photo = Photo();
    const QString typed = src + "typed/";
    ASSERT_TRUE(QDir().mkpath(typed));
    auto type = [](frmQvBatchConvert &f, const QString &text) {
        QWidget *box = f.txbSaveToFolder.widget();
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(box, &all);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(box, &del);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    };
    const QString report = Convert(1, {photo}, [&](frmQvBatchConvert &f) { type(f, typed.chopped(1)); });
    EXPECT_TRUE(report.contains("1 files converted.")) << qPrintable(report);
    EXPECT_EQ(QDir(typed).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(Convert(1, {photo}, [&](frmQvBatchConvert &f) { type(f, src + "missing"); }),
              QString("Destination folder not found."));
    EXPECT_EQ(Convert(1, {photo}, [&](frmQvBatchConvert &f) { type(f, "  "); }),
              QString("Destination folder not selected yet."));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(QDir(typed).entryList(QDir::Files).size(), 1);
}

// The bar stands for the whole run: after each file it shows the share of the files handled, also
// for a target whose colour reduction reports its own progress, and it is emptied at the end.
TEST_F(BatchConvertTest, TheBarFillsOverTheWholeRun) {
    QStringList list;
    for (int i = 0; i < 4; ++i)
        list << SavePng(QString("b%1.png").arg(i), 24, 16,
                        [i](int x, int y) { return uint32_t(x * 9 + y * 700 + i); });
    for (const int16_t mode : {int16_t(1), int16_t(7)}) {
        SCOPED_TRACE(mode);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        std::map<QString, int32_t> seen; // the bar's value by the label's text
        int32_t after = -1;
        QPointer<QTimer> watch;
        Convert(mode, list, [&](frmQvBatchConvert &f) {
            auto *t = new QTimer(f.window());
            watch = t;
            QObject::connect(t, &QTimer::timeout, [&f, &seen, &after] {
                if (!f.lblProgressReport.Caption().isEmpty())
                    seen[f.lblProgressReport.Caption()] = f.Progress.value();
                else if (!seen.empty())
                    after = f.Progress.value();
            });
            t->start(0);
        });
        delete watch;
        EXPECT_EQ(seen["Processing  2 ...."], 25);
        EXPECT_EQ(seen["Processing  3 ...."], 50);
        EXPECT_EQ(seen["Processing  4 ...."], 75);
        EXPECT_EQ(seen["Processing  5 ...."], 100);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4);
    }
}

} // namespace
