// The palette window: the hand-over in and out (no edit, an edit, an edit then Restore, a failed
// save), the grid's labels and picks, colour changes and added entries, the tidy, transparency,
// deletion by replacement, the background index, the inquiries and the player's frames against
// ImageMagick.
#include "gifedit/editors/frmQvGIFaniEditPalette.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "gif/basGIFaniChangePal.h"

#include <QFile>

namespace giftest {
namespace {

// Drives the real window through its hand-over globals. Run prepares file and globals, the modal
// driver plays the user, and the test then checks what the window left in the file, gFileToOpen
// and gDialogString.
class EditPaletteTest : public GIFEditTest {
protected:
    // Hands a copy of `name` to the window as the editor does and lets `act` work it while shown.
    void Run(const char *name, const QString &frame,
             const std::function<void(frmQvGIFaniEditPalette &)> &act) {
        handover = gTempFolder + QStringLiteral("tmpEditPalette.tmp");
        // QFile::copy does not overwrite, so a file left by an earlier Run in the same test would
        // make the copy fail. An ASSERT failing here leaves Run alone; the calling test goes on.
        QFile::remove(handover);
        ASSERT_TRUE(QFile::copy(Fixture(name), handover));
        // Taken before the window opens, for a byte-by-byte comparison afterwards.
        original = ReadAll(handover);
        gFileToOpen = handover;
        gDialogString = frame;
        gDialogString2 = QStringLiteral("0");
        // The driver is called for the modal form and does its work in place of a user. The cast
        // lets other forms pass untouched, and act, captured by reference, lives through the
        // ShowModal call below.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *p = dynamic_cast<frmQvGIFaniEditPalette *>(&f))
                act(*p);
        });
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniEditPalette"));
    }
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails
    // instead of crashing.
    static QByteArray ReadAll(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A click in the grid on entry i.
    static void Pick(frmQvGIFaniEditPalette &p, int16_t i, int16_t button = ui::vbLeftButton,
                     int16_t shift = 0) {
        // The grid has 8 cells in a row: entry 10 is column 2, row 1. The 2 pixels added step off
        // the cell's edge into its inside.
        p.picPalette_MouseUp(button, shift, float((i % 8) * p.PaletteCellWidth + 2),
                             float((i / 8) * p.PaletteCellHeight + 2));
    }
    // Kept after Run returns, because the file is examined once the window has closed.
    QString handover;
    QByteArray original;
};

// Asks for frame 9 of a four-frame file and closes without an edit. Two empty globals and a
// missing file are how the caller learns that nothing changed.
TEST_F(EditPaletteTest, CloseWithoutAnEditDeletesTheFileAndHandsNothingBack) {
    Run("disposals.gif", QStringLiteral("9"), [](frmQvGIFaniEditPalette &p) {
        EXPECT_EQ(p.cboFrame.ListIndex(), 0); // a frame beyond the count leaves frame 1
        EXPECT_EQ(p.lblCurrentFrameCount.Caption(), QStringLiteral("Current Total:  4"));
        EXPECT_FALSE(p.cmdOperation(4).Enabled());
        // Operation 5 is Close, the way out that decides about handing back.
        p.cmdOperation_Click(5);
    });
    EXPECT_FALSE(QFileInfo::exists(handover));
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_TRUE(gDialogString.isEmpty());
}

// Follows one colour change from the click to the saved file. The result is checked in the window,
// through clsGIF, and with two outside tools, so that a mistake shared by writer and reader would
// still show.
TEST_F(EditPaletteTest, ACloseAfterAColourChangeHandsTheEditedCopyBackWithItsComment) {
    int16_t entry = -1;
    uint8_t oldIndex = 0;
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        // The red of frame 1's top-left pixel.
        oldIndex = uint8_t(p.cGIFcopy.PaletteIndex_In_DIB_XY(p.cGIFcopy.FrameDIBXOR(1), 0, 0));
        // A click on the picture selects the palette entry of the pixel hit; the index read
        // directly from the bitmap is compared with it at the end.
        p.Viewport_NotifyLeftClickData(0, 0, 0);
        entry = p.SelectedIndex;
        ui::DialogService::PushColor(0x00FF8000); // RGB(0, 128, 255)
        // The right button on a cell opens the colour dialog, which takes the colour queued just
        // before.
        Pick(p, entry, ui::vbRightButton);
        EXPECT_EQ(ui::DialogService::ColorLog().back().initial, 0);
        EXPECT_TRUE(p.PaletteChanged);
        EXPECT_TRUE(p.TidyPending);
        EXPECT_TRUE(p.cmdOperation(4).Enabled());
        // The hand-back text is set by the edit itself, while the window is still open.
        EXPECT_EQ(gDialogString, QStringLiteral("1"));
        // The refresh puts the marker and the label on entry 0.
        EXPECT_TRUE(p.lblPalette.Caption().startsWith(QStringLiteral("Index 0   h")));
        // The frame display and the grid show the new colour.
        EXPECT_EQ(int32_t(gdi::GetPixel(p.Viewport.DIB.DIBhDC(), 0, 0)) & 0xFFFFFF, 0xFF8000);
        EXPECT_EQ(
            p.picPalette.Point((entry % 8) * p.PaletteCellWidth + 3, (entry / 8) * p.PaletteCellHeight + 3),
            0xFF8000);
        p.cmdOperation_Click(5);
    });
    EXPECT_EQ(int(oldIndex), entry);
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    // An ASSERT, since everything below reads the handed-back file.
    ASSERT_EQ(gFileToOpen, handover);
    clsGIF g;
    ASSERT_EQ(g.LoadFromGIFFile(handover), 0);
    // Saving rewrites the file, and the comment has to survive that.
    EXPECT_EQ(g.CommentText(), QStringLiteral("made by gifsicle"));
    // ImageMagick sees the new colour where red was, and gifsicle reads the file without complaint.
    const QByteArray rgb = CoalescedRGB(handover);
    // Guards the three byte reads that follow, as a failed conversion would give too few bytes.
    ASSERT_GE(rgb.size(), 3);
    EXPECT_EQ(uint8_t(rgb[0]), 0);
    EXPECT_EQ(uint8_t(rgb[1]), 128);
    EXPECT_EQ(uint8_t(rgb[2]), 255);
    bool ok = false;
    const QByteArray info = Tool(QStringLiteral("gifsicle"), {"--info", "--color-info", handover}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(info.contains("warning"));
}

// After Restore the window has to behave as if it had never been edited: flags down, button
// disabled, and Close giving the same result as without an edit.
TEST_F(EditPaletteTest, RestoreReturnsToTheFileAsHandedInAndCloseThenHandsNothingBack) {
    Run("disposals.gif", QStringLiteral("1"), [](frmQvGIFaniEditPalette &p) {
        ui::DialogService::PushColor(0x123456);
        Pick(p, 0);
        p.cmdChangeColor_Click();
        // Without this the checks for false after Restore would also pass if the colour change had
        // done nothing.
        ASSERT_TRUE(p.PaletteChanged);
        p.cmdOperation_Click(4);
        EXPECT_FALSE(p.PaletteChanged);
        EXPECT_FALSE(p.TidyPending);
        EXPECT_FALSE(p.cmdOperation(4).Enabled());
        EXPECT_TRUE(gDialogString.isEmpty());
        // The colour itself must be back, not just the flags.
        EXPECT_NE(p.cGIFcopy.GlobalPaletteColor(0), 0x123456);
        p.cmdOperation_Click(5);
    });
    EXPECT_FALSE(QFileInfo::exists(handover));
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_TRUE(gDialogString.isEmpty());
}

// Close used to delete the hand-over file before saving: a failed save lost the animation.
TEST_F(EditPaletteTest, AFailedSaveLeavesTheHandOverFileAsHandedInAndHandsNothingBack) {
    Run("disposals.gif", QStringLiteral("1"), [](frmQvGIFaniEditPalette &p) {
        ui::DialogService::PushColor(0x123456);
        Pick(p, 0);
        p.cmdChangeColor_Click();
        // Lowered by hand so that no tidy is outstanding when the window closes with an emptied
        // frame.
        p.TidyPending = false;
        p.cGIFcopy.FrameDIBXOR(2).ClearUp(); // nothing can be written now
        // Leaves the log empty, so the comparison below covers exactly the messages of the close.
        ui::MsgBoxService::ClearLog();
        p.cmdOperation_Click(5);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Failed to save reduction to temp file.") +
                                         gTempFolder + QStringLiteral("tmpEditPalette.tmp")});
    });
    // Compares the whole content, which would also catch a file cut short by the failed save.
    EXPECT_EQ(ReadAll(handover), original);
    // The edit had been marked, yet after a failed save the globals must be empty, or the caller
    // would take the unedited file for a result.
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_TRUE(gDialogString.isEmpty());
}

// The name is set without a file behind it. The window has to report this and be unloaded again by
// the time ShowModal returns.
TEST_F(EditPaletteTest, AMissingHandOverFileIsReportedAndTheWindowCloses) {
    gFileToOpen = gTempFolder + QStringLiteral("gone.tmp");
    bool shown = false;
    ui::Forms::setModalDriver(
        [&](ui::Form &f) { shown = shown || dynamic_cast<frmQvGIFaniEditPalette *>(&f); });
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniEditPalette"));
    // value(0) yields an empty string when there was no message, so a missing prompt fails the
    // test rather than ending it abnormally.
    EXPECT_EQ(Prompts().value(0),
              QStringLiteral("File not found\r\n") + gTempFolder + QStringLiteral("gone.tmp"));
    EXPECT_FALSE(ui::Forms::IsLoaded(QStringLiteral("frmQvGIFaniEditPalette")));
}

TEST_F(EditPaletteTest, TheGridLabelsAndTextsFollowThePalette) {
    // Values on both sides of the size steps: the entry count is rounded up to a power of two, so
    // 4 stays 4, 5 becomes 8, and 65 becomes 128.
    const std::pair<int16_t, const char *> sizes[] = {
        {1, "(As 2-BPP  2 entries)"},     {2, "(As 2-BPP  2 entries)"},    {3, "(As 2-BPP  4 entries)"},
        {4, "(As 2-BPP  4 entries)"},     {5, "(As 3-BPP  8 entries)"},    {16, "(As 4-BPP  16 entries)"},
        {17, "(As 5-BPP  32 entries)"},   {64, "(As 6-BPP  64 entries)"},  {65, "(As 7-BPP  128 entries)"},
        {129, "(As 8-BPP  256 entries)"}, {256, "(As 8-BPP  256 entries)"}};
    for (const auto &[n, text] : sizes)
        EXPECT_EQ(frmQvGIFaniEditPalette::SizeText(n), QString::fromLatin1(text)) << n;
    // The text is the packed colour in hex with blue in the high byte and no leading zeros: 255,
    // 0, 0 is 0x0000FF and prints as hFF.
    EXPECT_EQ(frmQvGIFaniEditPalette::ColorText(255, 0, 0), QStringLiteral("hFF"));
    EXPECT_EQ(frmQvGIFaniEditPalette::ColorText(0, 128, 255), QStringLiteral("hFF8000"));
    Run("im.gif", QStringLiteral("2"), [](frmQvGIFaniEditPalette &p) {
        EXPECT_EQ(p.CurrentFrame, 2);
        EXPECT_EQ(p.lblPaletteType.Caption(), QStringLiteral("Local palette - Frame 2"));
        // A frame with a local palette preselects scope 3, the current frame.
        EXPECT_EQ(p.cboOnOffTransparentColor(1).ListIndex(), 3);
        EXPECT_EQ(p.lblEntries.Caption(), QString::number(p.PaletteEntries) + QStringLiteral(" entries.   ") +
                                              frmQvGIFaniEditPalette::SizeText(p.PaletteEntries));
        EXPECT_EQ(p.cboFrameData.List(1), QStringLiteral("2      Local"));
        // Cells beyond the entries are black and name themselves outside.
        const int16_t out = p.PaletteEntries;
        // The checks below need a cell beyond the last entry, which a full palette of 256 would
        // not have.
        ASSERT_LT(out, 256);
        const int32_t x = (out % 8) * p.PaletteCellWidth + p.PaletteCellWidth / 2,
                      y = (out / 8) * p.PaletteCellHeight + p.PaletteCellHeight / 2;
        EXPECT_EQ(p.picPalette.Point(x, y), 0);
        // The leftmost pixel column of a cell is margin, not palette colour.
        EXPECT_EQ(p.picPalette.Point((out % 8) * p.PaletteCellWidth, y), 0xC0C0C0); // the margin
        p.picPalette_MouseMove(0, 0, float(x), float(y));
        EXPECT_EQ(p.picPalette.ToolTipText(),
                  QStringLiteral("Index  ") + QString::number(out) +
                      QStringLiteral("     (Outside applicable palette entries) "));
        Pick(p, out);
        // -1 stands for no selection and is what the transparency commands refuse.
        EXPECT_EQ(p.SelectedIndex, -1);
        EXPECT_EQ(p.lblPalette.Caption(), QStringLiteral("Index  ") + QString::number(out) +
                                              QStringLiteral("   (Outside applicable palette entries) "));
        // Frame 2 is 12 x 8 at (4, 3): one pixel right of its last column is outside.
        ui::MsgBoxService::ClearLog();
        p.Viewport_NotifyLeftClickData(16, 3, 0);
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral(
                      "Point outside frame area (original frame is not at full background size).")});
        // Point (15, 10) less the frame's origin (4, 3) is (11, 7), the last pixel of a 12 x 8
        // frame, so this is the inside edge of the same border.
        p.Viewport_NotifyLeftClickData(15, 10, 0);
        EXPECT_EQ(p.SelectedIndex, p.cGIFcopy.PaletteIndex_In_DIB_XY(p.cGIFcopy.FrameDIBXOR(2), 11, 7));
        // The arrows wrap round.
        p.cmdUpDown_Click(1);
        // Button 1 steps forward and 0 back. From row 1 of three the steps give 2, then 0, then 2
        // again, crossing the end in both directions.
        EXPECT_EQ(p.cboFrame.ListIndex(), 2);
        p.cmdUpDown_Click(1);
        EXPECT_EQ(p.cboFrame.ListIndex(), 0);
        p.cmdUpDown_Click(0);
        EXPECT_EQ(p.cboFrame.ListIndex(), 2);
        p.Unload();
    });
}

// The palette has to be full for its present size, so that one more entry forces the next power of
// two.
TEST_F(EditPaletteTest, AddEntryGrowsThePaletteToTheNextSizeAfterTheQuestion) {
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        const int16_t n = p.PaletteEntries;
        // 256 is left out on purpose, since a palette of that size cannot grow.
        ASSERT_TRUE(n == 2 || n == 4 || n == 8 || n == 16 || n == 32 || n == 64 || n == 128) << n;
        ui::MsgBoxService::ClearLog();
        // A No comes first and must leave the copy unmarked; the same command is then repeated
        // with a Yes and a colour.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        p.cmdAddEntry_Click();
        EXPECT_TRUE(Prompts().value(0).startsWith(
            QStringLiteral("Current palette has been defined to have a max of ") + QString::number(n) +
            QStringLiteral(" entries.")));
        EXPECT_FALSE(p.PaletteChanged);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushColor(0x0000FF);
        p.cmdAddEntry_Click();
        // With 4 entries the count of 5 leads to a palette of 8.
        EXPECT_EQ(p.PaletteEntries, PaletteSizeForCount(int16_t(n + 1)));
        // The old entries fill 0 to n - 1, so the added colour is found at index n.
        EXPECT_EQ(p.cGIFcopy.GlobalPaletteColor(n), 0x0000FF);
        EXPECT_TRUE(p.lblEntries.Caption().endsWith(frmQvGIFaniEditPalette::SizeText(int16_t(2 * n))));
        EXPECT_TRUE(p.TidyPending);
        // A cancelled dialog adds nothing.
        p.PaletteChanged = false;
        // The palette now has free slots, so the command gets as far as the dialog without a
        // question, and cancelling there must not mark an edit.
        ui::DialogService::PushCancel();
        p.cmdAddEntry_Click();
        EXPECT_FALSE(p.PaletteChanged);
        // The tidy drops the unused entry again and marks the copy changed.
        ui::MsgBoxService::ClearLog();
        p.cmdClearUnusedDuplicate_Click();
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("Checked and cleared any unused and/or duplicate palette entries."));
        // At most n rather than exactly n, because the tidy may also drop entries the file itself
        // did not need.
        EXPECT_LE(p.cGIFcopy.GlobalPaletteEntries(), n);
        EXPECT_TRUE(p.PaletteChanged);
        EXPECT_FALSE(p.TidyPending);
        p.Unload();
    });
}

// Walks one frame through refusal, setting, moving and abolishing. The order matters: later steps
// rely on index 1 having been set for all frames.
TEST_F(EditPaletteTest, TransparencyIsSetAndAbolishedForItsScope) {
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        // Frame 1 has no transparent colour: abolishing says so and changes nothing.
        ASSERT_FALSE(p.cGIFcopy.FrameUseTransparentColor(1));
        EXPECT_EQ(p.lblTranspColor.Caption(), QStringLiteral("  (No transparent color)"));
        // In list 0, row 0 means abolish and row 1 means set; list 1 is the scope, where row 0
        // covers every frame.
        p.cboOnOffTransparentColor(0).setListIndex(0);
        p.cboOnOffTransparentColor(1).setListIndex(0);
        ui::MsgBoxService::ClearLog();
        p.cmdSetUnsetTransparentColor_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No transparency exists for current frame")});
        // "#" on a frame without transparency.
        ui::MsgBoxService::ClearLog();
        p.cmdChangeTranspColor_Click(1);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Current frame does not have transparent color")});
        // Set index 1 transparent for every frame.
        Pick(p, 1);
        p.cboOnOffTransparentColor(0).setListIndex(1);
        p.cboOnOffTransparentColor(1).setListIndex(0);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        p.cmdSetUnsetTransparentColor_Click();
        // Scope 0 must reach all four frames, whatever palette they use.
        for (int16_t f = 1; f <= 4; ++f) {
            EXPECT_TRUE(p.cGIFcopy.FrameUseTransparentColor(f)) << f;
            EXPECT_EQ(p.cGIFcopy.FrameTransparentColorIndex(f), 1) << f;
        }
        EXPECT_TRUE(p.lblTranspColor.Caption().endsWith(QStringLiteral("At index  1")));
        EXPECT_TRUE(p.PaletteChanged);
        // "#" on the transparent index itself warns.
        p.cmdTranspColor_Click();
        EXPECT_EQ(p.SelectedIndex, 1);
        ui::MsgBoxService::ClearLog();
        // No answer is queued, as the warning has to come before any question.
        p.cmdChangeTranspColor_Click(1);
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral("Current position is already the transparent color index")});
        // "T" tells where it is.
        ui::MsgBoxService::ClearLog();
        p.cmdInquiry_Click(1);
        // Compared up to the bracket, so the test does not depend on the file's colour at entry 1.
        EXPECT_TRUE(Prompts().value(0).startsWith(QStringLiteral("Transparent color at Index  1    RGB(")));
        // The grid put the scope on "All global": abolishing clears every frame on the global palette.
        EXPECT_EQ(p.cboOnOffTransparentColor(1).ListIndex(), 1);
        p.cboOnOffTransparentColor(0).setListIndex(0);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        p.cmdSetUnsetTransparentColor_Click();
        // Scope 1 skips frames with a local palette. They keep the transparency set above, so
        // after the step each flag equals LocalPaletteUsed.
        for (int16_t f = 1; f <= 4; ++f)
            EXPECT_EQ(p.cGIFcopy.FrameUseTransparentColor(f), p.cGIFcopy.LocalPaletteUsed(f)) << f;
        EXPECT_EQ(p.SelectedIndex, 0);
        ui::MsgBoxService::ClearLog();
        p.cmdInquiry_Click(1);
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Current frame does not have a transparent color.")});
        p.Unload();
    });
}

// Deletes red in favour of lime and checks the effect on pixels, palette, background index and
// saved file.
TEST_F(EditPaletteTest, DeletingAnEntryGivesItsPixelsTheReplacementsColour) {
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        clsGIF &g = p.cGIFcopy;
        // Both indexes are looked up from pixels of known colour, so the order of the file's
        // colour table does not matter.
        const int16_t red = g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(1), 0, 0);
        const int16_t lime = g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(1), 30, 0);
        ASSERT_NE(red, lime);
        // Remembered as a colour, because lime's index drops by one if red stands before it.
        const int32_t limeColour = g.GlobalPaletteColor(lime);
        const int16_t entries = g.GlobalPaletteEntries();
        p.cmdSwitch_Click(0);
        EXPECT_TRUE(p.fraOperationType(1).Visible());
        ui::MsgBoxService::ClearLog();
        p.cmdDeleteColor_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No palette index selected to delete yet.")});
        // In the delete panel the left button picks the entry to delete and the right button its
        // replacement.
        Pick(p, red, ui::vbLeftButton);
        Pick(p, lime, ui::vbRightButton);
        EXPECT_EQ(p.lblIndexToDelete(0).Caption(), QString::number(red));
        EXPECT_EQ(p.lblIndexToDelete(1).Caption(), QString::number(lime));
        // Scope 1 on a frame with the global palette is refused.
        p.cboScope.setListIndex(1);
        ui::MsgBoxService::ClearLog();
        p.cmdDeleteColor_Click();
        EXPECT_EQ(Prompts(), QStringList{QStringLiteral("You have selected to apply to a local palette, but "
                                                        "selected frame is using global palette.")});
        p.cboScope.setListIndex(0);
        // A value other than 0, so that the reset to 0 checked after the deletion can be seen.
        g.setBgdColorIndex(3);
        // The wording depends on whether red is the global transparent index; working it out here
        // keeps the test valid for either case.
        const QString asked = g.GlobalTransparentColorIndex() == red
                                  ? QStringLiteral("Index ") + QString::number(red) +
                                        QStringLiteral(" is the transparent index. Sure to delete it?")
                                  : QStringLiteral("Proceed to delete color at palette index ") +
                                        QString::number(red) + QStringLiteral("?");
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        p.cmdDeleteColor_Click();
        EXPECT_TRUE(Prompts().value(0).startsWith(asked)) << Prompts().value(0).toStdString();
        // The reported size stays the same although an entry was removed.
        EXPECT_EQ(g.GlobalPaletteEntries(), entries);
        // Reads the pixel's new index first and then its colour, so it holds however the indexes
        // were shifted.
        EXPECT_EQ(g.GlobalPaletteColor(g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(1), 0, 0)), limeColour);
        EXPECT_EQ(g.BgdColorIndex(), 0);
        EXPECT_TRUE(p.lblIndexToDelete(0).Caption().isEmpty());
        EXPECT_TRUE(p.PaletteChanged);
        p.cmdOperation_Click(5);
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    const QByteArray rgb = CoalescedRGB(handover);
    ASSERT_GE(rgb.size(), 3);
    EXPECT_EQ(uint8_t(rgb[0]), 0); // lime where red was
    EXPECT_EQ(uint8_t(rgb[1]), 255);
}

// Uses one file for the panel without a global palette and another for the panel with one.
TEST_F(EditPaletteTest, TheBackgroundIndexPanelAndTheInquiries) {
    Run("im.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        // ImageMagick's file here has local tables only.
        if (!p.cGIFcopy.GlobalPaletteExists()) {
            p.cmdSwitch_Click(1);
            EXPECT_TRUE(p.fraOperationType(2).Visible());
            EXPECT_FALSE(p.cboNewBgdColorIndex.Enabled());
            EXPECT_FALSE(p.cmdSetBackgroundColorIndex.Enabled());
            EXPECT_TRUE(p.lblBackgroundColorIndex(4).Visible());
            // Called directly although the button is disabled: the handler's own check must keep
            // the copy unmarked.
            p.cmdSetBackgroundColorIndex_Click();
            EXPECT_FALSE(p.PaletteChanged);
            p.cmdSwitch_Click(3);
            EXPECT_TRUE(p.fraOperationType(0).Visible());
        }
        ui::MsgBoxService::ClearLog();
        p.cmdInquiry_Click(0);
        EXPECT_EQ(Prompts(),
                  QStringList{QStringLiteral("Color count of current frame:  ") +
                              QString::number(p.cGIFcopy.FrameColorCount(1)) + QStringLiteral("   ")});
        p.Unload();
    });
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        ASSERT_TRUE(p.cGIFcopy.GlobalPaletteExists());
        p.cmdSwitch_Click(1);
        // One row for each global entry, so a row number is also a colour index.
        EXPECT_EQ(p.cboNewBgdColorIndex.ListCount(), p.cGIFcopy.GlobalPaletteEntries());
        EXPECT_EQ(p.lblBackgroundColorIndex(2).Caption(),
                  QStringLiteral("Current index:  ") + QString::number(p.cGIFcopy.BgdColorIndex()));
        p.cboNewBgdColorIndex.setListIndex(2);
        p.cmdSetBackgroundColorIndex_Click();
        EXPECT_EQ(p.cGIFcopy.BgdColorIndex(), 2);
        EXPECT_TRUE(p.PaletteChanged);
        EXPECT_FALSE(p.cmdOperation(4).Enabled()); // the background index leaves Restore alone
        // "D": give entry 1 the colour of entry 0, both used by frame 1's pixels or not.
        p.cmdSwitch_Click(3);
        int16_t r = 0, g = 0, b = 0;
        p.cGIFcopy.GlobalPaletteR_G_B_Get(0, r, g, b);
        p.cGIFcopy.GlobalPaletteR_G_B_Change(1, uint8_t(r), uint8_t(g), uint8_t(b));
        // Reloads the frame's palette; the duplicate search reads that copy, not the entry just
        // changed in the GIF.
        p.cboFrame_Click();
        ui::MsgBoxService::ClearLog();
        p.cmdInquiry_Click(2);
        const QString d = Prompts().value(0);
        // Skipped when entry 0 is black, because black entries are reported just when the frame
        // uses them, which this test does not establish.
        if (r || g || b) {
            EXPECT_TRUE(d.contains(QStringLiteral("At indexes 0 and 1"))) << d.toStdString();
            EXPECT_TRUE(d.contains(QStringLiteral("(It would be safe to remove the duplicate")));
        }
        p.Unload();
    });
}

// Steps the player by hand and compares each composed frame, pixel by pixel, with ImageMagick's
// rendering of the same file.
TEST_F(EditPaletteTest, ThePlayersFramesEqualImageMagicksOverThePlainBackground) {
    Run("disposals.gif", QStringLiteral("1"), [&](frmQvGIFaniEditPalette &p) {
        p.cboBgdPattern.setListIndex(0);
        // ImageMagick composes over this grey so that see-through pixels can be compared with the
        // player's plain background.
        const QByteArray im = CoalescedRGB(Fixture("disposals.gif"), QStringLiteral("#ABABAB"));
        const int32_t W = p.cGIFcopy.BgdWidth(), H = p.cGIFcopy.BgdHeight();
        // Four frames of three bytes a pixel; the offsets computed below rely on this exact size.
        ASSERT_EQ(im.size(), 4 * W * H * 3);
        p.cmdOperation_Click(2);
        EXPECT_FALSE(p.PaletteViewShown());
        EXPECT_TRUE(p.cmdOperation(3).Visible());
        // Eight steps are two rounds of four frames, so step 5 must show frame 1 again without
        // remains of frame 4.
        for (int16_t f = 1; f <= 8; ++f) {
            p.Timer1_Timer();
            const int16_t k = int16_t((f - 1) % 4);
            EXPECT_EQ(p.DisplayFrame, k + 1);
            int bad = 0;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    // The pixel value has red in its low byte, while the reference bytes run red,
                    // green, blue.
                    const int32_t c = int32_t(gdi::GetPixel(p.DIBanimFrame.DIBhDC(), x, y));
                    // Skips k whole frames, then y rows, then x pixels: for k = 1, y = 2, x = 3
                    // that is (W * H + 2 * W + 3) * 3.
                    const char *q = im.constData() + (size_t(k) * W * H + size_t(y) * W + x) * 3;
                    bad += (c & 0xFF) != uint8_t(q[0]) || ((c >> 8) & 0xFF) != uint8_t(q[1]) ||
                           ((c >> 16) & 0xFF) != uint8_t(q[2]);
                }
            EXPECT_EQ(bad, 0) << "frame " << k + 1;
        }
        // The eighth step shows frame 4, so the timer must now hold the interval made from that
        // frame's delay.
        EXPECT_EQ(p.Timer1.Interval(), GIFaniPlaybackInterval(p.cGIFcopy.FrameDelay(4)));
        // Operation 3 stops the player, and its button gives way to the one that starts it.
        p.cmdOperation_Click(3);
        EXPECT_TRUE(p.cmdOperation(2).Visible());
        EXPECT_FALSE(p.Timer1.Enabled());
        p.cmdOperation_Click(0);
        EXPECT_TRUE(p.PaletteViewShown());
        // The blink alternates the marker's border while the palette view is shown.
        p.BlinkPhase = 1;
        p.Timer2_Timer();
        EXPECT_EQ(p.BlinkPhase, 2);
        p.Timer2_Timer();
        EXPECT_EQ(p.BlinkPhase, 1);
        p.Unload();
    });
}

// Covers saving the shown palette and the switch between palette and film strip. It starts on
// frame 2, so that the later click on the first cell is a real change.
TEST_F(EditPaletteTest, TheShownPaletteIsSavedAsAJascFileAndTheFilmStripSelectsFrames) {
    const QString pal = gDataFolder + QStringLiteral("frame2.pal");
    Run("im.gif", QStringLiteral("2"), [&](frmQvGIFaniEditPalette &p) {
        ui::DialogService::PushPath(pal);
        p.imgSavePalette_Click();
        EXPECT_EQ(ReadAll(pal), JascPaletteBytes(p.FramePalette));
        // The header names 256 colours even for a frame with fewer entries, as the whole
        // FramePalette is written.
        EXPECT_TRUE(ReadAll(pal).startsWith("JASC-PAL\r\n0100\r\n256\r\n"));
        // "Frames": the film strip in the palette's place; a click on its first cell selects frame 1.
        p.cmdOperation_Click(1);
        EXPECT_FALSE(p.PaletteViewShown());
        EXPECT_TRUE(p.picFilmBase.Visible());
        EXPECT_TRUE(p.cmdOperation(0).Visible());
        // With the grid gone, the handlers that test GridDrawn ignore clicks until operation 0
        // draws it again.
        EXPECT_FALSE(p.GridDrawn);
        p.Film.picFilm_MouseUp(1, 0, 30, 10);
        EXPECT_EQ(p.cboFrame.ListIndex(), 0);
        p.cmdOperation_Click(0);
        EXPECT_TRUE(p.PaletteViewShown());
        EXPECT_TRUE(p.GridDrawn);
        p.Unload();
    });
    // The folder is kept for the next time.
    EXPECT_EQ(ReadPaletteFolderSetting(), QFileInfo(pal).absolutePath());
}

} // namespace
} // namespace giftest
