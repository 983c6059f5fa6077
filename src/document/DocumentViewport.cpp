// The stand-in canvas (used only while the canvas folder is absent from the build).
#include "document/DocumentViewport.h"

#if !__has_include("viewport/ucViewport.h")
#include "platform/ui/Constants.h"

#include <algorithm>

ucViewport::ucViewport(ui::Container &parent, const QString &name) : ui::PictureBox(parent, name) {
    setBorderStyle(0);
    setAutoRedraw(true);
    setScaleMode(ui::vbPixels);
    setBackColor(0x808080);
}

// Only operation 20 drops the region state; any other value changes the operation and keeps both
// flags.
void ucViewport::setCanvasOp(int32_t v) {
    canvasOp_ = v;
    if (v == 20) {
        regionMoveReady_ = false;
        regionPastedOrMoved_ = false;
    }
}

// Shrinks the image to the client area but never enlarges it: an image that already fits, or an
// empty one, keeps its own size.
void ucViewport::fittedSize(int32_t &w, int32_t &h) const {
    const int32_t cw = std::max(1, clientWidthPx()), ch = std::max(1, clientHeightPx());
    const int32_t iw = DIB.DIBWidth(), ih = DIB.DIBHeight();
    w = iw;
    h = ih;
    if (iw <= 0 || ih <= 0 || (iw <= cw && ih <= ch))
        return;
    // The smaller ratio keeps the proportions. 800 x 600 in a 400 x 400 area gives k = 0.5 and 400
    // x 300. Adding 0.5 rounds, and the minimum of 1 keeps a very thin image from vanishing.
    const double k = std::min(double(cw) / iw, double(ch) / ih);
    w = std::max(1, int32_t(iw * k + 0.5));
    h = std::max(1, int32_t(ih * k + 0.5));
}

void ucViewport::ViewportResize() {
    Cls();
    if (!DIB.DIBhDIB()) {
        Refresh();
        return;
    }
    if (fitInView_) {
        int32_t w = 0, h = 0;
        fittedSize(w, h);
        DIB.StretchPaintFromDIBToPic(DIB, this, true, 0, 0, w, h, 0, 0, DIB.DIBWidth(), DIB.DIBHeight());
    } else {
        const int32_t m = magnify_;
        // Rounds up so that a partly visible pixel is drawn too: 101 client pixels at
        // magnification 4 need (101 + 3) / 4 = 26 image pixels.
        const int32_t vw = std::min(DIB.DIBWidth() - scrollX_, (clientWidthPx() + m - 1) / m);
        const int32_t vh = std::min(DIB.DIBHeight() - scrollY_, (clientHeightPx() + m - 1) / m);
        if (vw > 0 && vh > 0) {
            if (m == 1)
                DIB.PaintFromDIBToPic(DIB, this, 0, 0, vw, vh, scrollX_, scrollY_);
            else
                DIB.StretchPaintFromDIBToPic(DIB, this, false, 0, 0, vw * m, vh * m, scrollX_, scrollY_, vw,
                                             vh);
        }
    }
    Refresh();
}

void ucViewport::GetScrollValues(int32_t &inXpos, int32_t &inYpos) const {
    inXpos = scrollX_;
    inYpos = scrollY_;
}

void ucViewport::SetScrollValues(int32_t inXpos, int32_t inYpos, bool, bool inToRepaint) {
    // The offset stops at the last image pixel, and at 0 for an empty image.
    scrollX_ = std::clamp(inXpos, 0, std::max(0, DIB.DIBWidth() - 1));
    scrollY_ = std::clamp(inYpos, 0, std::max(0, DIB.DIBHeight() - 1));
    if (inToRepaint)
        ViewportResize();
}

bool ucViewport::HasScrollBarVisible() const {
    return DIB.DIBhDIB() && !fitInView_ &&
           (DIB.DIBWidth() * magnify_ > clientWidthPx() || DIB.DIBHeight() * magnify_ > clientHeightPx());
}

void ucViewport::ViewportCleanse() {
    setCanvasOp(20);
    magnify_ = 1;
    scrollX_ = scrollY_ = 0;
}

void ucViewport::GetCurrentSaveDIBSize(int32_t &inW, int32_t &inH) const {
    // The fitted size counts only in screen mode 0 with fitting on; otherwise the image's full
    // size is returned.
    if (screenMode_ == 0 && fitInView_) {
        fittedSize(inW, inH);
        return;
    }
    inW = DIB.DIBWidth();
    inH = DIB.DIBHeight();
}
#endif
