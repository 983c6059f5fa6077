#pragma once
// Helpers of the graphics-adapter tests: a started library, bitmaps with known pixels read by image
// position (y from the top), files written by the real libraries, the outside tools.
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace gdiptest {

class Started : public ::testing::Test {
protected:
    void SetUp() override {
        gdiplus::SetPresence(gdiplus::Presence::Present);
        gGdiPlusAvailable = true;
        gGdiPlusStartFailed = false;
        ASSERT_TRUE(GdiplusStart(token_));
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        GdiplusStop(token_);
        gdiplus::SetPresence(gdiplus::Presence::Present);
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    uintptr_t token_ = 0;
    QTemporaryDir dir_;
};

// Pixel (x, y) of the image, y from the top, whatever the row order in memory.
inline BGRA At(clsDIB &d, int x, int y) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    gdi::BitmapView bv;
    gdi::GetBitmapView(d.DIBhDIB(), bv);
    return v(x, bv.topDown ? y : d.DIBHeight() - 1 - y);
}
inline void Set(clsDIB &d, int x, int y, BGRA p) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    gdi::BitmapView bv;
    gdi::GetBitmapView(d.DIBhDIB(), bv);
    v(x, bv.topDown ? y : d.DIBHeight() - 1 - y) = p;
}
// A 32-bit bottom-up bitmap whose image pixel (x, y) is f(x, y).
inline void Make(clsDIB &d, int w, int h, const std::function<BGRA(int, int)> &f) {
    d.CreateBlankDIB(w, h, 32, 0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(d, x, y, f(x, y));
}
inline BGRA Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return BGRA{b, g, r, a};
}
inline bool Same(const BGRA &p, const BGRA &q) {
    return p.b == q.b && p.g == q.g && p.r == q.r && p.a == q.a;
}
inline std::vector<uint8_t> Snapshot(const clsDIB &d) {
    return std::vector<uint8_t>(d.DIBBitsPtr(), d.DIBBitsPtr() + d.DIBSize());
}
inline bool HaveConvert() {
    return !QStandardPaths::findExecutable("convert").isEmpty();
}
inline int Run(const QString &prog, const QStringList &args) {
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace gdiptest
