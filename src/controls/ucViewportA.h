#pragma once
// The preview viewer that dialogs embed: the host fills the public bitmap DIB and calls
// ViewportResize; the viewer shows the image at the whole-number zoom Magnify, centred on the
// workspace colour, with scroll bars when the zoomed image is larger than the control. It has no
// tools and never changes the image. On request it reports the pointer over the picture (image
// coordinates and colours), shows the colour under the pointer as a tool tip and draws a
// cross-hair through the pointer.
//
// The wheel over the view or its bars scrolls it (ui::WheelScroll).
//
// The bars cover the whole overhang of the zoomed image (their values are 32-bit), so every part
// of a large zoomed image can be scrolled into sight.
#include "core/clsDIB.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>

class ucViewportA : public ui::PictureBox {
public:
    ucViewportA(ui::Container &parent, const QString &name);
    ~ucViewportA() override;

    // ---- the image and its layout ----------------------------------------------------------------
    clsDIB DIB;
    void ViewportResize();
    void ViewportPicPaint();
    void CanvasEmpty();
    void ViewportCleanse();
    int32_t ViewportBackColor() const { return viewportBackColor_; }

    int16_t Magnify() const { return magnify_; }
    void setMagnify(int16_t inVal) { magnify_ = inVal; }

    // ---- scrolling -------------------------------------------------------------------------------
    void GetScrollValues(int32_t &inXpos, int32_t &inYpos) const;
    void SetScrollValues(int32_t inXpos, int32_t inYpos, bool inMoveBarButton = false,
                         bool inToRepaint = false);
    void GetVisibleStartInfo(int32_t &x1, int32_t &y1) const;
    int32_t ScrollMaxX() const { return scrollMaxX_; }
    int32_t ScrollMaxY() const { return scrollMaxY_; }

    // ---- switches --------------------------------------------------------------------------------
    void setToNotifyViewportMouseClick(bool inVal) { notifyClick_ = inVal; }
    void setToNotifyViewportMouseMove(bool inVal) { notifyMove_ = inVal; }
    void setToReportRightClickDataInScrollMode(bool inVal) { reportRightClick_ = inVal; }
    void setToMonitorXYdata(bool inVal) { monitorXY_ = inVal; }
    void setToShowPixelRGB(bool inVal);
    void setToShowXYlines(bool inVal) { showXYlines_ = inVal; }

    // The colour of an image pixel, -1 without an image or outside it.
    int32_t DIB_XY_Color(int32_t inX, int32_t inY) const;

    // ---- events ----------------------------------------------------------------------------------
    ui::Event<> NotifyViewportMouseClick;
    ui::Event<> NotifyViewportMouseMove;
    ui::Event<int32_t, int32_t, int32_t> MonitorXYdata;            // inX, inY, inColor
    ui::Event<int32_t, int32_t, int32_t, int32_t> NotifyClickData; // inButton, inX, inY, inColor
    ui::Event<int32_t, int32_t, int32_t> DispPointOfClick;         // inX1, inY1, inColor

    // ---- child controls --------------------------------------------------------------------------
    ui::PictureBox picDisp;
    ui::HScrollBar HsbDisp;
    ui::VScrollBar VsbDisp;
    ui::PictureBox picJunction;

    // The handlers, as the user's actions raise them.
    void HsbDisp_Change();
    void VsbDisp_Change();
    void picDisp_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void UserControl_Click();

    // Size limits of the control, in pixels.
    static constexpr int32_t kMaxWidthPx = 2000;
    static constexpr int32_t kMaxHeightPx = 1500;
    static constexpr int32_t kBarThickness = 17;

private:
    bool LayoutScrollBars();
    void RenderViewport();
    void PaintViewportSurround();
    void SetScrollSteps();
    void ClampScrollValues();
    void DrawXYlines(float x, float y);
    void snapBar(ui::ScrollBar &bar);
    bool hasImage() const { return DIB.DIBhDIB() != 0; }

    int16_t magnify_ = 1;
    bool notifyClick_ = false, notifyMove_ = false, reportRightClick_ = false, monitorXY_ = false,
         showPixelRGB_ = false, showXYlines_ = false;
    int32_t viewportBackColor_ = 0;
    int32_t scrollX_ = 0, scrollY_ = 0;
    int32_t scrollMaxX_ = 0, scrollMaxY_ = 0;
    bool layoutBusy_ = false;
    bool pointerOnPicture_ = false;
    // The wheel over the view or its bars.
    ui::WheelScroll wheel_{&HsbDisp, &VsbDisp, [this](Qt::Orientation o) {
                               return double(o == Qt::Horizontal ? picDisp.clientWidthPx()
                                                                 : picDisp.clientHeightPx());
                           }};
};
