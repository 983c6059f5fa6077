// The new image size window: the presets, the custom size and its checks.
#include "dialogs/geometry/frmQvSizeOfNew.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "dialogs/geometry/DialogNumbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// Builds the size window, fills it from the global size and hands the accepted size back through
// the same globals. Form_Load puts gImageWidth and gImageHeight into the boxes, and cmdOK_Click
// writes them again from a preset or from the boxes. CheckSide stands between the boxes and the
// globals: it runs when a box loses focus and once more for both sides on OK. The globals are also
// what a refused size falls back to, so they must hold a usable size before the boxes are shown.
constexpr int32_t kMaxSide = 5000;
// The product of two sides at kMaxSide, 5000 x 5000, so two sides that are each within range
// cannot exceed it.
constexpr double kMaxArea = 25000000;
// Index of the Custom option and at the same time the number of presets: the loops that stop below
// it index kPresets, so the two have to change together.
constexpr int16_t kCustom = 5;

struct Preset {
    const char *caption;
    int32_t w, h;
};
// The order is that of the option buttons and of the small buttons beside them, since an option's
// index is used directly as the index here.
constexpr Preset kPresets[5] = {
    {"320 x 240", 320, 240},   {"640 x 480", 640, 480}, {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768}, {"680 x 860", 680, 860},
};

} // namespace

frmQvSizeOfNew::frmQvSizeOfNew()
    : Form(QStringLiteral("frmQvSizeOfNew")), cmdOK(*this, QStringLiteral("cmdOK")),
      cmdCancel(*this, QStringLiteral("cmdCancel")) {
    setCaption(QStringLiteral("New"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 280);
    setHeight(ty * 290);
    ui::Frame &frame = fraNew.Add(0, *this);
    frame.Move(10, 8, 260, 232);
    // Inside the frame places are in twips.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    // Rows are 30 pixels apart, so option 2 sits at 22 + 30 * 2 = 82. The last turn, i = 5, makes
    // Custom, which has no preset and so gets no select button.
    for (int16_t i = 0; i <= kCustom; ++i) {
        ui::OptionButton &o = optImageSize.Add(i, frame);
        place(o, 14, 22 + 30 * i, 120, 22);
        o.setCaption(i < kCustom ? QString::fromLatin1(kPresets[i].caption) : QStringLiteral("Custom"));
        if (i < kCustom) {
            ui::CommandButton &b = cmdSelectAndExit.Add(i, frame);
            place(b, 140, 21 + 30 * i, 30, 24);
            b.setCaption(QStringLiteral("<"));
            b.setToolTipText(QStringLiteral("Select and exit"));
        }
    }
    ui::Label &wl = lblImageSize.Add(0, frame);
    place(wl, 34, 200, 40, 18);
    wl.setCaption(QStringLiteral("Width"));
    txbImageWidth = std::make_unique<ui::TextBox>(frame, QStringLiteral("txbImageWidth"));
    place(*txbImageWidth, 76, 197, 50, 24);
    ui::Label &hl = lblImageSize.Add(1, frame);
    place(hl, 138, 200, 44, 18);
    hl.setCaption(QStringLiteral("Height"));
    txbImageHeight = std::make_unique<ui::TextBox>(frame, QStringLiteral("txbImageHeight"));
    place(*txbImageHeight, 184, 197, 50, 24);
    wl.setBackStyle(0);
    hl.setBackStyle(0);
    // Four characters still admit 5001 to 9999, so the upper limit is left to CheckSide.
    for (ui::TextBox *b : {txbImageWidth.get(), txbImageHeight.get()})
        b->setMaxLength(4);
    cmdOK.Move(82, 250, 90, 28);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdCancel.Move(180, 250, 90, 28);
    cmdCancel.setCaption(QStringLiteral("&Cancel"));
    setCancelButton(&cmdCancel);

    txbImageWidth->KeyPress.connect([this](int16_t &k) { txbImageWidth_KeyPress(k); });
    txbImageHeight->KeyPress.connect([this](int16_t &k) { txbImageHeight_KeyPress(k); });
    txbImageWidth->LostFocus.connect([this] { txbImageWidth_LostFocus(); });
    txbImageHeight->LostFocus.connect([this] { txbImageHeight_LostFocus(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cmdSelectAndExit.connect(&ui::Control::Click, [this](int16_t i) { cmdSelectAndExit_Click(i); });
}

void frmQvSizeOfNew::Form_Load() {
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    fraNew(0).setVisible(gDialogMode == 0);
    // Raised in the globals themselves and before the boxes are filled, because CheckSide copies
    // the globals back into the boxes when it refuses a size.
    if (gImageWidth <= 0)
        gImageWidth = 1;
    if (gImageHeight <= 0)
        gImageHeight = 1;
    txbImageWidth->setText(QString::number(gImageWidth));
    txbImageHeight->setText(QString::number(gImageHeight));
    optImageSize(kCustom).setValue(true);
}

// Other unload modes leave the flag alone, so the value that OK or Cancel sets just before calling
// Unload survives.
void frmQvSizeOfNew::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box asks for no new image: it is Cancel.
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

void frmQvSizeOfNew::txbImageWidth_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvSizeOfNew::txbImageHeight_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

// Tests the area of both typed values first, then brings the one named side into 1 to 5000. With
// 9999 x 480 the area is 4,799,520, so the width just becomes 5000; with 5000 x 6000 it is
// 30,000,000, so the size is refused and both boxes are reset.
bool frmQvSizeOfNew::CheckSide(bool inWidth) {
    ui::TextBox &mine = inWidth ? *txbImageWidth : *txbImageHeight;
    const double w = dlgnum::TextValue(txbImageWidth->Text()), h = dlgnum::TextValue(txbImageHeight->Text());
    // The comparison is strict: exactly 25,000,000 passes, so 5000 x 5000 is accepted.
    if (w * h > kMaxArea) {
        ui::MsgBox(
            inWidth ? QStringLiteral("Value entered in width will result in W x H exceeding the threshhold.")
                    : QStringLiteral("Value entered in height will result in W x H exceeding the "
                                     "threshhold."),
            ui::vbOKOnly);
        txbImageWidth->setText(QString::number(gImageWidth));
        txbImageHeight->setText(QString::number(gImageHeight));
        return false;
    }
    const double v = inWidth ? w : h;
    if (v < 1)
        mine.setText(QStringLiteral("1"));
    else if (v > kMaxSide)
        mine.setText(QString::number(kMaxSide));
    return true;
}

void frmQvSizeOfNew::txbImageWidth_LostFocus() {
    CheckSide(true);
}

void frmQvSizeOfNew::txbImageHeight_LostFocus() {
    CheckSide(false);
}

void frmQvSizeOfNew::cmdOK_Click() {
    int16_t chosen = kCustom;
    // Searches the presets alone; when none of them is selected, chosen stays at Custom.
    for (int16_t i = 0; i < kCustom; ++i)
        if (optImageSize(i).Value())
            chosen = i;
    if (chosen < kCustom) {
        gImageWidth = kPresets[chosen].w;
        gImageHeight = kPresets[chosen].h;
    } else {
        // OK from the keyboard leaves no box first: the checks of leaving them come here, and a
        // refused size keeps the window open with the stored size back in the boxes.
        if (!CheckSide(true) || !CheckSide(false))
            return;
        // The boxes are read again here because the checks may have rewritten their text, for
        // example from 0 to 1.
        gImageWidth = int32_t(dlgnum::Rounded(dlgnum::TextValue(txbImageWidth->Text())));
        gImageHeight = int32_t(dlgnum::Rounded(dlgnum::TextValue(txbImageHeight->Text())));
    }
    gCancelFlag = 0;
    Unload();
}

void frmQvSizeOfNew::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

void frmQvSizeOfNew::cmdSelectAndExit_Click(int16_t Index) {
    if (Index < 0 || Index >= kCustom)
        return;
    // Selecting the option lets cmdOK_Click find the preset in its own search, and on that path
    // the text boxes are not checked.
    optImageSize(Index).setValue(true);
    cmdOK_Click();
}
