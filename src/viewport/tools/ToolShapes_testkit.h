#pragma once
// The shape tools' test host: a canvas with a white image (or a pattern), the measurement and
// hand-over events recorded as text in the order they come, and pixel counts over the image.
#include "core/basGDIProc.h"
#include "viewport/ucViewport_testkit.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace shapetest {

using vptest::At;

struct ShapeHost : vptest::Host {
    explicit ShapeHost(int32_t op, int32_t w = 200, int32_t h = 150) : Host(300, 200) {
        load(w, h, [](int32_t, int32_t) { return 0xFFFFFF; });
        vp.setCanvasOp(op);
        vp.setColorToUse(0x000000);
        vp.setBrushSize(1);
        auto n = [](int64_t v) { return QString::number(v); };
        vp.DispMeasureRectangle.connect([this, n](int32_t a, int32_t b, int32_t c, int32_t d) {
            events << QStringLiteral("DispMeasureRectangle ") + n(a) + ' ' + n(b) + ' ' + n(c) + ' ' + n(d);
        });
        vp.DispMeasureOval.connect([this, n](int32_t x, int32_t y, float r, int32_t w2, int32_t h2) {
            events << QStringLiteral("DispMeasureOval ") + n(x) + ' ' + n(y) + ' ' + QString::number(r) +
                          ' ' + n(w2) + ' ' + n(h2);
        });
        vp.DispMeasureOvalRotated.connect([this, n](int32_t x, int32_t y, int32_t d, double a) {
            events << QStringLiteral("DispMeasureOvalRotated ") + n(x) + ' ' + n(y) + ' ' + n(d) + ' ' +
                          QString::number(a);
        });
        vp.DispMeasureArc.connect(
            [this, n](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
                events << QStringLiteral("DispMeasureArc ") + n(a) + ' ' + n(b) + ' ' + n(c) + ' ' + n(d) +
                              ' ' + n(e) + ' ' + n(f) + ' ' + n(g);
            });
        vp.NotifyToGetGradientRectangle.connect([this, n](int32_t a, int32_t b, int32_t c, int32_t d) {
            events << QStringLiteral("NotifyToGetGradientRectangle ") + n(a) + ' ' + n(b) + ' ' + n(c) + ' ' +
                          n(d);
        });
        vp.NotifyToGetGradientOval.connect([this, n](int32_t a, int32_t b, int32_t c, int32_t d) {
            events << QStringLiteral("NotifyToGetGradientOval ") + n(a) + ' ' + n(b) + ' ' + n(c) + ' ' +
                          n(d);
        });
    }
    ~ShapeHost() {
        if (token_)
            GdiplusStop(token_);
    }
    // The antialiasing library started and allowed.
    void useGdiplus() {
        if (!token_) {
            ASSERT_TRUE(GdiplusStart(token_));
        }
        vp.setGDIplusAvailable(true);
    }
    // Pixels of the image box (inclusive) that are no longer white.
    int changed(int x0, int y0, int x1, int y1) const {
        int c = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                c += At(vp.DIB, x, y) != 0xFFFFFF;
        return c;
    }
    // The recorded events whose text starts with `name`.
    QStringList named(const QString &name) const { return events.filter(QRegularExpression('^' + name)); }
    int undos() const { return int(events.count(QStringLiteral("NotifyToPrepareUndo"))); }

private:
    uintptr_t token_ = 0;
};

} // namespace shapetest
