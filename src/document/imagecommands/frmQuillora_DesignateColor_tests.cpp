// The document's commands that let the user designate a colour hand the designated-colour window
// the picture they work on: Brighten and Darken "Exclude Color To Be Designated" the region or the
// image being changed, B & W "As Mask ...." the image. The real window is opened by name and
// worked as the user does.
#include "dialogs/colour/frmQvDesignateColor.h"
#include "document/imagecommands/frmQuillora_Commands_testkit.h"

#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/forms/Forms.h"

namespace {

using fxtest::Grey;
using fxtest::kBlack;
using fxtest::kWhite;

class DesignateOpeners : public doctk::ImageCommandsTest {
protected:
    void SetUp() override {
        ImageCommandsTest::SetUp();
        WindowRegistry::setFormFactory(QStringLiteral("frmQvDesignateColor"),
                                       [] { return std::make_unique<frmQvDesignateColor>(); });
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        ImageCommandsTest::TearDown();
    }
    // The window's canvas as it opened, and a right click on its pixel (x, y) then OK (or Abort).
    void Designate(int x, int y, bool ok = true) {
        ui::Forms::setModalDriver([this, x, y, ok](ui::Form &f) {
            auto &w = static_cast<frmQvDesignateColor &>(f);
            clsDIB &c = w.ucViewport1.DIB;
            seenW = c.DIBWidth();
            seenH = c.DIBHeight();
            seen.clear();
            for (int py = 0; py < seenH; ++py)
                for (int px = 0; px < seenW; ++px)
                    seen.push_back(int32_t(gdi::GetPixel(c.DIBhDC(), px, py)));
            seenCaption = w.Caption();
            w.ucViewport1_NotifyClickData(2, x, y, int32_t(gdi::GetPixel(c.DIBhDC(), x, y)));
            w.cmdSelect_Click(ok ? 0 : 1);
        });
    }
    static std::vector<int32_t> Pixels(clsDIB &d) {
        std::vector<int32_t> v;
        for (int y = 0; y < d.DIBHeight(); ++y)
            for (int x = 0; x < d.DIBWidth(); ++x)
                v.push_back(int32_t(gdi::GetPixel(d.DIBhDC(), x, y)));
        return v;
    }
    int seenW = 0, seenH = 0;
    std::vector<int32_t> seen;
    QString seenCaption;
};

TEST_F(DesignateOpeners, BrightenExcludingADesignatedColourShowsTheImageOrTheRegion) {
    image->fill([](int x, int) { return x < 10 ? Grey(50) : Grey(90); });
    const std::vector<int32_t> before = Pixels(image->dib);
    Designate(20, 5); // Grey(90)
    cmd.mnuEffectsBrightenSub_Click(2);
    EXPECT_EQ(seenW, 30);
    EXPECT_EQ(seenH, 20);
    EXPECT_EQ(seen, before);
    EXPECT_EQ(seenCaption, QStringLiteral("Designate color exclude"));
    EXPECT_EQ(gDesignatedColor, Grey(90));
    EXPECT_EQ(image->at(20, 5), Grey(90)) << "the designated colour is left out";
    EXPECT_EQ(image->at(5, 5), Grey(63));
    EXPECT_EQ(n("undo"), 1);

    // A floating region that is not masked: the window examines the region.
    Float(6, 4, Grey(120), false);
    region->set(1, 1, Grey(30));
    const std::vector<int32_t> regionBefore = Pixels(region->dib);
    const std::vector<int32_t> imageBefore = Pixels(image->dib);
    Designate(1, 4 - 1 - 1); // the window shows picture rows; set() counts stored rows, bottom-up
    cmd.mnuEffectsDarkenSub_Click(2);
    EXPECT_EQ(seenW, 6);
    EXPECT_EQ(seenH, 4);
    EXPECT_EQ(seen, regionBefore);
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDesignatedColor, Grey(30));
    EXPECT_EQ(region->at(1, 1), Grey(30));
    EXPECT_EQ(region->at(3, 2), Grey(107));
    EXPECT_EQ(Pixels(image->dib), imageBefore);

    // Abort changes nothing and records no step.
    const int undo = n("undo");
    Designate(0, 0, false);
    cmd.mnuEffectsBrightenSub_Click(2);
    EXPECT_EQ(region->at(3, 2), Grey(107));
    EXPECT_EQ(n("undo"), undo);
}

TEST_F(DesignateOpeners, AsMaskShowsTheImageAndMasksTheDesignatedColour) {
    image->fill([](int x, int) { return x % 4 == 0 ? fxtest::Rgb(200, 10, 10) : Grey(70); });
    const std::vector<int32_t> before = Pixels(image->dib);
    Designate(4, 0);
    cmd.mnuEffectsBWSub_Click(1);
    EXPECT_EQ(seen, before);
    EXPECT_EQ(seenCaption, QStringLiteral("Designate color transparent"));
    EXPECT_EQ(image->at(4, 0), kWhite);
    EXPECT_EQ(image->at(5, 0), kBlack);
    EXPECT_EQ(n("undo"), 1);
}

} // namespace
