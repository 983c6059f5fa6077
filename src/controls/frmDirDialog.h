#pragma once
// The program's own modal folder window: a drive list and a folder list in a frame, and, in its
// wide form only, the file list of the folder with a file-pattern box. The opener sets
// gDialogString to the file pattern (for instance "*.ico", "*.*" or empty) and
// gDirDialogShowExtend, then calls SelectDir with the instruction; OK warns when the folder holds
// no file of that pattern. SelectDir returns the chosen folder, or "" after Cancel.
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"

#include <QString>

class frmDirDialog : public ui::Form {
public:
    frmDirDialog();

    static constexpr double kNarrowWidth = 4500; // twips: the frame and the buttons
    static constexpr double kWideWidth = 7550;   // twips: also the file list and the pattern box
    // The pattern list's entry when the opener gave no pattern: it matches no file name.
    static inline const QString kNoPattern = QStringLiteral("XYZ!@#$%^");

    ui::Frame Frame1;
    ui::DriveListBox DriveListBox1;
    ui::DirListBox DirListBox1;
    ui::Label lblInstruction;
    ui::Label lblSelectedDir;
    ui::Label lblIconsInDir;
    ui::CommandButton cmdOK;
    ui::CommandButton cmdCancel;
    ui::CommandButton cmdShrink;
    ui::CommandButton cmdExtend;
    ui::FileListBox FileListBox1;
    ui::ComboBox cboFilePattern;
    ui::Label lblFilePattern;

    // Shows the window modally with the instruction and returns the folder chosen with OK, or "".
    QString SelectDir(const QString &inInstruction);
    // A fresh window for each call, released when it unloads.
    static QString Choose(const QString &inInstruction);

    void Form_Load() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void cmdShrink_Click();
    void cmdExtend_Click();
    void DirListBox1_Change();
    void DriveListBox1_Change();
    void cboFilePattern_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    QString SelectedDir() const { return mSelectedDir; }
    // The folder the last window showed: the next one starts there.
    static inline QString sLastFolder;

private:
    void CentreOnScreen();
    // Whether the count label and the question name the pattern (without its "*." head).
    static bool NamesAPattern(const QString &inPattern);
    QString mSelectedDir;
};
