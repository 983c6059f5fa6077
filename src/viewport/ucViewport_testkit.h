#pragma once
// A small host window for the canvas's tests: a form holding one ucViewport of a given size in
// pixels, images made pixel by pixel, and the events the canvas raises recorded in order.
#include "app/QtTestEnvironment.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "viewport/ucViewport.h"

#include <QStringList>

#include <functional>

namespace vptest {

// The colour (0x00BBGGRR) of a test pattern at image pixel (x, y): every pixel tells its place.
inline int32_t PatternColor(int32_t x, int32_t y) {
    return int32_t((x * 7 + 3) & 0xFF) | int32_t(((y * 5 + 11) & 0xFF) << 8) |
           int32_t(((x + y) & 0xFF) << 16);
}

// Pixel (x, y) of a 32-bit bitmap, counted from its top-left, as 0x00BBGGRR.
inline int32_t At(const clsDIB &d, int32_t x, int32_t y) {
    const gdi::COLORREF c = gdi::GetPixel(d.DIBhDC(), x, y);
    return c == gdi::CLR_INVALID ? -1 : int32_t(c);
}

inline void Fill(clsDIB &d, int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)> &color) {
    d.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            gdi::SetPixelV(d.DIBhDC(), x, y, gdi::COLORREF(color(x, y)));
}

struct Host {
    uitest::TestForm form{QStringLiteral("frmHost")};
    ucViewport vp{form, QStringLiteral("Viewport")};
    QStringList events;

    explicit Host(int w = 400, int h = 300) {
        form.Move(0, 0, ui::Twips::FromPixelsX(w + 40), ui::Twips::FromPixelsY(h + 60));
        vp.Move(0, 0, ui::Twips::FromPixelsX(w), ui::Twips::FromPixelsY(h));
        form.Show();
        record();
    }
    ~Host() { form.Unload(); }

    // Loads an image of w x h with the test pattern (or a colour function) and lays the canvas out.
    void load(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)> &color = PatternColor) {
        Fill(vp.DIB, w, h, color);
        vp.ViewportResize();
    }
    // What the view shows at picDisp pixel (x, y).
    int32_t shown(int32_t x, int32_t y) const { return vp.picDisp.Point(x, y); }
    // A press, moves and a release with the left button, through the view's handlers.
    void drag(float x1, float y1, float x2, float y2, int16_t button = 1, int steps = 4) {
        vp.picDisp_MouseDown(button, 0, x1, y1);
        for (int i = 1; i <= steps; ++i)
            vp.picDisp_MouseMove(button, 0, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        vp.picDisp_MouseUp(button, 0, x2, y2);
    }
    void clearEvents() { events.clear(); }

private:
    void record() {
        auto add = [this](const char *n) { return [this, n] { events << QString::fromLatin1(n); }; };
        vp.NotifyScroll.connect(add("NotifyScroll"));
        vp.NotifyRegionMoved.connect(add("NotifyRegionMoved"));
        vp.NotifyToPrepareUndo.connect(add("NotifyToPrepareUndo"));
        vp.NotifyDragResize.connect(add("NotifyDragResize"));
        vp.NotifyCancelGlassOp.connect(add("NotifyCancelGlassOp"));
        vp.NotifyRegionStatus.connect(add("NotifyRegionStatus"));
        vp.DispMeasureClear.connect(add("DispMeasureClear"));
        vp.NotifyJunctionRulersDblClicked.connect(add("NotifyJunctionRulersDblClicked"));
        vp.NotifyViewportMouseClick.connect(add("NotifyViewportMouseClick"));
        vp.NotifyViewportMouseMove.connect(add("NotifyViewportMouseMove"));
        vp.NotifyFitInDisplaySize.connect([this](int32_t w, int32_t h) {
            events << QStringLiteral("NotifyFitInDisplaySize %1 %2").arg(w).arg(h);
        });
        vp.NotifyDragResizeProforma.connect([this](int32_t w, int32_t h) {
            events << QStringLiteral("NotifyDragResizeProforma %1 %2").arg(w).arg(h);
        });
        vp.doLoadFileByDragDrop.connect(
            [this](QString &f) { events << QStringLiteral("doLoadFileByDragDrop ") + f; });
    }
};

} // namespace vptest
