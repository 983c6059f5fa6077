#pragma once
// The host of the drawing tools' tests: a white 200 x 150 image on a 300 x 200 canvas, one tool
// chosen, the measurements and hand-overs recorded with their values.
#include "core/basGlobals.h"
#include "platform/gdiplus/Gdiplus.h"
#include "viewport/tools/ToolEngine.h"
#include "viewport/ucViewport_testkit.h"

#include <gtest/gtest.h>

namespace vptest {

struct DrawHost : Host {
    explicit DrawHost(int32_t canvasOp, int32_t w = 200, int32_t h = 150) : Host(300, 200) {
        load(w, h, [](int32_t, int32_t) { return 0xFFFFFF; });
        vp.setCanvasOp(canvasOp);
        vp.setColorToUse(0x000000);
        vp.setBrushSize(1);
        engine = static_cast<ToolEngine *>(vp.tool(canvasOp));
        vp.DispMeasureLine.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2, double a) {
            events << QStringLiteral("DispMeasureLine %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(a);
        });
        vp.DispMeasurePolygonLine.connect([this](int32_t len, double a) {
            events << QStringLiteral("DispMeasurePolygonLine %1 %2").arg(len).arg(a);
        });
        vp.NotifyToGetGradientPolygon.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            events
                << QStringLiteral("NotifyToGetGradientPolygon %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
        });
        vp.NotifyBezierStatus.connect([this] { events << QStringLiteral("NotifyBezierStatus"); });
        savedGdiPlus = gGdiPlusAvailable;
    }
    ~DrawHost() {
        gGdiPlusAvailable = savedGdiPlus;
        if (token)
            gdiplus::GdiplusShutdown(token);
    }

    // The graphics library on (started, the canvas's flag and the program's) or off.
    void gdiplus(bool on) {
        if (on && !token) {
            gdiplus::SetPresence(gdiplus::Presence::Present);
            const gdiplus::GdiplusStartupInput in;
            EXPECT_EQ(gdiplus::GdiplusStartup(&token, &in, nullptr), gdiplus::Status::Ok);
        }
        vp.setGDIplusAvailable(on);
        gGdiPlusAvailable = on;
    }
    // A press and a release at one point (no move between).
    void click(float x, float y, int16_t button = 1, int16_t shift = 0) {
        vp.picDisp_MouseDown(button, shift, x, y);
        vp.picDisp_MouseUp(button, shift, x, y);
    }
    // Pixels of the image in the rectangle that are not white.
    int32_t painted(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                n += At(vp.DIB, x, y) != 0xFFFFFF;
        return n;
    }
    int32_t paintedAll() const { return painted(0, 0, vp.DIB.DIBWidth() - 1, vp.DIB.DIBHeight() - 1); }
    // The recorded events that begin with a name.
    QStringList named(const QString &prefix) const {
        QStringList out;
        for (const QString &e : events)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    ToolPixels &px() { return engine->Pixels(); }

    ToolEngine *engine = nullptr;
    bool savedGdiPlus = false;
    uintptr_t token = 0;
};

} // namespace vptest
