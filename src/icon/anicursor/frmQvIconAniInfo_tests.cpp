// The animated-cursor properties window: the size and texts shown, the frame picture and facts from
// the editor's services when the animation is a file, nothing of them while it is not, and the
// trimmed texts kept however the window closes.
#include "icon/anicursor/frmQvIconAniInfo.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "icon/anicursor/IAniFrameServices.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Forms.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the editor: it paints a picture that depends on the frame number and records the
// numbers it was asked for, so a test can tell which frame was drawn, or that none was.
class Frames : public IAniFrameServices {
public:
    // Paints the first inFrame columns red (0x0000FF has red in its low byte) and the rest white.
    // Frame 2 at size 48 has 2 red columns and 46 white ones, so its colour count is 2.
    void getStdPic(int32_t inFrame, ui::PictureBox &inPic, int32_t inSize, int32_t) override {
        drawn << inFrame;
        // Two colours: the frame number's red on a white ground.
        for (int y = 0; y < inSize; ++y)
            for (int x = 0; x < inSize; ++x)
                gdi::SetPixel(inPic.hDC(), x, y, x < inFrame ? 0x0000FF : 0xFFFFFF);
    }
    // Counts records from 0, so the second list line reports 32 and the others 8.
    int32_t getFrameBPP(int32_t inRecord) override { return inRecord == 1 ? 32 : 8; }
    QList<int32_t> drawn;
};

class AniInfo : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        IAniFrameServices::setCurrent(&frames);
        gAniTitle = QStringLiteral("Old name");
        gAniAuthor = QStringLiteral("Old artist");
    }
    // The service pointer is cleared while the frames member still exists, so nothing can reach it
    // after the fixture is gone.
    void TearDown() override {
        IAniFrameServices::setCurrent(nullptr);
        ui::Forms::clearModalDriver();
        AppTest::TearDown();
    }
    // Loads the form, adds the given number of lines, shows it modally and runs act in place of
    // the user. The lines must be in the list before Show, as the first activation closes an empty
    // window.
    void Run(int lines, const std::function<void(frmQvIconAniInfo &)> &act) {
        auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconAniInfo"));
        ASSERT_TRUE(form);
        auto &w = static_cast<frmQvIconAniInfo &>(*form);
        w.Load();
        for (int i = 1; i <= lines; ++i)
            w.lisJiffies->AddItem(QStringLiteral("%1       Jiffies:  10         Hot spot:   [0, 0]").arg(i));
        // The loaded check keeps act from running on a window that closed itself during
        // activation, which is what the case with no lines relies on.
        ui::Forms::setModalDriver([&](ui::Form &) {
            if (w.IsLoaded())
                act(w);
        });
        w.Show(ui::vbModal);
        // Closes the window when act left it open, so its closing handlers run before the caller
        // checks the globals.
        if (w.IsLoaded())
            w.Unload();
    }
    Frames frames;
};

TEST_F(AniInfo, AFileShowsTheFrameAndItsFacts) {
    gFileToOpen = gDataFolder + "a.ani";
    gDialogString = QStringLiteral("48");
    Run(3, [&](frmQvIconAniInfo &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("ANI properties/information"));
        EXPECT_EQ(w.lisJiffies->ListIndex(), 0);
        EXPECT_EQ(w.PicIcon->ScaleWidth(), 48);
        EXPECT_EQ(w.lblInfo(0).Caption(), QStringLiteral("48 x 48"));
        EXPECT_EQ(w.txbINAM->Text(), QStringLiteral("Old name"));
        EXPECT_EQ(w.lblInfo(1).Caption(), QStringLiteral("BPP:  8"));
        w.lisJiffies->setListIndex(1);
        EXPECT_EQ(w.lblInfo(1).Caption(), QStringLiteral("BPP:  32"));
        EXPECT_EQ(w.lblInfo(2).Caption(), QStringLiteral("Color count:  2"));
        // List index 1 must reach the service as frame 2, which proves the shift from zero-based
        // lines to one-based frames.
        EXPECT_EQ(frames.drawn.last(), 2);
        EXPECT_EQ(w.txbINAM->MaxLength(), 50);
        w.txbINAM->setText(QStringLiteral("  New name  "));
        // An emptied box has to be stored as an empty text too, not treated as no change.
        w.txbIART->setText(QString());
        w.cmdOK_Click();
    });
    EXPECT_EQ(gAniTitle, QStringLiteral("New name"));
    EXPECT_EQ(gAniAuthor, QString());
}

TEST_F(AniInfo, WithoutAFileNothingIsDrawnAndTheCloseBoxKeepsTheTexts) {
    gFileToOpen.clear();
    gDialogString = QStringLiteral("32");
    Run(2, [&](frmQvIconAniInfo &w) {
        EXPECT_FALSE(w.lblInfo(1).Visible());
        EXPECT_FALSE(w.lblInfo(2).Visible());
        // Selecting a line while no file is set must return before the service is asked, so drawn
        // stays empty.
        w.lisJiffies->setListIndex(1);
        EXPECT_TRUE(frames.drawn.isEmpty());
        EXPECT_EQ(w.lblInfo(0).Caption(), QStringLiteral("32 x 32"));
        w.txbIART->setText(QStringLiteral(" Me "));
        // Closes as the window's own close box does, without cmdOK_Click, and the trimmed artist
        // must still arrive.
        w.UnloadWith(ui::vbFormControlMenu);
    });
    EXPECT_EQ(gAniTitle, QStringLiteral("Old name"));
    EXPECT_EQ(gAniAuthor, QStringLiteral("Me"));
    // No frames: the window closes at once and the texts stay.
    bool shown = false;
    // gAniAuthor still holds "Me" from the run above, so an unwanted write-back of the empty boxes
    // would show here.
    Run(0, [&](frmQvIconAniInfo &) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(gAniAuthor, QStringLiteral("Me"));
}

} // namespace
