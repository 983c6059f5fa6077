// The tile window over a stand-in document: a source from a file and from the clipboard, tile
// positions checked against ImageMagick's tile: pattern, Proceed without a source, Cancel and the
// close box.
#include "dialogs/secondimage/SecondImage_testkit.h"
#include "dialogs/secondimage/frmQvTile.h"

#include "platform/ui/Constants.h"

namespace {

using dlgtest::Rgb;

// Checks the tile window by calling its handlers directly on a 200 x 100 document and reading the
// canvas back. The clipboard is filled before Run because the window samples it on loading, and
// file paths are queued ahead of the click that asks for one. The canvas and gCancelFlag are read
// after Run returns. The two colour bands painted in SetUp show whether a cancelled run wrote
// anything.
class Tile : public sectest::SecondImageTest {
protected:
    void SetUp() override {
        SecondImageTest::SetUp();
        Picture(200, 100, [](int, int y) { return y < 50 ? Rgb(10, 20, 30) : Rgb(40, 50, 60); });
    }
    void Run(const std::function<void(frmQvTile &)> &act) { DialogTest::Run<frmQvTile>("frmQvTile", act); }
    // A w x h source whose every pixel tells its place.
    QString Source(int w, int h) {
        // One gradient supplies red and blue, the other, turned by 90 degrees, green, so shifted
        // or mirrored tiles change the colours.
        return Magick(QStringLiteral("src%1x%2.bmp").arg(w).arg(h),
                      {"-size", QStringLiteral("%1x%2").arg(w).arg(h), "gradient:red-blue", "(", "-size",
                       QStringLiteral("%1x%2").arg(w).arg(h), "gradient:lime-black", "-rotate", "90", ")",
                       "-compose", "plus", "-composite", "-type", "TrueColor", "BMP3:-"});
    }
};

TEST_F(Tile, OpenFileAndProceedTileTheCanvasAsImageMagicksTilePattern) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // The sizes cover tiles cut at the right and bottom edges, a tile equal to the canvas, one
    // larger than it, and many small ones: 7 x 3 leaves 4 columns and 1 row over (200 = 28 x 7 +
    // 4, 100 = 33 x 3 + 1).
    struct Case {
        int w, h;
    } cases[] = {{64, 48}, {200, 100}, {300, 300}, {7, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w);
        // Repainted for each case, otherwise the tiles of the case before could hide a missing
        // one.
        Picture(200, 100, [](int, int) { return Rgb(1, 2, 3); });
        const QString src = Source(c.w, c.h);
        ASSERT_FALSE(src.isEmpty());
        // The oracle: ImageMagick's tiling of the same file over the canvas size.
        const QString expect = Magick(QStringLiteral("tiled%1.ppm").arg(c.w),
                                      {"-size", "200x100", "tile:" + src, "-depth", "8", "PPM:-"});
        ui::DialogService::PushPath(src);
        Run([&](frmQvTile &w) {
            EXPECT_FALSE(w.cmdProceed.Enabled());
            w.cmdOpen_Click();
            EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("%1 x %2").arg(c.w).arg(c.h));
            EXPECT_TRUE(w.cmdProceed.Enabled());
            w.cmdProceed_Click();
        });
        EXPECT_EQ(gCancelFlag, 0);
        QFile f(expect);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The pixels are the last 60000 bytes, three per pixel, so the header need not be parsed.
        const QByteArray px = f.readAll().right(200 * 100 * 3);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const int i = (y * 200 + x) * 3;
                wrong += Px(x, y) != Rgb(uint8_t(px[i]), uint8_t(px[i + 1]), uint8_t(px[i + 2]));
            }
        EXPECT_EQ(wrong, 0);
    }
    const auto &req = ui::DialogService::LastFileRequest();
    EXPECT_TRUE(req.fileMustExist);
    EXPECT_FALSE(req.multiSelect);
}

TEST_F(Tile, PasteEnablesProceedAndAFailedLoadKeepsTheSource) {
    // The channels stay within a byte: at most 63 x 3 = 189 and 47 x 5 = 235.
    ASSERT_TRUE(sectest::ClipPicture(64, 48, [](int x, int y) { return Rgb(x * 3, y * 5, 7); }));
    // Sixty letters are no PNG, so the open handler fails on this path.
    ui::DialogService::PushPath(WriteBytes("broken.png", QByteArray(60, 'z')));
    Run([&](frmQvTile &w) {
        EXPECT_TRUE(w.cmdPaste->Enabled()) << "the clipboard held a picture when the window loaded";
        EXPECT_EQ(w.cmdPaste->ToolTipText(), QStringLiteral("Paste from Clipboard"));
        // Sized in its box's scale (pixels), so its picture shows in it.
        EXPECT_EQ(w.cmdPaste->widget()->size(), QSize(28, 28));
        EXPECT_TRUE(w.picContainer(0).clientWidget()->rect().contains(w.cmdPaste->widget()->geometry()));
        EXPECT_EQ(w.Caption(), QStringLiteral("Tile"));
        w.cmdPaste_Click();
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("64 x 48"));
        EXPECT_TRUE(w.cmdProceed.Enabled());
        w.cmdOpen_Click();
        EXPECT_EQ(w.ucViewportA1.DIB.DIBWidth(), 64) << "a failed load keeps the source";
        EXPECT_EQ(w.lblRemarks(0).Caption(), QStringLiteral("64 x 48"));
        w.cmdProceed_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    // Tiles at x = 0, 64, 128, 192 and y = 0, 48, 96.
    for (int x : {0, 64, 128, 192})
        for (int y : {0, 48, 96})
            EXPECT_EQ(Px(x + 1, y + 2), Rgb(3, 10, 7)) << x << "," << y;
    // Pixel (199, 99) lies in the tile at (192, 96), so it shows source pixel (7, 3).
    EXPECT_EQ(Px(199, 99), Rgb(7 * 3, 3 * 5, 7)) << "the last tiles cut at the edges";
}

TEST_F(Tile, ProceedWithoutSourceCancelAndTheCloseBox) {
    Run([&](frmQvTile &w) {
        EXPECT_FALSE(w.cmdPaste->Enabled());
        // Calling the handler directly gets past the disabled button and reaches its message.
        w.cmdProceed_Click();
        EXPECT_TRUE(w.IsLoaded());
        w.cmdCancel_Click();
    });
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("No tile source image yet.")});
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(5, 5) & 0xFFFFFF, Rgb(10, 20, 30));
    // The close box after another dialog left 0: Cancel all the same.
    ASSERT_TRUE(sectest::ClipPicture(8, 8, [](int, int) { return 0u; }));
    Run([&](frmQvTile &w) {
        // Set after loading, so the -1 below can come from the close box alone.
        gCancelFlag = 0;
        w.cmdPaste_Click();
        w.UnloadWith(ui::vbFormControlMenu);
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(5, 5) & 0xFFFFFF, Rgb(10, 20, 30));
}

} // namespace
