#pragma once
// The dialogs' test kit: a main frame with one active child window that hosts an image as the
// paint document does (a real canvas, the two hand-over boxes, the two scratch bitmaps), the
// message boxes scripted, and helpers to fill and read the canvas image.
#include "app/AppTestSupport.h"
#include "core/DIBViews.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/RegisterDialogWindows.h"
#include "dialogs/StandInImageHost.h"
#include "platform/ui/forms/MDIForm.h"

#include "platform/ui/controls/TextBox.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace dlgtest {

inline uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// ImageMagick's convert, which makes the fixture photos and the expected results.
inline bool HaveConvert() {
    return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}
// What convert writes to its standard output, or nothing when it failed.
inline QByteArray Convert(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Gives a box of a shown window the keyboard focus, as a click on it does.
inline bool Focus(ui::Form &f, ui::Control &b) {
    QWidget *win = f.window();
    win->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != win; ++i)
        QApplication::processEvents();
    b.SetFocus();
    for (int i = 0; i < 50 && QApplication::focusWidget() != b.widget(); ++i)
        QApplication::processEvents();
    return QApplication::focusWidget() == b.widget();
}

class DialogTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterDialogWindows();
        frame.Show();
        host.Show();
        ASSERT_EQ(ActiveImageHost(), &host);
    }
    // Opens a window by name as its opener does and lets `act` work it (nothing blocks).
    template <class W> void Run(const char *name, const std::function<void(W &)> &act) {
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<W &>(f)); });
        gCancelFlag = -1;
        ASSERT_TRUE(WindowRegistry::ShowModal(QString::fromLatin1(name)));
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        AppTest::TearDown();
    }
    // The canvas image made anew at w x h, each pixel from fn(x, y) as 0x00BBGGRR with alpha a.
    void Picture(int w, int h, const std::function<uint32_t(int, int)> &fn, uint8_t a = 255) {
        clsDIB &d = host.Viewport.DIB;
        ASSERT_TRUE(d.CreateBlankDIB(w, h));
        PixelArrayView v;
        MapDIBToPixelArray(v, d);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = fn(x, y);
                v(x, y) = BGRA{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), a};
            }
        gImageWidth = w;
        gImageHeight = h;
    }
    // Pixel (x, y) of an image in storage order, as 0xAABBGGRR.
    static uint32_t At(const clsDIB &d, int x, int y) {
        PixelArrayView v;
        MapDIBToPixelArray(v, d);
        const BGRA p = v(x, y);
        return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
    }
    uint32_t At(int x, int y) const { return At(host.Viewport.DIB, x, y); }

    ui::MDIForm frame{QStringLiteral("frmQvMainPro")};
    StandInImageHost host;
};

} // namespace dlgtest
