// The icon editor's drawn button pictures: the sixteen toolbar buttons and the thirteen tools each
// show a picture of their own (not a letter on a plain face), with a highlighted picture under the
// pointer and a greyed picture while disabled.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "controls/DrawnPictures_testkit.h"

using namespace icontest;

using picturetest::ColourCount;
using picturetest::Pixels;

namespace {

// A drawn picture holds more than a letter's ink and face, and no two buttons share one.
void expectDistinctDrawings(const std::vector<QImage> &pictures, const char *what) {
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_FALSE(pictures[i].isNull()) << what << " " << i;
        EXPECT_GE(ColourCount(pictures[i]), 3) << what << " " << i << " looks like a letter on a face";
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << what << " " << j << " and " << i << " look the same";
    }
}

TEST_F(IconEditTest, ToolbarButtonsShowTheirOwnPicturesWithHighlightedAndDisabledLooks) {
    std::vector<QImage> normal;
    for (int16_t i = 0; i < 16; ++i)
        normal.push_back(Pixels(ed->imgBTNA(i).Picture()));
    expectDistinctDrawings(normal, "toolbar button");

    for (int16_t i = 0; i < 16; ++i) {
        const QImage &n = normal[size_t(i)];
        // The highlighted picture: the same drawing on a light blue face in a dark blue frame.
        const QImage h = Pixels(ed->imgBTNB(i).Picture());
        ASSERT_EQ(h.size(), n.size()) << i;
        EXPECT_EQ(h.pixelColor(0, 0), QColor(0, 0, 0x80)) << i;
        EXPECT_EQ(h.pixelColor(1, h.height() / 2), QColor(0xC8, 0xE0, 0xFF)) << i;
        // The disabled picture: mid-grey with its white highlight on a clear face, nothing else.
        const QImage d = Pixels(ed->cmdTB(i).DisabledPicture());
        ASSERT_EQ(d.size(), n.size()) << i;
        int grey = 0, other = 0;
        for (int y = 0; y < d.height(); ++y)
            for (int x = 0; x < d.width(); ++x) {
                const QRgb c = d.pixel(x, y);
                if (c == qRgb(128, 128, 128))
                    ++grey;
                else if (c != qRgb(255, 255, 255) && qAlpha(c) != 0)
                    ++other;
            }
        EXPECT_GT(grey, 10) << i;
        EXPECT_EQ(other, 0) << i;
    }
    // A disabled button keeps its pictures: the greyed one shows while it is disabled.
    ed->ResetToEmptyContainer();
    ed->UpdateToolbarState();
    ASSERT_FALSE(ed->cmdTB(5).Enabled());
    EXPECT_EQ(ed->cmdTB(5).Picture(), ed->imgBTNA(5).Picture());
}

TEST_F(IconEditTest, ToolBoxImagesShowTheirOwnPictures) {
    std::vector<QImage> tools;
    for (int16_t i = 0; i <= 12; ++i) {
        tools.push_back(Pixels(ed->imgTool(i).Picture()));
        EXPECT_FALSE(ed->imgTool(i).ToolTipText().isEmpty()) << i;
    }
    expectDistinctDrawings(tools, "tool");
}

} // namespace
