// The colour values window as the main window opens it: the rows and swatch it is filled with, the
// copy of the ticked rows as text and of the swatch as a bitmap to the clipboard, the ticked set
// kept between openings, and a Copy with nothing ticked, which leaves the clipboard alone.
#include "dialogs/colour/frmQvColorValues.h"
#include "dialogs/dialogs_testkit.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/Clipboard.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

using dlgtest::Rgb;

// Works the colour values window through the registry's viewer, with a modal driver standing in
// for the user. SetUp resets the ticked set and prepares one request; a test may change either,
// then opens the window and works it inside the callback. Clipboard and gColorValuesOrder are
// checked after the modal call has returned. The ticked set is global, so within a test one
// opening starts from what the last one left.
class ColorValues : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gColorValuesOrder = QStringLiteral("012345");
        // The packed colour and the three channels are separate fields for the same colour and
        // must change together. All three channels differ, so a swapped order shows up.
        request.color = int32_t(Rgb(255, 128, 0));
        request.red = 255;
        request.green = 128;
        request.blue = 0;
        for (int i = 0; i < 6; ++i)
            request.lines[size_t(i)] = QStringLiteral("row %1").arg(i);
        request.copyMode = true;
    }
    // The main window's road: the viewer fills the window and shows it; `act` works it.
    void Open(const std::function<void(frmQvColorValues &)> &act) {
        // The driver must be in place before the show: that call is modal, so the window can only
        // be worked from inside it.
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmQvColorValues &>(f)); });
        ASSERT_TRUE(WindowRegistry::ShowColorValues(request));
    }
    static void PutOnClipboard(const QString &text) {
        ASSERT_TRUE(sys::OpenClipboard(7));
        // Emptying drops the other formats too, so an image left by an earlier copy cannot pass
        // for a new one.
        sys::EmptyClipboard();
        sys::SetClipboardText(text);
        sys::CloseClipboard();
    }
    static QString ClipboardText() {
        QString t;
        if (sys::OpenClipboard(7)) {
            if (!sys::GetClipboardText(t))
                t = QStringLiteral("<none>");
            sys::CloseClipboard();
        }
        return t;
    }
    ColorValuesRequest request;
};

TEST_F(ColorValues, CopyPutsTheTickedRowsAndTheSwatchOnTheClipboardAndKeepsTheTickedSet) {
    PutOnClipboard(QStringLiteral("old"));
    Open([&](frmQvColorValues &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Color values"));
        EXPECT_EQ(w.cmdCopy(0).Caption(), QStringLiteral("&Copy"));
        EXPECT_EQ(w.cmdCopy(1).Caption(), QStringLiteral("&O K"));
        EXPECT_TRUE(w.cmdCopy(0).Visible());
        for (int16_t i = 0; i < 6; ++i) {
            EXPECT_EQ(w.ckbToCopy(i).Value(), 1) << i;
            EXPECT_EQ(w.lblColorValue(i).Caption(), QStringLiteral("row %1").arg(i));
        }
        EXPECT_EQ(w.PicRGB(0).BackColor(), int32_t(Rgb(255, 0, 0)));
        EXPECT_EQ(w.PicRGB(1).BackColor(), int32_t(Rgb(0, 128, 0)));
        EXPECT_NE(w.picColor.Picture(), nullptr);
        // Unticking 1 and 4 leaves rows 0, 2, 3 and 5: four lines, each ended by CR LF including
        // the last, and the stored set "0235".
        w.ckbToCopy(1).setValue(0);
        w.ckbToCopy(4).setValue(0);
        w.cmdCopy_Click(0);
        // A copy that succeeds closes the window by itself; a refused one leaves it open.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(ClipboardText(), QStringLiteral("row 0\r\nrow 2\r\nrow 3\r\nrow 5\r\n"));
    ASSERT_TRUE(sys::OpenClipboard(7));
    sys::ClipImage img;
    ASSERT_TRUE(sys::GetClipboardImage(img));
    sys::CloseClipboard();
    ASSERT_GT(img.width, 4);
    // Four bytes a pixel in blue, green, red order, so mid[2] is red. In a 20 x 10 image the
    // middle pixel starts at byte (5 * 20 + 10) * 4 = 440.
    const uint8_t *mid =
        img.bgra.data() + (size_t(img.height / 2) * size_t(img.width) + size_t(img.width / 2)) * 4;
    EXPECT_EQ(mid[2], 255);
    EXPECT_EQ(mid[1], 128);
    EXPECT_EQ(mid[0], 0);
    EXPECT_EQ(gColorValuesOrder, QStringLiteral("0235"));

    // The next opening shows only those four ticked.
    Open([&](frmQvColorValues &w) {
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_EQ(w.ckbToCopy(i).Value(), (i == 1 || i == 4) ? 0 : 1) << i;
        w.cmdCopy_Click(1);
    });
    EXPECT_EQ(gColorValuesOrder, QStringLiteral("0235"));
}

TEST_F(ColorValues, CopyWithNothingTickedSaysSoAndLeavesTheClipboardAlone) {
    PutOnClipboard(QStringLiteral("the user's text"));
    Open([&](frmQvColorValues &w) {
        for (int16_t i = 0; i < 6; ++i)
            w.ckbToCopy(i).setValue(0);
        w.cmdCopy_Click(0);
        EXPECT_TRUE(w.IsLoaded());
        ASSERT_FALSE(ui::MsgBoxService::Log().empty());
        EXPECT_EQ(ui::MsgBoxService::Log().back().prompt, QStringLiteral("No ticked color value item yet."));
        EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
        // closed with the close box by the driver
    });
    EXPECT_EQ(ClipboardText(), QStringLiteral("the user's text"));
    // The empty set is kept although nothing was copied, and the next opening shows no ticks
    // instead of falling back to all six.
    EXPECT_EQ(gColorValuesOrder, QString());
    Open([&](frmQvColorValues &w) {
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_EQ(w.ckbToCopy(i).Value(), 0) << i;
    });
}

TEST_F(ColorValues, ViewModeShowsOnlyACentredOKAndKeepsTheTickedSet) {
    // A set other than the default, so that a view-mode close which saved the hidden boxes would
    // be noticed.
    gColorValuesOrder = QStringLiteral("14");
    request.copyMode = false;
    Open([&](frmQvColorValues &w) {
        EXPECT_FALSE(w.cmdCopy(0).Visible());
        EXPECT_TRUE(w.cmdCopy(1).Visible());
        for (int16_t i = 0; i < 6; ++i)
            EXPECT_FALSE(w.ckbToCopy(i).Visible()) << i;
        // Compares the middle of OK with the middle of the window's inner width; the tolerance
        // leaves room for rounding.
        EXPECT_NEAR(w.cmdCopy(1).Left() + w.cmdCopy(1).Width() / 2, w.ScaleWidth() / 2, 15);
        w.cmdCopy_Click(1);
    });
    EXPECT_EQ(gColorValuesOrder, QStringLiteral("14"));
}

} // namespace
