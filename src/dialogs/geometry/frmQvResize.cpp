// The resize window: three ways to give the new size, its checks and the resize mode.
#include "dialogs/geometry/frmQvResize.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "dialogs/geometry/DialogNumbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

namespace {

constexpr int32_t kMaxSide = 32760;
constexpr int64_t kMaxArea = 25000000;
constexpr int32_t kHundredIndex = 90;

void Tell(const QString &inPrompt) {
    ui::MsgBox(inPrompt, ui::vbOKOnly, kTitle);
}

QString AreaMessage() {
    return QStringLiteral("Width x height exceeds the threshhold set (") + dlgnum::Grouped(kMaxArea) +
           QStringLiteral(" pixels)");
}

QString OverMaximumMessage() {
    return QStringLiteral("Width or height over the maximum set (") + QString::number(kMaxSide) +
           QStringLiteral(" pixels)");
}

QString SizeText(int64_t w, int64_t h) {
    return QStringLiteral("(") + QString::number(w) + QStringLiteral(" x ") + QString::number(h) +
           QStringLiteral(")");
}

// A 16-bit signed rounding: nothing when the value does not fit.
std::optional<int32_t> Integer16(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767))
        return std::nullopt;
    return int32_t(r);
}

void SetEnabledBox(ui::Control &c, bool on, bool colour = true) {
    c.setEnabled(on);
    if (colour)
        c.setBackColor(on ? ui::vbWindowBackground : ui::vbButtonFace);
}

} // namespace

frmQvResize::frmQvResize()
    : Form(QStringLiteral("frmQvResize")), cboResizeMode(*this, QStringLiteral("cboResizeMode"), 2),
      lblReminder(*this, QStringLiteral("lblReminder")), cmdOK(*this, QStringLiteral("cmdOK")),
      cmdCancel(*this, QStringLiteral("cmdCancel")) {
    setCaption(QStringLiteral("Resize"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 476);
    setHeight(ty * 420);

    ui::Frame &frame = fraResize.Add(0, *this);
    frame.Move(10, 8, 456, 236);
    // Inside the frame places are in twips.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    const char *methods[3] = {"Set %  (in terms of width && height)", "Set %  (in terms of area)",
                              "Set width and height values"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::OptionButton &o = optMethod.Add(i, frame);
        place(o, 12, 24 + 30 * i, 246, 22);
        o.setCaption(QString::fromLatin1(methods[i]));
    }
    for (int16_t i = 0; i < 2; ++i) {
        ui::ComboBox &c = cboPercent.Add(i, frame, int16_t(2));
        place(c, 262, 23 + 30 * i, 70, 24);
        ui::Label &l = lblRemarks.Add(i, frame);
        place(l, 340, 27 + 30 * i, 112, 18);
    }
    ui::Label &wl = lblSize.Add(0, frame);
    place(wl, 36, 117, 50, 18);
    wl.setCaption(QStringLiteral("Width:"));
    ui::Label &hl = lblSize.Add(1, frame);
    place(hl, 36, 147, 50, 18);
    hl.setCaption(QStringLiteral("Height"));
    txbWidth = std::make_unique<ui::TextBox>(frame, QStringLiteral("txbWidth"));
    place(*txbWidth, 90, 114, 72, 24);
    txbHeight = std::make_unique<ui::TextBox>(frame, QStringLiteral("txbHeight"));
    place(*txbHeight, 90, 144, 72, 24);
    lblOrigWidth = std::make_unique<ui::Label>(frame, QStringLiteral("lblOrigWidth"));
    place(*lblOrigWidth, 172, 117, 140, 18);
    lblOrigHeight = std::make_unique<ui::Label>(frame, QStringLiteral("lblOrigHeight"));
    place(*lblOrigHeight, 172, 147, 140, 18);
    ckbAutoAspectRatio = std::make_unique<ui::CheckBox>(frame, QStringLiteral("ckbAutoAspectRatio"));
    place(*ckbAutoAspectRatio, 36, 176, 300, 22);
    ckbAutoAspectRatio->setCaption(QStringLiteral("Auto default entry to keep aspect raio"));
    lblLargestPossible = std::make_unique<ui::Label>(frame, QStringLiteral("lblLargestPossible"));
    place(*lblLargestPossible, 36, 206, 410, 18);
    // The frame's labels show the frame behind them.
    for (ui::Label *l : {&lblRemarks(0), &lblRemarks(1), &wl, &hl, lblOrigWidth.get(), lblOrigHeight.get(),
                         lblLargestPossible.get()})
        l->setBackStyle(0);

    cboResizeMode.Move(10, 254, 456, 24);
    const char *gdi[2] = {"Use GDIplus if available", "Don't use GDIplus"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::OptionButton &o = optUseGDI.Add(i, *this);
        o.Move(10 + 230 * i, 286, 220, 22);
        o.setCaption(QString::fromLatin1(gdi[i]));
    }
    lblReminder.Move(10, 316, 456, 40);
    lblReminder.setWordWrap(true);
    lblReminder.setCaption(
        QStringLiteral("Reminder:  If current image is grayscale and you want to keep it grayscale after "
                       "resizing, run Grayscale function of Effects main menu."));
    cmdOK.Move(278, 370, 90, 28);
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.setDefault(true);
    cmdCancel.Move(376, 370, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    setCancelButton(&cmdCancel);

    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    optMethod.connect(&ui::Control::Click, [this](int16_t i) { optMethod_Click(i); });
    cboPercent.connect(&ui::Control::Click, [this](int16_t i) { cboPercent_Click(i); });
    ckbAutoAspectRatio->Click.connect([this] { ckbAutoAspectRatio_Click(); });
    txbWidth->LostFocus.connect([this] { txbWidth_LostFocus(); });
    txbHeight->LostFocus.connect([this] { txbHeight_LostFocus(); });
    txbWidth->KeyPress.connect([this](int16_t &k) { txbWidth_KeyPress(k); });
    txbHeight->KeyPress.connect([this](int16_t &k) { txbHeight_KeyPress(k); });
}

void frmQvResize::Form_Load() {
    settingLists_ = true;
    gCancelFlag = 0;
    w0_ = gImageWidth;
    h0_ = gImageHeight;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    fraResize(0).setCaption(QStringLiteral("Set width x height:  Max area = ") + dlgnum::Grouped(kMaxArea) +
                            QStringLiteral(" pixels"));
    lblOrigWidth->setCaption(QStringLiteral("(Orig:  ") + QString::number(w0_) + QStringLiteral(")"));
    lblOrigHeight->setCaption(QStringLiteral("(Orig:  ") + QString::number(h0_) + QStringLiteral(")"));
    ResetBoxes();
    for (int16_t i = 0; i < 2; ++i) {
        ui::ComboBox &c = cboPercent(i);
        c.Clear();
        for (int p = 10; p <= 200; ++p)
            c.AddItem(QString::number(p));
        for (int p = 225; p <= 600; p += 25)
            c.AddItem(QString::number(p));
        c.setListIndex(kHundredIndex);
        lblRemarks(i).setCaption(SizeText(w0_, h0_));
    }
    const auto [lw, lh] = LargestSize(w0_, h0_);
    lblLargestPossible->setCaption(QStringLiteral("(Approx largest try:   ") + QString::number(lw) +
                                   QStringLiteral("  by  ") + QString::number(lh) + QStringLiteral(")"));
    lastAccepted_[0] = int32_t(cboPercent(0).ListIndex());
    lastAccepted_[1] = int32_t(cboPercent(1).ListIndex());
    optUseGDI(0).setEnabled(gGdiPlusAvailable);
    optUseGDI(gGdiPlusAvailable ? 0 : 1).setValue(true);
    cboResizeMode.Clear();
    for (const char *mode :
         {"1.  Resize canvas and picture - with antialiasing",
          "2.  Resize canvas and picture - without antialiasing",
          "3.  Resize picture only (canvas size remains) - with antialiasing",
          "4.  Resize picture only (canvas size remains) - no antialiasing",
          "5.  Resize canvas - adjust right and bottom edges",
          "6.  Resize canvas - adjust left and top edges", "7.  Resize canvas - adjust all edges"})
        cboResizeMode.AddItem(QString::fromLatin1(mode));
    cboResizeMode.setListIndex(gLastResizeMode >= 0 && gLastResizeMode <= 6 ? gLastResizeMode : 0);
    ckbAutoAspectRatio->setValue(1);
    optMethod(0).setValue(true);
    optMethod_Click(0);
    settingLists_ = false;
}

void frmQvResize::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box sets no size: it is Cancel, never a resize to the same size.
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

void frmQvResize::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

int16_t frmQvResize::Method() const {
    for (int16_t i = 0; i < 3; ++i)
        if (optMethod(i).Value())
            return i;
    return 0;
}

void frmQvResize::ResetBoxes() {
    txbWidth->setText(QString::number(w0_));
    txbHeight->setText(QString::number(h0_));
}

std::pair<int32_t, int32_t> frmQvResize::LargestSize(int32_t inWidth, int32_t inHeight) {
    if (inWidth < 1 || inHeight < 1)
        return {0, 0};
    double r = std::sqrt(250000.0 / (double(inWidth) * inHeight / 100.0));
    if (r < 1)
        r = 1;
    double w = dlgnum::Rounded(r * inWidth), h = dlgnum::Rounded(r * inHeight);
    if (w > h && w > kMaxSide) {
        h = std::max(1.0, dlgnum::Rounded(kMaxSide * h / w));
        w = kMaxSide;
    } else if (h > kMaxSide) {
        w = std::max(1.0, dlgnum::Rounded(kMaxSide * w / h));
        h = kMaxSide;
    }
    return {int32_t(w), int32_t(h)};
}

std::optional<std::pair<int32_t, int32_t>> frmQvResize::SizeFromPercent(int16_t inMethod,
                                                                        double inPercent) const {
    double sx = inPercent / 100.0, sy = sx;
    if (inMethod == 1) {
        const double area = double(w0_) * double(h0_);
        if (area <= 0)
            return std::nullopt;
        const double target = inPercent / 100.0 * area;
        sx = sy = std::sqrt(target / area);
    }
    const auto w = Integer16(sx * w0_), h = Integer16(sy * h0_);
    if (!w || !h)
        return std::nullopt;
    return std::pair<int32_t, int32_t>(*w, *h);
}

void frmQvResize::optMethod_Click(int16_t Index) {
    const bool percent0 = Index == 0, percent1 = Index == 1, boxes = Index == 2;
    SetEnabledBox(cboPercent(0), percent0);
    SetEnabledBox(cboPercent(1), percent1);
    SetEnabledBox(*txbWidth, boxes);
    SetEnabledBox(*txbHeight, boxes);
    ckbAutoAspectRatio->setEnabled(boxes);
}

void frmQvResize::ckbAutoAspectRatio_Click() {
    if (ckbAutoAspectRatio->Value() == 1)
        ResetBoxes();
}

void frmQvResize::cboPercent_Click(int16_t Index) {
    if (settingLists_ || Index < 0 || Index > 1)
        return;
    ui::ComboBox &list = cboPercent(Index);
    const auto size = SizeFromPercent(Index, dlgnum::TextValue(list.Text()));
    bool refused = true;
    if (!size)
        Tell(QStringLiteral("As it will result in width or height exceeding the maxiuum allowed,\r\n"
                            "cannot proceed."));
    else if (int64_t(size->first) * size->second > kMaxArea)
        Tell(AreaMessage());
    else if (size->first < 1 || size->second < 1)
        Tell(QStringLiteral("Width or height below the minimum set (1 pixels)"));
    else if (size->first > kMaxSide || size->second > kMaxSide)
        Tell(OverMaximumMessage());
    else
        refused = false;
    if (refused) {
        settingLists_ = true;
        list.setListIndex(lastAccepted_[Index]);
        settingLists_ = false;
        return;
    }
    lastAccepted_[Index] = list.ListIndex();
    lblRemarks(Index).setCaption(SizeText(size->first, size->second));
}

void frmQvResize::txbWidth_LostFocus() {
    SideLostFocus(true);
}

void frmQvResize::txbHeight_LostFocus() {
    SideLostFocus(false);
}

void frmQvResize::SideLostFocus(bool inWidth) {
    ui::TextBox &mine = inWidth ? *txbWidth : *txbHeight;
    ui::TextBox &other = inWidth ? *txbHeight : *txbWidth;
    const double own0 = inWidth ? w0_ : h0_, other0 = inWidth ? h0_ : w0_;
    const QString tooLarge =
        inWidth ? QStringLiteral("Value entered in width will result in W x H exceeding the "
                                 "threshhold.")
                : QStringLiteral("Value entered in height will result in W x H exceeding the "
                                 "threshhold.");
    const double v = dlgnum::TextValue(mine.Text()), o = dlgnum::TextValue(other.Text());
    if (ckbAutoAspectRatio->Value() == 1) {
        if (v == own0) {
            other.setText(QString::number(int64_t(other0)));
        } else {
            double follow = own0 > 0 ? dlgnum::Rounded(v * other0 / own0) : 0;
            if (follow <= 0) {
                other.setText(QStringLiteral("1"));
            } else if (v * follow > double(kMaxArea)) {
                Tell(tooLarge);
                ResetBoxes();
                return;
            } else {
                other.setText(QString::number(follow, 'f', 0));
            }
        }
    } else {
        if (v * o > double(kMaxArea)) {
            Tell(tooLarge);
            ResetBoxes();
        } else if (v < 1) {
            mine.setText(QStringLiteral("1"));
        } else if (v > kMaxSide) {
            mine.setText(QString::number(kMaxSide));
        }
    }
    if (mine.Text().isEmpty() || dlgnum::TextValue(mine.Text()) < 1)
        ResetBoxes();
}

void frmQvResize::txbWidth_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvResize::txbHeight_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvResize::cmdOK_Click() {
    const int16_t method = Method();
    const double bw = dlgnum::TextValue(txbWidth->Text()), bh = dlgnum::TextValue(txbHeight->Text());
    const bool same =
        method == 2 ? bw == w0_ && bh == h0_ : dlgnum::TextValue(cboPercent(method).Text()) == 100.0;
    if (same) {
        gCancelFlag = -1;
        Unload();
        return;
    }
    const QString unrepresentable =
        QStringLiteral("The width or height will exceed the maxiuum allowed, cannot proceed.\r\n");
    double W = 0, H = 0;
    if (method == 2) {
        W = dlgnum::Rounded(bw);
        H = dlgnum::Rounded(bh);
        if (!(W >= INT32_MIN && W <= INT32_MAX && H >= INT32_MIN && H <= INT32_MAX)) {
            Tell(unrepresentable);
            return;
        }
    } else {
        const auto size = SizeFromPercent(method, dlgnum::TextValue(cboPercent(method).Text()));
        if (!size) {
            Tell(unrepresentable);
            return;
        }
        W = size->first;
        H = size->second;
    }
    if (W * H > double(kMaxArea)) {
        Tell(AreaMessage());
        return;
    }
    W = std::max(W, 1.0);
    H = std::max(H, 1.0);
    // A side typed with the aspect box ticked follows no side limit of its own: held here.
    if (W > kMaxSide || H > kMaxSide) {
        Tell(OverMaximumMessage());
        return;
    }
    gImageWidth = int32_t(W);
    gImageHeight = int32_t(H);
    gLastResizeMode = int16_t(std::max(0, cboResizeMode.ListIndex()));
    gResizeUseGdiPlus = optUseGDI(0).Value();
    gCancelFlag = 0;
    Unload();
}
