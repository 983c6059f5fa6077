// The palette window over the active document's image: whole cells, the cells' colours in the
// order the image's rows are stored, the tooltips inside and outside the colours used, the
// refusal of an image without a palette, and the colour count against ImageMagick's.
#include "dialogs/colour/frmQvPalette.h"
#include "dialogs/dialogs_testkit.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

using dlgtest::Rgb;

class PaletteWindow : public dlgtest::DialogTest {
protected:
    void Run(const std::function<void(frmQvPalette &)> &act) {
        DialogTest::Run<frmQvPalette>("frmQvPalette", act);
    }
    // The colour drawn in cell j, read at its centre.
    static uint32_t Cell(frmQvPalette &w, int j) {
        const int x = (j % 8) * w.mCellWidth + w.mCellWidth / 2,
                  y = (j / 8) * w.mCellHeight + w.mCellHeight / 2;
        return gdi::GetPixel(w.picPalette.hDC(), x, y) & 0xFFFFFF;
    }
    // The canvas image made anew at w x h, pixel (x, y) of the picture (y down) from fn.
    void Scene(int w, int h, const std::function<uint32_t(int, int)> &fn) {
        clsDIB &d = host.Viewport.DIB;
        ASSERT_TRUE(d.CreateBlankDIB(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gdi::SetPixelV(d.DIBhDC(), x, y, fn(x, y));
    }
    static QString Tip(frmQvPalette &w, int j) {
        w.picPalette_MouseMove(0, 0, float(j % 8) + 0.5f, float(j / 8) + 0.5f);
        return w.picPalette.ToolTipText();
    }
};

TEST_F(PaletteWindow, ATwoColourImageFillsTwoCellsInStoredRowOrderAndTheRestAreBlack) {
    // The bottom row is stored first: its black pixel is the first colour met.
    Scene(20, 10, [](int x, int y) { return x == 0 && y == 9 ? 0u : 0xFFFFFFu; });
    bool ran = false;
    Run([&](frmQvPalette &w) {
        ran = true;
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.Caption(), QStringLiteral("Palette"));
        EXPECT_EQ(w.cmdExit.Caption(), QStringLiteral("O K"));
        EXPECT_EQ(w.mColorsUsed, 2);
        // Whole cells: the box is 8 cells plus 2 border pixels wide and 32 cells plus 2 high.
        const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
        EXPECT_EQ(std::lround(w.picPalette.Width() / tx), 8 * w.mCellWidth + 2);
        EXPECT_EQ(std::lround(w.picPalette.Height() / ty), 32 * w.mCellHeight + 2);
        EXPECT_GT(w.mCellWidth, 3);
        EXPECT_EQ(Cell(w, 0), 0u);
        EXPECT_EQ(Cell(w, 1), 0xFFFFFFu);
        for (int j = 2; j < 256; j += 37)
            EXPECT_EQ(Cell(w, j), 0u) << j;
        // Two pixels of the grey background between neighbouring cells.
        const gdi::HDC dc = w.picPalette.hDC();
        EXPECT_EQ(gdi::GetPixel(dc, w.mCellWidth, 3) & 0xFFFFFF, 0xC0C0C0u);
        EXPECT_EQ(gdi::GetPixel(dc, w.mCellWidth - 1, 3) & 0xFFFFFF, 0xC0C0C0u);
        EXPECT_EQ(Tip(w, 1), QStringLiteral("Pos: 1    hFFFFFF    RGB(255, 255, 255) "));
        EXPECT_EQ(Tip(w, 2), QStringLiteral("Pos: 2    (Outside range of colors used)"));
        w.cmdExit_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_TRUE(ran);
}

TEST_F(PaletteWindow, RedInTheLowestByteAndAFullPaletteShowsValuesInEveryCell) {
    Scene(16, 16,
          [](int x, int y) { return x == 0 && y == 15 ? Rgb(255, 0, 0) : Rgb(x * 16, (15 - y) * 16, 7); });
    Run([&](frmQvPalette &w) {
        EXPECT_EQ(w.mColorsUsed, 256);
        EXPECT_EQ(Tip(w, 0), QStringLiteral("Pos: 0    hFF    RGB(255, 0, 0) "));
        for (int j = 0; j < 256; ++j)
            EXPECT_FALSE(Tip(w, j).contains(QStringLiteral("Outside"))) << j;
        EXPECT_EQ(Cell(w, 0), Rgb(255, 0, 0));
        EXPECT_EQ(Cell(w, 1), Rgb(16, 0, 7));
    });
}

TEST_F(PaletteWindow, AnImageWithoutColoursIsRefusedAndTheWindowCloses) {
    host.Viewport.DIB.ClearUp();
    Run([&](frmQvPalette &w) { EXPECT_FALSE(w.IsLoaded()); });
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Failed to obtain color palette for current image"));
    EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
}

TEST_F(PaletteWindow, TheColourCountAgreesWithImageMagickFrom2To256Colours) {
    if (!dlgtest::HaveConvert() || QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir tmp;
    for (const int n : {2, 3, 16, 100, 256}) {
        const QString file = tmp.path() + QStringLiteral("/c%1.png").arg(n);
        // A noise picture reduced to at most n colours, stored with its own palette.
        dlgtest::Convert({QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("plasma:fractal"),
                          QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("+dither"),
                          QStringLiteral("-colors"), QString::number(n), file});
        QProcess id;
        id.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%k"), file});
        ASSERT_TRUE(id.waitForFinished(60000));
        const int k = QString::fromLatin1(id.readAllStandardOutput()).trimmed().toInt();
        ASSERT_GE(k, 2) << n;
        const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        Scene(img.width(), img.height(), [&](int x, int y) {
            const QRgb c = img.pixel(x, y);
            return Rgb(qRed(c), qGreen(c), qBlue(c));
        });
        Run([&](frmQvPalette &w) {
            EXPECT_EQ(w.mColorsUsed, k) << n;
            EXPECT_FALSE(Tip(w, k - 1).contains(QStringLiteral("Outside")));
            if (k < 256) {
                EXPECT_TRUE(Tip(w, k).contains(QStringLiteral("Outside")));
            }
        });
    }
}

} // namespace
