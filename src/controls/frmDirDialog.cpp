// The program's own folder window.
#include "controls/frmDirDialog.h"
#include "core/ProgramText.h"

#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QWidget>

#include <cmath>

using namespace ui;

namespace {
}

// Lets the user pick a folder in a modal window laid out in twips. Choose builds a window and
// calls SelectDir, which shows it and, once it has closed, returns mSelectedDir. While it is open,
// a folder change flows through DirListBox1_Change, which fills the labels, the file list,
// mSelectedDir and sLastFolder. OK keeps the folder, while Cancel and the close box empty
// mSelectedDir. The pattern and the extend switch come from the globals gDialogString and
// gDirDialogShowExtend, so the opener must set both before the window loads.
frmDirDialog::frmDirDialog()
    : Form(QStringLiteral("frmDirDialog")), Frame1(*this, QStringLiteral("Frame1")),
      DriveListBox1(Frame1, QStringLiteral("DriveListBox1")),
      DirListBox1(Frame1, QStringLiteral("DirListBox1")),
      lblInstruction(Frame1, QStringLiteral("lblInstruction")),
      lblSelectedDir(Frame1, QStringLiteral("lblSelectedDir")),
      lblIconsInDir(Frame1, QStringLiteral("lblIconsInDir")), cmdOK(*this, QStringLiteral("cmdOK")),
      cmdCancel(*this, QStringLiteral("cmdCancel")), cmdShrink(*this, QStringLiteral("cmdShrink")),
      cmdExtend(*this, QStringLiteral("cmdExtend")), FileListBox1(*this, QStringLiteral("FileListBox1")),
      cboFilePattern(*this, QStringLiteral("cboFilePattern")),
      lblFilePattern(*this, QStringLiteral("lblFilePattern")) {
    setCaption(QStringLiteral("Directory dialog"));
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setWidth(kNarrowWidth);
    setHeight(4980);

    Frame1.Move(120, 60, 4140, 3960);
    lblInstruction.Move(120, 240, 3900, 480);
    lblInstruction.setWordWrap(true);
    DriveListBox1.Move(120, 780, 3900, 315);
    DirListBox1.Move(120, 1140, 3900, 1860);
    lblSelectedDir.Move(120, 3060, 3900, 480);
    lblSelectedDir.setWordWrap(true);
    lblIconsInDir.Move(120, 3600, 3900, 255);
    lblIconsInDir.setCaption(QStringLiteral("0"));

    cmdOK.Move(120, 4140, 1335, 375);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdCancel.Move(1560, 4140, 1335, 375);
    cmdCancel.setCaption(QStringLiteral("&Cancel"));
    cmdCancel.setCancel(true);
    cmdExtend.Move(3780, 4140, 480, 375);
    cmdExtend.setStyle(1);
    cmdExtend.setCaption(QStringLiteral(">>"));
    cmdExtend.setToolTipText(QStringLiteral("Extend to display others"));
    cmdShrink.Move(6840, 4140, 480, 375);
    cmdShrink.setStyle(1);
    cmdShrink.setCaption(QStringLiteral("<<"));
    cmdShrink.setToolTipText(QStringLiteral("Display only core controls"));

    FileListBox1.Move(4500, 120, 2820, 3180);
    lblFilePattern.Move(4500, 3360, 2820, 255);
    lblFilePattern.setCaption(QStringLiteral("Display file pattern:"));
    cboFilePattern.Move(4500, 3660, 2820, 315);
    cboFilePattern.setText(QStringLiteral("*.*"));

    // Connected after the set-up above, so the "*.*" put into the pattern box there cannot reach
    // cboFilePattern_Change while the window is being built.
    cmdShrink.Click.connect([this] { cmdShrink_Click(); });
    cmdExtend.Click.connect([this] { cmdExtend_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    DirListBox1.Change.connect([this] { DirListBox1_Change(); });
    DriveListBox1.Change.connect([this] { DriveListBox1_Change(); });
    cboFilePattern.Change.connect([this] { cboFilePattern_Change(); });
    // Picking a list entry and typing a pattern both end in the same handler.
    cboFilePattern.Click.connect([this] { cboFilePattern_Change(); });
}

QString frmDirDialog::SelectDir(const QString &inInstruction) {
    lblInstruction.setCaption(inInstruction);
    // Modal: the next line runs after the window has closed, when the handlers have left their
    // result in mSelectedDir. The member belongs to the form object, which outlives its window.
    Show(vbModal);
    return mSelectedDir;
}

QString frmDirDialog::Choose(const QString &inInstruction) {
    frmDirDialog dlg;
    return dlg.SelectDir(inInstruction);
}

void frmDirDialog::Form_Load() {
    mSelectedDir.clear();
    // Must come before cmdExtend.setVisible below: cmdShrink_Click shows the extend button, and
    // the opener's switch then decides whether it stays.
    cmdShrink_Click();
    cboFilePattern.Clear();
    cboFilePattern.AddItem(gDialogString.isEmpty() ? kNoPattern : gDialogString);
    cboFilePattern.setListIndex(0);
    cmdExtend.setVisible(gDirDialogShowExtend);
    // Where the last window of this kind was left, at first the working folder; never the program's
    // own or data folder.
    DirListBox1.setPath(UserStartFolder(sLastFolder.isEmpty() ? QDir::currentPath() : sLastFolder));
    // Called directly, so the labels, the count and mSelectedDir are filled even if setting the
    // path raised no Change.
    DirListBox1_Change();
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmDirDialog::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)Cancel;
    // The close box is a Cancel: no folder was chosen.
    if (UnloadMode == vbFormControlMenu)
        mSelectedDir.clear();
}

// Works in whole twips, and the halving drops a remainder: 4500 wide on a screen of 15365 gives
// 10865 / 2 = 5432. A window larger than the screen gets a negative position.
void frmDirDialog::CentreOnScreen() {
    const double w = std::round(Width()), h = std::round(Height());
    const auto sw = int64_t(std::llround(Screen::Width())), sh = int64_t(std::llround(Screen::Height()));
    setLeft(double((sw - int64_t(w)) / 2));
    setTop(double((sh - int64_t(h)) / 2));
}

void frmDirDialog::cmdShrink_Click() {
    // The width is set first because CentreOnScreen reads it back.
    setWidth(kNarrowWidth);
    CentreOnScreen();
    cmdExtend.setVisible(true);
}

void frmDirDialog::cmdExtend_Click() {
    setWidth(kWideWidth);
    CentreOnScreen();
    cmdExtend.setVisible(false);
}

bool frmDirDialog::NamesAPattern(const QString &inPattern) {
    // "*.ico" has five characters and counts as a pattern; "*.*", "*.a" and an empty text do not.
    return inPattern != QLatin1String("*.*") && inPattern.size() > 3;
}

void frmDirDialog::DirListBox1_Change() {
    mSelectedDir = DirListBox1.Path();
    lblSelectedDir.setCaption(mSelectedDir);
    // Remembered for the next window, chosen or not; the program's working folder stays.
    sLastFolder = mSelectedDir;
    // The opener's pattern is set again here, so a pattern typed in the box lasts until the next
    // folder change.
    FileListBox1.setPattern(gDialogString);
    FileListBox1.setPath(DirListBox1.Path());
    DoEvents();
    // Refreshed before ListCount is read, so the count belongs to the new folder. For "*.ico" with
    // two icons the label reads "ICO files in dir:  2".
    FileListBox1.Refresh();
    if (NamesAPattern(gDialogString))
        lblIconsInDir.setCaption(gDialogString.mid(2).toUpper() + QStringLiteral(" files in dir:  ") +
                                 QString::number(FileListBox1.ListCount()));
    else
        lblIconsInDir.setCaption(QString());
}

void frmDirDialog::DriveListBox1_Change() {
    // The drive's current folder; a drive that cannot be read leaves the folder list where it was.
    const QString current = DirListBox1.Path();
    // A folder already on the chosen drive is kept; otherwise the list moves to the drive itself.
    const QString target = current.startsWith(DriveListBox1.Drive()) ? current : DriveListBox1.Drive();
    DirListBox1.setPath(target);
    // The drive box follows the folder list's actual path, so it returns to the old drive when the
    // move failed.
    DriveListBox1.setDrive(DirListBox1.Path());
}

void frmDirDialog::cboFilePattern_Change() {
    // The count label is left alone and goes on naming the opener's pattern.
    FileListBox1.setPattern(cboFilePattern.Text());
}

void frmDirDialog::cmdOK_Click() {
    if (FileListBox1.ListCount() == 0) {
        QString prompt;
        if (gDialogString == QLatin1String("*.*"))
            prompt = QStringLiteral("There is no any file directly in selected folder.");
        else if (gDialogString.size() > 3)
            prompt = QStringLiteral("There is no ") + gDialogString.mid(2) +
                     QStringLiteral(" files directly in selected folder.");
        // The prompt stays empty for no pattern and for short ones such as "*.a"; an empty folder
        // is then accepted without a question. Answering No returns before anything is stored, and
        // the window stays open.
        if (!prompt.isEmpty() && MsgBox(prompt + kCrLf + QStringLiteral("Proceed still?"),
                                        vbYesNo | vbQuestion, QStringLiteral("Quillora")) == vbNo)
            return;
    }
    mSelectedDir = DirListBox1.Path();
    Unload();
}

void frmDirDialog::cmdCancel_Click() {
    // Needed because DirListBox1_Change has already stored the folder on show; without it
    // SelectDir would return that folder after Cancel.
    mSelectedDir.clear();
    Unload();
}
