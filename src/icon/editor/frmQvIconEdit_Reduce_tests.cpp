// Reduce colours: each target previews what the palette and dither services give with the
// reduction's own arguments, black under the mask, nothing in the icon before Proceed; the dither
// list switches to black and white; the refusals and the header question; icotool reads the saved
// depths 8, 4 and 1 with the editor's pixels.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProUI.h"

#include <QFileInfo>

using namespace icontest;

namespace {

// The helpers hang on one another through the editor's own planes: ManyColours fills picImage, and
// Expected reduces that same plane by itself as the reference. Expected must therefore run while
// picImage still holds the unreduced colours, that is, before Proceed overwrites it.
class ReduceTest : public IconEditTest {
protected:
    // The 32 x 32 fixture with every opaque pixel a colour of its own (over 700 colours), its
    // transparent quarter kept, and one screen-inverting pixel (mask white, colour green) at (28, 28).
    void ManyColours() {
        ASSERT_TRUE(Load("b24.ico"));
        const gdi::HDC img = ed->picImage.hDC();
        // Red and green carry x and y, so no two opaque pixels share a colour, and blue peaks at
        // 31 * 3 + 31 * 4 = 217, so no channel spills into the next. Pixel (3, 3) becomes red 24,
        // green 24, blue 21.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (Px(ed->picMask, x, y) == 0)
                    gdi::SetPixelV(img, x, y,
                                   uint32_t(x * 8) | uint32_t(y * 8) << 8 | uint32_t(x * 3 + y * 4) << 16);
        gdi::SetPixelV(img, 28, 28, 0x00FF00);
        ASSERT_EQ(Px(ed->picMask, 28, 28), 0xFFFFFFu);
        // The pixels were drawn through the device context; handing Image back as the picture
        // makes them part of the picture that later steps read.
        ed->picImage.setPicture(ed->picImage.Image());
        ed->ComposeIcon();
        // A class of -1 meets none of the three targets, so the menu handler goes to the preview
        // and not to one of its message boxes.
        ASSERT_EQ(ed->ICO.GetColorBitCount_Image(ed->picImage), -1);
    }
    // Row by row from the top, so pixel (x, y) stands at index y * 32 + x; Expected and the sample
    // checks index by the same formula.
    std::vector<uint32_t> Pixels(ui::PictureBox &b) {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(b, x, y));
        return v;
    }
    // What the services make of the colour plane with the given target (and dither, for 2), with
    // black under the white mask.
    std::vector<uint32_t> Expected(int16_t target, int dither) {
        // Palette and dither objects of its own keep the reference independent of the editor's
        // WorkDIB, Pal and PalDither, which the reduction clears when it ends.
        clsDIB dib;
        clsPal pal;
        clsPalDither dd;
        EXPECT_TRUE(dib.CreateDIBFromPic(ed->picImage.Image().get(), true));
        if (target == 0) {
            pal.CreateOptimal(dib, 256, 8, -1);
            dd.DitherToPalette256(dib, pal, true);
        } else if (target == 1) {
            pal.CreatePalette16();
            dd.DitherToPalette16(dib, pal, true);
        } else if (dither == 0) {
            dd.DitherToBW_Stucki(dib, 15);
        } else if (dither == 1) {
            dd.DitherToBW_FloydSteinberg(dib, 15);
        } else if (dither == 2) {
            dd.DitherToBW_Burke(dib, 15);
        } else {
            dd.DitherToBW_Ordered(dib);
        }
        // picAuto serves as scratch here. Painting the reduced bitmap into a picture box takes the
        // reference through the same conversion as the preview, so the two can be compared pixel
        // for pixel.
        SizePictureBoxClient(ed->picAuto, 32, 32);
        ed->picAuto.setPicture(nullptr);
        dib.PaintFromDIBToPic(dib, &ed->picAuto);
        std::vector<uint32_t> v = Pixels(ed->picAuto);
        // The dither also colours the transparent pixels, and the reduction blackens them
        // afterwards; without this step the reference would differ wherever the mask is white.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (Px(ed->picMask, x, y) == 0xFFFFFF)
                    v[size_t(y * 32 + x)] = 0;
        return v;
    }
};

TEST_F(ReduceTest, EachTargetPreviewsTheServicesResultAndCancelKeepsTheIcon) {
    REQUIRE_FIXTURES();
    ManyColours();
    const std::vector<uint32_t> image = Pixels(ed->picImage), mask = Pixels(ed->picMask);
    const size_t undo = ed->UndoList.size();
    struct Case {
        int16_t target;
        int dither;
        const char *title;
    } cases[] = {{0, 0, "Confine Colors To 256-Color Palette"},
                 {1, 0, "Confine Colors To 16-Color Palette"},
                 {2, 0, "Confine Colors To Mono"},
                 {2, 1, "Confine Colors To Mono"},
                 {2, 2, "Confine Colors To Mono"},
                 {2, 3, "Confine Colors To Mono"}};
    for (const Case &c : cases) {
        // Setting the list index raises Click, which would start a black-and-white preview; the
        // handler returns at once while PanelBusy is set. The dither is thus chosen beforehand and
        // read by ReduceToMono when the target is 2.
        ed->PanelBusy = true;
        ed->cboConfineColors.setListIndex(c.dither);
        ed->PanelBusy = false;
        ed->mnuEffectsSub3_Click(c.target);
        ASSERT_EQ(ed->ShownPanel(), 17) << c.target;
        EXPECT_EQ(ed->lblConfineColors(0).Caption(), QString::fromLatin1(c.title));
        EXPECT_EQ(ed->lblConfineColors(2).Visible(), c.target == 1);
        const std::vector<uint32_t> expected = Expected(c.target, c.dither);
        EXPECT_EQ(Pixels(ed->picImageTemp), expected) << c.target << "/" << c.dither;
        EXPECT_EQ(Pixels(ed->picMaskTemp), mask);
        EXPECT_EQ(Px(ed->picImageTemp, 28, 28), 0u) << "black under the white mask";
        // The class is taken from the colours really present, so a 16-colour reduction may also
        // come out as 2, and the 256-colour one as any class that has a palette.
        const int32_t cls = ed->ICO.GetColorBitCount_Image(ed->picImageTemp);
        if (c.target == 0)
            EXPECT_NE(cls, -1);
        else if (c.target == 1)
            EXPECT_TRUE(cls == 16 || cls == 2);
        else
            EXPECT_EQ(cls, 2);
        // The 1:1 sample: the reduced pixels where opaque, the grey background where transparent.
        EXPECT_EQ(int(ed->picConfineColors.ScaleWidth()), 32);
        EXPECT_EQ(Px(ed->picConfineColors, 3, 3), expected[3 * 32 + 3]);
        // The mask is white at (28, 28) and the reduction has turned its green to black, so the
        // usual AND then XOR of icon drawing leaves the grey alone. A surviving green would have
        // given 0xC03FC0.
        EXPECT_EQ(Px(ed->picConfineColors, 28, 28), 0xC0C0C0u);
        EXPECT_EQ(Pixels(ed->picImage), image) << "nothing reaches the icon before Proceed";
        // Cancel has to bring the panel back to 0 and leave picImage as it was, because the next
        // case reduces the same plane again without reloading it.
        ed->cmdCancel_Click(17);
        EXPECT_EQ(ed->ShownPanel(), 0);
    }
    EXPECT_EQ(Pixels(ed->picImage), image);
    EXPECT_EQ(Pixels(ed->picMask), mask);
    EXPECT_EQ(ed->UndoList.size(), undo);
    EXPECT_FALSE(ed->Containers[0].Changed);
}

TEST_F(ReduceTest, DitherChangeSwitchesToMonoAndProceedCommitsIt) {
    REQUIRE_FIXTURES();
    ManyColours();
    const std::vector<uint32_t> mask = Pixels(ed->picMask);
    const size_t undo = ed->UndoList.size();
    ed->mnuEffectsSub3_Click(0);
    ASSERT_EQ(ed->ShownPanel(), 17);
    // With panel 17 shown and PanelBusy clear, this index change reaches the handler, which
    // previews target 2 whatever target opened the panel. The 256-colour preview is replaced, and
    // Proceed commits what the temporary planes hold last.
    ed->cboConfineColors.setListIndex(1);
    EXPECT_EQ(ed->lblConfineColors(0).Caption(), QStringLiteral("Confine Colors To Mono"));
    // Computed before Proceed, since afterwards picImage is already black and white and would be
    // dithered a second time.
    const std::vector<uint32_t> mono = Expected(2, 1);
    EXPECT_EQ(Pixels(ed->picImageTemp), mono);
    ed->cmdProceed_Click(17);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Pixels(ed->picImage), mono);
    EXPECT_EQ(Pixels(ed->picMask), mask);
    EXPECT_TRUE(ed->Containers[0].Changed);
    // The commit takes a single undo snapshot, however many previews came before it.
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(Pixels(ed->picPanelImage(0)), mono) << "stored into its container";
}

TEST_F(ReduceTest, RefusalsAndTheHeaderQuestion) {
    REQUIRE_FIXTURES();
    const QString alpha = QStringLiteral("Current icon is with alpha, run \"Convert 32 To 24 BPP\"\r\n"
                                         "of Alpha main menu to convert it to 24-BPP first.\r\n");
    // No container is in the editing area yet, so the handler returns before it looks at the image
    // or asks anything.
    ed->mnuEffectsSub3_Click(0);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << "nothing without an icon";
    EXPECT_EQ(ed->ShownPanel(), 0);
    ASSERT_TRUE(Load("b32.ico"));
    for (int16_t i = 0; i <= 2; ++i) {
        // The log gathers prompts from call to call; clearing it lets each index be compared with
        // a list of exactly one message.
        ui::MsgBoxService::ClearLog();
        ed->mnuEffectsSub3_Click(i);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{alpha}) << i;
        EXPECT_EQ(ed->ShownPanel(), 0);
    }
    // A black-and-white image: the target is met.
    ASSERT_TRUE(Load("b1.ico"));
    ed->mnuEffects_Click();
    for (int16_t i = 0; i <= 2; ++i)
        EXPECT_FALSE(ed->mnuEffectsSub3(i).Enabled()) << i;
    ui::MsgBoxService::ClearLog();
    // The handler is called directly although its menu item is disabled, which shows that it
    // checks the target by itself. Two colours meet target 2, and the header is not 24-bit true
    // colour, so the plain notice appears.
    ed->mnuEffectsSub3_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Current image is of 2-color depth.  ")});
    EXPECT_EQ(ed->ShownPanel(), 0);
    // The same image under a true-colour header: the question; No changes nothing, Yes marks it.
    IconContainer &r = ed->Containers[0];
    // The header fields alone are altered and the picture keeps its two colours, which creates the
    // mismatch the question is about.
    r.ColorCount = -1;
    r.BPP = 24;
    r.Changed = false;
    const QString q = QStringLiteral("The header entry of current icon is 24-BPP True Color,  but the actual "
                                     "image is of 2-color.    Proceed to change header entry?\r\n");
    ui::MsgBoxService::ClearLog();
    // The answer is queued before the click because the message box takes it while the handler is
    // still running.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuEffectsSub3_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{q});
    EXPECT_FALSE(r.Changed);
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    // Two colours also satisfy the 256-colour target, so index 0 leads to the question as well.
    // After Yes the handler names the depth of the real colour count, 1 bit for 2 colours, and
    // sets Changed without touching BPP.
    ed->mnuEffectsSub3_Click(0);
    EXPECT_EQ(
        ui::MsgBoxService::Prompts(),
        (QStringList{q, QStringLiteral("Header entry has been changed to 1-BPP 2-Color. You may proceed to "
                                       "save it to file.")}));
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.BPP, 24) << "the record follows the image only when saved";
    EXPECT_EQ(ed->ShownPanel(), 0);
}

// icotool lists the saved icon at 8, 4 and 1 bits and extracts the editor's planes.
TEST_F(ReduceTest, SavedReductionsHaveTheirDepthsForIcotool) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    struct Case {
        int16_t target;
        const char *depth;
    } cases[] = {{0, "--bit-depth=8"}, {1, "--bit-depth=4"}, {2, "--bit-depth=1"}};
    for (const Case &c : cases) {
        // Loaded and painted anew in each round, because Proceed has replaced the many colours
        // with the reduced ones.
        ManyColours();
        ed->mnuEffectsSub3_Click(c.target);
        ASSERT_EQ(ed->ShownPanel(), 17);
        ed->cmdProceed_Click(17);
        const QString target = dir.path() + QStringLiteral("/reduced%1.ico").arg(c.target);
        // The path is queued first, as the save command asks its dialog for a file name during the
        // click below.
        ui::DialogService::PushPath(target);
        ed->mnuFileSub_Click(7);
        ASSERT_TRUE(QFileInfo::exists(target)) << c.target;
        QProcess p;
        p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), target});
        // The wait is bounded at 30 seconds. If the tool does not start, the listing stays empty
        // and the depth check fails with it.
        p.waitForFinished(30000);
        const QString listing = QString::fromLatin1(p.readAllStandardOutput());
        EXPECT_TRUE(listing.contains(QString::fromLatin1(c.depth))) << listing.toStdString();
        const QString out = dir.path() + QStringLiteral("/x%1.png").arg(c.target);
        ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                                  {QStringLiteral("-x"), QStringLiteral("-o"), out, target}, dir.path()));
        const QImage img = QImage(out).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.width(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb px = img.pixel(x, y);
                // Under the white mask only the alpha is compared, since the colour of a fully
                // transparent pixel has no meaning in the extracted picture. Elsewhere Bgr brings
                // Qt's channel order into line with Px.
                if (Px(ed->picMask, x, y) == 0xFFFFFF)
                    ASSERT_EQ(qAlpha(px), 0) << x << "," << y;
                else
                    ASSERT_EQ(Bgr(px), Px(ed->picImage, x, y)) << c.target << " at " << x << "," << y;
            }
        for (auto &k : ed->Containers)
            k.Changed = k.Unsaved = false;
    }
}

} // namespace
