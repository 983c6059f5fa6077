// The resize engine's sampling, roundings and transparency rule, and the Resize panel: its refusals,
// preview, both roads, the record it rewrites, the restarted history and a failure put back whole.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"

#include <QFileInfo>

#include <stdexcept>

using namespace icontest;

namespace {

// Colours are in GDI order, 0xBBGGRR, so the low byte is red: 0x0000FF is red and 0x00FF00 is
// green.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;

// Multiplying by 0x010101 copies the value into all three channels, so grey(64) is 0x404040. The
// value must lie in 0 to 255, or it carries over into the next channel.
uint32_t grey(int v) {
    return uint32_t(v) * 0x010101u;
}

class ResizeTest : public IconEditTest {
protected:
    // Several tests switch the flag off. Resetting it here covers a test that stopped early at a
    // failed ASSERT as well, so the setting can't leak into the next one.
    void TearDown() override {
        gGdiPlusAvailable = true;
        IconEditTest::TearDown();
    }
    // A one-row plane of greys (-1 marks a transparent pixel) in picTemp with its mask in picTemp2.
    void Row(const std::vector<int> &values) {
        const int w = int(values.size());
        SizePictureBoxClient(ed->picTemp, w, 1);
        SizePictureBoxClient(ed->picTemp2, w, 1);
        for (int x = 0; x < w; ++x) {
            // A transparent pixel gets the odd colour 0x123456, which appears in no expected row.
            // If the engine ever let the colour under the mask through, the comparison would show
            // it.
            gdi::SetPixelV(ed->picTemp.hDC(), x, 0,
                           values[size_t(x)] < 0 ? 0x123456 : grey(values[size_t(x)]));
            gdi::SetPixelV(ed->picTemp2.hDC(), x, 0, values[size_t(x)] < 0 ? 0xFFFFFF : 0);
        }
    }
    std::vector<uint32_t> Resampled(int w, int32_t transparent) {
        // The engine gets no size argument; the client size given to the target box here decides
        // how many columns are sampled.
        SizePictureBoxClient(ed->picAuto, w, 1);
        frmQvIconEdit::ResizeImageEngine(ed->picTemp, ed->picTemp2, ed->picAuto, transparent);
        std::vector<uint32_t> v;
        for (int x = 0; x < w; ++x)
            v.push_back(Px(ed->picAuto, x, 0));
        return v;
    }
    // Opens the panel through the Effects menu and chooses the target entry.
    void OpenAndChoose(int16_t entry) {
        // An ASSERT inside this helper leaves the helper only, not the calling test, so a panel
        // that fails to open also shows up in the checks that follow there.
        ed->mnuEffectsSub_Click(24);
        ASSERT_EQ(ed->ShownPanel(), 18);
        // The entries used by these tests are 0 for 16x16, 2 for 32x32, 3 for 48x48, 4 for 64x64
        // and 6 for 128x128.
        ed->cboResizeIcon.setListIndex(entry);
    }
};

// The bilinear rule: kx = (Ws - 1) / Wt, two roundings halves to even, the transparent colour only
// where the base pixel is transparent itself.
TEST_F(ResizeTest, EngineSamplesRoundsAndKeepsTransparencyOutOfOpaquePixels) {
    struct Case {
        const char *name;
        std::vector<int> row;
        int width;
        int32_t transparent;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"black to white, halves to even", {0, 255}, 4, 0xFFFFFF, {grey(0), grey(64), grey(128), grey(191)}},
        {"three greys to five, the last never reached",
         {0, 100, 200},
         5,
         0xFFFFFF,
         {grey(0), grey(40), grey(80), grey(120), grey(160)}},
        {"all transparent", {-1, -1, -1}, 4, 0x3366CC, {0x3366CC, 0x3366CC, 0x3366CC, 0x3366CC}},
        {"opaque base, transparent neighbour",
         {100, -1},
         4,
         0xFFFFFF,
         {grey(100), grey(100), grey(100), grey(100)}},
        {"transparent base, opaque neighbour",
         {-1, 200},
         4,
         0xFFFFFF,
         {grey(255), grey(241), grey(228), grey(214)}},
        {"shrinking", {10, 20, 30, 40, 50}, 2, 0, {grey(10), grey(30)}},
    };
    // Each row replaces the previous one in the same boxes, so Row has to run before Resampled in
    // every pass.
    for (const Case &c : cases) {
        Row(c.row);
        EXPECT_EQ(Resampled(c.width, c.transparent), c.expected) << c.name;
    }
}

TEST_F(ResizeTest, OpeningIsRefusedForOtherSizesAndNeedsTheSaveQuestionAnswered) {
    REQUIRE_FIXTURES();
    // Called directly with nothing loaded, so the refusal is tested in the method itself and not
    // only through the state of the menu.
    ed->OpenResizePanel();
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon in Editing Area yet"));
    ASSERT_TRUE(Load("r1632.ico"));
    ui::MsgBoxService::ClearLog();
    ed->mnuEffectsSub_Click(24);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Size not of 32x32, 48x48, 64x64, 96x96 or 128x128"));
    EXPECT_NE(ed->ShownPanel(), 18);

    ASSERT_TRUE(Load("b24.ico"));
    // The flag is set by hand because a freshly loaded icon has no edits to save, and the question
    // depends on it.
    ed->Containers[0].Changed = true;
    ui::MsgBoxService::ClearLog();
    // Answers are queued, so each one has to be pushed before the click that raises the question.
    // Cancel must leave the panel closed, while No goes on without saving.
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    ed->mnuEffectsSub_Click(24);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Save current icon to file?"));
    EXPECT_NE(ed->ShownPanel(), 18);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuEffectsSub_Click(24);
    EXPECT_EQ(ed->ShownPanel(), 18);
}

TEST_F(ResizeTest, PreviewFollowsTheChoiceAndProceedNeedsAnotherSize) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuEffectsSub_Click(24);
    ASSERT_EQ(ed->ShownPanel(), 18);
    // The panel starts on the entry for the icon's present size, 32x32. Resizing to the same size
    // would do nothing, so Proceed stays disabled until another entry is chosen.
    EXPECT_EQ(ed->cboResizeIcon.ListIndex(), 2);
    EXPECT_FALSE(ed->cmdProceed(18).Enabled());
    EXPECT_EQ(ed->lblResizeIcon(2).Caption(), QStringLiteral("(Remarks:  Undo will not be available)"));
    ed->cboResizeIcon.setListIndex(0);
    EXPECT_TRUE(ed->cmdProceed(18).Enabled());
    EXPECT_EQ(int(ed->picResizeIcon.ScaleWidth()), 16);
    EXPECT_EQ(int(ed->picResizeIcon.ScaleHeight()), 16);
    // Column 2 of the 16x16 preview samples at 2 * 31 / 16 = 3.875, well inside the red quarter,
    // so no neighbouring colour mixes in.
    EXPECT_EQ(Px(ed->picResizeIcon, 2, 2), kRed);
    ed->cboResizeIcon.setListIndex(6);
    EXPECT_EQ(int(ed->picResizeIcon.ScaleWidth()), 128);
    // Nothing reaches the icon before Proceed.
    EXPECT_EQ(int(ed->picImage.ScaleWidth()), 32);
    ed->cmdCancel_Click(18);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(ed->Containers[0].IconWidth, 32);
}

// Without the graphics library the box is off and disabled and the engine resamples the colour
// plane; the mask is stretched and transparent pixels are black.
TEST_F(ResizeTest, EngineRoadRewritesTheRecordAndRestartsTheHistory) {
    REQUIRE_FIXTURES();
    gGdiPlusAvailable = false;
    ASSERT_TRUE(Load("b24.ico"));
    // The cursor flag and hotspot are planted so that the checks below can prove the resize clears
    // them; a plain icon would pass those checks without any work done.
    ed->Containers[0].IsCursor = true;
    ed->Containers[0].HotspotX = 5;
    OpenAndChoose(4);
    EXPECT_EQ(ed->ckbResizeIconUseGFIplus.Value(), 0);
    EXPECT_FALSE(ed->ckbResizeIconUseGFIplus.Enabled());
    ed->cmdProceed_Click(18);
    EXPECT_EQ(ed->ShownPanel(), 0);
    // A reference to the live record, taken after Proceed, so the checks read what the resize
    // wrote.
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.IconWidth, 64);
    EXPECT_EQ(r.IconHeight, 64);
    EXPECT_EQ(r.Source, QStringLiteral("Modified size 32x32"));
    EXPECT_EQ(r.FileSpec, QStringLiteral("(Orig size modified)"));
    EXPECT_TRUE(r.Changed);
    EXPECT_FALSE(r.IsCursor);
    EXPECT_EQ(r.HotspotX, 0);
    EXPECT_FALSE(r.HasAlpha);
    // The depth must follow from the colours counted in the new image, because blending creates
    // colours that the source did not have.
    EXPECT_EQ(r.BPP, ColorCountToBPP(r.ColorCount));
    EXPECT_EQ(int(ed->picImage.ScaleWidth()), 64);
    EXPECT_EQ(int(ed->picMask.ScaleHeight()), 64);
    // One entry means the history holds the resized icon alone. Older snapshots have the former
    // size and could not be put back into the new planes.
    EXPECT_EQ(ed->UndoList.size(), 1u);
    EXPECT_TRUE(ed->RedoList.empty());
    // kx = 31/64: target column 31 samples at 15.015625, between red (15) and green (16).
    EXPECT_EQ(Px(ed->picImage, 31, 0), 0x0004FBu);
    // The blend at column 31 above weighs green with 0.015625: red 251.02 gives 0xFB and green
    // 3.98 gives 0x04. Column 0 samples at 0 and column 40 at 19.375, both within one colour, so
    // these stay pure.
    EXPECT_EQ(Px(ed->picImage, 0, 0), kRed);
    EXPECT_EQ(Px(ed->picImage, 40, 5), kGreen);
    // The transparent quarter: mask white, colour black.
    EXPECT_EQ(Px(ed->picMask, 60, 60), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picImage, 60, 60), 0u);
    // The mask and the colour plane are scaled by different methods, so they could disagree along
    // the edges. Every pixel is checked because colour left under a white mask would show when the
    // icon is drawn with AND and XOR.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (Px(ed->picMask, x, y) == 0xFFFFFF) {
                ASSERT_EQ(Px(ed->picImage, x, y), 0u) << x << "," << y;
            }
        }
}

// With the graphics library on: nearest neighbour for colour and mask, alpha kept at 32 bits.
TEST_F(ResizeTest, GdiplusRoadKeepsPixelsWholeAndResizesTheAlpha) {
    REQUIRE_FIXTURES();
    gGdiPlusAvailable = true;
    uintptr_t token = 0;
    ASSERT_TRUE(GdiplusStart(token));
    // The destructor shuts GDI+ down on every way out, including the early return of a failed
    // ASSERT.
    struct Stop {
        uintptr_t t;
        ~Stop() { GdiplusStop(t); }
    } stop{token};
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    OpenAndChoose(4);
    EXPECT_TRUE(ed->ckbResizeIconUseGFIplus.Enabled());
    ed->ckbResizeIconUseGFIplus.setValue(1);
    // Emptied just before Proceed, so that an empty log afterwards means the resize itself raised
    // no message.
    ui::MsgBoxService::ClearLog();
    ed->cmdProceed_Click(18);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty())
        << ui::MsgBoxService::Prompts().join(QStringLiteral("|")).toStdString();
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.IconWidth, 64);
    EXPECT_EQ(r.ColorCount, -1);
    EXPECT_EQ(r.BPP, 32);
    EXPECT_TRUE(r.HasAlpha);
    // Doubling with nearest neighbour sends column 31 back to source column 15 (red) and column 32
    // to column 16 (green). There is no blend at the border, unlike on the engine road.
    EXPECT_EQ(Px(ed->picImage, 31, 0), kRed);
    EXPECT_EQ(Px(ed->picImage, 32, 0), kGreen);
    EXPECT_EQ(Px(ed->picMask, 63, 63), 0xFFFFFFu);
    ASSERT_TRUE(gAlphaPlane.dimensioned());
    // Upper bounds are inclusive and the array starts at 0, so 63 stands for 64 columns.
    EXPECT_EQ(gAlphaPlane.ubound(1), 63);
    EXPECT_EQ(gAlphaPlane.ubound(2), 63);
    EXPECT_EQ(gAlphaPlane(63, 63), 255); // transparent pixels carry white in the alpha plane
    EXPECT_EQ(gAlphaPlane(0, 0), 255);
    // Position (36, 36) comes from source pixel (18, 18), and its alpha arrives unchanged.
    EXPECT_EQ(gAlphaPlane(36, 36), 204); // inside the translucent square
    EXPECT_EQ(int(ed->picAlpha.ScaleWidth()), 64);
    EXPECT_EQ(ed->UndoList.size(), 1u);
}

// A 32-bit icon whose alpha effects were replaced is resized as an icon without alpha, through the
// engine road for its alpha-free planes.
TEST_F(ResizeTest, ReplacedAlphaIsResizedWithoutAlpha) {
    REQUIRE_FIXTURES();
    gGdiPlusAvailable = false;
    ASSERT_TRUE(Load("b32.ico"));
    // Set by hand, so the record still describes a 32-bit icon with alpha while the resize must
    // treat it as one without.
    ed->Containers[0].AlphaReplaced = true;
    OpenAndChoose(0);
    ed->cmdProceed_Click(18);
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.IconWidth, 16);
    EXPECT_FALSE(r.HasAlpha);
    EXPECT_NE(r.BPP, 32);
    EXPECT_EQ(r.BPP, ColorCountToBPP(r.ColorCount));
}

// A failure after the resized planes were copied puts back the former planes, record and history.
TEST_F(ResizeTest, AFailureAfterTheCopyRestoresTheFormerIcon) {
    REQUIRE_FIXTURES();
    gGdiPlusAvailable = false;
    ASSERT_TRUE(Load("b32.ico"));
    // A copy and not a reference, because the record in the container is rewritten during the
    // attempt.
    const IconContainer before = ed->Containers[0];
    std::vector<uint32_t> image, mask, alpha;
    // The bounds are fixed at 32x32, so a plane left at a larger size would be read only in part.
    // That is why the box sizes are checked separately before the pixels are compared.
    auto planes = [&](std::vector<uint32_t> &i, std::vector<uint32_t> &m, std::vector<uint32_t> &a) {
        i.clear();
        m.clear();
        a.clear();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                i.push_back(Px(ed->picImage, x, y));
                m.push_back(Px(ed->picMask, x, y));
                a.push_back(Px(ed->picAlpha, x, y));
            }
    };
    planes(image, mask, alpha);
    const size_t undo = ed->UndoList.size();
    // The hook throws from inside the resize. It has to be in place before Proceed and is removed
    // right after, so that no later resize trips over it.
    ed->ResizeFaultForTest = [] { throw std::runtime_error("disk full"); };
    OpenAndChoose(4);
    ui::MsgBoxService::ClearLog();
    ed->cmdProceed_Click(18);
    ed->ResizeFaultForTest = nullptr;
    // Only the opening of the message is compared, which leaves the text after it free to vary.
    EXPECT_TRUE(ui::MsgBoxService::Prompts().last().startsWith(
        QStringLiteral("Failed to complete the size modification process.")));
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.IconWidth, 32);
    EXPECT_EQ(r.IconHeight, 32);
    EXPECT_EQ(r.Source, before.Source);
    EXPECT_EQ(r.FileSpec, before.FileSpec);
    EXPECT_EQ(r.BPP, 32);
    EXPECT_EQ(int(ed->picImage.ScaleWidth()), 32);
    EXPECT_EQ(int(ed->picMask.ScaleWidth()), 32);
    EXPECT_EQ(int(ed->picAlpha.ScaleWidth()), 32);
    EXPECT_EQ(ed->UndoList.size(), undo);
    std::vector<uint32_t> image2, mask2, alpha2;
    planes(image2, mask2, alpha2);
    EXPECT_EQ(image2, image);
    EXPECT_EQ(mask2, mask);
    EXPECT_EQ(alpha2, alpha);
}

// icotool reads the resized icon at its new size with the editor's pixels.
TEST_F(ResizeTest, SavedResizedIconHasItsNewSizeForIcotool) {
    REQUIRE_FIXTURES();
    gGdiPlusAvailable = false;
    QTemporaryDir dir;
    ASSERT_TRUE(Load("b24.ico"));
    OpenAndChoose(3);
    ed->cmdProceed_Click(18);
    const QString target = dir.path() + QStringLiteral("/resized.ico");
    // The path is queued before the menu click, because the save dialog takes its answer from that
    // queue instead of asking.
    ui::DialogService::PushPath(target);
    ed->mnuFileSub_Click(7);
    ASSERT_TRUE(QFileInfo::exists(target));
    QProcess p;
    p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), target});
    // Waits at most 30000 ms; after that the output read below would be incomplete and the size
    // check would fail.
    p.waitForFinished(30000);
    EXPECT_TRUE(
        icotest::ListsOptions(QString::fromLatin1(p.readAllStandardOutput()), "--width=48 --height=48"));
    const QString out = dir.path() + QStringLiteral("/x.png");
    ASSERT_TRUE(icontest::Run(QStringLiteral("icotool"),
                              {QStringLiteral("-x"), QStringLiteral("-o"), out, target}, dir.path()));
    // A fixed pixel format makes the alpha of each pixel available whatever format the PNG was
    // written in.
    const QImage img = QImage(out).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.width(), 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // QRgb holds red in the high colour byte and the editor's pixels hold it in the low
            // one, so Bgr swaps them before the comparison. Transparent pixels are compared by
            // alpha only.
            const QRgb c = img.pixel(x, y);
            if (Px(ed->picMask, x, y) == 0xFFFFFF) {
                ASSERT_EQ(qAlpha(c), 0) << x << "," << y;
            } else {
                ASSERT_EQ(Bgr(c), Px(ed->picImage, x, y)) << x << "," << y;
            }
        }
}

} // namespace
