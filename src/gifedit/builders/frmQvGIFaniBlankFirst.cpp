// The new-animation window: one blank frame built through a one-image GIF, then saved whole.
#include "gifedit/builders/frmQvGIFaniBlankFirst.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Reads only the leading run of digits after trimming, so "120px" gives 120, while "", "abc" and
// "-5" give 0. At most nine digits are taken, which keeps the result within int32_t: "12345678901"
// gives 123456789.
int32_t NumericValue(const QString &inText) {
    const QString t = inText.trimmed();
    int end = 0;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return end == 0 ? 0 : int32_t(std::min(t.left(std::min(end, 9)).toLongLong(), 999999999LL));
}

// Red sits in the low byte, green in the next and blue in the third, so 0x0000FF reads "RGB(255,
// 0, 0)". The trailing space belongs to the text that callers append to.
QString ColorTip(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(") ");
}

} // namespace

// Builds and wires the controls only; the starting values come from Form_Load. The order of the
// initialisers matters to the reader of the layout: the two frames come first because the other
// controls take them as parents.
frmQvGIFaniBlankFirst::frmQvGIFaniBlankFirst()
    : Form(QStringLiteral("frmQvGIFaniBlankFirst")), fraNew(*this, QStringLiteral("fraNew")),
      fraSet(*this, QStringLiteral("fraSet")), txbGIFaniWidth(fraNew, QStringLiteral("txbGIFaniWidth")),
      txbGIFaniHeight(fraNew, QStringLiteral("txbGIFaniHeight")),
      cboDelay(fraSet, QStringLiteral("cboDelay"), 2), cboDisposal(fraSet, QStringLiteral("cboDisposal"), 2),
      cboPosLeft(fraSet, QStringLiteral("cboPosLeft"), 2), cboPosTop(fraSet, QStringLiteral("cboPosTop"), 2),
      cboTransparent(fraSet, QStringLiteral("cboTransparent"), 2),
      cboPaletteScope(fraSet, QStringLiteral("cboPaletteScope"), 2),
      picTranspColor(fraSet, QStringLiteral("picTranspColor")),
      txbComment(fraSet, QStringLiteral("txbComment")),
      ckbInterlaced(fraSet, QStringLiteral("ckbInterlaced")) {
    setCaption(QStringLiteral("Create Blank First Frame"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // The form's own size is in twips even though its scale mode is pixels, hence the factors here
    // and none in the Move calls on the frames and buttons.
    setWidth(470 * tx);
    setHeight(330 * ty);
    // The frames are placed in the form's scale (pixels); their controls in twips.
    fraNew.Move(8, 8, 170, 270);
    fraNew.setCaption(QStringLiteral("Screen / background size"));
    fraSet.Move(186, 8, 270, 270);
    fraSet.setCaption(QStringLiteral("Preliminary Settings"));
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    // The position in this table is the option button's index. Create holds the same table and
    // picks the size by that index, so a change here must be made there too.
    const int sizes[5] = {50, 75, 100, 120, 240};
    // Index 5 is not used: the custom choice is index 6 but stands in the sixth row (row 5, y = 22
    // + 28 * 5 = 162), right above the width and height boxes.
    for (int16_t i : {0, 1, 2, 3, 4, 6}) {
        ui::OptionButton &o = optGIFaniSize.Add(i, fraNew);
        const int row = i == 6 ? 5 : i;
        place(o, 10, 22 + 28 * row, 140, 22);
        o.setCaption(i == 6 ? QStringLiteral("Custom")
                            : QString::number(sizes[i]) + QStringLiteral(" x ") + QString::number(sizes[i]));
    }
    auto caption = [&](int16_t i, ui::Container &parent, const char *text, int x, int y, int w) {
        ui::Label &l = lblCaption.Add(i, parent);
        place(l, x, y, w, 18);
        l.setCaption(QString::fromLatin1(text));
    };
    caption(0, fraNew, "Width", 30, 192, 50);
    caption(1, fraNew, "Height", 30, 222, 50);
    place(txbGIFaniWidth, 86, 190, 60, 22);
    place(txbGIFaniHeight, 86, 220, 60, 22);
    caption(2, fraSet, "Delay: ", 10, 24, 90);
    place(cboDelay, 104, 20, 70, 22);
    caption(3, fraSet, "Disposal:", 10, 50, 90);
    place(cboDisposal, 104, 46, 140, 22);
    caption(4, fraSet, "[Left, Top] : ", 10, 76, 90);
    place(cboPosLeft, 104, 72, 60, 22);
    place(cboPosTop, 170, 72, 60, 22);
    caption(5, fraSet, "Transparent", 10, 102, 90);
    place(cboTransparent, 104, 98, 60, 22);
    place(picTranspColor, 172, 100, 30, 18);
    caption(6, fraSet, "Palette scope", 10, 128, 90);
    place(cboPaletteScope, 104, 124, 80, 22);
    caption(7, fraSet, "Palette sorted", 10, 154, 90);
    caption(8, fraSet, "Loop", 160, 154, 40);
    // Locked boxes that only display: index 1 is the "Palette sorted" value, index 0 the loop
    // value. Create reads neither of them.
    for (int16_t i : {1, 0}) {
        ui::TextBox &t = txbLoop.Add(i, fraSet);
        place(t, i == 1 ? 104 : 204, 152, 40, 20);
        t.setText(i == 1 ? QStringLiteral("No") : QStringLiteral("0"));
        t.setLocked(true);
    }
    caption(9, fraSet, "Comment", 10, 182, 90);
    place(txbComment, 104, 180, 156, 22);
    place(ckbInterlaced, 10, 210, 140, 22);
    ckbInterlaced.setCaption(QStringLiteral("Interlaced"));
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdButton.Add(i, *this);
        // Placed in the form's pixel scale: the buttons start at x = 280 and 370, the second
        // ending at 454 of the 470 pixels.
        b.Move(280 + 90 * i, 288, 84, 28);
        b.setCaption(i == 0 ? QStringLiteral("Create") : QStringLiteral("Cancel"));
    }
    setCancelButton(&cmdButton(1));
    // One handler serves both buttons and tells them apart by index, 0 for Create and 1 for
    // Cancel.
    cmdButton.connect(&ui::Control::Click, [this](int16_t i) { cmdButton_Click(i); });
    txbGIFaniWidth.KeyPress.connect([this](int16_t &k) { txbGIFaniWidth_KeyPress(k); });
    txbGIFaniHeight.KeyPress.connect([this](int16_t &k) { txbGIFaniHeight_KeyPress(k); });
    txbGIFaniWidth.LostFocus.connect([this] { txbGIFaniWidth_LostFocus(); });
    txbGIFaniHeight.LostFocus.connect([this] { txbGIFaniHeight_LostFocus(); });
    picTranspColor.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picTranspColor_MouseUp(b, s, x, y); });
}

// mLoading is held for the whole fill, so that handlers set off by these assignments return at
// once instead of acting on half-filled controls.
void frmQvGIFaniBlankFirst::Form_Load() {
    mLoading = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // The custom size is preselected, so the 120 x 120 put into the boxes below is what Create
    // uses until a preset is chosen.
    optGIFaniSize(6).setValue(true);
    cboDelay.Clear();
    // The list starts at 0, so an entry's index equals its delay and index 10 selects a delay of
    // 10.
    for (int i = 0; i <= 180; ++i)
        cboDelay.AddItem(QString::number(i));
    cboDelay.setListIndex(10);
    cboDisposal.Clear();
    // The order is fixed by GIF's disposal codes 0 to 3: Create passes the list index on as the
    // code itself.
    for (const char *d : {"Unspecified", "Don't dispose", "To background", "To previous"})
        cboDisposal.AddItem(QString::fromLatin1(d));
    cboDisposal.setListIndex(2);
    // A first frame starts at the corner: both lists offer just 0 and are disabled, and Create
    // passes 0, 0 without reading them.
    for (ui::ComboBox *c : {&cboPosLeft, &cboPosTop}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
        c->setEnabled(false);
    }
    cboTransparent.Clear();
    // Create tests for index 0 as "Yes", so the order of these two entries carries meaning. The
    // same goes for "Global" at index 0 in the palette list.
    cboTransparent.AddItem(QStringLiteral("Yes"));
    cboTransparent.AddItem(QStringLiteral("No"));
    cboTransparent.setListIndex(1);
    cboPaletteScope.Clear();
    cboPaletteScope.AddItem(QStringLiteral("Global"));
    cboPaletteScope.AddItem(QStringLiteral("Local"));
    cboPaletteScope.setListIndex(1);
    txbGIFaniWidth.setText(QStringLiteral("120"));
    txbGIFaniHeight.setText(QStringLiteral("120"));
    picTranspColor.setBackColor(0xFFFFFF);
    picTranspColor.setToolTipText(QStringLiteral("RGB(255, 255, 255)   Click for color dialog."));
    mLoading = false;
}

// Cancel is left as it came, so this handler does not hold the window open. The picture and the
// frame data are released however the window closes.
void frmQvGIFaniBlankFirst::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    mGIF.ClearUp();
    mDIB.ClearUp();
    mDIB8.ClearUp();
}

// KeyAscii is a reference, so the filter can change the key before the box takes it. Range is not
// checked per key, since a number being typed may be too small for a moment; the LostFocus handler
// does that.
void frmQvGIFaniBlankFirst::txbGIFaniWidth_KeyPress(int16_t &KeyAscii) {
    if (!mLoading)
        FilterDigitKeyAscii(KeyAscii);
}

void frmQvGIFaniBlankFirst::txbGIFaniHeight_KeyPress(int16_t &KeyAscii) {
    if (!mLoading)
        FilterDigitKeyAscii(KeyAscii);
}

// Pulls the width into 8 .. 800 once typing is over: "3" or an empty box becomes 8, "900" becomes
// 800, and "120" is left untouched. Create tests the same limits and must agree with them.
void frmQvGIFaniBlankFirst::txbGIFaniWidth_LostFocus() {
    if (mLoading)
        return;
    const int32_t v = NumericValue(txbGIFaniWidth.Text());
    if (v < 8)
        txbGIFaniWidth.setText(QStringLiteral("8"));
    else if (v > 800)
        txbGIFaniWidth.setText(QStringLiteral("800"));
}

// As for the width, but the upper limit is 600, so "700" becomes 600.
void frmQvGIFaniBlankFirst::txbGIFaniHeight_LostFocus() {
    if (mLoading)
        return;
    const int32_t v = NumericValue(txbGIFaniHeight.Text());
    if (v < 8)
        txbGIFaniHeight.setText(QStringLiteral("8"));
    else if (v > 600)
        txbGIFaniHeight.setText(QStringLiteral("600"));
}

// The colour chosen here fills the whole blank frame, whether or not transparency is on; with it
// on, the same colour is also the transparent one.
void frmQvGIFaniBlankFirst::picTranspColor_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    (void)Shift, (void)X, (void)Y;
    if (mLoading || Button != ui::vbLeftButton)
        return;
    const int32_t c = mDialog.ShowColor(int32_t(hWnd()), 0, true);
    // A negative result means no colour was chosen; the box and its tip then stay as they are.
    if (c < 0 || c == picTranspColor.BackColor())
        return;
    picTranspColor.setBackColor(c);
    picTranspColor.setToolTipText(ColorTip(c) + QStringLiteral("   Click for color dialog."));
}

void frmQvGIFaniBlankFirst::cmdButton_Click(int16_t Index) {
    if (mLoading)
        return;
    if (Index == 0) {
        Create();
    } else if (Index == 1) {
        // Set before Unload, so that the mode already reads 0 when the window goes. Create leaves
        // 1 there instead, and only after a complete build.
        gDialogMode = 0;
        Unload();
    }
}

// Runs in stages: size, question, target path, blank picture, one-image GIF, frame 1 of mGIF,
// palette, save, test. Each early return leaves the window open with its settings, so the user can
// try again.
void frmQvGIFaniBlankFirst::Create() {
    const int sizes[5] = {50, 75, 100, 120, 240};
    int32_t w = 0, h = 0;
    bool preset = false;
    // A chosen preset wins and the text boxes are then not read; option 3, for example, gives 120
    // x 120.
    for (int16_t i = 0; i <= 4 && !preset; ++i)
        if (optGIFaniSize(i).Value()) {
            w = h = sizes[i];
            preset = true;
        }
    if (!preset) {
        w = NumericValue(txbGIFaniWidth.Text());
        h = NumericValue(txbGIFaniHeight.Text());
        // Checked again because the boxes are only corrected when they lose focus. Out of range
        // returns without a message. The limits also make the casts to int16_t below lossless.
        if (w < 8 || w > 800 || h < 8 || h > 600)
            return;
    }
    mWidth = int16_t(w);
    mHeight = int16_t(h);
    const bool interlaced = ckbInterlaced.Value() == 1;
    const bool transparent = cboTransparent.ListIndex() == 0;
    QString q = QStringLiteral("Create blank first frame according to selected size and preliminary") +
                kCrLf + QStringLiteral("settings.") + kCrLf + kCrLf;
    if (transparent)
        q += QStringLiteral("Note carefully:  Since you have selected to set transparency on") + kCrLf +
             QStringLiteral("the only color in the blank frame, you may not see that color in") + kCrLf +
             QStringLiteral("frame display  (but you can opt Show Transparent Color in the") + kCrLf +
             QStringLiteral("background dropdown list, and you can examine the existence") + kCrLf +
             QStringLiteral("of color in Edit Palette screen).") + kCrLf + kCrLf;
    q += QStringLiteral("Proceed?") + kCrLf;
    if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    clsQvDialog own;
    // The shared dialog is used when there is one; otherwise the local one serves, which lives
    // until this method returns.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString path =
        dlg.ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif"), QStringLiteral("gif"), true,
                     QString(), 1, QString(), QStringLiteral("Save As"));
    if (path.isEmpty())
        return;
    // An existing file is replaced by the save itself, and only when the whole build succeeded.
    if (FileExists(path) && IsFileProtected(path)) {
        ui::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" exists and which is read only.") + kCrLf,
                   ui::vbOKOnly, kTitle);
        return;
    }
    const int16_t delay = int16_t(std::min(NumericValue(cboDelay.Text()), 32767));
    // With nothing selected the list index is -1, which the clamp turns into 0, "Unspecified".
    const int32_t disposal = std::clamp(cboDisposal.ListIndex(), 0, 3);
    const int32_t colour = picTranspColor.BackColor() & 0xFFFFFF;
    const int32_t transpColour = transparent ? colour : 0;
    // The window survives a failed attempt, so frames left in mGIF by an earlier try are dropped
    // before the new one is built.
    mGIF.ClearUp();
    // The blank picture is made with 32 bits per pixel and then reduced to 8 with a palette, as a
    // GIF image holds palette indexes of at most 8 bits.
    if (!mDIB.CreateBlankDIB(w, h, 32, colour) ||
        !mDIB.ConvertDIB_To_DIB8BPP(mDIB, mDIB8, mPal, mPalDither)) {
        ui::MsgBox(QStringLiteral("Failed to create a blank frame for new animated GIF file."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    const QString tmp = gTempFolder + QStringLiteral("tmpBuild.tmp");
    const bool written = mGIF.SaveGIFFrom_BPP8_DIB(tmp, mDIB8, mPal, false, -1, false, QString());
    mGIF.SetFirstFrameBgdSize(mWidth, mHeight);
    // The load is skipped when the temporary file was not written. Mind the two conventions: the
    // writer returns true on success, this loader returns 0.
    if (!written || mGIF.LoadFromGIFFileAddOn(tmp, 1, delay, disposal, false, transparent, transpColour, 0, 0,
                                              interlaced) != 0) {
        ui::MsgBox(QStringLiteral("Failed to build to a blank GIF") + kCrLf, ui::vbOKOnly, kTitle);
        return;
    }
    DeleteFileIfAllowed(tmp);
    // The frame starts out with no global palette recorded. Only the "Global" choice converts it,
    // and a failed conversion is reported but does not stop the save.
    mGIF.setGlobalPaletteExists(false);
    mGIF.setGlobalPaletteEntries(0);
    if (cboPaletteScope.ListIndex() == 0 && !ConvertFrameToGlobalPalette(mGIF, 1))
        ui::MsgBox(QStringLiteral("Failed to create global palette; local palette will be used."),
                   ui::vbOKOnly, kTitle);
    if (!mGIF.Save(path, 0, txbComment.Text().trimmed())) {
        ui::MsgBox(QStringLiteral("Failed to create a blank frame.") + kCrLf, ui::vbOKOnly, kTitle);
        return;
    }
    // The saved file itself is tested before success is announced; 0 means it passed.
    if (mGIF.PreliminaryTest(path) != 0) {
        ui::MsgBox(QStringLiteral("Attempt to create a blank frame failed.") + kCrLf, ui::vbOKOnly, kTitle);
        return;
    }
    // The window's result is this mode together with gFileToOpen. Both are set after the last
    // check that can fail and before Unload.
    gDialogMode = 1;
    mGIF.ClearUp();
    gFileToOpen = path;
    Unload();
}
