// The effect windows whose full-size run lets events through, closed by their close box (as the
// window manager asks) while Proceed runs: the close waits for the run beneath the yield, the run
// hands nothing back (the image as it was, gCancelFlag -1, as Cancel) and the window is gone once
// Proceed has returned.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvAdjEle.h"
#include "dialogs/effects/frmQvColorTheme.h"
#include "dialogs/effects/frmQvSwapEle.h"
#include "dialogs/effects/frmQvTraceEdges.h"

#include "app/basQvMainProState.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

using dlgtest::Rgb;

class CloseDuringRun : public dlgtest::DialogTest {};

// Asks the window to close as its close box does, from the first events the run lets through.
void CloseFromTheRun(ui::Form &w) {
    QTimer::singleShot(0, [&w] {
        if (QWidget *win = w.window())
            win->close();
    });
}

TEST_F(CloseDuringRun, TheCloseBoxDuringProceedLeavesTheImageAndClosesTheWindow) {
    struct Case {
        const char *name;
        // Sets the window's choice and runs Proceed with the close on its way.
        std::function<void(ui::Form &)> proceed;
    };
    const Case cases[] = {
        {"frmQvAdjEle",
         [](ui::Form &f) {
             auto &w = static_cast<frmQvAdjEle &>(f);
             for (int16_t k = 0; k < 3; ++k)
                 w.cboElement(k).setListIndex(150);
             CloseFromTheRun(w);
             w.cmdProceed_Click();
         }},
        {"frmQvTraceEdges",
         [](ui::Form &f) {
             auto &w = static_cast<frmQvTraceEdges &>(f);
             w.cboEdges.setListIndex(2);
             CloseFromTheRun(w);
             w.cmdProceed_Click();
         }},
        {"frmQvColorTheme",
         [](ui::Form &f) {
             auto &w = static_cast<frmQvColorTheme &>(f);
             w.picHue_MouseDown(1, 0, 5, 60);
             CloseFromTheRun(w);
             w.cmdProceed_Click();
         }},
        {"frmQvSwapEle",
         [](ui::Form &f) {
             auto &w = static_cast<frmQvSwapEle &>(f);
             w.cboSwap->setListIndex(2);
             CloseFromTheRun(w);
             w.cmdProceed_Click();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Picture(300, 400, [](int x, int y) { return Rgb(x % 256, y % 256, (x + y) % 200); });
        clsDIB before;
        ASSERT_TRUE(before.CreateBlankDIB(300, 400));
        before.PaintFromDIBtoDIB(host.Viewport.DIB, before);
        bool unloadedAtReturn = false;
        ui::Form *shown = nullptr;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            shown = &f;
            c.proceed(f);
            unloadedAtReturn = !f.IsLoaded();
        });
        gCancelFlag = 0;
        ASSERT_TRUE(WindowRegistry::ShowModal(QString::fromLatin1(c.name)));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(unloadedAtReturn) << "the window goes as Cancel when Proceed returns";
        EXPECT_FALSE(shown->IsLoaded());
        EXPECT_EQ(gCancelFlag, -1) << "a close during the run is Cancel";
        bool same = true;
        for (int y = 0; y < 400 && same; y += 7)
            for (int x = 0; x < 300 && same; x += 5)
                same = At(x, y) == At(before, x, y);
        EXPECT_TRUE(same) << "the image is as it was";
    }
}

} // namespace
