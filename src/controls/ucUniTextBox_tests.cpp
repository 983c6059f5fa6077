// The Unicode text box: font size bounds, the edit window's kinds, text kept across a style
// change, the flat inset, TextWidth, IsUTF16, doSetFocus and clipped printing.
#include "app/QtTestEnvironment.h"
#include "controls/ucUniTextBox.h"
#include "platform/ui/UiTestInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {
// Test fixture: a 200 by 60 pixel text box on a form that measures in pixels, the size the
// geometry checks below count on. The form is declared first because the box is built on it.
struct Box {
    uitest::TestForm form;
    ucUniTextBox box{form, QStringLiteral("ucUniTextBox1")};
    Box() {
        form.setScaleMode(ui::vbPixels);
        box.Move(0, 0, 200, 60);
    }
};
} // namespace

TEST(ucUniTextBox, FontSizeIsKeptWithinItsBounds) {
    Box b;
    b.box.setFontSize(5);
    EXPECT_EQ(b.box.FontSize(), 7);
    b.box.setFontSize(72);
    EXPECT_EQ(b.box.FontSize(), 64);
    EXPECT_EQ(b.box.FontCharSet(), 134);
    EXPECT_EQ(ucUniTextBox::FaceOf(1), QStringLiteral("SimSun"));
}

TEST(ucUniTextBox, StyleChangesMakeANewWindowThatKeepsTheText) {
    Box b;
    EXPECT_FALSE(b.box.EditIsMultiLine());
    b.box.setText(QStringLiteral("漢字 typed"));
    // Set while the box is still single-line; the bar and the wrapping are checked once MultiLine
    // is on too. Value 2 wraps, value 3 brings the horizontal bar and no wrapping.
    b.box.setScrollBars(2);
    b.box.setMultiLine(true);
    EXPECT_TRUE(b.box.EditIsMultiLine());
    EXPECT_TRUE(b.box.EditWraps());
    EXPECT_TRUE(b.box.EditHasVerticalBar());
    EXPECT_FALSE(b.box.EditHasHorizontalBar());
    EXPECT_EQ(b.box.Text(), QStringLiteral("漢字 typed"));
    b.box.setScrollBars(3);
    EXPECT_FALSE(b.box.EditWraps());
    EXPECT_TRUE(b.box.EditHasHorizontalBar());
    b.box.setScrollBars(5); // outside 0 .. 3: single-line even with MultiLine
    EXPECT_FALSE(b.box.EditIsMultiLine());
    EXPECT_EQ(b.box.Text(), QStringLiteral("漢字 typed"));
    // TextWidth goes by the MultiLine property, not by the kind of window in place: the edit is
    // single-line here, yet the width is 0 until the property is cleared.
    EXPECT_EQ(b.box.TextWidth(), 0); // MultiLine is still True
    b.box.setMultiLine(false);
    EXPECT_GT(b.box.TextWidth(), 0);
}

TEST(ucUniTextBox, AFlatBoxIsInsetUntilTheNextResize) {
    Box b;
    b.box.setBorderStyle(1);
    b.box.setAppearance(0);
    // One pixel is left free on each side: 200 - 2 = 198 and 60 - 2 = 58.
    EXPECT_EQ(b.box.EditWindow()->geometry(), QRect(1, 1, 198, 58));
    b.box.Move(0, 0, 220, 60);
    EXPECT_EQ(b.box.EditWindow()->geometry(), QRect(0, 0, 220, 60));
}

TEST(ucUniTextBox, Utf16AndFocus) {
    EXPECT_FALSE(ucUniTextBox::IsUTF16(QString()));
    EXPECT_FALSE(ucUniTextBox::IsUTF16(QStringLiteral("abc")));
    // The limit lies between these two: 0xFF is the last code that does not count, 0x100 the first
    // that does.
    EXPECT_FALSE(ucUniTextBox::IsUTF16(QString(QChar(0xFF))));
    EXPECT_TRUE(ucUniTextBox::IsUTF16(QString(QChar(0x100))));
    Box b;
    b.box.setText(QStringLiteral("12345"));
    b.box.doSetFocus();
    auto *e = qobject_cast<QLineEdit *>(b.box.EditWindow());
    ASSERT_NE(e, nullptr);
    // The caret stands behind the last of the five characters, with nothing selected.
    EXPECT_EQ(e->cursorPosition(), 5);
    EXPECT_FALSE(e->hasSelectedText());
}

TEST(ucUniTextBox, PrintingIsClippedToItsRectangle) {
    Box b;
    gdi::MemorySurface s(200, 40, 0xFFFFFF);
    gdi::SetTextColor(s.hDC(), 0x000000);
    gdi::SetBkMode(s.hDC(), gdi::TRANSPARENT);
    // Twenty wide letters need far more than 20 pixels, so without clipping some would show at x =
    // 20 or beyond.
    b.box.doPrint(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), s.hDC(), 0, 0, 20, 40);
    bool inside = false, outside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if ((gdi::GetPixel(s.hDC(), x, y) & 0xFFFFFF) != 0xFFFFFF)
                (x < 20 ? inside : outside) = true;
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}
