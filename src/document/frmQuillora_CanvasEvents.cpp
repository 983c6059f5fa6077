// The document's answers to its canvas's events: the measurements and pixel texts of status panel
// 2, the undo snapshot after each change, the picked colours, a dropped file, the pixel magnifier,
// and the main window's buttons after a region or Bezier change.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/MainWindowControls.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "document/frmQuillora_SurfaceHelpers.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

namespace {

// Red sits in the lowest byte, then green, then blue, so 0xFF8040 is shifted and masked into
// "RGB(64, 128, 255)". Bits above the low 24 do not reach the text.
QString ColorText(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(")");
}

// A floating-point value as a whole number, halves to the even neighbour.
QString Rounded(double v) {
    // Going through int64_t drops the sign that a rounded negative fraction keeps: -0.4 rounds to
    // negative zero and shows as "0". The cast has a defined result only for a finite value within
    // the int64_t range, so callers must keep NaN away.
    return QString::number(int64_t(std::nearbyint(v)));
}

// An empty string blanks the panel. The handlers below pass one when there is nothing worth
// measuring, so that an old text does not stay.
void SetPanel2(const QString &t) {
    MainWindowHost().setStatusPanel(2, t);
}

void HideMagnifier() {
    // Viewport_NotifyViewportMouseMove comes through here, so the box is touched only while it
    // shows. The controls may be absent, and then there is nothing to hide.
    if (MainWindowControls *mc = MainWindowHost().Controls();
        mc && mc->picGridContainer && mc->picGridContainer->Visible())
        mc->picGridContainer->setVisible(false);
}

} // namespace

void frmQuillora::connectCanvasEvents() {
    // A second call must not connect again: each event would then run its handler twice, and one
    // change would push two undo snapshots.
    if (canvasEventsConnected_)
        return;
    canvasEventsConnected_ = true;
    // The lambdas hold a bare this, so these connections may fire only while the document lives.
    // The file name is passed on by reference, as the handler's parameter is not const.
    Viewport.doLoadFileByDragDrop.connect([this](QString &f) { Viewport_doLoadFileByDragDrop(f); });
    Viewport.NotifyScroll.connect([this] { Viewport_NotifyScroll(); });
    Viewport.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { Viewport_NotifyClickData(b, x, y, c); });
    Viewport.NotifyRegionMoved.connect([this] { Viewport_NotifyRegionMoved(); });
    Viewport.NotifyRightClickOnPastedText.connect([this] { Viewport_NotifyRightClickOnPastedText(); });
    Viewport.NotifyToPrepareUndo.connect([this] { Viewport_NotifyToPrepareUndo(); });
    Viewport.NotifyDragResize.connect([this] { Viewport_NotifyDragResize(); });
    Viewport.NotifyRegionStatus.connect([this] { Viewport_NotifyRegionStatus(); });
    Viewport.NotifyBezierStatus.connect([this] { Viewport_NotifyBezierStatus(); });
    Viewport.NotifyDragResizeProforma.connect(
        [this](int32_t w, int32_t h) { Viewport_NotifyDragResizeProforma(w, h); });
    Viewport.NotifyFitInDisplaySize.connect(
        [this](int32_t w, int32_t h) { Viewport_NotifyFitInDisplaySize(w, h); });
    Viewport.NotifyToGetGradientRectangle.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Viewport_NotifyToGetGradientRectangle(x1, y1, x2, y2);
    });
    Viewport.NotifyToGetGradientOval.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Viewport_NotifyToGetGradientOval(x1, y1, x2, y2);
    });
    Viewport.NotifyToGetGradientPolygon.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Viewport_NotifyToGetGradientPolygon(x1, y1, x2, y2);
    });
    Viewport.NotifyViewportMouseMove.connect([this] { Viewport_NotifyViewportMouseMove(); });
    Viewport.MonitorXYdata.connect(
        [this](int32_t x, int32_t y, int32_t c) { Viewport_MonitorXYdata(x, y, c); });
    Viewport.MonitorXYdataCtrlOff.connect([this] { Viewport_MonitorXYdataCtrlOff(); });
    Viewport.NotifyJunctionRulersDblClicked.connect([this] { Viewport_NotifyJunctionRulersDblClicked(); });
    Viewport.NoStamp.connect([this] { Viewport_NoStamp(); });
    Viewport.DispPointOfClick.connect(
        [this](int32_t x, int32_t y, int32_t c) { Viewport_DispPointOfClick(x, y, c); });
    Viewport.DispMeasureRectangle.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Viewport_DispMeasureRectangle(x1, y1, x2, y2);
    });
    Viewport.DispMeasureLine.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2, double a) {
        Viewport_DispMeasureLine(x1, y1, x2, y2, a);
    });
    Viewport.DispMeasureArc.connect(
        [this](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r) {
            Viewport_DispMeasureArc(x1, y1, x2, y2, cx, cy, r);
        });
    Viewport.DispMeasureOval.connect([this](int16_t xc, int16_t yc, float r, int32_t w, int32_t h) {
        Viewport_DispMeasureOval(xc, yc, r, w, h);
    });
    Viewport.DispMeasureOvalRotated.connect([this](int16_t xc, int16_t yc, int32_t d, double a) {
        Viewport_DispMeasureOvalRotated(xc, yc, d, a);
    });
    Viewport.DispMeasurePolygonLine.connect(
        [this](int32_t l, double a) { Viewport_DispMeasurePolygonLine(l, a); });
    Viewport.DispMeasureClear.connect([this] { Viewport_DispMeasureClear(); });
}

// ---- image and view changes ----------------------------------------------------------------------------

void frmQuillora::Viewport_doLoadFileByDragDrop(QString &FileSpec) {
    // The tool windows close before the question below, so they are gone even when the user
    // answers that the present picture stays.
    UnloadToolWindows();
    // A dropped file replaces the image: a changed image is not given up without asking.
    if (!MayLeavePicture())
        return;
    LoadOpenFile(FileSpec, 1, true);
}

void frmQuillora::Viewport_NotifyScroll() {
    surface::RepaintPanoramic();
}

void frmQuillora::Viewport_NotifyRegionMoved() {
    if (Viewport.DIB.DIBhDIB())
        surface::RepaintPanoramic();
}

void frmQuillora::Viewport_NotifyToPrepareUndo() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // The document counts as changed before the undo step is written: the writing lets queued input
    // run (a close pressed with the release), and that close must see the change.
    MarkDirty(true);
    // Despite its name, this hands the image as it now is to the undo store. It therefore has to
    // run after the pixels have changed, not before.
    prepareRedo();
    surface::RepaintPanoramic();
}

void frmQuillora::Viewport_NotifyDragResize() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    UnloadToolWindows();
    // The same order as in Viewport_NotifyToPrepareUndo: the change is marked first, because
    // writing the snapshot may let a queued close run.
    MarkDirty(true);
    prepareRedo();
    RepaintViewport();
    UpdateSizeStatus();
}

void frmQuillora::Viewport_NotifyRegionStatus() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // Paste flags still set while the region can no longer be moved mean that the floating paste
    // has ended. The tool buttons are then released and the canvas goes to op 20. The flags
    // themselves are read here but not cleared.
    if (!Viewport.RegionMoveReady() && (Viewport.PasteOnText() || Viewport.PasteOn())) {
        if (MainWindowControls *mc = MainWindowHost().Controls(); mc && mc->imgTools) {
            (*mc->imgTools)(14).setAppearance(0);
            (*mc->imgTools)(15).setAppearance(0);
            (*mc->shpTool)(0).setVisible(false);
            (*mc->shpTool)(1).setVisible(false);
            if (mc->SetOptionFrame)
                mc->SetOptionFrame(-1);
        }
        // This stands outside the controls check, so the canvas leaves its tool even when the main
        // window offers no controls.
        Viewport.setCanvasOp(20);
        testSetZoomButtons();
        UpdateGlassButton();
    }
    // Cleared at each region status change while there is an image, not just when a paste ends, so
    // the flag does not carry over to the next region.
    RegionExtraApplied = false;
    updateEditButtons();
}

void frmQuillora::Viewport_NotifyBezierStatus() {
    if (Viewport.DIB.DIBhDIB())
        updateEditButtons();
}

void frmQuillora::Viewport_NotifyDragResizeProforma(int32_t W, int32_t H) {
    if (Viewport.DIB.DIBhDIB())
        SetPanel2(surface::SizeText(W, H));
}

void frmQuillora::Viewport_NotifyFitInDisplaySize(int32_t W, int32_t H) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    MainWindowHost().setStatusPanel(4, surface::SizeText(W, H));
    // Panel 4 now carries the size. Panel 2 is blanked so that an earlier measurement or drag size
    // is not read beside it.
    SetPanel2(QString());
}

// ---- colours and the pixel magnifier ---------------------------------------------------------------------

void frmQuillora::Viewport_NotifyClickData(int32_t Button, int32_t, int32_t, int32_t Color) {
    MainWindowControls *mc = MainWindowHost().Controls();
    // Button 1 sets the first colour, and any other value sets the second. The swatch in the main
    // window and the canvas's own colour are changed together, since the user picks by the one and
    // paints with the other. The colour chart is told of the first colour only.
    if (Button == 1) {
        if (mc && mc->picColorToUse)
            (*mc->picColorToUse)(0).setBackColor(Color);
        Viewport.setColorToUse(Color);
        // The colour chart takes the new swatch colour from here when it is open.
        if (IsFormLoaded(QStringLiteral("frmQvColorChart")))
            gNewSwatchColor = Color;
    } else {
        if (mc && mc->picColorToUse)
            (*mc->picColorToUse)(1).setBackColor(Color);
        Viewport.setSecondColor(Color);
    }
}

void frmQuillora::Viewport_MonitorXYdata(int32_t X, int32_t Y, int32_t Color) {
    const QString text = ColorText(Color);
    SetPanel2(QStringLiteral("x = ") + QString::number(X) + QStringLiteral("   y = ") + QString::number(Y) +
              QStringLiteral("   ") + text);
    MainWindowControls *mc = MainWindowHost().Controls();
    // The pixel text above is written whatever the tool. The magnifier needs op 20, a visible left
    // container and an image to read from. It stays up until HideMagnifier runs, from
    // Viewport_MonitorXYdataCtrlOff or a reported mouse move.
    if (Viewport.CanvasOp() != 20 || !mc || !mc->picGrid || !mc->picContainerLeft ||
        !mc->picContainerLeft->Visible() || !Viewport.DIB.DIBhDIB())
        return;
    ui::PictureBox &grid = *mc->picGrid;
    // Shown first: a box that was hidden takes its size when it is shown.
    mc->picGridContainer->setVisible(true);
    const int32_t pw = grid.clientWidthPx(), ph = grid.clientHeightPx();
    grid.Cls();
    // In this mode enlarging repeats source pixels without blending neighbours, so each image
    // pixel stays a flat cell whose colour can be read.
    gdi::SetStretchBltMode(grid.hDC(), gdi::COLORONCOLOR);
    // Columns X - 7 to X + 8 and the matching rows, 16 each way, are stretched over the box. At a
    // client size of 128 a pixel becomes a cell of 8, and the pointed one, at index 7, covers 56
    // to 63. The grid below uses fixed steps of 8, so it meets the cell edges only at that size.
    gdi::StretchBlt(grid.hDC(), 0, 0, pw, ph, Viewport.DIB.DIBhDC(), X - 7, Y - 7, 16, 16, gdi::SRCCOPY);
    const int32_t grey = 0x808080, yellow = 0x00FFFF;
    // The lines are placed in screen pixels of the box, whatever its scale.
    const double ux = pw > 0 ? grid.ScaleWidth() / pw : 1, uy = ph > 0 ? grid.ScaleHeight() / ph : 1;
    // Turns client pixels into the box's own units. With a ScaleWidth of 1920 over 128 pixels, ux
    // is 15, and pixel 64 lies 960 units right of ScaleLeft. The factor falls back to 1 for an
    // empty box, which avoids a division by zero.
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                    ui::Canvas::LineKind kind = ui::Canvas::LineKind::Line) {
        grid.Line(grid.ScaleLeft() + x1 * ux, grid.ScaleTop() + y1 * uy, grid.ScaleLeft() + x2 * ux,
                  grid.ScaleTop() + y2 * uy, color, kind);
    };
    // The drawing style belongs to the shared box, so it is kept here and put back after the last
    // line.
    const int16_t oldStyle = grid.DrawStyle();
    grid.setDrawStyle(0);
    for (int32_t x = 8; x <= pw - 1; x += 8)
        line(x, 0, x, ph - 1, grey);
    for (int32_t y = 8; y <= ph - 1; y += 8)
        line(0, y, pw - 1, y, grey);
    // Drawn after the grey grid, because the yellow lines run along its lines at 64 and would be
    // covered by a later grey pass.
    grid.setDrawStyle(2); // dotted
    line(64, 0, 64, ph - 1, yellow);
    line(0, 64, pw - 1, 64, yellow);
    grid.setDrawStyle(0);
    line(56, 56, 72, 72, 0x000000, ui::Canvas::LineKind::Box);
    line(55, 55, 73, 73, yellow, ui::Canvas::LineKind::Box);
    grid.setDrawStyle(oldStyle);
    const int32_t r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    if (mc->lblRGB)
        mc->lblRGB->setCaption(text);
    // Put together again from the three parts, so anything above the low 24 bits of Color is left
    // out.
    if (mc->picGridColor)
        mc->picGridColor->setBackColor(r | g << 8 | b << 16);
    // Each of the three boxes shows one part in its own byte, the other two at zero. For 0xFF8040
    // they get 0x000040, 0x008000 and 0xFF0000.
    if (mc->PicRGB) {
        (*mc->PicRGB)(0).setBackColor(r);
        (*mc->PicRGB)(1).setBackColor(g << 8);
        (*mc->PicRGB)(2).setBackColor(b << 16);
    }
}

void frmQuillora::Viewport_MonitorXYdataCtrlOff() {
    HideMagnifier();
}

void frmQuillora::Viewport_NotifyViewportMouseMove() {
    HideMagnifier();
    SetPanel2(QString());
}

// ---- rulers and stamp
// --------------------------------------------------------------------------------------

void frmQuillora::Viewport_NotifyJunctionRulersDblClicked() {
    // The double click on the rulers' corner hides the rulers, as the Options menu's item does.
    gShowRulers = 0;
    Viewport.setShowRulers(false);
    // Runs after the ruler setting has changed, so that the canvas is laid out anew without the
    // rulers' strips.
    Viewport.ViewportResize();
}

void frmQuillora::Viewport_NoStamp() {
    ui::MsgBox(QStringLiteral("No stamp loaded yet.") + QStringLiteral("\r\n"), ui::vbOKOnly, kTitle);
}

// ---- measurements ----------------------------------------------------------------------------------------

void frmQuillora::Viewport_DispPointOfClick(int32_t X, int32_t Y, int32_t Color) {
    SetPanel2(QStringLiteral("[") + QString::number(X) + QStringLiteral(", ") + QString::number(Y) +
              QStringLiteral("]   ") + ColorText(Color));
}

void frmQuillora::Viewport_DispMeasureRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // Both border pixels count: from 10 to 14 is a width of 5. The subtraction is done in 64 bits,
    // since two far-apart int32_t values could overflow. The start shown is the smaller X and Y,
    // so the text is the same whichever way the user drags.
    const int64_t w = std::abs(int64_t(X2) - X1) + 1, h = std::abs(int64_t(Y2) - Y1) + 1;
    // Blank only when both sides are a single pixel. A region 1 wide and 5 high still shows its
    // size.
    if (w < 2 && h < 2) {
        SetPanel2(QString());
        return;
    }
    SetPanel2(QStringLiteral("Start [") + QString::number(std::min(X1, X2)) + QStringLiteral(", ") +
              QString::number(std::min(Y1, Y2)) + QStringLiteral("]") + QStringLiteral("   W=") +
              QString::number(w) + QStringLiteral(" H=") + QString::number(h));
}

void frmQuillora::Viewport_DispMeasureLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, double Angle) {
    const double dx = double(X2) - X1, dy = double(Y2) - Y1;
    // The rounded distance plus one, so that both end pixels count: (0,0) to (3,4) gives 5 + 1 =
    // 6, and a line without length gives 1. The differences are taken as doubles, so their squares
    // cannot overflow an integer.
    const int64_t l = int64_t(std::nearbyint(std::sqrt(dx * dx + dy * dy))) + 1;
    SetPanel2(QStringLiteral("[") + QString::number(X1) + QStringLiteral(",") + QString::number(Y1) +
              QStringLiteral("]  [") + QString::number(X2) + QStringLiteral(",") + QString::number(Y2) +
              QStringLiteral("]   L=") + QString::number(l) + QStringLiteral("   A=") + Rounded(Angle));
}

void frmQuillora::Viewport_DispMeasureArc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t CenterX,
                                          int32_t CenterY, int32_t Radius) {
    SetPanel2(QStringLiteral("[") + QString::number(X1) + QStringLiteral(",") + QString::number(Y1) +
              QStringLiteral("]  [") + QString::number(X2) + QStringLiteral(",") + QString::number(Y2) +
              QStringLiteral("]  D=[") + QString::number(CenterX) + QStringLiteral(",") +
              QString::number(CenterY) + QStringLiteral("]  R=") + QString::number(Radius));
}

void frmQuillora::Viewport_DispMeasureOval(int16_t Xc, int16_t Yc, float Radius, int32_t W, int32_t H) {
    // Written as a negation so that NaN is caught too: Radius < 1 would be false for it, and
    // Rounded would then cast a NaN.
    if (!(Radius >= 1)) {
        SetPanel2(QString());
        return;
    }
    SetPanel2(QStringLiteral("[") + QString::number(Xc) + QStringLiteral(", ") + QString::number(Yc) +
              QStringLiteral("]  Radius ") + Rounded(Radius) + QStringLiteral("   w=") + QString::number(W) +
              QStringLiteral("  h=") + QString::number(H));
}

void frmQuillora::Viewport_DispMeasureOvalRotated(int16_t Xc, int16_t Yc, int32_t Distance, double Angle) {
    SetPanel2(QStringLiteral("C=[") + QString::number(Xc) + QStringLiteral(", ") + QString::number(Yc) +
              QStringLiteral("]   D=") + QString::number(Distance) + QStringLiteral("  A=") + Rounded(Angle));
}

void frmQuillora::Viewport_DispMeasurePolygonLine(int32_t Length, double Angle) {
    // The length is shown as it arrives, without the added pixel of Viewport_DispMeasureLine. Here
    // only the angle is rounded.
    SetPanel2(QStringLiteral("L=") + QString::number(Length) + QStringLiteral(", ") + QStringLiteral("  A=") +
              Rounded(Angle));
}

void frmQuillora::Viewport_DispMeasureClear() {
    SetPanel2(QString());
}
