// The document's Text menu: its items and their enabling, the two questions, the placing of the
// handed-over text as a floating translucent region marked as placed text (at zoom 1 and 3), the
// failure message, Cancel, the right-click re-edit by the window that placed the text, and the
// real single-line window end to end with its Undo.
#include "document/frmQuillora_testkit.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/text/frmQvTextPro.h"
#include "dialogs/text/text_testkit.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

#include <QMenuBar>

#include <map>

using doctest::DocumentTest;

namespace {

constexpr int32_t kRed = 0x0000FF;

class TextMenu : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        texttest::ResetTextSettings();
        gTextTranslucency = gTextPro2Translucency = gTextPro3Translucency = 100;
        gMaxChildWidth = 100000;
        gMaxChildHeight = 100000;
        for (const char *n : {"frmQvTextPro", "frmQvTextPro2", "frmQvTextPro3"})
            WindowRegistry::setFormFactory(
                QString::fromLatin1(n), [n] { return std::make_unique<ui::Form>(QString::fromLatin1(n)); });
        // The stand-in windows hand over a picture of the size asked for, as Proceed does, or
        // close as Cancel.
        ui::Forms::setModalDriver([this](ui::Form &f) {
            ++opened[f.Name().toStdString()];
            seenStyle = gTextWriteStyle;
            seenAllow = gTextAllowTranslucency;
            if (answer == 0 && doc)
                HandOver(*doc, textW, textH);
            gCancelFlag = answer;
            f.Unload();
        });
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        texttest::ClearFaceOverrides();
        DocumentTest::TearDown();
    }
    frmQuillora *Doc(int w, int h, int32_t color = 0x20C020) {
        gImageWidth = w;
        gImageHeight = h;
        doc = Open(4);
        FillRectColor(doc->Viewport.DIB.DIBhDC(), color, 0, 0, w, h);
        return doc;
    }
    // A text picture of w x h with the 7-pixel frame: red text inside, black elsewhere, the mask
    // black under the text.
    static void HandOver(frmQuillora &d, int w, int h) {
        SizePictureBoxClient(d.picTemp, w, h);
        SizePictureBoxClient(d.picTempMask, w, h);
        FillRectColor(d.picTemp.hDC(), 0, 0, 0, w, h);
        FillRectColor(d.picTemp.hDC(), kRed, 7, 7, w - 14, h - 14);
        FillRectColor(d.picTempMask.hDC(), 0xFFFFFF, 0, 0, w, h);
        FillRectColor(d.picTempMask.hDC(), 0, 7, 7, w - 14, h - 14);
        d.picTemp.setPicture(d.picTemp.Image());
        d.picTempMask.setPicture(d.picTempMask.Image());
    }
    QRect Region() {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        doc->Viewport.GetDIBRegionData(x1, y1, x2, y2);
        return QRect(QPoint(x1, y1), QPoint(x2, y2));
    }
    uint32_t At(int x, int y) { return uint32_t(gdi::GetPixel(doc->Viewport.DIB.DIBhDC(), x, y)); }

    frmQuillora *doc = nullptr;
    std::map<std::string, int> opened;
    int16_t answer = 0, seenStyle = -9, seenAllow = -9;
    int textW = 100, textH = 40;
};

TEST_F(TextMenu, ItemsAndTheirEnabling) {
    Doc(60, 40);
    ASSERT_EQ(doc->mnuTextSub.UBound(), 9);
    EXPECT_EQ(doc->mnuText.Caption(), "Te&xt");
    EXPECT_EQ(doc->mnuTextSub(2).Caption(), "E&mbossed  (On Non-White) ....");
    EXPECT_EQ(doc->mnuTextSub(7).Caption(), "Multi-Line &Entry ....");
    EXPECT_EQ(doc->mnuTextSub(9).Caption(), "&Chinese/Japanese/Korean Input ....");
    EXPECT_TRUE(doc->mnuTextSub(6).IsSeparator());
    QStringList titles;
    for (QAction *a : doc->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles.indexOf("Te&xt"), titles.indexOf("&Rotate") + 1);
    EXPECT_EQ(titles.indexOf("Effe&cts"), titles.indexOf("Te&xt") + 1);

    struct Case {
        bool image;
        int16_t fitIn, version;
        bool items, unicode;
    };
    for (const Case &c : {Case{true, 0, 20, true, true}, Case{true, 1, 20, false, false},
                          Case{true, 0, 5, true, false}, Case{false, 0, 20, false, false}}) {
        host.fitIn = c.fitIn;
        gWinVersion = c.version;
        if (!c.image)
            doc->Viewport.DIB.ClearUp();
        doc->mnuText_Click();
        for (int16_t i : {0, 5, 7})
            EXPECT_EQ(doc->mnuTextSub(i).Enabled(), c.items) << i;
        EXPECT_EQ(doc->mnuTextSub(9).Enabled(), c.unicode);
    }
    // Item 9 on an old version, and any item without an image, open nothing.
    doc->mnuTextSub_Click(9);
    gWinVersion = 20;
    doc->mnuTextSub_Click(0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(TextMenu, PlacedTextFloatsTranslucentAtTheTopLeftOfTheView) {
    for (int16_t zoom : {1, 3}) {
        Doc(300, 200);
        doc->Viewport.setMagnify(zoom);
        doc->Viewport.ViewportResize();
        doc->MarkDirty(false);
        const int32_t undo = doc->UndoPosition();
        gTextTranslucency = 100;
        doc->mnuTextSub_Click(3);
        EXPECT_EQ(opened["frmQvTextPro"], zoom == 1 ? 1 : 2);
        EXPECT_EQ(seenStyle, 3);
        EXPECT_EQ(seenAllow, -1);
        EXPECT_EQ(gDialogMode, 0);
        ASSERT_TRUE(doc->Viewport.RegionMoveReady());
        EXPECT_TRUE(doc->Viewport.PasteOnText());
        EXPECT_EQ(doc->Viewport.CanvasOp(), 11);
        EXPECT_TRUE(doc->Viewport.RegionTranslucent());
        EXPECT_TRUE(doc->Viewport.TranslucentTransparent());
        EXPECT_FALSE(doc->Viewport.RegionTransparent());
        EXPECT_EQ(doc->Viewport.TranslucentPercent(), 100);
        EXPECT_EQ(doc->Viewport.DIBregion.DIBWidth(), 100);
        EXPECT_EQ(doc->Viewport.DIBmask.DIBHeight(), 40);
        // A picture of 100 x 40 at zoom 3 spans the view rectangle (0, 0) - (297, 117).
        EXPECT_EQ(Region(), QRect(0, 0, 100, 40)) << zoom;
        EXPECT_EQ(doc->UndoPosition(), undo + 1) << "one snapshot before the text";
        EXPECT_TRUE(doc->IsImageChanged());
        EXPECT_FALSE(doc->mLastTextWindowOther);
        doc->Unload();
    }
}

TEST_F(TextMenu, MultiLineTextAtHalfOpacityIsBlendedAtOnce) {
    Doc(200, 100, 0xFF0000); // blue
    gTextPro2Translucency = 50;
    doc->mnuTextSub_Click(7);
    EXPECT_EQ(opened["frmQvTextPro2"], 1);
    EXPECT_TRUE(doc->mLastTextWindowOther);
    EXPECT_FALSE(doc->mLastTextWindowUnicode);
    EXPECT_EQ(doc->Viewport.TranslucentPercent(), 50);
    const uint32_t text = At(20, 20), frame = At(3, 3);
    EXPECT_EQ(frame, 0xFF0000u) << "the black frame is transparent";
    EXPECT_NEAR(int(text & 0xFF), 128, 2) << "red over blue at half opacity";
    EXPECT_NEAR(int(text >> 16 & 0xFF), 128, 2);
    doc->mnuTextSub_Click(9);
    EXPECT_EQ(opened["frmQvTextPro2"], 1);
}

TEST_F(TextMenu, QuestionsFailureAndCancel) {
    Doc(120, 80);
    // Fit-In: No does nothing, Yes returns to actual size first.
    host.fitIn = 1;
    doc->Viewport.setFitInView(1);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuTextSub_Click(0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              "Cannot add text in Fit-In screen.  Change to actual-size screen?\r\n");
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuTextSub_Click(0);
    EXPECT_EQ(opened["frmQvTextPro"], 1);
    EXPECT_EQ(doc->Viewport.FitInView(), 0);
    host.fitIn = 0;
    ASSERT_TRUE(doc->Viewport.PasteOnText());

    // A text floats: No leaves it, Yes commits it (its own snapshot) and opens the window.
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuTextSub_Click(1);
    EXPECT_EQ(opened["frmQvTextPro"], 1);
    EXPECT_TRUE(doc->Viewport.PasteOnText());
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              "Enter a new text?\r\n\r\n(Will commit current text if you select Yes.  If you are to "
              "modify\r\ncurrent text, select No, and then right click on text region.)\r\n\r\n");
    EXPECT_EQ(ui::MsgBoxService::Log().back().buttons, ui::vbYesNo | ui::vbQuestion);
    const int32_t undo = doc->UndoPosition();
    answer = -1;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuTextSub_Click(1);
    EXPECT_EQ(opened["frmQvTextPro"], 2);
    EXPECT_EQ(doc->UndoPosition(), undo + 1) << "the commit's snapshot, none for the cancelled text";
    EXPECT_FALSE(doc->Viewport.RegionMoveReady());
    EXPECT_EQ(At(20, 20), uint32_t(kRed)) << "the committed text is in the image";

    // Proceed that hands nothing over (an empty picture) fails with the message.
    answer = 0;
    frmQuillora *d = doc;
    doc = nullptr; // the stand-in hands nothing over
    ui::MsgBoxService::ClearLog();
    d->mnuTextSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Text writing has been unsuccessful."});
    EXPECT_FALSE(d->Viewport.RegionMoveReady());
    EXPECT_EQ(d->UndoPosition(), undo + 1);
}

TEST_F(TextMenu, RightClickReEditsWithTheWindowThatPlacedTheText) {
    Doc(300, 200);
    doc->mnuTextSub_Click(9); // Unicode
    ASSERT_TRUE(doc->Viewport.PasteOnText());
    const int32_t undo = doc->UndoPosition();
    // Cancelled: the old text keeps floating.
    answer = -1;
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(opened["frmQvTextPro3"], 2);
    EXPECT_EQ(Region(), QRect(0, 0, 100, 40));
    // Proceed: the new picture from the old corner over the image as it was.
    answer = 0;
    textW = 60;
    textH = 30;
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(opened["frmQvTextPro3"], 3);
    EXPECT_EQ(Region(), QRect(0, 0, 60, 30));
    EXPECT_EQ(At(80, 35), 0x20C020u) << "the old text is gone";
    EXPECT_EQ(doc->UndoPosition(), undo) << "no snapshot for a re-edit";
    EXPECT_EQ(doc->Viewport.DIBregion.DIBWidth(), 60);
    // Dragged partly beyond the top-left of the view: the new text starts at its corner.
    doc->Viewport.DIB.PaintFromDIBtoDIB(doc->Viewport.DIBsnap, doc->Viewport.DIB, 0, 0, -1, -1, 0, 0);
    doc->Viewport.PrepareRegionDragging(-20, -10, 39, 19);
    ASSERT_LT(Region().left(), 0);
    textW = 50;
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(Region(), QRect(0, 0, 50, 30));
    // The single-line window re-edits its own text.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuTextSub_Click(0);
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(opened["frmQvTextPro"], 2);
    EXPECT_EQ(opened["frmQvTextPro3"], 4);
    // A text under 2 pixels wide is not re-edited.
    textW = 1;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->mnuTextSub_Click(0);
    const int before = opened["frmQvTextPro"];
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(opened["frmQvTextPro"], before);
}

// The real single-line window in a real frame: Text > Ordinary, a word, Proceed; the text floats,
// a right click reopens the window with the word, and after the commit Undo removes the text.
TEST_F(TextMenu, TheRealWindowEndToEnd) {
    ASSERT_TRUE(texttest::RegisterTestFonts());
    ui::MDIForm frame{QStringLiteral("frmQvMainPro")};
    frame.Show();
    RegisterDialogWindows();
    Doc(300, 200, 0xFFFFFF);
    ASSERT_EQ(ActiveImageHost(), static_cast<IDialogImageHost *>(doc));
    gTextColor = kRed;
    QString reopenedWith;
    int runs = 0;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvTextPro &>(f);
        if (runs++ == 0) {
            w.txbTextEntry.setText(QStringLiteral("Word"));
            w.cboFontSize->setListIndex(17); // 24 points
        } else {
            reopenedWith = w.txbTextEntry.Text();
        }
        w.cmdProceed_Click();
    });
    const int32_t undo = doc->UndoPosition();
    doc->mnuTextSub_Click(0);
    ASSERT_TRUE(doc->Viewport.PasteOnText());
    const QRect r = Region();
    EXPECT_EQ(r.topLeft(), QPoint(0, 0));
    EXPECT_GT(r.width(), 40);
    int red = 0;
    for (int y = 0; y <= r.bottom(); ++y)
        for (int x = 0; x <= r.right(); ++x)
            red += At(x, y) == uint32_t(kRed);
    EXPECT_GT(red, 50);
    EXPECT_EQ(At(3, 3), 0xFFFFFFu) << "the frame and the space between letters show the image";
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_EQ(reopenedWith, "Word");
    // Closed by its close box: neither the failure message nor the old text laid down again.
    ui::Forms::setModalDriver([](ui::Form &) {});
    ui::MsgBoxService::ClearLog();
    doc->Viewport.PrepareRegionDragging(30, 30, 30 + r.width() - 1, 30 + r.height() - 1);
    doc->Viewport_NotifyRightClickOnPastedText();
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(Region().topLeft(), QPoint(30, 30)) << "the text floats where it was";
    doc->mnuTextSub_Click(0); // "Enter a new text?" answered Yes by default: commits, then closed
    EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
    EXPECT_FALSE(doc->Viewport.RegionMoveReady());
    EXPECT_EQ(doc->UndoPosition(), undo + 2);
    doc->mnuEditUndo_Click();
    int left = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x)
            left += At(x, y) != 0xFFFFFFu;
    EXPECT_EQ(left, 0) << "Undo takes the committed text away";
    doc->Unload();
}

} // namespace
