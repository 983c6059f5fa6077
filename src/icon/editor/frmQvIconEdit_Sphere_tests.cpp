// The sphere panel: the disc mask and its rings, the shaded preview cut to the disc with its ramp
// from one step off white, the light point (a click outside the disc refused), the key grey moved
// off, the colour dialog, and Proceed at the three sizes with the question, the transparent
// surround, the alpha made opaque and one undo state.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProUI.h"

#include <set>

using namespace icontest;

namespace {

constexpr uint32_t kKey = 0xC0C0C0, kWhite = 0xFFFFFF;

const QString kQuestion = QStringLiteral(
    "Sphere creation will replace the current icon image, if any.   If you wish to superimpose a "
    "sphere on to an icon image, draw a region enclosing the sphere and \"Copy\" the region to "
    "clipboard.  Then load the icon and \"Paste Transparent\" on to the icon image (and drag to a "
    "desired position).\r\n\r\n\r\nProceed?\r\n");

class SphereTest : public IconEditTest {
protected:
    void Open() {
        ed->mnuEffectsSub_Click(1);
        ASSERT_EQ(ed->ShownPanel(), 9);
    }
    std::set<uint32_t> Ramp(uint32_t a, uint32_t b, int n) {
        std::vector<int32_t> r;
        frmQvIconEdit::BuildColorRamp(int32_t(a), int32_t(b), n, r);
        std::set<uint32_t> s;
        for (int32_t c : r)
            s.insert(uint32_t(c) == kKey ? kKey + 16 : uint32_t(c));
        return s;
    }
};

TEST_F(SphereTest, OpeningDrawsTheDiscAndThePreviewCutToIt) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    EXPECT_EQ(ed->cboSphere.Text(), QStringLiteral("Normal Size"));
    EXPECT_NEAR(ed->SphereLightX, 32.0f / 3.0f, 1e-5);
    EXPECT_NEAR(ed->SphereLightY, 32.0f / 3.0f, 1e-5);
    ui::PictureBox &disc = ed->PicSphere(2), &view = ed->PicSphere(0);
    ASSERT_EQ(int(view.ScaleWidth()), 32);
    const uint32_t blue = 0xC00000;
    // 15 rings round (16, 16): a solid disc of the sphere colour on the key grey.
    EXPECT_EQ(Px(disc, 16, 16), blue);
    EXPECT_EQ(Px(disc, 16, 3), blue);
    EXPECT_EQ(Px(disc, 0, 0), kKey);
    EXPECT_EQ(Px(disc, 16, 0), kKey);
    const std::set<uint32_t> ramp = Ramp(kWhite, blue, 32);
    EXPECT_TRUE(ramp.count(0xFDF7F7)) << "one step off white, RGB(247, 247, 253)";
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t c = Px(view, x, y);
            if (Px(disc, x, y) == kKey) {
                ASSERT_EQ(c, kKey) << x << "," << y;
            } else {
                ++inside;
                ASSERT_TRUE(ramp.count(c)) << std::hex << c << " at " << std::dec << x << "," << y;
            }
        }
    EXPECT_GT(inside, 600);
    // Lightest near the light point, darkest on the far side.
    EXPECT_GT(Px(view, 11, 11) & 0xFF, Px(view, 24, 24) & 0xFF);
    // Nothing reaches the icon before Proceed, nor with Cancel.
    EXPECT_EQ(Px(ed->picImage, 5, 5), 0x0000FFu);
    const size_t undo = ed->UndoList.size();
    ed->cmdCancel_Click(9);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(Px(ed->picImage, 5, 5), 0x0000FFu);
    EXPECT_EQ(Px(ed->picMask, 30, 30), kWhite);
    EXPECT_EQ(ed->UndoList.size(), undo);
    EXPECT_FALSE(ed->Containers[0].Changed);
}

TEST_F(SphereTest, LightPointClicksAndTheColourDialog) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    ed->PicSphere_MouseUp(0, 1, 0, 0.4f, 0.4f);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Please click a point on sphere")});
    EXPECT_NEAR(ed->SphereLightX, 32.0f / 3.0f, 1e-5);
    ed->PicSphere_MouseUp(0, 2, 0, 20, 20); // not the left button
    ed->PicSphere_MouseUp(1, 1, 0, 20, 20); // not the preview
    EXPECT_NEAR(ed->SphereLightX, 32.0f / 3.0f, 1e-5);
    ed->PicSphere_MouseUp(0, 1, 0, 20, 22);
    EXPECT_EQ(ed->SphereLightX, 20.0f);
    EXPECT_EQ(ed->SphereLightY, 22.0f);
    EXPECT_GT(Px(ed->PicSphere(0), 20, 22) & 0xFF, Px(ed->PicSphere(0), 8, 8) & 0xFF);
    // The key grey as sphere colour is drawn as RGB(208, 192, 192).
    ui::DialogService::PushColor(int32_t(kKey));
    ed->cmdSphereColor_Click();
    EXPECT_EQ(ed->cmdSphereColor.BackColor(), int32_t(kKey));
    EXPECT_EQ(ed->SphereLightX, 20.0f) << "the light point stays";
    // The disc is drawn at the next opening, in RGB(208, 192, 192), and the sphere still works.
    ed->cmdCancel_Click(9);
    Open();
    EXPECT_EQ(Px(ed->PicSphere(2), 16, 16), 0xC0C0D0u);
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (Px(ed->PicSphere(2), x, y) != kKey) {
                ++inside;
                ASSERT_NE(Px(ed->PicSphere(0), x, y), kKey) << x << "," << y;
            }
    EXPECT_GT(inside, 600);
    ui::DialogService::PushCancel();
    ed->cmdSphereColor_Click();
    EXPECT_EQ(ed->cmdSphereColor.BackColor(), int32_t(kKey));
}

TEST_F(SphereTest, ProceedAtEachSizeReplacesTheIconWithTheSphere) {
    REQUIRE_FIXTURES();
    struct Case {
        const char *file;
        int16_t size;
        int side, d, offset;
        float light;
    } cases[] = {{"b24.ico", 0, 32, 32, 0, 32.0f / 3.0f},
                 {"b24.ico", 1, 32, 24, 4, 8.0f},
                 {"b24.ico", 2, 32, 16, 8, 32.0f / 6.0f},
                 {"s48", 1, 48, 36, 6, 12.0f},
                 {"s64.ico", 1, 64, 48, 8, 16.0f}};
    QTemporaryDir dir;
    // A 48 x 48 icon of the fixture's picture.
    const QString s48 = dir.path() + QStringLiteral("/s48.ico");
    ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                              {QStringLiteral("-c"), QStringLiteral("-o"), s48, Fx().path("p48.png")},
                              dir.path()));
    for (const Case &c : cases) {
        if (QString::fromLatin1(c.file) == QStringLiteral("s48"))
            ASSERT_TRUE(ed->LoadIconFile(s48, false, false, 1, false));
        else
            ASSERT_TRUE(Load(c.file));
        ASSERT_EQ(ed->Containers[0].IconWidth, c.side);
        Open();
        ed->cboSphere.setListIndex(c.size);
        std::vector<uint32_t> preview;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                preview.push_back(Px(ed->PicSphere(0), x, y));
        const size_t undo = ed->UndoList.size();
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        ed->cmdProceed_Click(9);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kQuestion});
        EXPECT_EQ(ed->ShownPanel(), 9) << "No leaves the panel open";
        EXPECT_EQ(ed->UndoList.size(), undo);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ed->cmdProceed_Click(9);
        EXPECT_EQ(ed->ShownPanel(), 0);
        EXPECT_TRUE(ed->Containers[0].Changed);
        EXPECT_EQ(ed->UndoList.size(), undo + 1);
        EXPECT_NEAR(ed->SphereLightX, c.light, 1e-4) << c.size;
        int minX = c.side, maxX = -1;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                const bool opaque = Px(ed->picMask, x, y) == 0;
                if (!opaque) {
                    ASSERT_EQ(Px(ed->picImage, x, y), 0u) << x << "," << y;
                    continue;
                }
                ASSERT_NE(Px(ed->picImage, x, y), kKey);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                if (c.size == 0) {
                    ASSERT_EQ(Px(ed->picImage, x, y), preview[size_t(y * c.side + x)]) << x << "," << y;
                }
            }
        // The sphere lies inside its D x D box at the offset, centred on the icon.
        EXPECT_GE(minX, c.offset) << c.size;
        EXPECT_LE(maxX, c.offset + c.d - 1) << c.size;
        EXPECT_EQ(Px(ed->picMask, c.side / 2, c.side / 2), 0u);
        EXPECT_EQ(Px(ed->picMask, 0, 0), kWhite);
        EXPECT_GT(maxX - minX, c.d - 6) << c.size;
        for (auto &k : ed->Containers)
            k.Changed = k.Unsaved = false;
    }
}

TEST_F(SphereTest, WithAlphaTheAlphaPlaneBecomesOpaqueAndReplaced) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    Open();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->cmdProceed_Click(9);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(Px(ed->picAlpha, x, y), kWhite);
            ASSERT_EQ(ed->WorkingAlpha[0](x, y), 255);
        }
    EXPECT_TRUE(ed->Containers[0].AlphaReplaced);
}

} // namespace
