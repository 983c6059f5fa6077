/*
 * Draws the active document's whole image scaled into a small topmost window, with a red frame
 * round the part its viewport shows, and scrolls that viewport by mouse. The image is never held
 * here: it is asked for again on each layout and paint, and the window closes itself once there is
 * none. Layout and painting set the fit, the frame rectangle and the ratios that the mouse
 * handlers use to turn window pixels into scroll values. mPainting and mClosing, -1 when set and 0
 * when not, keep handlers from running in the middle of other work.
 */
#include "files/browser/frmQvPanoramic.h"

#include "core/clsDIB.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Screen.h"
#include "viewport/ucViewport.h"

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int32_t kGrey = 0xC0C0C0;
// A COLORREF holds red in its lowest byte, so 0x0000FF is pure red.
constexpr gdi::COLORREF kRed = 0x0000FF;
} // namespace

frmQvPanoramic::frmQvPanoramic() : ui::Form(QStringLiteral("frmQvPanoramic")) {
    setCaption(QStringLiteral("Panoramic (Drag or right-click outside)"));
    setBorderStyle(ui::vbSizableToolWindow);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(kGrey);
    setScaleMode(ui::vbPixels);
    setAutoRedraw(false);
}

ucViewport *frmQvPanoramic::DocumentViewport() const {
    IDialogImageHost *host = ActiveImageHost();
    return host ? &host->HostImage().Viewport : nullptr;
}

clsDIB *frmQvPanoramic::DocumentImage() const {
    // Null covers three cases: no active host, no viewport, or a viewport whose bitmap has not
    // been created.
    ucViewport *v = DocumentViewport();
    return v && v->DIB.DIBhDIB() ? &v->DIB : nullptr;
}

// ---- opening and closing ---------------------------------------------------------------------------

void frmQvPanoramic::Form_Load() {
    // Set before the window is placed, so that the resizes this brings are ignored by Form_Resize;
    // it is cleared below only when there is an image to show.
    mPainting = -1;
    mClosing = 0;
    mDragging = 0;
    firstActivation_ = true;
    mDragX = mDragY = -1;
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    PlaceAtBottomRight();
    mBackColor = BackColor();
    // Without an image the window is only marked here; Form_Activate does the unloading.
    if (!DocumentImage())
        mClosing = -1;
    else
        mPainting = 0;
}

void frmQvPanoramic::Form_Activate() {
    if (mClosing == -1) {
        Unload();
        return;
    }
    if (firstActivation_) {
        // Lowered before Layout, which may unload the window, so later activations skip this
        // block.
        firstActivation_ = false;
        // The first showing. The window's frame is known only once the window is on screen, so
        // the outer size and the place at the bottom right are set again then.
        if (mDIBWidth == 0)
            Layout();
        if (QWidget *w = window())
            QTimer::singleShot(0, w, [this] {
                // The window may have been closed between the posting of this call and its run.
                if (IsLoaded() && mClosing == 0)
                    PlaceAtBottomRight();
            });
    }
}

void frmQvPanoramic::PlaceAtBottomRight() {
    // The frame round the window stays on the screen (the room below is enough for a title bar).
    setWidth(kMinWidth);
    setHeight(kMinHeight);
    Move(ui::Screen::Width() - OuterWidth() - 10, ui::Screen::Height() - kMinHeight - 400);
}

void frmQvPanoramic::Form_Unload(int16_t &) {
    EndDrag();
}

void frmQvPanoramic::CloseForNoImage() {
    // Both flags go up before Unload, so a paint, resize or mouse event arriving during it returns
    // at once.
    mClosing = -1;
    mPainting = -1;
    Unload();
}

// ---- layout and paint ------------------------------------------------------------------------------

void frmQvPanoramic::Form_Resize() {
    if (mClosing == -1 || mPainting == -1 || WindowState() == ui::vbMinimized)
        return;
    // The outer size stays between the opening size and one and a half times it.
    const double w = Width(), h = Height();
    // Width and height are clamped independently, so the window need not keep its proportions.
    const double cw = w <= kMinWidth ? kMinWidth : (w >= kMaxWidth ? kMaxWidth : w);
    const double ch = h <= kMinHeight ? kMinHeight : (h >= kMaxHeight ? kMaxHeight : h);
    // (A clamped size of a pixel and a half reads back beyond its limit: the resize that Move may
    // bring is not relied on, the window is laid out here in any case.)
    if (cw != w || ch != h)
        Move(Left(), Top(), cw, ch);
    Layout();
}

void frmQvPanoramic::Layout() {
    clsDIB *dib = DocumentImage();
    if (!dib) {
        CloseForNoImage();
        return;
    }
    FitToClient(*dib);
    FillAroundImage(mFitLeft, mFitTop, mFitLeft + mFitWidth, mFitTop + mFitHeight);
    // The old drag point belonged to the previous fit; -1 means that no point is recorded.
    mDragX = mDragY = -1;
    Refresh();
}

void frmQvPanoramic::FitToClient(clsDIB &inDIB) {
    // Fills in the place and size of the image within the client area. The bitmap's own size is
    // kept beside them, so that Form_Paint can tell when the image has changed.
    inDIB.GetBestFitPointAndSize(clientWidthPx(), clientHeightPx(), mFitLeft, mFitTop, mFitWidth, mFitHeight,
                                 false);
    mDIBWidth = inDIB.DIBWidth();
    mDIBHeight = inDIB.DIBHeight();
}

void frmQvPanoramic::FillAroundImage(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom) {
    const gdi::HDC dc = hDC();
    gdi::HRGN all = gdi::CreateRectRgn(0, 0, clientWidthPx(), clientHeightPx());
    gdi::HRGN img = gdi::CreateRectRgn(inLeft, inTop, inRight, inBottom);
    // Taking the image's rectangle out of the client area leaves just the margins to fill, so the
    // picture is not wiped before it is drawn.
    gdi::CombineRgn(all, all, img, gdi::RGN_DIFF);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(mBackColor));
    gdi::FillRgn(dc, all, brush);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(img);
    gdi::DeleteObject(all);
}

void frmQvPanoramic::Repaint() {
    Refresh();
}

void frmQvPanoramic::Form_Paint() {
    if (mClosing == -1 || mPainting == -1)
        return;
    clsDIB *dib = DocumentImage();
    ucViewport *view = DocumentViewport();
    if (!dib || !view) {
        CloseForNoImage();
        return;
    }
    // A quarter turn (or any change of size) since the last layout: fit again first, so the turned
    // image is not stretched with the old size.
    if (dib->DIBWidth() != mDIBWidth || dib->DIBHeight() != mDIBHeight)
        FitToClient(*dib);
    if (mFitWidth <= 0 || mFitHeight <= 0)
        return;
    // Held until the drawing is done: a paint or resize set off meanwhile returns at its first
    // test.
    mPainting = -1;
    const gdi::HDC dc = hDC();
    FillAroundImage(mFitLeft, mFitTop, mFitLeft + mFitWidth, mFitTop + mFitHeight);
    const int previousMode = gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    gdi::StretchBlt(dc, mFitLeft, mFitTop, mFitWidth, mFitHeight, dib->DIBhDC(), 0, 0, mDIBWidth, mDIBHeight,
                    gdi::SRCCOPY);
    gdi::SetStretchBltMode(dc, previousMode);

    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->GetVisibleInfo(x1, y1, x2, y2);
    // One scale serves both axes, taken from the longer fitted side, where rounding to whole
    // pixels weighs least. An image of 2000 x 1000 fitted to 200 x 100 gives 0.1.
    const float s =
        mFitWidth > mFitHeight ? float(mFitWidth) / float(mDIBWidth) : float(mFitHeight) / float(mDIBHeight);
    gdi::RECT r;
    r.left = num::CLng(s * float(x1) + float(mFitLeft));
    // The extra pixel makes the right edge exclusive, and the minimum keeps it within the image.
    // At scale 0.1 with mFitLeft 0, a visible span of 500 to 1000 gives left 50 and right 101.
    r.right = std::min(num::CLng(s * float(x2) + float(mFitLeft) + 1.0f), mFitLeft + mFitWidth);
    r.top = num::CLng(s * float(y1) + float(mFitTop));
    r.bottom = std::min(num::CLng(s * float(y2) + float(mFitTop) + 1.0f), mFitTop + mFitHeight);
    // At high magnification the visible part may shrink to nothing here; the frame keeps at least
    // two pixels each way, so it can still be seen and grabbed.
    if (r.right - r.left <= 1)
        r.right = r.left + 2;
    if (r.bottom - r.top <= 1)
        r.bottom = r.top + 2;
    mViewRect = r;

    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 2, kRed);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    // The hollow brush leaves the picture inside the frame untouched.
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
    // The old objects go back first, since a pen must not be deleted while it is selected into a
    // device context.
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);

    mPainting = 0;
    // Image pixels per window pixel, such as 2000 / 200 = 10, kept for the right-click jump in
    // Form_MouseUp.
    mRatioX = float(mDIBWidth) / float(mFitWidth);
    mRatioY = float(mDIBHeight) / float(mFitHeight);
}

// ---- dragging and jumping --------------------------------------------------------------------------

bool frmQvPanoramic::InsideViewRect(float X, float Y) const {
    const int32_t x = num::IntL(X), y = num::IntL(Y);
    // Right and bottom are exclusive: a frame from 50 to 101 takes x from 50 to 100.
    return x >= mViewRect.left && x < mViewRect.right && y >= mViewRect.top && y < mViewRect.bottom;
}

void frmQvPanoramic::Form_MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (Button != ui::vbLeftButton || mClosing == -1)
        return;
    if (num::CLng(X) == mDragX && num::CLng(Y) == mDragY)
        return;
    if (!InsideViewRect(X, Y)) {
        setMousePointer(ui::vbDefault);
        return;
    }
    // Every move and release of the drag reaches this window; the pointer is held over the image.
    if (QWidget *w = clientWidget()) {
        w->grabMouse();
        // Remembered so that EndDrag releases only a grab made here.
        grabbed_ = true;
    }
    mDragX = num::CLng(X);
    mDragY = num::CLng(Y);
    setMousePointer(ui::vbSizeAll);
    mDragging = -1;
}

void frmQvPanoramic::HoldPointerOverImage(float X, float Y) {
    QWidget *w = clientWidget();
    if (!w || !grabbed_)
        return;
    const int32_t cw = clientWidthPx(), ch = clientHeightPx();
    // The right and bottom limits mirror the left and top margins, which relies on the image being
    // centred. A client width of 200 with mFitLeft 50 allows x from 50 to 149.
    const float left = float(mFitLeft), right = float(cw - mFitLeft - 1);
    const float top = float(mFitTop), bottom = float(ch - mFitTop - 1);
    if (X >= left && X <= right && Y >= top && Y <= bottom)
        return;
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    const int px = num::CLng(std::clamp(X, left, std::max(left, right)));
    const int py = num::CLng(std::clamp(Y, top, std::max(top, bottom)));
    QCursor::setPos(w->mapToGlobal(QPoint(px, py)));
}

void frmQvPanoramic::Form_MouseMove(int16_t Button, int16_t, float X, float Y) {
    if (mClosing == -1)
        return;
    if (mDragging == -1)
        HoldPointerOverImage(X, Y);
    // Tested against the frame as last painted. Outside it the viewport is not scrolled, but the
    // drag stays on until a button is released.
    if (!InsideViewRect(X, Y)) {
        setMousePointer(ui::vbDefault);
        return;
    }
    setMousePointer(ui::vbSizeAll);
    if (mDragging != -1 || !(Button & ui::vbLeftButton))
        return;
    ucViewport *view = DocumentViewport();
    if (!view || mFitWidth <= 0 || mFitHeight <= 0)
        return;
    // Scroll units per window pixel. With Magnify 2 and a 2000 pixel wide image fitted to 200, the
    // ratio is 20, so moving the pointer 3 pixels right adds 60 to the scroll value.
    const float ratio = mFitWidth > mFitHeight
                            ? float(view->Magnify()) * float(mDIBWidth) / float(mFitWidth)
                            : float(view->Magnify()) * float(mDIBHeight) / float(mFitHeight);
    const int32_t cx = num::CLng(X), cy = num::CLng(Y);
    int32_t sx = 0, sy = 0;
    view->GetScrollValues(sx, sy);
    const int32_t nx = num::CLng(float(sx) + ratio * float(cx - mDragX));
    const int32_t ny = num::CLng(float(sy) + ratio * float(cy - mDragY));
    // Each move counts from the one before, because the scroll values read above already include
    // the earlier steps.
    mDragX = cx;
    mDragY = cy;
    view->SetScrollValues(nx, ny);
}

void frmQvPanoramic::EndDrag() {
    mDragX = mDragY = -1;
    if (grabbed_) {
        if (QWidget *w = clientWidget())
            w->releaseMouse();
        grabbed_ = false;
    }
    mDragging = 0;
}

void frmQvPanoramic::Form_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (mClosing == -1)
        return;
    if (Button == ui::vbRightButton && mDragging != -1) {
        if (mPainting == -1)
            return;
        // Paints are held off while the viewport scrolls; each way out of this block clears the
        // flag again, or the window would stop painting.
        mPainting = -1;
        if (InsideViewRect(X, Y)) {
            mPainting = 0;
            return;
        }
        ucViewport *view = DocumentViewport();
        if (!view) {
            mPainting = 0;
            return;
        }
        ui::Screen::setMousePointer(ui::vbHourglass);
        const gdi::RECT r = mViewRect;
        const float m = float(view->Magnify());
        // Half the frame's size is taken off so that the frame ends up centred on the click. With
        // X 150, a frame 40 wide, mFitLeft 0, mRatioX 10 and Magnify 1, the result is (150 - 20) *
        // 10 = 1300.
        int32_t nx = num::CLng(m * ((X - (float(r.right - r.left) / 2.0f + float(mFitLeft))) * mRatioX));
        int32_t ny = num::CLng(m * ((Y - (float(r.bottom - r.top) / 2.0f + float(mFitTop))) * mRatioY));
        int32_t maxX = 0, maxY = 0;
        view->GetScrollMaxInfo(maxX, maxY);
        // A click near an edge would ask for a place beyond the scroll range, so it stops at 0 or
        // at the maximum; a negative maximum counts as 0.
        nx = std::clamp(nx, 0, std::max(0, maxX));
        ny = std::clamp(ny, 0, std::max(0, maxY));
        view->SetScrollValues(nx, ny);
        mPainting = 0;
        Refresh();
        ui::Screen::setMousePointer(ui::vbDefault);
    }
    EndDrag();
}
