// The common-dialog object over the dialog service: filters, flags, defaults, answers and what the
// dialogs were asked; the colour dialog's custom colours; the printer choice.
#include "app/AppTestSupport.h"
#include "app/QtTestEnvironment.h"
#include "controls/QvPrinters.h"
#include "controls/clsQvDialog.h"
#include "core/basINI.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/FileDialogSize.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {
// Checks clsQvDialog from both sides of the dialog service. Tests on this fixture queue answers,
// call a Show method, then compare its result with the logged request; an empty queue counts as
// Cancel. Answers are used in order, so a print that also asks for a file needs the printer pushed
// before the path. The last test runs Qt's real file dialog through a driver instead, because
// window sizes and columns exist only there.
class Dialogs : public ::testing::Test {
protected:
    // Resets first so that no answer or log entry from another test is left, then fixes the
    // printer list. Its first entry, "Office Laser", is the current printer the tests expect.
    void SetUp() override {
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        QvPrinters::setInstalledForTest(QStringList{QStringLiteral("Office Laser"), QStringLiteral("PDF")});
    }
    void TearDown() override {
        ui::DialogService::Reset();
        // nullopt lifts the fixed list; an empty list would mean a machine without printers.
        QvPrinters::setInstalledForTest(std::nullopt);
    }
};
} // namespace

TEST_F(Dialogs, FilterTextsSplitAtBarsAndColonsAndEndWithTwoNuls) {
    const QString nul(QChar(0));
    // Three NULs at the end: one from the closing bar and the two that are always added.
    EXPECT_EQ(clsQvDialog::DialogFilterText(QStringLiteral("(gif)|*.gif|")),
              QStringLiteral("(gif)") + nul + QStringLiteral("*.gif") + nul + nul + nul);
    EXPECT_EQ(clsQvDialog::DialogFilterText(QStringLiteral("(gif):*.gif:")),
              clsQvDialog::DialogFilterText(QStringLiteral("(gif)|*.gif|")));
    // Without a closing bar the text still ends with two NULs.
    EXPECT_TRUE(clsQvDialog::DialogFilterText(QStringLiteral("(gif)|*.gif")).endsWith(nul + nul));

    QStringList d, p;
    clsQvDialog::SplitFilter(clsQvDialog::kAllFilesFilter, d, p);
    EXPECT_EQ(d, QStringList{QStringLiteral("All (*.*)")});
    EXPECT_EQ(p, QStringList{QStringLiteral(" *.*")}); // the leading blank stays
    // The blank that SplitFilter keeps is trimmed here, and "*.*" turns into "*".
    EXPECT_EQ(clsQvDialog::NameFilters(clsQvDialog::kAllFilesFilter),
              QStringList{QStringLiteral("All (*.*) (*)")});
    EXPECT_EQ(clsQvDialog::NameFilters(QStringLiteral("Images|*.bmp;*.png|Icons|*.ico|")),
              (QStringList{QStringLiteral("Images (*.bmp *.png)"), QStringLiteral("Icons (*.ico)")}));
    // A colon inside a description splits it.
    clsQvDialog::SplitFilter(QStringLiteral("Note: pictures|*.bmp|"), d, p);
    // The items are "Note", " pictures" and "*.bmp", so "Note" is paired with " pictures" and the
    // real pattern becomes a description.
    EXPECT_EQ(d.front(), QStringLiteral("Note"));
}

TEST_F(Dialogs, OpenAnswersAPathAndRecordsWhatItWasAsked) {
    clsQvDialog dlg;
    ui::DialogService::PushPath(QStringLiteral("/pictures/cat.png"));
    // A named variable, because the write-back checked below needs something to land in.
    QString name = QStringLiteral("start.png");
    const QString got =
        dlg.ShowOpenEx(0, name, QStringLiteral("(png)|*.png|"), false, true, false, true, 1,
                       QStringLiteral("/pictures"), QString(), QString(), QStringLiteral("Pick one"));
    EXPECT_EQ(got, QStringLiteral("/pictures/cat.png"));
    EXPECT_EQ(name, got); // written back
    const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
    EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.title, QStringLiteral("Pick one"));
    EXPECT_EQ(r.initDir, QStringLiteral("/pictures"));
    EXPECT_EQ(r.fileName, QStringLiteral("start.png"));
    EXPECT_EQ(r.nameFilters, QStringList{QStringLiteral("(png) (*.png)")});
    EXPECT_TRUE(r.withPreview);
    // In order: file must exist, hide read-only, then the three hook bits that only ShowOpenEx
    // sets.
    EXPECT_EQ(r.flags, 0x1000 | 0x4 | 0x80000 | 0x20 | 0x800000);

    // Cancel: the empty text, also in FileName.
    ui::DialogService::PushCancel();
    // name still holds the path of the first call here, so finding it empty shows that a cancel is
    // written back.
    EXPECT_TRUE(dlg.ShowOpen(0, name).isEmpty());
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(ui::DialogService::LastFileRequest().nameFilters, QStringList{QStringLiteral("All (*.*) (*)")});
    // ShowOpen leaves HideReadOnly false by default, unlike ShowOpenEx, so only the must-exist bit
    // remains.
    EXPECT_EQ(ui::DialogService::LastFileRequest().flags, 0x1000);
    // An empty queue answers Cancel; the flags argument changes nothing.
    EXPECT_TRUE(dlg.ShowOpen(0, QString(), clsQvDialog::kAllFilesFilter, false, true, false, false, 1, {}, {},
                             {}, {}, 0x7FFF)
                    .isEmpty());
    EXPECT_EQ(ui::DialogService::LastFileRequest().flags, 0x1000);

    // Several paths: the result is the first, all of them are kept.
    ui::DialogService::PushPaths({QStringLiteral("/a.bmp"), QStringLiteral("/b.bmp")});
    EXPECT_EQ(dlg.ShowOpen(0, QString(), clsQvDialog::kAllFilesFilter, true), QStringLiteral("/a.bmp"));
    EXPECT_EQ(dlg.FileNames().size(), 2);
    // Masked, so this checks the multi-select bit alone.
    EXPECT_EQ(ui::DialogService::LastFileRequest().flags & 0x200, 0x200);
}

TEST_F(Dialogs, SaveAsksWithItsDefaultsAndRefusesOverlongNames) {
    clsQvDialog dlg;
    ui::DialogService::PushPath(QStringLiteral("/out/picture.bmp"));
    EXPECT_EQ(
        dlg.ShowSave(0, QStringLiteral("picture"), QStringLiteral("(bmp)|*.bmp|"), QStringLiteral("bmp")),
        QStringLiteral("/out/picture.bmp"));
    const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
    EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.defaultExt, QStringLiteral("bmp"));
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.flags, 0x4 | 0x2);
    // Nothing is queued, so this is cancelled, yet the request is still logged and its flags can
    // be read.
    dlg.ShowSave(0, QString(), clsQvDialog::kAllFilesFilter, QString(), false);
    EXPECT_EQ(ui::DialogService::LastFileRequest().flags, 0x4);

    const size_t asked = ui::DialogService::FileLog().size();
    // With an answer waiting, an empty result can only come from the length check and not from an
    // empty queue.
    ui::DialogService::PushPath(QStringLiteral("/never"));
    // 5000 characters is over the limit of 4096.
    EXPECT_TRUE(dlg.ShowSave(0, QString(5000, QLatin1Char('x'))).isEmpty());
    EXPECT_EQ(dlg.LastError(), 5);
    EXPECT_EQ(ui::DialogService::FileLog().size(), asked); // no dialog
}

TEST_F(Dialogs, ColourCancelledGivesMinusOneAndCustomColoursStart) {
    clsQvDialog dlg;
    int32_t color = 0x00FF00;
    EXPECT_EQ(dlg.ShowColor(0, color), -1);
    EXPECT_EQ(color, -1);
    ui::DialogService::PushColor(0x123456);
    // Set again because the cancelled call has just left -1 in it.
    color = 0x00FF00;
    // 0x7FFF contains the full-open bit 0x2, so the flags check below would fail if the argument
    // were passed through.
    EXPECT_EQ(dlg.ShowColor(0, color, false, 0x7FFF), 0x123456);
    EXPECT_EQ(color, 0x123456);
    const ui::ColorDialogRecord &rec = ui::DialogService::ColorLog().back();
    EXPECT_EQ(rec.initial, 0x00FF00);
    EXPECT_EQ(rec.flags, 0x1); // CC_RGBINIT only, whatever flags said
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(rec.customColors[size_t(i)], 0xFFFFFF);
    EXPECT_EQ(rec.customColors[15], int32_t(gdi::GetSysColor(15)));
}

TEST_F(Dialogs, PrinterChoicesAreKeptAfterASuccessfulDialog) {
    clsQvDialog dlg;
    EXPECT_EQ(dlg.PrinterName(), QStringLiteral(" default Office Laser"));
    EXPECT_EQ(dlg.Orientation(), 0);
    EXPECT_EQ(dlg.Copies(), 0);
    // Landscape, no page numbers, selection allowed, no print to file, range 1, pages 3 to -1. The
    // request is logged although the dialog is cancelled.
    EXPECT_FALSE(dlg.ShowPrinter(0, 2, true, false, true, 1, 3, -1)); // cancelled
    const ui::PrintDialogRecord &asked = ui::DialogService::PrintLog().back();
    EXPECT_EQ(asked.orientation, 2);
    // -1 cut to 16 bits.
    EXPECT_EQ(asked.toPage, 0xFFFF);
    EXPECT_EQ(asked.fromPage, 3);
    EXPECT_EQ(asked.minPage, 1);
    // The two bits that are always set, then those for disabled page numbers, disabled
    // print-to-file and the page range.
    EXPECT_EQ(asked.flags, 0x100 | 0x40000 | 0x8 | 0x80000 | 0x2);
    EXPECT_EQ(dlg.PrinterName(), QStringLiteral(" default Office Laser"));

    // 3 is neither portrait nor landscape, so the printer's own orientation is asked for.
    dlg.ShowPrinter(0, 3);
    EXPECT_EQ(ui::DialogService::PrintLog().back().orientation, 1); // the printer's own

    // Lower case on purpose: the printer must be found whatever its case. The file is already
    // named, so no save dialog follows, and nothing is written to that path because ShowPrinter
    // only records it.
    ui::DialogService::PushPrinter({QStringLiteral("pdf"), 2, 9, 600, 3, QStringLiteral("/tmp/none/x.pdf")});
    EXPECT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(dlg.PrintFileName(), QStringLiteral("/tmp/none/x.pdf"));
    // PrinterName keeps the spelling of the answer, while the current printer takes the installed
    // one.
    EXPECT_EQ(dlg.PrinterName(), QStringLiteral("pdf"));
    EXPECT_EQ(QvPrinters::Current(), QStringLiteral("PDF"));
    EXPECT_EQ(dlg.Orientation(), 2);
    EXPECT_EQ(dlg.PaperSize(), 9);
    EXPECT_EQ(dlg.Quality(), 600);
    EXPECT_EQ(dlg.Copies(), 3);

    // A printer that is not installed: false, the properties stay.
    ui::DialogService::PushPrinter({QStringLiteral("Elsewhere"), 1, 1, 300, 1, QString()});
    EXPECT_FALSE(dlg.ShowPrinter());
    // Still 3 from the dialog before, not the 1 in the refused answer.
    EXPECT_EQ(dlg.Copies(), 3);
}

// The PDF printer writes a file: where the print dialog named none, the user chooses one, starting
// at the printer's default file, and a file that is there already is replaced only when the user
// says so.
TEST_F(Dialogs, ThePdfPrinterAsksForItsFileAndNeverReplacesOneUnasked) {
    uitest::MsgBoxGuard boxes;
    QTemporaryDir tmp;
    // Only kept.pdf is created; fresh.pdf must not exist, or the replace question would come up.
    const QString fresh = tmp.filePath("fresh.pdf"), kept = tmp.filePath("kept.pdf");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // The empty last field is what makes ShowPrinter ask for a file.
    const ui::PrinterChoice pdf{QStringLiteral("PDF"), 1, 9, 600, 1, QString()};
    clsQvDialog dlg;

    // Chosen in the file dialog asked after the print dialog; a name without extension gets ".pdf".
    ui::DialogService::PushPrinter(pdf);
    ui::DialogService::PushPath(tmp.filePath("fresh"));
    EXPECT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(dlg.PrintFileName(), fresh);
    const ui::FileDialogRequest asked = ui::DialogService::LastFileRequest();
    EXPECT_EQ(asked.kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.fileName, QStringLiteral("Quillora print.pdf"));
    // Compared as QDir and not as text, so a different spelling of the same folder does not
    // matter.
    EXPECT_EQ(QDir(asked.initDir), QFileInfo(ui::Printer::DefaultPdfFile()).absoluteDir());
    EXPECT_TRUE(ui::MsgBoxService::Log().empty()) << "a new file: nothing to ask";

    // Cancelled in the file dialog: no print.
    ui::DialogService::PushPrinter(pdf);
    // Answers the save dialog; the print dialog before it was accepted.
    ui::DialogService::PushCancel();
    EXPECT_FALSE(dlg.ShowPrinter());

    // A file that exists: the user is asked; No brings the file dialog again (starting at that
    // file), Yes takes it.
    ui::DialogService::PushPrinter(pdf);
    // Two paths for two turns of the loop: the first meets No, the second Yes.
    ui::DialogService::PushPath(kept);
    ui::DialogService::PushPath(kept);
    ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbYes});
    const size_t filesBefore = ui::DialogService::FileLog().size();
    EXPECT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(dlg.PrintFileName(), kept);
    // One file dialog for each path: the first, and the one that came back after No.
    EXPECT_EQ(ui::DialogService::FileLog().size(), filesBefore + 2);
    EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("kept.pdf"));
    ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 2);
    EXPECT_EQ(ui::MsgBoxService::Prompts()[0], kept + QStringLiteral("\r\nalready exists. Replace it?"));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].result, ui::vbNo);

    // Nobody answers (the default button): No, and the dialog's Cancel then prints nothing.
    ui::MsgBoxService::ClearLog();
    ui::DialogService::PushPrinter(pdf);
    // One path and no message box answer. The default button is the second, No; the file dialog
    // then comes again, finds the queue empty and counts as cancelled.
    ui::DialogService::PushPath(kept);
    EXPECT_FALSE(dlg.ShowPrinter());
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].result, ui::vbNo);
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The contents are intact even though Yes was answered earlier, since choosing a file does not
    // write it.
    EXPECT_EQ(f.readAll(), QByteArray("mine"));

    // A real printer writes no file: nothing asked.
    ui::DialogService::PushPrinter({QStringLiteral("Office Laser"), 1, 9, 600, 1, QString()});
    const size_t files = ui::DialogService::FileLog().size();
    EXPECT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(ui::DialogService::FileLog().size(), files);
    // The path of the earlier PDF print is gone, not carried over to the real printer.
    EXPECT_TRUE(dlg.PrintFileName().isEmpty());
}

TEST_F(Dialogs, WithoutPrintersNoDialogIsShown) {
    // Must come before dlg is made, because the constructor reads the list for its printer name.
    QvPrinters::setInstalledForTest(QStringList{});
    clsQvDialog dlg;
    EXPECT_EQ(dlg.PrinterName(), QStringLiteral("(No printer found)"));
    ui::DialogService::PushPrinter({QStringLiteral("PDF"), 1, 9, 600, 1, QString()});
    EXPECT_FALSE(dlg.ShowPrinter());
    EXPECT_TRUE(ui::DialogService::PrintLog().empty());
    // The queued answer is still waiting, so ShowPrinter returned before it reached the service.
    EXPECT_EQ(ui::DialogService::PendingAnswers(), 1u);
}

namespace {
// Runs the real file dialog on the test's data folder, with a driver that acts on it and then
// closes it. The stored size goes through the settings file, so it lasts from one open() to the
// next.
class FileDialogSize : public apptest::AppTest {
protected:
    void TearDown() override {
        ui::DialogService::Reset();
        AppTest::TearDown();
    }
    // Opens the real dialog on the data folder; the driver sees it once its list has read the folder.
    void open(const std::function<void(QFileDialog &)> &look) {
        // The driver refers to look and to this call's locals, which is sound because ShowOpen is
        // modal and returns before open() does.
        ui::DialogService::setFileDialogDriver([&](QFileDialog &d, const ui::FileDialogRequest &) {
            auto *tree = d.findChild<QTreeView *>(QStringLiteral("treeView"));
            // Waits for two rows, the number of files the test makes, for at most 300 turns of 10
            // ms, about three seconds. Events must be processed for the model to fill.
            for (int i = 0; i < 300 && tree && tree->model()->rowCount(tree->rootIndex()) < 2; ++i) {
                QApplication::processEvents();
                QThread::msleep(10);
            }
            QApplication::processEvents();
            look(d);
            // The dialog is always cancelled, so the test below also shows that the size is kept
            // without a file being chosen.
            d.reject();
        });
        // Making the object installs the size store, so it has to exist before the dialog opens.
        clsQvDialog dlg;
        dlg.ShowOpen(0, QString(), clsQvDialog::kAllFilesFilter, false, true, false, false, 1, gDataFolder);
    }
};
} // namespace

TEST_F(FileDialogSize, OpensWideEnoughForItsColumnsAndKeepsTheUsersSize) {
    // 921 bytes, so that the Size column has to show the text "921 bytes" measured below.
    makeFile(QStringLiteral("a rather ordinary photo name.png"), QByteArray(921, 'x'));
    makeFile(QStringLiteral("notes.txt"));
    QSize first;
    int sizeColumn = 0, sizeText = 0;
    open([&](QFileDialog &d) {
        first = d.size();
        auto *tree = d.findChild<QTreeView *>(QStringLiteral("treeView"));
        // A failed ASSERT leaves only this lambda; open() still rejects the dialog, so the test
        // cannot hang in it.
        ASSERT_NE(tree, nullptr);
        // Column 1 of Qt's file system model is the size.
        sizeColumn = tree->columnWidth(1);
        sizeText = tree->fontMetrics().horizontalAdvance(QStringLiteral("921 bytes"));
        // The user makes it bigger.
        d.resize(760, 540);
    });
    EXPECT_EQ(first, ui::DefaultFileDialogSize());
    EXPECT_GT(sizeColumn, sizeText) << "the Size column shows its texts whole";
    EXPECT_EQ(ReadIniString(QStringLiteral("Screen Pos File Dialog"), QStringLiteral("FileDialogSize"),
                            QString(), ini()),
              QStringLiteral("760,540"));
    QSize second;
    open([&](QFileDialog &d) { second = d.size(); });
    // The second dialog comes from a new clsQvDialog, so the size must have come through the
    // settings file.
    EXPECT_EQ(second, QSize(760, 540));
    // A size the file was not given by us is passed over.
    WriteIniString(QStringLiteral("Screen Pos File Dialog"), QStringLiteral("FileDialogSize"),
                   QStringLiteral("3,x"), ini());
    // "3,x" fails to parse, so the dialog falls back to its default size.
    open([&](QFileDialog &d) { second = d.size(); });
    EXPECT_EQ(second, ui::DefaultFileDialogSize());
}
