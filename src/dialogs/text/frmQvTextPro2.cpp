// The multi-line text window: the box in the render's face, the six-line limit, the line slots
// and the render of the slots into the text picture and mask.
#include "dialogs/text/frmQvTextPro2.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basNoContextMenu.h"
#include "core/basGlobals.h"
#include "platform/gdi/FontFaces.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/TextBoxLines.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

int32_t ListNumber(const ui::ComboBox &inList) {
    return int32_t(std::nearbyint(inList.Text().trimmed().toDouble()));
}

// The code of a character in the ANSI code page (a character it lacks is "?").
int AnsiCode(QChar c) {
    const QByteArray b = sys::ToCp1252(QString(c));
    return b.isEmpty() ? 0 : uint8_t(b[0]);
}

} // namespace

frmQvTextPro2::frmQvTextPro2()
    : TextWindow(QStringLiteral("frmQvTextPro2")), txbWrite(*this, QStringLiteral("txbWrite"), true),
      cboFontName(*this, QStringLiteral("cboFontName"), 2),
      cboFontSize(*this, QStringLiteral("cboFontSize"), 2),
      cboLineSpacing(*this, QStringLiteral("cboLineSpacing"), 2),
      lblLineSpacing(*this, QStringLiteral("lblLineSpacing")),
      cboMargin(*this, QStringLiteral("cboMargin"), 2), lblMargin(*this, QStringLiteral("lblMargin")),
      cboTranslucentPercent(*this, QStringLiteral("cboTranslucentPercent"), 2),
      lblTranslucent(*this, QStringLiteral("lblTranslucent")),
      ckbSuspendClearType(*this, QStringLiteral("ckbSuspendClearType")),
      picTextColor(*this, QStringLiteral("picTextColor")),
      cmdTextColor(*this, QStringLiteral("cmdTextColor")),
      cmdSelectedColor(*this, QStringLiteral("cmdSelectedColor")),
      cmdBackColor(*this, QStringLiteral("cmdBackColor")), cmdProceed(*this, QStringLiteral("cmdProceed")),
      cmdCancel(*this, QStringLiteral("cmdCancel")), lblRemarks(*this, QStringLiteral("lblRemarks")),
      picText(*this, QStringLiteral("picText")), picTextMask(*this, QStringLiteral("picTextMask")) {
    setCaption(QStringLiteral("WYSIWYG multi-line text entry"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * 540);
    setHeight(ui::Screen::TwipsPerPixelY() * 380);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    txbWrite.Move(12, 12, 7635 / tx, 2625 / ty);
    ui::SetTextBoxVerticalBar(txbWrite, true);
    cboFontName.Move(12, 200, 200, 22);
    cboFontSize.Move(218, 200, 60, 22);
    for (int16_t i = 0; i < 3; ++i) {
        ui::Image &b = imgFontStyle.Add(i, *this);
        b.setBorderStyle(1);
        b.setAppearance(0);
        b.setPicture(textwin::StyleButtonPicture(i));
        b.Move(286 + 28 * i, 200, 22, 22);
    }
    picTextColor.Move(380, 200, 22, 22);
    cmdTextColor.setCaption(QStringLiteral("Color"));
    cmdTextColor.setToolTipText(QStringLiteral("Color dialog"));
    cmdTextColor.Move(406, 200, 56, 22);
    cmdSelectedColor.setCaption(QStringLiteral("Selected"));
    cmdSelectedColor.setToolTipText(QStringLiteral("Current Selected Color on main screen"));
    cmdSelectedColor.Move(466, 200, 62, 22);
    lblLineSpacing.setCaption(QStringLiteral("Line Spacing"));
    lblLineSpacing.Move(12, 234, 90, 18);
    cboLineSpacing.Move(104, 232, 90, 22);
    lblMargin.setCaption(QStringLiteral("Margin for text region"));
    lblMargin.Move(204, 234, 140, 18);
    cboMargin.Move(346, 232, 50, 22);
    lblTranslucent.setCaption(QStringLiteral("Opacity (%)"));
    lblTranslucent.Move(12, 264, 90, 18);
    cboTranslucentPercent.Move(104, 262, 60, 22);
    ckbSuspendClearType.setCaption(QStringLiteral("Suspend antialiasing if any"));
    ckbSuspendClearType.Move(204, 262, 200, 22);
    cmdBackColor.setCaption(QStringLiteral("Background"));
    cmdBackColor.setToolTipText(
        QStringLiteral("Color dialog (to change background to make text visible here only)"));
    cmdBackColor.Move(430, 232, 98, 22);
    lblRemarks.setWordWrap(true);
    lblRemarks.Move(12, 292, 380, 80);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);
    cmdCancel.Move(430, 300, 98, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    cmdProceed.setToolTipText(QStringLiteral("Transfer typed text to image"));
    cmdProceed.Move(430, 336, 98, 28);
    textwin::MakeWorkSurface(picText);
    textwin::MakeWorkSurface(picTextMask);

    txbWrite.Change.connect([this] { txbWrite_Change(); });
    txbWrite.KeyPress.connect([this](int16_t &k) { txbWrite_KeyPress(k); });
    cboFontName.Click.connect([this] { cboFontName_Click(); });
    cboFontSize.Click.connect([this] { cboFontSize_Click(); });
    imgFontStyle.connect(&ui::Control::Click, [this](int16_t i) { imgFontStyle_Click(i); });
    cboLineSpacing.Click.connect([this] { cboLineSpacing_Click(); });
    cboMargin.Click.connect([this] { cboMargin_Click(); });
    ckbSuspendClearType.Click.connect([this] { ckbSuspendClearType_Click(); });
    cboTranslucentPercent.Click.connect([this] { cboTranslucentPercent_Click(); });
    cmdTextColor.Click.connect([this] { cmdTextColor_Click(); });
    cmdSelectedColor.Click.connect([this] { cmdSelectedColor_Click(); });
    cmdBackColor.Click.connect([this] { cmdBackColor_Click(); });
    picTextColor.Click.connect([this] { picTextColor_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

void frmQvTextPro2::FocusBox() {
    if (txbWrite.Visible() && txbWrite.Enabled())
        txbWrite.SetFocus();
}

void frmQvTextPro2::Form_Load() {
    mBusy = true;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    lblRemarks.setCaption(
        QStringLiteral("(1)   Max text lines as they appear in textbox are limited to ") +
        QString::number(kMaxLines) + QStringLiteral(", ") +
        QStringLiteral("including blank lines if any.    (2)   Any excess,  e.g.  resulting ") +
        QStringLiteral("from change of font, will be truncated.    (3)  You may use default ") +
        QStringLiteral("auto-wrap or carriage return to break lines."));
    if (gTextPro2SuspendClearType == 0 || gTextPro2SuspendClearType == 1) {
        ckbSuspendClearType.setValue(gTextPro2SuspendClearType);
    } else {
        ckbSuspendClearType.setValue(1);
        gTextPro2SuspendClearType = -1;
    }
    textwin::FillOpacityList(cboTranslucentPercent, gTextPro2Translucency);
    if (gTextPro2Color < 0 || gTextPro2Color > 0xFFFFFF)
        gTextPro2Color = 0;
    mTextColor = gTextPro2Color;
    picTextColor.setBackColor(mTextColor);
    if (gTextPro2BackColor < 0 || gTextPro2BackColor > 0xFFFFFF)
        gTextPro2BackColor = kWhite;
    mBackColor = gTextPro2BackColor;
    txbWrite.setBackColor(mBackColor);
    txbWrite.setText(gTextPro2LastText.isEmpty() ? QStringLiteral("Enter your text") : gTextPro2LastText);

    cboFontName.Clear();
    for (const QString &f : gdi::InstalledFontFaces())
        cboFontName.AddItem(f);
    if (cboFontName.ListCount() > 0) {
        if (gTextPro2FontName < 0 || gTextPro2FontName >= cboFontName.ListCount()) {
            gTextPro2FontName = 0;
            for (int32_t i = 0; i < cboFontName.ListCount(); ++i)
                if (cboFontName.List(i) == QLatin1String("Arial")) {
                    gTextPro2FontName = int16_t(i);
                    break;
                }
        }
        cboFontName.setListIndex(gTextPro2FontName);
    }
    cboFontSize.Clear();
    for (int i = 7; i <= 26; ++i)
        cboFontSize.AddItem(QString::number(i));
    if (gTextPro2FontSize < 0 || gTextPro2FontSize >= cboFontSize.ListCount())
        gTextPro2FontSize = 3;
    cboFontSize.setListIndex(gTextPro2FontSize);
    cboLineSpacing.Clear();
    for (const char *s : {"Minimum", "Small", "Medium", "Large", "Extra"})
        cboLineSpacing.AddItem(QString::fromLatin1(s));
    if (gTextPro2LineSpacing < 0 || gTextPro2LineSpacing > 4)
        gTextPro2LineSpacing = 1;
    cboLineSpacing.setListIndex(gTextPro2LineSpacing);
    cboMargin.Clear();
    for (int i = 1; i <= 6; ++i)
        cboMargin.AddItem(QString::number(i));
    if (gTextPro2Margin < 0 || gTextPro2Margin > 5)
        gTextPro2Margin = 0;
    cboMargin.setListIndex(gTextPro2Margin);
    imgFontStyle(0).setAppearance(gTextPro2Bold == 1 ? 1 : 0);
    imgFontStyle(1).setAppearance(gTextPro2Italic == 1 ? 1 : 0);
    imgFontStyle(2).setAppearance(gTextPro2Underline == 1 ? 1 : 0);
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &txbWrite, &cboFontName, &cboFontSize, &cboLineSpacing, &cboMargin, &cboTranslucentPercent,
             &ckbSuspendClearType, &picTextColor, &cmdTextColor, &cmdSelectedColor, &cmdBackColor,
             &cmdProceed, &cmdCancel})
        c->setTabStop(false);
    ApplyEntryStyle();
    mBusy = false;
}

void frmQvTextPro2::Form_Activate() {
    if (gImageWidth <= 0 || gImageHeight <= 0) {
        Unload();
        return;
    }
    ApplyEntryStyle();
    FocusBox();
    cboTranslucentPercent_Click();
    if (!contextMenuOff_) {
        DisableContextMenu(txbWrite.widget());
        contextMenuOff_ = true;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvTextPro2::Form_Unload(int16_t &) {
    if (contextMenuOff_)
        RestoreContextMenu(txbWrite.widget());
    contextMenuOff_ = false;
    mLineSlots.clear();
}

void frmQvTextPro2::ApplyEntryStyle() {
    if (mTextColor == mBackColor) {
        mBackColor = mBackColor == kWhite ? 0xFF0000 : kWhite;
        gTextPro2BackColor = mBackColor;
    }
    txbWrite.setBackColor(mBackColor);
    txbWrite.setForeColor(mTextColor);
    QFont f(gdi::FontFamilyFor(cboFontName.Text()));
    f.setPointSize(std::max(1, ListNumber(cboFontSize)));
    f.setBold(StyleOn(0));
    f.setItalic(StyleOn(1));
    f.setUnderline(StyleOn(2));
    txbWrite.setFont(f);
}

void frmQvTextPro2::txbWrite_Change() {
    if (mBusy)
        return;
    if (ui::TextBoxLineCount(txbWrite) > kMaxLines) {
        QString t = txbWrite.Text();
        while (!t.isEmpty() && ui::TextBoxLineCount(txbWrite) > kMaxLines) {
            t.chop(1);
            // A line break goes whole, never half of its CR LF.
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            const bool busy = mBusy;
            mBusy = true;
            txbWrite.setText(t);
            mBusy = busy;
        }
        if (!t.isEmpty()) {
            txbWrite.setSelStart(int32_t(t.size()) - 1);
            txbWrite.setSelLength(0);
        }
    }
    gTextPro2LastText = txbWrite.Text();
}

void frmQvTextPro2::txbWrite_KeyPress(int16_t &KeyAscii) {
    if (mBusy)
        return;
    if (KeyAscii == 13 && ui::TextBoxLineCount(txbWrite) >= kMaxLines)
        KeyAscii = 0;
}

void frmQvTextPro2::cboFontName_Click() {
    if (mBusy)
        return;
    const QString name = cboFontName.Text();
    if (!textwin::FaceAvailable(name)) {
        ui::MsgBox(name + QStringLiteral(" not available in system."), ui::vbOKOnly, kTitle);
        return;
    }
    ApplyEntryStyle();
    FocusBox();
    gTextPro2FontName = int16_t(cboFontName.ListIndex());
    txbWrite_Change();
}

void frmQvTextPro2::cboFontSize_Click() {
    if (mBusy)
        return;
    ApplyEntryStyle();
    FocusBox();
    gTextPro2FontSize = int16_t(cboFontSize.ListIndex());
    txbWrite_Change();
}

void frmQvTextPro2::imgFontStyle_Click(int16_t Index) {
    if (mBusy || Index < 0 || Index > 2)
        return;
    ui::Image &b = imgFontStyle(Index);
    b.setAppearance(b.Appearance() == 1 ? 0 : 1);
    (Index == 0 ? gTextPro2Bold : Index == 1 ? gTextPro2Italic : gTextPro2Underline) = StyleOn(Index) ? 1 : 0;
    ApplyEntryStyle();
    txbWrite_Change();
}

void frmQvTextPro2::cboLineSpacing_Click() {
    if (mBusy)
        return;
    txbWrite_Change();
    gTextPro2LineSpacing = int16_t(cboLineSpacing.ListIndex());
    FocusBox();
}

void frmQvTextPro2::cboMargin_Click() {
    if (mBusy)
        return;
    gTextPro2Margin = int16_t(cboMargin.ListIndex());
    FocusBox();
}

void frmQvTextPro2::ckbSuspendClearType_Click() {
    if (mBusy)
        return;
    txbWrite_Change();
    gTextPro2SuspendClearType = ckbSuspendClearType.Value() == 1 ? 1 : 0;
}

void frmQvTextPro2::cboTranslucentPercent_Click() {
    if (mBusy)
        return;
    FocusBox();
    gTextPro2Translucency = int16_t(ListNumber(cboTranslucentPercent));
}

void frmQvTextPro2::SetTextColorChoice(int32_t inColor) {
    mTextColor = inColor;
    picTextColor.setBackColor(inColor);
    gTextPro2Color = inColor;
    ApplyEntryStyle();
}

void frmQvTextPro2::cmdTextColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusBox();
        return;
    }
    SetTextColorChoice(c);
}

void frmQvTextPro2::cmdSelectedColor_Click() {
    if (mBusy)
        return;
    SetTextColorChoice(MainWindowHost().SwatchColor(0));
    FocusBox();
}

void frmQvTextPro2::cmdBackColor_Click() {
    if (mBusy)
        return;
    const int32_t c = textwin::AskColor(*this);
    if (c < 0) {
        FocusBox();
        return;
    }
    mBackColor = c;
    gTextPro2BackColor = c;
    txbWrite.setBackColor(c);
    ApplyEntryStyle();
}

void frmQvTextPro2::picTextColor_Click() {
    FocusBox();
}

void frmQvTextPro2::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

void frmQvTextPro2::cmdProceed_Click() {
    if (mBusy)
        return;
    mBusy = true;
    cmdProceed.setEnabled(false);
    cmdCancel.setEnabled(false);
    auto fail = [&](const QString &msg) {
        ui::MsgBox(msg, ui::vbOKOnly, kTitle);
        mBusy = false;
        cmdProceed.setEnabled(true);
        cmdCancel.setEnabled(true);
        FocusBox();
    };
    // Blanks off both ends, then every character outside 33..127 of the code page at either end.
    QString t = txbWrite.Text();
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (t.isEmpty()) {
        fail(QStringLiteral("No text entered yet"));
        return;
    }
    auto outside = [](QChar c) {
        const int a = AnsiCode(c);
        return a < 33 || a > 127;
    };
    while (!t.isEmpty() && outside(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && outside(t.back()))
        t.chop(1);
    txbWrite.setText(t);
    if (t.isEmpty()) {
        fail(QStringLiteral("No text entered yet"));
        return;
    }
    if (!FormLineSlots()) {
        fail(QStringLiteral("Failed to form line slots."));
        return;
    }
    ApplyEntryStyle();
    if (!RenderTextLines()) {
        fail(QStringLiteral("Failed to write text, probably the text is too long/size too big"));
        return;
    }
    if (!textwin::HandOverOrSay(picText, picTextMask, 0)) {
        mBusy = false;
        cmdProceed.setEnabled(true);
        cmdCancel.setEnabled(true);
        FocusBox();
        return;
    }
    gTextPro2LastText = txbWrite.Text();
    mBusy = false;
    gCancelFlag = 0;
    Unload();
}

bool frmQvTextPro2::FormLineSlots() {
    const int32_t n = ui::TextBoxLineCount(txbWrite);
    if (n < 1)
        return false;
    const QString text = txbWrite.Text();
    const int32_t len = int32_t(text.size());
    mLineSlots.assign(size_t(n), QString());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t s = std::clamp(ui::TextBoxLineIndex(txbWrite, i), 0, len);
        const int32_t next = i + 1 < n ? ui::TextBoxLineIndex(txbWrite, i + 1) : -1;
        int32_t e = next < 0 ? len : std::clamp(next, s, len);
        // The character before the next line is its separator (the line feed of a hard break or
        // the blank the box wrapped at) and is left out; a line broken inside a word has none and
        // keeps its last character.
        if (next >= 0 && e > s) {
            const QChar sep = text.at(e - 1);
            if (sep == QLatin1Char('\n') || sep == QLatin1Char(' '))
                --e;
        }
        if (e - s <= 0)
            continue;
        QString slot = text.mid(s, e - s);
        if (slot.endsWith(QLatin1Char('\r')))
            slot.chop(1);
        mLineSlots[size_t(i)] = slot.isEmpty() ? QStringLiteral(" ") : slot;
    }
    return true;
}

void frmQvTextPro2::FillLogFont() {
    gdi::LOGFONT lf;
    lf.lfHeight = textwin::PointSizeHeight(ListNumber(cboFontSize));
    lf.lfWeight = StyleOn(0) ? 700 : 0;
    lf.lfItalic = StyleOn(1) ? 1 : 0;
    lf.lfUnderline = StyleOn(2) ? 1 : 0;
    lf.lfCharSet = 1;
    lf.lfQuality = gWinVersion < 7 ? 0 : 3;
    lf.lfFaceName = textwin::FaceNameOfRecord(cboFontName.Text());
    mLogFont = lf;
}

bool frmQvTextPro2::RenderTextLines() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    struct Pointer {
        ~Pointer() { ui::Screen::setMousePointer(ui::vbDefault); }
    } pointer;
    const int32_t m = ListNumber(cboMargin);
    const int32_t d = std::max(0, cboLineSpacing.ListIndex());
    const int32_t c = mTextColor == kWhite ? 0xFF0000 : mTextColor;
    const bool crisp = ckbSuspendClearType.Value() == 1;
    // Both drawings use the box's face and size; the quality decides the glyphs' edges.
    FillLogFont();
    gdi::LOGFONT lf = mLogFont;
    if (!crisp)
        lf.lfQuality = 0;
    const gdi::HDC dc = picText.hDC();
    const gdi::HFONT font = gdi::CreateFontIndirect(lf);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    auto extent = [&](const QString &s) {
        gdi::SIZE z;
        gdi::GetTextExtentPoint32(picText.hDC(), s, &z);
        return z;
    };
    std::vector<QString> drawn;
    for (const QString &slot : mLineSlots)
        drawn.push_back(textwin::ThroughAnsi(slot));
    int32_t w = 0, h = 0;
    const gdi::SIZE X = extent(QStringLiteral("X"));
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == QLatin1String(" ")) {
            h += X.cy;
            if (w == 0)
                w = X.cx;
        } else {
            const gdi::SIZE z = extent(drawn[i]);
            h += z.cy;
            w = std::max(w, z.cx);
        }
        if (i + 1 < drawn.size())
            h += d;
    }
    int32_t W = std::min(w + 2 * m, 2000), H = std::min(h + 2 * m, 2000);
    if (int64_t(W) * H > 3000000) {
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(font);
        return false;
    }
    SizePictureBoxClient(picText, W, H);
    {
        const gdi::HDC pdc = picText.hDC();
        gdi::SelectObject(pdc, font);
        gdi::SetBkMode(pdc, gdi::TRANSPARENT);
        gdi::SetTextColor(pdc, gdi::COLORREF(c));
        int32_t y = m;
        for (const QString &s : drawn) {
            gdi::TextOut(pdc, m, y, s);
            y += (crisp ? X.cy : extent(s).cy) + d;
        }
        gdi::SelectObject(pdc, old);
    }
    gdi::DeleteObject(font);
    // picText and picTextMask are read through their contexts (the hand-over copies from them).
    SizePictureBoxClient(picTextMask, W, H);
    textwin::FillBox(picTextMask, kWhite);
    if (mTextColor == kWhite)
        mTextColor = 0xFFEEFF;
    const textwin::BoxPixels tp = textwin::MapBox(picText), mp = textwin::MapBox(picTextMask);
    if (tp.ok() && mp.ok()) {
        const uint32_t draw = textwin::ToWord(c) & 0xFFFFFF, text = textwin::ToWord(mTextColor);
        const int32_t ww = std::min({W, tp.w, mp.w}), hh = std::min({H, tp.h, mp.h});
        for (int32_t y = 0; y < hh; ++y) {
            uint32_t *t = tp.row(y), *k = mp.row(y);
            for (int32_t x = 0; x < ww; ++x) {
                const uint32_t p = t[x] & 0xFFFFFF;
                if (p == 0xFFFFFF) {
                    t[x] = 0xFF000000u;
                    continue;
                }
                if (p == draw)
                    t[x] = text;
                k[x] = 0xFF000000u;
            }
        }
    }
    return true;
}
