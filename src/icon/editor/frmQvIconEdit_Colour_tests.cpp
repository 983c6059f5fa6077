// The icon editor's colour panel driven as a user does: the swatch report, the colour dialog, the
// charts and their tooltips, the mixer and its strip, direct entry, the Palette menu, and the custom
// palette with its files.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "core/basGlobals.h"

#include <QFile>

using namespace icontest;

namespace {

// Adds nothing to IconEditTest; it gives these tests a suite name of their own. They call the
// handlers directly through ed, with coordinates in the scale of the control concerned.
class ColourPanelTest : public IconEditTest {};

TEST_F(ColourPanelTest, StartsRedOnTheSixteenColourFrame) {
    // Red is 0x0000FF because the packed value keeps red in its low byte.
    EXPECT_EQ(ed->ColorToUse, 0x0000FF);
    EXPECT_EQ(ed->picColorToUse.BackColor(), 0x0000FF);
    EXPECT_TRUE(ed->fraOfColorPanel(0).Visible());
    for (int16_t i = 1; i <= 3; ++i)
        EXPECT_FALSE(ed->fraOfColorPanel(i).Visible()) << i;
    EXPECT_TRUE(ed->mnuPaletteSub(0).Checked());
    EXPECT_TRUE(ed->lblCustomPaletteFileName.Caption().isEmpty());
}

TEST_F(ColourPanelTest, ReportShowsDecimalHexAndHtmlForAnyButton) {
    struct Case {
        // The last case has three different channels, two of them below 10, so it tells a swapped
        // channel order from a right one and shows where hex digits are padded ("#050A0F") and
        // where they aren't ("5,  A,  F").
        int32_t c;
        const char *l3, *l5, *l7;
    } cases[] = {
        {0x0000FF, "Color Value 255", "RGB ( 255,  0,  0 )   /   hex  FF,  0,  0", "HTML #FF0000"},
        {0xFFFFFF, "Color Value 16777215", "RGB ( 255,  255,  255 )   /   hex  FF,  FF,  FF", "HTML #FFFFFF"},
        {0, "Color Value 0", "RGB ( 0,  0,  0 )   /   hex  0,  0,  0", "HTML #000000"},
        {0x0F0A05, "Color Value 985605", "RGB ( 5,  10,  15 )   /   hex  5,  A,  F", "HTML #050A0F"}};
    int16_t button = 1;
    for (const Case &k : cases) {
        ed->TakeColor(k.c);
        ui::MsgBoxService::ClearLog();
        ed->picColorToUse_MouseUp(button, 0, 3, 3);
        // Steps through the button codes 1, 2, 4 and back to 1, to show that the report opens for
        // each of them.
        button = button == 4 ? 1 : int16_t(button * 2);
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        const QStringList lines = ui::MsgBoxService::Prompts().last().split(QStringLiteral("\r\n"));
        // Three blank lines separate the four with text, so the text stands at the even positions
        // 0, 2, 4 and 6.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], QStringLiteral("Currently selected color:      "));
        EXPECT_EQ(lines[2], QLatin1String(k.l3));
        EXPECT_EQ(lines[4], QLatin1String(k.l5));
        EXPECT_EQ(lines[6], QLatin1String(k.l7));
        EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
        // Asking for the report must not alter the colour.
        EXPECT_EQ(ed->ColorToUse, k.c);
    }
}

TEST_F(ColourPanelTest, ColourDialogOpensBlackAndCancelKeepsTheColour) {
    // Any colour but black will do: it proves both that cancel keeps it and that the dialog isn't
    // opened with it.
    ed->TakeColor(0x123456);
    ui::DialogService::PushCancel();
    ed->imgPopColorChart_Click();
    EXPECT_EQ(ed->ColorToUse, 0x123456);
    ui::DialogService::PushColor(0x00FF80);
    ed->imgPopColorChart_Click();
    EXPECT_EQ(ed->ColorToUse, 0x00FF80);
    EXPECT_EQ(ed->picColorToUse.BackColor(), 0x00FF80);
    // The log holds the cancelled call as well as the accepted one, and both have to open with
    // black and fully unfolded.
    ASSERT_EQ(ui::DialogService::ColorLog().size(), 2u);
    for (const auto &r : ui::DialogService::ColorLog()) {
        EXPECT_EQ(r.initial, 0);
        EXPECT_TRUE(r.fullOpen);
    }
}

TEST_F(ColourPanelTest, ChartsPickStoredColoursAndShowTheirTooltips) {
    // 16-colour chart: cells (x, y) in chart units 8 x 2.
    ed->picColorChart_MouseMove(1, 0, 0, 7.5f, 1.5f);
    EXPECT_EQ(ed->picColorChart(1).ToolTipText(), QStringLiteral("Navy / RGB(0, 0, 128)"));
    ed->picColorChart_MouseMove(1, 0, 0, 7.5f, 0.5f);
    EXPECT_EQ(ed->picColorChart(1).ToolTipText(), QStringLiteral("Blue / RGB(0, 0, 255"));
    // Button 2 picks as button 1 does. Column 4 in the lower row is entry 1 * 8 + 4 = 12.
    ed->picColorChart_MouseUp(1, 2, 0, 4.2f, 1.1f);
    EXPECT_EQ(ed->ColorToUse, 0x008080); // olive
    // A release off the chart changes nothing.
    ed->picColorChart_MouseUp(1, 1, 0, 4.2f, 2.5f);
    // X = -0.5 would truncate to column 0, so this release is turned away by the bounds test and
    // not by the cell number.
    ed->picColorChart_MouseUp(1, 1, 0, -0.5f, 1.0f);
    EXPECT_EQ(ed->ColorToUse, 0x008080);

    // Main chart: no tooltip unless the option is ticked.
    ed->picColorChart_MouseMove(0, 0, 0, 0.5f, 0.5f);
    EXPECT_TRUE(ed->picColorChart(0).ToolTipText().isEmpty());
    // This is the option that picColorChart_MouseMove asks for before it gives a tooltip on the
    // main chart.
    ed->mnuOptionsSub(6).setChecked(true);
    // Cells are read as column * 3 + row: (2.5, 2.5) is entry 8, pure red, and (11.5, 1.5) is
    // entry 34. Texts with asterisks belong to the standard 16 colours, and (240, 192, 192) shows
    // the blue-first hex order.
    struct Tip {
        float x, y;
        const char *text;
    } tips[] = {{0.5f, 0.5f, "hFFFFFF  RGB(255, 255, 255) ** "}, {1.5f, 2.5f, "h0  RGB(0, 0, 0) ** "},
                {2.5f, 2.5f, "hFF  RGB(255, 0, 0) ** "},         {2.5f, 0.5f, "hC0C0F0  RGB(240, 192, 192) "},
                {11.5f, 1.5f, "h8000  RGB(0, 128, 0) ** "},      {1.5f, 1.5f, "h404040  RGB(64, 64, 64) "}};
    for (const Tip &t : tips) {
        ed->picColorChart_MouseMove(0, 0, 0, t.x, t.y);
        EXPECT_EQ(ed->picColorChart(0).ToolTipText(), QLatin1String(t.text));
    }
    // Row 4 doesn't exist, yet 3 * 3 + 4 = 13 is a valid entry; the tooltip has to stay empty all
    // the same.
    ed->picColorChart_MouseMove(0, 1, 0, 3.5f, 4.5f);
    EXPECT_TRUE(ed->picColorChart(0).ToolTipText().isEmpty());
    // Button code 4 picks too. Column 5, row 1 is entry 16.
    ed->picColorChart_MouseUp(0, 4, 0, 5.5f, 1.5f);
    EXPECT_EQ(ed->ColorToUse, 0x3D6DCC); // RGB(204, 109, 61)
    // The chart shows the colour it hands out.
    EXPECT_EQ(Px(ed->picColorChart(0), int(ed->picColorChart(0).ScaleX(5.5, ui::vbUser, ui::vbPixels)),
                 int(ed->picColorChart(0).ScaleY(1.5, ui::vbUser, ui::vbPixels))),
              0x3D6DCCu);
}

TEST_F(ColourPanelTest, MixGradientBandsAndAdjustSteps) {
    // Reads the pixel in the middle of band k, counted from 1. The edges would be poor samples,
    // since neighbouring bands share rows and the later one wins there.
    auto band = [&](int k) {
        ui::PictureBox &s = ed->picMixGradient;
        const double h = s.ScaleHeight();
        return Px(s, 2, int((k - 0.5) * h / 100.0));
    };
    // Bars at 255: red, yellow, green, cyan, blue.
    EXPECT_EQ(band(1), 0x0000FFu);
    // Step 24 of 26 from red to yellow: 255 * 24 / 26 = 235.4, so green is 235.
    EXPECT_EQ(band(25), 0x00EBFFu);  // (255, 235, 0)
    EXPECT_EQ(band(26), 0x00FFF5u);  // (245, 255, 0)
    // Step 25 of 26 from yellow to green leaves red at 255 / 26 = 9.8, rounded to 10. Pure green
    // itself is not reached.
    EXPECT_EQ(band(50), 0x00FF0Au);  // (10, 255, 0)
    EXPECT_EQ(band(75), 0xF5FF00u);  // (0, 255, 245)
    EXPECT_EQ(band(100), 0xFF0A00u); // (0, 10, 255)
    // With all bars at 255 the mix is white, which can't be lightened.
    EXPECT_FALSE(ed->cmdAdjMix(0).Enabled());
    EXPECT_TRUE(ed->cmdAdjMix(1).Enabled());
    EXPECT_EQ(ed->lblRGB(0).Caption(), QStringLiteral("255 / FF"));

    // Bars (13, 0, 0): halves go to the even neighbour.
    ed->HsrRGB(1).setValue(0);
    ed->HsrRGB(2).setValue(0);
    // Setting a bar raises its Change handler, which redraws the strip, so the bands can be read
    // straight afterwards.
    ed->HsrRGB(0).setValue(13);
    EXPECT_EQ(band(25), 13u);
    // Red falls by 13 / 26 = 0.5 per band from here: 12.5 gives 12, two bands on 11.5 gives 12
    // too, and 10.5 in band 30 gives 10. Rounding halves upwards would give 13, 12 and 11.
    EXPECT_EQ(band(26), 12u);
    EXPECT_EQ(band(28), 12u);
    EXPECT_EQ(band(29), 11u);
    EXPECT_EQ(band(30), 10u);
    // Band 60 lies between the green and the blue box, both black now, so no red is left.
    EXPECT_EQ(band(60), 0u);
    EXPECT_EQ(ed->lblRGB(0).Caption(), QStringLiteral("13 / D"));
    EXPECT_EQ(ed->ColorToUse, 0x0000FF) << "moving a bar takes no colour";

    // Lighten by 17 from (250, 100, 0); darken by 30 from (20, 40, 255).
    ed->HsrRGB(0).setValue(250);
    ed->HsrRGB(1).setValue(100);
    ed->HsrRGB(2).setValue(0);
    // Entry 12 of the list is the interval 17, and entry 25 further down is 30.
    ed->cboIntervalColor.setListIndex(12);
    ed->cmdAdjMix_Click(0);
    // 250 + 17 is held at 255, while the other channels rise by the full step.
    EXPECT_EQ(ed->ColorToUse, 0x1175FF); // (255, 117, 17)
    ed->HsrRGB(0).setValue(20);
    ed->HsrRGB(1).setValue(40);
    ed->HsrRGB(2).setValue(255);
    ed->cboIntervalColor.setListIndex(25);
    ed->cmdAdjMix_Click(1);
    // 20 - 30 is held at 0; the others fall to 10 and 225.
    EXPECT_EQ(ed->ColorToUse, 0xE10A00); // (0, 10, 225)
    // Copy loads the colour to use into the bars and takes nothing.
    ed->TakeColor(0x3D6DCC);
    // Copying reads the swatch, so the colour has to be taken first. The bars must then show its
    // three channels in the order red, green, blue.
    ed->cmdAdjMix_Click(2);
    EXPECT_EQ(ed->HsrRGB(0).Value(), 204);
    EXPECT_EQ(ed->HsrRGB(1).Value(), 109);
    EXPECT_EQ(ed->HsrRGB(2).Value(), 61);
    EXPECT_EQ(ed->PicRGBMix.BackColor(), 0x3D6DCC);
    ed->PicRGBMix_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(ed->PicRGBMix.ToolTipText(), QStringLiteral("h3D6DCC  RGB(204, 109, 61)"));
    // A channel box hands out its pure channel, only when released over it.
    ed->PicRGB_MouseUp(1, 1, 0, 200, 3);
    // X = 200 is far to the right of the small box, so the colour stays.
    EXPECT_EQ(ed->ColorToUse, 0x3D6DCC);
    ed->PicRGB_MouseUp(1, 1, 0, 2, 2);
    // Box 1 is green alone: 109 is 0x6D, in the middle byte.
    EXPECT_EQ(ed->ColorToUse, 0x006D00);
    // All bars at 0: darken disabled.
    for (int16_t i = 0; i <= 2; ++i)
        ed->HsrRGB(i).setValue(0);
    EXPECT_TRUE(ed->cmdAdjMix(0).Enabled());
    EXPECT_FALSE(ed->cmdAdjMix(1).Enabled());
}

TEST_F(ColourPanelTest, StripPickFollowsPressAndRelease) {
    ui::PictureBox &s = ed->picMixGradient;
    // 0.495 of the height is the middle of band 50, the last one before green. Row 0 is good for a
    // press but not for a release, which needs Y above 0.
    const float y1 = 0, y50 = float(int(s.ScaleHeight() * 0.495));
    ed->picMixGradient_MouseDown(1, 0, 5, y1);
    EXPECT_EQ(ed->ColorToUse, 0x0000FF);
    ed->picMixGradient_MouseMove(1, 0, 5, y50);
    EXPECT_EQ(ed->lblMix.Caption(), QStringLiteral("RGB: 10, 255, 0"));
    // The release replaces the colour that the press took, as after a drag along the strip.
    ed->picMixGradient_MouseUp(1, 0, 5, y50);
    EXPECT_EQ(ed->ColorToUse, 0x00FF0A);
    // Released below the strip: nothing.
    ed->picMixGradient_MouseUp(1, 0, 5, float(s.ScaleHeight() + 10));
    // The drop below the strip keeps the colour of the release before it.
    EXPECT_EQ(ed->ColorToUse, 0x00FF0A);
}

TEST_F(ColourPanelTest, DirectEntryHexAndDecimal) {
    ed->mnuPaletteSub_Click(3);
    ASSERT_TRUE(ed->fraOfColorPanel(3).Visible());
    EXPECT_TRUE(ed->mnuPaletteSub(3).Checked());
    EXPECT_FALSE(ed->mnuPaletteSub(0).Checked());
    // Imitates typing: each character goes through the key filter, which may change it or set it
    // to 0, and is appended unless it was dropped. Setting the text raises Change, as real typing
    // does.
    auto type = [&](const char *keys) {
        for (const char *p = keys; *p; ++p) {
            int16_t k = int16_t(*p);
            ed->txbDirectEntryColorValue_KeyPress(k);
            if (k != 0)
                ed->txbDirectEntryColorValue.setText(ed->txbDirectEntryColorValue.Text() + QChar(k));
        }
    };
    // The G is dropped in hex mode and the small letters arrive as capitals.
    type("fGf");
    EXPECT_EQ(ed->txbDirectEntryColorValue.Text(), QStringLiteral("FF"));
    EXPECT_EQ(ed->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  FF, 00, 00"));
    // The panel starts with red, the very colour about to be entered, so black is taken first to
    // make the effect of the button visible.
    ed->TakeColor(0);
    ed->cmdDirectEntryColorValue_Click();
    EXPECT_EQ(ed->ColorToUse, 0x0000FF);
    // Unticking Hex converts the text.
    ed->ckbAsHexColorValue.setValue(0);
    // Setting the tick box raises its Click handler, which reads "FF" in the old mode and writes
    // it in the new one.
    EXPECT_EQ(ed->txbDirectEntryColorValue.Text(), QStringLiteral("255"));
    EXPECT_EQ(ed->lblGeneral(0).Caption(), QStringLiteral("0 to 16777215"));
    EXPECT_EQ(ed->txbDirectEntryColorValue.MaxLength(), 8);
    EXPECT_EQ(ed->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  255, 0, 0"));
    ed->ckbAsHexColorValue.setValue(1);
    EXPECT_EQ(ed->txbDirectEntryColorValue.Text(), QStringLiteral("FF"));
    EXPECT_EQ(ed->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  FF, 00, 00"));
    // Decimal: letters are swallowed, too large a value is held to 16777215.
    ed->ckbAsHexColorValue.setValue(0);
    ed->txbDirectEntryColorValue.setText(QString());
    // Without the A these keys make 20000000. The last zero takes the value past the limit, and
    // the Change handler replaces the text.
    type("2A0000000");
    EXPECT_EQ(ed->txbDirectEntryColorValue.Text(), QStringLiteral("16777215"));
    EXPECT_EQ(ed->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  255, 255, 255"));
    ed->txbDirectEntryColorValue.setText(QStringLiteral("0"));
    EXPECT_EQ(ed->lblRGBDirectEntry.Caption(), QStringLiteral("RGB  0, 0, 0"));
    // Pasted text that is no decimal number: no read-out, and the colour to use stays.
    ed->TakeColor(0x112233);
    // Setting the text directly goes round the key filter, as pasting does.
    ed->txbDirectEntryColorValue.setText(QStringLiteral("12x4"));
    EXPECT_TRUE(ed->lblRGBDirectEntry.Caption().isEmpty());
    ed->cmdDirectEntryColorValue_Click();
    EXPECT_EQ(ed->ColorToUse, 0x112233);
    ed->ckbAsHexColorValue.setValue(1);
    // A sign is refused by the character check in ParseDirectEntry, so -1 can't reach the colour
    // to use.
    ed->txbDirectEntryColorValue.setText(QStringLiteral("-1"));
    ed->cmdDirectEntryColorValue_Click();
    EXPECT_EQ(ed->ColorToUse, 0x112233);
    ed->txbDirectEntryColorValue.setText(QStringLiteral("FFFF"));
    ed->cmdDirectEntryColorValue_Click();
    // FFFF fills the two lower bytes, red and green, which is yellow.
    EXPECT_EQ(ed->ColorToUse, 0x00FFFF);
    // Choosing the shown sub-frame again does not empty the box; another choice and back does.
    ed->mnuPaletteSub_Click(3);
    EXPECT_EQ(ed->txbDirectEntryColorValue.Text(), QStringLiteral("FFFF"));
    // Button 13 has no sub-frame of its own number and leads to the main colours. Coming back
    // through button 3 is a real change of sub-frame and so empties the box.
    ed->imgGetColorChart_Click(13);
    EXPECT_TRUE(ed->fraOfColorPanel(1).Visible());
    ed->imgGetColorChart_Click(3);
    EXPECT_TRUE(ed->txbDirectEntryColorValue.Text().isEmpty());
}

TEST_F(ColourPanelTest, PaletteMenuFollowsTheColourPanel) {
    ed->mnuPalette_Click();
    for (int16_t i = 0; i <= 3; ++i)
        EXPECT_TRUE(ed->mnuPaletteSub(i).Enabled());
    // Showing another panel hides panel 0, on which the Palette items depend.
    ed->ShowPanel(5);
    ed->mnuPalette_Click();
    for (int16_t i = 0; i <= 3; ++i)
        EXPECT_FALSE(ed->mnuPaletteSub(i).Enabled());
    // The handler itself refuses while panel 0 is hidden, so the tick stays on item 0 even when it
    // is called directly.
    ed->mnuPaletteSub_Click(1);
    EXPECT_TRUE(ed->mnuPaletteSub(0).Checked());
    ed->cmdCancel_Click(5);
    EXPECT_TRUE(ed->fraPanel(0).Visible());
    // Button 4 returns to sub-frame 1, while the brush and colour frames stay visible through the
    // switch.
    ed->imgGetColorChart_Click(4);
    EXPECT_TRUE(ed->mnuPaletteSub(1).Checked());
    EXPECT_TRUE(ed->fraOfColorPanel(1).Visible());
    EXPECT_FALSE(ed->fraOfColorPanel(0).Visible());
    EXPECT_TRUE(ed->fraOfColorPanel(4).Visible());
    EXPECT_TRUE(ed->fraOfColorPanel(5).Visible());
    // The items disabled while another panel was shown do not stop the automatic choice later.
    if (!Fx().ok)
        return;
    // The clicks above left sub-frame 1 showing, so the checks after this see a real change back
    // to sub-frame 0.
    ASSERT_TRUE(Load("b4.ico"));
    ed->ChoosePaletteForIcon();
    EXPECT_TRUE(ed->fraOfColorPanel(0).Visible());
    EXPECT_TRUE(ed->mnuPaletteSub(0).Checked());
}

// ---- the custom palette -------------------------------------------------------------------------

class CustomPaletteTest : public IconEditTest {
protected:
    // Puts a file into the test's own folder and returns its path. The QFile closes as the
    // function ends, so the bytes are on disk before anyone loads them.
    QString Write(const char *name, const QByteArray &bytes) {
        const QString p = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // Makes a palette file. count is the number the header states and lines the number of entries
    // that really follow; they may differ on purpose. Entry i reads i % 256, i % 7 and 9, so an
    // entry out of place can be recognised.
    static QByteArray Body(int count, int lines, const char *eol = "\r\n") {
        QByteArray b = QByteArray("JASC-PAL") + eol + "0100" + eol + QByteArray::number(count) + eol;
        for (int i = 0; i < lines; ++i)
            b += QByteArray::number(i % 256) + " " + QByteArray::number(i % 7) + " 9" + eol;
        return b;
    }
    void Load(const QString &path) {
        // The answer of the file dialog has to be queued before the click that opens the dialog.
        ui::DialogService::PushPath(path);
        ed->imgPalette_PAL_Click(0);
    }
    // Removes its folder when the fixture is destroyed, so each test starts with an empty one.
    QTemporaryDir dir;
};

TEST_F(CustomPaletteTest, FirstChartButtonMakesTheGreyRampAndSaveWritesItsLines) {
    EXPECT_FALSE(ed->picCustomPalette.Picture());
    ed->mnuPaletteSub_Click(1);
    // With neither a picture nor a file name this button also makes the grey scale, without a
    // click on the grey button.
    ed->imgGetColorChart_Click(2);
    ASSERT_TRUE(ed->picCustomPalette.Picture());
    EXPECT_EQ(ed->CustomPaletteRGB[0].R, 255);
    EXPECT_EQ(ed->CustomPaletteRGB[255].B, 0);
    // The ramp falls from white to black, entry i being 255 - i.
    EXPECT_EQ(ed->CustomPaletteRGB[10].G, 245);
    const QString path = dir.path() + QStringLiteral("/grey.pal");
    ui::DialogService::PushPath(path);
    ed->imgPalette_PAL_Click(1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    const QList<QByteArray> lines = all.split('\n');
    // Three header lines and 256 entries make 259; splitting at the last line end adds one empty
    // piece.
    ASSERT_EQ(lines.size(), 260); // 259 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "JASC-PAL\r");
    EXPECT_EQ(lines[1], "0100\r");
    EXPECT_EQ(lines[2], "256\r");
    EXPECT_EQ(lines[3], "255 255 255\r");
    EXPECT_EQ(lines[258], "000 000 000\r");
    EXPECT_TRUE(lines[259].isEmpty());
    // Every line, the last one included, ends with CR LF.
    EXPECT_EQ(all.count("\r\n"), 259);

    // Edited entries survive a round trip exactly.
    ed->CustomPaletteRGB[7] = {5, 10, 200};
    // 300 is no channel value, but the table and the file carry it unchanged. It is held to 255
    // later, when the colour is chosen.
    ed->CustomPaletteRGB[8] = {300, 0, 1};
    ui::DialogService::PushPath(path);
    ed->imgPalette_PAL_Click(1);
    const auto saved = ed->CustomPaletteRGB;
    // The grey scale overwrites the edited table, so the comparison below can succeed just by
    // reading the file.
    ed->imgPalette_PAL_Click(2);
    Load(path);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(ed->CustomPaletteRGB[size_t(i)].R, saved[size_t(i)].R) << i;
        EXPECT_EQ(ed->CustomPaletteRGB[size_t(i)].G, saved[size_t(i)].G) << i;
        EXPECT_EQ(ed->CustomPaletteRGB[size_t(i)].B, saved[size_t(i)].B) << i;
    }
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll().contains("\r\n005 010 200\r\n300 000 001\r\n"));
    EXPECT_EQ(ed->lblCustomPaletteFileName.Caption(), QStringLiteral("grey"));
    // A value above 255 counts as 255 when chosen.
    ed->picCustomPalette_MouseUp(1, 0, 0.5f, 1.5f);
    // Column 0, row 1 is entry 8 of a chart eight wide: (300, 0, 1) is taken as (255, 0, 1).
    EXPECT_EQ(ed->ColorToUse, 0x0100FF);
    // The grey button keeps the file's name.
    ed->imgPalette_PAL_Click(2);
    EXPECT_EQ(ed->lblCustomPaletteFileName.Caption(), QStringLiteral("grey"));
}

TEST_F(CustomPaletteTest, AcceptanceRulesOfTheLoad) {
    ed->imgPalette_PAL_Click(2);
    // The refused files each break one rule: the signature is case-sensitive and allows no
    // trailing blank, the count has to be there and lie in 1 to 256, and LF alone doesn't end a
    // line. Words after the count are tolerated.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"lower.pal", QByteArray("jasc-pal\r\n0100\r\n256\r\n1 2 3\r\n"), false},
        {"blank.pal", QByteArray("JASC-PAL \r\n0100\r\n256\r\n1 2 3\r\n"), false},
        {"zero.pal", Body(0, 3), false},
        {"big.pal", Body(257, 3), false},
        {"empty3.pal", QByteArray("JASC-PAL\r\n0100\r\n\r\n1 2 3\r\n"), false},
        {"lf.pal", Body(256, 3, "\n"), false},
        {"words.pal", QByteArray("JASC-PAL\r\n0100\r\n256 colours here\r\n1 2 3\r\n"), true},
        {"sixteen.pal", Body(16, 256), true},
    };
    for (const Case &k : cases) {
        // Back to the grey scale before each file, so that entry 0 is 255 and a refused load that
        // touched the table would show.
        ed->imgPalette_PAL_Click(2);
        ui::MsgBoxService::ClearLog();
        Load(Write(k.name, k.bytes));
        const bool refused = !ui::MsgBoxService::Log().empty();
        EXPECT_EQ(!refused, k.accepted) << k.name;
        if (refused) {
            EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("File format not recognized."))
                << k.name;
            EXPECT_EQ(ed->CustomPaletteRGB[0].R, 255) << k.name << ": the old palette stays";
        }
    }
    // "sixteen.pal" says 16 and holds 256 entry lines: all 256 are read.
    EXPECT_EQ(ed->CustomPaletteRGB[255].R, 255);
    // Entry 255 holds 255 and 255 % 7 = 3. In the grey scale it was black, so these values come
    // from the file.
    EXPECT_EQ(ed->CustomPaletteRGB[255].G, 255 % 7);
    EXPECT_EQ(ed->lblCustomPaletteFileName.Caption(), QStringLiteral("sixteen"));

    // Skipped lines leave their entry black and move nothing; a last line without CR LF is not read;
    // lines past 256 entries are ignored.
    QByteArray b = "JASC-PAL\r\n0100\r\n256\r\n1 1 1\r\n\r\n3 3\r\n4  4 4\r\n5 5 5 \r\n6 6 6\r\n";
    // The appended "7 7 7" has no line end and must not be read. The blank line, the two-number
    // line, the double blank and the trailing blank each use up an entry, 1 to 4, so "6 6 6" lands
    // at entry 5.
    Load(Write("gaps_and_a_long_name.pal", b + "7 7 7"));
    EXPECT_EQ(ed->CustomPaletteRGB[0].R, 1);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(ed->CustomPaletteRGB[size_t(i)].R, 0) << i;
    EXPECT_EQ(ed->CustomPaletteRGB[5].R, 6);
    EXPECT_EQ(ed->CustomPaletteRGB[6].R, 0);
    // A long name is cut to its first 12 characters and gets three dots; the extension is gone
    // before that.
    EXPECT_EQ(ed->lblCustomPaletteFileName.Caption(), QStringLiteral("gaps_and_a_l..."));
    Load(Write("long.pal", Body(256, 300)));
    EXPECT_EQ(ed->CustomPaletteRGB[255].R, 255);
    EXPECT_EQ(ed->CustomPaletteRGB[0].R, 0);
}

TEST_F(CustomPaletteTest, AFailedLoadOrSaveKeepsWhatWasThere) {
    ed->imgPalette_PAL_Click(2);
    const QString good = dir.path() + QStringLiteral("/keep.pal");
    ui::DialogService::PushPath(good);
    ed->imgPalette_PAL_Click(1);
    // Keeps the bytes of the good file, for comparison after the failed save at the end.
    const QByteArray before = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // An entry that is not a number after an accepted header: the old table, picture and label stay.
    ui::MsgBoxService::ClearLog();
    // The first entry is valid and the second isn't. Entry 0 must still be 255 afterwards, which
    // means that nothing of a file reaches the table unless all of it can be read.
    Load(Write("bad.pal", QByteArray("JASC-PAL\r\n0100\r\n256\r\n9 9 9\r\nx 1 2\r\n")));
    EXPECT_EQ(ed->CustomPaletteRGB[0].R, 255);
    EXPECT_EQ(ed->CustomPaletteRGB[1].R, 254);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("File format not recognized."));
    EXPECT_TRUE(ed->lblCustomPaletteFileName.Caption().isEmpty());
    // An empty file is passed over without a word.
    ui::MsgBoxService::ClearLog();
    Load(Write("empty.pal", QByteArray()));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    // A negative value counts as 0 when chosen.
    Load(Write("neg.pal", QByteArray("JASC-PAL\r\n0100\r\n256\r\n-5 300 7\r\n")));
    ed->picCustomPalette_MouseUp(1, 0, 0.2f, 0.2f);
    // -5 counts as 0 and 300 as 255, so the pick is RGB(0, 255, 7).
    EXPECT_EQ(ed->ColorToUse, 0x07FF00);
    // A save that cannot be written (its folder is a file) says so; the old file is as it was.
    ui::MsgBoxService::ClearLog();
    // A path below an ordinary file can't be created, which makes the save fail without any need
    // for special permissions.
    ui::DialogService::PushPath(good + QStringLiteral("/inside.pal"));
    ed->imgPalette_PAL_Click(1);
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Failed to save this file.\r\n") + good +
                                                       QStringLiteral("/inside.pal: Not a directory"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(CustomPaletteTest, LineCountReadsInBlocksAndCountsASplitPairOnce) {
    // A CR LF pair split across the 10,240-byte block boundary counts once; a CR alone counts not.
    QByteArray b(10239, 'x');
    // The 10239 filler bytes put the CR at the end of the first block and the LF at the start of
    // the second. With the pair at the end that makes two line ends, and the count is one more
    // than that: 3.
    b += "\r\nabc\rdef\r\n";
    EXPECT_EQ(frmQvIconEdit::CountFileLines(Write("split.txt", b)), 3);
    // LF alone ends no line, so the whole file counts as one.
    EXPECT_EQ(frmQvIconEdit::CountFileLines(Write("none.txt", QByteArray("a\nb\n"))), 1);
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "12\r\n";
    // 5000 lines of four bytes make 20,000 bytes, more than one block; the count is again the
    // pairs plus one.
    EXPECT_EQ(frmQvIconEdit::CountFileLines(Write("many.txt", many)), 5001);
}

TEST_F(CustomPaletteTest, RightClickChangesAnEntryAndCancelChangesNothing) {
    ed->imgPalette_PAL_Click(2);
    ed->TakeColor(0x123456);
    ui::DialogService::PushCancel();
    // Column 1, row 1 is entry 9, which is 255 - 9 = 246 in the grey scale.
    ed->picCustomPalette_MouseUp(2, 0, 1.5f, 1.5f);
    EXPECT_EQ(ed->ColorToUse, 0x123456);
    EXPECT_EQ(ed->CustomPaletteRGB[9].R, 246);
    ui::DialogService::PushColor(0x0000FF);
    ed->picCustomPalette_MouseUp(2, 0, 1.5f, 1.5f);
    // The accepted colour goes into the entry and becomes the colour to use as well.
    EXPECT_EQ(ed->CustomPaletteRGB[9].R, 255);
    EXPECT_EQ(ed->CustomPaletteRGB[9].G, 0);
    EXPECT_EQ(ed->ColorToUse, 0x0000FF);
    // Button 1 just picks: entry 0 is still the white of the grey scale.
    ed->picCustomPalette_MouseUp(1, 0, 0.5f, 0.5f);
    EXPECT_EQ(ed->ColorToUse, 0xFFFFFF);
}

} // namespace
