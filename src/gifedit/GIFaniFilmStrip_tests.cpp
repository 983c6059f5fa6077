// The frame preview's film strip on a small test host: the scroll range and the frames a value
// shows, the numbers and the blue outline of the current frame, cleared cells after the last
// frame, the thumbnails under each background choice, clicks on cells, dividers and empty cells,
// and the host's refusals (busy, and a scroll the superimpose window refuses).
#include "gifedit/GIFaniFilmStrip.h"
#include "gifedit/gifedit_testkit.h"

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/VScrollBar.h"

namespace giftest {
namespace {

// A window with the controls a host of the strip has, over its own animation.
class StripHost : public ui::Form {
public:
    explicit StripHost(int32_t inBackdrop = kGIFaniGrey)
        : Form(QStringLiteral("frmStripHost")), backdrop(inBackdrop) {
        setScaleMode(ui::vbPixels);
        picFilm.setBorderStyle(0);
        picFilm.setScaleMode(ui::vbPixels);
        picFilm.setAutoRedraw(true);
        picFilm.setBackColor(kGIFaniGrey);
        picFilm.Move(4, 4, 188, 470);
        vsbFilm.Move(194, 4, 17, 470);
        picFilmEdge.setBorderStyle(0);
        picFilmEdge.setScaleMode(ui::vbPixels);
        picFilmEdge.setAutoRedraw(true);
        picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
        picFilmEdge.setVisible(false);
        DrawSprocketTile(picFilmEdge.hDC());
        picTemp.setBorderStyle(0);
        picTemp.setScaleMode(ui::vbPixels);
        picTemp.setAutoRedraw(true);
        picTemp.setBackColor(0xFFFFFF);
        picTemp.setVisible(false);
        cboFrame.Move(220, 4, 80, 22);
        strip.StopAnimation = [this] { ++stops; };
        strip.Busy = [this] { return busy; };
        strip.BackgroundChoice = [this] { return choice; };
        vsbFilm.Change.connect([this] { strip.vsbFilm_Change(); });
    }
    // Loads a file and lays the strip out as a host does after each load.
    bool Load(const QString &path) {
        if (gif.LoadFromGIFFile(path) != 0)
            return false;
        const int32_t W = gif.BgdWidth(), H = gif.BgdHeight();
        DIBFrame.CreateBlankDIB(W, H, 24, 0xFFFFFF);
        DIBBackground.CreateBlankDIB(W, H, 24, backdrop);
        DIBPattern.CreateBlankDIB(W, H, 24, 0xFFFFFF);
        TileGIFaniPattern(DIBPattern);
        strip.GIF = &gif;
        strip.DIBFrame = &DIBFrame;
        strip.DIBBackground = &DIBBackground;
        strip.DIBPattern = &DIBPattern;
        strip.FrameTotal = gif.FramesCount();
        strip.FilmBackColor = picFilm.BackColor();
        cboFrame.Clear();
        for (int i = 1; i <= gif.FramesCount(); ++i)
            cboFrame.AddItem(QString::number(i));
        strip.LayoutFilmStrip();
        strip.FitThumbnailSize();
        strip.ResetFilmStripScroll();
        strip.DrawFilmStrip(1);
        cboFrame.setListIndex(0);
        strip.MarkFilmStripSelection(strip.FilmFirstFrame);
        return true;
    }
    int32_t At(int32_t x, int32_t y) const { return picFilm.Point(x, y); }
    // The thumbnail of cell i at (dx, dy) of its own picture.
    int32_t Thumb(int32_t i, int32_t dx, int32_t dy) const {
        int32_t X = 0, Y0 = 0;
        FilmThumbnailPlace(strip.Geometry, strip.ThumbWidth, strip.ThumbHeight, X, Y0);
        return At(X + dx, Y0 + (i - 1) * (strip.Geometry.cellHeight + 1) + dy);
    }

    int32_t backdrop;
    ui::PictureBox picFilm{*this, QStringLiteral("picFilm")};
    ui::VScrollBar vsbFilm{*this, QStringLiteral("vsbFilm")};
    ui::PictureBox picFilmEdge{*this, QStringLiteral("picFilmEdge")},
        picTemp{*this, QStringLiteral("picTemp")};
    ui::ComboBox cboFrame{*this, QStringLiteral("cboFrame"), 2};
    clsGIF gif;
    clsDIB DIBFrame, DIBBackground, DIBPattern;
    GIFaniFilmStrip strip{picFilm, vsbFilm, picFilmEdge, picTemp, cboFrame};
    int16_t choice = kBgdOriginal;
    bool busy = false;
    int stops = 0;
};

using FilmStripTest = GIFEditTest;

TEST_F(FilmStripTest, TheScrollBarShowsFourFramesFromItsValueAndClicksSelect) {
    StripHost h;
    h.Show();
    ASSERT_TRUE(h.Load(Fixture("ten.gif")));
    const FilmStripGeometry &g = h.strip.Geometry;
    EXPECT_EQ(g.cellHeight, 470 / 4);
    EXPECT_EQ(h.vsbFilm.Max(), 6);
    EXPECT_EQ(h.strip.ThumbWidth, 64); // 64 x 48 fits: never enlarged
    // Frame 1 is current: a blue outline round cell 1, none round cell 2.
    EXPECT_EQ(h.At(g.edgeWidth + 21, g.CellTop(1) + 10), 0xFF0000);
    EXPECT_NE(h.At(g.edgeWidth + 21, g.CellTop(2) + 10), 0xFF0000);
    // The thumbnails are the frames' own colours: frame 3 is rgb(40, 215, 100).
    EXPECT_EQ(h.Thumb(3, 10, 10), 40 | (215 << 8) | (100 << 16));
    // Value 6 shows frames 7 to 10.
    h.vsbFilm.setValue(6);
    EXPECT_EQ(h.strip.FilmFirstFrame, 7);
    EXPECT_EQ(h.Thumb(1, 10, 10), 120 | (135 << 8) | (100 << 16));
    EXPECT_GT(h.stops, 0); // drawing stops playback
    // A click on cell 2 selects frame 8; on the divider row under cell 1, the cell above (7).
    h.strip.picFilm_MouseUp(1, 0, 5, float(g.cellHeight + 10));
    EXPECT_EQ(h.cboFrame.ListIndex(), 7);
    EXPECT_EQ(h.At(g.edgeWidth + 21, g.CellTop(2) + 10), 0xFF0000);
    EXPECT_NE(h.At(g.edgeWidth + 21, g.CellTop(1) + 10), 0xFF0000);
    h.strip.picFilm_MouseUp(1, 0, 5, float(g.cellHeight));
    EXPECT_EQ(h.cboFrame.ListIndex(), 6);
    // Busy: nothing is drawn or clicked.
    h.busy = true;
    h.strip.picFilm_MouseUp(1, 0, 5, float(3 * g.cellHeight + 5));
    EXPECT_EQ(h.cboFrame.ListIndex(), 6);
    h.Unload();
}

TEST_F(FilmStripTest, FewerFramesClearTheCellsAfterTheLast) {
    StripHost h;
    h.Show();
    ASSERT_TRUE(h.Load(Fixture("ten.gif")));
    ASSERT_NE(h.Thumb(2, 10, 10), kGIFaniGrey);
    ASSERT_TRUE(h.Load(Fixture("one.gif")));
    EXPECT_EQ(h.vsbFilm.Max(), 0);
    EXPECT_EQ(h.Thumb(1, 5, 5), 0x800080); // purple, the one frame
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(h.Thumb(i, 5, 5), kGIFaniGrey) << i;
    // A click in an empty cell does nothing.
    h.strip.picFilm_MouseUp(1, 0, 5, float(2 * h.strip.Geometry.cellHeight + 20));
    EXPECT_EQ(h.cboFrame.ListIndex(), 0);
    h.Unload();
}

// Frame 2 of disposals.gif: 20 x 10 at (5, 5), its white top-left quarter transparent.
TEST_F(FilmStripTest, EachBackgroundChoiceGivesItsThumbnail) {
    StripHost h;
    h.Show();
    ASSERT_TRUE(h.Load(Fixture("disposals.gif")));
    clsGIF &g = h.gif;
    ASSERT_TRUE(g.FrameUseTransparentColor(2));
    const int32_t transp = g.FrameTransparentColor(2);
    auto frame2 = [&](int16_t choice, int32_t x, int32_t y) {
        h.choice = choice;
        h.strip.DrawFilmStrip(1);
        return h.Thumb(2, x, y);
    };
    EXPECT_EQ(frame2(kBgdOriginal, 1, 1), kGIFaniGrey);
    EXPECT_EQ(frame2(kBgdOriginal, 7, 7), kGIFaniGrey); // a transparent pixel over the backdrop
    EXPECT_EQ(frame2(kBgdTransparentColor, 1, 1), transp);
    const int32_t pattern = frame2(kBgdPattern, 9, 1); // the check at (8..15, 0..7) is white
    EXPECT_EQ(pattern, 0xFFFFFF);
    EXPECT_EQ(frame2(kBgdPattern, 1, 1), kGIFaniGrey);
    // Only the frame's own rectangle, at its place, on the strip's colour.
    EXPECT_EQ(frame2(kBgdActualFrameSize, 1, 1), h.strip.FilmBackColor);
    EXPECT_EQ(frame2(kBgdActualFrameSize, 5 + 15, 5 + 7), 0xFF0000); // blue
    EXPECT_EQ(frame2(kBgdActualFrameSize, 5 + 2, 5 + 2), transp);
    h.Unload();
}

TEST_F(FilmStripTest, AHostsBackdropAndItsRefusedScrollsAreItsOwn) {
    StripHost h(0xFFFFFF); // the superimpose window's white backdrop
    h.Show();
    bool floating = false;
    h.strip.RefuseScroll = [&] {
        if (!floating)
            return false;
        h.busy = true;
        h.vsbFilm.setValue(0);
        h.busy = false;
        return true;
    };
    ASSERT_TRUE(h.Load(Fixture("disposals.gif")));
    EXPECT_EQ(h.Thumb(2, 7, 7), 0xFFFFFF); // frame 2's transparent pixel over white
    floating = true;
    h.vsbFilm.setValue(0);
    h.strip.FrameTotal = 5; // the bar could move, but the host puts it back
    h.strip.ResetFilmStripScroll();
    h.vsbFilm.setValue(1);
    EXPECT_EQ(h.vsbFilm.Value(), 0);
    EXPECT_EQ(h.strip.FilmFirstFrame, 1);
    h.Unload();
}

} // namespace
} // namespace giftest
