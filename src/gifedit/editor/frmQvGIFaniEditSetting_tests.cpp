// The current-frame settings dialog opened from the series panel's "Edit Setting": its enabling,
// its questions, what Proceed writes and the palette-scope switch.
#include "gifedit/editor/frmQvGIFaniEditSetting.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"

namespace giftest {
namespace {

class EditSettingTest : public GIFEditTest {
protected:
    // Opens a copy of `name` in the editor, selects `frame`, opens the series panel and presses
    // "Edit Setting"; `dlg` works the dialog while it is shown, `after` the editor afterwards.
    void Run(const char *name, int16_t frame, const std::function<void(frmQvGIFani &)> &before,
             const std::function<void(frmQvGIFaniEditSetting &)> &dlg,
             const std::function<void(frmQvGIFani &)> &after) {
        const QString path = Copy(name);
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *d = dynamic_cast<frmQvGIFaniEditSetting *>(&f)) {
                dlg(*d);
            } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
                before(*e);
                e->cmdGIFaniMain_Click(11);
                e->cboFrame.setListIndex(frame - 1);
                e->cmdEditImageSeries_Click(4);
                after(*e);
            }
        });
        gDialogString = path;
        ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    }
};

TEST_F(EditSettingTest, ProceedIsEnabledByAPickAndWritesTheFrame) {
    Run(
        "disposals.gif", 2, [](frmQvGIFani &e) { e.cGIF.setFrameDelay(2, 500); },
        [](frmQvGIFaniEditSetting &d) {
            EXPECT_EQ(d.lblFrameNo.Caption(), QStringLiteral("Frame  2"));
            EXPECT_EQ(d.cboDelay.Text(), QStringLiteral("180")); // 500 shows as the last entry
            EXPECT_EQ(d.cboDisposal.Text(), QStringLiteral("To background"));
            EXPECT_EQ(d.cboPosLeft.Text(), QStringLiteral("5"));
            EXPECT_FALSE(d.cboPosTop.Enabled()); // 30 pixels high
            EXPECT_EQ(d.lblSettings(5).Caption(), QStringLiteral("Transparent:   Y"));
            EXPECT_EQ(d.lblSettings(6).Caption(), QStringLiteral("Interlaced:   N"));
            EXPECT_FALSE(d.cmdModifySettings(0).Enabled());
            d.cboDisposal.setListIndex(3);
            EXPECT_TRUE(d.cmdModifySettings(0).Enabled());
            d.cmdModifySettings_Click(1); // "Original"
            EXPECT_FALSE(d.cmdModifySettings(0).Enabled());
            EXPECT_EQ(d.cboDisposal.Text(), QStringLiteral("To background"));
            // No keeps the dialog open and nothing written.
            d.cboDisposal.setListIndex(1);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            d.cmdModifySettings_Click(0);
            EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Proceed to change setting of current frame?")});
            EXPECT_EQ(gCancelFlag, 1);
            EXPECT_TRUE(d.Visible());
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            d.cmdModifySettings_Click(0);
            EXPECT_EQ(gCancelFlag, 0);
        },
        [](frmQvGIFani &e) {
            EXPECT_EQ(e.cGIF.FrameDelay(2), 180);
            EXPECT_EQ(e.cGIF.FrameDisposalMethod(2), 1);
            EXPECT_EQ(e.cGIF.FrameLeft(2), 5);
            EXPECT_EQ(e.cboFrame.ListIndex(), 1);
            EXPECT_TRUE(e.cmdEditImageSeries(10).Enabled());
        });
}

TEST_F(EditSettingTest, AbortChangesNothingAndLocalScopeCanDropTheGlobalPalette) {
    Run(
        "disposals.gif", 1, [](frmQvGIFani &) {},
        [](frmQvGIFaniEditSetting &d) {
            d.cboDelay.setListIndex(99);
            d.cmdModifySettings_Click(2);
        },
        [](frmQvGIFani &e) {
            EXPECT_EQ(e.cGIF.FrameDelay(1), 10);
            EXPECT_FALSE(e.cmdEditImageSeries(10).Enabled());
        });
    // one.gif: the only frame on the global palette switched to its own.
    Run(
        "one.gif", 1, [](frmQvGIFani &) {},
        [](frmQvGIFaniEditSetting &d) {
            EXPECT_EQ(d.cboPaletteScope.Text(), QStringLiteral("Global"));
            d.cboPaletteScope.setListIndex(1);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            d.cmdModifySettings_Click(0);
            EXPECT_EQ(Prompts(),
                      QStringList{QStringLiteral("Sure to change current frame to use local palette only?")});
        },
        [&](frmQvGIFani &e) {
            EXPECT_TRUE(e.cGIF.LocalPaletteUsed(1));
            EXPECT_FALSE(e.cGIF.GlobalPaletteExists());
            EXPECT_EQ(e.cGIF.GlobalPaletteEntries(), 0);
            EXPECT_FALSE(e.cGIF.GlobalPaletteSorted());
            // Saved, giftext and gifsicle read it with a local colour table.
            const QString out = gDataFolder + "local.gif";
            ASSERT_TRUE(e.SaveWhole(out));
            bool ok = false;
            const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", out}, &ok));
            EXPECT_TRUE(ok);
            EXPECT_TRUE(info.contains("local color table")) << info.toStdString();
            if (Have("giftext")) {
                Tool("giftext", {out}, &ok);
                EXPECT_TRUE(ok);
            }
        });
}

} // namespace
} // namespace giftest
