// The print setup window over the active document's image: its lists and defaults, the paper in
// both orientations, the 3,000,000-pixel rule with its messages, the preview's place and size on
// the paper (the area percentage as the print applies it), the overflow warning, and the answers.
#include "dialogs/dialogs_testkit.h"
#include "files/RegisterFileWindows.h"
#include "files/frmQvPrint.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

namespace {

class PrintTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterFileWindows();
        ui::MsgBoxService::ClearLog();
    }
    void Open(int w, int h, const std::function<void(frmQvPrint &)> &act) {
        Picture(w, h, [](int x, int) { return x % 2 ? 0x0000FFu : 0xFF0000u; });
        Run<frmQvPrint>("frmQvPrint", act);
    }
    static void Pick(ui::ComboBox &c, const QString &text) {
        for (int16_t i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == text) {
                c.setListIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
};

TEST_F(PrintTest, DefaultsListsAndThePaperInBothOrientations) {
    gImageWidth = 1;
    Open(300, 200, [](frmQvPrint &p) {
        EXPECT_EQ(p.Caption(), QString("Print"));
        EXPECT_FALSE(p.ControlBox());
        EXPECT_EQ(p.ScaleWidth(), 605);
        EXPECT_EQ(p.ScaleHeight(), 424);
        EXPECT_EQ(p.lblOrigSize.Caption(), QString("Image size: 300 x 200 pixels"));
        EXPECT_EQ(p.lblWxH(1).Caption(), QString("300 x 200"));
        ASSERT_EQ(p.cboLeftMargin->ListCount(), 81);
        EXPECT_EQ(p.cboLeftMargin->List(0), QString("0.00"));
        EXPECT_EQ(p.cboLeftMargin->List(80), QString("4.00"));
        EXPECT_EQ(p.cboTopMargin->Text(), QString("1.00"));
        ASSERT_EQ(p.cboPrintSize->ListCount(), 33);
        EXPECT_EQ(p.cboPrintSize->List(26), QString("150"));
        EXPECT_EQ(p.cboPrintSize->List(27), QString("175"));
        EXPECT_EQ(p.cboPrintSize->Text(), QString("100"));
        EXPECT_EQ(gPrintSizeMode, 1);
        EXPECT_EQ(gPrintSizePercent, 100);
        EXPECT_EQ(gPrintCentered, 0);
        EXPECT_EQ(gPrintLeftMargin, 1.0f);
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_FALSE(p.fraMargin->Visible());
        EXPECT_TRUE(p.OptOrigORFitToPaper(0).Value());
        EXPECT_EQ(p.picPaper->Width(), 228);
        EXPECT_EQ(p.picPaper->Height(), 296);
        // Fitted: 90 % of the paper, centred, the document's pixels.
        EXPECT_EQ(p.PreviewWidth, 205);
        EXPECT_EQ(p.PreviewLeft, (228 - 205 + 1) / 2);
        EXPECT_EQ(p.mPrintDIB.DIBWidth(), 300);
        EXPECT_FALSE(p.lblOverflow(0).Visible());
        p.optOrientation(1).setValue(true);
        EXPECT_FALSE(p.optOrientation(0).Value());
        EXPECT_TRUE(p.OptOrigORFitToPaper(0).Value()) << "another container's group keeps its option";
        EXPECT_TRUE(p.OptPrintMargin(0).Value());
        EXPECT_EQ(p.picPaper->Width(), 296);
        EXPECT_EQ(p.picPaper->Height(), 228);
        EXPECT_EQ(p.PreviewWidth, 266) << "fitted again on the new paper";
        p.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gImageWidth, 300) << "Cancel leaves the opener's size";
}

// The cap: "Size at" lowers the list silently; a size picked above it is lowered with the message;
// a size picked while fitting only changes the label; nothing fits: back to fit to paper.
TEST_F(PrintTest, TheThreeMegapixelRuleAndItsMessages) {
    Open(3000, 2000, [&](frmQvPrint &p) {
        EXPECT_EQ(p.lblWxH(1).Caption(), QString("3000 x 2000"));
        p.OptOrigORFitToPaper(1).setValue(true);
        EXPECT_EQ(p.cboPrintSize->Text(), QString("70"));
        EXPECT_EQ(p.lblWxH(1).Caption(), QString("2100 x 1400"));
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        EXPECT_EQ(gPrintSizeMode, 0);
        EXPECT_EQ(gPrintSizePercent, 100) << "the option leaves the percentage";
        EXPECT_TRUE(p.fraMargin->Visible());
        Pick(*p.cboPrintSize, "200");
        EXPECT_EQ(p.cboPrintSize->Text(), QString("70"));
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Setting to a higher % will result in width x height over 3 mega pixels,\r\n"
                              "hence it has been reset.\r\n"});
        EXPECT_EQ(gPrintSizePercent, 70);
        p.OptOrigORFitToPaper(0).setValue(true);
        EXPECT_EQ(gPrintSizeMode, 1);
        EXPECT_FALSE(p.fraMargin->Visible());
        Pick(*p.cboPrintSize, "150");
        EXPECT_EQ(p.lblWxH(1).Caption(), QString("4500 x 3000")) << "only the label while fitting";
        EXPECT_EQ(gPrintSizePercent, 70);
        p.cmdProceed_Click();
    });
    EXPECT_EQ(gPrintOrientation, 1);
    EXPECT_EQ(gImageWidth, 850);
    EXPECT_EQ(gImageHeight, 567);

    // Exactly 3,000,000 pixels is accepted; one row more is not.
    Open(2000, 1500, [&](frmQvPrint &p) {
        p.OptOrigORFitToPaper(1).setValue(true);
        EXPECT_EQ(p.cboPrintSize->Text(), QString("100"));
    });
    Open(2000, 1501, [&](frmQvPrint &p) {
        p.OptOrigORFitToPaper(1).setValue(true);
        EXPECT_EQ(p.cboPrintSize->Text(), QString("95"));
        p.cmdProceed_Click();
    });
    EXPECT_EQ(gImageWidth, 1900);
    EXPECT_EQ(gImageHeight, 1426);

    ui::MsgBoxService::ClearLog();
    Open(10000, 8000, [&](frmQvPrint &p) {
        p.OptOrigORFitToPaper(1).setValue(true);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Too big to print an actual size of width x height over 3 mega pixels.\r\n"
                              "Select Fit To Paper only."});
        EXPECT_TRUE(p.OptOrigORFitToPaper(0).Value());
        EXPECT_EQ(gPrintSizeMode, 1);
        EXPECT_FALSE(p.fraMargin->Visible());
        EXPECT_FALSE(p.mSuppressEvents);
        p.cmdCancel_Click();
    });
}

// At a percentage the preview is the print's size on the paper's scale: the area percentage is
// applied at every percentage but 100 (above 100 as well), at the margins or centred.
TEST_F(PrintTest, ThePreviewShowsWhatPrintsAndTheOverflowQuestion) {
    Open(400, 200, [&](frmQvPrint &p) {
        const float s =
            float(p.picPreviewContainer.ScaleWidth()) / float(15840.0 / ui::Screen::TwipsPerPixelX());
        p.OptOrigORFitToPaper(1).setValue(true);
        Pick(*p.cboPrintSize, "150");
        ASSERT_EQ(gPrintSizePercent, 150);
        // The print: 600 pixels of the screen, times the square root of 1.5.
        const int32_t wi = int32_t(std::sqrt(1.5f) * 600.0f);
        EXPECT_EQ(wi, 734);
        EXPECT_EQ(p.PreviewWidth, int32_t(std::nearbyint(s * float(wi))));
        EXPECT_EQ(p.PreviewLeft, int32_t(std::nearbyint(s * 96.0f))) << "one inch";
        Pick(*p.cboPrintSize, "50");
        EXPECT_EQ(p.PreviewWidth, int32_t(std::nearbyint(s * float(int32_t(std::sqrt(0.5f) * 200.0f)))));
        EXPECT_FALSE(p.lblOverflow(0).Visible());
        // 4 inches of margin and 300 % push it over the edge.
        Pick(*p.cboLeftMargin, "4.00");
        Pick(*p.cboPrintSize, "300");
        EXPECT_TRUE(p.lblOverflow(0).Visible());
        EXPECT_TRUE(p.lblOverflow(1).Visible());
        p.OptPrintMargin(1).setValue(true);
        EXPECT_EQ(gPrintCentered, 1);
        EXPECT_EQ(p.PreviewLeft, 1) << "wider than the paper";
        EXPECT_TRUE(p.lblOverflow(0).Visible());
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        p.cmdProceed_Click();
        EXPECT_TRUE(p.IsLoaded());
        EXPECT_EQ(
            ui::MsgBoxService::Prompts(),
            QStringList{"Current setting will render image overflow the pager.  \r\nProceed still?\r\n"});
        p.optOrientation(1).setValue(true);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        p.cmdProceed_Click();
        EXPECT_FALSE(p.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gPrintOrientation, 2);
    EXPECT_EQ(gImageWidth, 1200);
    EXPECT_EQ(gImageHeight, 600);
    EXPECT_EQ(gPrintSizePercent, 300);
}

} // namespace
