// The Unicode text window: the Unicode box's font choices and the render of its line.
#include "dialogs/text/frmQvTextPro3.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>

namespace {

// Lets the user type CJK text, pick its look and turn it into a picture and mask for the active
// document. Form_Load brings the remembered gTextPro3 settings into range and puts them on the
// controls and the text box; after that each handler writes its choice both to the box and to its
// setting. cmdProceed_Click draws the text in black on picTemp, crops it to the drawn pixels,
// colours it and hands it over. The mBusy flag keeps handlers quiet while Form_Load fills the
// lists, and gCancelFlag tells the opener how the window ended.
constexpr int32_t kWhite = 0xFFFFFF;

// The order matters: gTextPro3FontCharSet remembers a position in this list, not the character set
// number. Each item must keep its number within the first three characters, because LeadingNumber
// reads it from there.
const char *const kCharSets[] = {"1  Font Default",
                                 "128  Japanese   Shift-JIS",
                                 "129  Korean     Hangeul (Wansung)",
                                 "130  Korean     Johab",
                                 "134  Chinese    GB2312  Simplified  - PRC & Singapore",
                                 "135  Chinese    BIG5    Traditional - Taiwan & HK"};

// The number in the first three characters of a list's item.
int32_t LeadingNumber(const QString &inItem) {
    return inItem.left(3).trimmed().toInt();
}

} // namespace

// Builds the fixed layout and connects the events, but reads no remembered setting; Form_Load does
// that at each opening.
frmQvTextPro3::frmQvTextPro3()
    : TextWindow(QStringLiteral("frmQvTextPro3")), UniTextBox1(*this, QStringLiteral("UniTextBox1")),
      cboFontName(*this, QStringLiteral("cboFontName"), 2),
      cboFontCharSet(*this, QStringLiteral("cboFontCharSet"), 2),
      cboFontSize(*this, QStringLiteral("cboFontSize"), 2),
      cboTranslucentPercent(*this, QStringLiteral("cboTranslucentPercent"), 2),
      lblFontName(*this, QStringLiteral("lblFontName")),
      lblFontCharSet(*this, QStringLiteral("lblFontCharSet")),
      lblFontSize(*this, QStringLiteral("lblFontSize")),
      lblTranslucent(*this, QStringLiteral("lblTranslucent")),
      picTextColor(*this, QStringLiteral("picTextColor")),
      cmdTextColor(*this, QStringLiteral("cmdTextColor")),
      cmdSelectedColor(*this, QStringLiteral("cmdSelectedColor")),
      cmdBackColor(*this, QStringLiteral("cmdBackColor")), cmdProceed(*this, QStringLiteral("cmdProceed")),
      cmdCancel(*this, QStringLiteral("cmdCancel")), picTemp(*this, QStringLiteral("picTemp")),
      picText(*this, QStringLiteral("picText")), picTextMask(*this, QStringLiteral("picTextMask")) {
    setCaption(QStringLiteral("Chinese/Japanese/Korean Input"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The window's own size is in twips, so the wanted 480 x 300 pixels are multiplied up, while
    // the controls below are placed in pixels.
    setWidth(ui::Screen::TwipsPerPixelX() * 480);
    setHeight(ui::Screen::TwipsPerPixelY() * 300);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    lblRemarks.Add(1, *this).setCaption(
        QStringLiteral("Input text / characters from clipboard, keyboard or a writing device:"));
    lblRemarks(1).Move(12, 8, 456, 16);
    // The box size is given in twips and divided down to pixels: at 15 twips per pixel it is 457 x
    // 77, so the box ends at y = 105, just above the next remark at 110.
    UniTextBox1.Move(12, 28, 6855 / tx, 1155 / ty);
    lblRemarks.Add(0, *this).setCaption(
        QStringLiteral("(Relevant character set must be available in system)"));
    lblRemarks(0).Move(12, 110, 456, 16);
    lblFontName.setCaption(QStringLiteral("Font Name"));
    lblFontName.Move(12, 136, 80, 18);
    cboFontName.Move(96, 134, 160, 22);
    lblFontCharSet.setCaption(QStringLiteral("Font CharSet"));
    lblFontCharSet.Move(12, 164, 80, 18);
    cboFontCharSet.Move(96, 162, 372, 22);
    lblFontSize.setCaption(QStringLiteral("Font Size"));
    lblFontSize.Move(266, 136, 60, 18);
    cboFontSize.Move(330, 134, 60, 22);
    // Index 0 is bold, 1 italic and 2 underline, the order Form_Load and imgFontStyle_Click rely
    // on. The buttons stand 24 pixels apart, at x = 398, 422 and 446.
    for (int16_t i = 0; i < 3; ++i) {
        ui::Image &b = imgFontStyle.Add(i, *this);
        b.setBorderStyle(1);
        b.setAppearance(0);
        b.setPicture(textwin::StyleButtonPicture(i));
        b.Move(398 + 24 * i, 134, 22, 22);
    }
    lblTranslucent.setCaption(QStringLiteral("Opacity (%)"));
    lblTranslucent.Move(12, 194, 80, 18);
    cboTranslucentPercent.Move(96, 192, 60, 22);
    picTextColor.Move(170, 192, 22, 22);
    cmdTextColor.setCaption(QStringLiteral("Color"));
    cmdTextColor.setToolTipText(QStringLiteral("Color dialog"));
    cmdTextColor.Move(198, 192, 60, 22);
    cmdSelectedColor.setCaption(QStringLiteral("Selected"));
    cmdSelectedColor.setToolTipText(QStringLiteral("Current Selected Color on main screen"));
    cmdSelectedColor.Move(262, 192, 70, 22);
    cmdBackColor.setCaption(QStringLiteral("Background"));
    cmdBackColor.setToolTipText(
        QStringLiteral("Color dialog (to change background to make text visible here only)"));
    cmdBackColor.Move(336, 192, 90, 22);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cmdCancel.Move(276, 250, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    cmdProceed.setToolTipText(QStringLiteral("Transfer typed text to image"));
    cmdProceed.Move(376, 250, 90, 28);
    for (ui::PictureBox *b : {&picTemp, &picText, &picTextMask})
        textwin::MakeWorkSurface(*b);

    cboFontName.Click.connect([this] { cboFontName_Click(); });
    cboFontCharSet.Click.connect([this] { cboFontCharSet_Click(); });
    cboFontSize.Click.connect([this] { cboFontSize_Click(); });
    // One handler serves the three style buttons and receives the index of the one clicked.
    imgFontStyle.connect(&ui::Control::Click, [this](int16_t i) { imgFontStyle_Click(i); });
    cboTranslucentPercent.Click.connect([this] { cboTranslucentPercent_Click(); });
    cmdTextColor.Click.connect([this] { cmdTextColor_Click(); });
    cmdSelectedColor.Click.connect([this] { cmdSelectedColor_Click(); });
    cmdBackColor.Click.connect([this] { cmdBackColor_Click(); });
    picTextColor.Click.connect([this] { picTextColor_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

// Nearly every handler ends here, so typing can go on in the text box straight after a setting is
// changed.
void frmQvTextPro3::FocusBox() {
    UniTextBox1.SetFocus();
    UniTextBox1.doSetFocus();
}

void frmQvTextPro3::Form_Load() {
    // Choosing a list item from code raises Click too. Without this flag the handlers would write
    // settings back and move the focus while the lists are still half filled.
    mBusy = true;
    // The opener acts on the flag: it starts as "nothing handed over yet" at every opening.
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    cboFontName.Clear();
    cboFontName.AddItem(QStringLiteral("Arial Unicode MS"));
    cboFontName.AddItem(QStringLiteral("SimSun"));
    // Out-of-range remembered values are replaced by a default before they select an item; the
    // character set, size and colours below follow the same rule.
    if (gTextPro3FontName < 0 || gTextPro3FontName > 1)
        gTextPro3FontName = 0;
    cboFontName.setListIndex(gTextPro3FontName);
    cboFontCharSet.Clear();
    for (const char *c : kCharSets)
        cboFontCharSet.AddItem(QString::fromLatin1(c));
    // Position 4 is the item for character set 134.
    if (gTextPro3FontCharSet < 0 || gTextPro3FontCharSet > 5)
        gTextPro3FontCharSet = 4;
    cboFontCharSet.setListIndex(gTextPro3FontCharSet);
    cboFontSize.Clear();
    // Item i stands for size i + 7, so the default position 3 is size 10 and the last position,
    // 57, is size 64.
    for (int i = 7; i <= 64; ++i)
        cboFontSize.AddItem(QString::number(i));
    if (gTextPro3FontSize < 0 || gTextPro3FontSize >= cboFontSize.ListCount())
        gTextPro3FontSize = 3;
    cboFontSize.setListIndex(gTextPro3FontSize);
    textwin::FillOpacityList(cboTranslucentPercent, gTextPro3Translucency);
    // Only 24-bit colours are accepted; a negative or larger value becomes black here, and white
    // for the background below.
    if (gTextPro3Color < 0 || gTextPro3Color > 0xFFFFFF)
        gTextPro3Color = 0;
    mTextColor = gTextPro3Color;
    picTextColor.setBackColor(mTextColor);
    UniTextBox1.setForeColor(mTextColor);
    if (gTextPro3BackColor < 0 || gTextPro3BackColor > 0xFFFFFF)
        gTextPro3BackColor = kWhite;
    mBackColor = gTextPro3BackColor;
    UniTextBox1.setBackColor(mBackColor);
    // The button's appearance is the window's only record of a style: 1 means on. It must be set
    // before the StyleOn calls below, which read it back.
    imgFontStyle(0).setAppearance(gTextPro3Bold == 1 ? 1 : 0);
    imgFontStyle(1).setAppearance(gTextPro3Italic == 1 ? 1 : 0);
    imgFontStyle(2).setAppearance(gTextPro3Underline == 1 ? 1 : 0);
    // The box takes the face by its list position, not by its name, so the order of the items
    // added above counts.
    UniTextBox1.setFont(cboFontName.ListIndex());
    UniTextBox1.setFontCharSet(LeadingNumber(cboFontCharSet.Text()));
    UniTextBox1.setFontSize(cboFontSize.Text().toInt());
    UniTextBox1.setFontBold(StyleOn(0));
    UniTextBox1.setFontItalic(StyleOn(1));
    UniTextBox1.setFontUnderLine(StyleOn(2));
    // Needs both colours already set, and may replace the background if they are equal.
    SeparateColors();
    UniTextBox1.setText(gTextPro3LastText);
    // With the tab stops off, the Tab key does not lead to these controls; they are worked with
    // the mouse and the focus stays with the text.
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &cboFontName, &cboFontCharSet, &cboFontSize, &cboTranslucentPercent, &picTextColor,
             &cmdTextColor, &cmdSelectedColor, &cmdBackColor, &cmdProceed, &cmdCancel})
        c->setTabStop(false);
    mBusy = false;
}

void frmQvTextPro3::Form_Activate() {
    // mBusy is false by now, so this stores the opacity shown in the list as the current setting.
    cboTranslucentPercent_Click();
    FocusBox();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Keeps the text visible in the box: if both colours are equal, the background gives way, never
// the text colour. Callers have already given the box mBackColor, so white on white turns blue
// (0xFF0000), and any other equal pair turns the background white, which then differs from the
// text. The background serves the box only and does not reach the rendered picture.
void frmQvTextPro3::SeparateColors() {
    if (mTextColor == mBackColor) {
        mBackColor = UniTextBox1.BackColor() == kWhite ? 0xFF0000 : kWhite;
        gTextPro3BackColor = mBackColor;
    }
    UniTextBox1.setBackColor(mBackColor);
}

void frmQvTextPro3::cboFontName_Click() {
    if (mBusy)
        return;
    const QString name = cboFontName.Text();
    // Checked before anything is stored, so a missing face changes neither the setting nor the
    // box.
    if (!textwin::FaceAvailable(name)) {
        ui::MsgBox(name + QStringLiteral(" not available in system."), ui::vbOKOnly, kTitle);
        return;
    }
    gTextPro3FontName = int16_t(cboFontName.ListIndex());
    UniTextBox1.setFont(cboFontName.ListIndex());
    FocusBox();
}

void frmQvTextPro3::cboFontCharSet_Click() {
    if (mBusy)
        return;
    gTextPro3FontCharSet = int16_t(cboFontCharSet.ListIndex());
    UniTextBox1.setFontCharSet(LeadingNumber(cboFontCharSet.Text()));
    FocusBox();
}

void frmQvTextPro3::cboFontSize_Click() {
    if (mBusy)
        return;
    gTextPro3FontSize = int16_t(cboFontSize.ListIndex());
    UniTextBox1.setFontSize(cboFontSize.Text().toInt());
    FocusBox();
}

void frmQvTextPro3::imgFontStyle_Click(int16_t Index) {
    if (mBusy || Index < 0 || Index > 2)
        return;
    ui::Image &b = imgFontStyle(Index);
    // The button is flipped first and StyleOn then reads the new state, so button, setting and box
    // agree.
    b.setAppearance(b.Appearance() == 1 ? 0 : 1);
    const bool on = StyleOn(Index);
    if (Index == 0) {
        gTextPro3Bold = on ? 1 : 0;
        UniTextBox1.setFontBold(on);
    } else if (Index == 1) {
        gTextPro3Italic = on ? 1 : 0;
        UniTextBox1.setFontItalic(on);
    } else {
        gTextPro3Underline = on ? 1 : 0;
        UniTextBox1.setFontUnderLine(on);
    }
    FocusBox();
}

void frmQvTextPro3::cboTranslucentPercent_Click() {
    if (mBusy)
        return;
    gTextPro3Translucency = int16_t(cboTranslucentPercent.Text().toInt());
    FocusBox();
}

// Shared by the color dialog and the main window's swatch. SeparateColors runs after mTextColor
// has changed, since the new colour may match the background.
void frmQvTextPro3::SetTextColorChoice(int32_t inColor) {
    mTextColor = inColor;
    UniTextBox1.setForeColor(inColor);
    picTextColor.setBackColor(inColor);
    gTextPro3Color = inColor;
    SeparateColors();
    FocusBox();
}

void frmQvTextPro3::cmdTextColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    // A negative answer means no colour was chosen; the old one stays.
    if (c < 0) {
        FocusBox();
        return;
    }
    SetTextColorChoice(c);
}

void frmQvTextPro3::cmdSelectedColor_Click() {
    if (mBusy)
        return;
    SetTextColorChoice(MainWindowHost().SwatchColor(0));
}

void frmQvTextPro3::cmdBackColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusBox();
        return;
    }
    mBackColor = c;
    gTextPro3BackColor = c;
    UniTextBox1.setBackColor(c);
    // The picked background can equal the text colour: red picked under red text ends as white,
    // and the setting is corrected with it.
    SeparateColors();
    FocusBox();
}

void frmQvTextPro3::picTextColor_Click() {
    FocusBox();
}

void frmQvTextPro3::cmdCancel_Click() {
    // Set before Unload, so the flag is ready when the opener goes on.
    gCancelFlag = -1;
    Unload();
}

void frmQvTextPro3::cmdProceed_Click() {
    if (mBusy)
        return;
    const QString text = UniTextBox1.Text();
    // Used for blank input and for text that leaves no pixel; the window stays open in both cases.
    auto refuse = [&] {
        ui::MsgBox(QStringLiteral("No text in first textbox yet"), ui::vbOKOnly, kTitle);
        FocusBox();
    };
    // A text of blanks only draws nothing: refused like an empty box.
    if (text.trimmed().isEmpty()) {
        refuse();
        return;
    }
    SeparateColors();
    picTemp.setPicture(nullptr);
    // Slightly larger than the box's client area, which leaves room for the drawing offset of 1
    // pixel.
    SizePictureBoxClient(picTemp, UniTextBox1.ScaleWidthPx() + 2, UniTextBox1.ScaleHeightPx() + 6);
    ui::DoEvents();
    UniTextBox1.CreateCustomFont(picTemp);
    const gdi::HDC dc = picTemp.hDC();
    // Drawn black whatever the chosen colour, so that white text can also be told from the white
    // ground when the bounds are searched; the real colour comes later.
    gdi::SetTextColor(dc, 0);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    UniTextBox1.doPrint(text, dc, 1, 1, int32_t(picTemp.ScaleWidth()), int32_t(picTemp.ScaleHeight()));
    textwin::KeepDrawing(picTemp);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    GetContentBounds(picTemp, left, top, right, bottom, kWhite);
    // The bounds are inclusive, hence the + 1: ink from column 5 to 44 is 40 wide.
    const int32_t w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0) {
        // Characters the face draws no pixel of: nothing to place.
        picTemp.setPicture(nullptr);
        refuse();
        return;
    }
    // Two free pixels on each side: 40 wide ink gives a 44 wide picture, with the ink copied to x
    // = 2.
    const int32_t W = w + 4, H = h + 4;
    SizePictureBoxClient(picText, W, H);
    textwin::FillBox(picText, kWhite);
    gdi::BitBlt(picText.hDC(), 2, 2, w, h, picTemp.hDC(), left, top, gdi::SRCCOPY);
    picTemp.setPicture(nullptr);
    SizePictureBoxClient(picTextMask, W, H);
    textwin::FillBox(picTextMask, kWhite);
    // White text is written as 0xFFEEFF, so the picture holds no pure white. gTextPro3Color is not
    // touched and still remembers white.
    if (mTextColor == kWhite)
        mTextColor = 0xFFEEFF;
    const textwin::BoxPixels tp = textwin::MapBox(picText), mp = textwin::MapBox(picTextMask);
    if (tp.ok() && mp.ok()) {
        const uint32_t text32 = textwin::ToWord(mTextColor);
        // The loop stays within the smallest of the wanted and the mapped sizes, so it cannot run
        // past either surface.
        const int32_t ww = std::min({W, tp.w, mp.w}), hh = std::min({H, tp.h, mp.h});
        for (int32_t y = 0; y < hh; ++y) {
            uint32_t *t = tp.row(y), *k = mp.row(y);
            for (int32_t x = 0; x < ww; ++x) {
                // Each pixel that is not pure white becomes the full text colour, so no blended
                // edge shades survive. Ground turns black in the picture and stays white in the
                // mask; text pixels are black in the mask.
                if ((t[x] & 0xFFFFFF) == 0xFFFFFF) {
                    t[x] = 0xFF000000u;
                } else {
                    t[x] = text32;
                    k[x] = 0xFF000000u;
                }
            }
        }
    }
    ui::DoEvents();
    // On failure the window stays open with its text, and the last text and the flag are not
    // updated.
    if (!textwin::HandOverOrSay(picText, picTextMask, 0)) {
        FocusBox();
        return;
    }
    gTextPro3LastText = text;
    gCancelFlag = 0;
    Unload();
}
