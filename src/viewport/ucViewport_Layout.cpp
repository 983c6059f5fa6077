// The canvas's layout, zoomed display and scrolling, its resets, and its own background events.
#include "viewport/ucViewport.h"

#include "platform/ui/Colors.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {
// The thickness of either ruler in pixels. It is taken off the room for the picture and added to
// the picture's position, so the layout, the bars and the marks must agree on it.
constexpr int kRuler = 17;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}
} // namespace

// ---- layout ------------------------------------------------------------------------------------------
void ucViewport::UserControl_Resize() {
    ViewportResize();
}

// Lays out everything in a fixed order: the bars first, since their visibility decides the room
// for picDisp, then picDisp, then the scroll position, and only then the painting that uses all
// three. Busy makes a nested call return at once.
void ucViewport::ViewportResize() {
    if (st_.Busy)
        return;
    // 2: never larger than the largest size (both in twips).
    const int maxW = ui::Twips::ToPixelsX(canvasMaxWidth_), maxH = ui::Twips::ToPixelsY(canvasMaxHeight_);
    if (widget()->width() > maxW)
        setWidth(ContainerOf().fromPixelW(maxW));
    if (widget()->height() > maxH)
        setHeight(ContainerOf().fromPixelH(maxH));
    // 3
    int32_t oldStartX = 0, oldStartY = 0;
    if (hasImage()) {
        // A floating region survives the new layout, so the old visible start is kept to shift it
        // by afterwards. Without one, a half-drawn arc, curve or polygon is given up, as its
        // points would no longer match the view.
        if (RegionMoveReady()) {
            oldStartX = st_.ScrollX / magnify_;
            oldStartY = st_.ScrollY / magnify_;
        } else {
            bool aborted = false;
            AbortPendingShapes(aborted);
        }
    }
    // 4
    if (!LayoutScrollBars())
        return;
    // 5
    const int32_t W0 = clientWidthPx(), H0 = clientHeightPx();
    // Only visible bars take room, which is why LayoutScrollBars has to run before this.
    const int32_t W = W0 - (VsbDisp.Visible() ? int32_t(VsbDisp.Width()) : 0);
    const int32_t H = H0 - (HsbDisp.Visible() ? int32_t(HsbDisp.Height()) : 0);
    const int32_t m = viewportMargin_;
    const int32_t imgW = DIB.DIBWidth() * magnify_, imgH = DIB.DIBHeight() * magnify_;
    // 6
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (fitInView_ != 0) {
        // The fitted picture is measured against the client area without the bars, less the
        // margins and, when shown, the rulers.
        double roomW = W0 - 2.0 * m, roomH = H0 - 2.0 * m;
        if (showRulers_) {
            roomW -= kRuler;
            roomH -= kRuler;
        }
        DIB.GetBestFitPointAndSize(Rounded(roomW), Rounded(roomH), left, top, width, height,
                                   fitInEvenIfSmaller_);
        left = std::max(left, m);
        top = std::max(top, m);
    } else {
        const int32_t r = showRulers_ ? kRuler : 0;
        // An image larger than the room fills it from the margin on; a smaller one is centred. An
        // image 100 wide in a client width of 400 without rulers gets left (400 - 100) / 2 = 150.
        if (W - 2 * m - r < imgW) {
            width = W - 2 * m - r;
            left = m;
        } else {
            width = imgW;
            left = (W - imgW - r) / 2;
        }
        if (H - 2 * m - r < imgH) {
            height = H - 2 * m - r;
            top = m;
        } else {
            height = imgH;
            top = (H - imgH - r) / 2;
        }
    }
    if (showRulers_) {
        // The centring above left the ruler out, so it is added here. For an image 237 high in a
        // client height of 300, top is (300 - 237 - 17) / 2 = 23 and becomes 40.
        left += kRuler;
        top += kRuler;
    }
    // In a tiny control the margins can use up more than the whole room; picDisp still keeps at
    // least one pixel each way.
    picDisp.Move(left, top, std::max(1, width), std::max(1, height));
    // 7: the scroll position from the bars.
    if (HsbDisp.Visible() && HsbDisp.Value() != 0) {
        // The range may have shrunk since the bar was last set, for example after zooming out.
        // Busy keeps ScrollBarChanged from treating this correction as a scroll by the user.
        if (HsbDisp.Value() > HsbDisp.Max()) {
            st_.Busy = true;
            HsbDisp.setValue(HsbDisp.Max());
            st_.Busy = false;
        }
        st_.ScrollX = HsbDisp.Value();
    } else {
        st_.ScrollX = 0;
    }
    if (VsbDisp.Visible() && VsbDisp.Value() != 0) {
        if (VsbDisp.Value() > VsbDisp.Max()) {
            st_.Busy = true;
            VsbDisp.setValue(VsbDisp.Max());
            st_.Busy = false;
        }
        st_.ScrollY = VsbDisp.Value();
    } else {
        st_.ScrollY = 0;
    }
    // The last position is set to the current one, so the new layout does not count as a scroll.
    st_.LastScrollX = st_.ScrollX;
    st_.LastScrollY = st_.ScrollY;
    // 8
    ViewportPicPaint();
    // 9
    if (hasImage() && RegionMoveReady()) {
        // Compared in image pixels: a change of the scroll position within one magnified pixel
        // leaves the region where it is.
        const int32_t nx = st_.ScrollX / magnify_, ny = st_.ScrollY / magnify_;
        if (nx != oldStartX || ny != oldStartY)
            ShiftRegionForViewChange(oldStartX, oldStartY, nx, ny);
    }
    // 10
    ui::DoEvents();
    // 11
    SetScrollSteps();
    // 12
    if (showRulers_)
        LayoutRulers();
    // 13
    if (fitInView_ != 0)
        NotifyFitInDisplaySize(int32_t(picDisp.clientWidthPx()), int32_t(picDisp.clientHeightPx()));
}

// Decides which bars are needed and sets their places and ranges. Without an image it resets the
// whole view and returns false, and ViewportResize then stops.
bool ucViewport::LayoutScrollBars() {
    if (!hasImage()) {
        HsbDisp.setMax(0);
        VsbDisp.setMax(0);
        st_.ScrollMaxX = st_.ScrollMaxY = 0;
        ViewportCleanse();
        for (ui::Control *c : std::initializer_list<ui::Control *>{
                 &HsbDisp, &VsbDisp, &picJunctionScrollBars, &picRulerHor, &picRulerVer, &picJunctionRulers})
            c->setVisible(false);
        // This puts picDisp wholly outside the client area, so that PaintViewportSurround fills
        // all of it.
        picDisp.Move(-6, -6, 5, 5);
        PaintViewportSurround();
        return false;
    }
    // Moving the bars and changing their ranges must not scroll the view in the middle of the
    // layout; ScrollBarChanged returns while Busy is set.
    st_.Busy = true;
    const int32_t r = showRulers_ ? kRuler : 0;
    const int32_t SW = clientWidthPx() - r, SH = clientHeightPx() - r;
    const int32_t m = viewportMargin_;
    const int32_t availW = SW - 2 * m, availH = SH - 2 * m;
    const int32_t VW = int32_t(VsbDisp.Width()), HH = int32_t(HsbDisp.Height());
    const int32_t imgW = DIB.DIBWidth() * magnify_, imgH = DIB.DIBHeight() * magnify_;
    bool needV = false, needH = false;
    // One bar takes room from the other axis and can make the second bar necessary. With availW
    // 380, a bar 16 wide, and an image 370 wide but too high, the width left is 364, so the last
    // branch shows both. When fitInView_ is 1 there are no bars.
    if (fitInView_ != 1) {
        if (imgW <= availW && imgH <= availH) {
        } else if (imgH > availH && imgW <= availW - VW) {
            needV = true;
        } else if (imgW > availW && imgH <= availH - HH) {
            needH = true;
        } else {
            needV = needH = true;
        }
    }
    // The bars cover the whole range: their values are 32-bit.
    if (needV) {
        const int32_t height = needH ? SH - HH : SH;
        VsbDisp.Move(SW - VW + r, 0, VW, height + r);
        // The range is the image size less the part that shows. With height 283 and margin 5, 273
        // rows show; an image 800 high then gets a maximum of 527, and 527 + 273 reaches exactly
        // the last row.
        VsbDisp.setMax(imgH - height + 2 * m);
        VsbDisp.setVisible(true);
    } else {
        VsbDisp.setVisible(false);
        VsbDisp.setMax(0);
    }
    if (needH) {
        const int32_t width = needV ? SW - VW : SW;
        HsbDisp.Move(0, SH - HH + r, width + r, HH);
        // The same sum for the columns, with the width already reduced when the vertical bar is
        // there.
        HsbDisp.setMax(imgW - width + 2 * m);
        HsbDisp.setVisible(true);
    } else {
        HsbDisp.setVisible(false);
        HsbDisp.setMax(0);
    }
    // Read back from the bars after both branches, so a hidden bar gives 0. RenderViewport takes a
    // maximum of 0 to mean that the whole axis is visible.
    st_.ScrollMaxY = VsbDisp.Max();
    st_.ScrollMaxX = HsbDisp.Max();
    st_.Busy = false;
    return true;
}

// A small step is one image pixel. A large step is the whole view when that is at most 100 pixels,
// else the largest multiple of the zoom up to 100: zoom 3 gives 3 * 33 = 99. A zoom above 100
// would give 0, which is raised to 1.
void ucViewport::SetScrollSteps() {
    auto large = [this](int32_t inner) { return inner <= 100 ? inner : magnify_ * (100 / magnify_); };
    if (VsbDisp.Visible()) {
        VsbDisp.setSmallChange(magnify_);
        VsbDisp.setLargeChange(std::max(1, large(picDisp.clientHeightPx())));
    }
    if (HsbDisp.Visible()) {
        HsbDisp.setSmallChange(magnify_);
        HsbDisp.setLargeChange(std::max(1, large(picDisp.clientWidthPx())));
    }
}

// ---- painting ---------------------------------------------------------------------------------------
void ucViewport::ViewportPicPaint() {
    RenderViewport();
    // The preview of a floating region lies on top of the picture, so it is drawn again after each
    // repaint.
    if (storedRegionMoveReady() && canvasOp_ != 15)
        DrawShapePreview(false);
}

// Works out which part of the image goes to which part of picDisp, leaves that in the Stretch
// fields for RefreshViewFromDIB, then paints and places the corner square and the grips. The
// scroll position and the bar ranges must be up to date.
void ucViewport::RenderViewport() {
    if (!hasImage())
        return;
    const int32_t pw = picDisp.clientWidthPx(), ph = picDisp.clientHeightPx();
    const int32_t M = magnify_;
    if (fitInView_ != 0) {
        st_.StretchSrcX = st_.StretchSrcY = 0;
        st_.StretchSrcW = DIB.DIBWidth();
        st_.StretchSrcH = DIB.DIBHeight();
        st_.StretchDestX = st_.StretchDestY = 0;
        st_.StretchDestW = pw;
        st_.StretchDestH = ph;
    } else {
        // Per axis: the whole image when it has no bar, else the visible columns (rows) plus at most one.
        auto axis = [M](int32_t scrollMax, int32_t scroll, int32_t imageSize, int32_t viewSize,
                        int32_t &srcPos, int32_t &srcSize, int32_t &destPos, int32_t &destSize) {
            if (scrollMax <= 0) {
                srcPos = 0;
                srcSize = imageSize;
                destPos = 0;
                destSize = viewSize;
            } else {
                srcPos = scroll / M;
                // With M 3, scroll 7 and a view of 100, srcPos is 2, srcSize is 33 + 1 = 34,
                // destPos is -1 and destSize is 102. The first image pixel starts one view pixel
                // to the left of the edge, and the last one is cut at the right.
                srcSize = viewSize / M + (viewSize % M ? 1 : 0);
                destPos = -(scroll % M);
                destSize = M * srcSize;
            }
        };
        axis(st_.ScrollMaxX, st_.ScrollX, DIB.DIBWidth(), pw, st_.StretchSrcX, st_.StretchSrcW,
             st_.StretchDestX, st_.StretchDestW);
        axis(st_.ScrollMaxY, st_.ScrollY, DIB.DIBHeight(), ph, st_.StretchSrcY, st_.StretchSrcH,
             st_.StretchDestY, st_.StretchDestH);
    }
    PaintViewportSurround();
    RefreshViewFromDIB();
    // 4: the corner square where both bars meet.
    if (VsbDisp.Visible() && HsbDisp.Visible()) {
        // The square starts where the horizontal bar ends on the right and the vertical bar ends
        // at the bottom.
        picJunctionScrollBars.Move(HsbDisp.Left() + HsbDisp.Width(), VsbDisp.Top() + VsbDisp.Height(),
                                   VsbDisp.Width(), HsbDisp.Height());
        picJunctionScrollBars.setVisible(true);
        picJunctionScrollBars.ZOrder(0);
    } else {
        picJunctionScrollBars.setVisible(false);
    }
    // 5: the resize grips.
    ShowResizeGrips(false);
    // The grips were hidden above and come back only once they have been moved, so they never show
    // at the places of the previous layout.
    if (gripsWanted()) {
        PositionResizeGrips();
        PositionDragShape();
        ShowResizeGrips(true);
    }
}

bool ucViewport::gripsWanted() const {
    // Grips need the whole image in view at zoom one, with no bars and no fitting, and canvasOp_
    // 20, the value ViewportCleanse resets to.
    if (suspendCanvasResize_ || gripsMode_ == 2 || VsbDisp.Visible() || HsbDisp.Visible() ||
        canvasOp_ != 20 || fitInView_ != 0 || magnify_ != 1)
        return false;
    if (DIB.DIBWidth() < 16 || DIB.DIBHeight() < 16)
        return false;
    // One axis with more than four pixels to spare is enough. In a view of 400 by 300, an image of
    // 397 by 297 gets no grips, but one of 397 by 200 does.
    return DIB.DIBHeight() < ViewportScaleHeight() - 4 || DIB.DIBWidth() < ViewportScaleWidth() - 4;
}

// Brings the picture in picDisp up to date from the Stretch fields. They must have been set for
// the current zoom, scroll position and size of picDisp, as RenderViewport does just before.
void ucViewport::RefreshViewFromDIB() {
    if (!hasImage())
        return;
    const int32_t pw = picDisp.clientWidthPx(), ph = picDisp.clientHeightPx();
    picDisp.setAutoRedraw(true);
    // A 1:1 view that the image covers: picDisp shows the visible part straight from the image and
    // copies it only when it is read or drawn on (a scroll step then costs one copy to the screen).
    const bool oneToOne = fitInView_ == 0 && st_.StretchDestX == 0 && st_.StretchDestY == 0 &&
                          st_.StretchDestW == pw && st_.StretchDestH == ph && st_.StretchSrcW == pw &&
                          st_.StretchSrcH == ph;
    // The direct view is tried only for a 1:1 picture with viewCopiedOnDemand_ set. When it is
    // refused, the ordinary stretch below fills the view instead.
    if (!oneToOne || !viewCopiedOnDemand_ ||
        !picDisp.setPersistentFromSection(DIB.DIBhDIB(), st_.StretchSrcX, st_.StretchSrcY)) {
        // Only what the stretch leaves uncovered needs the background.
        if (st_.StretchDestX > 0 || st_.StretchDestY > 0 || st_.StretchDestX + st_.StretchDestW < pw ||
            st_.StretchDestY + st_.StretchDestH < ph ||
            (st_.StretchSrcX + st_.StretchSrcW > DIB.DIBWidth() && fitInView_ == 0) ||
            (st_.StretchSrcY + st_.StretchSrcH > DIB.DIBHeight() && fitInView_ == 0))
            picDisp.Cls();
        DIB.StretchPaintFromDIBToPic(DIB, &picDisp, false, st_.StretchDestX, st_.StretchDestY,
                                     st_.StretchDestW, st_.StretchDestH, st_.StretchSrcX, st_.StretchSrcY,
                                     st_.StretchSrcW, st_.StretchSrcH);
    }
    picDisp.setAutoRedraw(false);
    dispHasPicture_ = true;
}

// The client area less picDisp's rectangle in the workspace colour. Only parts that do not hold it
// yet are filled: drawing into the control's own surface repaints all of it, the scroll bars and
// the rulers on it included, which a scroll step or a zoom change need not pay for. What the
// visible scroll bars cover is neither read nor filled (they paint all of their rectangles).
void ucViewport::PaintViewportSurround() {
    const int32_t W0 = clientWidthPx(), H0 = clientHeightPx();
    const gdi::COLORREF color = gdi::GetSysColor(12);
    auto rectOf = [](const ui::Control &c) {
        return QRect(int(c.Left()), int(c.Top()), int(c.Width()), int(c.Height()));
    };
    // Subtracting rectangles leaves a set of rectangles that do not overlap, so each can be tested
    // and filled on its own.
    QRegion surround = QRegion(0, 0, std::max(0, W0), std::max(0, H0)) - rectOf(picDisp);
    for (const ui::ScrollBar *bar :
         {static_cast<const ui::ScrollBar *>(&HsbDisp), static_cast<const ui::ScrollBar *>(&VsbDisp)})
        if (bar->Visible())
            surround -= rectOf(*bar);
    const QImage &surface = displayImage();
    // The top byte is masked off here and in the comparison, so only the colour counts.
    const uint32_t px = ui::Colors::ToPixel(int32_t(color)) & 0xFFFFFFu;
    const uchar *bits = surface.constBits();
    const size_t stride = size_t(surface.bytesPerLine());
    auto holdsColor = [&](const QRect &rc) {
        // A rectangle wholly outside the surface gives an empty area; the loop does not run and
        // there is nothing to fill.
        const QRect area = rc & surface.rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(bits + size_t(y) * stride);
            // The differences of a whole row are gathered with OR and tested once at its end,
            // which keeps the inner loop free of branches.
            uint32_t differ = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                differ |= row[x] ^ px;
            if (differ & 0xFFFFFFu)
                return false;
        }
        return true;
    };
    gdi::HDC dc = 0;
    gdi::HBRUSH br = 0;
    for (const QRect &rc : surround) {
        if (holdsColor(rc))
            continue;
        // The device context and the brush are made for the first rectangle that needs filling.
        // When the colour is already everywhere, the surface is not drawn on at all.
        if (!dc) {
            dc = hDC();
            br = gdi::CreateSolidBrush(color);
        }
        // QRect's right and bottom are the last pixels inside, while RECT's lie one past them. A
        // strip of width 150 from 0 has right() 149 and needs 150 here.
        gdi::FillRect(dc, gdi::RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1}, br);
    }
    if (br)
        gdi::DeleteObject(br);
}

// ---- scrolling --------------------------------------------------------------------------------------
void ucViewport::GetScrollValues(int32_t &inXpos, int32_t &inYpos) const {
    inXpos = st_.ScrollX;
    inYpos = st_.ScrollY;
}

// The tools keep their points in view pixels: a gesture in flight ends first, at the view it was
// drawn on, as its release would end it (one undo step, nothing drawn lost), and a figure that
// waits for its next press (a polygon, an arc, a Bezier curve) keeps its points on the picture.
void ucViewport::SetScrollValues(int32_t inXpos, int32_t inYpos, bool inMoveBarButton, bool inToRepaint) {
    finishGestureBeforeChange();
    // The limits of the last layout apply, so a position out of range lands on the nearest end,
    // and on an axis without a bar it becomes 0.
    inXpos = std::clamp(inXpos, 0, std::max(0, st_.ScrollMaxX));
    inYpos = std::clamp(inYpos, 0, std::max(0, st_.ScrollMaxY));
    // Taken after the gesture has ended and before the new position is stored, since the shifts
    // below need the start of the old view.
    const int32_t oldStartX = st_.ScrollX / magnify_, oldStartY = st_.ScrollY / magnify_;
    st_.ScrollY = st_.LastScrollY = inYpos;
    st_.ScrollX = st_.LastScrollX = inXpos;
    RefreshVisibleStart();
    if (inToRepaint)
        RenderViewport();
    if (storedRegionMoveReady() || canvasOp_ == 18)
        ShiftRegionWithScroll(oldStartX, oldStartY);
    else if (canvasOp_ == 6)
        updateBezierNodePositions();
    // The distance the picture really moved, in view pixels. At zoom 3 a scroll from 7 to 14 moves
    // the start from column 2 to 4, so dx is 6 and not 7.
    const int32_t dx = (st_.VisibleStartX - oldStartX) * magnify_,
                  dy = (st_.VisibleStartY - oldStartY) * magnify_;
    if (ViewportTool *t = tool(canvasOp_); t && (dx != 0 || dy != 0))
        t->ViewScrolled(*this, dx, dy, inToRepaint);
    // ClampScrollValues draws the rulers itself, hence the else: they are drawn once in either
    // case.
    if (inMoveBarButton)
        ClampScrollValues();
    else if (showRulers_)
        DrawRulers();
    NotifyScroll();
}

void ucViewport::ClampScrollValues() {
    st_.Busy = true;
    // The thumbs follow the stored position, and Busy keeps that from coming back as a new scroll.
    HsbDisp.setValue(st_.ScrollX < HsbDisp.Max() ? st_.ScrollX : HsbDisp.Max());
    VsbDisp.setValue(st_.ScrollY < VsbDisp.Max() ? st_.ScrollY : VsbDisp.Max());
    st_.Busy = false;
    if (showRulers_)
        DrawRulers();
}

void ucViewport::ScrollBarChanged(ui::ScrollBar &bar) {
    if (st_.Busy)
        return;
    // The user moved a bar (the wheel, a key, the bar itself): the tools move the bars only with
    // the layout busy. A gesture in flight ends before the view moves, even when the move comes in
    // a pump of the gesture's own handler; the bars are read after it.
    FinishGestureInFlight();
    // The translucent mix depends on the image under the region, so after a scroll it has to be
    // made again.
    if (RegionMoveReady() && regionTranslucent_)
        translucencyPending_ = true;
    if (magnify_ > 1) {
        const int32_t v = bar.Value();
        const int32_t q = v / magnify_, rest = v % magnify_;
        // Snaps to whole image pixels. At zoom 4 the value 10 has rest 2, which is not above 2,
        // and goes to 8; 11 has rest 3 and goes to 12. The maximum still limits the result, so the
        // end of the range stays within reach.
        int32_t nv = q * magnify_ + (rest > magnify_ / 2 ? magnify_ : 0);
        nv = std::min(nv, bar.Max());
        if (nv != v) {
            st_.Busy = true;
            bar.setValue(nv);
            st_.Busy = false;
        }
    }
    // The bars already stand at the right place, so only the view is moved and repainted.
    SetScrollValues(HsbDisp.Value(), VsbDisp.Value(), false, true);
    // While the left button is down, the costly mix waits; translucencyPending_ stays set, and
    // UserControl_MouseMove can do it later.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) && regionMoveReady_ && regionTranslucent_ &&
        translucencyPending_)
        UpdateRegionDragging_Process_Translucent();
}

// Returns true whenever the bar is visible and delta is not 0, even if it already stands at its
// end and nothing moves.
bool ucViewport::StepScrollBar(ui::ScrollBar &bar, int32_t delta) {
    if (!bar.Visible() || delta == 0)
        return false;
    const int32_t lo = std::min(bar.Min(), bar.Max()), hi = std::max(bar.Min(), bar.Max());
    // The sum is made in 64 bits, so a large delta cannot overflow before it is limited to the
    // range.
    const int32_t v = int32_t(std::clamp<int64_t>(int64_t(bar.Value()) + delta, lo, hi));
    if (v != bar.Value())
        bar.setValue(v);
    return true;
}

void ucViewport::UserControl_MouseWheel(int32_t DeltaY, int32_t DeltaX, int16_t Shift) {
    wheel_.Turn(DeltaY, DeltaX, Shift);
}

void ucViewport::HsbDisp_Change() {
    ScrollBarChanged(HsbDisp);
}

void ucViewport::VsbDisp_Change() {
    ScrollBarChanged(VsbDisp);
}

void ucViewport::GetScrollBarVisibilityInfo(bool &inV, bool &inH) const {
    inV = VsbDisp.Visible();
    inH = HsbDisp.Visible();
}

bool ucViewport::HasScrollBarVisible() const {
    return VsbDisp.Visible() || HsbDisp.Visible();
}

// ---- the loading box -------------------------------------------------------------------------------
void ucViewport::ShowLoadingMsg() {
    const int32_t bw = picLoadingMsg.clientWidthPx(), bh = picLoadingMsg.clientHeightPx();
    // The box shows only while there is no image and only if it fits whole. A layout without an
    // image hides it through ViewportCleanse, so it has to be shown after such a layout.
    if (!hasImage() && clientWidthPx() >= bw && clientHeightPx() >= bh) {
        picLoadingMsg.Move((clientWidthPx() - picLoadingMsg.Width()) / 2,
                           (clientHeightPx() - picLoadingMsg.Height()) / 2);
        picLoadingMsg.setVisible(true);
        picLoadingMsg.ZOrder(0);
    } else {
        picLoadingMsg.setVisible(false);
    }
}

void ucViewport::RemoveLoadingMsg() {
    picLoadingMsg.setVisible(false);
}

// ---- resets -----------------------------------------------------------------------------------------
void ucViewport::CanvasEmpty() {
    dispHasPicture_ = false;
    picDisp.setAutoRedraw(true);
    picDisp.Cls();
    picDisp.setAutoRedraw(false);
    // The image goes before ViewportResize, which then takes its path without an image and resets
    // tools, bars, zoom and surround.
    DIB.ClearUp();
    ViewportResize();
}

// An arc counts as pending after its first or second point and a polygon while it is active. With
// canvasOp_ 6 the curve is aborted, and true reported, without a look at its points.
void ucViewport::AbortPendingShapes(bool &outAborted) {
    outAborted = false;
    if (canvasOp_ == 5 && (st_.ArcPointCount == 1 || st_.ArcPointCount == 2)) {
        ArcAbort();
        outAborted = true;
    } else if (canvasOp_ == 6) {
        BezierAbort();
        outAborted = true;
    } else if (canvasOp_ == 3 && st_.PolygonActive) {
        PolygonAbort();
        outAborted = true;
    }
}

// picDisp back to copy-pen, solid one-pixel black lines, its temporary drawing cleared.
void ucViewport::ResetDispDrawing() {
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawStyle(ui::vbSolid);
    picDisp.setDrawWidth(1);
    picDisp.setForeColor(0);
    if (hasImage())
        ClearDispOverlay();
}

void ucViewport::ResetViewportToolState() {
    StopMarchingAnts();
    st_.Busy = false;
    gesture_.active = false; // the tools' state of it goes: there is nothing left to finish
    picDisp.setToolTipText(QString());
    ResetDispDrawing();
    ViewportState &s = st_;
    s.DragX1 = s.DragX2 = s.DragY1 = s.DragY2 = 0;
    s.CurPointX = s.SegmentEndX = s.SegmentEndY = s.AnchorX = s.AnchorY = 0;
    s.RegionEdge = 0;
    s.FirstMovePending = s.StrokeInProgress = s.EraseInProgress = s.BezierDragging = false;
    s.RegionDragging = s.GlassDragging = s.FilterBrushing = s.HandDragging = false;
    s.DblClickPending = false;
    s.LassoDrawing = s.LassoClosed = s.LassoStraightPending = false;
    // One unused element stays, because the points are numbered from 1; the polygon's list below
    // is kept the same way.
    s.LassoPoints.assign(1, ViewportPoint{});
    s.LassoPointCount = 0;
    s.RegionEdgeDragging = s.GripDragging = false;
    pasteOn_ = pasteOnText_ = false;
    s.StrokeMoved = false;
    regionPastedOrMoved_ = regionMoveReady_ = false;
    translucentTransparent_ = regionTransparent_ = regionTranslucent_ = false;
    s.BezierInProgress = false;
    s.PolygonActive = s.PolygonAtFirstPoint = false;
    s.PolygonPoints.assign(1, ViewportPoint{});
    s.PolygonPointCount = 0;
    SetBezierNodesVisible(false);
    ShowResizeGrips(false);
    ShowResizeDragOutline(false);
    for (ui::Control *c : std::initializer_list<ui::Control *>{&picGlass, &picVisualVertical,
                                                               &picVisualHorizontal, &picLoadingMsg})
        c->setVisible(false);
    s.ArcPreviewShown = false;
    s.ArcPointCount = 0;
    s.XYLinesShown = false;
    translucencyPending_ = false;
    s.PointerOverPicture = false;
    s.NudgeAllowed = false;
}

void ucViewport::ViewportCleanse() {
    // This has to come first: the test needs the old canvasOp_, which is set back to 20 further
    // down.
    if (canvasOp_ == 18)
        ToggleMagnifyGlass(false);
    StopMarchingAnts();
    RemoveLoadingMsg();
    for (clsDIB *d : {&DIBsnap, &DIBregion, &DIBmask, &ScratchDIB2, &ScratchDIB})
        d->ClearUp();
    st_.LassoPoints.assign(1, ViewportPoint{});
    st_.PolygonPoints.assign(1, ViewportPoint{});
    ResetViewportToolState();
    dispHasPicture_ = false;
    picDisp.setAutoRedraw(true);
    picDisp.Cls();
    picDisp.setAutoRedraw(false);
    NotifyScroll();
    DispMeasureClear();
    canvasOp_ = 20;
    magnify_ = 1;
    // By now the tool is 20 and the zoom 1, so the scroll home works in plain image pixels and no
    // floating region or curve is shifted with it.
    if (HsbDisp.Value() != 0 || VsbDisp.Value() != 0) {
        st_.Busy = true;
        SetScrollValues(0, 0, true, false);
        // The thumbs go home even where the bars have no range left.
        HsbDisp.setValue(0);
        VsbDisp.setValue(0);
        st_.Busy = false;
    }
}

// ---- the control's own background -------------------------------------------------------------------
void ucViewport::UserControl_Click() {
    if (toNotifyViewportMouseClick_)
        NotifyViewportMouseClick();
}

void ucViewport::UserControl_MouseMove(int16_t, int16_t, float, float) {
    // The pointer has left the picture for the background, so the lines drawn at its position are
    // wiped.
    if (st_.XYLinesShown) {
        if (hasImage())
            ClearDispOverlay();
        st_.XYLinesShown = false;
        NotifyViewportMouseMove();
    }
    if (canvasOp_ == 20) {
        // Clearing the flag makes this a single notice for each time the pointer leaves the
        // picture, however far it moves on the background.
        if (toNotifyViewportMouseMove_ && st_.PointerOverPicture) {
            st_.PointerOverPicture = false;
            NotifyViewportMouseMove();
        }
    } else if (translucencyPending_) {
        UpdateRegionDragging_Process_Translucent();
    }
    if (showRulers_)
        HideRulerMarkers();
}

// ---- queries ------------------------------------------------------------------------------------------
void ucViewport::GetCurrentSaveDIBSize(int32_t &inW, int32_t &inH) const {
    // With fitting on, the size is the one on display, not the image's own.
    if (fitInView_ != 0) {
        inW = picDisp.clientWidthPx();
        inH = picDisp.clientHeightPx();
    } else {
        inW = DIB.DIBWidth();
        inH = DIB.DIBHeight();
    }
}

void ucViewport::GetPicdispStartPos(int32_t &x1, int32_t &y1) const {
    x1 = Rounded(picDisp.Left());
    y1 = Rounded(picDisp.Top());
}

void ucViewport::GetVisibleStartInfo(int32_t &x1, int32_t &y1) const {
    x1 = st_.ScrollX / magnify_;
    y1 = st_.ScrollY / magnify_;
}

// The last column and row are included. With zoom 2, a width of 300 and a start at column 10, x2
// is 150 + 10 - 1 = 159.
void ucViewport::GetVisibleInfo(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2) const {
    GetVisibleStartInfo(x1, y1);
    x2 = Rounded(picDisp.Width()) / magnify_ + x1 - 1;
    y2 = Rounded(picDisp.Height()) / magnify_ + y1 - 1;
}

void ucViewport::GetScrollMaxInfo(int32_t &inW, int32_t &inH) const {
    inW = st_.ScrollMaxX;
    inH = st_.ScrollMaxY;
}

void ucViewport::GetLineInfo(int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2) const {
    inX1 = Rounded(st_.DragX1);
    inY1 = Rounded(st_.DragY1);
    inX2 = Rounded(st_.DragX2);
    inY2 = Rounded(st_.DragY2);
}

void ucViewport::GetDIBRegionData(int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2) const {
    inX1 = Rounded(st_.DragX1) / magnify_;
    inY1 = Rounded(st_.DragY1) / magnify_;
    inX2 = Rounded(st_.DragX2) / magnify_;
    inY2 = Rounded(st_.DragY2) / magnify_;
    const int32_t w = DIBregion.DIBWidth(), h = DIBregion.DIBHeight();
    // Makes x2 the last column inside the region, x1 + w - 1, when the division left it one off.
    // With x1 8 and w 24, both 30 and 32 become 31, and 31 stays.
    if (inX1 + w == inX2 + 2)
        ++inX2;
    else if (inX1 + w == inX2)
        --inX2;
    if (inY1 + h == inY2 + 2)
        ++inY2;
    else if (inY1 + h == inY2)
        --inY2;
}

// Stores the start that ToImageX and ToImageY read. They do not work it out themselves, so it must
// be refreshed after a change of scroll position or zoom.
void ucViewport::RefreshVisibleStart() {
    GetVisibleStartInfo(st_.VisibleStartX, st_.VisibleStartY);
}

void ucViewport::ViewToImagePoint(int32_t x, int32_t y, int32_t &outX, int32_t &outY) {
    RefreshVisibleStart();
    // The division gives all view pixels of one magnified pixel the same column: at zoom 4, x from
    // 4 to 7 is column 1 of the view.
    outX = x / magnify_ + st_.VisibleStartX;
    outY = y / magnify_ + st_.VisibleStartY;
}

int32_t ucViewport::ToImageX(float v) const {
    // Rounds before dividing, so at zoom 4 a position of 7.6 counts as 8 and falls on column 2 of
    // the view rather than 1.
    return Rounded(v) / magnify_ + st_.VisibleStartX;
}

int32_t ucViewport::ToImageY(float v) const {
    return Rounded(v) / magnify_ + st_.VisibleStartY;
}
