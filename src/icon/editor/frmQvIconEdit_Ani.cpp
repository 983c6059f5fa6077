// The animated-cursor panel of the icon editor: its controls, the frame model and its picture
// procedures, the panel's states and geometry, the ANIcursor menu, the panel's buttons and the frame
// operations between the panel and the editing area.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/anicursor/frmQvIconAniInfo.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QPainter>

namespace {

// Shown with Yes and No by the askUnsaved step in cmdANI_Click. Yes means carry on and lose the
// unsaved changes, No means stay in the session, so the text has to stay a question that Yes
// answers with "go ahead".
const QString kAskUnsavedFrames = QStringLiteral("Without saving frames to file first?\r\n\r\n");

// Reads the client width in the box's own scale units as a whole number. StoreAniFramePictures
// compares it with a frame size in pixels, so a box passed there must be in pixel scale mode.
int boxW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int boxH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// Both ends are included. Callers here start at 0, which makes an item's list index equal to its
// value: 0 to 31 gives 32 items, and index 7 reads "7". The hot spot code relies on this when it
// passes a coordinate to setListIndex.
void FillNumbers(ui::ComboBox &c, int from, int to) {
    c.Clear();
    for (int i = from; i <= to; ++i)
        c.AddItem(QString::number(i));
}

// The editor as the animated-cursor windows' frame provider.
class AniFrameProvider : public IAniFrameServices {
public:
    // Construction registers the object as the current provider at once. It keeps a reference to
    // the editor, so the editor has to outlive it.
    explicit AniFrameProvider(frmQvIconEdit &ed) : ed_(ed) { setCurrent(this); }
    // The registration is cleared only while it still names this object. When buildAniPanel
    // assigns a new provider to aniServices_, the new one is constructed and registered before the
    // old one is destroyed, and an unconditional reset here would unregister the new one.
    ~AniFrameProvider() override {
        if (Current() == this)
            setCurrent(nullptr);
    }
    // The last two arguments of the interface are ignored; the editor gets the frame number and
    // the target box.
    void getStdPic(int32_t inFrame, ui::PictureBox &inPic, int32_t, int32_t) override {
        ed_.getStdPic(inFrame, inPic);
    }
    int32_t getFrameBPP(int32_t inRecord) override { return ed_.getFrameBPP(inRecord); }

private:
    frmQvIconEdit &ed_;
};

// ---- the panel's drawn pictures --------------------------------------------------------------------

// What a picture shows; the button pictures are drawn on a transparent ground so that they take the
// button's face, and Qt greys them itself on a disabled button.
enum class AniPic {
    Close,
    Minimize,
    Narrower,
    Wider,
    TitleIcon,
    Extract,
    FromArea,
    ToArea,
    Properties,
    AddBelow,
    AddAbove,
    Remove,
    LoadFile,
    ShiftUp,
    ShiftDown,
    GoUp,
    GoDown,
    Background
};

// A film cell: a black frame with a white window, w x h at (x, y); the current frame's has a blue one.
void DrawCell(QPainter &p, int x, int y, int w, int h, bool current = false) {
    // The window is inset by 2 pixels on each side, so a cell of 8 x 12 keeps a window of 4 x 8. A
    // cell has to be more than 4 pixels in both directions to show one.
    p.fillRect(x, y, w, h, Qt::black);
    p.fillRect(x + 2, y + 2, w - 4, h - 4, current ? QColor(0, 0, 255) : QColor(Qt::white));
}

// A solid arrow from (x0, y) to (x1, y) (horizontal) with its head at x1.
void DrawHArrow(QPainter &p, int x0, int x1, int y, const QColor &c) {
    // The direction sign lets one formula serve both ways. From 8 to 13 the shaft covers x 8 to 10
    // and the head runs from 9 to the tip at 13; from 19 to 10 the shaft covers 13 to 19 and the
    // head runs from 14 to 10. The shaft thus ends inside the head and leaves no gap. The min and
    // max keep the rectangle's corners in order for a leftward arrow.
    const int d = x1 > x0 ? 1 : -1;
    p.fillRect(QRect(QPoint(std::min(x0, x1 - 3 * d), y - 1), QPoint(std::max(x0, x1 - 3 * d), y + 1)), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygon({QPoint(x1, y), QPoint(x1 - 4 * d, y - 4), QPoint(x1 - 4 * d, y + 4)}));
}

// A solid arrow from (x, y0) to (x, y1) (vertical) with its head at y1.
void DrawVArrow(QPainter &p, int x, int y0, int y1, const QColor &c) {
    // The same construction turned upright: from 11 to 2 the sign is -1, the shaft covers y 5 to
    // 11 and the head narrows from y 6 to the tip at y 2.
    const int d = y1 > y0 ? 1 : -1;
    p.fillRect(QRect(QPoint(x - 1, std::min(y0, y1 - 3 * d)), QPoint(x + 1, std::max(y0, y1 - 3 * d))), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygon({QPoint(x, y1), QPoint(x - 4, y1 - 4 * d), QPoint(x + 4, y1 - 4 * d)}));
}

void DrawPlus(QPainter &p, int cx, int cy, const QColor &c) {
    // Two bars, each 9 long and 3 thick, cross at (cx, cy), so the sign reaches 4 pixels from its
    // centre on every side.
    p.fillRect(cx - 4, cy - 1, 9, 3, c);
    p.fillRect(cx - 1, cy - 4, 3, 9, c);
}

// Works in two passes over the kind: the first switch picks the image size, the second draws into
// an image of that size. A new kind that is not 20 x 18 needs a case in both. Each call draws a
// fresh picture.
gdi::PicturePtr AniPicture(AniPic inKind) {
    const QColor green(0, 0x90, 0), blue(0, 0x40, 0xC0), red(0xD0, 0, 0);
    QSize size(20, 18);
    switch (inKind) {
    case AniPic::Close:
    case AniPic::Minimize:
    case AniPic::Narrower:
    case AniPic::Wider:
        size = QSize(12, 12);
        break;
    case AniPic::TitleIcon:
        size = QSize(11, 16);
        break;
    case AniPic::GoUp:
    case AniPic::GoDown:
        size = QSize(14, 10);
        break;
    default:
        break;
    }
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before drawing; what the shapes
    // don't cover stays transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (inKind) {
    case AniPic::Close: // a cross
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(2, 2, 9, 9);
        p.drawLine(9, 2, 2, 9);
        break;
    case AniPic::Minimize: // a bar along the bottom
        p.fillRect(2, 8, 8, 2, Qt::black);
        break;
    case AniPic::Narrower: // two heads meeting at a middle bar
    case AniPic::Wider: {  // two heads pointing away from it
        // The bar takes columns 5 and 6 of the 12-pixel image, which is its exact middle, so the
        // left and right heads can mirror each other around it.
        p.fillRect(5, 1, 2, 10, Qt::black);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (inKind == AniPic::Narrower) {
            p.drawPolygon(QPolygon({QPoint(0, 2), QPoint(4, 6), QPoint(0, 10)}));
            p.drawPolygon(QPolygon({QPoint(11, 2), QPoint(7, 6), QPoint(11, 10)}));
        } else {
            p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(0, 6), QPoint(4, 10)}));
            p.drawPolygon(QPolygon({QPoint(7, 2), QPoint(11, 6), QPoint(7, 10)}));
        }
        break;
    }
    case AniPic::TitleIcon: // a white arrow pointer with a black edge
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 13), QPoint(3, 10), QPoint(5, 15), QPoint(7, 14),
                                QPoint(5, 9), QPoint(9, 9)}));
        break;
    case AniPic::Extract: // a cell and an arrow into a cursor file's page
        DrawCell(p, 0, 3, 8, 12);
        DrawHArrow(p, 8, 13, 9, green);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygon({QPoint(14, 2), QPoint(17, 2), QPoint(19, 4), QPoint(19, 16), QPoint(14, 16)}));
        break;
    case AniPic::FromArea: // an arrow from the right into the cell
        DrawCell(p, 0, 3, 9, 12);
        DrawHArrow(p, 19, 10, 9, blue);
        break;
    case AniPic::ToArea: // an arrow out of the cell to the right
        DrawCell(p, 0, 3, 9, 12);
        DrawHArrow(p, 10, 19, 9, blue);
        break;
    case AniPic::Properties: { // a question mark
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case AniPic::AddBelow: // the current cell with a new one under it
    case AniPic::AddAbove: {
        // Two 9-pixel cells fill the 18-pixel height. The blue current cell is on top for "below"
        // and at the bottom for "above", and the plus is centred on the new white cell: y 13 is 9
        // + 4, y 4 is 0 + 4.
        const bool below = inKind == AniPic::AddBelow;
        DrawCell(p, 2, below ? 0 : 9, 9, 9, true);
        DrawCell(p, 2, below ? 9 : 0, 9, 9);
        DrawPlus(p, 15, below ? 13 : 4, green);
        break;
    }
    case AniPic::Remove: // the cell struck out
        DrawCell(p, 4, 2, 12, 14, true);
        p.setPen(QPen(red, 2));
        p.drawLine(3, 3, 16, 15);
        p.drawLine(16, 3, 3, 15);
        break;
    case AniPic::LoadFile: // an open folder with an arrow out of it into a cell
        p.setPen(QColor(0x80, 0x60, 0));
        p.setBrush(QColor(0xF0, 0xC8, 0x40));
        p.drawPolygon(
            QPolygon({QPoint(0, 6), QPoint(3, 6), QPoint(4, 7), QPoint(9, 7), QPoint(9, 16), QPoint(0, 16)}));
        DrawVArrow(p, 5, 11, 2, green);
        DrawCell(p, 11, 5, 8, 11);
        break;
    case AniPic::ShiftUp: // the current cell and an arrow up
    case AniPic::ShiftDown:
        DrawCell(p, 1, 3, 10, 12, true);
        if (inKind == AniPic::ShiftUp)
            DrawVArrow(p, 15, 16, 1, blue);
        else
            DrawVArrow(p, 15, 1, 16, blue);
        break;
    case AniPic::GoUp: // a solid head up or down
    case AniPic::GoDown:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The tip is two pixels wide, at x 6 and 7, because the image is 14 wide and has no single
        // middle column.
        p.drawPolygon(inKind == AniPic::GoUp
                          ? QPolygon({QPoint(1, 8), QPoint(12, 8), QPoint(7, 2), QPoint(6, 2)})
                          : QPolygon({QPoint(1, 2), QPoint(12, 2), QPoint(7, 8), QPoint(6, 8)}));
        break;
    case AniPic::Background: // three overlapping colour squares
        p.setPen(Qt::black);
        p.setBrush(QColor(0xE0, 0, 0));
        p.drawRect(1, 1, 9, 9);
        p.setBrush(QColor(0, 0xC0, 0));
        p.drawRect(5, 4, 9, 9);
        p.setBrush(QColor(0, 0x40, 0xFF));
        p.drawRect(9, 7, 9, 9);
        break;
    }
    // Painting must be finished before the image is converted, as the painter would otherwise
    // still be active on it.
    p.end();
    return ui::Pictures::FromQImage(img);
}
} // namespace

// ---- the panel's controls ----------------------------------------------------------------------

void frmQvIconEdit::buildAniPanel() {
    ui::PictureBox &pan = picANIContainer(0);
    // With the panel in pixels, the Move calls of its direct children below take pixel values.
    // Controls inside the two Frame containers are placed in twips instead, hence the factor 15
    // there.
    pan.setScaleMode(ui::vbPixels);
    // Colour numbers given to the controls are in the order blue, green, red, so this is a dark
    // blue and not a brown.
    pan.setBackColor(0x804000);
    AniPanelFullWidth = 244;
    AniPanelFullHeight = 420;
    AniPanelHomeLeft = 2;
    // The home position is one pixel under the bottom edge of the third toolbar, computed once
    // here. RestoreAniPanel and the width changes move the panel back to it.
    AniPanelHomeTop = int16_t(num::CLng(picToolbar(2).Top() + picToolbar(2).Height()) + 1);
    pan.Move(AniPanelHomeLeft, AniPanelHomeTop, AniPanelFullWidth, AniPanelFullHeight);

    // The title icon: a click on it acts as a click on the panel.
    imgANI = std::make_unique<ui::Image>(pan, QStringLiteral("imgANI"));
    imgANI->setPicture(AniPicture(AniPic::TitleIcon));
    imgANI->Move(2, 4, 11, 16);
    // The Resize button's two pictures, kept in hidden images.
    for (int16_t i = 0; i <= 1; ++i) {
        // These images serve as a store: ToggleAniPanelWidth and RestoreAniPanel take the button's
        // picture from here, index 0 while the panel is wide and index 1 while it is narrow.
        ui::Image &m = imgANIScreenResize.Add(i, pan);
        m.setVisible(false);
        m.setPicture(AniPicture(i == 0 ? AniPic::Narrower : AniPic::Wider));
    }

    // One row for each button. The number i is the index in the control array and the value
    // cmdANI_Click switches on, so renumbering a row means changing the handler and the enable
    // lists too. Rows follow the layout and not the numbers; 8 and 9 are missing because they are
    // created further down inside their frames. The three title buttons have x 0 since
    // PlaceAniTitleButtons sets their left edges.
    struct B {
        int16_t i;
        const char *caption; // null for a picture button
        AniPic pic;
        const char *tip;
        int x, y, w, h;
    };
    static const B buttons[] = {
        {0, nullptr, AniPic::Close, "Close ANI session", 0, 3, 18, 18},
        {1, nullptr, AniPic::Narrower, "Resize", 0, 3, 18, 18},
        {2, nullptr, AniPic::Minimize, "Minimize", 0, 3, 18, 18},
        {3, "New", {}, "Create new ANI file (32 x 32 pixels)", 14, 28, 50, 24},
        {4, "-", {}, "Create new ANI file (48 x 48 pixels)", 4, 28, 9, 24},
        {5, "Open", {}, "Open ANI file", 68, 28, 54, 24},
        {6, "Save", {}, "Save to ANI file -- Cursor-based", 126, 28, 54, 24},
        {7, "Close", {}, "Close ANI session", 184, 28, 54, 24},
        {10, nullptr, AniPic::Extract, "Extract frame to CUR file", 96, 136, 32, 26},
        {11, nullptr, AniPic::FromArea, "From Editing Area", 132, 136, 32, 26},
        {12, nullptr, AniPic::ToArea, "To Editing Area", 168, 136, 32, 26},
        {23, nullptr, AniPic::Properties, "ANI properties/information", 204, 136, 32, 26},
        {13, nullptr, AniPic::AddBelow, "Add new frame below", 96, 168, 32, 26},
        {14, nullptr, AniPic::AddAbove, "Add new frame above", 132, 168, 32, 26},
        {15, nullptr, AniPic::Remove, "Remove current frame", 168, 168, 32, 26},
        {16, nullptr, AniPic::LoadFile, "Load direct from ICO or CUR file to current frame", 204, 168, 32,
         26},
        {17, nullptr, AniPic::ShiftUp, "Shift current up", 96, 200, 32, 26},
        {18, nullptr, AniPic::ShiftDown, "Shift current down", 132, 200, 32, 26},
        {19, nullptr, AniPic::GoUp, "Go to one frame up", 4, 392, 30, 22},
        {20, nullptr, AniPic::GoDown, "Go to one frame down", 38, 392, 30, 22},
        {21, nullptr, AniPic::Background, "Change background for testing", 140, 236, 32, 26},
        {22, "Test", {}, "Test animation", 176, 236, 60, 26},
    };
    for (const B &b : buttons) {
        ui::CommandButton &c = cmdANI.Add(b.i, pan);
        if (b.caption) {
            c.setCaption(QString::fromLatin1(b.caption));
        } else {
            // Style 1 is the graphical button style, which a button needs in order to show a
            // picture.
            c.setStyle(1);
            c.setPicture(b.i == 1 ? imgANIScreenResize(0).Picture() : AniPicture(b.pic));
        }
        c.setToolTipText(QString::fromLatin1(b.tip));
        c.Move(b.x, b.y, b.w, b.h);
    }
    // The two Set buttons and the check box sit in the frames "Jiffy" and "Hotspot" (twips inside).
    static const char *frames[2] = {"Jiffy", "Hotspot"};
    for (int16_t i = 0; i <= 1; ++i) {
        ui::Frame &f = fraSetANI.Add(i, pan);
        f.setCaption(QString::fromLatin1(frames[i]));
        // The frames start at x 4 and 124 and are 114 wide, which leaves 6 pixels between them and
        // ends the second at 238 of the panel's 244.
        f.Move(4 + 120 * i, 58, 114, 74);
    }
    // Button 8 goes into frame 0 and button 9 into frame 1, which is the index minus 8.
    for (int16_t i = 8; i <= 9; ++i) {
        ui::CommandButton &c = cmdANI.Add(i, fraSetANI(int16_t(i - 8)));
        c.setCaption(QStringLiteral("Set "));
        c.Move(60 * 15, 16 * 15, 46 * 15, 22 * 15);
    }
    cmdANI(8).setToolTipText(QStringLiteral("Set interval between frames"));
    ckbJIFSinglely = std::make_unique<ui::CheckBox>(fraSetANI(0), QStringLiteral("ckbJIFSinglely"));
    ckbJIFSinglely->setCaption(QStringLiteral("Set singly"));
    ckbJIFSinglely->setToolTipText(QStringLiteral("Leave unchecked if same jiffies apply to all frames"));
    ckbJIFSinglely->Move(6 * 15, 48 * 15, 100 * 15, 18 * 15);
    for (int16_t i = 0; i <= 2; ++i) {
        // The jiffies list goes to x 10 and the two hot spot lists to 130 and 182. These places
        // lie over the two frames made above, so the lists are raised to the front or the frames
        // could cover them.
        cboANI(i).Move(i == 0 ? 10 : 130 + 52 * (i - 1), i == 0 ? 76 : 92, i == 0 ? 50 : 48, 22);
        cboANI(i).ZOrder(0);
    }
    static const char *labels[3] = {"Frame:", "Jiffies:", "x            y"};
    static const int labelBox[3][4] = {{96, 270, 140, 16}, {96, 288, 140, 16}, {134, 74, 100, 15}};
    for (int16_t i = 0; i <= 2; ++i) {
        ui::Label &l = lblANI.Add(i, pan);
        l.setCaption(QString::fromLatin1(labels[i]));
        l.Move(labelBox[i][0], labelBox[i][1], labelBox[i][2], labelBox[i][3]);
        // Raised for the same reason as the lists: the "x y" label lies over the Hotspot frame.
        l.ZOrder(0);
    }
    lblANIsize = std::make_unique<ui::Label>(pan, QStringLiteral("lblANIsize"));
    lblANIsize->setCaption(QStringLiteral("?"));
    lblANIsize->Move(96, 306, 140, 16);

    // The base is the fixed window onto the film and picFilm is its child, so film outside the
    // base is clipped. At 252 pixels the base shows five cells of 50 pixels with 2 pixels over.
    picFilmBase = std::make_unique<ui::PictureBox>(pan, QStringLiteral("picFilmBase"));
    picFilmBase->setScaleMode(ui::vbPixels);
    picFilmBase->setAutoRedraw(true);
    picFilmBase->setBorderStyle(0);
    picFilmBase->Move(4, 136, 60, 252);
    picFilm = std::make_unique<ui::PictureBox>(*picFilmBase, QStringLiteral("picFilm"));
    picFilm->setScaleMode(ui::vbPixels);
    picFilm->setAutoRedraw(true);
    picFilm->setBorderStyle(0);
    picFilm->Move(0, 0, 60, 50);
    vsbFilm = std::make_unique<ui::VScrollBar>(pan, QStringLiteral("vsbFilm"));
    vsbFilm->Move(66, 136, 16, 252);
    // An empty range: there is nothing to scroll until frames exist and the range is computed.
    vsbFilm->setMin(0);
    vsbFilm->setMax(0);
    picANITest = std::make_unique<ui::PictureBox>(pan, QStringLiteral("picANITest"));
    picANITest->setScaleMode(ui::vbPixels);
    picANITest->setAutoRedraw(true);
    picANITest->setBorderStyle(0);
    picANITest->setBackColor(0xFFFFFF);
    picANITest->Move(96, 234, 32, 32);
    picProgressContainerANI =
        std::make_unique<ui::PictureBox>(pan, QStringLiteral("picProgressContainerANI"));
    picProgressContainerANI->setScaleMode(ui::vbPixels);
    picProgressContainerANI->Move(96, 328, 140, 12);
    picProgressContainerANI->setVisible(false);
    picProgressANI =
        std::make_unique<ui::PictureBox>(*picProgressContainerANI, QStringLiteral("picProgressANI"));
    picProgressANI->setScaleMode(ui::vbPixels);
    picProgressANI->setBorderStyle(0);
    picProgressANI->setBackColor(0xC00000);
    picProgressANI->Move(0, 0, 1, 10);
    picProgressANI->setVisible(false);

    // The two film cells: black film with sprocket holes, the frame area light grey or blue and a
    // white square for the thumbnail.
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &b = picOuterFrame.Add(i, pan);
        b.setScaleMode(ui::vbPixels);
        b.setAutoRedraw(true);
        b.setBorderStyle(0);
        b.setVisible(false);
        SizePictureBoxClient(b, 60, 50);
        const gdi::HDC dc = b.hDC();
        // Both corners are included, so x 14 to 45 is 32 pixels wide. Colours are in blue, green,
        // red order, which makes 0xFF0000 blue.
        auto fill = [&](int x0, int y0, int x1, int y1, uint32_t c) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    gdi::SetPixelV(dc, x, y, c);
        };
        fill(0, 0, 59, 49, 0);
        // Five holes at a pitch of 10 fill the 50-pixel cell, at y 2, 12, 22, 32 and 42. The next
        // cell below starts its first hole at 52, so the pitch runs on without a break along the
        // film.
        for (int r = 0; r < 5; ++r) {
            fill(1, 2 + 10 * r, 5, 6 + 10 * r, 0xFFFFFF);
            fill(54, 2 + 10 * r, 58, 6 + 10 * r, 0xFFFFFF);
        }
        fill(8, 3, 51, 45, i == 0 ? 0xE0E0E0 : 0xFF0000);
        // The white square is 32 x 32 pixels, from (14, 9) to (45, 40).
        fill(14, 9, 45, 40, 0xFFFFFF);
        // Making the drawing the box's picture turns it into background that Cls does not erase.
        b.setPicture(b.Image());
        // Work boxes for building blank frames: InitAniFrameBuffers and InsertBlankAniFrame use
        // box 0 for the image and box 1 for the mask. They stay hidden.
        ui::PictureBox &s = picFrame.Add(i, pan);
        s.setScaleMode(ui::vbPixels);
        s.setAutoRedraw(true);
        s.setBorderStyle(0);
        s.setVisible(false);
    }

    // The ANIcursor menu with its recent files.
    mnuANIcursor = std::make_unique<ui::Menu>(*this, QStringLiteral("mnuANIcursor"));
    mnuANIcursor->setCaption(QStringLiteral("&ANIcursor"));
    static const char *items[5] = {"&View/Edit/Create ANI Animated Cursor File  (Upto 32 BPP)  ....", "-",
                                   "&Extract Cursors From ANI File  (Upto 32 BPP)  ....", "-",
                                   "&Assemble Cursor Files Into ANI File  (Upto 32 BPP)  ...."};
    for (int16_t i = 0; i <= 4; ++i)
        mnuANIcursorSub.Add(i, *mnuANIcursor).setCaption(QString::fromLatin1(items[i]));
    // Entry 0 is a separator and 1 to 3 are places for recent files. All start hidden, so an empty
    // history leaves no stray line in the menu.
    for (int16_t i = 0; i <= 3; ++i) {
        ui::Menu &m = mnuANIcursorFileHistory.Add(i, *mnuANIcursor);
        m.setCaption(i == 0 ? QStringLiteral("-") : QString());
        m.setVisible(false);
    }

    cmdANI.connect(&ui::Control::Click, [this](int16_t i) { cmdANI_Click(i); });
    cboANI.connect(&ui::Control::Click, [this](int16_t i) { cboANI_Click(i); });
    mnuANIcursorSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuANIcursorSub_Click(i); });
    mnuANIcursorFileHistory.connect(&ui::Menu::Click,
                                    [this](int16_t i) { mnuANIcursorFileHistory_Click(i); });
    vsbFilm->Change.connect([this] { vsbFilm_Change(); });
    filmWheel = std::make_unique<ui::WheelScroll>(
        nullptr, vsbFilm.get(), [this](Qt::Orientation) { return picFilmBase->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picFilm.get(), picFilmBase.get()});
    filmWheel->Grain = kFilmCell;
    // Scroll fires while the thumb is being dragged and Change after the value has settled; with
    // both connected the film follows the thumb during the drag.
    vsbFilm->Scroll.connect([this] { vsbFilm_Change(); });
    picFilm->MouseDown.connect([this](int16_t, int16_t, float, float) { picFilm_MouseDown(); });
    picFilm->MouseUp.connect([this](int16_t, int16_t, float x, float y) { picFilm_MouseUp(x, y); });
    pan.MouseDown.connect(
        [this](int16_t b, int16_t, float x, float y) { picANIContainer_MouseDown(0, b, x, y); });
    pan.MouseMove.connect(
        [this](int16_t b, int16_t, float x, float y) { picANIContainer_MouseMove(0, b, x, y); });
    pan.MouseUp.connect([this](int16_t, int16_t, float, float) { picANIContainer_MouseUp(0); });
    pan.Click.connect([this] { picANIContainer_Click(0); });
    imgANI->Click.connect([this] { imgANI_Click(); });
    Timer2.Tick.connect([this] { Timer2_Timer(); });

    // This has to come after the picFrame boxes are made, since it sizes them and takes their
    // pictures.
    InitAniFrameBuffers();
    LoadAniFileHistory();
    aniServices_ = std::make_unique<AniFrameProvider>(*this);
}

void frmQvIconEdit::PrintAniTitle() {
    ui::PictureBox &pan = picANIContainer(0);
    // Printed into the panel's persistent picture, so it stays through repaints and moves.
    pan.setAutoRedraw(true);
    // The title's font is the panel's only while it prints, so the buttons on it keep theirs.
    const QFont kept = pan.Font();
    QFont font = kept;
    font.setPointSizeF(8);
    font.setBold(true);
    pan.setFont(font);
    pan.setForeColor(0xFFFFFF);
    // The title icon covers x 2 to 12, so the text starts just to the right of it.
    pan.setCurrentX(15);
    pan.setCurrentY(3);
    pan.Print(QStringLiteral("Animated Cursor"), false);
    pan.setFont(kept);
    // Fixes the printed title as the panel's background picture, so a later Cls would not remove
    // it.
    pan.setPicture(pan.Image());
}

// ---- the frame model ---------------------------------------------------------------------------

void frmQvIconEdit::InitAniFrameBuffers() {
    // Leaves the three arrays with slot 0 alone, a 32 x 32 filler. Real frames start at index 1,
    // so frame k is at k in these arrays but at k - 1 in AniFrameInfo. Mixing up the two bases is
    // the easiest mistake to make in this code.
    AniFrameImage.assign(1, nullptr);
    AniFrameMask.assign(1, nullptr);
    AniFrameAlpha.assign(1, nullptr);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &b = picFrame(i);
        SizePictureBoxClient(b, 32, 32);
        // Black image with white mask is the blank frame: by the Windows icon rule such a pixel
        // leaves the background unchanged.
        b.setBackColor(i == 0 ? 0 : 0xFFFFFF);
        b.Cls();
        b.setPicture(b.Image());
    }
    AniFrameImage[0] = picFrame(0).Picture();
    AniFrameMask[0] = picFrame(1).Picture();
    AniFrameAlpha[0] = picFrame(1).Picture();
}

// Makes room at pos and puts a blank frame there. The arrays must already have been enlarged by
// the caller, because the frame in the last slot is overwritten. With 4 slots and pos 2, frame 3
// moves to 4 and 2 to 3, and then 2 becomes blank. A position outside 1 to the count does nothing.
// The records in AniFrameInfo are not moved here.
void frmQvIconEdit::InsertBlankAniFrame(int16_t pos) {
    const int n = AniFrameCount();
    if (n > 1 && (pos < 1 || pos > n))
        return;
    if (pos < 1 || pos > n)
        return;
    // Runs from the end downwards so that each frame is copied before its slot is overwritten.
    for (int k = n; k > pos; --k) {
        AniFrameImage[size_t(k)] = AniFrameImage[size_t(k - 1)];
        AniFrameMask[size_t(k)] = AniFrameMask[size_t(k - 1)];
        AniFrameAlpha[size_t(k)] = AniFrameAlpha[size_t(k - 1)];
    }
    ui::PictureBox &b = picFrame(0), &w = picFrame(1);
    SizePictureBoxClient(b, AniFrameWidth, AniFrameHeight);
    b.setBackColor(0);
    b.Cls();
    SizePictureBoxClient(w, AniFrameWidth, AniFrameHeight);
    w.setBackColor(0xFFFFFF);
    w.Cls();
    AniFrameImage[size_t(pos)] = b.Image();
    AniFrameMask[size_t(pos)] = w.Image();
    // A blank frame has no alpha data of its own; its alpha entry shares the mask's picture.
    AniFrameAlpha[size_t(pos)] = AniFrameMask[size_t(pos)];
}

void frmQvIconEdit::StoreAniFramePictures(int16_t pos, ui::PictureBox &inImage, ui::PictureBox &inMask,
                                          ui::PictureBox &inAlpha) {
    // Replaces the three pictures of an existing frame and adds none; a position outside 1 to the
    // count is ignored. A box of another size is resized to the frame size, and the caller's box
    // keeps that new size afterwards.
    const int n = AniFrameCount();
    if (n < 1 || pos < 1 || pos > n)
        return;
    ui::PictureBox *boxes[3] = {&inImage, &inMask, &inAlpha};
    std::vector<gdi::PicturePtr> *arrays[3] = {&AniFrameImage, &AniFrameMask, &AniFrameAlpha};
    for (int i = 0; i < 3; ++i) {
        ui::PictureBox &b = *boxes[i];
        if (boxW(b) != AniFrameWidth || boxH(b) != AniFrameHeight) {
            // Resizing keeps what the box shows in its top left corner.
            const gdi::PicturePtr keep = b.Image();
            SizePictureBoxClient(b, AniFrameWidth, AniFrameHeight);
            b.setPicture(keep);
        }
        (*arrays[i])[size_t(pos)] = b.Image();
    }
}

// Removes the frame from the three picture arrays, and the later frames move down by one. Slot 0
// is out of reach, as pos starts at 1. The matching record in AniFrameInfo is left to the caller.
void frmQvIconEdit::RemoveAniFramePictures(int16_t pos) {
    const int n = AniFrameCount();
    if (n < 1 || pos < 1 || pos > n)
        return;
    for (std::vector<gdi::PicturePtr> *a : {&AniFrameImage, &AniFrameMask, &AniFrameAlpha})
        a->erase(a->begin() + pos);
}

// Direction 1 swaps with the frame before, any other value with the frame after. The first frame
// has no partner upwards and the last none downwards, so those calls do nothing. Jiffies and hot
// spots stay where they are, so a caller that wants them to travel with the pictures has to swap
// the records as well.
void frmQvIconEdit::SwapAniFramePictures(int16_t direction, int16_t pos) {
    const int n = AniFrameCount();
    if (n < 1 || pos < 1 || pos > n)
        return;
    const int other = direction == 1 ? pos - 1 : pos + 1;
    if (other < 1 || other > n)
        return;
    for (std::vector<gdi::PicturePtr> *a : {&AniFrameImage, &AniFrameMask, &AniFrameAlpha})
        std::swap((*a)[size_t(pos)], (*a)[size_t(other)]);
}

// ---- panel state and geometry ----------------------------------------------------------------------

void frmQvIconEdit::ResetAniPanel() {
    // Puts the panel back to the state without a session: home position, no file, no frames, state
    // 0 and a 32 x 32 hot spot range. It discards unsaved frames without asking, so the question
    // has to come first.
    RestoreAniPanel();
    AniFramesModified = false;
    InitAniFrameBuffers();
    AniFileSpec.clear();
    AniGroupCount = 0;
    AniFileFrameCount = 0;
    lblANIsize->setCaption(QString());
    lblANI(0).setCaption(QString());
    lblANI(1).setCaption(QString());
    lblStatusPanel(0).setCaption(QString());
    SizePictureBoxClient(*picFilm, 60, 50);
    SetFilmScrollRange();
    picFilm->setVisible(false);
    picANITest->setPicture(nullptr);
    picANITest->Cls();
    EnableAniFileButtons(false);
    cmdANI(22).setCaption(QStringLiteral("Test"));
    UpdateAniButtons();
    AniPanelState = 0;
    AniCurrentFrame = 0;
    AniTempFiles.assign(1, QString());
    AniFrameInfo.assign(1, AniFrameRecord{});
    // Setting a list index raises Click, and cboANI_Click ignores it while this flag is set. The
    // earlier value is put back instead of false, so a caller that has already set the flag keeps
    // its protection.
    const bool was = SettingControls;
    SettingControls = true;
    for (int16_t i = 1; i <= 2; ++i) {
        FillNumbers(cboANI(i), 0, 31);
        cboANI(i).setListIndex(0);
    }
    SettingControls = was;
    ui::DoEvents();
}

void frmQvIconEdit::DeleteAniTempFiles() {
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!AniTempFiles.empty() && !AniTempFiles[0].isEmpty()) {
        // The names carry the position in two digits, for instance ANI_Tmp_07 for 7; the limit of
        // 100 keeps the number within them.
        for (size_t i = 0; i < AniTempFiles.size() && i < 100; ++i)
            DeleteFileIfAllowed(gTempFolder +
                                QStringLiteral("ANI_Tmp_%1").arg(int(i), 2, 10, QLatin1Char('0')));
    }
    AniTempFiles.assign(1, QString());
}

// Returns the panel to full size at its home place, whether it was narrowed, minimized or moved,
// and puts the matching picture on the Resize button.
void frmQvIconEdit::RestoreAniPanel() {
    ui::PictureBox &pan = picANIContainer(0);
    pan.Move(AniPanelHomeLeft, AniPanelHomeTop, AniPanelFullWidth, AniPanelFullHeight);
    cmdANI(1).setPicture(imgANIScreenResize(0).Picture());
    PlaceAniTitleButtons();
}

void frmQvIconEdit::ToggleAniPanelWidth() {
    ui::PictureBox &pan = picANIContainer(0);
    // The narrow width is half the full one less 4, so 244 gives 118. The height is kept, which is
    // what sets a narrowed panel apart from a minimized one. Any width below the full one takes
    // the other branch and restores the whole panel.
    if (pan.Width() >= AniPanelFullWidth) {
        pan.Move(AniPanelHomeLeft, AniPanelHomeTop, AniPanelFullWidth / 2 - 4, pan.Height());
        cmdANI(1).setPicture(imgANIScreenResize(1).Picture());
        PlaceAniTitleButtons();
    } else {
        RestoreAniPanel();
        UpdateAniButtons();
    }
}

void frmQvIconEdit::MinimizeAniPanel() {
    ui::PictureBox &pan = picANIContainer(0);
    // The title buttons are placed for the full width before the panel shrinks. With a client
    // width of 244 they stand at 184, 202 and 220, beyond the 118 pixels that remain, so the title
    // strip shows the icon and text without them.
    pan.setWidth(AniPanelFullWidth);
    PlaceAniTitleButtons();
    pan.Move(AniPanelHomeLeft, AniPanelHomeTop, AniPanelFullWidth / 2 - 4, 25);
}

void frmQvIconEdit::PlaceAniTitleButtons() {
    // The buttons are children of the panel: their lefts are counted from its client edge.
    const double w = cmdANI(0).Width(), W = picANIContainer(0).ScaleWidth();
    cmdANI(2).setLeft(W - 3 * w - 6);
    cmdANI(1).setLeft(W - 2 * w - 6);
    cmdANI(0).setLeft(W - w - 6);
    picContainerMiddle.SetFocus();
    ui::DoEvents();
}

bool frmQvIconEdit::AniPanelRolledUp() {
    const ui::PictureBox &pan = picANIContainer(0);
    // Both sides must be under half the full size, that is under 122 and 210. The minimized 118 x
    // 25 panel passes, while a narrowed one fails on its height.
    return AniPanelFullWidth / 2 > float(pan.ScaleWidth()) &&
           AniPanelFullHeight / 2 > float(pan.ScaleHeight());
}

void frmQvIconEdit::ShowAniFrameCaption() {
    // Showing the caption also changes state: a current frame of 0 becomes 1.
    if (AniCurrentFrame == 0)
        AniCurrentFrame = 1;
    lblANI(0).setCaption(QStringLiteral("Frame:  ") + QString::number(AniCurrentFrame) +
                         QStringLiteral(" / ") + QString::number(AniFrameCount()));
    const size_t r = size_t(AniCurrentFrame - 1);
    // A frame without a record shows 0 jiffies instead of reading past the end of the list.
    const int j = r < AniFrameInfo.size() ? AniFrameInfo[r].Jiffies : 0;
    lblANI(1).setCaption(QStringLiteral("Jiffies:  ") + QString::number(j));
}

// Covers Save, the two Set buttons and Properties. Switching them off also ends a running test by
// stopping the timer and clearing the test picture, since the session it plays belongs to is gone.
void frmQvIconEdit::EnableAniFileButtons(bool enabled) {
    for (int16_t i : {6, 8, 9, 23})
        cmdANI(i).setEnabled(enabled);
    if (!enabled) {
        cmdANI(22).setCaption(QStringLiteral("Test"));
        Timer2.setEnabled(false);
        AniTestRunning = false;
        picANITest->setPicture(nullptr);
        picANITest->Cls();
    }
}

void frmQvIconEdit::UpdateAniButtons() {
    const int n = AniFrameCount();
    // Without a session in state 1 or 2, or without frames, a test is stopped and all frame
    // buttons from 9 to 20 go off.
    if ((AniPanelState != 1 && AniPanelState != 2) || n == 0) {
        StopAniTest();
        for (int16_t i = 9; i <= 20; ++i)
            cmdANI(i).setEnabled(false);
        return;
    }
    // The extract button stays off even in a session; its handler just explains that the function
    // is not available.
    cmdANI(10).setEnabled(false);
    for (int16_t i : {11, 12, 13, 14, 15, 16, 21, 23})
        cmdANI(i).setEnabled(true);
    cmdANI(22).setEnabled(n > 1);
    // Going or shifting up needs a frame before the current one, down needs one after it. With 3
    // frames and frame 1 current, 17 and 19 are off and 18 and 20 are on; with a single frame all
    // four are off.
    const bool up = n > 1 && AniCurrentFrame != 1, down = n > 1 && AniCurrentFrame != n;
    cmdANI(17).setEnabled(up);
    cmdANI(19).setEnabled(up);
    cmdANI(18).setEnabled(down);
    cmdANI(20).setEnabled(down);
}

void frmQvIconEdit::cboANI_Click(int16_t) {
    if (SettingControls)
        return;
    // The button's caption doubles as the sign that a test is running; cmdANI_Click reads it the
    // same way. Changing the text in one place breaks the others.
    if (cmdANI(22).Caption() == QStringLiteral("Stop"))
        StopAniTest();
    UpdateAniButtons();
}

bool frmQvIconEdit::TerminateAniPanel() {
    // True means the caller may go on, which includes the case where the panel does not exist or
    // is hidden. Exists is asked first because picANIContainer(0) would otherwise be used before
    // it is there.
    if (!picANIContainer.Exists(0) || !picANIContainer(0).Visible())
        return true;
    if (ui::MsgBox(QStringLiteral("Terminate current animated cursor panel?\r\n"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return false;
    ResetAniPanel();
    DeleteAniTempFiles();
    picANIContainer(0).setVisible(false);
    ui::DoEvents();
    return true;
}

void frmQvIconEdit::mnuANIcursorSub_Click(int16_t Index) {
    ui::PictureBox &pan = picANIContainer(0);
    // Clears the way for the animated-cursor work: a modified icon is offered for saving, and an
    // answer below 2 cancels the menu command.
    auto prepare = [this]() {
        if (CurrentIconIsModified() && AskSaveCurrentIcon(QString()) < 2)
            return false;
        DeselectAllTools();
        if (!fraPanel(0).Visible())
            ShowPanel(0);
        return true;
    };
    if (Index == 2) {
        mnuExtractSub_Click(3);
        return;
    }
    if (Index == 4) {
        // A visible panel has to be ended before assembling; if the user refuses, nothing is
        // opened. With no panel open, the current icon is looked after instead.
        if (pan.Visible()) {
            if (!TerminateAniPanel())
                return;
        } else if (!prepare()) {
            return;
        }
        WindowRegistry::ShowModal(QStringLiteral("frmQvIconAniAssemble"));
        return;
    }
    if (pan.Visible()) {
        // Choosing the item again brings a moved, narrowed or minimized panel back to full size
        // and keeps its frames; a reset at this point would lose them.
        RestoreAniPanel();
        ui::MsgBox(QStringLiteral("ANI screen is currently on."), ui::vbInformation, kTitle);
        return;
    }
    if (!prepare())
        return;
    // The Close button merely hides the panel, so data from the earlier session may still be there
    // and is cleared before the panel is shown again.
    ResetAniPanel();
    pan.setVisible(true);
    pan.ZOrder(0);
}

// ---- the panel's buttons --------------------------------------------------------------------------

void frmQvIconEdit::cmdANI_Click(int16_t Index) {
    const int n = AniFrameCount();
    // Everything from 8 to 23 works on the current frame, apart from the background button 21, and
    // is ignored without one. Handlers below can therefore index with AniCurrentFrame without
    // checking it again.
    if (Index >= 8 && Index <= 23 && Index != 21 && (n < 1 || AniCurrentFrame < 1 || AniCurrentFrame > n))
        return;
    // Remembered before the test is stopped, because stopping changes the caption and the
    // background button needs to know whether to start the test again. Button 22 is left out as it
    // toggles the test itself.
    const bool wasRunning = cmdANI(22).Caption() == QStringLiteral("Stop");
    if (Index != 22 && wasRunning)
        StopAniTest();
    // The title bar's Close and the Close button share one path, including the question about
    // unsaved frames.
    if (Index == 0)
        Index = 7;
    // Returns true when the caller may drop the current frames, either because nothing has changed
    // or because the user agreed. On a refusal the buttons are refreshed here, since the caller
    // returns without reaching the common update at the end.
    auto askUnsaved = [this]() {
        if (!AniFramesModified)
            return true;
        if (ui::MsgBox(kAskUnsavedFrames, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes)
            return true;
        UpdateAniButtons();
        return false;
    };
    switch (Index) {
    case 1:
        ToggleAniPanelWidth();
        break;
    case 2:
        MinimizeAniPanel();
        break;
    case 3:
    case 4: {
        if (!askUnsaved())
            return;
        AniFileSpec.clear();
        AniGroupCount = 0;
        // One record for the one frame, with the jiffies taken from the list; text that is not a
        // number gives 0.
        AniFrameInfo.assign(1, AniFrameRecord{1, int16_t(cboANI(0).Text().toInt()), 0, 0, 0});
        gAniTitle = gAniAuthor = QStringLiteral("Created/edited with Icon Editor in Quillora");
        picFilm->setVisible(true);
        picFilm->setPicture(nullptr);
        picANITest->setPicture(nullptr);
        picANITest->Cls();
        SizePictureBoxClient(*picFilm, 60, 50);
        ShowAniFrameCaption();
        // Button 3 makes 32 x 32 frames and button 4 makes 48 x 48. The size must be set before
        // the blank frame is drawn, because InsertBlankAniFrame sizes its boxes from it.
        AniFrameWidth = AniFrameHeight = Index == 3 ? 32 : 48;
        InitAniFrameBuffers();
        // Adds slot 1 behind the filler, since InsertBlankAniFrame fills an existing slot and does
        // not enlarge the arrays.
        for (std::vector<gdi::PicturePtr> *a : {&AniFrameImage, &AniFrameMask, &AniFrameAlpha})
            a->resize(2);
        InsertBlankAniFrame(1);
        SizePictureBoxClient(picTemp, AniFrameWidth, AniFrameHeight);
        picTemp.setBackColor(0);
        picTemp.Cls();
        AniFrameImage[1] = picTemp.Image();
        picTemp.setBackColor(0xFFFFFF);
        picTemp.Cls();
        AniFrameMask[1] = AniFrameAlpha[1] = picTemp.Image();
        picTemp.setPicture(nullptr);
        SettingControls = true;
        // The highest choice is one less than the frame size, 31 for 32 pixels and 47 for 48, so a
        // chosen hot spot lies inside the frame.
        FillNumbers(cboANI(1), 0, AniFrameWidth - 1);
        FillNumbers(cboANI(2), 0, AniFrameHeight - 1);
        cboANI(1).setListIndex(0);
        cboANI(2).setListIndex(0);
        SettingControls = false;
        AniPanelState = 1;
        AniFileFrameCount = 1;
        SetFilmScrollRange();
        ui::DoEvents();
        AniCurrentFrame = 1;
        DrawFilmBackground();
        MarkFilmFrame(1);
        ShowAniFrameCaption();
        UpdateAniButtons();
        // UpdateAniButtons does not touch buttons 6 and 8 and can turn 9 off but not on, so Save
        // and both Set buttons depend on this call to become usable.
        EnableAniFileButtons(true);
        lblStatusPanel(0).setCaption(QStringLiteral("Untitled"));
        lblANIsize->setCaption(QStringLiteral("Actual: %1 x %2").arg(AniFrameWidth).arg(AniFrameHeight));
        ui::DoEvents();
        // Cleared last: a new blank animation counts as unchanged, so opening or closing right
        // after it asks nothing.
        AniFramesModified = false;
        break;
    }
    case 5:
        if (!askUnsaved())
            return;
        // The flag is cleared only when a file was really opened. After a cancelled dialog the old
        // frames and their unsaved mark remain.
        if (OpenANIFileDialog())
            AniFramesModified = false;
        break;
    case 6: {
        const QString q =
            QStringLiteral("Ready to save ANI file?\r\n\r\n(You may review properties before save.  "
                           "Click \"?\" button.)\r\n\r\n");
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        if (SaveANIFileDialog())
            AniFramesModified = false;
        break;
    }
    case 7:
        if (!askUnsaved())
            return;
        picANITest->setBackColor(0xFFFFFF);
        picANIContainer(0).setVisible(false);
        // The session had put its own name in the status panel; the file of the icon in the
        // current container is shown again.
        lblStatusPanel(0).setCaption(Containers[size_t(CurrentContainer)].FileSpec.trimmed());
        ui::DoEvents();
        ChoosePaletteForIcon();
        break;
    case 8:
        if (ui::MsgBox(QStringLiteral("Reset speed interval(s) for frame(s)?"), ui::vbYesNo | ui::vbQuestion,
                       kTitle) != ui::vbYes)
            break;
        // Unchecked sets one interval for every frame, checked sets the current frame's record
        // alone. Frame numbers start at 1 and records at 0, hence the minus 1.
        if (ckbJIFSinglely->Value() == 0) {
            for (AniFrameRecord &r : AniFrameInfo)
                r.Jiffies = int16_t(cboANI(0).Text().toInt());
            ui::MsgBox(QStringLiteral("Jiffies set for all frames"), ui::vbOKOnly, kTitle);
        } else {
            AniFrameInfo[size_t(AniCurrentFrame - 1)].Jiffies = int16_t(cboANI(0).Text().toInt());
            ui::MsgBox(QStringLiteral("Jiffies set frame ") + QString::number(AniCurrentFrame), ui::vbOKOnly,
                       kTitle);
        }
        ShowAniFrameCaption();
        AniFramesModified = true;
        break;
    case 9:
        if (ui::MsgBox(QStringLiteral("Reset hot spot [x, y] position for frames?"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes) {
            // Unlike the jiffies, the hot spot has no single-frame mode: all records get the same
            // x and y.
            for (AniFrameRecord &r : AniFrameInfo) {
                r.HotSpotX = int16_t(cboANI(1).Text().toInt());
                r.HotSpotY = int16_t(cboANI(2).Text().toInt());
            }
            ui::MsgBox(QStringLiteral("Hot spot set for all frames"), ui::vbOKOnly, kTitle);
            ShowAniFrameCaption();
            AniFramesModified = true;
        } else {
            // On No the lists go back to the first frame's hot spot. A coordinate can be used as a
            // list index because the lists start at 0.
            cboANI(1).setListIndex(AniFrameInfo[0].HotSpotX);
            cboANI(2).setListIndex(AniFrameInfo[0].HotSpotY);
        }
        break;
    case 10:
        ui::MsgBox(QStringLiteral("Function not available (since we allow user to modify/add/delete frames)"),
                   ui::vbOKOnly, kTitle);
        return;
    case 11: {
        const IconContainer &c = Containers[size_t(CurrentContainer)];
        // Two checks in order: first the icon must be 32 x 32 or 48 x 48 at all, then it has to
        // match the size of this animation.
        if (!((c.IconWidth == 32 && c.IconHeight == 32) || (c.IconWidth == 48 && c.IconHeight == 48))) {
            ui::MsgBox(QStringLiteral("Editing area is not 32x32 or 48x48 size."), ui::vbOKOnly, kTitle);
            UpdateAniButtons();
            return;
        }
        // An icon of the other standard size would break the one frame size of the animation.
        if (c.InEditingArea && (c.IconWidth != AniFrameWidth || c.IconHeight != AniFrameHeight)) {
            ui::MsgBox(QStringLiteral("Size not of current ANI size"), ui::vbExclamation, kTitle);
            UpdateAniButtons();
            return;
        }
        FrameFromEditingArea();
        AniFramesModified = true;
        break;
    }
    case 12:
        FrameToEditingArea();
        break;
    case 13:
    case 14:
        if (n >= kAniMaxFrames) {
            ui::MsgBox(QStringLiteral("Maximum ") + QString::number(kAniMaxFrames) +
                           QStringLiteral(" frames reached"),
                       ui::vbOKOnly, kTitle);
            UpdateAniButtons();
            return;
        }
        // The second button of each pair maps to 2 here and in the calls below: 1 adds below and 2
        // above, while for shifting and going 1 means up and 2 means down.
        AddAniFrame(Index == 13 ? 1 : 2);
        AniFramesModified = true;
        break;
    case 15:
        DeleteCurrentAniFrame();
        // After the last frame is gone there is nothing left to save, so the later question is
        // skipped.
        AniFramesModified = AniFrameCount() > 0;
        break;
    case 16:
        // A load that did not succeed leaves the film and the modified mark as they were.
        if (!LoadIconFileToFrame())
            break;
        RedrawAniFilmStrip();
        MarkFilmFrame(AniCurrentFrame);
        AniFramesModified = true;
        break;
    case 17:
    case 18:
        // The first frame cannot go up and the last cannot go down; the check repeats the rule of
        // UpdateAniButtons so that the move does not depend on the buttons being up to date.
        if ((Index == 17 && AniCurrentFrame == 1) || (Index == 18 && AniCurrentFrame == n)) {
            UpdateAniButtons();
            return;
        }
        ShiftAniFrame(Index == 17 ? 1 : 2);
        AniFramesModified = true;
        break;
    case 19:
    case 20:
        if ((Index == 19 && AniCurrentFrame == 1) || (Index == 20 && AniCurrentFrame == n)) {
            UpdateAniButtons();
            return;
        }
        GoToAdjacentAniFrame(Index == 19 ? 1 : 2);
        break;
    case 21: {
        int32_t colour = 0;
        // Without a dialog object the result is -1, the same as no choice, and the background
        // stays as it is.
        const int32_t c = gDialog ? gDialog->ShowColor(0, colour, true, 0) : -1;
        if (c >= 0) {
            picANITest->setPicture(nullptr);
            picANITest->setBackColor(c);
            picANITest->Cls();
        }
        // The test was stopped before the switch, so one toggle starts it again on the chosen
        // background.
        if (wasRunning)
            ToggleAniTest();
        break;
    }
    case 22:
        // The counter goes back to 0 before the toggle, so each start of the test plays from the
        // beginning.
        AniTestFrame = 0;
        ToggleAniTest();
        break;
    case 23:
        ShowAniProperties();
        break;
    default:
        break;
    }
    // Adding, removing, shifting and going can leave the current frame outside the visible part of
    // the film. Loading a file, 16, keeps the same frame current and needs no scrolling.
    if (Index >= 13 && Index <= 20 && Index != 16)
        ScrollFilmToCurrentFrame();
    UpdateAniButtons();
}

void frmQvIconEdit::ShowAniProperties() {
    // A session begun with New has an empty file name and takes the second branch, which also
    // empties gFileToOpen so that a name from earlier use does not remain there.
    if (FileExists(AniFileSpec)) {
        AniPropertyRemark =
            QStringLiteral("Remarks: No. of animated cursor groups:   ") + QString::number(AniGroupCount);
        gFileToOpen = AniFileSpec;
    } else {
        AniPropertyRemark = QStringLiteral("(ANI creation in process)");
        gFileToOpen.clear();
    }
    const int n = AniFrameCount();
    AniPropertyLines.clear();
    for (int k = 1; k <= n; ++k) {
        const AniFrameRecord &r = AniFrameInfo[size_t(k - 1)];
        // With ten or more frames the single-digit numbers get a leading zero to line up the list:
        // of 12 frames, the third reads "03", while of 9 it reads "3".
        const QString num =
            (n >= 10 && k < 10) ? QStringLiteral("0") + QString::number(k) : QString::number(k);
        AniPropertyLines << num + QStringLiteral("       Jiffies:  ") + QString::number(r.Jiffies) +
                                QStringLiteral("         Hot spot:   [") + QString::number(r.HotSpotX) +
                                QStringLiteral(", ") + QString::number(r.HotSpotY) + QStringLiteral("]");
    }
    gDialogString = QString::number(AniFrameWidth);
    auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconAniInfo"));
    if (!form)
        return;
    // The controls are filled before the form is shown, because Show does not return until the
    // modal form closes. List rows count from 0, so the current frame is selected at its number
    // minus 1.
    if (auto *info = dynamic_cast<frmQvIconAniInfo *>(form.get())) {
        info->lblCursorCount->setCaption(AniPropertyRemark);
        info->lisJiffies->Clear();
        for (const QString &l : AniPropertyLines)
            info->lisJiffies->AddItem(l);
        info->lisJiffies->setListIndex(AniCurrentFrame - 1);
    }
    form->Show(ui::vbModal);
    // The form may be closed by hiding or by unloading; it is unloaded here if it is still loaded.
    if (form->IsLoaded())
        form->Unload();
}
