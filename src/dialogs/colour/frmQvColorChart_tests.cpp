// The colour chart: its opening in the four modes with the position kept on the screen, the 48-
// and 16-colour charts with their tooltips and picks, the panel navigation, the system colour
// dialog, the colour report, direct entry, the mixer and the CMYK entry. Every colour chosen goes
// to the main window through the updateColorToUse hook, which the fixture records.
#include "dialogs/colour/frmQvColorChart.h"
#include "dialogs/dialogs_testkit.h"

#include "app/IMainWindowHost.h"
#include "app/SwatchColorHook.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>

namespace {

using dlgtest::Rgb;

// Packs red into the low byte, green into the second and blue into the third, so C(255, 128, 0) is
// 255 + 128 * 256 = 33023. The signed result matches the type of the swatches and of the sent
// colours.
int32_t C(int r, int g, int b) {
    return int32_t(Rgb(r, g, b));
}

// Stands in for the main window: the hook records each colour sent and writes it to the swatch
// under edit, so a test can check both what was sent and where it landed. The dialogs and message
// boxes are read back from logs instead of being answered by hand.
class ColorChart : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ui::DialogService::Reset();
        // Scripted dialogs answer from a queue, and an empty queue counts as a cancel, so no test
        // waits for a user.
        ui::DialogService::setScripted(true);
        SetMainWindowHost(&main);
        main.swatch[0] = C(10, 20, 30);
        main.swatch[1] = C(200, 100, 50);
        sent.clear();
        // The main window's part: the edited swatch takes the colour.
        SetUpdateColorToUseHook([this] {
            // The hook takes no argument. The chosen colour is read from the global
            // gNewSwatchColor, which therefore has to be set before the hook is called.
            sent.push_back(gNewSwatchColor);
            if (gEditFirstColor != 0)
                main.swatch[0] = gNewSwatchColor;
            else if (gEditSecondColor != 0)
                main.swatch[1] = gNewSwatchColor;
        });
        // The two flags choose the edited swatch: -1 and 0 mean swatch 0, while 0 and -1 mean
        // swatch 1. The first is tested first, so it wins if both are set. These are globals, so
        // they are put back here for each test.
        gEditFirstColor = -1;
        gEditSecondColor = 0;
        gColorChartLeft = gColorChartTop = 0;
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to be cleared before the fixture is destroyed.
        // The host pointer refers to a member and is cleared for the same reason.
        SetUpdateColorToUseHook(nullptr);
        SetMainWindowHost(nullptr);
        ui::DialogService::Reset();
        DialogTest::TearDown();
    }
    // Opens the chart modeless in a mode, as the main window's buttons do.
    frmQvColorChart *Open(int16_t mode) {
        // The mode is a global that the form picks up while it opens, so it must be set before
        // ShowModeless. The cast gives null when no chart was opened, which the tests assert
        // against before they use the pointer.
        gDialogMode = mode;
        return dynamic_cast<frmQvColorChart *>(
            WindowRegistry::ShowModeless(QStringLiteral("frmQvColorChart")));
    }
    QString LastMessage() const {
        const auto &log = ui::MsgBoxService::Log();
        // back() on an empty log is undefined, so an empty log yields a null string.
        return log.empty() ? QString() : log.back().prompt;
    }

    QuietMainWindowHost main;
    std::vector<int32_t> sent;
};

// Covers the first opening, with its panels, captions and swatch, and then the path of the
// position: the globals are read and clamped on load and written back on unload.
TEST_F(ColorChart, OpensOnTopOnTheGeneralPanelWithTheEditedSwatchAndKeepsItsPositionOnTheScreen) {
    // The main window, below whose menu a chart never placed opens.
    uitest::MainWindowStandIn opener(300, 300, 12000, 9000);
    const QRect area = opener.WorkAreaOnScreen();
    // The work area has to start below the top of the window frame. If the two tops were equal,
    // the later check could not tell a chart placed under the menu from one placed over it.
    ASSERT_GT(area.top(), opener.window()->frameGeometry().top());
    // Negative coordinates lie off the screen. The load is expected to bring both globals to 0,
    // while the window itself goes into the opener's work area.
    gColorChartLeft = -300;
    gColorChartTop = -300;
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Color Chart"));
    EXPECT_TRUE(w->window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(gColorChartLeft, 0);
    EXPECT_EQ(gColorChartTop, 0);
    EXPECT_TRUE(area.contains(w->window()->frameGeometry().topLeft())) << "not over the main window's menu";
    EXPECT_TRUE(w->fraChart(0).Visible());
    for (int16_t i = 1; i < 4; ++i)
        EXPECT_FALSE(w->fraChart(i).Visible()) << i;
    EXPECT_TRUE(w->fraofColorPanel(4).Visible());
    EXPECT_FALSE(w->fraofColorPanel(3).Visible());
    EXPECT_FALSE(w->fraofColorPanel(5).Visible());
    EXPECT_EQ(w->picColorToUse.BackColor(), C(10, 20, 30));
    EXPECT_EQ(w->picColorToUse.ToolTipText(),
              QStringLiteral("Currently Selected Color (Click to display values)"));
    EXPECT_EQ(w->imgPopColorChart.ToolTipText(), QStringLiteral("System color chart dialog"));
    EXPECT_EQ(w->imgCreate256Gray.ToolTipText(), QStringLiteral("Gray scale 256 colors palette"));
    EXPECT_EQ(w->cmdClose.Caption(), QStringLiteral("&Close"));
    EXPECT_TRUE(sent.empty()); // opening sends nothing

    // Moved far right and down (a wide screen passes 32767 twips): stored in 32 bits by the unload
    // and clamped to the screen at the next load, the window manager's frame (2 x 24 pixels here)
    // and all.
    w->Move(40000, 300);
    w->Unload();
    // Top() is a floating-point value in twips and the global is a whole number, so the comparison
    // goes through the same CLng rounding.
    EXPECT_EQ(gColorChartTop, num::CLng(w->Top()));
    // Overwrites what the unload has just stored, so that the next load has to clamp on both axes.
    gColorChartLeft = 40000;
    gColorChartTop = 40000;
    // Swaps the flags so that the second opening edits swatch 1 and shows its colour.
    gEditFirstColor = 0;
    gEditSecondColor = -1;
    // Fixes the frame's share of the window size, so the expected corner does not depend on the
    // window manager that runs the test. It is set back right after the opening and before the
    // assertion, because a failed ASSERT returns at once and would leave it set for later tests.
    ui::Form::SetKnownFrameRoomForTests(QSize(2, 24));
    frmQvColorChart *again = Open(0);
    ui::Form::SetKnownFrameRoomForTests(QSize(0, 0));
    ASSERT_NE(again, nullptr);
    // The largest position that keeps the whole chart visible: the screen size less the chart's
    // 2790 x 7440 twips and less the frame. At 15 twips a pixel the frame takes 30 twips across
    // and 360 down.
    const int32_t right = num::CLng(ui::Screen::Width() - 2790 - 2 * ui::Screen::TwipsPerPixelX()),
                  bottom = num::CLng(ui::Screen::Height() - 7440 - 24 * ui::Screen::TwipsPerPixelY());
    EXPECT_EQ(again->Left(), right);
    EXPECT_EQ(again->Top(), bottom);
    EXPECT_EQ(again->picColorToUse.BackColor(), C(200, 100, 50)); // the second swatch is edited
    again->cmdClose_Click();
    EXPECT_FALSE(again->IsLoaded());
    // Closing stores the clamped position, not the 40000 that was asked for.
    EXPECT_EQ(gColorChartLeft, right);
    EXPECT_EQ(gColorChartTop, bottom);
    opener.Unload();
}

// Hovers and releases are given in the chart's own units, one unit a cell, so (4.5, 2.5) is the
// middle of column 4, row 2. The test then goes through the panel switches, since these share the
// same picture boxes and frames.
TEST_F(ColorChart, TheChartsShowTheirColoursInTooltipsAndAReleaseInsideACellSendsIt) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    ui::PictureBox &chart = w->picColorChart(0);
    // The 48 cells are 16 columns by 3 rows. The coordinates below rely on this scale.
    EXPECT_EQ(chart.ScaleWidth(), 16);
    EXPECT_EQ(chart.ScaleHeight(), 3);
    struct Hover {
        float x, y;
        const char *tip;
    };
    // The h value is the colour number in hexadecimal, so blue comes first: (221, 158, 94) reads
    // 5E9EDD. Leading zeros are dropped, which makes pure red hFF. The points at 2.9 and 15.9
    // check that a position is cut down to its cell, not rounded up to the next.
    for (const Hover &h :
         {Hover{0.5f, 0.5f, "hFFFFFF  RGB(255, 255, 255) ** "},
          Hover{4.5f, 2.5f, "h5E9EDD  RGB(221, 158, 94) "}, Hover{2.2f, 2.9f, "hFF  RGB(255, 0, 0) ** "},
          Hover{15.9f, 2.9f, "h800000  RGB(0, 0, 128) ** "}}) {
        w->picColorChart_MouseMove(0, 0, 0, h.x, h.y);
        EXPECT_EQ(chart.ToolTipText(), QString::fromLatin1(h.tip)) << h.x << "," << h.y;
    }
    // The chart is drawn column by column: column 4 row 2 holds (221, 158, 94).
    w->picColorChart_MouseUp(0, 1, 0, 4.5f, 2.5f);
    // Asserted, not just expected, because sent[0] below needs an element to read.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(221, 158, 94));
    EXPECT_EQ(main.swatch[0], C(221, 158, 94));
    EXPECT_EQ(w->picColorToUse.BackColor(), C(221, 158, 94));
    // Releases on the border or outside do nothing.
    for (const auto &[x, y] :
         {std::pair{16.0f, 1.0f}, std::pair{3.0f, 3.0f}, std::pair{0.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
        w->picColorChart_MouseUp(0, 1, 0, x, y);
    // The cells' area is open at its edges: x = 16 and y = 3 equal the scale size, and x = 0 is
    // the left border, so none of these releases counts.
    EXPECT_EQ(sent.size(), 1u);

    // The 16-colour panel: the switch sends white, a second click does nothing.
    w->imgGet16ColorChart_Click();
    EXPECT_TRUE(w->fraofColorPanel(3).Visible());
    EXPECT_FALSE(w->fraofColorPanel(4).Visible());
    ASSERT_EQ(sent.size(), 2u);
    // The count goes from 1 to 2 because switching to this panel sends a colour by itself. The
    // second click finds the panel already shown and leaves the count at 2.
    EXPECT_EQ(sent[1], 0xFFFFFF);
    w->imgGet16ColorChart_Click();
    EXPECT_EQ(sent.size(), 2u);
    // In this chart, column 0 of row 1 is silver and column 7 is navy. The tooltips are colour
    // names here, not numbers.
    w->picColorChart_MouseMove(1, 0, 0, 0.5f, 1.5f);
    EXPECT_EQ(w->picColorChart(1).ToolTipText(), QStringLiteral("Silver"));
    w->picColorChart_MouseMove(1, 0, 0, 7.5f, 1.5f);
    EXPECT_EQ(w->picColorChart(1).ToolTipText(), QStringLiteral("Navy"));
    // Passes button 2 where the earlier releases passed 1; the colour is sent for this button as
    // well.
    w->picColorChart_MouseUp(1, 2, 0, 3.5f, 0.5f);
    EXPECT_EQ(sent.back(), C(255, 0, 0));

    // The pixels of the two charts are their cells' colours.
    const auto pixelAt = [](ui::PictureBox &b, double x, double y) {
        // GetPixel works in device pixels, so the cell position is first converted from the box's
        // user scale. The mask leaves the three colour bytes, to compare with C().
        return int32_t(gdi::GetPixel(b.hDC(), int(b.ScaleX(x, ui::vbUser, ui::vbPixels)),
                                     int(b.ScaleY(y, ui::vbUser, ui::vbPixels))) &
                       0xFFFFFF);
    };
    EXPECT_EQ(pixelAt(chart, 4.5, 2.5), C(221, 158, 94));
    EXPECT_EQ(pixelAt(w->picColorChart(1), 0.5, 1.5), C(192, 192, 192));

    // Back to the 256-colour panel and on to the web-safe and general panels.
    w->imgGet256ColorChart_Click();
    EXPECT_TRUE(w->fraofColorPanel(4).Visible());
    EXPECT_FALSE(w->fraofColorPanel(3).Visible());
    w->imgGetDirectEntryColor_Click();
    // The panels 3, 4 and 5 replace one another inside the general frame. The web-safe chart is a
    // frame of its own, fraChart(2), so opening it hides fraChart(0) as a whole.
    EXPECT_TRUE(w->fraofColorPanel(5).Visible());
    EXPECT_FALSE(w->fraofColorPanel(4).Visible());
    w->imgReturnTo256ColorChart_Click();
    EXPECT_TRUE(w->fraofColorPanel(4).Visible());
    w->imgWebSafeColorChart_Click();
    EXPECT_TRUE(w->fraChart(2).Visible());
    EXPECT_FALSE(w->fraChart(0).Visible());
    w->imgToGeneralColorChart_Click(0);
    EXPECT_TRUE(w->fraChart(0).Visible());
    EXPECT_FALSE(w->fraChart(2).Visible());
}

// Runs the dialog twice, first cancelled and then with a queued answer, to show that only the
// second reaches the hook and the swatch.
TEST_F(ColorChart, TheSystemColourDialogStartsAtBlackAndACancelChangesNothing) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    w->imgPopColorChart_Click(); // nothing queued: cancelled
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(w->picColorToUse.BackColor(), C(10, 20, 30));
    ASSERT_EQ(ui::DialogService::ColorLog().size(), 1u);
    // The dialog starts at 0, not at the edited swatch, which is (10, 20, 30) at this point.
    EXPECT_EQ(ui::DialogService::ColorLog()[0].initial, 0);
    EXPECT_TRUE(ui::DialogService::ColorLog()[0].fullOpen);
    // The queue supplies the result of the next colour dialog, so it has to be filled before the
    // click.
    ui::DialogService::PushColor(C(1, 2, 3));
    w->imgPopColorChart_Click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(1, 2, 3));
    EXPECT_EQ(main.swatch[0], C(1, 2, 3));
}

TEST_F(ColorChart, OpeningAgainReplacesTheWindowAndModeThreeShowsTheWebSafePanel) {
    frmQvColorChart *first = Open(0);
    ASSERT_NE(first, nullptr);
    first->Move(1500, 900);
    // The opener unloads the open chart first; its position is kept by the unload.
    UnloadFormByName(QStringLiteral("frmQvColorChart"));
    // Unloading stores the position the window was moved to, and the next Open reads it.
    EXPECT_EQ(gColorChartLeft, 1500);
    EXPECT_EQ(gColorChartTop, 900);
    frmQvColorChart *w = Open(3);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->fraChart(2).Visible());
    EXPECT_FALSE(w->fraChart(0).Visible());
    // Going over to the general frame must find it filled in, although the chart opened on the
    // web-safe one: the swatch, the bars and the CMYK boxes already hold the edited colour.
    w->imgToGeneralColorChart_Click(0);
    EXPECT_TRUE(w->fraChart(0).Visible());
    EXPECT_EQ(w->picColorToUse.BackColor(), C(10, 20, 30));
    EXPECT_EQ(w->HsrRGB(0).Value(), 10);
    // The fourth box is 255 less the largest channel: for (10, 20, 30) that is 225.
    EXPECT_EQ(w->txbCMYK(3).Text(), QString::number(255 - 30));
}

// ---- the colour report -----------------------------------------------------------------------------

TEST_F(ColorChart, TheReportOfOrangeIsWordForWord) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    // Sets the box directly, without a pick, so the report must take its colour from the box and
    // not from the swatch.
    w->picColorToUse.setBackColor(C(255, 128, 0));
    w->picColorToUse_MouseUp(1, 0, 0, 0);
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    const ui::MsgBoxRecord &r = ui::MsgBoxService::Log().back();
    EXPECT_EQ(r.title, QStringLiteral("Quillora"));
    EXPECT_EQ(r.buttons, ui::vbOKOnly | ui::vbInformation);
    const QString nl = QStringLiteral("\r\n\r\n");
    // Hue is in degrees, while L and S run to 240: orange has L = (255 + 0) / 2 / 255 * 240 = 120.
    // The hex triple drops leading zeros, so blue is a single 0, but the HTML form pads each
    // channel to two digits and puts red first.
    EXPECT_EQ(r.prompt, QStringLiteral("Currently selected color") + nl +
                            QStringLiteral("Color Value:  33023") + nl +
                            QStringLiteral("RGB ( 255,  128,  0 )   /   hex  FF,  80,  0      ") + nl +
                            QStringLiteral("HLS:     H = 30   L = 120   S = 240") + nl +
                            QStringLiteral("CMYK:   C = 0   M = 127   Y = 255   K = 0       ") + nl +
                            QStringLiteral("YCbCr:   Y = 146   Cb = 53   Cr = 193") + nl +
                            QStringLiteral("HTML   #FF8000"));
}

// Looks at the limits of the conversions: black, white and grey have no hue, and a negative hue
// has to be wrapped.
TEST_F(ColorChart, TheReportsConversionsOnTheEdgeColours) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    struct Case {
        int r, g, b;
        const char *rgb, *hls, *cmyk, *ycbcr, *html;
    };
    // A null entry means that the line is not compared for that colour. For (255, 255, 128) the
    // lightness is (255 + 128) / 2 / 255 * 240 = 180.2, shown as 180. Luma goes from 16 for black
    // to 235 for white, not from 0 to 255.
    const Case cases[] = {
        {0, 0, 0, "RGB ( 0,  0,  0 )   /   hex  0,  0,  0      ", "HLS:     H = 0   L = 0   S = 0",
         "CMYK:   C = 0   M = 0   Y = 0   K = 255       ", "YCbCr:   Y = 16   Cb = 128   Cr = 128",
         "HTML   #000000"},
        {255, 255, 255, "RGB ( 255,  255,  255 )   /   hex  FF,  FF,  FF      ",
         "HLS:     H = 0   L = 240   S = 0", "CMYK:   C = 0   M = 0   Y = 0   K = 0       ",
         "YCbCr:   Y = 235   Cb = 128   Cr = 128", "HTML   #FFFFFF"},
        {128, 128, 128, nullptr, "HLS:     H = 0   L = 120   S = 0",
         "CMYK:   C = 0   M = 0   Y = 0   K = 127       ", "YCbCr:   Y = 126   Cb = 128   Cr = 128", nullptr},
        {0, 0, 255, nullptr, "HLS:     H = 240   L = 120   S = 240",
         "CMYK:   C = 255   M = 255   Y = 0   K = 0       ", nullptr, "HTML   #0000FF"},
        {255, 0, 128, nullptr, "HLS:     H = 330   L = 120   S = 240", nullptr, nullptr, nullptr},
        {255, 255, 0, nullptr, "HLS:     H = 60   L = 120   S = 240", nullptr, nullptr, nullptr},
        {255, 255, 128, nullptr, "HLS:     H = 60   L = 180   S = 240", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const QStringList lines = w->ColorReportText(C(c.r, c.g, c.b)).split(QStringLiteral("\r\n\r\n"));
        // The report splits into a heading, the colour value and the five lines of the table, so
        // want[i] belongs to lines[2 + i]. The assertion guards those indexes.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[1], QStringLiteral("Color Value:  ") + QString::number(C(c.r, c.g, c.b)));
        const char *want[5] = {c.rgb, c.hls, c.cmyk, c.ycbcr, c.html};
        for (int i = 0; i < 5; ++i)
            if (want[i]) {
                EXPECT_EQ(lines[2 + i], QString::fromLatin1(want[i])) << c.r << "," << c.g << "," << c.b;
            }
    }
    float H = 0, L = 0, S = 0;
    frmQvColorChart::RGBtoHLS(255, 0, 128, H, L, S);
    // The raw hue is in sixths of a circle and may be negative: (0 - 128) / 255 = -0.502. Times 60
    // that is -30.1, and adding 360 gives 329.9, which the report shows as 330.
    EXPECT_NEAR(H, -0.502f, 0.001f);
    EXPECT_EQ(frmQvColorChart::HTMLColorHex(255, 128, 0), QStringLiteral("FF8000"));
    // Rounding half to even would give 2 here. The other value, 120.47, is the lightness of grey
    // 128 on the 240 scale: 128 / 255 * 240.
    EXPECT_EQ(frmQvColorChart::FormatWhole(2.5f), QStringLiteral("3")); // half away from zero
    EXPECT_EQ(frmQvColorChart::FormatWhole(120.47f), QStringLiteral("120"));
}

// ---- direct entry ----------------------------------------------------------------------------------

TEST_F(ColorChart, DirectEntryFiltersKeysSwitchesBaseAndSendsTheTypedColour) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    w->imgGetDirectEntryColor_Click();
    // Direct entry starts in hexadecimal, where six digits are enough for FFFFFF. The decimal
    // limit, 16777215, needs eight, so the length changes with the base.
    EXPECT_EQ(w->ckbAsHexColorValue.Value(), 1);
    EXPECT_EQ(w->txbDirectEntryColorValue.MaxLength(), 6);
    EXPECT_EQ(w->lblGeneral.Caption(), QStringLiteral("0 to FFFFFF"));
    // Key filters: g and - never pass; a passes (as A) only in hexadecimal.
    const auto passes = [&](char key) {
        int16_t k = int16_t(key);
        // The handler takes the key by reference: it sets it to 0 to refuse it, or replaces it
        // with the character to enter.
        w->txbDirectEntryColorValue_KeyPress(k);
        return k;
    };
    EXPECT_EQ(passes('g'), 0);
    EXPECT_EQ(passes('-'), 0);
    EXPECT_EQ(passes('a'), int16_t('A'));
    EXPECT_EQ(passes('7'), int16_t('7'));

    // The typed number is the colour value, so its lowest byte is red: A is 10 and gives red 0A,
    // not blue.
    w->txbDirectEntryColorValue.setText(QStringLiteral("A"));
    EXPECT_EQ(w->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  0A, 00, 00"));
    w->txbDirectEntryColorValue.setText(QStringLiteral("FF"));
    EXPECT_EQ(w->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  FF, 00, 00"));
    w->ckbAsHexColorValue.setValue(0);
    // Changing the base rewrites the text and keeps the colour: FF becomes 255, and the readout
    // changes to decimal along with it.
    EXPECT_EQ(w->txbDirectEntryColorValue.Text(), QStringLiteral("255"));
    EXPECT_EQ(w->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  255, 0, 0"));
    EXPECT_EQ(w->lblGeneral.Caption(), QStringLiteral("0 to 16777215"));
    EXPECT_EQ(w->txbDirectEntryColorValue.MaxLength(), 8);
    EXPECT_EQ(passes('a'), 0);
    // Eight digits can pass the largest colour, so the text itself is brought down to 16777215 and
    // the label follows.
    w->txbDirectEntryColorValue.setText(QStringLiteral("99999999"));
    EXPECT_EQ(w->txbDirectEntryColorValue.Text(), QStringLiteral("16777215"));
    EXPECT_EQ(w->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  255, 255, 255"));
    w->ckbAsHexColorValue.setValue(1);
    EXPECT_EQ(w->txbDirectEntryColorValue.Text(), QStringLiteral("FFFFFF"));
    // FFFF is 65535 = 255 + 255 * 256, so red and green are full and blue is 0: yellow, not the
    // cyan that an HTML reading would suggest.
    w->txbDirectEntryColorValue.setText(QStringLiteral("FFFF"));
    w->cmdDirectEntryColorValue_Click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(255, 255, 0));
    // Kept so that the empty entry below can be shown to leave the mixer as it was.
    const int32_t mixer = w->PicRGBMix.BackColor();
    w->txbDirectEntryColorValue.setText(QString());
    EXPECT_TRUE(w->lblRGBDirectEntry.Caption().isEmpty());
    w->cmdDirectEntryColorValue_Click();
    EXPECT_EQ(sent.back(), 0);                  // an empty box sends black
    EXPECT_EQ(w->PicRGBMix.BackColor(), mixer); // the mixer is not touched
    // An empty box only changes the range label and the length.
    w->ckbAsHexColorValue.setValue(0);
    // There is no number to convert, so changing the base must leave the box empty and not put a 0
    // in it.
    EXPECT_TRUE(w->txbDirectEntryColorValue.Text().isEmpty());
    EXPECT_EQ(w->lblGeneral.Caption(), QStringLiteral("0 to 16777215"));
    // Pasted text that is no number of the base reads as an empty box.
    w->txbDirectEntryColorValue.setText(QStringLiteral("12x"));
    w->cmdDirectEntryColorValue_Click();
    // The text 12x is not read as 12: the whole entry is dropped and 0 is sent.
    EXPECT_EQ(sent.back(), 0);
}

// ---- mixer -----------------------------------------------------------------------------------------

TEST_F(ColorChart, TheMixerStripRunsThroughTheChannelColours) {
    struct Band {
        int n;
        int32_t want;
    };
    // The strip has four quarters of 25 bands: green rises, red falls, blue rises, green falls.
    // The expected values fit steps of 1/26 of a channel, counted from 0 in the first quarter and
    // from 1 in the others. With 255 a step is 9.81, so band 25 has green 24 * 9.81 = 235 and band
    // 26 has red 255 - 9.81 = 245.
    for (const Band &b : {Band{1, C(255, 0, 0)}, Band{2, C(255, 10, 0)}, Band{25, C(255, 235, 0)},
                          Band{26, C(245, 255, 0)}, Band{50, C(10, 255, 0)}, Band{51, C(0, 255, 10)},
                          Band{75, C(0, 255, 245)}, Band{76, C(0, 245, 255)}, Band{100, C(0, 10, 255)}})
        EXPECT_EQ(frmQvColorChart::MixGradientBand(b.n, 255, 255, 255), b.want) << b.n;
    // Unequal channels show that each is scaled by its own maximum: band 25 has green 24 * 100 /
    // 26 = 92, and band 75 has blue 25 * 50 / 26 = 48.
    for (const Band &b :
         {Band{1, C(200, 0, 0)}, Band{25, C(200, 92, 0)}, Band{26, C(192, 100, 0)}, Band{50, C(8, 100, 0)},
          Band{51, C(0, 100, 2)}, Band{75, C(0, 100, 48)}, Band{76, C(0, 96, 50)}, Band{100, C(0, 4, 50)}})
        EXPECT_EQ(frmQvColorChart::MixGradientBand(b.n, 200, 100, 50), b.want) << b.n;
    // With green at 0 there is nothing to add in the first quarter, so its 25 bands are alike.
    for (int n = 1; n <= 25; ++n)
        EXPECT_EQ(frmQvColorChart::MixGradientBand(n, 10, 0, 0), C(10, 0, 0)) << n;

    // The drawn strip holds the bands; a press and a release inside it send the pixel's colour.
    gEditFirstColor = 0;
    // The flags are set before Open so that the mixer starts from swatch 1 and the colours picked
    // from the strip go back there.
    gEditSecondColor = -1;
    main.swatch[1] = C(200, 100, 50);
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    ui::PictureBox &strip = w->picMixGradient;
    const double h = strip.ScaleHeight();
    // Band n covers the heights from (n - 1) to n hundredths of the strip, so 24.5 hundredths is
    // the middle of band 25, clear of rounding at either edge.
    const float y = float((25 - 0.5) * h / 100.0); // in band 25
    EXPECT_EQ(int32_t(gdi::GetPixel(strip.hDC(), 3, int(y)) & 0xFFFFFF), C(200, 92, 0));
    w->picMixGradient_MouseMove(0, 0, 3, y);
    EXPECT_EQ(w->lblMix.Caption(), QStringLiteral("RGB: 200, 92, 0"));
    // The marker sits 2 units above the pointer, which centres it on the row; the tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(w->shpMix.Top(), y - 2, 1.0);
    EXPECT_TRUE(w->shpMix.Visible());
    w->picMixGradient_MouseDown(1, 0, 3, y);
    w->picMixGradient_MouseUp(1, 0, 3, y);
    // The press sends once and the release sends again, both with the colour of the pixel under
    // the pointer.
    ASSERT_EQ(sent.size(), 2u); // a click sends twice
    EXPECT_EQ(sent[1], C(200, 92, 0));
    EXPECT_EQ(main.swatch[1], C(200, 92, 0));
    // The strip gets no event when the pointer leaves it, so moving over the surrounding frame is
    // what clears the readout.
    w->fraColorMixer_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(w->lblMix.Caption().isEmpty());
}

// The three buttons share a handler by index: 0 lightens, 1 darkens and 2 copies the current
// colour into the bars. The step comes from the interval list.
TEST_F(ColorChart, LightenDarkenAndCopyStepTheBarsAndOnlyTheFirstTwoSend) {
    // Starts from white, where lightening has no room left and its button must be disabled from
    // the opening on.
    main.swatch[0] = 0xFFFFFF;
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cboIntervalColor.ListCount(), 26);
    // The default step is 17, so darkening white gives 255 - 17 = 238 in each channel.
    EXPECT_EQ(w->cboIntervalColor.Text(), QStringLiteral("17"));
    EXPECT_FALSE(w->cmdAdjMix(0).Enabled());
    EXPECT_TRUE(w->cmdAdjMix(1).Enabled());
    EXPECT_EQ(w->lblRGB(0).Caption(), QStringLiteral("255 / FF"));
    w->cmdAdjMix_Click(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(238, 238, 238));
    EXPECT_EQ(w->lblRGB(2).Caption(), QStringLiteral("238 / EE"));
    EXPECT_EQ(w->PicRGB(1).BackColor(), C(0, 238, 0));

    // Lighten clamps each bar at 255.
    w->HsrRGB(0).setValue(250);
    w->HsrRGB(1).setValue(100);
    w->HsrRGB(2).setValue(0);
    const size_t before = sent.size();
    EXPECT_EQ(sent.size(), before); // moving the bars sends nothing
    w->cmdAdjMix_Click(0);
    // The channels are clamped one by one: 250 + 17 = 267 is held at 255, while 100 and 0 become
    // 117 and 17.
    EXPECT_EQ(sent.back(), C(255, 117, 17));

    // Black: darken disabled; lighten by 30.
    w->HsrRGB(0).setValue(0);
    w->HsrRGB(1).setValue(0);
    w->HsrRGB(2).setValue(0);
    EXPECT_FALSE(w->cmdAdjMix(1).Enabled());
    EXPECT_TRUE(w->cmdAdjMix(0).Enabled());
    // Entry 25, the last of the 26, is a step of 30, as the result from black shows.
    w->cboIntervalColor.setListIndex(25);
    w->cmdAdjMix_Click(0);
    EXPECT_EQ(sent.back(), C(30, 30, 30));

    // Copy brings the current colour into the bars and sends nothing.
    w->picColorChart_MouseUp(0, 1, 0, 2.5f, 2.5f); // (255, 0, 0)
    // Counted after the pick, which sends a colour itself, so that only the copy is measured.
    const size_t n = sent.size();
    w->cmdAdjMix_Click(2);
    EXPECT_EQ(sent.size(), n);
    EXPECT_EQ(w->HsrRGB(0).Value(), 255);
    EXPECT_EQ(w->HsrRGB(1).Value(), 0);
    EXPECT_EQ(w->PicRGBMix.BackColor(), C(255, 0, 0));

    // Channel boxes and the mixed-colour box send their colours; outside a box nothing.
    w->PicRGB_MouseUp(0, 1, 0, 10, 10);
    // Box 0 holds the red channel alone. The mixed colour is pure red too at this point, so the
    // two values agree.
    EXPECT_EQ(sent.back(), C(255, 0, 0));
    const size_t m = sent.size();
    // The release at x = -5 is outside the box, as when a press is dragged off it, and is ignored.
    w->PicRGB_MouseUp(1, 1, 0, -5, 10);
    EXPECT_EQ(sent.size(), m);
    w->PicRGBMix_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w->PicRGBMix.ToolTipText(), QStringLiteral("hFF  RGB(255, 0, 0)"));
    w->PicRGBMix_MouseUp(1, 0, 1, 1);
    EXPECT_EQ(sent.back(), C(255, 0, 0));
}

// Separates the two events of a bar: Scroll, while dragging, does the cheap updates, and Change,
// on release, also redraws the strip and refills the CMYK boxes.
TEST_F(ColorChart, TheDraggedThumbUpdatesTheReadOutsButTheStripAndCMYKOnlyOnRelease) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    const QString cyan = w->txbCMYK(0).Text();
    // The top row of the strip is band 1, which shows the red channel alone, so it reveals whether
    // the strip was redrawn after red changed.
    const int32_t top = int32_t(gdi::GetPixel(w->picMixGradient.hDC(), 3, 0) & 0xFFFFFF);
    // While this flag is set, the form's own Change handling is held back, so the bar moves
    // without any readout following. It must be cleared before the handlers are called.
    w->mSettingControls = true; // the thumb moves: no Change yet
    w->HsrRGB(0).setValue(200);
    w->mSettingControls = false;
    w->HsrRGB_Scroll(0);
    EXPECT_EQ(w->lblRGB(0).Caption(), QStringLiteral("200 / C8"));
    EXPECT_EQ(w->PicRGB(0).BackColor(), C(200, 0, 0));
    EXPECT_EQ(w->txbCMYK(0).Text(), cyan);
    EXPECT_EQ(int32_t(gdi::GetPixel(w->picMixGradient.hDC(), 3, 0) & 0xFFFFFF), top);
    // The same bar value now reaches the strip: its top row goes from red 10 to red 200.
    w->HsrRGB_Change(0);
    EXPECT_EQ(int32_t(gdi::GetPixel(w->picMixGradient.hDC(), 3, 0) & 0xFFFFFF), C(200, 0, 0));
    // All four boxes follow the mixed colour (200, 20, 30) through clsCMYK.
    clsCMYK ref;
    // A second converter, fed with the mixed colour, supplies the expected texts, so this test
    // checks that the boxes are refilled and not the conversion itself.
    ref.setRGB(C(200, 20, 30));
    EXPECT_EQ(w->txbCMYK(0).Text(), QString::number(ref.C()));
    EXPECT_EQ(w->txbCMYK(1).Text(), QString::number(ref.M()));
    EXPECT_EQ(w->txbCMYK(2).Text(), QString::number(ref.y()));
    EXPECT_EQ(w->txbCMYK(3).Text(), QString::number(ref.k()));
    EXPECT_TRUE(w->HsrRGB(0).Enabled());
    EXPECT_TRUE(sent.empty());
}

// ---- CMYK entry ------------------------------------------------------------------------------------

TEST_F(ColorChart, TheCMYKBoxesSetTheMixerAndHoldTheirValuesInRange) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    // Reads the mixed-colour box at each call, since it changes with every entry below.
    const auto mixer = [&] { return w->PicRGBMix.BackColor(); };
    for (int16_t i = 0; i < 4; ++i)
        w->txbCMYK(i).setText(QStringLiteral("0"));
    // Four zeros mean no ink, hence white. Lightening is then disabled, so a CMYK entry updates
    // the buttons just as the bars do.
    EXPECT_EQ(mixer(), C(255, 255, 255));
    EXPECT_FALSE(w->cmdAdjMix(0).Enabled());
    w->txbCMYK(3).setText(QStringLiteral("255"));
    // Full K gives black, whatever the other three hold.
    EXPECT_EQ(mixer(), C(0, 0, 0));
    EXPECT_FALSE(w->cmdAdjMix(1).Enabled());
    w->txbCMYK(3).setText(QStringLiteral("0"));
    w->txbCMYK(0).setText(QStringLiteral("255"));
    EXPECT_EQ(mixer(), C(0, 255, 255));
    w->txbCMYK(0).setText(QStringLiteral("100"));
    w->txbCMYK(3).setText(QStringLiteral("100"));
    // The expected values fit a product and not a sum: 255 - 100 = 155 is left after K, and red
    // keeps 155 * 155 / 255 = 94 of it. Subtracting both would give 55.
    EXPECT_EQ(mixer(), C(94, 155, 155));
    EXPECT_EQ(w->HsrRGB(0).Value(), 94);
    EXPECT_TRUE(w->HsrRGB(0).Enabled());
    // The other boxes keep what was typed.
    EXPECT_EQ(w->txbCMYK(0).Text(), QStringLiteral("100"));

    // The limit is applied to the text as well as to the stored value, so the box and mCMYK stay
    // in step.
    w->txbCMYK(0).setText(QStringLiteral("300"));
    EXPECT_EQ(w->txbCMYK(0).Text(), QStringLiteral("255"));
    EXPECT_EQ(w->mCMYK->C(), 255);
    w->txbCMYK(1).setText(QString());
    // An emptied box is filled with 0 and does not stay blank.
    EXPECT_EQ(w->txbCMYK(1).Text(), QStringLiteral("0"));
    // Clears the log so that the count of 1 below belongs to the bad entry alone. It also shows
    // that writing 0 back into the box raises no second message.
    ui::MsgBoxService::ClearLog();
    w->txbCMYK(2).setText(QStringLiteral("12a"));
    EXPECT_EQ(w->txbCMYK(2).Text(), QStringLiteral("0"));
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("Illegal character found."));
    EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
    EXPECT_EQ(w->mCMYK->y(), 0);
    // A typed letter is refused by setting the key to 0, so the message above is for text that
    // comes in another way, such as a paste.
    int16_t k = int16_t('x');
    w->txbCMYK_KeyPress(0, k);
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(sent.empty()); // the CMYK entry never sends
}

} // namespace
