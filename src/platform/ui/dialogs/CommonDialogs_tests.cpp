// The real colour dialog: where it opens beside the window that asks for it.
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/Menu.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Shows the real colour dialog from the active window and prints where its frame was put.
QRect ColourDialogPlace() {
    DialogService::setScripted(false);
    QRect seen;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QColorDialog *>(w); d && d->isVisible()) {
                seen = d->frameGeometry();
                d->reject();
                return;
            }
        if (clock.elapsed() > 10000)
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
    });
    look.start();
    std::array<int32_t, 16> custom{};
    EXPECT_EQ(DialogService::GetColor(0x00FF00, true, 3, custom), -1);
    DialogService::Reset();
    return seen;
}

struct ColourDialogCase {
    const char *name;
    QRect opener;   // pixels, the frame of the window that asks
    bool centredOn; // the dialog's centre is the opener's
};

class ColourDialogPlacement : public ::testing::TestWithParam<ColourDialogCase> {};

// The main window's menu and bars stay free whatever the place of the asking window (a tool
// window the user put at the screen's corner, over the menu); where there is room the dialog is
// centred on that window.
TEST_P(ColourDialogPlacement, OpensInsideTheMainWindowsWorkAreaCentredOnTheOpener) {
    MDIForm main(QStringLiteral("frmMainStandIn"));
    Menu mnuFile(main, QStringLiteral("mnuFile"));
    mnuFile.setCaption(QStringLiteral("&File"));
    main.Move(0, 0, 12000, 9000);
    main.Show();
    Form tool(QStringLiteral("frmToolStandIn"));
    const QRect r = GetParam().opener;
    tool.Move(r.x() * 15.0, r.y() * 15.0, r.width() * 15.0, r.height() * 15.0);
    tool.Show();
    QApplication::processEvents();
    tool.window()->activateWindow();
    QApplication::setActiveWindow(tool.window());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), tool.window());
    const QRect area = main.WorkAreaOnScreen();
    ASSERT_GT(area.top(), main.window()->frameGeometry().top());

    const QRect dialog = ColourDialogPlace();
    ASSERT_FALSE(dialog.isEmpty()) << "the colour dialog was not shown";
    EXPECT_TRUE(area.contains(dialog)) << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x"
                                       << dialog.height() << " not inside the work area";
    if (GetParam().centredOn) {
        const QPoint d = dialog.center() - tool.window()->frameGeometry().center();
        EXPECT_LE(d.manhattanLength(), 4) << d.x() << "," << d.y();
    }
    tool.Unload();
    main.Unload();
}

INSTANTIATE_TEST_SUITE_P(Table, ColourDialogPlacement,
                         ::testing::Values(ColourDialogCase{"AtTheScreensCorner", {0, 0, 190, 500}, false},
                                           ColourDialogCase{"InTheMiddle", {300, 150, 190, 300}, true},
                                           ColourDialogCase{"PastTheRightEdge", {700, 400, 190, 300}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
