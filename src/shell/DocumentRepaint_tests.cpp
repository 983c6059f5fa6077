// The canvas repainted after its document window grows, on a real X server: the test starts itself
// again under Xvfb, where the child opens a white image larger than its window, enlarges the window
// (with the real pointer on its corner where xdotool can, else as the frame would), then tiles the
// windows, and grabs the main window after each. The parent checks that the whole visible canvas is
// the image's white, not the workspace grey the control fills first. The grabs are kept beside the
// test as document-enlarged.png and document-tiled.png.
#include "app/XvfbChildRun.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/MainFrameHost.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
const char *kChildEnv = "QUILLORA_DOCUMENT_REPAINT_CHILD";

// Pixels of the rectangle that are not white.
int NotWhite(const QImage &shot, const QRect &r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}
} // namespace

TEST(DocumentRepaint, TheCanvasIsPaintedAfterItsWindowGrowsUnderXvfb) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    apptest::ExpectChildPassesUnderXvfb(kChildEnv, out.path(), QStringLiteral("1024x768x24"),
                                        QStringLiteral("DocumentRepaintChild.*"));
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFailure())
        return;
    for (const char *step : {"enlarged", "tiled"}) {
        QFile facts(out.path() + QStringLiteral("/%1.txt").arg(QLatin1String(step)));
        ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << step;
        const QStringList f = QString::fromUtf8(facts.readAll()).split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 4) << step;
        const QRect disp(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        const QImage shot(out.path() + QStringLiteral("/%1.png").arg(QLatin1String(step)));
        ASSERT_FALSE(shot.isNull()) << step;
        shot.save(QStringLiteral("document-%1.png").arg(QLatin1String(step)));
        ASSERT_TRUE(shot.rect().contains(disp)) << step;
        EXPECT_GT(disp.width(), 400) << step;
        EXPECT_GT(disp.height(), 150) << step;
        EXPECT_EQ(NotWhite(shot, disp), 0) << step;
    }
}

namespace {
class DocumentRepaintChild : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gGdiPlusAvailable = true;
        gFreeImageAvailable = false;
        gTempFolder = ProgramTempFolder();
        gRemindColorSetting = 0;
        WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
        SetMainWindow(std::make_unique<frmQvMainPro>());
        InstallMainWindowHost();
    }
    void TearDown() override {
        ShellTest::TearDown();
        SetMainWindowHost(nullptr);
        SetMainWindow(nullptr);
    }
    frmQuillora *Image(int32_t width, int32_t height) {
        gImageWidth = width;
        gImageHeight = height;
        gOpenMode = 4;
        return dynamic_cast<frmQuillora *>(ShowDocumentInSlot(AllocDocumentSlot(), QStringLiteral("doc")));
    }
    // Grabs the main window and writes where the document's picDisp stands in it.
    void Grab(frmQvMainPro &w, frmQuillora &doc, const QString &step) {
        apptest::PumpEvents(500);
        QWidget *win = w.window();
        QScreen *screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QPixmap shot = screen->grabWindow(win->winId());
        const QString dir = QString::fromLocal8Bit(std::getenv(kChildEnv));
        ASSERT_TRUE(shot.save(dir + QStringLiteral("/") + step + QStringLiteral(".png")));
        QWidget *disp = doc.Viewport.picDisp.widget();
        const QPoint at = disp->mapTo(win, QPoint(0, 0));
        QFile facts(dir + QStringLiteral("/") + step + QStringLiteral(".txt"));
        ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
        facts.write(QStringLiteral("%1 %2 %3 %4")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(disp->width())
                        .arg(disp->height())
                        .toUtf8());
    }
};
} // namespace

TEST_F(DocumentRepaintChild, EnlargesThenTiles) {
    if (!std::getenv(kChildEnv))
        GTEST_SKIP() << "runs only under Xvfb, started by the repaint test";
    frmQvMainPro *w = MainWindow();
    w->Load();
    w->Move(0, 0, 15000, 11000);
    w->Show();
    apptest::PumpEvents(600);
    frmQuillora *doc = Image(1200, 900);
    ASSERT_NE(doc, nullptr);
    apptest::PumpEvents(600);
    QMdiSubWindow *sub = doc->subWindow();
    ASSERT_NE(sub, nullptr);
    const QSize before = sub->size();
    // The pointer drags the window's lower right corner outwards.
    const QPoint corner = sub->mapToGlobal(QPoint(sub->width() - 2, sub->height() - 2));
    apptest::XDrag(corner, corner + QPoint(300, 200), 10);
    apptest::PumpEvents(300);
    if (sub->width() < before.width() + 200)
        sub->resize(before + QSize(300, 200));
    Grab(*w, *doc, QStringLiteral("enlarged"));

    frmQuillora *second = Image(1200, 900);
    ASSERT_NE(second, nullptr);
    apptest::PumpEvents(400);
    second->mnuWindowsSub_Click(4); // Tile Horizontal
    Grab(*w, *doc, QStringLiteral("tiled"));
    gClosingAll = -1;
}
