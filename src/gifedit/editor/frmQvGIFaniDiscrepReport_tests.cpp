// The two reports line for line: duplicate palette entries (black entries paired only when the
// image uses them, the transparent remark, ten frames at most) and the eight discrepancy checks;
// the window runs the report its mode names on the editor's animation.
#include "gifedit/gifedit_testkit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "gifedit/editor/frmQvGIFaniDiscrepReport.h"

namespace giftest {
namespace {

class ReportTest : public GIFEditTest {};

TEST_F(ReportTest, DuplicateEntriesFrameByFrame) {
    clsGIF empty;
    EXPECT_EQ(frmQvGIFaniDiscrepReport::ReportDuplicateEntries(empty),
              QStringLiteral("No duplicate entry found in any frame."));
    clsGIF G;
    ASSERT_EQ(G.LoadFromGIFFile(Fixture("ten.gif")), 0);
    // Each frame shows one colour; the rest of its palette is unused black and never paired.
    EXPECT_EQ(frmQvGIFaniDiscrepReport::ReportDuplicateEntries(G),
              QStringLiteral("No duplicate entry found in any frame."));
    // Eleven frames whose entry 1 repeats entry 0: ten reported, then the two dotted lines.
    ASSERT_TRUE(G.FrameInsertBlank(11, 0, 0));
    ASSERT_TRUE(G.FrameCopy(1, 11));
    for (int16_t f = 1; f <= 11; ++f) {
        ASSERT_GE(G.LocalPaletteEntries(f), 2);
        int16_t r = 0, g = 0, b = 0;
        G.LocalPaletteR_G_B_Get(f, 0, r, g, b);
        G.LocalPaletteR_G_B_Change(f, 1, uint8_t(r), uint8_t(g), uint8_t(b));
    }
    G.setFrameUseTransparentColor(2, true);
    G.setFrameTransparentColorIndex(2, 1);
    const QString report = frmQvGIFaniDiscrepReport::ReportDuplicateEntries(G);
    int16_t r = 0, g = 0, b = 0;
    G.LocalPaletteR_G_B_Get(2, 0, r, g, b);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Duplicate entries found in following:") + kCrLf + kCrLf +
                                  QStringLiteral("Frame 1   Color RGB(")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(
        QStringLiteral("Frame 2   Color RGB(%1, %2, %3)").arg(r).arg(g).arg(b) + kCrLf +
        QStringLiteral("At indexes 0 and 1  (One is the transparent color.)") + kCrLf + kCrLf));
    EXPECT_TRUE(report.contains(QStringLiteral("Frame 10   ")));
    EXPECT_FALSE(report.contains(QStringLiteral("Frame 11   ")));
    EXPECT_TRUE(
        report.endsWith(QStringLiteral("......") + kCrLf + QStringLiteral("......") + kCrLf + kCrLf +
                        QStringLiteral("To rectify, you can run \"Minimize\" (tick \"Rectify Duplicate "
                                       "Palette Entries\" there).")))
        << report.toStdString();
    // The tenth reported frame being the last: no dotted lines.
    G.FrameDelete(11);
    EXPECT_FALSE(frmQvGIFaniDiscrepReport::ReportDuplicateEntries(G).contains(QStringLiteral("......")));
    // Two black entries that the image both uses are a pair.
    clsGIF K;
    ASSERT_EQ(K.LoadFromGIFFile(Fixture("one.gif")), 0);
    K.LocalPaletteR_G_B_Change(1, 0, 0, 0, 0);
    K.LocalPaletteR_G_B_Change(1, 1, 0, 0, 0);
    clsDIB &img = K.FrameDIBXOR(1);
    clsGIF::PixelRow(img, 0)[0] = 0;
    clsGIF::PixelRow(img, 0)[1] = 1;
    EXPECT_TRUE(frmQvGIFaniDiscrepReport::ReportDuplicateEntries(K).contains(
        QStringLiteral("Frame 1   Color RGB(0, 0, 0)") + kCrLf + QStringLiteral("At indexes 0 and 1")));
}

TEST_F(ReportTest, DiscrepanciesInTheirOrder) {
    clsGIF empty;
    EXPECT_EQ(frmQvGIFaniDiscrepReport::ReportDiscrepancies(empty),
              QStringLiteral("No discrepancy found.") + kCrLf +
                  QStringLiteral(
                      "(If you suspect there is a problem with your currrent file, please try to save it "
                      "with this program, then re-open the saved file.)"));
    clsGIF G;
    ASSERT_EQ(G.LoadFromGIFFile(Fixture("disposals.gif")), 0);
    ASSERT_TRUE(G.GlobalPaletteExists());
    ASSERT_FALSE(G.LocalPaletteUsed(1));
    EXPECT_TRUE(
        frmQvGIFaniDiscrepReport::ReportDiscrepancies(G).startsWith(QStringLiteral("No discrepancy found.")));
    const int32_t entries = G.GlobalPaletteEntries();
    ASSERT_LT(entries, 200);
    G.setBgdColorIndex(200);
    // A frame without the transparency flag and on the global palette, its index beyond the palette.
    G.setFrameUseTransparentColor(3, false);
    G.setFrameTransparentColorIndex(3, 250);
    G.setFrameLeft(2, 40);
    G.setFrameTop(4, 30);
    const QString limit = QString::number(entries - 1);
    EXPECT_EQ(
        frmQvGIFaniDiscrepReport::ReportDiscrepancies(G),
        kCrLf +
            QStringLiteral("Background Color Index not coded at 0, but at 200 which is outside the Global "
                           "Palette Entries of ") +
            limit + kCrLf +
            QStringLiteral(
                "Frame 3: Transparent Color Index at 250 is outside the possible limit set by Global "
                "Palette Entries of ") +
            limit + kCrLf +
            QStringLiteral("Frame 2: Frame Left is coded greater than (background screen width - 1).") +
            kCrLf +
            QStringLiteral("Frame 4: Frame Top is coded greater than (background screen height -1).") +
            kCrLf + kCrLf +
            QStringLiteral("(You may try to run Minimize to rectify the listed discrepancies.)"));
    // Without a global palette: the frames still coded on it come first.
    clsGIF H;
    ASSERT_EQ(H.LoadFromGIFFile(Fixture("disposals.gif")), 0);
    H.setGlobalPaletteExists(false);
    const QString text = frmQvGIFaniDiscrepReport::ReportDiscrepancies(H);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Global palette not exists, but 4 frames coded as using global.")))
        << text.toStdString();
}

TEST_F(ReportTest, TheWindowRunsTheReportOfItsMode) {
    const QString path = Copy("ten.gif");
    QString shown;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        if (auto *r = dynamic_cast<frmQvGIFaniDiscrepReport *>(&f)) {
            shown = r->txbReport.Text();
            EXPECT_TRUE(r->cmdOK.Enabled());
            r->cmdOK_Click();
        } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
            e->mnuInquirySub_Click(2);
            EXPECT_EQ(shown, QStringLiteral("No duplicate entry found in any frame."));
            e->mnuInquirySub_Click(3);
            EXPECT_TRUE(shown.startsWith(QStringLiteral("No discrepancy found."))) << shown.toStdString();
            e->Unload();
        }
    });
    gDialogString = path;
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
}

} // namespace
} // namespace giftest
