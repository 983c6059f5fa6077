// The open dialog with preview, on Qt's real file dialog worked by a driver in place of the user:
// the pane sits beside the file list, follows the selection, is emptied by a folder or type
// change, and goes away with the dialog; the chosen path comes back.
#include "app/AppTestSupport.h"
#include "controls/basQvDialogExHook.h"
#include "controls/clsQvDialog.h"
#include "controls/frmQvDialogEx.h"
#include "core/basGlobals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class OpenWithPreview : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        gShowPreview = -1;
        gShowPreviewTransparency = 0;
        gGdiPlusAvailable = true;
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(qRgb(200, 30, 30));
        picture = gDataFolder + QStringLiteral("red.png");
        img.save(picture, "PNG");
        QDir(gDataFolder).mkdir(QStringLiteral("sub"));
    }
    void TearDown() override {
        ui::DialogService::Reset();
        gGdiPlusAvailable = false;
        AppTest::TearDown();
    }
    // Clicks an entry of the file list, as the user does (once the dialog's model has read the
    // folder); false when the entry never showed up.
    static bool pick(QFileDialog &d, const QString &name) {
        for (int i = 0; i < 300; ++i) {
            QApplication::processEvents();
            auto *v = d.findChild<QAbstractItemView *>(QStringLiteral("listView"));
            if (v && v->model()) {
                const QModelIndexList hit = v->model()->match(v->model()->index(0, 0, v->rootIndex()),
                                                              Qt::DisplayRole, name, 1, Qt::MatchExactly);
                if (!hit.isEmpty()) {
                    v->setCurrentIndex(hit.front());
                    QApplication::processEvents();
                    return true;
                }
            }
            QThread::msleep(10);
        }
        return false;
    }
    QString picture;
};

} // namespace

TEST_F(OpenWithPreview, ThePaneFollowsTheSelection) {
    QString sizeLine, remark, afterFolder;
    bool paneInDialog = false, nameEmptied = false;
    ui::DialogService::setFileDialogDriver([&](QFileDialog &d, const ui::FileDialogRequest &r) {
        EXPECT_TRUE(r.withPreview);
        frmQvDialogEx *pane = basQvDialogExHook::gPreviewForm;
        ASSERT_NE(pane, nullptr);
        paneInDialog = pane->window()->parentWidget() == &d && pane->window()->isVisible();
        ASSERT_TRUE(pick(d, QStringLiteral("red.png")));
        sizeLine = pane->lblPicSize.Caption();
        remark = pane->lblPicColorDepth.Caption();
        EXPECT_EQ(gPreviewFileSpec, picture);
        // A folder is no previewable file: the thumbnail and the name box are emptied.
        ASSERT_TRUE(pick(d, QStringLiteral("sub")));
        afterFolder = pane->lblPicSize.Caption();
        EXPECT_FALSE(pane->HasThumbnail());
        if (auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameEmptied = edit->text().isEmpty();
        ASSERT_TRUE(pick(d, QStringLiteral("red.png")));
        static_cast<QDialog &>(d).accept();
    });
    clsQvDialog dlg;
    const QString got = dlg.ShowOpenEx(0, QString(), QStringLiteral("(png)|*.png|"), false, true, false, true,
                                       1, gDataFolder);
    EXPECT_TRUE(paneInDialog);
    EXPECT_EQ(sizeLine, QStringLiteral("60 x 40  Pixels"));
    EXPECT_FALSE(remark.isEmpty());
    EXPECT_TRUE(afterFolder.isEmpty());
    EXPECT_TRUE(nameEmptied);
    EXPECT_EQ(got, picture);
    // The pane went with the dialog.
    EXPECT_FALSE(ui::Forms::IsLoaded(QStringLiteral("frmQvDialogEx")));
}

TEST_F(OpenWithPreview, UntickedPreviewOnlyRemembersTheFileAndCancelGivesNothing) {
    gShowPreview = 0;
    bool drawn = true;
    ui::DialogService::setFileDialogDriver([&](QFileDialog &d, const ui::FileDialogRequest &) {
        ASSERT_TRUE(pick(d, QStringLiteral("red.png")));
        drawn = basQvDialogExHook::gPreviewForm->HasThumbnail();
        d.reject();
    });
    clsQvDialog dlg;
    EXPECT_TRUE(
        dlg.ShowOpenEx(0, QString(), clsQvDialog::kAllFilesFilter, false, true, false, true, 1, gDataFolder)
            .isEmpty());
    EXPECT_FALSE(drawn);
    EXPECT_EQ(gPreviewFileSpec, picture);
    // A second dialog with preview works the same, with a fresh pane.
    ui::DialogService::setFileDialogDriver([&](QFileDialog &d, const ui::FileDialogRequest &) {
        EXPECT_NE(basQvDialogExHook::gPreviewForm, nullptr);
        EXPECT_TRUE(basQvDialogExHook::gPreviewForm->IsLoaded());
        d.reject();
    });
    EXPECT_TRUE(dlg.ShowOpenEx().isEmpty());
}
