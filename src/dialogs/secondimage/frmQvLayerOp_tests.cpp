// The layer operation window over a stand-in document: its defaults, the four variants (the blend
// against ImageMagick's composite -blend, the relief's black and doubled channels), the textured
// rectangle dragged and re-textured from the clean copy, Undo, the file list and the pattern list,
// Load Source without a source, Cancel's question and Proceed.
#include "dialogs/secondimage/SecondImage_testkit.h"
#include "dialogs/secondimage/frmQvLayerOp.h"

#include "platform/ui/Constants.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>

namespace {

using dlgtest::Rgb;

class LayerOp : public sectest::SecondImageTest {
protected:
    void SetUp() override {
        SecondImageTest::SetUp();
        oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // 600 x 400, larger than the preview, so the canvas shows it from its top-left corner.
        Picture(600, 400, [](int x, int y) { return Rgb(x % 200, y % 200, 100); });
        Keep(original);
    }
    void TearDown() override {
        QDir::setCurrent(oldCwd);
        SecondImageTest::TearDown();
    }
    void Keep(clsDIB &d) {
        d.CreateBlankDIB(host.Viewport.DIB.DIBWidth(), host.Viewport.DIB.DIBHeight());
        d.PaintFromDIBtoDIB(host.Viewport.DIB, d);
    }
    void Run(const char *mode, const std::function<void(frmQvLayerOp &)> &act) {
        gDialogString = QString::fromLatin1(mode);
        DialogTest::Run<frmQvLayerOp>("frmQvLayerOp", act);
    }
    // The source from the clipboard: w x h, each pixel from fn(x, y) counted from the top-left.
    static void Source(frmQvLayerOp &w, int sw, int sh, const std::function<uint32_t(int, int)> &fn) {
        ASSERT_TRUE(sectest::ClipPicture(sw, sh, fn));
        w.cmdPaste_Click();
        ASSERT_EQ(w.ucViewportA1.DIB.DIBWidth(), sw);
    }
    uint32_t Orig(int x, int y) const { return Px(original, x, y); }
    QString oldCwd;
    clsDIB original;
};

TEST_F(LayerOp, LoadShowsTheDefaultsOfEitherModeEveryTime) {
    for (int round = 0; round < 2; ++round) {
        Run("0", [&](frmQvLayerOp &w) {
            EXPECT_EQ(w.Caption(), QStringLiteral("Layer operation - Blend In"));
            // The paste button is sized in its box's scale (pixels), so its picture shows in it.
            EXPECT_EQ(w.cmdPaste->widget()->size(), QSize(28, 28));
            EXPECT_TRUE(w.picContainer(0).clientWidget()->rect().contains(w.cmdPaste->widget()->geometry()));
            EXPECT_TRUE(w.fraBlendIn.Visible());
            EXPECT_FALSE(w.fraTexturize.Visible());
            EXPECT_EQ(w.cboTranslucency->ListCount(), 20);
            EXPECT_EQ(w.cboTranslucency->Text(), QStringLiteral("30"));
            EXPECT_EQ(w.picTranspColor->BackColor(), 0xFFFFFF);
            EXPECT_EQ(w.ckbTile->Value(), ui::vbUnchecked);
            EXPECT_EQ(w.lblRemarks(8).Caption(), QStringLiteral("600 x 400"));
            EXPECT_EQ(w.cboPattern.ListCount(), 11);
            EXPECT_EQ(w.cboPattern.List(8), QStringLiteral("*.tif;*.tiff"));
            EXPECT_FALSE(w.cmdProceed.Enabled());
            EXPECT_FALSE(w.cmdUndo.Enabled());
            EXPECT_TRUE(w.cmdLoadSource.Enabled());
            EXPECT_EQ(w.ucViewport1.DIB.DIBWidth(), 600) << "the working copy of the document image";
            // Changing settings that the next opening must not keep.
            w.cboTranslucency->setListIndex(0);
            w.ckbTile->setValue(ui::vbChecked);
            w.picTranspColor->setBackColor(0);
            w.cmdCancel_Click();
        });
        EXPECT_EQ(gCancelFlag, -1);
    }
    Run("1", [&](frmQvLayerOp &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Layer operation - Texturize"));
        EXPECT_TRUE(w.fraTexturize.Visible());
        EXPECT_EQ(w.cboStyle->Text(), QStringLiteral("Style 1"));
        EXPECT_EQ(w.cboWeight->Text(), QStringLiteral("0.7"));
        EXPECT_EQ(w.cboWeight->List(9), QStringLiteral("1"));
        w.cmdCancel_Click();
    });
    // Without the graphics library: PNG but no TIFF; without zlib either: neither.
    gGdiPlusAvailable = false;
    Run("0", [&](frmQvLayerOp &w) {
        EXPECT_EQ(w.cboPattern.ListCount(), 10);
        EXPECT_EQ(w.cboPattern.ToolTipText(), QStringLiteral("As GDIplus.dll is missing, TIFF not in list"));
        w.cmdCancel_Click();
    });
    gZlibAvailable = 0;
    Run("0", [&](frmQvLayerOp &w) {
        EXPECT_EQ(w.cboPattern.ListCount(), 9);
        EXPECT_EQ(w.cboPattern.List(7), QStringLiteral("*.ico;*.cur"));
        EXPECT_TRUE(w.cboPattern.ToolTipText().startsWith(QStringLiteral("As both GDIplus.dll")));
        w.cmdCancel_Click();
    });
}

TEST_F(LayerOp, BlendOverTheWholeImageAgainstImageMagick) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // A 600 x 400 source (no tiling) blended at 30 %: ImageMagick's composite -blend within 1.
    auto src = [](int x, int y) { return Rgb((x * 7) % 256, (y * 3) % 256, (x + y) % 256); };
    const QString srcFile = Magick("s.png", {"-size", "600x400", "xc:black", "PNG24:-"});
    clsDIB s;
    s.CreateBlankDIB(600, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            const uint32_t c = src(x, y);
            uint8_t *p = s.DIBBitsPtr() + size_t(399 - y) * size_t(s.BytesPerScanline()) + size_t(x) * 4;
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
        }
    ASSERT_TRUE(s.Save_DIB_To_File(Path("s.bmp"), s));
    ASSERT_TRUE(original.Save_DIB_To_File(Path("o.bmp"), original));
    ASSERT_TRUE(sectest::Tool("composite", {"-blend", "30", Path("s.bmp"), Path("o.bmp"), "-depth", "8",
                                            "RGB:" + Path("expect.rgb")}));
    QFile f(Path("expect.rgb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expect = f.readAll();
    ASSERT_EQ(expect.size(), 600 * 400 * 3);
    (void)srcFile;
    Run("0", [&](frmQvLayerOp &w) {
        Source(w, 600, 400, src);
        w.cmdLoadSource_Click();
        EXPECT_TRUE(w.cmdProceed.Enabled());
        EXPECT_FALSE(w.cmdLoadSource.Enabled());
        EXPECT_FALSE(w.cboTranslucency->Enabled());
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    int worst = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            const uint32_t c = Px(x, y);
            const int i = (y * 600 + x) * 3;
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int((c >> (8 * k)) & 0xFF) - int(uint8_t(expect[i + k]))));
        }
    EXPECT_LE(worst, 1);
}

TEST_F(LayerOp, BlendAtHundredTilesTheSourceAndTheTransparentColourLeavesThePixel) {
    Run("0", [&](frmQvLayerOp &w) {
        // 50 x 40: red with a white column band on the right.
        Source(w, 50, 40, [](int x, int) { return x < 40 ? Rgb(255, 0, 0) : Rgb(255, 255, 255); });
        w.cboTranslucency->setListIndex(19); // 100
        w.ckbUseTranspColor->setValue(ui::vbChecked);
        w.cmdLoadSource_Click();
        w.cmdProceed_Click();
    });
    for (int x : {0, 39, 50, 589})
        EXPECT_EQ(Px(x, 10), Rgb(255, 0, 0)) << x;
    for (int x : {45, 95, 595})
        EXPECT_EQ(Px(x, 10), Orig(x, 10)) << "white source pixels leave the image: " << x;
}

TEST_F(LayerOp, BlendAtALocationFloatsTheTranslucentSourceAndProceedPaintsIt) {
    Run("0", [&](frmQvLayerOp &w) {
        Source(w, 50, 40, [](int, int) { return Rgb(0, 0, 255); });
        w.ckbTile->setValue(ui::vbChecked);
        w.cboTranslucency->setListIndex(9); // 50
        w.cmdLoadSource_Click();
        EXPECT_TRUE(w.ucViewport1.RegionMoveReady());
        EXPECT_TRUE(w.cmdProceed.Enabled());
        EXPECT_FALSE(w.ckbUseTranspColor->Enabled());
        // A right click on the source no longer picks a colour.
        w.ucViewportA1_NotifyClickData(2, 1, 1, 0x123456);
        EXPECT_EQ(w.picTranspColor->BackColor(), 0xFFFFFF);
        w.cmdProceed_Click();
    });
    const uint32_t o = Orig(10, 10), c = Px(10, 10);
    EXPECT_NEAR(int(c & 0xFF), int(o & 0xFF) / 2, 1);
    EXPECT_NEAR(int(c >> 16), (int(o >> 16) + 255) / 2, 1);
    EXPECT_EQ(Px(60, 10), Orig(60, 10)) << "outside the region the image stays";
}

TEST_F(LayerOp, TexturizeWholeFlatSourceChangesNothingAndASharpEdgeTurnsBlackOrDoubles) {
    Run("1", [&](frmQvLayerOp &w) {
        Source(w, 30, 30, [](int, int) { return Rgb(90, 90, 90); });
        w.cmdLoadSource_Click();
        w.cmdProceed_Click();
    });
    for (int y = 0; y < 400; y += 37)
        for (int x = 0; x < 600; x += 41)
            ASSERT_EQ(Px(x, y), Orig(x, y));
    // A dark-to-light edge at weight 1: each side of it gives a relief of 0 or 255.
    Picture(600, 400, [](int, int) { return Rgb(100, 100, 100); });
    Keep(original);
    Run("1", [&](frmQvLayerOp &w) {
        Source(w, 20, 20, [](int x, int) { return x < 10 ? 0u : Rgb(255, 255, 255); });
        w.cboWeight->setListIndex(9);
        w.cmdLoadSource_Click();
        w.cmdProceed_Click();
    });
    // Column 10 meets column 9 (light over dark): the relief rises to 255, k = 2, 2 x 100 + 127.
    EXPECT_EQ(Px(10, 5), Rgb(255, 255, 255));
    EXPECT_EQ(Px(30, 5), Rgb(255, 255, 255)) << "the relief repeats across";
    // Column 0 meets its own column: flat, 128, unchanged.
    EXPECT_EQ(Px(5, 5), Rgb(100, 100, 100));
}

TEST_F(LayerOp, TheTexturedRectangleIsRetexturedFromTheCleanCopyWhereverItIsDragged) {
    Picture(600, 400, [](int x, int) { return x < 300 ? Rgb(100, 100, 100) : Rgb(50, 50, 50); });
    Keep(original);
    Run("1", [&](frmQvLayerOp &w) {
        // A relief of 192 in the middle of the source doubles what lies under it: k = 2 there.
        Source(w, 40, 40, [](int x, int) { return x < 20 ? Rgb(100, 100, 100) : Rgb(228, 228, 228); });
        w.ckbTextureAtLocaitionOnly->setValue(ui::vbChecked);
        w.cboWeight->setListIndex(9);
        w.cmdLoadSource_Click();
        ucViewport &v = w.ucViewport1;
        ASSERT_TRUE(v.RegionMoveReady());
        const uint32_t first = Px(v.DIB, 20, 10);
        EXPECT_NE(first, Orig(20, 10)) << "the rectangle at the top-left corner is textured";
        // Drag it 320 to the right, over the darker half.
        v.picDisp_MouseDown(1, 0, 10, 10);
        for (int x = 10; x <= 330; x += 40)
            v.picDisp_MouseMove(1, 0, float(x), 10);
        v.picDisp_MouseUp(1, 0, 330, 10);
        EXPECT_EQ(Px(v.DIB, 20, 10), Orig(20, 10)) << "the old place is clean again";
        EXPECT_NE(Px(v.DIB, 340, 10), Orig(340, 10));
        // Fixed with a click outside it.
        v.picDisp_MouseDown(1, 0, 200, 300);
        v.picDisp_MouseUp(1, 0, 200, 300);
        EXPECT_FALSE(v.RegionMoveReady());
        EXPECT_TRUE(w.cmdProceed.Enabled());
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(Px(20, 10), Orig(20, 10));
    EXPECT_NE(Px(340, 10), Orig(340, 10));
    EXPECT_EQ(Px(400, 10), Orig(400, 10));
}

// The tree starts at the program's working folder, which no other window moves; a working folder
// that is the program's own or data folder gives the user's pictures folder.
TEST_F(LayerOp, TheTreeStartsAtTheWorkingFolderNeverThePrograms) {
    QTemporaryDir pictures, program, working;
    const apptest::KeepFolders keep;
    UsePicturesFolder(pictures.path());
    gProgramFolder = program.path() + QStringLiteral("/");
    const QString pics = QDir(pictures.path()).canonicalPath();
    for (const auto &[cwd, start] :
         {std::pair{QString(working.path()), QDir(working.path()).canonicalPath()},
          std::pair{QString(program.path()), pics}, std::pair{gDataFolder, pics}}) {
        ASSERT_TRUE(QDir::setCurrent(cwd));
        Run("0", [&, start = start](frmQvLayerOp &w) {
            EXPECT_EQ(QDir(w.FolList.Path()).canonicalPath(), start);
        });
    }
}

TEST_F(LayerOp, UndoFileListPatternAndTheRefusals) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    Magick("green.png", {"-size", "30x20", "xc:lime", "PNG24:-"});
    Magick("red.bmp", {"-size", "10x10", "xc:red", "BMP3:-"});
    Run("0", [&](frmQvLayerOp &w) {
        w.cmdLoadSource_Click();
        EXPECT_EQ(Shown().value(0), QStringLiteral("No image yet"));
        EXPECT_EQ(w.FilList.ListCount(), 2) << "the program's current folder, all supported formats";
        w.FilList.setFileName(QStringLiteral("green.png"));
        w.FilList_Click();
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("30 x 20"));
        w.cboTranslucency->setListIndex(19);
        w.cmdLoadSource_Click();
        EXPECT_EQ(Px(w.ucViewport1.DIB, 5, 5), Rgb(0, 255, 0));
        // A right click on the source after Undo picks the colour again.
        w.cmdUndo_Click();
        EXPECT_EQ(Px(w.ucViewport1.DIB, 5, 5), Orig(5, 5));
        EXPECT_TRUE(w.cboTranslucency->Enabled());
        w.ucViewportA1_NotifyClickData(2, 1, 1, 0x00FF00);
        EXPECT_EQ(w.picTranspColor->BackColor(), 0x00FF00);
        // Another file while applied: Undo first, then the new source.
        w.cmdLoadSource_Click();
        w.FilList.setFileName(QStringLiteral("red.bmp"));
        w.FilList_Click();
        EXPECT_FALSE(w.cmdUndo.Enabled());
        EXPECT_EQ(Px(w.ucViewport1.DIB, 5, 5), Orig(5, 5));
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("10 x 10"));
        // The pattern "*.bmp" empties the source.
        w.cboPattern.setListIndex(1);
        EXPECT_EQ(w.FilList.ListCount(), 1);
        EXPECT_EQ(w.ucViewportA1.DIB.DIBhDIB(), 0u);
        EXPECT_EQ(w.lblRemarks(0).Caption(), QString());
        ui::MsgBoxService::ClearLog();
        w.cmdLoadSource_Click();
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("No image yet")});
        // Cancel with an operation applied asks first.
        w.FilList.setFileName(QStringLiteral("red.bmp"));
        w.FilList_Click();
        w.cmdLoadSource_Click();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdCancel_Click();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(Shown().last(), QStringLiteral("Sure to abort loaded source images?"));
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(Px(5, 5), Orig(5, 5)) << "the document is untouched";
}

} // namespace

namespace {

// The address space the process holds now, in bytes (0 when unknown).
long long VmSize() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

class LayerOpMemory : public LayerOp {};

// A step whose bitmap cannot be made leaves the working copy as it was and the window not applied.
// Run in a child process whose address space is capped just above what it holds, so the canvas-
// sized layer of the blend cannot be allocated.
TEST_F(LayerOpMemory, ABitmapThatCannotBeMadeLeavesTheWorkingCopyAndAppliesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Picture(4000, 3000, [](int x, int) { return Rgb(x % 256, 7, 9); });
    Keep(original);
    EXPECT_EXIT(
        {
            int code = 10;
            Run("0", [&](frmQvLayerOp &w) {
                Source(w, 40, 30, [](int, int) { return Rgb(0, 0, 255); });
                w.cboTranslucency->setListIndex(19);
                rlimit cap{};
                cap.rlim_cur = cap.rlim_max = rlim_t(VmSize() + 24 * 1024 * 1024);
                if (VmSize() == 0 || setrlimit(RLIMIT_AS, &cap) != 0)
                    std::_Exit(3);
                w.cmdLoadSource_Click();
                const bool untouched = Px(w.ucViewport1.DIB, 5, 5) == Orig(5, 5) &&
                                       Px(w.ucViewport1.DIB, 3999, 2999) == Orig(3999, 2999);
                code = !untouched ? 1 : w.cmdProceed.Enabled() ? 2 : w.cmdLoadSource.Enabled() ? 0 : 4;
                std::_Exit(code);
            });
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
