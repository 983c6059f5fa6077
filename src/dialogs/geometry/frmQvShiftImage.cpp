// The shift window: eight directions, wrapping offsets, a preview at every click.
#include "dialogs/geometry/frmQvShiftImage.h"

#include "app/basQvMainProState.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/geometry/GeometryLines.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"
#include "viewport/ucViewport.h"

#include <QImage>

namespace {

constexpr int32_t kDirSide = 120;  // the direction image, pixels
constexpr int32_t kPreviewW = 380; // the preview's frame, pixels
constexpr int32_t kPreviewH = 300;

// Null when no document host is active. The bitmap belongs to the host, so callers look it up
// afresh and check it before each use.
clsDIB *DocumentDIB() {
    IDialogImageHost *host = ActiveImageHost();
    return host ? &host->HostImage().Viewport.DIB : nullptr;
}

// The cell centres of the eight directions, in thirds of the side: zone 1 up-left to 8 left.
constexpr int kCell[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};

} // namespace

frmQvShiftImage::frmQvShiftImage()
    : Form(QStringLiteral("frmQvShiftImage")),
      picPreviewContainer(*this, QStringLiteral("picPreviewContainer")),
      picPreview(picPreviewContainer, QStringLiteral("picPreview")),
      fraPanel(*this, QStringLiteral("fraPanel")), cmdRestore(*this, QStringLiteral("cmdRestore")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdAbort(*this, QStringLiteral("cmdAbort")) {
    setCaption(QStringLiteral("Shift Image"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * 674);
    setHeight(ui::Screen::TwipsPerPixelY() * 330);
    for (ui::PictureBox *b : {&picPreviewContainer, &picPreview}) {
        b->setBorderStyle(0);
        b->setScaleMode(ui::vbPixels);
        b->setAutoRedraw(true);
    }
    picPreviewContainer.setBackColor(0x808080);
    picPreviewContainer.Move(12, 12, kPreviewW, kPreviewH);
    picPreview.setBackColor(0xFFFFFF);

    fraPanel.Move(402, 8, 260, 250);
    fraPanel.setCaption(QStringLiteral("Click a directional arrow to shift image"));
    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Takes pixels and converts them, so the frame's contents are laid out in the same unit as the
    // rest of the window.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    imgShiftDirBase = std::make_unique<ui::Image>(fraPanel, QStringLiteral("imgShiftDirBase"));
    place(*imgShiftDirBase, 70, 40, kDirSide, kDirSide);
    // Nine hidden holders, indexed by zone number, keep the ready-made pictures. Index 0 has no
    // cell marked. Hovering then only swaps a picture and draws nothing.
    for (int16_t i = 0; i <= 8; ++i) {
        ui::Image &holder = imgShiftDir.Add(i, fraPanel);
        holder.setVisible(false);
        holder.setPicture(DirectionPicture(i, kDirSide));
    }
    lblPixels = std::make_unique<ui::Label>(fraPanel, QStringLiteral("lblPixels"));
    place(*lblPixels, 10, 176, 166, 18);
    lblPixels->setCaption(QStringLiteral("No. of pixels each shift"));
    cboPixels = std::make_unique<ui::ComboBox>(fraPanel, QStringLiteral("cboPixels"), 2);
    place(*cboPixels, 10, 198, 80, 24);

    cmdRestore.Move(402, 272, 80, 28);
    cmdRestore.setCaption(QStringLiteral("Restore"));
    cmdProceed.Move(492, 272, 80, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    cmdAbort.Move(582, 272, 80, 28);
    cmdAbort.setCaption(QStringLiteral("Abort"));
    setCancelButton(&cmdAbort);

    imgShiftDirBase->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { imgShiftDirBase_MouseMove(b, s, x, y); });
    imgShiftDirBase->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { imgShiftDirBase_MouseUp(b, s, x, y); });
    fraPanel.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { fraPanel_MouseMove(b, s, x, y); });
    cmdRestore.Click.connect([this] { cmdRestore_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdAbort.Click.connect([this] { cmdAbort_Click(); });
}

// Draws the direction square for one zone; any number outside 1 to 8 gives a square with no marked
// cell. Returns null if the bitmap can't be made. Colours are in blue-green-red order, so 0x0000D0
// is red.
gdi::PicturePtr frmQvShiftImage::DirectionPicture(int inZone, int32_t inSide) {
    // A grey square in nine cells with an arrow in each outer cell, the marked one in red on a
    // light cell.
    clsDIB d;
    if (!d.CreateBlankDIB(inSide, inSide, 32, 0xE8E8E8, true))
        return nullptr;
    const gdi::HDC dc = d.DIBhDC();
    const int32_t t = inSide / 3;
    // The light cell is filled before the grid and the arrows, which would otherwise be painted
    // over.
    if (inZone >= 1 && inZone <= 8) {
        const gdi::HBRUSH light = gdi::CreateSolidBrush(0xC0FFFF);
        const gdi::RECT cell{kCell[inZone][0] * t, kCell[inZone][1] * t, kCell[inZone][0] * t + t,
                             kCell[inZone][1] * t + t};
        gdi::FillRect(dc, cell, light);
        gdi::DeleteObject(light);
    }
    const gdi::HPEN grid = gdi::CreatePen(gdi::PS_SOLID, 1, 0x909090);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, grid);
    for (int k = 1; k <= 2; ++k) {
        gdi::MoveToEx(dc, k * t, 0, nullptr);
        gdi::LineTo(dc, k * t, inSide);
        gdi::MoveToEx(dc, 0, k * t, nullptr);
        gdi::LineTo(dc, inSide, k * t);
    }
    // The old pen goes back into the context first, because a pen that is still selected must not
    // be deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(grid);
    const int32_t half = t / 2;
    for (int z = 1; z <= 8; ++z) {
        // From the cell's inner side towards its outer corner or edge.
        const int dx = kCell[z][0] - 1, dy = kCell[z][1] - 1;
        // For a side of 120, t is 40, half is 20 and r is 12. Zone 1 is centred on (20, 20) and
        // its arrow runs from (32, 32) to (8, 8). Zone 2 has dx = 0, so its arrow runs straight up
        // from (60, 32) to (60, 8).
        const gdi::POINT c{kCell[z][0] * t + half, kCell[z][1] * t + half};
        const int32_t r = t * 3 / 10;
        const gdi::POINT from{c.x - dx * r, c.y - dy * r}, to{c.x + dx * r, c.y + dy * r};
        DrawArrow(dc, from, to, std::max(2, t / 10), std::max(4, t / 4), std::max(6, t * 2 / 5),
                  z == inZone ? 0x0000D0 : 0x404040);
    }
    return ui::Pictures::FromQImage(ui::Pictures::BitmapToQImage(d.DIBhDIB()));
}

// Maps a point to its zone, with t a third of the side in the same unit as x and y. Corner cells
// own the grid lines they share with the edge cells, while the lines around the middle cell give
// 0. With t = 40, (40, 40) is zone 1, (60, 39) is zone 2 and (60, 40) is 0. There are no outer
// bounds, so a point beyond the square still counts for an outer cell.
int frmQvShiftImage::Zone(double x, double y, double t) {
    const double t2 = 2 * t;
    if (x <= t && y <= t)
        return 1;
    if (x > t && x < t2 && y < t)
        return 2;
    if (x >= t2 && y <= t)
        return 3;
    if (x > t2 && y > t && y < t2)
        return 4;
    if (x >= t2 && y >= t2)
        return 5;
    if (x > t && x < t2 && y > t2)
        return 6;
    if (x <= t && y >= t2)
        return 7;
    if (x < t && y > t && y < t2)
        return 8;
    return 0;
}

// Moves the offsets by one step of a pixels. An offset is the point of the start image shown at
// the top left, so moving the picture left or up makes it larger. Starting from 0, with a no
// larger than either side, each offset stays strictly between -side and side, which keeps part of
// the picture in view. Zone 0 changes nothing.
void frmQvShiftImage::ApplyStep(int inZone, int32_t a, int32_t W, int32_t H, int32_t &ioOx, int32_t &ioOy) {
    // The vertical and horizontal part of the direction: -1 up or left, +1 down or right.
    int v = 0, h = 0;
    switch (inZone) {
    case 1:
        v = -1, h = -1;
        break;
    case 2:
        v = -1;
        break;
    case 3:
        v = -1, h = 1;
        break;
    case 4:
        h = 1;
        break;
    case 5:
        v = 1, h = 1;
        break;
    case 6:
        v = 1;
        break;
    case 7:
        v = 1, h = -1;
        break;
    case 8:
        h = -1;
        break;
    default:
        return;
    }
    // An offset at its limit for the direction: up and left grow the offset, down and right shrink it.
    auto atLimit = [a](int dir, int32_t o, int32_t side) { return dir < 0 ? o >= side - a : o <= a - side; };
    auto wrap = [](int dir, int32_t side) { return dir < 0 ? -side : side; };
    auto move = [a](int dir, int32_t &o) { o += dir < 0 ? a : -a; };
    if (v != 0 && h != 0) {
        // A diagonal wraps only when both axes are at their limit; until then the axis that got
        // there first waits. For 100 x 50 and steps of 20 up-left, (ox, oy) runs (20, 20), (40,
        // 40), (60, 40), (80, 40), then wraps and steps to (-80, -30).
        if (atLimit(v, ioOy, H) && atLimit(h, ioOx, W)) {
            ioOy = wrap(v, H);
            ioOx = wrap(h, W);
        }
        if (!atLimit(v, ioOy, H))
            move(v, ioOy);
        if (!atLimit(h, ioOx, W))
            move(h, ioOx);
        return;
    }
    if (v != 0) {
        if (atLimit(v, ioOy, H))
            ioOy = wrap(v, H);
        move(v, ioOy);
    } else {
        if (atLimit(h, ioOx, W))
            ioOx = wrap(h, W);
        move(h, ioOx);
    }
}

// Half the shorter side, held to 1 to 100, so a step can't exceed either side of an image: 40 x 90
// gives 20, 300 x 400 gives 100. The lower bound keeps the list from being empty for a tiny image.
int32_t frmQvShiftImage::MaxStep(int32_t W, int32_t H) {
    const int32_t side = W <= H ? W : H;
    return std::clamp(num::CLng(side / 2.0), 1, 100);
}

// Mouse moves arrive in quick succession, so the picture is set only when the zone changes.
void frmQvShiftImage::ShowDirection(int inZone) {
    if (inZone == shown_)
        return;
    shown_ = inZone;
    imgShiftDirBase->setPicture(imgShiftDir(int16_t(inZone)).Picture());
}

// Clears the box first, so an image without a bitmap leaves it blank. The picture is stretched
// over the whole box, which Form_Load has already sized to fit the image.
void frmQvShiftImage::ShowInPreview(clsDIB &inImage) {
    picPreview.setPicture(nullptr);
    picPreview.Cls();
    if (inImage.DIBhDIB())
        inImage.StretchPaintFromDIBToPic(inImage, &picPreview, true, 0, 0, int32_t(picPreview.ScaleWidth()),
                                         int32_t(picPreview.ScaleHeight()));
    picPreview.Refresh();
}

void frmQvShiftImage::Form_Load() {
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // Cancel is the outcome from the start; only a completed Proceed sets 0, so every other way
    // out needs no code for it.
    gCancelFlag = -1;
    ox_ = oy_ = 0;
    shifted_ = busy_ = false;
    // No zone has this number, so the ShowDirection(0) below is sure to set the picture.
    shown_ = -1;
    const int32_t W = gImageWidth, H = gImageHeight;
    start_.ClearUp();
    work_.ClearUp();
    clsDIB *doc = DocumentDIB();
    // start_ stays the untouched copy that every shift is drawn from, and work_ holds the shifted
    // result.
    if (doc && doc->DIBhDIB() && start_.CreateBlankDIB(W, H) && work_.CreateBlankDIB(W, H)) {
        start_.PaintFromDIBtoDIB(*doc, start_);
        work_.PaintFromDIBtoDIB(start_, work_);
    }
    int32_t x = 0, y = 0, w = W, h = H;
    if (start_.DIBhDIB())
        start_.GetBestFitPointAndSize(int32_t(picPreviewContainer.ScaleWidth()),
                                      int32_t(picPreviewContainer.ScaleHeight()), x, y, w, h, false);
    picPreview.Move(x, y, std::max(1, w), std::max(1, h));
    ShowInPreview(start_);
    ShowDirection(0);

    const int32_t n = MaxStep(W, H);
    cboPixels->Clear();
    for (int32_t i = 1; i <= n; ++i)
        cboPixels->AddItem(QString::number(i));
    // Larger images start with a larger step: 40 x 40 gives n = 20 and a step of 1, 100 x 80 gives
    // 40 and 5, 200 x 200 gives 100 and 10. Entry i sits at index i - 1.
    const int32_t first = n <= 32 ? 1 : n <= 64 ? 5 : 10;
    cboPixels->setListIndex(first - 1);
    cmdRestore.setEnabled(false);
    cmdProceed.setEnabled(false);
}

void frmQvShiftImage::Form_Unload(int16_t &) {
    start_.ClearUp();
    work_.ClearUp();
}

void frmQvShiftImage::imgShiftDirBase_MouseMove(int16_t, int16_t, float x, float y) {
    ShowDirection(Zone(x, y, imgShiftDirBase->Width() / 3.0));
}

// Moving off the square onto the frame around it takes the mark away.
void frmQvShiftImage::fraPanel_MouseMove(int16_t, int16_t, float, float) {
    ShowDirection(0);
}

// Rebuilds work_ from start_ and the total offsets instead of shifting work_ again, so parts
// pushed out of view come back intact on later steps.
void frmQvShiftImage::Redraw() {
    const int32_t W = start_.DIBWidth(), H = start_.DIBHeight();
    if (!start_.DIBhDIB())
        return;
    // Only what the picture leaves uncovered is painted white.
    if (work_.DIBWidth() != W || work_.DIBHeight() != H || !work_.DIBhDIB())
        work_.CreateUnfilledDIB(W, H, 32, 0xFFFFFF);
    const gdi::HDC dc = work_.DIBhDC();
    const gdi::HBRUSH white = gdi::CreateSolidBrush(0xFFFFFF);
    // The part of work_ that the picture covers, right and bottom exclusive. For 100 x 50 with ox_
    // = -70 and oy_ = 20, it is columns 70 to 99 and rows 0 to 29, copied from (0, 20) in start_.
    const int32_t left = std::max(0, -ox_), top = std::max(0, -oy_);
    const int32_t right = std::min(W, W - ox_), bottom = std::min(H, H - oy_);
    if (right <= left || bottom <= top) {
        gdi::FillRect(dc, gdi::RECT{0, 0, W, H}, white);
    } else {
        // The top and bottom strips span the full width and the side strips only the rows between.
        // Together with the copy they cover every pixel once, which matters because work_ may have
        // been created unfilled and still holds the last shift.
        gdi::FillRect(dc, gdi::RECT{0, 0, W, top}, white);
        gdi::FillRect(dc, gdi::RECT{0, bottom, W, H}, white);
        gdi::FillRect(dc, gdi::RECT{0, top, left, bottom}, white);
        gdi::FillRect(dc, gdi::RECT{right, top, W, bottom}, white);
        gdi::BitBlt(dc, left, top, right - left, bottom - top, start_.DIBhDC(), left + ox_, top + oy_,
                    gdi::SRCCOPY);
    }
    gdi::DeleteObject(white);
    ShowInPreview(work_);
}

void frmQvShiftImage::imgShiftDirBase_MouseUp(int16_t, int16_t, float x, float y) {
    if (busy_)
        return;
    // Holds off a second click, Restore and Proceed while the offsets and work_ are being changed.
    busy_ = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Text that is not a number reads as 0, which the call below raises to a step of 1.
    const int32_t a = int32_t(cboPixels->Text().toInt());
    ShowDirection(0);
    ApplyStep(Zone(x, y, imgShiftDirBase->Width() / 3.0), std::max(1, a), start_.DIBWidth(),
              start_.DIBHeight(), ox_, oy_);
    Redraw();
    shifted_ = true;
    cmdRestore.setEnabled(true);
    cmdProceed.setEnabled(true);
    busy_ = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvShiftImage::cmdRestore_Click() {
    if (busy_)
        return;
    // work_ has to be reset along with the preview, since it is what Proceed writes. The offsets
    // go back to 0 so the next click starts from the original position.
    if (work_.DIBhDIB() && start_.DIBhDIB())
        work_.PaintFromDIBtoDIB(start_, work_);
    ShowInPreview(start_);
    ox_ = oy_ = 0;
    shifted_ = false;
    cmdRestore.setEnabled(false);
    cmdProceed.setEnabled(false);
}

void frmQvShiftImage::cmdProceed_Click() {
    if (busy_)
        return;
    clsDIB *doc = DocumentDIB();
    clsDIB result;
    // The result is made in a bitmap of its own before the document is touched, so a failure here
    // leaves the document unchanged and gCancelFlag at -1.
    if (!doc || !work_.DIBhDIB() || !result.CreateBlankDIB(gImageWidth, gImageHeight)) {
        ui::MsgBox(QStringLiteral("The shifted image could not be made (not enough memory).\r\n"
                                  "The image is left as it was."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Quillora"));
        Unload();
        return;
    }
    result.PaintFromDIBtoDIB(work_, result);
    doc->TakeImageFrom(result);
    gCancelFlag = 0;
    Unload();
}

void frmQvShiftImage::cmdAbort_Click() {
    // Asks only when there is a shift to lose; answering No keeps the window open.
    if (shifted_ && ui::MsgBox(QStringLiteral("Sure to abort operation?"), ui::vbYesNo | ui::vbQuestion,
                               QStringLiteral("Quillora")) == ui::vbNo)
        return;
    Unload();
}
