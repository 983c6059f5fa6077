#pragma once
// The loader of the program's custom brush (gDialogMode 1), custom fill pattern (2) and image
// stamp (3): the user picks a BMP, GIF or ICO file with drive, folder and file lists; the window
// cuts the source to the mode's largest size, centres it in its box, lets a right click on the
// source choose the transparent colour (brush and stamp), and shows the result. Proceed copies the
// result (and the mask) into the main window's holders and sets gDialogString to "1"; the window
// remembers the last folder of each mode in the settings file.
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvStampOrBrush : public ui::Form {
public:
    frmQvStampOrBrush();

    ui::ComboBox cboPattern;
    ui::DriveListBox drvList;
    ui::DirListBox FolList;
    ui::FileListBox FilList;
    ui::PictureBox picAuto;
    ui::Label lblRemarkICO;
    ui::CommandButton cmdProceed, cmdAbort;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    ui::ControlArray<ui::PictureBox> picBrushContainer{QStringLiteral("picBrushContainer")};
    ui::ControlArray<ui::PictureBox> picStampContainer{QStringLiteral("picStampContainer")};
    ui::ControlArray<ui::PictureBox> picPatternContainer{QStringLiteral("picPatternContainer")};
    ui::ControlArray<ui::Label> lblBrush{QStringLiteral("lblBrush")};
    ui::ControlArray<ui::Label> lblStamp{QStringLiteral("lblStamp")};
    ui::ControlArray<ui::Label> lblPattern{QStringLiteral("lblPattern")};
    // The boxes inside the mode panels (made with their frames).
    std::unique_ptr<ui::PictureBox> picBrush, picBrushToUse, picBrushMask, picBrushTransparentColor;
    std::unique_ptr<ui::PictureBox> picStamp, picStampToUse, picStampMask, picStampTransparentColor;
    std::unique_ptr<ui::PictureBox> picPattern, picPatternTest;
    std::unique_ptr<ui::CheckBox> ckbUseTranspColor;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void picBrush_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picStamp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void ckbUseTranspColor_Click();
    void cmdProceed_Click();
    void cmdAbort_Click();
    void cboPattern_Click();
    void FilList_Click();
    void drvList_Change();
    void FolList_Change();

    // The state a test or the window's captions read.
    int16_t Mode() const { return mode_; }
    int32_t TransparentColor() const { return transparentColor_; }
    bool SourceLoaded() const { return loaded_; }
    bool Busy() const { return busy_; }
    // The largest side of a source in the present mode (32 or 96).
    int32_t MaxSide() const { return mode_ == 3 ? 96 : 32; }

private:
    bool LoadSourceImage(const QString &inPath, ui::PictureBox &inBox);
    void ClearSourceImage();
    void BuildBrushMask();
    void BuildStampMask();
    void BuildBrushPreview();
    void BuildStampPreview();
    void TestCustomPattern();
    void ApplyCustomBrush();
    void ApplyCustomPattern();
    void ApplyStamp();
    QString ReadBrushLastFolder() { return readLastFolder(QStringLiteral("CustomBrush")); }
    QString ReadPatternLastFolder() { return readLastFolder(QStringLiteral("CustomPattern")); }
    QString ReadStampLastFolder() { return readLastFolder(QStringLiteral("Stamp")); }
    void WriteBrushLastFolder() { writeLastFolder(QStringLiteral("CustomBrush"), folder_[0]); }
    void WritePatternLastFolder() { writeLastFolder(QStringLiteral("CustomPattern"), folder_[1]); }
    void WriteStampLastFolder() { writeLastFolder(QStringLiteral("Stamp"), folder_[2]); }
    static QString readLastFolder(const QString &inKey);
    static void writeLastFolder(const QString &inKey, const QString &inFolder);

    // Black in the mask where the source differs from the transparent colour, inside the source's
    // content rectangle; the whole box when inWhole.
    void buildMask(ui::PictureBox &src, ui::PictureBox &mask, int32_t side, bool inWhole);
    // The preview: the source with its transparent colour shown white (when inUse).
    void buildPreview(ui::PictureBox &src, ui::PictureBox &result, bool inUse);
    // The mask's content reaches 2 x 2; else the minimum message for that kind.
    bool maskLargeEnough(ui::PictureBox &mask, const QString &inKind);
    void setApplying(bool on);
    void pickTransparent(ui::PictureBox &src, ui::PictureBox &swatch, float X, float Y);

    int16_t mode_ = 1;
    int32_t transparentColor_ = 0xFFFFFF;
    bool loaded_ = false, busy_ = false, firstActivation_ = true;
    QString folder_[3];
    clsICO ico_;
    clsDIB dib_;
};
