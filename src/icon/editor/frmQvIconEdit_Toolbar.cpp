// The icon editor's toolbar: sixteen picture buttons that run menu commands of the window, their
// enable rule, their highlight pictures under the pointer and the strip's layout.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

using DrawnPictures::Arrow;
using DrawnPictures::Clipboard;
using DrawnPictures::Disk;
using DrawnPictures::Folder;
using DrawnPictures::kBlue;
using DrawnPictures::kGold;
using DrawnPictures::kGreen;
using DrawnPictures::kInk;
using DrawnPictures::kRed;
using DrawnPictures::Page;
using DrawnPictures::TurnArrow;

struct ButtonInfo {
    int left; // pixels (the design's twips / 15)
    const char *tooltip;
};

const ButtonInfo kButtons[16] = {
    {0, "New"},
    {28, "Open icon file"},
    {56, "Save to icon file"},
    {85, "Save as"},
    {118, "Cut and copy"},
    {146, "Delete/erase region"},
    {174, "Copy  (with alpha effects if 32-BPP icon)"},
    {202, "Paste transparent (per Screen Color)"},
    {230, "Paste transparent (per top pixel)"},
    {263, "General properties"},
    {292, "Show icons/cursors in current multi-item file"},
    {325, "Undo all"},
    {353, "Undo"},
    {381, "Redo"},
    {414, "Load image to main screen & exit Icon Editor"},
    {442, "View/edit/create Alpha (32 BPP icon)"},
};
const int kSeparatorLefts[5] = {113, 258, 320, 409, 442};

// A grey and white checkerboard, the sign of transparent pixels.
void checker(QPainter &p, const QRectF &r, double cell) {
    p.setPen(Qt::NoPen);
    for (int y = 0; y * cell < r.height(); ++y)
        for (int x = 0; x * cell < r.width(); ++x) {
            p.setBrush((x + y) % 2 ? QColor(190, 190, 190) : QColor(255, 255, 255));
            p.drawRect(QRectF(r.left() + x * cell, r.top() + y * cell, std::min(cell, r.width() - x * cell),
                              std::min(cell, r.height() - y * cell)));
        }
}

// Scissors: two crossed blades with their handles at the bottom.
void scissors(QPainter &p, const QRectF &r) {
    p.setPen(QPen(QColor(90, 90, 100), 1.6));
    p.drawLine(QPointF(r.left() + 4, r.top()), QPointF(r.right() - 4, r.bottom() - 6));
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.left() + 4, r.bottom() - 6));
    p.setPen(QPen(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(r.left() + 3, r.bottom() - 3), 2.8, 2.8);
    p.drawEllipse(QPointF(r.right() - 3, r.bottom() - 3), 2.8, 2.8);
}

// Paste transparent: a clipboard holding a see-through sheet, with the colour that turns clear
// taken from the screen colour (a swatch below right) or from the sheet's top-left pixel.
void pasteTransparent(QPainter &p, const QRectF &r, bool perTopPixel) {
    Clipboard(p, QRectF(r.left(), r.top(), r.width() * 0.75, r.height()));
    const QRectF sheet(r.left() + 5, r.top() + 5, 10, 10);
    checker(p, sheet, 2.5);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sheet);
    p.setPen(QPen(kInk, 1));
    if (perTopPixel) {
        p.setBrush(kRed);
        p.drawRect(QRectF(sheet.left(), sheet.top(), 3.5, 3.5));
    } else {
        p.setBrush(QColor(0, 160, 160));
        p.drawRect(QRectF(r.right() - 5, r.bottom() - 5, 5, 5));
    }
}

// The picture of button `index`, drawn into the 16 x 16 square r.
void drawButton(QPainter &p, int index, const QRectF &r) {
    const QPointF c = r.center();
    switch (index) {
    case 0: // New: a blank page with a spark
        Page(p, r);
        p.setPen(QPen(kGold.darker(120), 1.4));
        p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 6));
        p.drawLine(QPointF(r.right() - 6, r.top() + 3), QPointF(r.right(), r.top() + 3));
        break;
    case 1: // Open: a folder with an arrow out of it
        Folder(p, r.adjusted(0, 3, 0, 0));
        Arrow(p, QPointF(c.x() + 2, r.bottom() - 3), QPointF(r.right() - 1, r.top()), kGreen);
        break;
    case 2: // Save: a disk
        Disk(p, r.adjusted(1, 1, -1, -1));
        break;
    case 3: // Save as: a disk and a pencil
        Disk(p, QRectF(r.left(), r.top(), 11, 11));
        p.setPen(QPen(kGold.darker(130), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.right(), r.top() + 6), QPointF(r.left() + 8, r.bottom() - 2));
        p.setPen(QPen(kInk, 1.4));
        p.drawLine(QPointF(r.left() + 8, r.bottom() - 2), QPointF(r.left() + 6.5, r.bottom()));
        break;
    case 4: // Cut and copy: scissors
        scissors(p, r);
        break;
    case 5: // Delete/erase region: a region's dashed frame struck through
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft() + QPointF(4, 4), r.bottomRight() - QPointF(4, 4));
        p.drawLine(r.topRight() + QPointF(-4, 4), r.bottomLeft() + QPointF(4, -4));
        break;
    case 6: // Copy: two pages, the front one see-through (its alpha kept)
        Page(p, QRectF(r.left(), r.top(), 11, 12));
        checker(p, QRectF(r.left() + 6, r.top() + 5, 9, 11), 3);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r.left() + 6, r.top() + 5, 9, 11));
        break;
    case 7:
    case 8:
        pasteTransparent(p, r, index == 8);
        break;
    case 9: // General properties: the sign of information
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x(), r.top() + 4), 1.4, 1.4);
        p.drawRect(QRectF(c.x() - 1.2, r.top() + 6.5, 2.4, 6.5));
        break;
    case 10: { // Show the icons of a multi-item file: a stack of icons
        const QColor fills[3] = {kGreen, kGold, kBlue};
        p.setPen(QPen(kInk, 1));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(fills[i]);
            p.drawRect(QRectF(r.left() + 0.5 + i * 3.5, r.top() + 0.5 + i * 3.5, 8, 8));
        }
        break;
    }
    case 11: // Undo all: the undo arrow back to a bar
        TurnArrow(p, r.adjusted(2, 0, 0, 0), true, kBlue);
        p.fillRect(QRectF(r.left(), r.top() + 7, 2, 9), kBlue);
        break;
    case 12: // Undo
        TurnArrow(p, r, true, kBlue);
        break;
    case 13: // Redo
        TurnArrow(p, r, false, kBlue);
        break;
    case 14: // Load image to the main screen: an icon going into a large window
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + 4.5, r.top() + 0.5, 11, 10));
        p.fillRect(QRectF(r.left() + 5, r.top() + 1, 10.5, 2.5), kBlue);
        p.setBrush(kRed);
        p.drawRect(QRectF(r.left() + 0.5, r.bottom() - 5.5, 5, 5));
        Arrow(p, QPointF(r.left() + 5, r.bottom() - 5), QPointF(r.left() + 11, r.top() + 6), kGreen);
        break;
    default: { // Alpha: a colour fading to clear over the checkerboard
        checker(p, r, 4);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(30, 90, 200, 255));
        g.setColorAt(1, QColor(30, 90, 200, 0));
        p.fillRect(r, g);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    }
}

int buttonWidth(int index) {
    return (index == 0 || index == 2 || index == 14) ? 22 : 26;
}

// The normal picture of a button: 26 x 20 (22 x 20 for the narrow ones) on a clear face.
QImage buttonImage(int index) {
    const int w = buttonWidth(index);
    return DrawnPictures::Image(
        w, 20, [&](QPainter &p) { drawButton(p, index, QRectF((w - 16) / 2.0, 2, 16, 16)); });
}

} // namespace

void frmQvIconEdit::buildToolbar() {
    ui::PictureBox &strip = picToolbar(1);
    for (int16_t i = 0; i < 16; ++i) {
        ui::Image &a = imgBTNA.Add(i, strip);
        ui::Image &b = imgBTNB.Add(i, strip);
        const QImage normal = buttonImage(i);
        a.setPicture(ui::Pictures::FromQImage(normal));
        b.setPicture(ui::Pictures::FromQImage(DrawnPictures::Highlighted(normal)));
        a.setVisible(false);
        b.setVisible(false);
        ui::CommandButton &btn = cmdTB.Add(i, strip);
        btn.setStyle(1);
        btn.Move(kButtons[i].left, 0, i == 2 ? 29 : 28, 21);
        btn.setToolTipText(QString::fromUtf8(kButtons[i].tooltip));
        btn.setDisabledPicture(ui::Pictures::FromQImage(DrawnPictures::Disabled(normal)));
        btn.setPicture(a.Picture());
    }
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &s = cmdTBSep.Add(i, strip);
        s.Move(kSeparatorLefts[i], 0, 5, 21);
        s.setTabStop(false);
    }
}

void frmQvIconEdit::picToolbar_Resize(int16_t Index) {
    if (Index != 1 || !cmdTB.Exists(15) || !cmdTBSep.Exists(4))
        return;
    ui::CommandButton &last = cmdTB(15);
    last.setLeft(num::CLng(picToolbar(1).ScaleWidth()) - last.Width() - 4);
    const double w = last.Left() - cmdTBSep(4).Left();
    if (w > 0)
        cmdTBSep(4).setWidth(w);
}

void frmQvIconEdit::UpdateToolbarState() {
    if (!cmdTB.Exists(15))
        return;
    if (ShownPanel() == 1) {
        for (int16_t i = 2; i <= 15; ++i)
            cmdTB(i).setEnabled(false);
        return;
    }
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool E = r.InEditingArea;
    const bool clip = ClipboardHasPicture();
    cmdTB(2).setEnabled(E && !r.MultiItem);
    cmdTB(3).setEnabled(E);
    cmdTB(4).setEnabled(E && RegionExists);
    cmdTB(5).setEnabled(E && RegionExists);
    cmdTB(6).setEnabled(E);
    cmdTB(7).setEnabled(clip);
    cmdTB(8).setEnabled(clip);
    cmdTB(9).setEnabled(E);
    cmdTB(10).setEnabled(E && r.MultiItem);
    cmdTB(11).setEnabled(E && UndoList.size() > 1);
    cmdTB(12).setEnabled(E && UndoList.size() > 1);
    cmdTB(13).setEnabled(E && !RedoList.empty());
    cmdTB(14).setEnabled(E);
    cmdTB(15).setEnabled(E);
    cmdAlphaHoldView.setEnabled(r.HasAlpha && !r.AlphaReplaced);
}

void frmQvIconEdit::cmdTB_Click(int16_t Index) {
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
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
}

void frmQvIconEdit::cmdTB_MouseMove(int16_t Index) {
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
    if (Index >= 0 && Index < 16)
        cmdTB(Index).setPicture(imgBTNB(Index).Picture());
}

void frmQvIconEdit::cmdTBSep_MouseMove() {
    for (int16_t i = 0; i < 16; ++i)
        cmdTB(i).setPicture(imgBTNA(i).Picture());
}

void frmQvIconEdit::picToolbar_MouseMove() {
    cmdTBSep_MouseMove();
}
