// The frame image editor opened from the series panel's "Edit Image": the hand-over and the texts of
// an offset frame, the tool table and its drawn pictures, zoom limits, the undo store, both write-back paths,
// the screen limit and a failed write-back, the change map over frames of other places, Save Frame, the
// palette-file rules, the clipboard's paste limits and cuts, flips and turns, and text placement.
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "gifedit/gifedit_testkit.h"
#include "platform/ui/UiTestInput.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures_testkit.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/geometry/frmQvRotatePro.h"
#include "dialogs/text/frmQvTextPro.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/painting/Pictures.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace giftest {
namespace {

int32_t PixelOf(const clsDIB &d, int32_t x, int32_t y) {
    const uint8_t *p = clsGIF::PixelRow(d, y) + size_t(x) * 4;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

class EditImageTest : public GIFEditTest {
protected:
    void SetUp() override {
        GIFEditTest::SetUp();
        gGIFEditLastBrushSize = -1;
        gGIFEditLastColor = -1;
    }
    // Opens a copy of `name`, selects `frame` and presses "Edit Image"; `edit` works the frame image
    // editor while it is shown, `after` the GIF editor when it has closed.
    void Run(const char *name, int16_t frame, const std::function<void(frmQvGIFaniEditImage &)> &edit,
             const std::function<void(frmQvGIFani &)> &after = {}) {
        path = Copy(name);
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *d = dynamic_cast<frmQvGIFaniEditImage *>(&f)) {
                edit(*d);
            } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
                e->cmdGIFaniMain_Click(11);
                e->cboFrame.setListIndex(frame - 1);
                e->cmdEditImageSeries_Click(5);
                if (after)
                    after(*e);
            }
        });
        gDialogString = path;
        ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    }
    // Paints a filled rectangle of one colour straight into the canvas image, as a tool would.
    static void Paint(frmQvGIFaniEditImage &d, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i)
                gdi::SetPixel(d.Viewport.DIB.DIBhDC(), i, j, gdi::COLORREF(colour));
        d.Viewport_NotifyToPrepareUndo();
    }
    QString path;
};

TEST_F(EditImageTest, AnOffsetTransparentFrameOpensAtItsOwnSizeWithItsTexts) {
    gGIFEditLastBrushSize = 25;
    Run("transp.gif", 3, [](frmQvGIFaniEditImage &d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Edit Image"));
        EXPECT_EQ(d.Viewport.DIB.DIBWidth(), 10);
        EXPECT_EQ(d.Viewport.DIB.DIBHeight(), 10);
        EXPECT_EQ(d.lblStatusPanel(0).Caption(), QStringLiteral("Frame  3"));
        EXPECT_EQ(d.lblStatusPanel(1).Caption(), QStringLiteral("Size:  10 x 10"));
        EXPECT_EQ(d.lblStatusPanel(2).Caption(), QStringLiteral("Start:  [20, 10]"));
        // Every pixel of c.gif is the transparent yellow (index 3): shown in that entry's colour.
        EXPECT_EQ(d.lblTranspColor.Caption(), QStringLiteral("Transparent color (at index 3)"));
        EXPECT_TRUE(d.picTranspColor.Visible());
        EXPECT_EQ(d.picTranspColor.BackColor(), 0x00FFFF);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), 0x00FFFF);
        EXPECT_EQ(d.lblPaletteEntries.Caption(), QStringLiteral("Palette entries:  8"));
        EXPECT_EQ(d.lblPaletteScope.Caption(), QStringLiteral("Orig:  Global palette"));
        // A remembered brush of 20 or more falls back to "1"; the paint colour is entry 0.
        EXPECT_EQ(d.cboBrushSize->ListIndex(), 0);
        EXPECT_EQ(d.Viewport.BrushSize(), 1);
        const int32_t e0 = d.FramePalette[0][0] | (d.FramePalette[0][1] << 8) | (d.FramePalette[0][2] << 16);
        EXPECT_EQ(d.picColorToUse->BackColor(), e0);
        EXPECT_EQ(d.Viewport.ColorToUse(), e0);
        // One snapshot, nothing to undo, nothing to apply.
        EXPECT_EQ(d.SnapshotCurrent, 1);
        EXPECT_FALSE(d.cmdEditTB(1).Enabled());
        d.mnuFile_Click();
        EXPECT_FALSE(d.mnuFileApplyToCurrentFrame.Enabled());
        EXPECT_FALSE(d.mnuFileApplyToMultiFrames.Enabled());
        EXPECT_TRUE(d.mnuFileSaveFrame.Enabled());
        d.cboBrushSize->setListIndex(19);
        EXPECT_EQ(d.Viewport.BrushSize(), 20);
        d.mnuFileClose_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gGIFEditLastBrushSize, 19);
    // No snapshot outlives the window.
    EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("Framexxx001.tmp")));
}

TEST_F(EditImageTest, ToolButtonsFollowTheTableAndToggle) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        const int32_t ops[14] = {0, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16, 17};
        for (int16_t i = 0; i < 14; ++i) {
            d.imgTools_Click(i);
            EXPECT_EQ(d.Viewport.CanvasOp(), ops[i]) << i;
            EXPECT_TRUE(d.shpTool(0).Visible());
            for (int16_t j = 0; j < 14; ++j)
                EXPECT_EQ(d.ToolSelected(j), i == j);
        }
        // Each tool shows a drawing of its own, not letters on a plain face.
        std::vector<QImage> seen;
        for (int16_t i = 0; i < 15; ++i) {
            const QImage pic = picturetest::Pixels(d.imgTools(i).Picture());
            EXPECT_GE(picturetest::ColourCount(pic), 3) << i;
            for (const QImage &other : seen)
                EXPECT_NE(pic, other) << i;
            seen.push_back(pic);
        }
        d.imgTools_Click(13); // again: dropped
        EXPECT_EQ(d.Viewport.CanvasOp(), 20);
        EXPECT_FALSE(d.shpTool(0).Visible());
        d.imgTools_Click(3);
        d.imgTools_Click(14);
        EXPECT_EQ(d.Viewport.CanvasOp(), 20);
        EXPECT_FALSE(d.ToolSelected(3));
        EXPECT_FALSE(d.shpTool(1).Visible());
        d.picColorToUse->setBackColor(0x0080FF40);
        d.picColorToUse_MouseMove(0, 0, 1, 1);
        EXPECT_EQ(d.picColorToUse->ToolTipText(), QStringLiteral("RGB(64, 255, 128)"));
        // Antialias switch.
        d.ckbAllowAntialias->setValue(1);
        EXPECT_EQ(d.Viewport.LineType(), 8);
        EXPECT_EQ(d.Viewport.ArcType(), 1);
        d.ckbAllowAntialias->setValue(0);
        EXPECT_EQ(d.Viewport.LineType(), 0);
        EXPECT_EQ(d.Viewport.ArcType(), 0);
    });
}

TEST_F(EditImageTest, ZoomIsRefusedBeyondTheDisplayLimits) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        d.Viewport.DIB.CreateBlankDIB(3000, 2000, 32, 0xFFFFFF);
        d.cboMagnify->setListIndex(1);
        EXPECT_EQ(d.Viewport.Magnify(), 2);
        d.UpdateZoomButtons();
        EXPECT_FALSE(d.cmdZoom(0).Enabled());
        EXPECT_TRUE(d.cmdZoom(2).Enabled());
        ui::MsgBoxService::ClearLog();
        d.cboMagnify->setListIndex(2);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral(
                                 "Will result in W x H exceeding the max set (25,000,000 pixels).")});
        EXPECT_EQ(d.cboMagnify->ListIndex(), 1);
        EXPECT_EQ(d.Viewport.Magnify(), 2);
        d.Viewport.DIB.CreateBlankDIB(5000, 4, 32, 0xFFFFFF);
        d.cboMagnify->setListIndex(5);
        ui::MsgBoxService::ClearLog();
        d.cboMagnify->setListIndex(6);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Will result in W or H exceeding the max 32760")});
        EXPECT_EQ(d.cboMagnify->ListIndex(), 5);
        d.cmdZoom_Click(2);
        EXPECT_EQ(d.Viewport.Magnify(), 1);
        EXPECT_EQ(d.cboMagnify->ListIndex(), 0);
        EXPECT_FALSE(d.cmdZoom(1).Enabled());
        d.cmdZoom_Click(1); // at 1: nothing
        EXPECT_EQ(d.Viewport.Magnify(), 1);
    });
}

// The Edit menu's keys follow the editor's state, not the state of the menu's last opening: Ctrl+U
// undoes a change made after the menu was last seen with nothing to undo.
TEST_F(EditImageTest, EditKeysFollowTheStateNotTheMenusLastOpening) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        uitest::activate(d);
        ASSERT_EQ(QApplication::activeWindow(), d.window());
        const int32_t before = PixelOf(d.Viewport.DIB, 0, 0);
        d.mnuEdit_Click();
        ASSERT_FALSE(d.mnuEditUndo.Enabled());
        Paint(d, 0, 0, 1, 1, 5);
        EXPECT_TRUE(uitest::pressKey(Qt::Key_U, Qt::ControlModifier));
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), before);
        EXPECT_EQ(d.SnapshotCurrent, 1);
        // Nothing more to undo: the key finds its item disabled.
        EXPECT_FALSE(uitest::pressKey(Qt::Key_U, Qt::ControlModifier));
        EXPECT_FALSE(d.mnuEditUndo.Enabled());
        EXPECT_TRUE(uitest::pressKey(Qt::Key_R, Qt::ControlModifier));
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), 5);
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, AFullUndoStoreKeepsTheOpeningAndTheLastTenChanges) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        const int32_t before = PixelOf(d.Viewport.DIB, 0, 0);
        for (int i = 1; i <= 15; ++i)
            Paint(d, 0, 0, 1, 1, i);
        EXPECT_EQ(d.SnapshotCurrent, 11);
        EXPECT_TRUE(d.cmdTB(1).Enabled()); // the first change enabled the Apply buttons
        for (int i = 0; i < 9; ++i)
            d.mnuEditUndo_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), 6);
        d.mnuEditUndo_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), before);
        EXPECT_FALSE(d.cmdEditTB(1).Enabled());
        d.mnuEditRedo_Click();
        d.mnuEditRedo_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), 7);
        // A change after Undo cuts the redo steps off.
        d.mnuEditUndo_Click();
        Paint(d, 0, 0, 1, 1, 99);
        EXPECT_FALSE(d.cmdEditTB(2).Enabled());
        EXPECT_FALSE(QFile::exists(d.SnapshotFile(4)));
        // Undo All asks, and then there is no Redo.
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        d.mnuEditUndoAll_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), before);
        EXPECT_EQ(d.SnapshotLast, 1);
        // With only the opening snapshot, Undo All asks nothing.
        ui::MsgBoxService::ClearLog();
        d.mnuEditUndoAll_Click();
        EXPECT_TRUE(Prompts().isEmpty());
        // A turn changes the size; undoing it brings the size back and keeps the zoom.
        d.cboMagnify->setListIndex(2);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        d.mnuRotateSub_Click(2);
        EXPECT_EQ(d.Viewport.DIB.DIBWidth(), 48);
        EXPECT_EQ(d.lblStatusPanel(4).Caption(), QStringLiteral("48 x 64"));
        d.mnuEditUndo_Click();
        EXPECT_EQ(d.Viewport.DIB.DIBWidth(), 64);
        EXPECT_EQ(d.Viewport.Magnify(), 3);
        // No to the turn question leaves the image.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        d.mnuRotateSub_Click(3);
        EXPECT_EQ(d.Viewport.DIB.DIBWidth(), 64);
    });
}

// A quick V and a quick L with the pencil (the paint brush at one pixel) whose press, motions and
// release wait in the queue together, as the window system hands them over: the frame follows each
// motion, so the corner and the legs are painted and the straight way from the press to the release
// keeps the frame's colour.
TEST_F(EditImageTest, AQuickStrokeFollowsEveryQueuedMotion) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        d.imgTools_Click(0);
        d.cboBrushSize->setListIndex(0);
        d.SetPaintColor(0x000000);
        ASSERT_EQ(d.Viewport.Magnify(), 1);
        const int32_t ground = PixelOf(d.Viewport.DIB, 0, 0);
        ASSERT_NE(ground, 0);
        const struct {
            std::vector<QPoint> points, turn, shortcut;
        } cases[] = {
            {{{4, 4}, {16, 16}, {28, 4}},
             {{16, 16}, {10, 10}, {22, 10}},
             {{10, 4}, {16, 4}, {22, 4}, {16, 12}}},
            {{{34, 6}, {34, 42}, {58, 42}},
             {{34, 42}, {34, 24}, {46, 42}},
             {{40, 15}, {46, 24}, {52, 33}, {38, 38}}},
        };
        for (const auto &c : cases) {
            uitest::queuedDrag(d.Viewport.picDisp.widget(), c.points);
            for (const QPoint &p : c.turn)
                EXPECT_EQ(PixelOf(d.Viewport.DIB, p.x(), p.y()), 0) << p.x() << "," << p.y();
            for (const QPoint &p : c.shortcut)
                EXPECT_EQ(PixelOf(d.Viewport.DIB, p.x(), p.y()), ground) << p.x() << "," << p.y();
        }
        EXPECT_TRUE(d.cmdTB(1).Enabled()); // the strokes are changes to apply
    });
}

TEST_F(EditImageTest, NothingPaintedKeepsTheWindowOpen) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        ui::MsgBoxService::ClearLog();
        d.mnuFileApplyToCurrentFrame_Click();
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral("There has not been any change made to the current frame.")});
        EXPECT_TRUE(d.Visible());
        EXPECT_TRUE(d.cmdTB(0).Enabled());
        d.mnuFileClose_Click();
    });
}

// Apply while a brush stroke is still held (at zoom 1 the stroke is on the view until its release):
// the stroke is finished first, so it is the change applied, and the window closes with the frame
// written.
TEST_F(EditImageTest, ApplyTakesAStrokeStillHeld) {
    int32_t ink = -1;
    Run(
        "ten.gif", 1,
        [&](frmQvGIFaniEditImage &d) {
            d.imgTools_Click(0);
            ASSERT_EQ(d.Viewport.CanvasOp(), 0);
            d.Viewport.setMagnify(1);
            d.Viewport.ViewportResize();
            d.Viewport.setBrushSize(3);
            // A colour of the frame's palette that the pixels under the stroke do not have.
            for (int k = 0; k < 256 && (ink < 0 || ink == PixelOf(d.Viewport.DIB, 20, 10)); ++k)
                ink = d.FramePalette[size_t(k)][0] | (d.FramePalette[size_t(k)][1] << 8) |
                      (d.FramePalette[size_t(k)][2] << 16);
            d.SetPaintColor(ink);
            ASSERT_NE(PixelOf(d.Viewport.DIB, 20, 10), ink);
            d.Viewport.picDisp_MouseDown(1, 0, 5, 10);
            d.Viewport.picDisp_MouseMove(1, 0, 20, 10);
            d.Viewport.picDisp_MouseMove(1, 0, 35, 10);
            ui::MsgBoxService::ClearLog();
            d.mnuFileApplyToCurrentFrame_Click();
            EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(QLatin1Char(' ')).toStdString();
            if (d.Visible())
                d.mnuFileClose_Click();
        },
        [&](frmQvGIFani &) { EXPECT_EQ(gCancelFlag, 0) << "the stroke was applied to the frame"; });
    EXPECT_NE(ink, -1);
}

// A stroke still held when an Edit command comes from its key is finished first, as its release
// would finish it: Copy copies the frame with the stroke, and Undo takes back the stroke (its own
// step) rather than the change before it, which stays, with the stroke to redo. The button, still
// held, draws nothing more.
TEST_F(EditImageTest, EditKeysTakeAStrokeStillHeld) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        uitest::activate(d);
        d.Viewport.setMagnify(1);
        d.Viewport.ViewportResize();
        d.Viewport.setBrushSize(3);
        const int32_t ground = PixelOf(d.Viewport.DIB, 20, 10);
        int32_t ink = -1;
        for (int k = 0; k < 256 && (ink < 0 || ink == ground); ++k)
            ink = d.FramePalette[size_t(k)][0] | (d.FramePalette[size_t(k)][1] << 8) |
                  (d.FramePalette[size_t(k)][2] << 16);
        ASSERT_NE(ink, ground);
        struct Key {
            const char *name;
            int key;
            std::function<void()> check;
        };
        const Key keys[] = {
            {"Copy", Qt::Key_C,
             [&] {
                 const QImage copied = QGuiApplication::clipboard()->image();
                 ASSERT_FALSE(copied.isNull());
                 const QRgb c = copied.pixel(20, 10);
                 EXPECT_EQ(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16), ink) << "the stroke is copied";
                 EXPECT_EQ(PixelOf(d.Viewport.DIB, 20, 10), ink);
             }},
            {"Undo", Qt::Key_U,
             [&] {
                 EXPECT_EQ(PixelOf(d.Viewport.DIB, 20, 10), ground) << "the stroke is undone";
                 EXPECT_EQ(PixelOf(d.Viewport.DIB, 0, 0), 5) << "the change before it stays";
                 EXPECT_TRUE(uitest::pressKey(Qt::Key_R, Qt::ControlModifier));
                 EXPECT_EQ(PixelOf(d.Viewport.DIB, 20, 10), ink) << "and the stroke comes back";
             }},
        };
        for (const Key &k : keys) {
            SCOPED_TRACE(k.name);
            d.mnuFileReload_Click(); // the frame again, no tool chosen
            d.imgTools_Click(0);
            d.SetPaintColor(ink);
            Paint(d, 0, 0, 1, 1, 5);
            const int16_t steps = d.SnapshotCurrent;
            d.Viewport.picDisp_MouseDown(1, 0, 5, 10);
            d.Viewport.picDisp_MouseMove(1, 0, 20, 10);
            d.Viewport.picDisp_MouseMove(1, 0, 35, 10);
            ASSERT_EQ(PixelOf(d.Viewport.DIB, 20, 10), ground) << "on the view until its release";
            EXPECT_TRUE(uitest::pressKey(k.key, Qt::ControlModifier));
            k.check();
            const int16_t after = d.SnapshotCurrent;
            EXPECT_EQ(after, steps + 1) << "the stroke is one step";
            d.Viewport.picDisp_MouseMove(1, 0, 50, 40);
            d.Viewport.picDisp_MouseUp(1, 0, 50, 40);
            EXPECT_EQ(PixelOf(d.Viewport.DIB, 50, 40), PixelOf(d.DIBframe, 50, 40));
            EXPECT_EQ(d.SnapshotCurrent, after);
        }
        d.mnuFileClose_Click();
    });
}

// The wheel over the frame while a stroke is held (at zoom 1 the stroke is on the view until its
// release) ends the stroke where it was drawn, one undo step, before the view moves; the button,
// still held, draws nothing more in the scrolled view.
TEST_F(EditImageTest, TheWheelDuringAHeldStrokeKeepsWhatWasDrawn) {
    Run("ten.gif", 1, [](frmQvGIFaniEditImage &d) {
        d.imgTools_Click(0);
        d.Viewport.setMagnify(1);
        d.Viewport.DIB.CreateBlankDIB(1200, 900, 32, 0xFFFFFF); // a frame larger than the view
        d.Viewport.ViewportResize();
        ASSERT_TRUE(d.Viewport.VsbDisp.Visible());
        d.Viewport.setBrushSize(3);
        int32_t ink = -1;
        for (int k = 0; k < 256 && (ink < 0 || ink == 0xFFFFFF); ++k)
            ink = d.FramePalette[size_t(k)][0] | (d.FramePalette[size_t(k)][1] << 8) |
                  (d.FramePalette[size_t(k)][2] << 16);
        d.SetPaintColor(ink);
        const int16_t steps = d.SnapshotCurrent;
        d.Viewport.picDisp_MouseDown(1, 0, 5, 10);
        d.Viewport.picDisp_MouseMove(1, 0, 20, 10);
        d.Viewport.picDisp_MouseMove(1, 0, 35, 10);
        uitest::wheel(d.Viewport.picDisp.clientWidget(), {35, 10}, {0, -240});
        int32_t x = 0, y = 0;
        d.Viewport.GetScrollValues(x, y);
        ASSERT_GT(y, 20);
        for (const int32_t at : {5, 20, 35})
            EXPECT_EQ(PixelOf(d.Viewport.DIB, at, 10), ink) << "the stroke before the wheel, at " << at;
        EXPECT_EQ(d.SnapshotCurrent, steps + 1) << "the stroke is one step";
        d.Viewport.picDisp_MouseMove(1, 0, 60, 40);
        d.Viewport.picDisp_MouseUp(1, 0, 60, 40);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 60, 40 + y), 0xFFFFFF) << "the held button drew on";
        EXPECT_EQ(d.SnapshotCurrent, steps + 1);
        d.mnuFileClose_Click();
    });
}

// Paints with a colour of the global palette: the frame stays on it, every pixel on the first
// index of its colour; gifsicle shows no local table after the save.
TEST_F(EditImageTest, AColourOfTheGlobalPaletteKeepsTheFrameOnIt) {
    int32_t lime = 0;
    Run(
        "interlaced.gif", 1,
        [&](frmQvGIFaniEditImage &d) {
            clsGIF &g = *frmQvGIFaniEditImage::Animation();
            ASSERT_TRUE(g.GlobalPaletteExists());
            ASSERT_FALSE(g.LocalPaletteUsed(1));
            lime = PixelOf(d.Viewport.DIB, 30, 5);
            Paint(d, 0, 0, 5, 5, lime);
            d.mnuFileApplyToCurrentFrame_Click();
        },
        [&](frmQvGIFani &e) {
            EXPECT_EQ(gCancelFlag, 0);
            EXPECT_FALSE(e.cGIF.LocalPaletteUsed(1));
            const uint8_t *row = clsGIF::PixelRow(e.cGIF.FrameDIBXOR(1), 2);
            const int16_t idx = e.cGIF.GlobalPaletteR_G_B_Find(
                uint8_t(lime & 0xFF), uint8_t((lime >> 8) & 0xFF), uint8_t((lime >> 16) & 0xFF));
            EXPECT_EQ(row[2], idx);
            EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpEditImg.gif")));
            EXPECT_TRUE(e.cGIF.Save(path));
        });
    const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", path});
    EXPECT_FALSE(info.contains("local color table")) << info.constData();
    // ImageMagick's first frame has the painted square and nothing else changed.
    const QByteArray px = Tool(QStringLiteral("convert"), {path + "[0]", "-depth", "8", "rgb:-"});
    ASSERT_EQ(px.size(), 40 * 30 * 3);
    auto at = [&](int x, int y) {
        const int o = (y * 40 + x) * 3;
        return uint8_t(px[o]) | (uint8_t(px[o + 1]) << 8) | (uint8_t(px[o + 2]) << 16);
    };
    EXPECT_EQ(int32_t(at(2, 2)), lime);
    EXPECT_EQ(int32_t(at(10, 10)), 0x0000FF); // red, as before
}

// A colour outside the global palette gives a local palette; the transparent colour moves to index 0.
TEST_F(EditImageTest, ANewColourGivesALocalPaletteWithTheTransparentColourFirst) {
    int32_t transp = 0;
    Run(
        "transp.gif", 3,
        [&](frmQvGIFaniEditImage &d) {
            transp = d.picTranspColor.BackColor();
            Paint(d, 2, 2, 3, 3, 0x123456);
            d.mnuFileApplyToCurrentFrame_Click();
        },
        [&](frmQvGIFani &e) {
            EXPECT_EQ(gCancelFlag, 0);
            EXPECT_TRUE(e.cGIF.LocalPaletteUsed(3));
            EXPECT_TRUE(e.cGIF.FrameUseTransparentColor(3));
            EXPECT_EQ(e.cGIF.FrameTransparentColorIndex(3), 0);
            int16_t r = 0, g = 0, b = 0;
            e.cGIF.LocalPaletteR_G_B_Get(3, 0, r, g, b);
            EXPECT_EQ(int32_t(r) | (g << 8) | (b << 16), transp);
            EXPECT_EQ(e.cGIF.FrameLeft(3), 20);
            EXPECT_EQ(e.cGIF.FrameWidth(3), 10);
            EXPECT_EQ(clsGIF::PixelRow(e.cGIF.FrameDIBXOR(3), 3)[3], 1);
            EXPECT_EQ(clsGIF::PixelRow(e.cGIF.FrameDIBXOR(3), 0)[0], 0);
            EXPECT_TRUE(e.cGIF.Save(path));
        });
    const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", "--color-info", path, "#2"});
    EXPECT_TRUE(info.contains("local color table")) << info.constData();
    EXPECT_TRUE(info.contains("transparent 0")) << info.constData();
    // Coalesced: the painted pixels at their place on the screen (20 + 3, 10 + 3) of frame 3.
    const QByteArray all = CoalescedRGB(path);
    const int o = 2 * 40 * 30 * 3 + ((10 + 3) * 40 + (20 + 3)) * 3;
    ASSERT_GT(all.size(), o + 2);
    EXPECT_EQ(uint8_t(all[o]), 0x56);
    EXPECT_EQ(uint8_t(all[o + 1]), 0x34);
    EXPECT_EQ(uint8_t(all[o + 2]), 0x12);
}

// A failed write-back leaves the frame as it was, says so and keeps the window open.
TEST_F(EditImageTest, AFailedWriteBackLeavesTheFrameAndTheWindow) {
    Run("ten.gif", 3, [&](frmQvGIFaniEditImage &d) {
        clsGIF &g = *frmQvGIFaniEditImage::Animation();
        std::vector<uint8_t> before;
        g.getLocalPalette(3, before);
        const bool local = g.LocalPaletteUsed(3);
        Paint(d, 0, 0, 10, 10, 0x00FF00);
        gTempFolder = dir.path() + QStringLiteral("/missing/"); // nothing can be written there
        ui::MsgBoxService::ClearLog();
        d.mnuFileApplyToCurrentFrame_Click();
        EXPECT_EQ(Prompts().size(), 1);
        EXPECT_TRUE(Prompts().value(0).startsWith(QStringLiteral("Failed to write the edit into frame 3")));
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(gCancelFlag, -1);
        EXPECT_TRUE(d.cmdTB(1).Enabled());
        std::vector<uint8_t> after;
        g.getLocalPalette(3, after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(g.LocalPaletteUsed(3), local);
        gTempFolder = dir.path() + QStringLiteral("/tmp/");
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, ATurnedFrameIsLimitedToTheLogicalScreen) {
    // c.gif: 10 x 10 at (20, 10) on 40 x 30; give it room to turn by editing frame 1 (40 x 30) instead.
    Run(
        "disposals.gif", 1,
        [&](frmQvGIFaniEditImage &d) {
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            d.mnuRotateSub_Click(3); // 40 x 30 becomes 30 x 40
            ASSERT_EQ(d.Viewport.DIB.DIBHeight(), 40);
            d.mnuFileApplyToCurrentFrame_Click();
        },
        [&](frmQvGIFani &e) {
            EXPECT_EQ(e.cGIF.FrameWidth(1), 30);
            EXPECT_EQ(e.cGIF.FrameHeight(1), 30);
        });
}

TEST(EditImageChangeMap, CarriesTheChangedPixelsToOtherPlaces) {
    clsDIB entry, canvas, change, mask, target;
    entry.CreateBlankDIB(4, 4, 32, 0x112233);
    canvas.CreateBlankDIB(4, 3, 32, 0x112233); // one row shorter: the fill colour there
    gdi::SetPixel(canvas.DIBhDC(), 1, 1, gdi::COLORREF(0x0000FF));
    change.CreateBlankDIB(4, 4, 32, 0);
    mask.CreateBlankDIB(4, 4, 32, 0xFFFFFF);
    ASSERT_TRUE(frmQvGIFaniEditImage::BuildChangeMap(entry, canvas, change, mask, -1, 0, 0));
    EXPECT_EQ(PixelOf(change, 1, 1), 0x0000FF);
    EXPECT_EQ(PixelOf(mask, 1, 1), 0);
    EXPECT_EQ(PixelOf(change, 2, 3), 0xFFFFFF); // -1 makes the fill white
    EXPECT_EQ(PixelOf(mask, 0, 0), 0xFFFFFF);
    // The map at (10, 10); a target at (11, 11): its pixel (0, 0) is the map's (1, 1).
    target.CreateBlankDIB(3, 3, 32, 0x00FF00);
    ASSERT_TRUE(frmQvGIFaniEditImage::ApplyChangeMap(change, mask, target, 10, 10, 11, 11));
    EXPECT_EQ(PixelOf(target, 0, 0), 0x0000FF);
    EXPECT_EQ(PixelOf(target, 1, 0), 0x00FF00);
    EXPECT_EQ(PixelOf(target, 1, 2), 0xFFFFFF); // the map's row 3, not covered by the canvas
    // Entirely outside: untouched.
    clsDIB far;
    far.CreateBlankDIB(2, 2, 32, 0x00FF00);
    ASSERT_TRUE(frmQvGIFaniEditImage::ApplyChangeMap(change, mask, far, 10, 10, 40, 40));
    EXPECT_EQ(PixelOf(far, 0, 0), 0x00FF00);
    clsDIB small;
    small.CreateBlankDIB(2, 2, 32, 0);
    EXPECT_FALSE(frmQvGIFaniEditImage::ApplyChangeMap(change, small, far, 0, 0, 0, 0));
    // No difference: no map.
    clsDIB same;
    same.CreateBlankDIB(4, 4, 32, 0x112233);
    EXPECT_FALSE(frmQvGIFaniEditImage::BuildChangeMap(entry, same, change, mask, 1, 2, 3));
}

TEST_F(EditImageTest, MultiFrameApplyCountsTheFramesItWrote) {
    Run(
        "disposals.gif", 1,
        [&](frmQvGIFaniEditImage &d) {
            Paint(d, 0, 0, 3, 3,
                  0x00FFFF); // top-left corner of the screen: frame 2 lies at (5, 5), 3 at (20, 10)
            d.mnuFileApplyToMultiFrames_Click();
            EXPECT_TRUE(d.picContainerLeft(1).Visible());
            EXPECT_EQ(d.lisSelection->ListCount(), 4);
            EXPECT_EQ(d.lblTickSelection(2).Caption(), QStringLiteral("Tick count:  4"));
            d.ckbTickAll->setValue(0);
            ui::MsgBoxService::ClearLog();
            d.cmdApplyToMultiFrames_Click(1);
            EXPECT_EQ(Prompts(),
                      QStringList{QStringLiteral("You have ticked off all items on the selection list.")});
            d.ckbTickAll->setValue(1);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            d.cmdApplyToMultiFrames_Click(1);
            // Frames 1 and 4 (at 2, 15: no overlap either) ... only frame 1 overlaps the corner.
            EXPECT_EQ(Prompts().value(1), QStringLiteral("1 frame(s) changed."))
                << Prompts().join('|').toStdString();
        },
        [&](frmQvGIFani &) { EXPECT_EQ(gCancelFlag, 0); });
}

TEST_F(EditImageTest, SaveFrameWritesAOneFrameFileGifsicleReads) {
    QString saved;
    Run("ten.gif", 3, [&](frmQvGIFaniEditImage &d) {
        ui::DialogService::PushPath(gDataFolder + QStringLiteral("out.gif"));
        ui::MsgBoxService::ClearLog();
        d.mnuFileSaveFrame_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Frame saved to file successfully")});
        EXPECT_TRUE(
            ui::DialogService::LastFileRequest().fileName.endsWith(QStringLiteral("ten_Frame_3.gif")));
        EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpSaveFrame.tmp")));
        saved = gDataFolder + QStringLiteral("out.gif");
        // Into a missing folder: the message, then the file and the reason.
        const QString lost = gDataFolder + QStringLiteral("no/such/f.gif");
        ui::DialogService::PushPath(lost);
        ui::MsgBoxService::ClearLog();
        d.mnuFileSaveFrame_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Failed to save this file.\r\n") + lost +
                                         QStringLiteral(": No such file or directory")});
        d.mnuFileClose_Click();
    });
    bool ok = false;
    const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", saved}, &ok);
    EXPECT_TRUE(ok) << info.constData();
    EXPECT_TRUE(info.contains("1 image")) << info.constData();
    Tool(QStringLiteral("giftext"), {saved}, &ok);
    EXPECT_TRUE(ok);
    const QByteArray px = Tool(QStringLiteral("convert"), {saved, "-depth", "8", "rgb:-"});
    ASSERT_EQ(px.size(), 64 * 48 * 3);
    EXPECT_NEAR(uint8_t(px[0]), 40, 8); // frame 3 of ten.gif: rgb(40, 215, 100)
    EXPECT_NEAR(uint8_t(px[1]), 215, 8);
}

TEST_F(EditImageTest, PaletteFilesFollowTheReadersRules) {
    auto write = [&](const char *name, const QByteArray &bytes) {
        const QString p = gDataFolder + QString::fromLatin1(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    };
    Run("ten.gif", 1, [&](frmQvGIFaniEditImage &d) {
        QByteArray good = "JASC-PAL\r\n0100\r\n256\r\n";
        good += "255 0 0\r\n"; // 0 red
        good += "300 0 0\r\n"; // 1 shows as 255
        good += "1 2\r\n";     // 2 skipped
        good += "1  2 3\r\n";  // 3 two blanks: skipped
        good += "-5 7 8\r\n";  // 4 a negative component counts as 0
        good += "0 255 0\r\n"; // 5
        good += "9 9 9";       // 6 without CR LF: not read
        ASSERT_TRUE(d.LoadJascPalette(write("a.pal", good)));
        EXPECT_EQ(d.CustomPalette[0], (std::array<int16_t, 3>{255, 0, 0}));
        EXPECT_EQ(d.CustomPalette[2], (std::array<int16_t, 3>{0, 0, 0}));
        EXPECT_EQ(d.CustomPalette[3], (std::array<int16_t, 3>{0, 0, 0}));
        EXPECT_EQ(d.CustomPalette[4], (std::array<int16_t, 3>{0, 7, 8}));
        EXPECT_EQ(d.CustomPalette[6], (std::array<int16_t, 3>{0, 0, 0}));
        d.DrawPalettePanel(true, 256);
        int16_t k = 0;
        d.picPalette_MouseMove(0, 0, float(d.PaletteCellWidth * 5 + 2), 2);
        EXPECT_EQ(d.picPalette->ToolTipText(), QStringLiteral("Pos  5    hFF00     RGB(0, 255, 0)"));
        d.picPalette_MouseUp(1, 0, float(d.PaletteCellWidth + 2), 2);
        EXPECT_EQ(d.Viewport.ColorToUse(), 0x0000FF); // 300 counts as 255
        (void)k;
        // A wrong header is refused with the message; a bad number after it leaves the table.
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(d.LoadJascPalette(write("b.pal", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n")));
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("File format not recognized.")});
        EXPECT_FALSE(d.LoadJascPalette(write("c.pal", "JASC-PAL\r\n0100\r\n256\r\n1 2 3\r\nx y z\r\n")));
        EXPECT_EQ(d.CustomPalette[0], (std::array<int16_t, 3>{255, 0, 0}));
        // Line counting across a CR LF split between blocks.
        d.PendingCR = false;
        EXPECT_EQ(d.CountLineBreaks(QStringLiteral("a\r")), 0);
        EXPECT_EQ(d.CountLineBreaks(QStringLiteral("\nb\r\n")), 2);
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, PasteLimitsAndCutsOfBothRegionShapes) {
    Run("ten.gif", 1, [&](frmQvGIFaniEditImage &d) {
        auto clip = [](int w, int h) {
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(QColor(255, 0, 0));
            QGuiApplication::clipboard()->setImage(img);
        };
        clip(2000, 1501);
        ui::MsgBoxService::ClearLog();
        d.mnuEditPaste_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral(
                                 "Width x height of incoming image is greater than 3,000,000 pixels ")});
        clip(32761, 2);
        ui::MsgBoxService::ClearLog();
        d.mnuEditPaste_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Width or height over 32760")});
        // A 10 x 8 picture floats at the top-left, selected with the rectangular region tool.
        clip(10, 8);
        const int16_t before = d.SnapshotCurrent;
        d.mnuEditPaste_Click();
        EXPECT_TRUE(d.Viewport.PasteOn());
        EXPECT_TRUE(d.ToolSelected(9));
        EXPECT_EQ(d.SnapshotCurrent, before + 1);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 3, 3), 0x0000FF);
        // Undo while it floats pushes the pasted state first.
        d.mnuEditUndo_Click();
        EXPECT_NE(PixelOf(d.Viewport.DIB, 3, 3), 0x0000FF);
        d.mnuEditRedo_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 3, 3), 0x0000FF);
        // Cut with the rectangle tool whitens the rectangle, with the oval tool only the ellipse.
        auto region = [&](int16_t tool) {
            d.imgTools_Click(14);
            d.imgTools_Click(tool);
            d.Viewport.picDisp_MouseDown(1, 0, 20, 10);
            d.Viewport.picDisp_MouseMove(1, 0, 39, 29);
            d.Viewport.picDisp_MouseUp(1, 0, 39, 29);
        };
        region(9);
        ASSERT_TRUE(d.Viewport.RegionMoveReady());
        d.mnuEditCut_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 21, 11), 0xFFFFFF);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 38, 28), 0xFFFFFF);
        EXPECT_EQ(d.Viewport.CanvasOp(), 20);
        d.mnuFileReload_Click();
        region(10);
        ASSERT_TRUE(d.Viewport.RegionMoveReady());
        d.mnuEditCut_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 30, 20), 0xFFFFFF);
        EXPECT_NE(PixelOf(d.Viewport.DIB, 20, 10), 0xFFFFFF); // the corner is outside the ellipse
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, CleanseKeepsTheRegionFromMemory) {
    Run("ten.gif", 1, [&](frmQvGIFaniEditImage &d) {
        Paint(d, 10, 10, 5, 5, 0x0000FF);
        d.imgTools_Click(9);
        d.Viewport.picDisp_MouseDown(1, 0, 8, 8);
        d.Viewport.picDisp_MouseMove(1, 0, 20, 20);
        d.Viewport.picDisp_MouseUp(1, 0, 20, 20);
        ASSERT_TRUE(d.Viewport.RegionMoveReady());
        d.mnuEditCleanseAreasOutsideRegion_Click();
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 12, 12), 0x0000FF);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 40, 40), 0xFFFFFF);
        EXPECT_NE(PixelOf(d.Viewport.DIB, 9, 9), 0xFFFFFF); // inside the region: the frame's colour
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, TextFloatsTranslucentAndTheRotationDialogGetsTheTransparentColour) {
    Companion(QStringLiteral("frmQvTextPro"), [] {
        auto *d =
            dynamic_cast<frmQvGIFaniEditImage *>(ui::Forms::Find(QStringLiteral("frmQvGIFaniEditImage")));
        QImage text(8, 6, QImage::Format_RGB32), mask(8, 6, QImage::Format_RGB32);
        text.fill(Qt::white);
        mask.fill(Qt::white);
        for (int x = 2; x < 6; ++x) {
            text.setPixel(x, 3, qRgb(0, 0, 0));
            mask.setPixel(x, 3, qRgb(0, 0, 0));
        }
        d->TextPictureBox().setPicture(ui::Pictures::FromQImage(text));
        d->TextMaskBox().setPicture(ui::Pictures::FromQImage(mask));
        gTextTranslucency = 60;
        gCancelFlag = 0;
    });
    int16_t flag = 1;
    int32_t colour = -2;
    Companion(QStringLiteral("frmQvRotatePro"), [&] {
        flag = gDialogFlag;
        colour = gDesignatedColor;
        gCancelFlag = -1;
    });
    Run("transp.gif", 3, [&](frmQvGIFaniEditImage &d) {
        d.mnuTextSub_Click(0);
        EXPECT_EQ(gDialogMode, 1);
        EXPECT_TRUE(d.Viewport.PasteOnText());
        EXPECT_TRUE(d.ToolSelected(9));
        EXPECT_EQ(d.Viewport.TranslucentPercent(), 60);
        EXPECT_TRUE(d.cmdTB(1).Enabled());
        // Another style while the text floats asks first; No leaves it floating.
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        d.mnuTextSub_Click(1);
        EXPECT_TRUE(Prompts().value(0).startsWith(QStringLiteral("Enter a new text?")));
        EXPECT_TRUE(d.Viewport.PasteOnText());
        const int16_t snaps = d.SnapshotCurrent;
        d.mnuRotateSub_Click(5);
        EXPECT_EQ(flag, -1);
        EXPECT_EQ(colour, d.picTranspColor.BackColor());
        EXPECT_EQ(d.SnapshotCurrent, snaps); // cancelled: no snapshot
        d.mnuFileClose_Click();
    });
}

TEST_F(EditImageTest, PasteTransparentLeavesTheDesignatedColourOutAndAbortChangesNothing) {
    int answer = -1;
    Companion(QStringLiteral("frmQvDesignateColor"), [&] {
        EXPECT_EQ(gDialogFlag, -1);
        gDesignatedColor = 0x0000FF; // red
        gCancelFlag = answer;
    });
    Run("ten.gif", 1, [&](frmQvGIFaniEditImage &d) {
        QImage img(10, 8, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 0));
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, 0, qRgb(0, 0, 0));
        QGuiApplication::clipboard()->setImage(img);
        const int32_t under = PixelOf(d.Viewport.DIB, 5, 5);
        const int16_t snaps = d.SnapshotCurrent;
        d.mnuEditPasteTransparent_Click(); // Abort
        EXPECT_FALSE(d.Viewport.PasteOn());
        EXPECT_EQ(d.SnapshotCurrent, snaps);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 5, 5), under);
        answer = 0;
        d.mnuEditPasteTransparent_Click();
        ASSERT_TRUE(d.Viewport.PasteOn());
        EXPECT_TRUE(d.Viewport.RegionTransparent());
        EXPECT_EQ(d.SnapshotCurrent, snaps + 1);
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 5, 5), under); // the red left out: the frame shows
        EXPECT_EQ(PixelOf(d.Viewport.DIB, 1, 0), 0x000000);
        // The close box while the ticked-frames panel is open asks first; No keeps the window.
        Paint(d, 20, 20, 2, 2, 0x00FF00);
        d.mnuFileApplyToMultiFrames_Click();
        ASSERT_TRUE(d.picContainerLeft(1).Visible());
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        int16_t cancel = 0;
        d.Form_QueryUnload(cancel, ui::vbFormControlMenu);
        EXPECT_EQ(Prompts().value(0), QStringLiteral("Abort selection and close Image Edit screen?\r\n"));
        EXPECT_NE(cancel, 0);
        d.cmdApplyToMultiFrames_Click(0); // Abort: back to the tools
        EXPECT_TRUE(d.picContainerLeft(0).Visible());
        EXPECT_TRUE(d.cmdTB(0).Enabled());
        d.mnuFileClose_Click();
    });
}

// A transparent frame saved alone keeps its transparency (the model's writer, the palette's own
// size); the paint colour is remembered for the next opening when the frame's palette has it.
TEST_F(EditImageTest, SaveFrameOfATransparentFrameAndTheRememberedColour) {
    QString saved = gDataFolder + QStringLiteral("c.gif");
    Run("transp.gif", 3, [&](frmQvGIFaniEditImage &d) {
        d.picTranspColor_MouseUp(1, 0, 1, 1);
        EXPECT_EQ(d.Viewport.ColorToUse(), 0x00FFFF);
        d.picPalette_MouseUp(1, 0, float(d.PaletteCellWidth + 2), 2); // entry 1, lime
        EXPECT_EQ(d.Viewport.ColorToUse(), 0x00FF00);
        Paint(d, 2, 2, 3, 3, 0x00FF00);
        ui::DialogService::PushPath(saved);
        d.mnuFileSaveFrame_Click();
        d.mnuFileClose_Click();
    });
    EXPECT_EQ(gGIFEditLastColor, 0x00FF00);
    const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", "--color-info", saved});
    EXPECT_TRUE(info.contains("transparent")) << info.constData();
    EXPECT_TRUE(info.contains("1 image")) << info.constData();
    EXPECT_FALSE(info.contains("[256]")) << info.constData(); // the table follows the colour count
    Run("transp.gif", 1, [&](frmQvGIFaniEditImage &d) {
        EXPECT_EQ(d.Viewport.ColorToUse(), 0x00FF00); // lime is in frame 1's palette too
        d.mnuFileClose_Click();
    });
}

// The real text and rotation windows reach this window by its name: the text lands in picTemp and
// floats on the canvas; the rotation turns the canvas's image in place at its size.
TEST_F(EditImageTest, TheRealTextAndRotationWindowsWorkOnTheCanvas) {
    RegisterDialogWindows();
    RegisterGifEditWindows();
    path = Copy("ten.gif");
    ui::Forms::setModalDriver([&](ui::Form &f) {
        if (auto *t = dynamic_cast<frmQvTextPro *>(&f)) {
            t->txbTextEntry.setText(QStringLiteral("Hi"));
            t->cmdProceed_Click();
        } else if (auto *r = dynamic_cast<frmQvRotatePro *>(&f)) {
            EXPECT_TRUE(r->ForEditor());
            r->cmd45_Click(0);
            r->cmdProceed_Click();
        } else if (auto *d = dynamic_cast<frmQvGIFaniEditImage *>(&f)) {
            const int32_t before = PixelOf(d->Viewport.DIB, 0, 0);
            d->mnuTextSub_Click(0);
            EXPECT_EQ(gCancelFlag, 0);
            ASSERT_TRUE(d->picTemp.Picture());
            EXPECT_TRUE(d->Viewport.PasteOnText());
            EXPECT_TRUE(d->Viewport.RegionMoveReady());
            d->imgTools_Click(14); // commits the text
            const int16_t snaps = d->SnapshotCurrent;
            d->mnuRotateSub_Click(5);
            EXPECT_EQ(gCancelFlag, 0);
            EXPECT_EQ(d->Viewport.DIB.DIBWidth(), 64);
            EXPECT_EQ(d->Viewport.DIB.DIBHeight(), 48);
            EXPECT_EQ(d->SnapshotCurrent, snaps + 1);
            EXPECT_EQ(PixelOf(d->Viewport.DIB, 0, 0), 0xFFFFFF) << before; // a corner uncovered: white
            d->mnuFileClose_Click();
        } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
            e->cmdGIFaniMain_Click(11);
            e->cmdEditImageSeries_Click(5);
        }
    });
    gDialogString = path;
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
}

} // namespace
} // namespace giftest
