// File > Import through the real import window: the editor hands it its two work pictures, a framed
// region of a PNG with alpha becomes the current icon (colours, mask and the alpha rule of the
// hand-over), and a cancelled or failed import leaves the container as it was.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/editor/frmQvIconImport.h"
#include "platform/ui/forms/Forms.h"

using namespace icontest;

namespace {

class ImportRoad : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        gGdiPlusAvailable = true;
        GdiplusStart(token);
        // 64 x 64 quarters: red opaque, green at alpha 20, blue at alpha 200, transparent.
        QImage q(64, 64, QImage::Format_ARGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                q.setPixel(x, y,
                           y < 32 ? (x < 32 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 20))
                                  : (x < 32 ? qRgba(0, 0, 255, 200) : qRgba(0, 0, 0, 0)));
        path = gDataFolder + QStringLiteral("quarters.png");
        ASSERT_TRUE(q.save(path));
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        GdiplusStop(token);
        IconEditTest::TearDown();
    }
    // The window as the user works it: open the picture, frame 32 x 32 from (16, 16), Import.
    void DriveImport(bool cancel) {
        ui::Forms::setModalDriver([this, cancel](ui::Form &f) {
            auto *w = dynamic_cast<frmQvIconImport *>(&f);
            ASSERT_NE(w, nullptr);
            handedTemp = w->EditorPicTemp == &ed->picTemp && w->EditorPicTemp2 == &ed->picTemp2;
            if (cancel) {
                w->cmdImport_Click(3);
                return;
            }
            w->OpenFile(path);
            w->picDisp_MouseMove(0, 0, 16, 16);
            w->picDisp_MouseDown(ui::vbLeftButton, 0, 16, 16);
            w->picDisp_MouseMove(ui::vbLeftButton, 0, 47, 47);
            w->picDisp_MouseUp(ui::vbLeftButton, 0, 47, 47);
            w->cmdImport_Click(2);
        });
    }
    uintptr_t token = 0;
    QString path;
    bool handedTemp = false;
};

TEST_F(ImportRoad, AFramedRegionBecomesTheCurrentIcon) {
    DriveImport(false);
    ed->mnuFileSubImportSub_Click(0);
    EXPECT_TRUE(handedTemp) << "the editor hands its work pictures to the window";
    const IconContainer &r = ed->Containers[size_t(ed->CurrentContainer)];
    ASSERT_TRUE(r.Occupied);
    EXPECT_EQ(r.Source, QStringLiteral("Imported"));
    EXPECT_EQ(r.IconWidth, 32);
    EXPECT_EQ(r.IconHeight, 32);
    EXPECT_EQ(r.BPP, 32);
    EXPECT_TRUE(r.HasAlpha);
    EXPECT_EQ(ed->lblStatusPanel(3).Caption(), QStringLiteral("32 x 32"));
    // Colours and mask: the green at alpha 20 and the transparent quarter are transparent.
    EXPECT_EQ(Px(ed->picImage, 3, 3), 0x0000FFu);
    EXPECT_EQ(Px(ed->picMask, 3, 3), 0u);
    EXPECT_EQ(Px(ed->picImage, 28, 28), 0u);
    EXPECT_EQ(Px(ed->picMask, 28, 28), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picMask, 28, 3), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picImage, 3, 28), 0xFF0000u);
    EXPECT_EQ(Px(ed->picMask, 3, 28), 0u);
    // Alpha: 200 kept, the transparent pixels at 255, the opaque red at 255.
    const Array2D<uint8_t> &a = ed->WorkingAlpha[size_t(ed->CurrentContainer)];
    ASSERT_EQ(a.ubound(1), 31);
    EXPECT_EQ(a(3, 28), 200);
    EXPECT_EQ(a(28, 3), 255);
    EXPECT_EQ(a(3, 3), 255);
    // The editor's work pictures are emptied again and the canvas shows the icon.
    EXPECT_FALSE(ed->picTemp.Picture());
    EXPECT_FALSE(ed->picTemp2.Picture());
    EXPECT_EQ(Px(ed->PicIcon, 3, 3), 0x0000FFu);
}

TEST_F(ImportRoad, CancelLeavesTheContainer) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    const uint32_t before = Px(ed->picImage, 2, 2);
    DriveImport(true);
    ed->mnuFileSubImportSub_Click(1);
    EXPECT_TRUE(handedTemp);
    const IconContainer &r = ed->Containers[size_t(ed->CurrentContainer)];
    EXPECT_NE(r.Source, QStringLiteral("Imported"));
    EXPECT_EQ(Px(ed->picImage, 2, 2), before);
    // The close box with nothing imported hands nothing over either.
    ui::Forms::setModalDriver([](ui::Form &) {});
    ed->mnuFileSubImportSub_Click(1);
    EXPECT_NE(ed->Containers[size_t(ed->CurrentContainer)].Source, QStringLiteral("Imported"));
}

} // namespace
