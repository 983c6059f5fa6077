// The colour values window.
#include "dialogs/colour/frmQvColorValues.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/clsDIB.h"
#include "platform/gdi/Clipboard.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {
constexpr uint64_t kClipboardOwner = 1;
}

// Builds the controls in code. Check box i, label i and line i of the request belong together, and
// both command buttons are in one array whose index tells the handler which was pressed.
frmQvColorValues::frmQvColorValues()
    : ui::Form(QStringLiteral("frmQvColorValues")), picColor(*this, QStringLiteral("picColor")) {
    setCaption(QStringLiteral("Color values"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    // The client area is 5565 x 4590 twips.
    setWidth(5655);
    setHeight(4965);
    picColor.Move(2520, 450, 330, 300);
    // Keeps what is drawn in a stored image, which Fill() later takes as the picture to copy.
    picColor.setAutoRedraw(true);
    const double tops[6] = {1005, 1410, 1800, 2190, 2580, 2970};
    const double labelTops[6] = {1020, 1410, 1800, 2190, 2580, 2970};
    for (int16_t i = 0; i < 6; ++i) {
        ui::CheckBox &c = ckbToCopy.Add(i, *this);
        c.Move(480, tops[i], 255, 225);
        ui::Label &l = lblColorValue.Add(i, *this);
        l.Move(870, labelTops[i], 3345, 285);
    }
    // The three channel boxes stand side by side at 4290, 4530 and 4770, with a gap of 15 twips
    // between them.
    for (int16_t i = 0; i < 3; ++i)
        PicRGB.Add(i, *this).Move(4290 + 240 * i, 1410, 225, 195);
    ui::CommandButton &copy = cmdCopy.Add(0, *this);
    copy.Move(1530, 3870, 1185, 435);
    copy.setCaption(QStringLiteral("&Copy"));
    copy.setToolTipText(QStringLiteral("Copy ticked items to clipboard as text  (& color cube as picture)"));
    ui::CommandButton &ok = cmdCopy.Add(1, *this);
    ok.Move(2850, 3870, 1185, 435);
    ok.setCaption(QStringLiteral("&O K"));
    // Makes Esc act as O K, which closes without copying.
    setCancelButton(&ok);
    cmdCopy.connect(&ui::Control::Click, [this](int16_t i) { cmdCopy_Click(i); });
}

// Centres the window and restores the ticks from gColorValuesOrder, a string of item digits: "025"
// ticks items 0, 2 and 5. A plain search works because the indexes are single digits.
void frmQvColorValues::Form_Load() {
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    for (int16_t i = ckbToCopy.LBound(); i <= ckbToCopy.UBound(); ++i)
        ckbToCopy(i).setValue(gColorValuesOrder.contains(QString::number(i)) ? 1 : 0);
}

// Loads the form first, so that Form_Load has set the ticks, and then puts in the values of the
// request. It has to run before the window is shown.
void frmQvColorValues::Fill(const ColorValuesRequest &r) {
    Load();
    for (int16_t i = 0; i < 6; ++i)
        lblColorValue(i).setCaption(r.lines[size_t(i)]);
    picColor.setBackColor(r.color);
    picColor.Cls();
    // The fill goes into the stored image, and setPicture then makes that image the Picture which
    // cmdCopy_Click puts on the clipboard.
    picColor.Line(0, 0, picColor.ScaleWidth(), picColor.ScaleHeight(), r.color,
                  ui::Canvas::LineKind::BoxFill);
    picColor.setPicture(picColor.Image());
    PicRGB(0).setBackColor(r.red);
    // Green is moved to the second byte of the colour and blue to the third, so green 128 becomes
    // 32768. The red value is already in the low byte.
    PicRGB(1).setBackColor(r.green * 256);
    PicRGB(2).setBackColor(r.blue * 65536);
    // Without copying, O K is the one button left and moves to the middle. The hidden boxes keep
    // the ticks they were loaded with, so unloading saves the same choice again.
    if (!r.copyMode) {
        cmdCopy(0).setVisible(false);
        for (int16_t i = 0; i < 6; ++i)
            ckbToCopy(i).setVisible(false);
        cmdCopy(1).setLeft((ScaleWidth() - cmdCopy(1).Width()) / 2);
    }
}

// Button 0 copies the ticked lines as text and the swatch as a bitmap; any other index just
// closes.
void frmQvColorValues::cmdCopy_Click(int16_t Index) {
    if (Index != 0) {
        Unload();
        return;
    }
    QString text;
    for (int16_t i = 0; i < 6; ++i)
        if (ckbToCopy(i).Value() == 1)
            text += lblColorValue(i).Caption() + QStringLiteral("\r\n");
    // Nothing ticked: the clipboard keeps what the user had on it.
    if (text.isEmpty()) {
        ui::MsgBox(QStringLiteral("No ticked color value item yet."), ui::vbOKOnly,
                   QStringLiteral("Quillora"));
        // Returns without unloading, so the user can tick something and try again.
        return;
    }
    if (sys::OpenClipboard(kClipboardOwner)) {
        // Emptied once, before both formats are added: a second call would remove the text again.
        // The pasting program can then choose between text and picture.
        sys::EmptyClipboard();
        sys::SetClipboardText(text);
        if (const gdi::PicturePtr pic = picColor.Picture()) {
            clsDIB swatch;
            if (swatch.CreateDIBFromPic(pic.get(), true)) {
                const int32_t w = swatch.DIBWidth(), h = swatch.DIBHeight();
                const gdi::HDC desk = gdi::GetDC(0);
                const gdi::HDC mem = gdi::CreateCompatibleDC(desk);
                // Made from the screen's context, not from mem: a new memory context holds a
                // monochrome bitmap, and a bitmap compatible with it would lose the colour.
                const gdi::HBITMAP bmp = mem ? gdi::CreateCompatibleBitmap(desk, w, h) : 0;
                if (mem && bmp) {
                    const gdi::HGDIOBJ old = gdi::SelectObject(mem, bmp);
                    gdi::BitBlt(mem, 0, 0, w, h, swatch.DIBhDC(), 0, 0, gdi::SRCCOPY);
                    // The bitmap has to be out of the context before the clipboard gets it, and
                    // the old object must be back before mem is deleted.
                    gdi::SelectObject(mem, old);
                    // On success the clipboard owns the bitmap and it must not be deleted here. On
                    // failure it is still ours to free.
                    if (gdi::SetClipboardData(sys::CF_BITMAP, bmp) == 0)
                        gdi::DeleteObject(bmp);
                } else if (bmp) {
                    gdi::DeleteObject(bmp);
                }
                if (mem)
                    gdi::DeleteDC(mem);
                if (desk)
                    gdi::ReleaseDC(0, desk);
            }
        }
        sys::CloseClipboard();
    }
    Unload();
}

// Saves the ticks for the next Form_Load as digits in rising order, so ticks on 0, 2 and 5 give
// "025" and no ticks give an empty string.
void frmQvColorValues::Form_Unload(int16_t &) {
    QString order;
    for (int16_t i = 0; i < 6; ++i)
        if (ckbToCopy(i).Value() == 1)
            order += QString::number(i);
    gColorValuesOrder = order;
}

void ShowColorValuesWindow(const ColorValuesRequest &inRequest) {
    std::unique_ptr<ui::Form> form = WindowRegistry::NewForm(QStringLiteral("frmQvColorValues"));
    if (!form)
        return;
    if (auto *w = dynamic_cast<frmQvColorValues *>(form.get()))
        w->Fill(inRequest);
    // Modal, so the call returns once the window is closed. The unique_ptr keeps the form alive
    // until then and destroys it afterwards.
    form->Show(ui::vbModal);
}
