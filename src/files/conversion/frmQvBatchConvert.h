#pragma once
// The batch converter: the user browses folders, collects image files from any of them into a list
// (buttons or a drag from the folder's list), picks the destination folder and converts every
// listed file to one target format (BMP, PNG, TIFF, TGA, PCX, JPG or GIF, by gDialogMode), each at
// the depth its own colours and alpha call for, under a numbered name. The destination is
// remembered in the settings file.
//
// An output never replaces a file that may not be replaced (read-only, hidden, a folder) nor a file
// that is one of the run's own sources; an existing output is only ever replaced whole, once the new
// file is complete. Closing the window during a run aborts it after the current file.
#include "codecs/clsJPG.h"
#include "controls/ucProgress.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "files/conversion/ConversionSource.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class frmQvBatchConvert : public ui::Form, public ConversionSource {
public:
    frmQvBatchConvert();
    ~frmQvBatchConvert() override;

    // ---- members --------------------------------------------------------------------------------
    bool AbortRequested = false;
    QString DestinationFolder;
    QString TargetFormat;
    bool BadTargetMode = false;
    bool IsFirstActivate = true;
    QString LastPatternText;
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;
    clsDIB DIBwork;
    clsPal cPal;
    clsPalDither cPalDither;
    clsGIF cGIF;
    // The all-supported patterns: [target 0..6][0 with the graphics library, 1 without].
    std::array<std::array<QString, 2>, 7> SourcePatterns;

    // ---- controls -------------------------------------------------------------------------------
    ui::DriveListBox drvList;
    ui::DirListBox FolList;
    ui::FileListBox FilList;
    ui::ComboBox cboPattern;
    ui::ListBox lisFiles, lisEntries;
    ui::PictureBox picThumbnail;
    ui::Label lblThumbnailSize, lblFileCount;
    ui::PictureBox picContainer;
    ui::ControlArray<ui::CommandButton> cmdButton{QStringLiteral("cmdButton")};
    ui::ControlArray<ui::CommandButton> cmdSep{QStringLiteral("cmdSep")};
    ui::CommandButton cmdHelp, cmdFolderSpec;
    ui::TextBox txbSaveToFolder;
    ui::Label lblSaveTo, lblReminder, lblRemarkGDIplus, lblProgressReport;
    ui::CommandButton cmdAbort;
    ucProgress Progress;
    ui::ControlArray<ui::Frame> fraFileType{QStringLiteral("fraFileType")};
    std::unique_ptr<ui::CheckBox> ckbNotSaveAs32BPP, ckbNoTransparency, ckbGIFInterlaced, ckbGIFTransparent;
    std::unique_ptr<ui::Label> lblSaveAsPNG;
    std::unique_ptr<ui::ComboBox> cboQualityOfJPG;
    ui::PictureBox picNoAutoRedraw, picTemp;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cPAL_Progress(int32_t inPercent);
    void cPAL_ProgressEnd();
    void cPalDither_Progress(int32_t inPercent);
    void cPalDither_ProgressEnd();
    void ShowProgress(int32_t inPercent);
    void cmdButton_Click(int16_t Index);
    void cmdAbort_Click();
    void cmdHelp_Click();
    void cmdFolderSpec_Click();
    void drvList_Change();
    void FolList_Change();
    void cboPattern_Click();
    void lisFiles_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void lisFiles_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void lisFiles_KeyUp(int16_t &KeyCode, int16_t Shift);
    void lisEntries_DragDrop(ui::Control &Source, float X, float Y);

    // ---- operations -----------------------------------------------------------------------------
    void BuildSourcePatterns();
    void ApplyFilePattern();
    void AddHighlightedFiles();
    bool IsInList(ui::ListBox &inList, const QString &inText);
    bool ShowSourcePreview();
    QString ReadLastFolder();
    void WriteLastFolder(const QString &inFolder);
    void RunBatchConversion();
    // The output path of list position inIndex for a source.
    QString OutputFileName(const QString &inSource, int32_t inIndex) const;
    // A failed source as the closing report lists it: up to 34 characters of the path as they stand;
    // a longer path keeps its end (the file name) and its beginning, cut in the middle with "...".
    static QString FailedPathLine(const QString &inPath);
    // Converts the loaded image to the output path by the target's branch; False on failure.
    bool ConvertLoaded(const QString &inOutput, bool inNotSaveAs32BPP);

    clsDIB &ScratchDIB() override { return DIBwork; }

    // The target index of the patterns table (0 BMP .. 6 GIF), -1 without a target.
    int TargetIndex() const;

private:
    void SetEntryButtons();
    QString BrowsedFolder() const;
    bool PalettedReduction(int32_t inBits, const QString &inFile);
    // inTurnRows: the image is read back with its rows turned, as the graphics library's writers
    // take it; the program's own PNG writer takes the rows as written.
    bool ReduceThroughTemp(int32_t inBits, const std::function<bool(clsDIB &)> &inWriter,
                           bool inTurnRows = true);
    bool WorkingCopy(clsDIB &inFrom);
    void WriteAlphaIn();
    // The run stops at its next file: Abort, a close of the window (or of the main window) waiting
    // for the run to return, or the window unloaded meanwhile.
    bool RunStopAsked() const { return AbortRequested || CloseWaiting() || !IsLoaded(); }
    bool running_ = false;
    int32_t runCount_ = 0, runDone_ = 0; // the run's files and those handled so far
    bool closeAfterRun_ = false;
};
