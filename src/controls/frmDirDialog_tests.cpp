// The folder window: the file count and the questions for each kind of pattern, the two widths,
// Cancel and the close box.
#include "app/AppTestSupport.h"
#include "controls/frmDirDialog.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ui;

namespace {

// Drives the real folder window without a user, over a small temporary folder tree. Each test
// calls run, which sets the pattern, installs a modal driver and opens the window through Choose;
// the driver's lambda then works the controls and checks them while the window is open. SetUp and
// TearDown reset the state that outlives a window: the working folder, sLastFolder, gDialogString
// and gDirDialogShowExtend. Message boxes are answered from MsgBoxService, whose log shows what
// was asked.
class DirDialog : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        saved = QDir::currentPath();
        // Cleaned once here, so the paths built by in() can be compared as plain text with those
        // the folder list reports.
        root = QDir::cleanPath(tree.path());
        QDir(root).mkpath(QStringLiteral("icons"));
        QDir(root).mkpath(QStringLiteral("empty"));
        QDir(root).mkpath(QStringLiteral("docs"));
        // The two icon names differ in the case of their extension, so a count of 2 also shows
        // that the pattern ignores case. The folder "empty" gets no file.
        for (const char *f : {"icons/a.ico", "icons/B.ICO", "icons/c.png", "docs/x.txt"}) {
            QFile file(root + QLatin1Char('/') + QLatin1String(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QDir::setCurrent(root);
        // The member is static and would otherwise carry a folder from one test into the next.
        frmDirDialog::sLastFolder.clear();
        gDirDialogShowExtend = false;
    }
    void TearDown() override {
        Forms::clearModalDriver();
        // The working folder leaves the temporary tree here, before the tree member is destroyed
        // and its folder deleted.
        QDir::setCurrent(saved);
        gDialogString.clear();
        gDirDialogShowExtend = false;
        AppTest::TearDown();
    }
    QString in(const char *sub) const { return root + QLatin1Char('/') + QLatin1String(sub); }

    // Runs SelectDir with a driver that acts on the open window.
    QString run(const QString &pattern, const std::function<void(frmDirDialog &)> &act) {
        gDialogString = pattern;
        // Installed before Choose, which does not return until the window has closed. The cast
        // holds because the form opened here is a frmDirDialog. A window still open when act
        // returns ends as by its close box, which the Cancel test uses.
        Forms::setModalDriver([&](Form &f) { act(static_cast<frmDirDialog &>(f)); });
        const QString chosen = frmDirDialog::Choose(QStringLiteral("Choose the icon folder"));
        Forms::clearModalDriver();
        return chosen;
    }

    // Made anew with each test's fixture, so files from one test do not reach another.
    QTemporaryDir tree;
    QString root, saved;
};

// Each row runs the whole way from pattern and folder to count label, question and returned path.
// The last two rows are the quiet ones: with no pattern, or with one of three characters such as
// "*.a", an empty folder is accepted with neither a count nor a question.
TEST_F(DirDialog, CountQuestionAndResultForEachPattern) {
    const QString noIco =
        QStringLiteral("There is no ico files directly in selected folder.\r\nProceed still?");
    const QString noFile =
        QStringLiteral("There is no any file directly in selected folder.\r\nProceed still?");
    struct Case {
        const char *pattern, *folder, *count, *shownPattern;
        QString question;
        int16_t answer;
        bool chosen; // OK returns the folder (else the window stays open and is cancelled)
    } cases[] = {
        {"*.ico", "icons", "ICO files in dir:  2", "*.ico", {}, 0, true},
        {"*.ico", "empty", "ICO files in dir:  0", "*.ico", noIco, vbNo, false},
        {"*.ico", "docs", "ICO files in dir:  0", "*.ico", noIco, vbYes, true},
        {"*.*", "empty", "", "*.*", noFile, vbNo, false},
        {"*.*", "docs", "", "*.*", {}, 0, true},
        {"", "empty", "", "XYZ!@#$%^", {}, 0, true},
        {"*.a", "empty", "", "*.a", {}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.folder);
        MsgBoxService::Reset();
        // An answer is queued just for the rows that expect a question; 0 means none is due, and
        // the log check below catches an unexpected one.
        if (c.answer)
            MsgBoxService::PushAnswer(c.answer);
        const QString chosen = run(QString::fromLatin1(c.pattern), [&](frmDirDialog &d) {
            EXPECT_EQ(d.lblInstruction.Caption(), QStringLiteral("Choose the icon folder"));
            EXPECT_EQ(d.cboFilePattern.ListCount(), 1);
            EXPECT_EQ(d.cboFilePattern.Text(), QLatin1String(c.shownPattern));
            ASSERT_TRUE(d.DirListBox1.setPath(in(c.folder)));
            EXPECT_EQ(d.lblSelectedDir.Caption(), in(c.folder));
            EXPECT_EQ(frmDirDialog::sLastFolder, in(c.folder));
            // Compared in canonical form, since the system may report the working folder with
            // symbolic links resolved.
            EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir(root).canonicalPath())
                << "the process's stays";
            EXPECT_EQ(d.lblIconsInDir.Caption(), QLatin1String(c.count));
            d.cmdOK.setValue(true);
            // After OK the window is gone exactly when the folder was accepted. A No leaves it
            // loaded, so the driver has to cancel it, and the result is then empty.
            EXPECT_EQ(d.IsLoaded(), !c.chosen);
            if (d.IsLoaded()) {
                EXPECT_EQ(d.DirListBox1.Path(), in(c.folder)) << "No keeps the window on the folder";
                d.cmdCancel.setValue(true);
            }
        });
        EXPECT_EQ(chosen, c.chosen ? in(c.folder) : QString());
        if (c.question.isEmpty()) {
            EXPECT_TRUE(MsgBoxService::Log().empty());
        } else {
            // Asserted rather than expected, because the lines below index the first entry.
            ASSERT_EQ(MsgBoxService::Log().size(), 1u);
            EXPECT_EQ(MsgBoxService::Log()[0].prompt, c.question);
            EXPECT_EQ(MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
            EXPECT_EQ(MsgBoxService::Log()[0].buttons, vbYesNo | vbQuestion);
        }
    }
}

TEST_F(DirDialog, NarrowAndWideFormsAndTheirTexts) {
    auto centredLeft = [](const Form &f) {
        // The same whole-twip halving as the form's own centring, taken from the width the window
        // really has.
        return double((std::llround(Screen::Width()) - std::llround(f.Width())) / 2);
    };
    // Without the offer the extend button must stay hidden although cmdShrink_Click shows it
    // during loading; with it, the test widens the window and narrows it again.
    for (bool offer : {false, true}) {
        gDirDialogShowExtend = offer;
        run(QStringLiteral("*.ico"), [&](frmDirDialog &d) {
            EXPECT_EQ(d.Caption(), QStringLiteral("Directory dialog"));
            EXPECT_EQ(d.cmdOK.Caption(), QStringLiteral("&OK"));
            EXPECT_EQ(d.cmdCancel.Caption(), QStringLiteral("&Cancel"));
            EXPECT_EQ(d.cmdShrink.ToolTipText(), QStringLiteral("Display only core controls"));
            EXPECT_EQ(d.cmdExtend.ToolTipText(), QStringLiteral("Extend to display others"));
            EXPECT_EQ(d.lblFilePattern.Caption(), QStringLiteral("Display file pattern:"));
            EXPECT_NEAR(d.Width(), frmDirDialog::kNarrowWidth, 75); // the window frame, whole pixels
            EXPECT_NEAR(d.Left(), centredLeft(d), 45);
            EXPECT_EQ(d.cmdExtend.Visible(), offer);
            if (!offer)
                return;
            d.cmdExtend.setValue(true);
            EXPECT_NEAR(d.Width(), frmDirDialog::kWideWidth, 75);
            EXPECT_NEAR(d.Left(), centredLeft(d), 45);
            EXPECT_FALSE(d.cmdExtend.Visible());
            // A typed pattern drives the file list; the count still names the opener's pattern.
            ASSERT_TRUE(d.DirListBox1.setPath(in("icons")));
            d.cboFilePattern.setText(QStringLiteral("*.png"));
            // The folder icons holds one PNG file, c.png, so the list drops from two entries to
            // one while the label keeps its count of 2.
            EXPECT_EQ(d.FileListBox1.ListCount(), 1);
            EXPECT_EQ(d.lblIconsInDir.Caption(), QStringLiteral("ICO files in dir:  2"));
            d.cmdShrink.setValue(true);
            EXPECT_NEAR(d.Width(), frmDirDialog::kNarrowWidth, 75); // the window frame, whole pixels
            EXPECT_TRUE(d.cmdExtend.Visible());
        });
    }
}

TEST_F(DirDialog, CancelCloseBoxAndDriveChangeChooseNothing) {
    // Cancel after moving to a folder; the next window starts at the last folder shown, the
    // process's working folder stays.
    EXPECT_EQ(run(QStringLiteral("*.*"),
                  [&](frmDirDialog &d) {
                      ASSERT_TRUE(d.DirListBox1.setPath(in("docs")));
                      d.cmdCancel.setValue(true);
                  }),
              QString());
    EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir(root).canonicalPath());
    // The second window opens without sLastFolder being reset, so it starts in docs, where the
    // cancelled one stood.
    run(QStringLiteral("*.*"), [&](frmDirDialog &d) {
        EXPECT_EQ(d.DirListBox1.Path(), in("docs"));
        d.cmdCancel.setValue(true);
    });
    // The close box is a Cancel, although the folder list shows a folder.
    EXPECT_EQ(
        run(QStringLiteral("*.*"), [&](frmDirDialog &d) { ASSERT_TRUE(d.DirListBox1.setPath(in("icons"))); }),
        QString());
    // A drive change keeps the folder list on the drive; OK then returns it.
    EXPECT_EQ(run(QStringLiteral("*.ico"),
                  [&](frmDirDialog &d) {
                      ASSERT_TRUE(d.DirListBox1.setPath(in("icons")));
                      // The event is raised by hand with the drive unchanged. The current path
                      // begins with "/", so the handler keeps the folder instead of going to the
                      // root.
                      d.DriveListBox1.Change();
                      EXPECT_EQ(d.DirListBox1.Path(), in("icons"));
                      EXPECT_EQ(d.DriveListBox1.Drive(), QStringLiteral("/"));
                      d.cmdOK.setValue(true);
                  }),
              in("icons"));
    // Neither Cancel nor the close box asks anything, and the OK above finds two icons, so no
    // question is due in this whole test.
    EXPECT_TRUE(MsgBoxService::Log().empty());
}

// The first window starts in the working folder, unless that is the program's own or data folder:
// then in the user's pictures folder; a last folder that has gone gives the same.
TEST_F(DirDialog, TheFirstWindowStartsInTheWorkingFolderNeverInTheProgramsOwn) {
    QTemporaryDir pictures, program;
    const apptest::KeepFolders keep;
    UsePicturesFolder(pictures.path());
    gProgramFolder = program.path() + QStringLiteral("/");
    const QString pics = QDir::cleanPath(pictures.path());
    // The rows are working folder, last folder and expected start. A last folder that exists wins
    // even when the working folder is the program's own; one that has gone leads to the pictures
    // folder, not back to the working folder.
    struct Case {
        QString working, last, expected;
    } cases[] = {
        {root, QString(), root},  {program.path(), QString(), pics},          {gDataFolder, QString(), pics},
        {root, in("gone"), pics}, {program.path(), in("icons"), in("icons")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.working.toStdString() + " / " + c.last.toStdString());
        ASSERT_TRUE(QDir::setCurrent(c.working));
        frmDirDialog::sLastFolder = c.last;
        run(QStringLiteral("*.*"), [&](frmDirDialog &d) {
            // Both sides are made canonical because the start path may come from the system's
            // working folder, which can spell the same folder differently.
            EXPECT_EQ(QDir(d.DirListBox1.Path()).canonicalPath(), QDir(c.expected).canonicalPath());
            d.cmdCancel.setValue(true);
        });
    }
}

} // namespace
