// The icon editor's tool box and its canvas tools: choosing a tool from the images or the Toolbox
// menu, the canvas pointer of each tool, and the three pointer handlers of the canvas with the
// brush tools (Paint, Erase, Restore/Copy Pixel), the Color Picker, the hotspot pick, Fill and
// Replace Color and the shape tools with their rubber bands. Every pixel goes through the raster
// layer; nothing is smoothed.
#include "core/ProgramText.h"
#include "icon/editor/CellStroke.h"
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "platform/sys/CountWhile.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct ToolInfo {
    const char *caption;
    const char *tooltip;
    int key; // F-key number
    bool shift;
    int hotX, hotY;
    char glyph;
};

const ToolInfo kTools[13] = {
    {"&Paint", "Paint", 2, false, 16, 16, 'P'},
    {"&Erase", "Erase (paint transparent)", 3, false, 16, 16, 'E'},
    {"&Fill", "Fill (+Shift key if to fill transparent)", 4, false, 16, 16, 'F'},
    {"Repl&ace Color", "Replace painted color (+Shift key if to replace by transparent)", 5, false, 13, 13,
     'A'},
    {"Restore/Copy Pi&xel", "Restore/copy pixel of icon in panel", 6, false, 16, 17, 'X'},
    {"&Line", "Line (+Shift key if for straight line)", 7, false, 15, 10, 'L'},
    {"Rec&tangle/Square", "Rectangle (+Shift key if for perfect square)", 2, true, 15, 15, 'R'},
    {"Filled Rectangle/Sq&uare", "Filled Rectangle (+Shift key if for perfect square)", 3, true, 15, 15, 'U'},
    {"&Oval/Circle", "Oval (+Shift key if for perfect circle)", 4, true, 15, 15, 'O'},
    {"Filled O&val/Circle", "Filled Oval (+Shift key if for perfect circle)", 5, true, 15, 15, 'V'},
    {"&Region (Rectangle or Square)", "Region (+Shift key if for perfect square region)", 6, true, 16, 15,
     'G'},
    {"Color Pic&ker (Pick Color From Icon)", "Color Picker (pick color from icon)", 7, true, 15, 16, 'K'},
    {"&Clear Tools", "Clear all tools", 8, true, -1, -1, 'C'},
};

int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

uint32_t px(ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

bool isTransparent(ui::PictureBox &img, ui::PictureBox &msk, int x, int y) {
    return px(img, x, y) == 0 && px(msk, x, y) == 0xFFFFFF;
}

// The 24 x 24 picture of a tool image on a clear face.
QImage toolImage(int index) {
    using T = DrawnPictures::Tool;
    static const T kGlyphs[13] = {
        T::Pencil,          T::Eraser, T::Fill,       T::ReplaceColour, T::CopyPixel, T::Line,   T::Rectangle,
        T::FilledRectangle, T::Oval,   T::FilledOval, T::Region,        T::Picker,    T::Pointer};
    return DrawnPictures::Image(
        24, 24, [index](QPainter &p) { DrawnPictures::ToolGlyph(p, kGlyphs[index], QRectF(2, 2, 20, 20)); });
}

// The 32 x 32 canvas pointer of a tool: a cross with its centre on the hot spot and the tool's letter
// below right of it, black with a white outline.
QCursor toolCursor(const ToolInfo &t) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    auto dot = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < 32 && y < 32)
            img.setPixel(x, y, c);
    };
    const QRgb white = qRgba(255, 255, 255, 255), black = qRgba(0, 0, 0, 255);
    for (int d = -7; d <= 7; ++d)
        for (int o = -1; o <= 1; ++o) {
            dot(t.hotX + d, t.hotY + o, white);
            dot(t.hotX + o, t.hotY + d, white);
        }
    for (int d = -6; d <= 6; ++d)
        if (d != 0) {
            dot(t.hotX + d, t.hotY, black);
            dot(t.hotX, t.hotY + d, black);
        }
    dot(t.hotX, t.hotY, black);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(std::min(t.hotX + 3, 22), std::min(t.hotY + 3, 22), 10, 10), Qt::AlignCenter,
               QString(QLatin1Char(t.glyph)));
    p.end();
    return QCursor(QPixmap::fromImage(img), t.hotX, t.hotY);
}

// A rectangle of a plane filled in one colour, both corners included.
void fillCells(ui::PictureBox &b, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
    b.Line(x1, y1, x2, y2, color, ui::Canvas::LineKind::BoxFill);
}

// Floods the connected area of the start pixel's colour in the plane's fill colour.
void surfaceFlood(ui::PictureBox &b, int32_t x, int32_t y) {
    const gdi::HDC dc = b.hDC();
    const gdi::HBRUSH br = gdi::CreateSolidBrush(uint32_t(b.FillColor()));
    if (!br)
        return;
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, br);
    gdi::ExtFloodFill(dc, x, y, gdi::GetPixel(dc, x, y), gdi::FLOODFILLSURFACE);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(br);
}

// The ellipse inscribed in the cells from (l, t) to (r, b), both corners included, in one colour:
// every pixel inside it, or with a ring width only the ring of that many pixels along the inside
// of its edge. An oval dragged over some cells so never reaches beyond them, whether it spans an
// odd or an even number of cells.
void fillOvalInCells(ui::PictureBox &b, int32_t l, int32_t t, int32_t r, int32_t bottom, int32_t ring,
                     int32_t color) {
    const gdi::HRGN shape = gdi::CreateEllipticRgn(l, t, r + 1, bottom + 1);
    if (!shape)
        return;
    if (ring > 0 && r - l + 1 > 2 * ring && bottom - t + 1 > 2 * ring) {
        const gdi::HRGN inner = gdi::CreateEllipticRgn(l + ring, t + ring, r + 1 - ring, bottom + 1 - ring);
        if (inner) {
            gdi::CombineRgn(shape, shape, inner, gdi::RGN_DIFF);
            gdi::DeleteObject(inner);
        }
    }
    if (const gdi::HBRUSH br = gdi::CreateSolidBrush(uint32_t(color))) {
        gdi::FillRgn(b.hDC(), shape, br);
        gdi::DeleteObject(br);
    }
    gdi::DeleteObject(shape);
}

int sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

// ---- the tool box ------------------------------------------------------------------------------------

void frmQvIconEdit::buildTools() {
    ui::Frame &box = fraTools(0);
    shpGeneral = std::make_unique<ui::Shape>(box, QStringLiteral("shpGeneral"));
    shpGeneral->setVisible(false);
    shpGeneral->setBorderColor(0x000080);
    shpGeneral->setBorderWidth(2);
    for (int16_t i = 0; i <= 12; ++i) {
        const ToolInfo &t = kTools[i];
        ui::Image &img = imgTool.Add(i, box);
        // 390 twips in a row at top 210; the last one 90 twips further apart.
        img.Move(i < 12 ? 180 + 450 * i : 5670, 210, 390, 390);
        img.setToolTipText(QString::fromUtf8(t.tooltip));
        img.setPicture(ui::Pictures::FromQImage(toolImage(i)));
        img.setAppearance(0);
        if (i < 12)
            img.setMouseIcon(toolCursor(t));
    }
    shpGeneral->Move(0, 0, 495, 495);
    mnuToolBox.setCaption(QStringLiteral("Tool&box"));
    for (int16_t i = 0; i <= 12; ++i) {
        const ToolInfo &t = kTools[i];
        ui::Menu &m = mnuToolboxSub.Add(i, mnuToolBox);
        m.setCaption(QString::fromUtf8(t.caption));
        const Qt::Key k = Qt::Key(Qt::Key_F1 + t.key - 1);
        m.setShortcut(t.shift ? QKeySequence(Qt::SHIFT | k) : QKeySequence(k));
    }
}

void frmQvIconEdit::imgTool_Click(int16_t Index) {
    if (!Containers[size_t(CurrentContainer)].InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    DeselectAllTools();
    if (ShownPanel() != 0)
        ShowPanel(0);
    if (Index != kToolClear)
        ToggleTool(mnuToolboxSub(Index), imgTool(Index), Index);
    RegionIsText = false;
}

void frmQvIconEdit::mnuToolBox_Click() {
    const bool on = Containers[size_t(CurrentContainer)].InEditingArea;
    for (int16_t i = 0; i <= 12; ++i)
        mnuToolboxSub(i).setEnabled(on);
}

void frmQvIconEdit::mnuToolboxSub_Click(int16_t Index) {
    if (ShownPanel() != 0)
        ShowPanel(0);
    if (Index == kToolClear)
        DeselectAllTools();
    else if (Containers[size_t(CurrentContainer)].InEditingArea)
        imgTool_Click(Index);
}

void frmQvIconEdit::ToggleTool(ui::Menu &inItem, ui::Image &inImage, int16_t) {
    if (!Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    if (inImage.Appearance() == 1) {
        inImage.setAppearance(0);
        shpGeneral->setVisible(false);
        inItem.setChecked(false);
    } else {
        DeselectAllTools();
        inImage.setAppearance(1);
        HighlightToolButton(inImage);
        inItem.setChecked(true);
    }
    ResetToolState();
}

void frmQvIconEdit::DeselectAllTools() {
    finishStrokeBeforeChange();
    EndAlphaHold();
    if (RegionExists)
        CommitRegion();
    lblDispXY(2).setCaption(QString());
    if (fraTools(0).Visible())
        for (int16_t i = 0; i <= 11; ++i)
            imgTool(i).setAppearance(0);
    for (int16_t i = 0; i <= 11; ++i)
        mnuToolboxSub(i).setChecked(false);
    shpGeneral->setVisible(false);
    ResetToolState();
}

void frmQvIconEdit::HighlightToolButton(ui::Image &inImage) {
    shpGeneral->Move(inImage.Left() - 40, inImage.Top() - 40);
    shpGeneral->setVisible(true);
}

bool frmQvIconEdit::IsToolSelected() {
    if (fraTools(1).Visible())
        return false;
    return CurrentTool() >= 0;
}

int16_t frmQvIconEdit::CurrentTool() {
    for (int16_t i = 0; i <= 11; ++i)
        if (imgTool(i).Appearance() == 1)
            return i;
    return -1;
}

void frmQvIconEdit::ShowToolsFrame(bool inShow) {
    fraTools(0).setVisible(inShow);
    fraTools(1).setVisible(!inShow);
    if (inShow) {
        DeselectAllTools();
        cmdScreenColor.setEnabled(true);
        const IconContainer &r = Containers[size_t(CurrentContainer)];
        cmdAlphaHoldView.setEnabled(r.HasAlpha && !r.AlphaReplaced);
    } else {
        cmdScreenColor.setEnabled(false);
        cmdAlphaHoldView.setEnabled(false);
    }
}

void frmQvIconEdit::SetCanvasPointer(float X, float Y) {
    if (fraTools(1).Visible() || !IsToolSelected()) {
        picDisp.setMousePointer(ui::vbDefault);
        return;
    }
    const int16_t t = CurrentTool();
    if (t == kToolRegion) {
        SetRegionPointer(X, Y);
        return;
    }
    picDisp.setMouseIcon(imgTool(t).MouseIcon());
    picDisp.setMousePointer(ui::vbCustom);
}

// ---- the canvas pointer handlers ------------------------------------------------------------------

void frmQvIconEdit::paintBrushSquare(int32_t col, int32_t row, bool inErase) {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int32_t li = std::max<int32_t>(0, cboBrushSize.ListIndex());
    IconRectX1 = col;
    IconRectY1 = row;
    IconRectX2 = std::min<int32_t>(col + li, r.IconWidth - 1);
    IconRectY2 = std::min<int32_t>(row + li, r.IconHeight - 1);
    fillCells(picImage, IconRectX1, IconRectY1, IconRectX2, IconRectY2, inErase ? 0 : ColorToUse);
    fillCells(picMask, IconRectX1, IconRectY1, IconRectX2, IconRectY2, inErase ? 0xFFFFFF : 0);
}

void frmQvIconEdit::restorePixel(int32_t col, int32_t row) {
    const int16_t c = CurrentContainer;
    gdi::SetPixelV(picImage.hDC(), col, row, px(picPanelImage(c), col, row));
    gdi::SetPixelV(picMask.hDC(), col, row, px(picPanelMask(c), col, row));
}

void frmQvIconEdit::picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // Only the left button draws, drags a shape or a region (a right press opens the menu). Another
    // button pressed while the drag's is held ends the drag first, as its release would end it: what
    // it made stays, with its undo step, and the held button draws nothing more. The press then does
    // what it does on its own (the menu opens), and the drag's release and its own end nothing.
    if ((canvasPress_.active || canvasPressFinished_) && Button != canvasPress_.button) {
        canvasOtherButtons_ = int16_t(canvasOtherButtons_ | Button);
        FinishStrokeInFlight();
    } else {
        canvasPressFinished_ = false;
        canvasOtherButtons_ = 0;
        canvasPress_ = CanvasPress{Button == 1, Button, Shift, X, Y};
    }
    const sys::CountWhile running(canvasHandlersRunning_);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea)
        return;
    const int32_t z = std::max<int32_t>(1, gIconCellSize);
    const int32_t col = int32_t(X) / z, row = int32_t(Y) / z;
    if (TextReEditAt(Button, X, Y))
        return;
    if (Button != 1) {
        if (!RegionExists) {
            mnuPopUp.setVisible(false);
            EnablePopupMenuItems();
            PopupMenu(mnuPopUp);
        }
        // While a region is selected a right press does nothing more (inside a floating text it has
        // reopened the text window above).
        return;
    }
    if (!IsToolSelected())
        return;
    PointerPixelX = LastPixelX = col;
    PointerPixelY = LastPixelY = row;
    switch (CurrentTool()) {
    case kToolPaint:
    case kToolErase: {
        const bool erase = CurrentTool() == kToolErase;
        r.Changed = true;
        (erase ? IsErasing : IsPainting) = true;
        paintBrushSquare(col, row, erase);
        ComposeIcon();
        MagnifyIcon();
        break;
    }
    case kToolRestore:
        IsRestoring = true;
        restorePixel(col, row);
        ComposeIcon();
        MagnifyIcon();
        break;
    case kToolLine:
    case kToolRect:
    case kToolFilledRect:
    case kToolOval:
    case kToolFilledOval: {
        float sx = 0, sy = 0;
        SnapToCanvasGrid(X, Y, 1, sx, sy);
        IconRectX1 = IconRectX2 = PointerPixelX;
        IconRectY1 = IconRectY2 = PointerPixelY;
        ShapeCanvasX1 = ShapeCanvasX2 = sx;
        ShapeCanvasY1 = ShapeCanvasY2 = sy;
        IsPainting = true;
        if (CurrentTool() >= kToolOval)
            OvalRadius = 0;
        break;
    }
    case kToolRegion:
        RegionMouseDown(X, Y);
        break;
    default:
        break;
    }
}

void frmQvIconEdit::picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (!(Button & 1)) {
        // The button is up: its release went elsewhere (a window that opened meanwhile took it).
        // What the drag made is not lost: it ends as that release would have ended it, at the last
        // place reported, and this motion is one without a button.
        FinishStrokeInFlight();
        canvasPress_.active = canvasPressFinished_ = false;
    }
    canvasOtherButtons_ = int16_t(canvasOtherButtons_ & Button);
    if ((Button & 1) && canvasPress_.active) {
        canvasPress_.shift = Shift;
        canvasPress_.x = X, canvasPress_.y = Y;
    }
    const sys::CountWhile running(canvasHandlersRunning_);
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea)
        return;
    // The move does not yield: the event loop it returns to repaints the canvas, and the pointer's
    // own events run in the order they came. A move may be the toolkit's own, sent as part of a
    // press that finds the pointer elsewhere; a yield that ran the queued moves and release there
    // would run them before that press, and the stroke would lose every cell after its first (a
    // yield that let no input through would leave the input it read waiting until the next event).
    const float lastX = float(picDisp.ScaleWidth() - 1), lastY = float(picDisp.ScaleHeight() - 1);
    if (X < 0 || Y < 0 || X > lastX || Y > lastY) {
        lblDispXY(0).setCaption(QString());
        lblDispXY(1).setCaption(QString());
        // An edge dragged out past the right or bottom border stops at the canvas's last column or
        // row.
        if ((X > lastX || Y > lastY) && IsToolSelected() && CurrentTool() == kToolRegion && RegionExists &&
            IsResizingRegionEdge && IsRegionPressed) {
            if (ResizedEdge == 2)
                RegionMouseMove(Shift, lastX, Y);
            else if (ResizedEdge == 4)
                RegionMouseMove(Shift, X, lastY);
        }
        return;
    }
    SetCanvasPointer(X, Y);
    const int32_t z = std::max<int32_t>(1, gIconCellSize);
    const int32_t col = int32_t(X) / z, row = int32_t(Y) / z;
    PointerPixelX = col;
    PointerPixelY = row;
    if (col == LastPixelX && row == LastPixelY)
        return;
    const int32_t fromX = LastPixelX, fromY = LastPixelY;
    LastPixelX = col;
    LastPixelY = row;
    if (lblDispXY(0).Visible()) {
        lblDispXY(0).setCaption(QStringLiteral("X=") + QString::number(col) + QStringLiteral("  Y=") +
                                QString::number(row));
        if (lblDispXY(1).Visible()) {
            if (IsPainting || IsErasing || IsRegionPressed || IsRestoring) {
                lblDispXY(1).setCaption(QString());
            } else {
                const uint32_t c = px(picImage, col, row), m = px(picMask, col, row);
                if (c == 0 && m == 0xFFFFFF) {
                    lblDispXY(1).setCaption(QStringLiteral("N/A"));
                } else {
                    int32_t rr = 0, gg = 0, bb = 0;
                    SplitRGB(int32_t(c), rr, gg, bb);
                    lblDispXY(1).setCaption(QStringLiteral("RGB: %1, %2, %3").arg(rr).arg(gg).arg(bb));
                }
            }
        }
    }
    if (!IsToolSelected())
        return;
    switch (CurrentTool()) {
    case kToolPaint:
    case kToolErase: {
        const bool erase = CurrentTool() == kToolErase;
        if (!(erase ? IsErasing : IsPainting))
            return;
        // Only the covered cells are painted on the canvas; the grid lines between them stay.
        const int32_t li = std::max<int32_t>(0, cboBrushSize.ListIndex());
        iconcells::forEachCellAfter(fromX, fromY, col, row, [&](int32_t x, int32_t y) {
            paintBrushSquare(x, y, erase);
            int32_t x1 = z * IconRectX1 + 1, y1 = z * IconRectY1 + 1;
            if (x1 == 1)
                x1 = 0;
            if (y1 == 1)
                y1 = 0;
            const int32_t x2 = (IconRectX1 + 1 + li) * z - 1, y2 = (IconRectY1 + 1 + li) * z - 1;
            fillCells(picDisp, x1, y1, x2, y2, erase ? kGrey : ColorToUse);
        });
        StrokePictureWork.request();
        break;
    }
    case kToolRestore:
        if (!IsRestoring)
            return;
        iconcells::forEachCellAfter(fromX, fromY, col, row,
                                    [this](int32_t x, int32_t y) { restorePixel(x, y); });
        StrokeRedrawWork.request();
        break;
    case kToolLine:
    case kToolRect:
    case kToolFilledRect:
    case kToolOval:
    case kToolFilledOval: {
        if (!IsPainting)
            return;
        float sx = 0, sy = 0;
        SnapToCanvasGrid(X, Y, 1, sx, sy);
        ShapeCanvasX2 = sx;
        ShapeCanvasY2 = sy;
        IconRectX2 = PointerPixelX;
        IconRectY2 = PointerPixelY;
        if (Shift & 7)
            ConstrainToSquare();
        ShapePreviewWork.request();
        break;
    }
    case kToolRegion:
        if (IsRegionPressed)
            RegionMouseMove(Shift, X, Y);
        break;
    default:
        break;
    }
}

void frmQvIconEdit::DrawShapePreview() {
    picDisp.Cls();
    const int16_t t = CurrentTool();
    if (t == kToolLine) {
        DrawLinePreview();
        return;
    }
    DrawBoxPreview();
    if (t == kToolOval || t == kToolFilledOval) {
        float x1 = ShapeCanvasX1, y1 = ShapeCanvasY1, x2 = ShapeCanvasX2, y2 = ShapeCanvasY2;
        if (ComputeOvalFromBox(x1, y1, x2, y2) > 0) {
            picDisp.setDrawMode(ui::vbInvert);
            picDisp.setDrawStyle(ui::vbDot);
            picDisp.Circle(OvalCenterX, OvalCenterY, OvalRadius, 0, std::nullopt, std::nullopt, OvalAspect);
        }
        picDisp.setDrawMode(ui::vbCopyPen);
        picDisp.setDrawStyle(ui::vbSolid);
    }
}

void frmQvIconEdit::FlushStrokeWork() {
    StrokePictureWork.flush();
    StrokeRedrawWork.flush();
    ShapePreviewWork.flush();
}

void frmQvIconEdit::picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (canvasOtherButtons_ & Button) {
        canvasOtherButtons_ = int16_t(canvasOtherButtons_ & ~Button); // its press ended the drag
        return;
    }
    if ((canvasPress_.active || canvasPressFinished_) && Button != canvasPress_.button)
        return; // a button pressed before the drag's goes up: the drag goes on to its own release
    if (canvasPressFinished_) {
        canvasPressFinished_ = false; // its release already ran
        return;
    }
    canvasPress_.active = false;
    canvasRelease(Button, Shift, X, Y);
}

bool frmQvIconEdit::FinishStrokeInFlight() {
    if (!canvasPress_.active)
        return false;
    const CanvasPress p = canvasPress_;
    canvasPress_.active = false;
    canvasPressFinished_ = true;
    canvasRelease(p.button, p.shift, p.x, p.y);
    return true;
}

void frmQvIconEdit::finishStrokeBeforeChange() {
    if (canvasHandlersRunning_ == 0)
        FinishStrokeInFlight();
}

void frmQvIconEdit::canvasRelease(int16_t Button, int16_t Shift, float X, float Y) {
    // The release is the drag's last sample: a stroke or shape reaches the release's cell even when
    // the motion that went there was never reported (the toolkit passes over a motion for a later
    // one, and a quick hand's next stroke may already be waiting). What the motions left to redraw
    // is done before the release's own work.
    if (IsPainting || IsErasing || IsRestoring)
        picDisp_MouseMove(Button, Shift, X, Y);
    FlushStrokeWork();
    const bool wasPainting = IsPainting;
    IsPainting = IsErasing = IsRestoring = IsRegionPressed = false;
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea)
        return;
    if (Button != 1 && RegionExists)
        return;
    const int32_t z = std::max<int32_t>(1, gIconCellSize);
    const int32_t col = int32_t(X) / z, row = int32_t(Y) / z;
    if (ShownPanel() == 2 && fraPanel(2).Visible()) {
        // During a blink the lists take the pixel all the same (the blink goes on where it is).
        if (col >= 0 && col < cboCursorHotSpot(0).ListCount())
            cboCursorHotSpot(0).setListIndex(col);
        if (row >= 0 && row < cboCursorHotSpot(1).ListCount())
            cboCursorHotSpot(1).setListIndex(row);
        BlinkHotspotPixel(col, row);
        return;
    }
    PointerPixelX = col;
    PointerPixelY = row;
    const int16_t tool = IsToolSelected() ? CurrentTool() : int16_t(-1);
    if (tool == kToolPicker) {
        ColorToUse = int32_t(px(PicIcon, col, row));
        picColorToUse.setBackColor(ColorToUse);
        return;
    }
    if (tool < 0)
        return;
    r.Changed = true;
    const bool modifier = (Shift & 7) != 0;
    switch (tool) {
    case kToolPaint:
    case kToolErase:
        ComposeIcon();
        MagnifyIcon();
        SaveUndoSnapshot();
        ui::DoEvents();
        break;
    case kToolRestore:
        SaveUndoSnapshot();
        break;
    case kToolFill:
        FillToolAt(PointerPixelX, PointerPixelY, modifier);
        break;
    case kToolReplace:
        ReplaceColorToolAt(PointerPixelX, PointerPixelY, modifier);
        break;
    case kToolLine:
    case kToolRect:
    case kToolFilledRect:
    case kToolOval:
    case kToolFilledOval:
        (void)wasPainting;
        picDisp.setDrawMode(ui::vbCopyPen);
        picDisp.setDrawStyle(ui::vbSolid);
        DrawShapeOnPlanes(tool);
        ComposeIcon();
        MagnifyIcon();
        SaveUndoSnapshot();
        break;
    case kToolRegion:
        RegionMouseUp();
        break;
    default:
        break;
    }
    UpdateToolbarState();
}

// ---- snapping and rubber bands --------------------------------------------------------------------

void frmQvIconEdit::SnapToCanvasGrid(float x, float y, int16_t mode, float &outX, float &outY) {
    const int32_t Z = std::max<int32_t>(1, gIconCellSize);
    if (mode == 1) {
        outX = float((int32_t(std::nearbyint(x)) / Z) * Z + Z / 2);
        outY = float((int32_t(std::nearbyint(y)) / Z) * Z + Z / 2);
    } else if (mode == 2) {
        outX = float(int32_t(std::nearbyint(x / float(Z))) * Z);
        outY = float(int32_t(std::nearbyint(y / float(Z))) * Z);
    }
}

void frmQvIconEdit::ConstrainToSquare() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const float Z = float(std::max<int32_t>(1, gIconCellSize));
    auto square = [](float x1, float y1, float &x2, float &y2, float bx, float by) {
        float m = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
        const int sx = sign(x2 - x1), sy = sign(y2 - y1);
        x2 = x1 + sx * m;
        y2 = y1 + sy * m;
        bool cut = false;
        if (x2 > bx) {
            x2 = bx;
            cut = true;
        }
        if (y2 > by) {
            y2 = by;
            cut = true;
        }
        if (cut) {
            m = std::min(std::fabs(x2 - x1), std::fabs(y2 - y1));
            x2 = x1 + sx * m;
            y2 = y1 + sy * m;
        }
    };
    square(IconRectX1, IconRectY1, IconRectX2, IconRectY2, float(r.IconWidth - 1), float(r.IconHeight - 1));
    square(ShapeCanvasX1, ShapeCanvasY1, ShapeCanvasX2, ShapeCanvasY2, Z * r.IconWidth - 1,
           Z * r.IconHeight - 1);
    square(RegionLeft, RegionTop, RegionRight, RegionBottom, Z * r.IconWidth - 1, Z * r.IconHeight - 1);
    ui::DoEvents();
}

void frmQvIconEdit::DrawLinePreview() {
    picDisp.setDrawMode(ui::vbInvert);
    picDisp.setDrawStyle(ui::vbDot);
    picDisp.Line(ShapeCanvasX1, ShapeCanvasY1, ShapeCanvasX2, ShapeCanvasY2, 0);
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawStyle(ui::vbSolid);
}

void frmQvIconEdit::DrawBoxPreview() {
    picDisp.setDrawMode(ui::vbInvert);
    picDisp.setDrawStyle(ui::vbDot);
    const int16_t fs = picDisp.FillStyle();
    picDisp.setFillStyle(ui::vbFSTransparent);
    picDisp.Line(ShapeCanvasX1, ShapeCanvasY1, ShapeCanvasX2, ShapeCanvasY2, 0, ui::Canvas::LineKind::Box);
    picDisp.setFillStyle(fs);
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawStyle(ui::vbSolid);
}

float frmQvIconEdit::ComputeOvalFromBox(float &x1, float &y1, float &x2, float &y2) {
    const float dx = std::fabs(x2 - x1);
    if (dx != 0) {
        const float dy = std::fabs(y2 - y1);
        OvalAspect = std::fabs(dy / dx);
        OvalRadius = std::max(dx, dy) / 2;
        OvalCenterX = x1 + (x2 - x1) / 2;
        OvalCenterY = y1 + (y2 - y1) / 2;
    }
    return dx;
}

// ---- Fill and Replace Color --------------------------------------------------------------------------

void frmQvIconEdit::FillToolAt(int32_t x, int32_t y, bool inTransparent) {
    const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    const int32_t fcImage = picImage.FillColor(), fcMask = picMask.FillColor(), fcTemp = picTemp.FillColor(),
                  fcAuto = picAuto.FillColor();
    SizePictureBoxClient(picTemp, w, h);
    SizePictureBoxClient(picAuto, w, h);
    auto paint = [&](int32_t i, int32_t j) {
        gdi::SetPixelV(picImage.hDC(), i, j, uint32_t(ColorToUse));
        gdi::SetPixelV(picMask.hDC(), i, j, 0);
    };
    const bool T = isTransparent(picImage, picMask, x, y);
    if (inTransparent) {
        if (!T) {
            CopyPictureBoxImage(PicIcon, picTemp);
            picTemp.setFillStyle(ui::vbFSSolid);
            if (int32_t(px(picImage, x, y)) != ColorToUse)
                picTemp.setFillColor(ColorToUse);
            else
                picTemp.setFillColor(ColorToUse == 0xFF ? 0xFFFF : 0xFF);
            surfaceFlood(picTemp, x, y);
            for (int32_t i = 0; i < w; ++i)
                for (int32_t j = 0; j < h; ++j)
                    if (px(picTemp, i, j) != px(PicIcon, i, j) && !isTransparent(picImage, picMask, i, j)) {
                        gdi::SetPixelV(picImage.hDC(), i, j, 0);
                        gdi::SetPixelV(picMask.hDC(), i, j, 0xFFFFFF);
                    }
        }
    } else {
        CopyPictureBoxImage(PicIcon, picTemp);
        CopyPictureBoxImage(PicIcon, picAuto);
        picTemp.setFillStyle(ui::vbFSSolid);
        picTemp.setFillColor(ColorToUse);
        surfaceFlood(picTemp, x, y);
        picAuto.setFillStyle(ui::vbFSSolid);
        picAuto.setFillColor(picTemp.FillColor() == 0xFFFF ? 0xFF : 0xFFFF);
        surfaceFlood(picAuto, x, y);
        for (int32_t i = 0; i < w; ++i)
            for (int32_t j = 0; j < h; ++j) {
                const uint32_t A = px(picTemp, i, j), C = px(PicIcon, i, j);
                const bool t = isTransparent(picImage, picMask, i, j);
                if (A != C) {
                    if (T == t)
                        paint(i, j);
                } else if (T && t && px(picAuto, i, j) != C) {
                    paint(i, j);
                }
            }
    }
    picImage.setFillColor(fcImage);
    picMask.setFillColor(fcMask);
    picTemp.setFillColor(fcTemp);
    picAuto.setFillColor(fcAuto);
    picTemp.setPicture(nullptr);
    picAuto.setPicture(nullptr);
    picTemp.Cls();
    picAuto.Cls();
    ComposeIcon();
    MagnifyIcon();
    SaveUndoSnapshot();
}

void frmQvIconEdit::ReplaceColorToolAt(int32_t x, int32_t y, bool inTransparent) {
    const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    const uint32_t C = px(PicIcon, x, y);
    const bool grey = C == uint32_t(kGrey);
    const bool T = grey && px(picMask, x, y) == 0xFFFFFF;
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j) {
            if (px(PicIcon, i, j) != C)
                continue;
            if (grey && (px(picMask, i, j) == 0xFFFFFF) != T)
                continue;
            gdi::SetPixelV(picImage.hDC(), i, j, inTransparent ? 0 : uint32_t(ColorToUse));
            gdi::SetPixelV(picMask.hDC(), i, j, inTransparent ? 0xFFFFFF : 0);
        }
    ComposeIcon();
    MagnifyIcon();
    SaveUndoSnapshot();
}

// ---- the shapes -----------------------------------------------------------------------------------

void frmQvIconEdit::DrawShapeOnPlanes(int16_t inTool) {
    const int16_t widthBefore = picImage.DrawWidth();
    const int16_t pen = int16_t(std::max<int32_t>(1, cboBrushSize.Text().toInt()));
    picImage.setDrawWidth(pen);
    picMask.setDrawWidth(pen);
    const float x1 = float(IconRectX1), y1 = float(IconRectY1), x2 = float(IconRectX2),
                y2 = float(IconRectY2);
    switch (inTool) {
    case kToolLine:
        picImage.Line(x1, y1, x2, y2, ColorToUse);
        picMask.Line(x1, y1, x2, y2, 0);
        if (pen == 1) {
            gdi::SetPixelV(picImage.hDC(), IconRectX2, IconRectY2, uint32_t(ColorToUse));
            gdi::SetPixelV(picMask.hDC(), IconRectX2, IconRectY2, 0);
        }
        break;
    case kToolRect:
        picImage.setFillStyle(ui::vbFSTransparent);
        picMask.setFillStyle(ui::vbFSTransparent);
        picImage.Line(x1, y1, x2, y2, ColorToUse, ui::Canvas::LineKind::Box);
        picMask.Line(x1, y1, x2, y2, 0, ui::Canvas::LineKind::Box);
        break;
    case kToolFilledRect:
        picImage.setFillStyle(ui::vbFSSolid);
        picMask.setFillStyle(ui::vbFSSolid);
        picImage.setFillColor(ColorToUse);
        picMask.setFillColor(0);
        picImage.Line(x1, y1, x2, y2, ColorToUse, ui::Canvas::LineKind::Box);
        picMask.Line(x1, y1, x2, y2, 0, ui::Canvas::LineKind::Box);
        break;
    case kToolOval:
    case kToolFilledOval: {
        float a = x1, b = y1, c = x2, d = y2;
        if (ComputeOvalFromBox(a, b, c, d) > 0) {
            const int32_t l = num::CLng(std::min(x1, x2)), r = num::CLng(std::max(x1, x2)),
                          t = num::CLng(std::min(y1, y2)), bo = num::CLng(std::max(y1, y2));
            const int32_t ring = inTool == kToolOval ? pen : 0;
            fillOvalInCells(picImage, l, t, r, bo, ring, ColorToUse);
            fillOvalInCells(picMask, l, t, r, bo, ring, 0);
        }
        break;
    }
    default:
        break;
    }
    for (ui::PictureBox *b : {&picImage, &picMask}) {
        b->setDrawWidth(widthBefore);
        b->setDrawStyle(ui::vbSolid);
        b->setFillStyle(ui::vbFSTransparent);
    }
}
