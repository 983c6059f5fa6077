// The icon editor's toolbar: sixteen picture buttons that run menu commands of the window, their
// enable rule, their highlight pictures under the pointer and the strip's layout.
#include "icon/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Pictures.h"

#include <QImage>
#include <QPainter>

namespace {

// One row of the button table; the row number is the control index that cmdTB, imgBTNA, imgBTNB
// and cmdTB_Click share.
struct ButtonInfo {
    int left; // pixels (the design's twips / 15)
    const char *tooltip;
    const char *glyph;
};

// The order is fixed by those indices: moving a row also means changing the cases of cmdTB_Click
// and the rules of UpdateToolbarState.
const ButtonInfo kButtons[16] = {
    {0, "New", "N"},
    {28, "Open icon file", "O"},
    {56, "Save to icon file", "S"},
    {85, "Save as", "SA"},
    {118, "Cut and copy", "X"},
    {146, "Delete/erase region", "D"},
    {174, "Copy  (with alpha effects if 32-BPP icon)", "C"},
    {202, "Paste transparent (per Screen Color)", "P"},
    {230, "Paste transparent (per top pixel)", "PT"},
    {263, "General properties", "i"},
    {292, "Show icons/cursors in current multi-item file", "M"},
    {325, "Undo all", "<<"},
    {353, "Undo", "<"},
    {381, "Redo", ">"},
    {414, "Load image to main screen & exit Icon Editor", "L"},
    {442, "View/edit/create Alpha (32 BPP icon)", "A"},
};
// Each of the first four fills the 5-pixel gap between two groups: button 3 ends at 85 + 28 = 113,
// and button 4 starts at 113 + 5 = 118. The last starts where button 15 is first placed, until
// picToolbar_Resize moves that button to the right.
const int kSeparatorLefts[5] = {113, 258, 320, 409, 442};

// A button picture: 26 x 20 (22 x 20 for the narrow ones), the glyph on the face; the highlighted
// one on a light blue face with a dark frame.
gdi::PicturePtr buttonPicture(int index, bool highlighted) {
    const int w = (index == 0 || index == 2 || index == 14) ? 22 : 26;
    QImage img(w, 20, QImage::Format_RGB32);
    img.fill(highlighted ? QColor(0xC8, 0xE0, 0xFF) : QColor(0xD4, 0xD0, 0xC8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (highlighted) {
        p.setPen(QColor(0x00, 0x00, 0x80));
        // A one-pixel outline reaches one pixel beyond the given width and height, so 25 by 19
        // frames the whole 26 x 20 picture.
        p.drawRect(0, 0, w - 1, 19);
    }
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, w, 20), Qt::AlignCenter, QString::fromLatin1(kButtons[index].glyph));
    // The painter must let go of the image before its pixels are handed on.
    p.end();
    return ui::Pictures::FromQImage(img);
}

} // namespace

// Makes both pictures of each button once and keeps them in hidden images, so that the pointer
// handlers only swap pictures and never draw.
void frmQvIconEdit::buildToolbar() {
    ui::PictureBox &strip = picToolbar(1);
    for (int16_t i = 0; i < 16; ++i) {
        ui::Image &a = imgBTNA.Add(i, strip);
        ui::Image &b = imgBTNB.Add(i, strip);
        a.setPicture(buttonPicture(i, false));
        b.setPicture(buttonPicture(i, true));
        a.setVisible(false);
        b.setVisible(false);
        ui::CommandButton &btn = cmdTB.Add(i, strip);
        btn.setStyle(1);
        // Button 2 is a pixel wider because the next one starts at 85, not 84: 56 + 29 = 85 leaves
        // no gap.
        btn.Move(kButtons[i].left, 0, i == 2 ? 29 : 28, 21);
        btn.setToolTipText(QString::fromUtf8(kButtons[i].tooltip));
        btn.setPicture(a.Picture());
    }
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &s = cmdTBSep.Add(i, strip);
        s.Move(kSeparatorLefts[i], 0, 5, 21);
        // The separators are command buttons too, so they are taken out of the Tab order.
        s.setTabStop(false);
    }
}

void frmQvIconEdit::picToolbar_Resize(int16_t Index) {
    // A resize can only be served once buildToolbar has added the last button and the last
    // separator.
    if (Index != 1 || !cmdTB.Exists(15) || !cmdTBSep.Exists(4))
        return;
    ui::CommandButton &last = cmdTB(15);
    // Keeps button 15 four pixels from the right edge and stretches the last separator up to it:
    // at a strip width of 600 the button goes to 600 - 28 - 4 = 568 and the separator becomes 568
    // - 442 = 126 wide.
    last.setLeft(num::CLng(picToolbar(1).ScaleWidth()) - last.Width() - 4);
    const double w = last.Left() - cmdTBSep(4).Left();
    // On a strip too narrow for this the separator keeps its former width, as a zero or negative
    // one is not set.
    if (w > 0)
        cmdTBSep(4).setWidth(w);
}

void frmQvIconEdit::UpdateToolbarState() {
    if (!cmdTB.Exists(15))
        return;
    // With panel 1 shown, only buttons 0 and 1 keep their state; the return also leaves
    // cmdAlphaHoldView as it was.
    if (ShownPanel() == 1) {
        for (int16_t i = 2; i <= 15; ++i)
            cmdTB(i).setEnabled(false);
        return;
    }
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool E = r.InEditingArea;
    const bool clip = ClipboardHasPicture();
    // Button 2 is for single-item containers and button 10 for multi-item ones, so the two are
    // never enabled together.
    cmdTB(2).setEnabled(E && !r.MultiItem);
    cmdTB(3).setEnabled(E);
    cmdTB(4).setEnabled(E && RegionExists);
    cmdTB(5).setEnabled(E && RegionExists);
    cmdTB(6).setEnabled(E);
    // Both paste buttons depend on the clipboard alone, not on the container being in the editing
    // area.
    cmdTB(7).setEnabled(clip);
    cmdTB(8).setEnabled(clip);
    cmdTB(9).setEnabled(E);
    cmdTB(10).setEnabled(E && r.MultiItem);
    // One entry in UndoList is not enough to undo, whereas a single entry in RedoList enables
    // button 13.
    cmdTB(11).setEnabled(E && UndoList.size() > 1);
    cmdTB(12).setEnabled(E && UndoList.size() > 1);
    cmdTB(13).setEnabled(E && !RedoList.empty());
    cmdTB(14).setEnabled(E);
    cmdTB(15).setEnabled(E);
    cmdAlphaHoldView.setEnabled(r.HasAlpha && !r.AlphaReplaced);
}

void frmQvIconEdit::cmdTB_Click(int16_t Index) {
    // Takes the focus off the clicked button before the command runs.
    picContainerMiddle.SetFocus();
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    switch (Index) {
    case 0:
        mnuFileNewSub_Click(0);
        break;
    case 1:
        mnuFileSub_Click(1);
        break;
    case 2:
        mnuFileSub_Click(6);
        break;
    case 3:
        mnuFileSub_Click(7);
        break;
    case 4:
        mnuEditSub_Click(6);
        UpdateToolbarState();
        break;
    case 5:
        mnuEditSub_Click(7);
        break;
    case 6:
        if (r.InEditingArea)
            mnuEditSub_Click(!r.HasAlpha || RegionExists ? 8 : 9);
        UpdateToolbarState();
        break;
    case 7:
        mnuEditSub_Click(10);
        break;
    case 8:
        mnuEditSub_Click(11);
        break;
    case 9:
        mnuInquirySub_Click(0);
        break;
    case 10:
        mnuInquirySub_Click(7);
        break;
    case 11:
        mnuEditSub_Click(0);
        break;
    case 12:
        mnuEditSub_Click(1);
        break;
    case 13:
        mnuEditSub_Click(2);
        break;
    case 14:
        mnuFileSub_Click(22);
        break;
    default:
        // Button 15 runs the Alpha menu's View/Edit/Create Alpha Channel, which comes with the
        // alpha work.
        break;
    }
    if (!cmdTB.Exists(15))
        return;
    // Puts back the plain pictures, so that the clicked button does not stay highlighted after its
    // command.
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
}

void frmQvIconEdit::cmdTB_MouseMove(int16_t Index) {
    // All buttons are reset first, since the pointer may come straight from a neighbour: going
    // from 3 to 4 would otherwise leave both highlighted.
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
    if (Index >= 0 && Index < 16)
        cmdTB(Index).setPicture(imgBTNB(Index).Picture());
}

// Reached when the pointer goes from a button to a separator, or through picToolbar_MouseMove to
// the bare strip; either way the highlight ends.
void frmQvIconEdit::cmdTBSep_MouseMove() {
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
}

void frmQvIconEdit::picToolbar_MouseMove() {
    cmdTBSep_MouseMove();
}
