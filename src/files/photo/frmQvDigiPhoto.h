#pragma once
// The digital-photo window, shown modally in one of five modes chosen by gDialogMode: 0 and 1 the
// EXIF view (1 with a drive, folder and file browser, from which "Load to editing screen and
// exit" hands a photo back in gDialogString with gDialogMode 2); 2 the bulk EXIF erase, 3 the date
// and text stamping, 4 the file-time synchronisation (3 and 4 switch into each other). The batch
// modes list the JPEG files of one folder as entries (date, tab, name) with tick boxes; the
// batches work on the ticked ones and write only into a target folder chosen by the user.
#include "codecs/clsEXIF.h"
#include "codecs/clsJPG.h"
#include "core/clsDIB.h"
#include "files/conversion/OutputGuard.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class frmQvDigiPhoto : public ui::Form {
public:
    frmQvDigiPhoto();
    ~frmQvDigiPhoto() override;

    // ---- the two panels and the option panels (0 EXIF view, 1 batch, 2 stamp, 3 date, 4 moves)
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    ui::ControlArray<ui::Frame> fraThumbnail{QStringLiteral("fraThumbnail")};
    ui::ControlArray<ui::DriveListBox> DrvList{QStringLiteral("DrvList")};
    ui::ControlArray<ui::DirListBox> folList{QStringLiteral("folList")};
    ui::ControlArray<ui::FileListBox> filList{QStringLiteral("filList")};
    ui::ControlArray<ui::ComboBox> cboYMD{QStringLiteral("cboYMD")};

    // The EXIF view.
    std::unique_ptr<ui::CommandButton> cmdLoadToEditThumbnail, cmdUpData, cmdDownData, cmdCopyToClipboard,
        cmdEXIFReadingOK;
    std::unique_ptr<ui::ListBox> lisThumbnail, lisEXIF;
    std::unique_ptr<ui::PictureBox> picThumbnailBase;
    std::unique_ptr<ui::Image> imgThumbnail;
    std::unique_ptr<ui::Label> lblFileSpecData, lblDateStamp2, lblSize2;

    // The batch panel.
    std::unique_ptr<ui::ComboBox> cboPattern, cboSort;
    std::unique_ptr<ui::ListBox> lisEntries, lisUnprocessed;
    std::unique_ptr<ui::CheckBox> ckbTickUntick, ckbDispenseEXIFdata, ckbConfineToSelectedDate;
    std::unique_ptr<ui::CommandButton> cmdUp, cmdDown, cmdSaveToFolder, cmdEXIFdata, cmdSaveList, cmdSwitch,
        cmdProceed, cmdExit, cmdColor;
    std::unique_ptr<ui::PictureBox> picSample, picSampleBase;
    std::unique_ptr<ui::Label> lblSize, lblDateStamp, lblFileCount, lblNoStampFileCount, lblReminder;
    std::unique_ptr<ui::TextBox> txbSaveToFolder, txbAdditionalText;
    std::unique_ptr<ui::ComboBox> cboTextChoice, cboFontName, cboFontSize, cboStampPosition, cboDistanceH,
        cboDistanceV, cboSaveQuality;

    // ---- the window's variables
    bool Busy = false;
    bool FirstActivation = true;
    int16_t SampleMaxWidth = 0, SampleMaxHeight = 0;
    QStringList Entries, EntriesByDate;
    QString ListFolder, EXIFText, SaveToFolder, ReadResult;
    std::unique_ptr<clsEXIF> cEXIF;
    std::unique_ptr<clsJPG> cJPG;
    std::unique_ptr<clsDIB> cDIB;

    // ---- handlers
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdExit_Click();
    void cmdEXIFReadingOK_Click();
    void cmdProceed_Click();
    void cmdSwitch_Click();
    void cmdSaveToFolder_Click();
    void cmdColor_Click();
    void drvList_Change(int16_t Index);
    void cboTextChoice_Click();
    void cboStampPosition_Click();
    void cboSaveQuality_Click();
    void ckbDispenseEXIFdata_Click();
    void cboPattern_Click() {}
    void ResetExceptionsReport(bool inVisible);

    void FolList_Change(int16_t Index);
    void cboSort_Click();
    void ckbTickUntick_Click();
    void SetAllTicks(bool inTick);
    void lisEntries_Click();
    void FilList_Click(int16_t Index);
    void lisThumbnail_Click();
    void cmdUpData_Click();
    void cmdDownData_Click();
    void cmdCopyToClipboard_Click();

    void StampPhotosBatch();
    bool SaveStampedJPEG(const QString &inFile, int32_t inQuality);
    void EraseEXIFBatch();
    void SyncFileTimesBatch();
    static bool SetFileTimesFromEXIF(const QString &inFile, const QString &D);
    void cboYMD_Click(int16_t Index);
    void FillDayChoices();

    void ShowPhotoEXIF(const QString &inFile);
    void FitThumbnailInBase(ui::Image &inImage, ui::PictureBox &inBase);
    void cmdEXIFdata_Click();
    void cmdSaveList_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdLoadToEditThumbnail_Click();
    void txbSaveToFolder_Change();
    static void SortEntryTexts(QStringList &A, int32_t lo, int32_t hi);
    static bool IsTextLess(const QString &a, const QString &b);

    // The width and height FitThumbnailInBase gives a picture of w x h within the limits.
    static void FitThumbnailSize(double w, double h, double maxW, double maxH, double &outW, double &outH);
    // The entry text of one photo from its EXIF date and time (any text) and its name.
    static QString EntryText(const QString &inDateTime, const QString &inName);
    // The stamp's top-left corner for a photo of w x h, a text box of tw, the line height lh.
    static void StampPosition(int16_t inPosition, int32_t w, int32_t h, int32_t tw, int32_t lh, int32_t dh,
                              int32_t dv, int32_t &outX, int32_t &outY);
    // Testing hooks: the stamp text's box and line height in the chosen font (false without one).
    bool MeasureStampText(const QString &inText, int32_t &outTW, int32_t &outTH, int32_t &outLH);

    // A photo's picture through the platform's picture loader. Its header's size comes first: beyond
    // 32760 pixels a side or 25,000,000 in all, outTooLarge is set and nothing is decoded.
    static gdi::PicturePtr LoadPhotoPicture(const QString &inPath, int32_t &outW, int32_t &outH,
                                            bool &outTooLarge);
    static bool ExceedsPhotoLimits(double w, double h) {
        return w * h > 25000000.0 || w > 32760 || h > 32760;
    }

    // The folder of the batch panel with a trailing "/".
    QString PhotoFolder() const;

private:
    void SetCaptionByMode();
    void ShowEXIFOf(const QString &inFile, bool inThumbnailOnlyWhenRead);
    bool StampIntoDIB(const QString &inText, int32_t X, int32_t Y, int32_t TW, int32_t TH);
    void EndOfBatch(int32_t inCount, const QString &inDone);
    // A batch has no cancel, but it ends before its next photo when a close of the window waits
    // for it (or the window was unloaded meanwhile): what was written stays, the window closes.
    bool BatchEnds() const { return CloseWaiting() || !IsLoaded(); }
    // Reads SaveToFolder; when it is the photo folder (in any spelling, through links too) the
    // message is shown and the answer is true: no batch writes into the folder of its photos.
    bool RefusePhotoFolderTarget();
    // The guard of a batch's outputs: no output replaces a listed photo or an earlier output.
    OutputGuard ListedPhotosGuard() const;
    // The window's own start of the graphics library, which the stamping's JPEG writer uses.
    uintptr_t gdipToken_ = 0;
    bool gdipStarted_ = false;
    std::vector<std::unique_ptr<ui::Label>> stampLabels_; // the option panels' fixed labels
};
