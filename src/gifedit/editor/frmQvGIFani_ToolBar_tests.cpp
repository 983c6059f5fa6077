// The editor window's tool bar: Open, Save, Brighten, Darken and Undo show drawn pictures of their
// own with highlighted and disabled looks, and each is enabled by its rule while frames are shown.
#include "gifedit/gifedit_testkit.h"

#include "controls/DrawnPictures_testkit.h"

using giftest::GIFEditTest;
using picturetest::ColourCount;
using picturetest::Pixels;

namespace {

TEST_F(GIFEditTest, ToolBarButtonsShowDrawnPicturesAndFollowTheirEnablingRules) {
    const QString path = Copy("im.gif");
    Open(path, [&](frmQvGIFani &e) {
        ui::CommandButton *buttons[5] = {&e.cmdGIFaniOpen, &e.cmdGIFaniSave, &e.cmdPaletteBrightenDarken(0),
                                         &e.cmdPaletteBrightenDarken(1), &e.cmdPaletteBrightenDarken(2)};
        const gdi::PicturePtr normal[5] = {e.ImgGIFaniOpen[0], e.ImgGIFaniSave[0],
                                           e.ImgPaletteBrightenDarken[0], e.ImgPaletteBrightenDarken[1],
                                           e.ImgPaletteBrightenDarken[2]};
        const gdi::PicturePtr lit[5] = {e.ImgGIFaniOpen[1], e.ImgGIFaniSave[1],
                                        e.ImgPaletteBrightenDarkenX[0], e.ImgPaletteBrightenDarkenX[1],
                                        e.ImgPaletteBrightenDarkenX[2]};
        const char *tips[5] = {"Open animated GIF file", "Save current animated GIF file", "Brighten palette",
                               "Darken palette", "Undo brighten/darken"};
        std::vector<QImage> seen;
        for (int i = 0; i < 5; ++i) {
            const QImage n = Pixels(normal[i]);
            EXPECT_EQ(buttons[i]->ToolTipText(), QString::fromLatin1(tips[i]));
            EXPECT_GE(ColourCount(n), 3) << i << " looks like a letter on a face";
            for (const QImage &other : seen)
                EXPECT_NE(n, other) << i;
            seen.push_back(n);
            const QImage h = Pixels(lit[i]);
            ASSERT_EQ(h.size(), n.size()) << i;
            EXPECT_EQ(h.pixelColor(0, 0), QColor(0, 0, 0x80)) << i;
            EXPECT_FALSE(Pixels(buttons[i]->DisabledPicture()).isNull()) << i;
        }

        // With a frame selected: Open, Save, Brighten and Darken are enabled; Undo only after a
        // palette change.
        e.cboFrame.setListIndex(1);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(buttons[i]->Enabled()) << i;
        EXPECT_FALSE(buttons[4]->Enabled());
        e.cmdPaletteBrightenDarken_Click(1);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(buttons[i]->Enabled()) << i;
        // The pointer over Darken lights it alone.
        e.HighlightToolButton(3);
        EXPECT_EQ(buttons[3]->Picture(), lit[3]);
        EXPECT_EQ(buttons[2]->Picture(), normal[2]);
        e.cmdPaletteBrightenDarken_Click(2);
        EXPECT_FALSE(buttons[4]->Enabled());
        EXPECT_EQ(buttons[3]->Picture(), normal[3]);
    });
}

} // namespace
