// The Alpha menu's hand-over to the alpha window (a stand-in that answers as the window does), the
// hold-to-view button and its restore, and panel 6's two preview modes.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"

using namespace icontest;

namespace {

// The alpha window as it closes: it records what it was handed and leaves its answer.
class StandInAlphaWindow : public ui::Form {
public:
    // Holds a reference to the editor, because the "1" answer has to repaint the editor's own
    // planes.
    explicit StandInAlphaWindow(frmQvIconEdit &ed) : Form(QStringLiteral("frmQvIconAlpha")), ed_(ed) {}
    // Does its work on activation: it first notes the globals the editor prepared, then overwrites
    // them with the answer.
    void Form_Activate() override {
        ++opened;
        modeSeen = gIconDialogMode;
        // The upper bound plus one is the width, so the one-cell plane for no alpha reads as 1 and
        // a real 32-pixel plane as 32.
        alphaWidthSeen = gAlphaPlane.ubound(1) + 1;
        sizeSeen = QSize(gImageWidth, gImageHeight);
        gDialogString = answer;
        if (answer == QLatin1String("1")) {
            // The converted icon: everything opaque and grey.
            const int w = int(ed_.picImage.ScaleWidth()), h = int(ed_.picImage.ScaleHeight());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Two greys, split at column 4, give the colour count something small to find;
                    // the conversion test expects 16 colours and 4 bits from them.
                    gdi::SetPixelV(ed_.picImage.hDC(), x, y, x < 4 ? 0x808080 : 0xC0C0C0);
                    // A black mask makes every pixel opaque.
                    gdi::SetPixelV(ed_.picMask.hDC(), x, y, 0);
                }
        } else if (!answer.isEmpty()) {
            gAlphaPlane.redim(0, gImageWidth - 1, 0, gImageHeight - 1);
            // The alpha is a ramp over the columns, x * 4 in every row, so a test can foretell any
            // cell: column 10 holds 40. At 32 columns the highest value is 124, well within a
            // byte.
            for (int y = 0; y < gImageHeight; ++y)
                for (int x = 0; x < gImageWidth; ++x)
                    gAlphaPlane(x, y) = uint8_t(x * 4);
        }
    }
    // These are static because the factory makes a new window at each opening; a test sets the
    // answer before the click and reads the records after it.
    static inline QString answer;
    // SetUp resets the counter and the answer, not the other records, so those tell something only
    // after a window has opened in the same test.
    static inline int opened = 0, modeSeen = -1, alphaWidthSeen = 0;
    static inline QSize sizeSeen;

private:
    frmQvIconEdit &ed_;
};

class AlphaTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        StandInAlphaWindow::opened = 0;
        StandInAlphaWindow::answer.clear();
        // The name must equal the one the editor passes to ShowModal. The lambda reads ed when the
        // window is made, not when it is registered.
        WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAlpha"),
                                       [this] { return std::make_unique<StandInAlphaWindow>(*ed); });
    }
    // Copies a box's pixels row by row, so pixel (x, y) of a 32-wide box is at y * 32 + x; the
    // rotation check below relies on that order.
    std::vector<uint32_t> Snap(ui::PictureBox &b) {
        std::vector<uint32_t> v;
        for (int y = 0; y < int(b.ScaleHeight()); ++y)
            for (int x = 0; x < int(b.ScaleWidth()); ++x)
                v.push_back(Px(b, x, y));
        return v;
    }
};

TEST_F(AlphaTest, HoldShowsTheBlendAndEveryEndRestoresThePlanesExactly) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    // Taken before the first press, these are the reference for every later comparison.
    const auto img = Snap(ed->picImage), msk = Snap(ed->picMask), icon = Snap(ed->PicIcon),
               disp = Snap(ed->picDisp);
    ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
    ASSERT_TRUE(ed->AlphaHoldActive);
    // The yellow square has alpha 204: p = 80 over light grey.
    EXPECT_EQ(Px(ed->picImage, 17, 17), 0x26F2F2u);
    EXPECT_EQ(Px(ed->picImage, 2, 2), 0x0000FFu) << "alpha 255 shows the colour itself";
    // The mask is white here, so the hold writes black in place of the grey background.
    EXPECT_EQ(Px(ed->picImage, 28, 28), 0u) << "transparent pixels stay black in the plane";
    const int z = gIconCellSize;
    // Samples the middle of the magnified cell, away from its edges where grid lines may run.
    EXPECT_EQ(Px(ed->picDisp, 17 * z + z / 2, 17 * z + z / 2), 0x26F2F2u);
    ed->cmdAlphaHoldView_MouseUp(1, 0, 5, 5);
    EXPECT_FALSE(ed->AlphaHoldActive);
    // Compares whole planes, so one pixel left blended would fail.
    EXPECT_EQ(Snap(ed->picImage), img);
    EXPECT_EQ(Snap(ed->PicIcon), icon);
    EXPECT_EQ(Snap(ed->picDisp), disp);

    // The release is lost and another command comes: the hold ends first, the command sees the real
    // planes and nothing blended stays as data.
    ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
    // Any command may follow a lost release; this one mirrors the icon from left to right.
    ed->mnuRotateSub_Click(0);
    EXPECT_FALSE(ed->AlphaHoldActive);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Px(ed->picImage, 31 - x, y), img[size_t(y * 32 + x)]) << x << "," << y;
    // Mirroring twice gives the original back, which leaves the icon ready for the loop below.
    ed->mnuRotateSub_Click(0);
    EXPECT_EQ(Snap(ed->picImage), img);
    // Focus lost, the pointer back without a button, the window left, or a second press.
    for (int way = 0; way < 4; ++way) {
        ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
        ASSERT_TRUE(ed->AlphaHoldActive);
        // The first two ways fire the control's events instead of calling a method, so they also
        // prove that connectAlphaHandlers wired them.
        if (way == 0)
            ed->cmdAlphaHoldView.LostFocus();
        else if (way == 1)
            ed->cmdAlphaHoldView.MouseMove(0, 0, 3, 3);
        else if (way == 2)
            ed->Form_Deactivate();
        else
            ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
        // The second press ends the first hold and begins its own, so it needs a release of its
        // own. The comparison then shows that the second hold saved the real plane and not a
        // blended one.
        if (way == 3)
            ed->cmdAlphaHoldView_MouseUp(1, 0, 5, 5);
        EXPECT_FALSE(ed->AlphaHoldActive) << way;
        EXPECT_EQ(Snap(ed->picImage), img) << way;
        EXPECT_EQ(Snap(ed->picMask), msk) << way;
        EXPECT_EQ(Snap(ed->PicIcon), icon) << way;
    }
}

TEST_F(AlphaTest, HoldRefusesWithoutAnIconOrAlpha) {
    REQUIRE_FIXTURES();
    // Nothing is loaded yet, so the first check refuses.
    ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon in editing area yet."));
    ASSERT_TRUE(Load("b24.ico"));
    const auto img = Snap(ed->picImage);
    ed->cmdAlphaHoldView_MouseDown(1, 0, 5, 5);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Current icon is without alpha channel."));
    // A refused press never set AlphaHoldActive, so its release must change nothing.
    ed->cmdAlphaHoldView_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(Snap(ed->picImage), img);
}

TEST_F(AlphaTest, PreviewOverAScreenColourAndWithTheAlphaPlot) {
    REQUIRE_FIXTURES();
    // Without an icon the click has to stop at the message, before the panel is shown.
    ed->cmdScreenColor_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon in Editing Area yet"));
    ASSERT_TRUE(Load("b24.ico"));
    // An inverting pixel: white mask, white image.
    gdi::SetPixelV(ed->picImage.hDC(), 30, 30, 0xFFFFFF);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->cmdScreenColor_Click();
    ASSERT_TRUE(ed->fraPanel(6).Visible());
    EXPECT_EQ(ed->fraPanel(6).Caption(), QStringLiteral("Preview - different screen colors"));
    // A transparent pixel shows the screen colour, at first the default grey.
    EXPECT_EQ(Px(ed->picPreviewDiffScreenColors, 28, 28), 0xC0C0C0u);
    // The dialog's answer is queued before the click that opens it.
    ui::DialogService::PushColor(0x400000);
    ed->cmdPreviewDiffScreenColors_Click();
    EXPECT_EQ(ed->cmdPreviewDiffScreenColors.BackColor(), 0x400000);
    EXPECT_EQ(Px(ed->picPreviewDiffScreenColors, 28, 28), 0x400000u);
    // 0xFFFFFF XOR 0x400000 is 0xBFFFFF, the inverted background.
    EXPECT_EQ(Px(ed->picPreviewDiffScreenColors, 30, 30), 0xBFFFFFu);
    // An opaque pixel does not depend on the screen colour: the black mask clears the background
    // and XOR writes the icon's red.
    EXPECT_EQ(Px(ed->picPreviewDiffScreenColors, 2, 2), 0x0000FFu);
    ui::DialogService::PushCancel();
    // After a cancel the stored colour must stay as it was.
    ed->cmdPreviewDiffScreenColors_Click();
    EXPECT_EQ(ed->cmdPreviewDiffScreenColors.BackColor(), 0x400000);
    EXPECT_FALSE(ed->picAlphaRepresentation.Visible());
    EXPECT_TRUE(ed->lblTestScreenColor(1).Visible());

    ed->cmdCancel_Click(0);
    ASSERT_TRUE(Load("b32.ico"));
    ed->ShowPanel(6);
    ed->DrawScreenColorPreview(1);
    EXPECT_EQ(ed->fraPanel(6).Caption(), QStringLiteral("Current icon with alpha effects"));
    EXPECT_TRUE(ed->picAlphaRepresentation.Visible());
    EXPECT_FALSE(ed->cmdPreviewDiffScreenColors.Visible());
    // The same value as in the hold test, although the chosen screen colour is now 0x400000: mode
    // 1 blends over grey and ignores the choice.
    EXPECT_EQ(Px(ed->picPreviewDiffScreenColors, 17, 17), 0x26F2F2u);
    // Alpha 204 is 0xCC, repeated in each channel.
    EXPECT_EQ(Px(ed->picAlphaRepresentation, 17, 17), 0xCCCCCCu);
    EXPECT_EQ(Px(ed->picAlphaRepresentation, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(int(ed->picAlphaRepresentation.ScaleWidth()), 32);
    EXPECT_TRUE(ed->cmdEditAlphaChannel.Enabled());
    // The screen colour lasts while the window lives.
    EXPECT_EQ(ed->cmdPreviewDiffScreenColors.BackColor(), 0x400000);
}

TEST_F(AlphaTest, MenuQuestionsAndTheThreeResults) {
    REQUIRE_FIXTURES();
    ed->mnuAlpha_Click();
    // With nothing in the editing area even the edit item is disabled.
    EXPECT_FALSE(ed->mnuAlphaSub(0).Enabled());
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuAlpha_Click();
    EXPECT_TRUE(ed->mnuAlphaSub(0).Enabled());
    // Conversion stays off because this icon has no alpha to convert.
    EXPECT_FALSE(ed->mnuAlphaSub(1).Enabled());
    // No alpha: the question; No opens nothing.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuAlphaSub_Click(0);
    const QString q = ui::MsgBoxService::Prompts().last();
    // Which wording appears depends on the ColorCount the fixture loads with, so both are accepted
    // here.
    EXPECT_TRUE(q == QStringLiteral("Current Icon has no Alpha Channel.  Proceed still?\r\n") ||
                q == QStringLiteral("Current Icon is not a True Color icon.  Proceed still?\r\n"))
        << q.toStdString();
    EXPECT_EQ(StandInAlphaWindow::opened, 0);
    // Yes and a saved "3": a 32-bit icon with the new alpha.
    ed->Containers[0].ColorCount = -1;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    StandInAlphaWindow::answer = QStringLiteral("3");
    ed->mnuAlphaSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Current Icon has no Alpha Channel.  Proceed still?\r\n"));
    EXPECT_EQ(StandInAlphaWindow::opened, 1);
    // The icon had no alpha, so the window received the one-cell plane.
    EXPECT_EQ(StandInAlphaWindow::alphaWidthSeen, 1);
    EXPECT_EQ(StandInAlphaWindow::sizeSeen, QSize(32, 32));
    const IconContainer &r = ed->Containers[0];
    EXPECT_TRUE(r.HasAlpha);
    EXPECT_EQ(r.BPP, 32);
    EXPECT_EQ(r.ColorCount, -1);
    EXPECT_TRUE(r.Changed);
    // Column 10 of the ramp, 10 * 4, proves that the window's plane reached the container.
    EXPECT_EQ(ed->StoredAlpha[0](10, 3), 40);
    // The global plane is emptied again once its values have been taken over.
    EXPECT_EQ(gAlphaPlane.ubound(1), 0);

    // A 32-bit icon: no question; "2" changes only the alpha; an empty answer changes nothing.
    ASSERT_TRUE(Load("b32.ico"));
    // Cleared by hand, so that the later checks show which answer sets it.
    ed->Containers[0].Changed = false;
    ui::MsgBoxService::ClearLog();
    StandInAlphaWindow::answer.clear();
    ed->mnuAlphaSub_Click(0);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(StandInAlphaWindow::alphaWidthSeen, 32);
    EXPECT_FALSE(ed->Containers[0].Changed);
    StandInAlphaWindow::answer = QStringLiteral("2");
    ed->mnuAlphaSub_Click(0);
    EXPECT_TRUE(ed->Containers[0].Changed);
    // Column 5 of the ramp holds 5 * 4 = 20, now in place of the file's own alpha.
    EXPECT_EQ(ed->StoredAlpha[0](5, 7), 20);
    EXPECT_EQ(ed->Containers[0].BPP, 32);

    // "1": converted to a depth that follows its colours, without alpha, no longer a cursor.
    ASSERT_TRUE(Load("b32.ico"));
    // The loaded file is an icon, so cursor state is set by hand to see the conversion remove it.
    ed->Containers[0].IsCursor = true;
    ed->Containers[0].HotspotX = 5;
    // Opening the menu is what works out the enabled states, so it comes before the check.
    ed->mnuAlpha_Click();
    ASSERT_TRUE(ed->mnuAlphaSub(1).Enabled());
    StandInAlphaWindow::answer = QStringLiteral("1");
    ed->mnuAlphaSub_Click(1);
    EXPECT_EQ(StandInAlphaWindow::modeSeen, 1);
    const IconContainer &c = ed->Containers[0];
    EXPECT_FALSE(c.HasAlpha);
    EXPECT_FALSE(c.IsCursor);
    EXPECT_EQ(c.HotspotX, 0);
    // Two greys are counted as a 16-colour icon, hence 4 bits per pixel.
    EXPECT_EQ(c.ColorCount, 16);
    EXPECT_EQ(c.BPP, 4);
    EXPECT_TRUE(c.Changed);
    // An upper bound of 0 is the one-cell array that stands for no alpha.
    EXPECT_EQ(ed->StoredAlpha[0].ubound(1), 0);

    // The working alpha array does not fit the icon: the warning and no window.
    ASSERT_TRUE(Load("b32.ico"));
    // Four columns against an icon of 32 cannot match, while HasAlpha still says there is alpha.
    ed->WorkingAlpha[0].redim(0, 3, 0, 3);
    // Windows have already opened in this test, so the count is compared with its value just
    // before the click instead of with 0.
    const int before = StandInAlphaWindow::opened;
    ed->mnuAlphaSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Original alpha values for current icon missing/removed.\r\n"));
    EXPECT_EQ(StandInAlphaWindow::opened, before);
}

} // namespace
