// The import window: framing a region (squaring, edges and moves kept inside the picture, clicks
// that frame nothing, the right-click), the loader's refusals and limits with the previous picture
// kept, pictures with alpha shown over white, and the conversion: the alpha threshold, the aspect
// ratio and the offsets of the icon.
#include "icon/editor/frmQvIconImport.h"

#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/reference_testkit.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class Import : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        gGdiPlusAvailable = true;
        GdiplusStart(token);
    }
    void TearDown() override {
        if (w) {
            int16_t c = 0;
            w->Form_Unload(c);
        }
        w.reset();
        GdiplusStop(token);
        AppTest::TearDown();
    }
    void Make(int16_t mode) {
        gDialogMode = mode;
        w = std::make_unique<frmQvIconImport>();
        w->Form_Load();
        for (ui::PictureBox *p : {&editorTemp, &editorTemp2}) {
            p->setScaleMode(ui::vbPixels);
            p->setAutoRedraw(true);
            p->setBorderStyle(0);
        }
        w->EditorPicTemp = &editorTemp;
        w->EditorPicTemp2 = &editorTemp2;
    }
    QString Save(const QImage &q, const QString &name) {
        const QString p = gDataFolder + name;
        EXPECT_TRUE(q.save(p));
        return p;
    }
    static QImage Filled(int wd, int ht, QRgb c) {
        QImage q(wd, ht, QImage::Format_ARGB32);
        q.fill(c);
        return q;
    }
    void Drag(float x1, float y1, float x2, float y2, int16_t shift = 0, int16_t button = ui::vbLeftButton) {
        w->picDisp_MouseMove(0, shift, x1, y1);
        w->picDisp_MouseDown(button, shift, x1, y1);
        w->picDisp_MouseMove(button, shift, x2, y2);
        w->picDisp_MouseUp(button, shift, x2, y2);
    }
    uintptr_t token = 0;
    std::unique_ptr<frmQvIconImport> w;
    ui::PictureBox editorTemp{*this->holder(), QStringLiteral("picTemp")},
        editorTemp2{*this->holder(), QStringLiteral("picTemp2")};
    static ui::Form *holder() {
        static ui::Form *f = new ui::Form(QStringLiteral("holder"));
        return f;
    }
};

TEST_F(Import, RegionStaysInsideThePicture) {
    Make(0);
    w->OpenFile(Save(Filled(100, 60, qRgb(10, 20, 30)), QStringLiteral("p.png")));
    ASSERT_EQ(w->ImageWidth, 100);
    // A click frames nothing, nor a drag of fewer than three pixels one way.
    Drag(10, 10, 10, 10);
    EXPECT_FALSE(w->RegionDrawn);
    Drag(10, 10, 40, 11);
    EXPECT_FALSE(w->RegionDrawn);
    w->ClearRegion();
    // Ctrl squares on the longer side, cut to the room left below the start.
    Drag(20, 30, 70, 35, ui::vbCtrlMask);
    ASSERT_TRUE(w->RegionDrawn);
    EXPECT_FLOAT_EQ(w->RegionY2, 59);
    EXPECT_FLOAT_EQ(w->RegionX2 - w->RegionX1, w->RegionY2 - w->RegionY1);
    EXPECT_EQ(w->lblMeasure->Caption(),
              QStringLiteral("Region:     Start  [ 20,  30 ]      W = 30   H = 30"));
    // An edge grabbed from inside and dragged to the picture's border stops at it.
    ASSERT_FLOAT_EQ(w->RegionX2, 49);
    w->picDisp_MouseMove(0, 0, 47, 45);
    EXPECT_EQ(w->mPointer, ui::vbSizeWE);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, 47, 45);
    EXPECT_EQ(w->EdgeGrabbed, 2);
    w->picDisp_MouseMove(ui::vbLeftButton, 0, 99, 45);
    w->picDisp_MouseUp(ui::vbLeftButton, 0, 99, 45);
    EXPECT_FLOAT_EQ(w->RegionX2, 99);
    // A move stops at the edges; a right-click near a corner sets the region against it.
    w->picDisp_MouseMove(0, 0, 40, 40);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, 40, 40);
    w->picDisp_MouseMove(ui::vbLeftButton, 0, 2, 2);
    w->picDisp_MouseUp(ui::vbLeftButton, 0, 2, 2);
    EXPECT_FLOAT_EQ(w->RegionX1, 0);
    EXPECT_FLOAT_EQ(w->RegionY1, 0);
    w->picDisp_MouseMove(0, 0, 98, 58);
    w->picDisp_MouseDown(ui::vbRightButton, 0, 98, 58);
    EXPECT_FLOAT_EQ(w->RegionX2, 99);
    EXPECT_FLOAT_EQ(w->RegionY2, 59);
    // A left-click outside clears it.
    w->picDisp_MouseUp(ui::vbRightButton, 0, 98, 58);
    w->picDisp_MouseMove(0, 0, 1, 1);
    w->picDisp_MouseDown(ui::vbLeftButton, 0, 1, 1);
    EXPECT_FALSE(w->RegionDrawn);
    EXPECT_TRUE(w->lblMeasure->Caption().isEmpty());
}

// A picture larger than the display scrolls with the wheel: three lines (the desktop's setting
// here) of a twentieth of the view a notch, down, and across with Shift.
TEST_F(Import, TheWheelScrollsALargePicture) {
    Make(0);
    w->OpenFile(Save(Filled(1200, 900, qRgb(10, 20, 30)), QStringLiteral("big.png")));
    ASSERT_GT(w->vsrDisp->Max(), 0);
    const uitest::WheelLines three(3);
    uitest::wheel(w->picDisp->widget(), {5, 5}, {0, -240});
    EXPECT_NEAR(w->vsrDisp->Value(), 0.3 * w->picDispBase->ScaleHeight(), 1);
    EXPECT_EQ(w->picDisp->Top(), -w->vsrDisp->Value());
    uitest::wheel(w->picDisp->widget(), {5, 5}, {0, -120}, Qt::ShiftModifier);
    EXPECT_NEAR(w->hsrDisp->Value(), 0.15 * w->picDispBase->ScaleWidth(), 0.5);
    EXPECT_EQ(w->picDisp->Left(), -w->hsrDisp->Value());
}

TEST_F(Import, WholeModeIgnoresTheMouseAndHelpSaysSo) {
    Make(1);
    EXPECT_TRUE(w->Caption().endsWith(QStringLiteral(" - Import whole image (upto 32-BPP)")));
    w->OpenFile(Save(Filled(40, 40, qRgb(1, 2, 3)), QStringLiteral("p.png")));
    Drag(2, 2, 30, 30);
    EXPECT_FALSE(w->RegionDrawn);
    EXPECT_TRUE(frmQvIconImport::HelpText(1).contains(QStringLiteral("(3)   Click Import button.")));
    EXPECT_TRUE(frmQvIconImport::HelpText(0).startsWith(QStringLiteral("HELP FOR \"CROP IMAGE\"\r\n\r\n")));
}

// Each refusal keeps the picture shown; the reset failure (a PNG whose pixels are cut short, which
// the graphics library does not draw) returns the window to no picture.
TEST_F(Import, RefusalsKeepThePreviousPicture) {
    Make(0);
    w->OpenFile(Save(Filled(2000, 1500, qRgb(9, 9, 9)), QStringLiteral("ok.bmp")));
    ASSERT_EQ(w->ImageWidth, 2000) << "exactly 3,000,000 pixels open";
    w->OpenFile(Save(Filled(40, 30, qRgba(200, 0, 0, 128)), QStringLiteral("a.png")));
    ASSERT_EQ(w->ImageWidth, 40);
    ASSERT_EQ(gAlphaPlane.ubound(1), 39);
    struct Case {
        QString file;
        QString message;
        bool reset = false; // the reset failure: the window returns to no picture
    };
    const QString big = Save(Filled(2001, 1500, qRgb(1, 1, 1)), QStringLiteral("big.bmp"));
    const QString cut = Save(Filled(40, 30, qRgb(1, 2, 3)), QStringLiteral("cut.png"));
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));
    const QString wideGif = Save(Filled(2001, 10, qRgb(1, 1, 1)), QStringLiteral("wide.jpg"));
    const QString missing = gDataFolder + QStringLiteral("none.png");
    const QString noExt = gDataFolder + QStringLiteral("noext");
    const QString other = gDataFolder + QStringLiteral("x.xyz");
    // Pictures whose names end in no extension the window takes are refused by the name, whatever
    // their bytes.
    const QString bak = gDataFolder + QStringLiteral("photo.JPG.bak"),
                  x = gDataFolder + QStringLiteral("g.x"),
                  backup = gDataFolder + QStringLiteral("photo.png.~1~");
    ASSERT_TRUE(misnamed::WriteFile(bak, misnamed::JPEGBytes()) &&
                misnamed::WriteFile(x, misnamed::GIFBytes()) &&
                misnamed::WriteFile(backup, misnamed::PNGBytes()));
    // A TIFF one row over the window's limit: refused on the size it states.
    const QString bigTif = gDataFolder + QStringLiteral("big.tif");
    ASSERT_TRUE(tifftest::WriteFlatPage(bigTif, {2000, 1501, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW}));
    const std::vector<Case> cases = {
        {big, QStringLiteral("This bitmap is too big for import.\r\n")},
        {bigTif, QStringLiteral("This bitmap is too big for import.\r\n")},
        {bak, bak + QStringLiteral("\r\nFile format not allowed for")},
        {x, x + QStringLiteral("\r\nFile does not have file extension/file format unknown.")},
        {backup, backup + QStringLiteral("\r\nFile format not allowed for")},
        {wideGif, QStringLiteral("Image width or height exceed the max allowed:  2000 x 2000")},
        {missing, missing + QStringLiteral("\r\nFile not found")},
        {noExt, noExt + QStringLiteral("\r\nFile does not have file extension/file format unknown.")},
        {other, other + QStringLiteral("\r\nFile format not allowed for")},
        {cut, cut + QStringLiteral("\r\nFailed to load this file."), true}, // the graphics library's road
    };
    for (const Case &c : cases) {
        ui::MsgBoxService::ClearLog();
        w->OpenFile(c.file);
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), c.message) << c.file.toStdString();
        if (c.reset) {
            EXPECT_EQ(w->DIBdisplay.DIBWidth(), 0);
            EXPECT_FALSE(w->picDisp->Visible());
            EXPECT_FALSE(w->cmdImport(2).Enabled());
            EXPECT_EQ(w->lblFileSpec->Caption(), QString());
            continue;
        }
        EXPECT_EQ(w->ImageWidth, 40);
        EXPECT_EQ(w->DIBdisplay.DIBWidth(), 40) << "the bitmaps still hold the picture shown";
        EXPECT_EQ(gAlphaPlane.ubound(1), 39);
    }
}

TEST_F(Import, AlphaThresholdAspectAndOffsets) {
    Make(1);
    // 100 x 50 with alpha 25 in the left half and 26 in the right, into 32 x 32: 32 x 16 at (0, 8).
    QImage q(100, 50, QImage::Format_ARGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            q.setPixel(x, y, qRgba(0, 0, 200, x < 50 ? 25 : 26));
    q.setPixel(0, 0, qRgba(0, 0, 200, 128)); // a partial alpha: actual depth 32
    w->OpenFile(Save(q, QStringLiteral("half.png")));
    ASSERT_EQ(w->ImageBPP, 32);
    EXPECT_EQ(w->lblBPP->Caption(), QStringLiteral("BPP:  32  (actual  32)"));
    // A smaller icon than the picture keeps the aspect ratio with antialiasing.
    EXPECT_EQ(w->ckbPreserveAspectRatio->Value(), ui::vbChecked);
    gCancelFlag = true;
    w->cmdImport_Click(2);
    EXPECT_EQ(gDialogString, QStringLiteral("32/32"));
    EXPECT_FALSE(gCancelFlag);
    ASSERT_EQ(gAlphaPlane.ubound(1), 31);
    EXPECT_EQ(gAlphaPlane(5, 3), 0) << "margin";
    EXPECT_EQ(gAlphaPlane(5, 28), 0) << "margin";
    EXPECT_EQ(gAlphaPlane(5, 16), 0) << "alpha 25 is transparent";
    EXPECT_EQ(gAlphaPlane(26, 16), 26) << "alpha 26 stays";
    EXPECT_EQ(gdi::GetPixel(editorTemp2.hDC(), 5, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(editorTemp2.hDC(), 5, 16) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(editorTemp2.hDC(), 26, 16) & 0xFFFFFF, 0u);
    EXPECT_EQ(gdi::GetPixel(editorTemp.hDC(), 5, 3) & 0xFFFFFF, 0u) << "transparent pixels carry black";
}

TEST_F(Import, AlphaPicturesShowUprightOverWhite) {
    // 32-bit TGAs stored from either end (raw and run-length coded), the PNG and a TIFF of the same
    // samples with unassociated alpha: the picture shown is ImageMagick's composite over white, and
    // the alpha plane kept for the import is the file's alpha, top row first.
    if (!reftest::HaveMagick())
        GTEST_SKIP() << "ImageMagick's convert is needed";
    const QString reference = reftest::Fixture(QStringLiteral("rgba32.png"));
    const auto rgba = reftest::Magick(reference, {}, "rgba");
    ASSERT_EQ(rgba.size(), size_t(13 * 7 * 4));
    Make(1);
    for (const char *name :
         {"rgba32-raw-bottom.tga", "rgba32-raw-top.tga", "rgba32-rle-top.tga", "rgba32.png", "rgba32.tif"}) {
        SCOPED_TRACE(name);
        ui::MsgBoxService::ClearLog();
        w->OpenFile(reftest::Fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
            << ui::MsgBoxService::Prompts().value(0).toStdString();
        ASSERT_EQ(w->ImageWidth, 13);
        ASSERT_EQ(w->ImageHeight, 7);
        EXPECT_EQ(w->ImageBPP, 32);
        const gdi::HDC shown = w->DIBdisplay.DIBhDC();
        const auto pixel = [&](int32_t x, int32_t y) {
            const uint32_t c = gdi::GetPixel(shown, x, y);
            return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        };
        EXPECT_EQ(reftest::OverWhiteMismatch(pixel, 13, 7, reference), "");
        ASSERT_EQ(gAlphaPlane.ubound(1), 12);
        ASSERT_EQ(gAlphaPlane.ubound(2), 6);
        int wrong = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                wrong += gAlphaPlane(x, y) != rgba[size_t(y * 13 + x) * 4 + 3];
        EXPECT_EQ(wrong, 0) << "alpha plane against the file's alpha";
    }
}

TEST_F(Import, SmallRegionStaysItsSizeInTheMiddle) {
    Make(0);
    w->OpenFile(Save(Filled(64, 64, qRgb(0, 200, 0)), QStringLiteral("g.png")));
    // An icon larger than the picture unticks and disables the aspect box: tick it again.
    w->ckbPreserveAspectRatio->setEnabled(true);
    w->ckbPreserveAspectRatio->setValue(ui::vbChecked);
    Drag(5, 5, 14, 14);
    ASSERT_TRUE(w->RegionDrawn);
    w->cmdImport_Click(2);
    EXPECT_EQ(gDialogString, QStringLiteral("32/32"));
    EXPECT_EQ(gAlphaPlane.ubound(1), 0) << "no alpha: one element";
    const auto mask = [&](int x, int y) { return gdi::GetPixel(editorTemp2.hDC(), x, y) & 0xFFFFFF; };
    EXPECT_EQ(mask(10, 10), 0xFFFFFFu) << "margin before offset 11";
    EXPECT_EQ(mask(11, 11), 0u);
    EXPECT_EQ(mask(20, 20), 0u);
    EXPECT_EQ(mask(21, 21), 0xFFFFFFu);
    EXPECT_EQ(gdi::GetPixel(editorTemp.hDC(), 15, 15) & 0xFFFFFF, 0x00C800u);
}

TEST_F(Import, QuestionsOfImport) {
    Make(0);
    w->cmdImport_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("No image on screen yet"));
    w->OpenFile(Save(Filled(64, 64, qRgb(0, 200, 0)), QStringLiteral("g.png")));
    w->optSize(1).setValue(true);
    w->cboIconWidth->setListIndex(40); // 48
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->cmdImport_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("Width and height are different?\r\n"));
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbNo});
    w->cmdImport_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("No region drawn yet, or region less than 8x8; take whole picture?\r\n"));
    EXPECT_EQ(w->IconWidth, 48);
    EXPECT_EQ(w->IconHeight, 32);
    w->cmdImport_Click(3);
    EXPECT_TRUE(gCancelFlag);
    EXPECT_TRUE(gDialogString.isEmpty());
}

// A legal TIFF of 2000 x 1500 (the window's 3,000,000 pixels) opens with its own pixels.
TEST_F(Import, ATiffAtTheLimitOpensPixelExact) {
    Make(0);
    const QString path = gDataFolder + QStringLiteral("limit.tif");
    ASSERT_TRUE(tifftest::Write16BitRGB(path, 2000, 1500, COMPRESSION_LZW));
    w->OpenFile(path);
    ASSERT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
        << ui::MsgBoxService::Prompts().value(0).toStdString();
    ASSERT_EQ(w->ImageWidth, 2000);
    ASSERT_EQ(w->ImageHeight, 1500);
    const gdi::HDC shown = w->DIBdisplay.DIBhDC();
    int wrong = 0;
    for (int32_t y = 0; y < 1500; ++y)
        for (int32_t x = 0; x < 2000; ++x) {
            const uint32_t c = gdi::GetPixel(shown, x, y) & 0xFFFFFF; // 0xBBGGRR
            wrong += c != (uint32_t(tifftest::Channel(x, y, 2)) << 16 |
                           uint32_t(tifftest::Channel(x, y, 1)) << 8 | tifftest::Channel(x, y, 0));
        }
    EXPECT_EQ(wrong, 0);
}

// A JPEG whose first marker follows a fill byte, named .gif or .png, is read as the JPEG it is:
// the pixels of the same bytes named .jpg.
TEST_F(Import, AJpegWithAFillByteOpensUnderOtherNames) {
    Make(0);
    const auto pixels = [&](const QString &f) {
        ui::MsgBoxService::ClearLog();
        w->OpenFile(f);
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << f.toStdString();
        return w->ImageWidth == misnamed::kSide && w->DIBdisplay.DIBWidth() == misnamed::kSide
                   ? misnamed::PixelsOf(w->DIBdisplay.DIBhDC(), misnamed::kSide, misnamed::kSide)
                   : std::vector<uint32_t>();
    };
    int filled = 0;
    for (const misnamed::Case &c : misnamed::WriteCases(gDataFolder.chopped(1)))
        if (c.label.starts_with("jpg-filled")) {
            SCOPED_TRACE(c.label);
            ++filled;
            const std::vector<uint32_t> own = pixels(c.right);
            ASSERT_FALSE(own.empty());
            EXPECT_EQ(pixels(c.path), own);
        }
    EXPECT_EQ(filled, 2);
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) are refused
// with the window's messages within 64 MB, the picture shown staying; the PNG's bytes go the
// graphics library's road, whose failure is the reset failure, back to no picture.
TEST_F(Import, FilesStatingHugePicturesAreRefusedWithinBoundedMemory) {
    Make(0);
    w->OpenFile(Save(Filled(40, 30, qRgb(200, 0, 0)), QStringLiteral("a.png")));
    ASSERT_EQ(w->ImageWidth, 40);
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(64) << 20, [&](const QString &f) {
            const bool reset = ImageSignatureOfFile(f) == ImageSignature::PNG;
            ui::MsgBoxService::ClearLog();
            w->OpenFile(f);
            const QStringList said = ui::MsgBoxService::Prompts();
            const bool ok = said.size() == 1 && w->ImageWidth == 40 &&
                            w->DIBdisplay.DIBWidth() == (reset ? 0 : 40) &&
                            w->cmdImport(2).Enabled() == !reset;
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(said.join('|')));
            return ok;
        });
}

// The hostile TIFFs (codings whose bytes bound nothing, blocks sharing their bytes, pages of a
// quarter gigapixel in a few kilobytes, each stating a first page beyond the program's limit),
// under their names and others': the graphics library refuses each on the size it states, within
// 150 MB, and the window says "exceeds", keeping the picture shown. A BigTIFF is no picture of any
// reader, so it is what its name makes it: a TIFF or PNG the library does not draw (the reset
// failure), a JPEG or GIF the picture loader does not read, a bitmap that does not retrieve. A legal
// page of 5000 x 5000 (within the program's limit, over the window's) is "too big for import"
// within 40 MB.
TEST_F(Import, HostileTiffsAreRefusedOnTheSizeTheyState) {
    Make(0);
    w->OpenFile(Save(Filled(40, 30, qRgb(200, 0, 0)), QStringLiteral("a.png")));
    ASSERT_EQ(w->ImageWidth, 40);
    const QString over = gDataFolder + QStringLiteral("over-5000.tif");
    ASSERT_TRUE(
        tifftest::WriteFlatPage(over, {5000, 5000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 64}));
    gditest::ExpectFoundFilesWithinResident({over}, size_t(40) << 20, [&](const QString &f) {
        ui::MsgBoxService::ClearLog();
        w->OpenFile(f);
        return ui::MsgBoxService::Prompts() ==
                   QStringList{QStringLiteral("This bitmap is too big for import.\r\n")} &&
               w->ImageWidth == 40 && w->DIBdisplay.DIBWidth() == 40;
    });
    gditest::ExpectFoundFilesWithinResident(
        tifftest::HostileTiffs(true), size_t(150) << 20, [&](const QString &f) {
            const bool big = f.contains(QLatin1String("bigtiff"));
            const QString ext = QFileInfo(f).suffix();
            const bool reset = big && (ext == QLatin1String("tif") || ext == QLatin1String("png"));
            ui::MsgBoxService::ClearLog();
            w->OpenFile(f);
            const QStringList said = ui::MsgBoxService::Prompts();
            const QString expected = !big ? QStringLiteral("Incoming image exceeds max size allowed.")
                                     : ext == QLatin1String("bmp")
                                         ? QStringLiteral("Failed to retrieve incoming image")
                                         : f + QStringLiteral("\r\nFailed to load this file.");
            const bool ok = said == QStringList{expected} && w->ImageWidth == 40 &&
                            w->DIBdisplay.DIBWidth() == (reset ? 0 : 40) &&
                            w->cmdImport(2).Enabled() == !reset;
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(said.join('|')));
            return ok;
        });
}

// Pictures that state more than the window's 3,000,000 pixels in a few bytes or kilobytes, in every
// format the window takes (a run-length grey TGA and PCX, a GIF screen, a cut baseline and a
// progressive JPEG, RLE4 and RLE8 bitmaps, a PNG, a TIFF, an icon named .gif), each refused on the
// size it states with the message of its branch within 32 MB, the picture shown staying: over the
// 2000 x 2000 of the TGA, PCX, GIF and JPEG branches "exceed the max allowed", within it (4,000,000
// pixels) "too big for import"; on the other branches "exceeds" over the program's limit, else "too
// big for import".
TEST_F(Import, PicturesStatingMoreThanTheLimitAreRefusedBeforeTheyAreDecoded) {
    Make(0);
    w->OpenFile(Save(Filled(40, 30, qRgb(200, 0, 0)), QStringLiteral("a.png")));
    ASSERT_EQ(w->ImageWidth, 40);
    const QString exceed = QStringLiteral("Image width or height exceed the max allowed:  2000 x 2000");
    const QString tooBig = QStringLiteral("This bitmap is too big for import.\r\n");
    const QString exceeds = QStringLiteral("Incoming image exceeds max size allowed.");
    struct Case {
        const char *name;
        oversize::Bytes bytes;
        QString message;
    };
    const oversize::Bytes png = oversize::FlatPNG(5000, 5000);
    const std::vector<Case> cases = {
        {"tga-rle-grey-16000.tga", oversize::RleGreyTGA(16000, 16000), exceed},
        {"tga-rle-grey-2000.tga", oversize::RleGreyTGA(2000, 2000), tooBig},
        {"pcx-rle-16000.pcx", oversize::RlePCX(16000, 16000), exceed},
        {"pcx-rle-2000.pcx", oversize::RlePCX(2000, 2000), tooBig},
        {"gif-screen-5000.gif", oversize::GIFScreen(5000, 5000), exceed},
        {"gif-screen-2000.gif", oversize::GIFScreen(2000, 2000), tooBig},
        {"jpeg-cut-5000.jpg", oversize::StatedJPEG(5000, 5000, false), exceed},
        {"jpeg-cut-2000.jpeg", oversize::StatedJPEG(2000, 2000, false), tooBig},
        {"jpeg-progressive-5000.jpe", oversize::StatedJPEG(5000, 5000, true), exceed},
        {"bmp-rle4-5000.bmp", oversize::RleBMP(5000, 5000, 4), tooBig},
        {"bmp-rle8-5000.bmp", oversize::RleBMP(5000, 5000, 8), tooBig},
        {"bmp-rle4-16000.bmp", oversize::RleBMP(16000, 16000, 4), exceeds},
        {"png-5000.png", png, tooBig},
        {"png-5000.apng", png, tooBig},
        {"ico-png-5000.gif", oversize::IconOfPNG(png), exceed},
    };
    QStringList files;
    for (const Case &c : cases) {
        files << gDataFolder + QLatin1String(c.name);
        ASSERT_TRUE(oversize::Write(files.last(), c.bytes)) << c.name;
    }
    for (const char *name : {"tiff-5000.tif", "tiff-5000.tiff"}) {
        files << gDataFolder + QLatin1String(name);
        ASSERT_TRUE(tifftest::WriteFlatPage(files.last(),
                                            {5000, 5000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 64}));
    }
    const auto expected = [&](const QString &f) {
        for (const Case &c : cases)
            if (f.endsWith(QLatin1String(c.name)))
                return c.message;
        return tooBig; // the TIFFs
    };
    gditest::ExpectFoundFilesWithinResident(files, size_t(32) << 20, [&](const QString &f) {
        ui::MsgBoxService::ClearLog();
        w->OpenFile(f);
        const QStringList said = ui::MsgBoxService::Prompts();
        const bool ok = said == QStringList{expected(f)} && w->ImageWidth == 40 &&
                        w->DIBdisplay.DIBWidth() == 40 && w->cmdImport(2).Enabled();
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(said.join('|')));
        return ok;
    });
}

// Legal pictures within the window's limit open in every format the window takes, pixel for pixel
// as ImageMagick reads the same file: its rose (70 x 46) written by it as a bitmap of 24 bits and in
// RLE8, a GIF, a JPEG, a PNG, a TIFF, a TGA raw and run-length coded, a PCX of 24 bits and of 256
// colours and an icon named .gif; the suite's RLE4 and RLE8 bitmaps; and the kit's run-length TGA
// and PCX of 2000 x 1500 (the window's 3,000,000 pixels).
TEST_F(Import, LegalPicturesOpenInEveryFormatAsImageMagickReadsThem) {
    if (!reftest::HaveMagick())
        GTEST_SKIP() << "ImageMagick's convert is needed";
    struct Case {
        QString file, reference; // what ImageMagick reads (the icon by its own coder)
    };
    std::vector<Case> cases;
    // ImageMagick writes the file (name: an optional coder, a colon and the file's name).
    const auto made = [&](const QStringList &args, const QString &name) {
        const QString path = gDataFolder + name.section(QLatin1Char(':'), -1);
        const QString coder =
            name.contains(QLatin1Char(':')) ? name.section(QLatin1Char(':'), 0, 0) + ':' : QString();
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), args + QStringList{coder + path}), 0)
            << name.toStdString();
        return path;
    };
    for (const auto &[args, name] : std::vector<std::pair<QStringList, QString>>{
             {{"rose:", "-type", "TrueColor"}, "rose.bmp"},
             {{"rose:", "-colors", "200", "-compress", "RLE"}, "BMP3:rose-rle8.bmp"},
             {{"rose:"}, "rose.gif"},
             {{"rose:", "-quality", "90"}, "rose.jpg"},
             {{"rose:"}, "rose.png"},
             {{"rose:"}, "rose.tif"},
             {{"rose:", "-compress", "None"}, "rose-raw.tga"},
             {{"rose:", "-compress", "RLE"}, "rose-rle.tga"},
             {{"rose:"}, "rose.pcx"},
             {{"rose:", "-colors", "256", "-type", "Palette"}, "rose-256.pcx"},
         }) {
        const QString path = made(args, name);
        cases.push_back({path, path});
    }
    const QString icon = made({"rose:", "-resize", "48x48!"}, QStringLiteral("rose.ico"));
    ASSERT_TRUE(QFile::copy(icon, gDataFolder + QStringLiteral("icon.gif")));
    cases.push_back({gDataFolder + QStringLiteral("icon.gif"), QStringLiteral("ico:") + icon});
    for (const char *name : {"pal4rle.bmp", "pal8rle.bmp"}) {
        const QString suite = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/g/") + QLatin1String(name);
        cases.push_back({suite, suite});
    }
    for (const auto &[name, bytes] : {std::pair{"limit.tga", oversize::RleGreyTGA(2000, 1500, 0x5A)},
                                      std::pair{"limit.pcx", oversize::RlePCX(2000, 1500, 0xA5)}}) {
        const QString path = gDataFolder + QLatin1String(name);
        ASSERT_TRUE(oversize::Write(path, bytes));
        cases.push_back({path, path});
    }
    Make(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui::MsgBoxService::ClearLog();
        w->OpenFile(c.file);
        ASSERT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
            << ui::MsgBoxService::Prompts().value(0).toStdString();
        const int32_t wd = w->ImageWidth, ht = w->ImageHeight;
        const std::vector<uint8_t> rgb =
            reftest::Magick(c.reference, {QStringLiteral("-auto-orient")}, "rgb");
        ASSERT_EQ(rgb.size(), size_t(wd) * size_t(ht) * 3);
        const gdi::HDC shown = w->DIBdisplay.DIBhDC();
        int wrong = 0;
        for (int32_t y = 0; y < ht; ++y)
            for (int32_t x = 0; x < wd; ++x) {
                const uint8_t *p = &rgb[(size_t(y) * size_t(wd) + size_t(x)) * 3];
                wrong += (gdi::GetPixel(shown, x, y) & 0xFFFFFF) !=
                         (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
