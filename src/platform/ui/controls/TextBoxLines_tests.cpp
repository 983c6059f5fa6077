// The lines a multi-line text box shows: hard breaks and the box's own word wrap, counted and
// located in the text with CR LF breaks; a single-line box shows one line.
#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/TextBoxLines.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace ui;

TEST(TextBoxLines, HardBreaksWrappedWordsAndBrokenWords) {
    uitest::TestForm f;
    f.setScaleMode(3); // pixels
    TextBox box(f, "txb", true);
    box.Move(0, 0, 200, 150);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    box.setFont(font);
    f.Show();
    box.setText(QStringLiteral("ab\r\n\r\ncd"));
    EXPECT_EQ(TextBoxLineCount(box), 3);
    EXPECT_EQ(TextBoxLineIndex(box, 0), 0);
    EXPECT_EQ(TextBoxLineIndex(box, 1), 4) << "after a and b, CR and LF";
    EXPECT_EQ(TextBoxLineIndex(box, 2), 6);
    EXPECT_EQ(TextBoxLineIndex(box, 3), -1);
    // Words wrap at the box's width: each later line starts after the blank it broke at.
    QString words;
    for (int i = 0; i < 20; ++i)
        words += QStringLiteral("word ");
    box.setText(words.trimmed());
    const int n = TextBoxLineCount(box);
    ASSERT_GT(n, 2);
    for (int k = 1; k < n; ++k) {
        const int32_t s = TextBoxLineIndex(box, k);
        ASSERT_GT(s, 0);
        EXPECT_EQ(box.Text().at(s - 1), QLatin1Char(' ')) << k;
        EXPECT_EQ(box.Text().mid(s, 4), QStringLiteral("word")) << k;
    }
    // A word wider than the box breaks inside itself.
    box.setText(QString(80, QLatin1Char('W')));
    EXPECT_GT(TextBoxLineCount(box), 1);
    EXPECT_EQ(box.Text().at(TextBoxLineIndex(box, 1) - 1), QLatin1Char('W'));
    // A larger font makes more lines of the same text.
    box.setText(words.trimmed());
    font.setPixelSize(28);
    box.setFont(font);
    EXPECT_GT(TextBoxLineCount(box), n);

    TextBox single(f, "one");
    single.setText(QStringLiteral("a b c"));
    EXPECT_EQ(TextBoxLineCount(single), 1);
    EXPECT_EQ(TextBoxLineIndex(single, 1), -1);
    f.Unload();
}
