// The preview viewer.
#include "controls/ucViewportA.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kColorAppWorkspace = 12;
} // namespace

// A layout pass runs from ViewportResize: LayoutScrollBars picks the bars, the picture box is
// placed, the scroll position is read back from the bars, and RenderViewport paints. The bars' own
// events skip the layout and go through SetScrollValues. The handlers are connected last, so the
// setup calls before them start neither a layout nor a paint.
ucViewportA::ucViewportA(ui::Container &parent, const QString &name)
    : ui::PictureBox(parent, name), picDisp(*this, QStringLiteral("picDisp")),
      HsbDisp(*this, QStringLiteral("HsbDisp")), VsbDisp(*this, QStringLiteral("VsbDisp")),
      picJunction(*this, QStringLiteral("picJunction")) {
    setBorderStyle(0);
    setScaleMode(ui::vbPixels);
    setAutoRedraw(true);
    HsbDisp.setHeight(kBarThickness);
    VsbDisp.setWidth(kBarThickness);
    HsbDisp.setMin(0);
    VsbDisp.setMin(0);
    HsbDisp.setMax(0);
    VsbDisp.setMax(0);
    picJunction.setBorderStyle(0);
    picJunction.Move(0, 0, VsbDisp.Width(), HsbDisp.Height());
    picJunction.ZOrder(0);
    VsbDisp.ZOrder(0);
    HsbDisp.ZOrder(0);
    viewportBackColor_ = int32_t(gdi::GetSysColor(kColorAppWorkspace));
    setBackColor(viewportBackColor_);
    picJunction.setBackColor(viewportBackColor_);
    picDisp.setBorderStyle(0);
    picDisp.setScaleMode(ui::vbPixels);
    picDisp.setAutoRedraw(true);
    HsbDisp.setVisible(false);
    VsbDisp.setVisible(false);
    picJunction.setVisible(false);
    // Parked just outside the top left corner, covering -5 to -1 on both axes, so the box is out
    // of sight until there is an image.
    picDisp.Move(-5, -5, 5, 5);

    wheel_.Allowed = [this] { return hasImage(); };
    wheel_.Attach(*this);
    wheel_.Attach(picDisp);
    // Change and Scroll share one handler, so the picture follows the thumb while it is dragged as
    // well as when it is let go.
    HsbDisp.Change.connect([this] { HsbDisp_Change(); });
    HsbDisp.Scroll.connect([this] { HsbDisp_Change(); });
    VsbDisp.Change.connect([this] { VsbDisp_Change(); });
    VsbDisp.Scroll.connect([this] { VsbDisp_Change(); });
    picDisp.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseMove(b, s, x, y); });
    picDisp.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { UserControl_MouseMove(b, s, x, y); });
    Click.connect([this] { UserControl_Click(); });
    Resize.connect([this] { ViewportResize(); });
}

ucViewportA::~ucViewportA() {
    DIB.ClearUp();
}

// ---- layout ---------------------------------------------------------------------------------------

void ucViewportA::ViewportResize() {
    // layoutBusy_ marks changes made by the code itself. The events they raise come back to this
    // method or to the bar handlers, which then return at once.
    if (layoutBusy_)
        return;
    if (clientWidthPx() > kMaxWidthPx || clientHeightPx() > kMaxHeightPx) {
        layoutBusy_ = true;
        if (clientWidthPx() > kMaxWidthPx)
            setWidth(ContainerOf().fromPixelW(kMaxWidthPx));
        if (clientHeightPx() > kMaxHeightPx)
            setHeight(ContainerOf().fromPixelH(kMaxHeightPx));
        layoutBusy_ = false;
    }
    // Without an image the view has already been emptied and there is nothing to place.
    if (!LayoutScrollBars())
        return;
    const int32_t aw = clientWidthPx() - (VsbDisp.Visible() ? int32_t(VsbDisp.Width()) : 0);
    const int32_t ah = clientHeightPx() - (HsbDisp.Visible() ? int32_t(HsbDisp.Height()) : 0);
    // Width times zoom can pass the 32-bit range: 70000 pixels at zoom 32767 make about 2.29
    // thousand million, so the product is taken in 64 bits.
    const int64_t iw = int64_t(DIB.DIBWidth()) * magnify_, ih = int64_t(DIB.DIBHeight()) * magnify_;
    int32_t left, top, w, h;
    // A picture that does not fit keeps a one-pixel margin on both sides, a smaller one is
    // centred. In a free width of 300, 400 view pixels give width 298 at left 1, and 200 give
    // width 200 at left 50.
    if (iw > aw - 2) {
        w = aw - 2;
        left = 1;
    } else {
        w = int32_t(iw);
        left = (aw - w) / 2;
    }
    if (ih > ah - 2) {
        h = ah - 2;
        top = 1;
    } else {
        h = int32_t(ih);
        top = (ah - h) / 2;
    }
    picDisp.Move(left, top, w, h);
    // The bar decides the position, so one stored by SetScrollValues without moving the bar is
    // dropped here. A value beyond the new Max, as after zooming out, is pulled back first, under
    // layoutBusy_ so that the handler does not paint before the layout is done.
    if (HsbDisp.Visible() && HsbDisp.Value() != 0) {
        if (HsbDisp.Value() > HsbDisp.Max()) {
            layoutBusy_ = true;
            HsbDisp.setValue(HsbDisp.Max());
            layoutBusy_ = false;
        }
        scrollX_ = HsbDisp.Value();
    } else {
        scrollX_ = 0;
    }
    if (VsbDisp.Visible() && VsbDisp.Value() != 0) {
        if (VsbDisp.Value() > VsbDisp.Max()) {
            layoutBusy_ = true;
            VsbDisp.setValue(VsbDisp.Max());
            layoutBusy_ = false;
        }
        scrollY_ = VsbDisp.Value();
    } else {
        scrollY_ = 0;
    }
    RenderViewport();
    // Pending events are handled here, so other handlers may run before the steps are set.
    ui::DoEvents();
    SetScrollSteps();
}

bool ucViewportA::LayoutScrollBars() {
    if (!hasImage()) {
        HsbDisp.setMax(0);
        VsbDisp.setMax(0);
        scrollMaxX_ = scrollMaxY_ = 0;
        // This also puts the zoom back to 1, so a host has to set Magnify after filling the
        // bitmap, not before a layout without an image.
        ViewportCleanse();
        HsbDisp.setVisible(false);
        VsbDisp.setVisible(false);
        picJunction.setVisible(false);
        picDisp.Move(-5, -5, 5, 5);
        PaintViewportSurround();
        return false;
    }
    layoutBusy_ = true;
    const int64_t sw = clientWidthPx(), sh = clientHeightPx();
    const int64_t iw = int64_t(DIB.DIBWidth()) * magnify_, ih = int64_t(DIB.DIBHeight()) * magnify_;
    const int64_t vw = int64_t(VsbDisp.Width()), hh = int64_t(HsbDisp.Height());
    bool needH, needV;
    int64_t barW, barH;
    // First guess for the horizontal bar: only a clearly taller image reserves the vertical bar's
    // width already. Heights from sh - 1 to sh + 2 are settled by the correction further down.
    if (ih - 2 > sh) {
        needH = (sw - 2) - vw < iw;
        barW = needH ? (sw - 2) - vw : sw - 2;
    } else {
        needH = iw > sw - 2;
        barW = needH ? sw - 2 : iw;
    }
    if (needH) {
        // The horizontal bar takes height away and can make the vertical one necessary: in a 300
        // by 200 control a 400 by 190 image would fit in height alone, but only 200 - 2 - 17 = 181
        // pixels remain.
        needV = (sh - 2) - hh < ih;
        barH = needV ? (sh - 2) - hh : sh - 2;
    } else {
        needV = ih > sh - 2;
        barH = needV ? sh - 2 : ih;
    }
    // A vertical bar found late narrows the view, so the width is tested again. With 290 by 201 in
    // 300 by 200 the first guess is no horizontal bar, but 298 - 17 = 281 is less than 290, so
    // both appear.
    if (needV) {
        if (needH) {
            barW = (sw - 2) - vw;
            barH = (sh - 2) - hh;
        } else if ((sw - 2) - vw < iw) {
            needH = true;
            barW = (sw - 2) - vw;
            barH = (sh - 2) - hh;
        }
    }
    const auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX)); };
    if (needV) {
        // Adding the 2 margin pixels back makes the bar run the full height, or stop above the
        // corner when both bars show. The lower limit of 1 keeps a tiny control from giving a zero
        // or negative length.
        VsbDisp.Move(double(sw - vw), 0, double(vw), double(std::max<int64_t>(barH + 2, 1)));
        VsbDisp.setVisible(true);
        // Max is the overhang plus the two margin pixels. For 400 in 300 it is 102, and 102 + 298
        // visible pixels reach exactly the end of the image.
        VsbDisp.setMax(clamp32((needH ? ih - (sh - hh) : ih - sh) + 2));
    } else {
        VsbDisp.setMax(0);
        VsbDisp.setVisible(false);
    }
    if (needH) {
        HsbDisp.Move(0, double(sh - hh), double(std::max<int64_t>(barW + 2, 1)), double(hh));
        HsbDisp.setVisible(true);
        HsbDisp.setMax(clamp32((needV ? iw - (sw - vw) : iw - sw) + 2));
    } else {
        HsbDisp.setMax(0);
        HsbDisp.setVisible(false);
    }
    // SetScrollValues clamps to these copies, and RenderViewport takes 0 to mean that the axis
    // fits, so they must be refreshed after both bars have their Max.
    scrollMaxY_ = VsbDisp.Max();
    scrollMaxX_ = HsbDisp.Max();
    layoutBusy_ = false;
    return true;
}

void ucViewportA::PaintViewportSurround() {
    // The whole surface minus the picture's rectangle in the workspace colour; the picture box
    // covers its own part.
    Cls();
    Line(0, 0, clientWidthPx() - 1, clientHeightPx() - 1, viewportBackColor_, LineKind::BoxFill);
    Refresh();
}

void ucViewportA::RenderViewport() {
    if (!hasImage())
        return;
    // A zoom of 0 or less counts as 1 here, which keeps the divisions below from dividing by zero.
    const int32_t m = std::max<int32_t>(magnify_, 1);
    const int32_t pw = picDisp.clientWidthPx(), ph = picDisp.clientHeightPx();
    int32_t sx, sw, dx, dw, sy, sh, dy, dh;
    // An axis without scrolling shows the whole image side, stretched over the box that the layout
    // sized to fit it.
    if (scrollMaxX_ <= 0) {
        sx = 0;
        sw = DIB.DIBWidth();
        dx = 0;
        dw = pw;
    } else {
        // Only the pixels in sight are taken from the image. Position 100 at zoom 3 in a view 298
        // wide gives sx 33, dx -1, sw 100 and dw 300: column 33 starts one pixel left of the view.
        sx = scrollX_ / m;
        sw = pw / m + (pw % m != 0 ? 1 : 0);
        dx = -(scrollX_ % m);
        // Near the far edge fewer pixels are left. The target size is computed after this cut, so
        // the scale stays exactly m.
        sw = std::min(sw, DIB.DIBWidth() - sx);
        dw = sw * m;
    }
    if (scrollMaxY_ <= 0) {
        sy = 0;
        sh = DIB.DIBHeight();
        dy = 0;
        dh = ph;
    } else {
        sy = scrollY_ / m;
        sh = ph / m + (ph % m != 0 ? 1 : 0);
        dy = -(scrollY_ % m);
        sh = std::min(sh, DIB.DIBHeight() - sy);
        dh = sh * m;
    }
    PaintViewportSurround();
    picDisp.setPicture(nullptr);
    picDisp.Cls();
    if (sw > 0 && sh > 0)
        DIB.StretchPaintFromDIBToPic(DIB, &picDisp, false, dx, dy, dw, dh, sx, sy, sw, sh);
    // The painted surface becomes the box's Picture, so that the Cls in DrawXYlines removes the
    // cross-hair and leaves the image standing.
    picDisp.setPicture(picDisp.Image());
    picDisp.Refresh();
    if (HsbDisp.Visible() && VsbDisp.Visible()) {
        picJunction.Move(HsbDisp.Left() + HsbDisp.Width(), VsbDisp.Top() + VsbDisp.Height(), VsbDisp.Width(),
                         HsbDisp.Height());
        picJunction.setVisible(true);
    } else {
        picJunction.setVisible(false);
    }
}

void ucViewportA::ViewportPicPaint() {
    RenderViewport();
}

void ucViewportA::SetScrollSteps() {
    const int32_t m = std::max<int32_t>(magnify_, 1);
    // A view of up to 100 pixels pages by its full size. A larger one pages by the greatest
    // multiple of the zoom within 100, such as 99 at zoom 3, so that paging moves by whole image
    // pixels.
    const auto large = [m](int32_t extent) { return extent <= 100 ? extent : (100 / m) * m; };
    if (HsbDisp.Visible()) {
        HsbDisp.setSmallChange(m);
        HsbDisp.setLargeChange(std::max(1, large(picDisp.clientWidthPx())));
    }
    if (VsbDisp.Visible()) {
        VsbDisp.setSmallChange(m);
        VsbDisp.setLargeChange(std::max(1, large(picDisp.clientHeightPx())));
    }
}

// ---- scrolling ------------------------------------------------------------------------------------

void ucViewportA::snapBar(ui::ScrollBar &bar) {
    const int32_t m = magnify_;
    if (m <= 1)
        return;
    const int32_t v = bar.Value();
    const int32_t r = v % m;
    int32_t target = v - r;
    // Rounds to the nearest multiple of the zoom, with an exact half going down: at zoom 4 the
    // value 6 has remainder 2 and becomes 4, while 7 becomes 8.
    if (r > m / 2)
        target += m;
    // Rounding up must not pass Max. The end position may therefore lie between two multiples, and
    // RenderViewport covers that with a negative offset.
    target = std::min(target, bar.Max());
    if (target != v) {
        // Without the flag this setValue would raise Change and run the handler a second time
        // inside itself.
        layoutBusy_ = true;
        bar.setValue(target);
        layoutBusy_ = false;
    }
}

void ucViewportA::HsbDisp_Change() {
    if (layoutBusy_)
        return;
    snapBar(HsbDisp);
    // The value is read after snapping. The bar already stands there, so only the picture is
    // repainted.
    SetScrollValues(HsbDisp.Value(), VsbDisp.Value(), false, true);
}

void ucViewportA::VsbDisp_Change() {
    if (layoutBusy_)
        return;
    snapBar(VsbDisp);
    SetScrollValues(HsbDisp.Value(), VsbDisp.Value(), false, true);
}

void ucViewportA::GetScrollValues(int32_t &inXpos, int32_t &inYpos) const {
    inXpos = scrollX_;
    inYpos = scrollY_;
}

void ucViewportA::SetScrollValues(int32_t inXpos, int32_t inYpos, bool inMoveBarButton, bool inToRepaint) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined with
    // crossed bounds.
    scrollX_ = std::clamp(inXpos, 0, std::max(0, scrollMaxX_));
    scrollY_ = std::clamp(inYpos, 0, std::max(0, scrollMaxY_));
    if (inToRepaint)
        RenderViewport();
    if (inMoveBarButton)
        ClampScrollValues();
}

void ucViewportA::ClampScrollValues() {
    // The bars follow the stored position silently; their handlers would otherwise paint the
    // picture again.
    layoutBusy_ = true;
    HsbDisp.setValue(std::min(scrollX_, HsbDisp.Max()));
    VsbDisp.setValue(std::min(scrollY_, VsbDisp.Max()));
    layoutBusy_ = false;
}

void ucViewportA::GetVisibleStartInfo(int32_t &x1, int32_t &y1) const {
    const int32_t m = std::max<int32_t>(magnify_, 1);
    x1 = scrollX_ / m;
    y1 = scrollY_ / m;
}

// ---- emptying -------------------------------------------------------------------------------------

void ucViewportA::ViewportCleanse() {
    // Empties the view only; the bitmap in DIB stays, so a later ViewportResize shows it again at
    // zoom 1.
    picDisp.setPicture(nullptr);
    picDisp.Cls();
    magnify_ = 1;
    if (HsbDisp.Value() != 0 || VsbDisp.Value() != 0) {
        layoutBusy_ = true;
        // The position and the bars go back to the start without painting.
        scrollX_ = scrollY_ = 0;
        HsbDisp.setValue(0);
        VsbDisp.setValue(0);
        layoutBusy_ = false;
    }
}

void ucViewportA::CanvasEmpty() {
    picDisp.setPicture(nullptr);
    picDisp.Cls();
    // The bitmap has to go first: ViewportResize then finds no image and takes the branch that
    // hides the bars and resets the zoom.
    DIB.ClearUp();
    ViewportResize();
}

// ---- pointer --------------------------------------------------------------------------------------

int32_t ucViewportA::DIB_XY_Color(int32_t inX, int32_t inY) const {
    if (!hasImage())
        return -1;
    const gdi::COLORREF c = gdi::GetPixel(DIB.DIBhDC(), inX, inY);
    return c == gdi::CLR_INVALID ? -1 : int32_t(c);
}

void ucViewportA::setToShowPixelRGB(bool inVal) {
    showPixelRGB_ = inVal;
    if (!inVal)
        picDisp.setToolTipText(QString());
}

void ucViewportA::picDisp_MouseMove(int16_t, int16_t, float x, float y) {
    if (!hasImage())
        return;
    if (x < 0 || y < 0 || x > picDisp.ScaleWidth() - 1 || y > picDisp.ScaleHeight() - 1)
        return;
    // Armed by each move over the picture and used up by UserControl_MouseMove, which gives one
    // notification per visit.
    pointerOnPicture_ = true;
    if (showPixelRGB_) {
        const int32_t c = picDisp.Point(x, y);
        // The red part is in the lowest byte, so 0x0080FF reads as RGB(255, 128, 0).
        picDisp.setToolTipText(
            QStringLiteral("RGB(%1, %2, %3)").arg(c % 256).arg((c / 256) % 256).arg((c / 65536) % 256));
    }
    if (monitorXY_) {
        const int32_t m = std::max<int32_t>(magnify_, 1);
        int32_t x1, y1;
        GetVisibleStartInfo(x1, y1);
        const int32_t ix = int32_t(std::floor(x / m)) + x1, iy = int32_t(std::floor(y / m)) + y1;
        // The colour comes from the bitmap, not from the screen, so a cross-hair drawn over the
        // picture does not change it.
        MonitorXYdata(ix, iy, DIB_XY_Color(ix, iy));
    }
    if (showXYlines_)
        DrawXYlines(x, y);
}

void ucViewportA::DrawXYlines(float x, float y) {
    picDisp.Cls();
    picDisp.setDrawMode(ui::vbInvert);
    picDisp.setDrawStyle(ui::vbDot);
    picDisp.Line(x, 0, x, picDisp.ScaleHeight() - 1);
    picDisp.Line(0, y, picDisp.ScaleWidth() - 1, y);
    // Pen mode and style are put back so that later drawing in the box is neither inverted nor
    // dotted.
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawStyle(ui::vbSolid);
    picDisp.Refresh();
}

void ucViewportA::picDisp_MouseUp(int16_t Button, int16_t, float x, float y) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode, so 2.5 becomes 2
    // and 3.5 becomes 4.
    const int32_t px = int32_t(std::nearbyint(x)), py = int32_t(std::nearbyint(y));
    const int32_t m = std::max<int32_t>(magnify_, 1);
    const int32_t ix = px / m + scrollX_ / m, iy = py / m + scrollY_ / m;
    const int32_t c = picDisp.Point(px, py);
    // A left click is reported without any switch, a right click only when asked for, and other
    // buttons not at all.
    if (Button == ui::vbLeftButton)
        DispPointOfClick(ix, iy, c);
    else if (Button == ui::vbRightButton && reportRightClick_)
        NotifyClickData(2, ix, iy, c);
}

void ucViewportA::UserControl_MouseMove(int16_t, int16_t, float, float) {
    if (notifyMove_ && pointerOnPicture_) {
        pointerOnPicture_ = false;
        NotifyViewportMouseMove();
    }
}

void ucViewportA::UserControl_Click() {
    if (notifyClick_)
        NotifyViewportMouseClick();
}
