// The grid lines window.
#include "dialogs/drawing/frmQvGrid.h"

#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "controls/ucViewportA.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/drawing/SurfacePixels.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

#include <algorithm>

namespace {

// The frame, bars and buttons are placed by hand in form pixels, so changing these sizes also
// means checking the literal positions in the constructor.
constexpr int32_t kClientW = 700, kClientH = 446;
constexpr int32_t kViewX = 10, kViewY = 30, kViewW = 430, kViewH = 370, kBar = 17;

// The image belongs to the host and is looked up afresh on each call, not kept. Null means there
// is no active host; a non-null result can still lack a bitmap, which is why callers also test
// DIBhDIB().
clsDIB *CanvasDIB() {
    IDialogImageHost *h = ActiveImageHost();
    return h ? &h->HostImage().Viewport.DIB : nullptr;
}

// The range of a count: sections of at least two pixels for a side below 200, else up to 99.
void SetCountBar(ui::ScrollBar &bar, int32_t inSide) {
    // A side of 32 gives (32 - 2) / 2 = 15 and a side of 199 gives 98, so the limit runs on
    // smoothly to 99 at 200.
    const int32_t most = inSide < 200 ? std::max(1, (inSide - 2) / 2) : 99;
    bar.setMin(1);
    bar.setMax(most);
    bar.setSmallChange(1);
    bar.setLargeChange(4);
    // Starts at 10 where the range allows it, else at the maximum. The range is set first so that
    // the value falls inside it.
    bar.setValue(most < 11 ? most : 10);
}

} // namespace

frmQvGrid::frmQvGrid()
    : Form(QStringLiteral("frmQvGrid")), hsrInterval(*this, QStringLiteral("hsrInterval")),
      vsrInterval(*this, QStringLiteral("vsrInterval")), lblIntervals(*this, QStringLiteral("lblIntervals")),
      fraContainer(*this, QStringLiteral("fraContainer")), imgRemarks(*this, QStringLiteral("imgRemarks")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdCancel(*this, QStringLiteral("cmdCancel")) {
    setCaption(QStringLiteral("Add Grid Lines"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own size is given in twips, while the controls placed directly on it use pixels
    // because of setScaleMode above.
    setWidth(ui::Screen::TwipsPerPixelX() * kClientW);
    setHeight(ui::Screen::TwipsPerPixelY() * kClientH);

    lblIntervals.Move(kViewX, 8, kViewW, 18);
    lblIntervals.setCaption(QStringLiteral("Interval (pixels)"));
    ucViewportA1 = std::make_unique<ucViewportA>(*this, QStringLiteral("ucViewportA1"));
    ucViewportA1->Move(kViewX, kViewY, kViewW, kViewH);
    hsrInterval.Move(kViewX, kViewY + kViewH + 2, kViewW, kBar);
    vsrInterval.Move(kViewX + kViewW + 2, kViewY, kBar, kViewH);
    // Index 0 of lblRemarks sits on the form and is placed in pixels; index 1 sits in the frame
    // and goes through the twips conversion.
    ui::Label &vertical = lblRemarks.Add(0, *this);
    vertical.Move(kViewX + kViewW + 22, kViewY, 14, kViewH);
    vertical.setWordWrap(true);
    // The blanks between the letters let word wrap break after each one, so the text runs
    // downwards in a label only 14 pixels wide.
    vertical.setCaption(QStringLiteral("S e t    v e r t i c a l"));
    imgRemarks.Move(kViewX + kViewW + 22, kViewY + kViewH - 20, 16, 16);

    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // At 15 twips per pixel, for example, x = 90 becomes 1350.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    fraContainer.Move(466, 24, 228, 320);
    ui::Label &size = lblGrid.Add(0, fraContainer);
    place(size, 10, 26, 70, 18);
    size.setCaption(QStringLiteral("Line size"));
    cboLineSize = std::make_unique<ui::ComboBox>(fraContainer, QStringLiteral("cboLineSize"), 2);
    place(*cboLineSize, 90, 22, 60, 21);
    cboGridType = std::make_unique<ui::ComboBox>(fraContainer, QStringLiteral("cboGridType"), 2);
    place(*cboGridType, 8, 56, 212, 21);
    ui::Label &color = lblGrid.Add(1, fraContainer);
    place(color, 10, 94, 70, 18);
    color.setCaption(QStringLiteral("Line color"));
    picColorToUse = std::make_unique<ui::PictureBox>(fraContainer, QStringLiteral("picColorToUse"));
    place(*picColorToUse, 90, 90, 40, 24);
    imgPopColorChart = std::make_unique<ui::Image>(fraContainer, QStringLiteral("imgPopColorChart"));
    place(*imgPopColorChart, 138, 90, 24, 24);
    imgPopColorChart->setBorderStyle(1);
    imgPopColorChart->setToolTipText(QStringLiteral("Line color"));
    ui::Label &remark = lblRemarks.Add(1, fraContainer);
    place(remark, 10, 130, 208, 170);
    remark.setWordWrap(true);
    remark.setCaption(
        QStringLiteral("Remarks:   If you want to create two-color grid,  proceed with a bigger line "
                       "size first, then come back for a second run with a different color and "
                       "a smaller line size."));
    cmdCancel.Move(490, kClientH - 44, 90, 28);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdProceed.Move(590, kClientH - 44, 90, 28);
    cmdProceed.setCaption(QStringLiteral("Proceed"));
    setCancelButton(&cmdCancel);

    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    hsrInterval.Change.connect([this] { hsrInterval_Change(); });
    hsrInterval.Scroll.connect([this] { hsrInterval_Scroll(); });
    vsrInterval.Change.connect([this] { vsrInterval_Change(); });
    vsrInterval.Scroll.connect([this] { vsrInterval_Scroll(); });
    cboLineSize->Click.connect([this] { cboLineSize_Click(); });
    cboGridType->Click.connect([this] { cboGridType_Click(); });
    imgPopColorChart->Click.connect([this] { imgPopColorChart_Click(); });
}

frmQvGrid::~frmQvGrid() = default;

void frmQvGrid::Form_Load() {
    // Held until the lists and bars are filled, so that a change event raised meanwhile cannot
    // start a preview with half the settings in place. The first preview comes from Form_Activate.
    busy_ = true;
    refused_ = false;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    clsDIB *image = CanvasDIB();
    if (gImageWidth < 32 || gImageHeight < 32 || !image || !image->DIBhDIB()) {
        ui::MsgBox(QStringLiteral("The picture is too small to draw grid lines."), ui::vbOKOnly,
                   QStringLiteral("Quillora"));
        // Loading only records the refusal; Form_Activate does the closing. busy_ stays true on
        // this path, so PreviewGrid does nothing.
        refused_ = true;
        gCancelFlag = -1;
        return;
    }
    paintImageIntoViewer();
    SetCountBar(hsrInterval, gImageWidth);
    SetCountBar(vsrInterval, gImageHeight);
    picColorToUse->setBackColor(0xC0C0C0);
    showCounts(true);
    cboLineSize->Clear();
    for (int s = 1; s <= 6; ++s)
        cboLineSize->AddItem(QString::number(s));
    // DrawGridLines takes the line size as the list index plus one, so the entries must stay 1, 2,
    // 3 and so on without gaps.
    cboLineSize->setListIndex(0);
    cboGridType->Clear();
    // The order matters: DrawGridLines tests for index 1 (line at the starting edge) and index 2
    // (painted area only).
    for (const char *t : {"Whole picture, without a starting line", "Whole picture, with starting line",
                          "Painted area only (transparency per top pixel)"})
        cboGridType->AddItem(QString::fromLatin1(t));
    cboGridType->setListIndex(0);
    busy_ = false;
}

void frmQvGrid::Form_Activate() {
    if (refused_) {
        Unload();
        return;
    }
    PreviewGrid();
}

void frmQvGrid::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // Closing from code passes straight through: the buttons have already set gCancelFlag, and a
    // successful Proceed must keep its 0.
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // The close box is Cancel; while the grid is drawn the window stays.
    if (busy_) {
        Cancel = 1;
        return;
    }
    gCancelFlag = -1;
}

void frmQvGrid::Form_Unload(int16_t &) {
    ucViewportA1->DIB.ClearUp();
}

void frmQvGrid::cmdProceed_Click() {
    if (busy_)
        return;
    clsDIB *image = CanvasDIB();
    busy_ = true;
    // Draws into the host's image itself, with the same routine and settings as the preview, so
    // the result follows what the viewer showed.
    if (image)
        DrawGridLines(*image, hsrInterval.Value(), vsrInterval.Value(), picColorToUse->BackColor());
    busy_ = false;
    // 0 reports that the grid step ran; -1 is the same answer as Cancel, given here when there was
    // no image to draw on.
    gCancelFlag = image ? 0 : -1;
    Unload();
}

void frmQvGrid::cmdCancel_Click() {
    gCancelFlag = -1;
    Unload();
}

void frmQvGrid::showCounts(bool inThreeBlanks) {
    lblIntervals.setCaption((inThreeBlanks ? QStringLiteral("No. of sections:   Horiz:  ")
                                           : QStringLiteral("No. of sections:  Horiz:  ")) +
                            QString::number(hsrInterval.Value()) + QStringLiteral("    Vert:  ") +
                            QString::number(vsrInterval.Value()));
}

void frmQvGrid::intervalChanged(bool inThreeBlanks) {
    showCounts(inThreeBlanks);
    // One count above 1 is enough: 1 across and 5 down still gives horizontal lines. With both at
    // 1 there is nothing to divide, so Proceed is disabled and the plain picture is shown again.
    if (hsrInterval.Value() > 1 || vsrInterval.Value() > 1) {
        PreviewGrid();
        cmdProceed.setEnabled(true);
    } else {
        cmdProceed.setEnabled(false);
        if (!busy_) {
            paintImageIntoViewer();
        }
    }
}

void frmQvGrid::hsrInterval_Change() {
    intervalChanged(true);
}
void frmQvGrid::vsrInterval_Change() {
    intervalChanged(false);
}
// Dragging only refreshes the numbers; the full copy and redraw waits for the Change event.
void frmQvGrid::hsrInterval_Scroll() {
    showCounts(true);
}
void frmQvGrid::vsrInterval_Scroll() {
    showCounts(false);
}

void frmQvGrid::cboLineSize_Click() {
    PreviewGrid();
}
void frmQvGrid::cboGridType_Click() {
    PreviewGrid();
}

void frmQvGrid::imgPopColorChart_Click() {
    clsQvDialog own;
    // Uses the shared dialog object when there is one, and otherwise a local one that lasts for
    // this call.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    int32_t start = 0;
    const int32_t chosen = dlg.ShowColor(int32_t(hWnd()), start, true, 0);
    // A negative result means no colour was chosen, so the old colour and preview stay.
    if (chosen < 0)
        return;
    picColorToUse->setBackColor(chosen);
    PreviewGrid();
}

void frmQvGrid::paintImageIntoViewer() {
    clsDIB *image = CanvasDIB();
    clsDIB &view = ucViewportA1->DIB;
    if (image && image->DIBhDIB()) {
        // The viewer's copy keeps its bitmap while the size stays: only the pixels are copied again.
        if (view.DIBWidth() != gImageWidth || view.DIBHeight() != gImageHeight || !view.DIBhDIB())
            view.CreateBlankDIB(gImageWidth, gImageHeight);
        view.PaintFromDIBtoDIB(*image, view);
    }
    ucViewportA1->ViewportResize();
}

void frmQvGrid::PreviewGrid() {
    // Calls that arrive during loading or another drawing are dropped, not queued.
    if (busy_)
        return;
    busy_ = true;
    setMousePointer(ui::vbHourglass);
    clsDIB *image = CanvasDIB();
    clsDIB &view = ucViewportA1->DIB;
    if (image && image->DIBhDIB()) {
        if (view.DIBWidth() != gImageWidth || view.DIBHeight() != gImageHeight || !view.DIBhDIB())
            view.CreateBlankDIB(gImageWidth, gImageHeight);
        // Each preview starts from a fresh copy of the picture; without it, lines from earlier
        // settings would pile up in the viewer.
        view.PaintFromDIBtoDIB(*image, view);
        DrawGridLines(view, hsrInterval.Value(), vsrInterval.Value(), picColorToUse->BackColor());
    }
    ucViewportA1->ViewportResize();
    setMousePointer(ui::vbDefault);
    busy_ = false;
}

// Draws horizontal lines for inDown and vertical lines for inAcross straight into the pixels of
// inDIB. A count below 1 switches that direction off.
void frmQvGrid::DrawGridLines(clsDIB &inDIB, int32_t inAcross, int32_t inDown, int32_t inColor) {
    if ((inAcross < 1 && inDown < 1) || !inDIB.DIBhDIB())
        return;
    SurfacePixels px(inDIB.DIBhDC());
    if (!px.valid())
        return;
    const int32_t W = px.width(), H = px.height();
    // The step is the side divided by the count, plus one. With W = 640 and 10 sections it is 650
    // / 10 = 65, giving lines at 65, 130 and on to 585; the next, 650, is outside. A count of 1
    // gives W + 1, so only a starting line at 0 can appear.
    const int32_t colStep = inAcross < 1 ? W : num::CLng(double(W + inAcross) / inAcross);
    const int32_t rowStep = inDown < 1 ? H : num::CLng(double(H + inDown) / inDown);
    const int32_t s = cboLineSize->ListIndex() + 1;
    const int32_t type = cboGridType->ListIndex();
    const uint32_t pen = SurfacePixels::ToPixel(inColor);
    // Read before any line is drawn and compared without the top byte. For type 2 this colour
    // marks the unpainted area.
    const uint32_t ref = px.row(0)[0] & 0xFFFFFF;
    auto put = [&](uint32_t &p) {
        if (type == 2 && (p & 0xFFFFFF) == ref)
            return;
        // The top byte of the pixel is kept and only the colour is replaced. This relies on pen
        // having a zero top byte.
        p = (p & 0xFF000000u) | pen;
    };
    if (inDown >= 1 && rowStep > 0)
        for (int32_t r = 0; r <= H - 1; r += rowStep) {
            // Position 0 is the picture's edge, and only type 1 draws a line there.
            if (r == 0 && type != 1)
                continue;
            // Lines grow downwards from r and are cut at the edge: with H = 100, a line at 99 of
            // size 3 covers row 99 alone. When the size reaches the step, neighbouring lines merge
            // into a solid area.
            for (int32_t y = r; y < std::min(H, r + s); ++y) {
                uint32_t *row = px.row(y);
                for (int32_t x = 0; x < W; ++x)
                    put(row[x]);
            }
        }
    // The same scheme for columns, but walked row by row so that each row pointer is fetched once.
    // Crossings are simply written again with the same colour.
    if (inAcross >= 1 && colStep > 0)
        for (int32_t y = 0; y < H; ++y) {
            uint32_t *row = px.row(y);
            for (int32_t c = 0; c <= W - 1; c += colStep) {
                if (c == 0 && type != 1)
                    continue;
                for (int32_t x = c; x < std::min(W, c + s); ++x)
                    put(row[x]);
            }
        }
}
