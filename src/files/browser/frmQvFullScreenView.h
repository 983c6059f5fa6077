#pragma once
// The full-screen viewer: one image over the whole screen in a borderless topmost window, with a
// row of buttons along the top and an information line. Shown modally by a document (its image,
// stepping through the files of its folder with the same extension group), by the file browser
// (its folder and list, handing back the position shown last) and by the TIFF window (one page).
// Steps and turns hold a close back until they have ended.
#include "app/FullScreenViewBitmap.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>

class frmQvFullScreenView : public ui::Form {
public:
    frmQvFullScreenView();
    ~frmQvFullScreenView() override;

    std::unique_ptr<ui::CommandButton> cmdLoad, cmdHalfTone, cmdPrev, cmdNext, cmdRotateLeft, cmdRotateRight,
        cmdExit;
    ui::ControlArray<ui::CommandButton> cmdSize{QStringLiteral("cmdSize")};
    std::unique_ptr<ui::Label> lblInfo;
    std::unique_ptr<ui::PictureBox> picDisp;
    std::unique_ptr<ui::FileListBox> filList;

    // The image shown: the program's full-screen bitmap, which the opener fills before.
    clsDIB &cDIB;
    clsDIB cDIBwork;
    QString FolderPath, CurrentFile;
    int32_t FileCount = 0;
    int32_t ImageWidth = 0, ImageHeight = 0;
    int32_t AreaWidth = 0, AreaHeight = 0;
    bool FromBrowser = false;
    int16_t SizeMode = 0;
    bool HalfTone = false;
    bool CloseOnActivate = false;
    bool Busy = false;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_KeyUp(int16_t &KeyCode, int16_t Shift) override;
    void cmdSize_Click(int16_t Index);
    void cmdHalfTone_Click();
    void cmdNext_Click() { Step(true); }
    void cmdPrev_Click() { Step(false); }
    void cmdRotateLeft_Click();
    void cmdRotateRight_Click();
    void cmdLoad_Click();
    void cmdExit_Click();

    // The pattern of a document's extension group (".jpe" gives "*.JPG;*.JPEG;*.JPE").
    static QString GroupPattern(const QString &inExt);
    // The fitted size of a w x h image in the area (halves rounded to even).
    static void FitSize(int32_t inW, int32_t inH, int32_t inAreaW, int32_t inAreaH, int16_t inMode,
                        int32_t &outW, int32_t &outH);
    // The half-tone button's picture for the state: a smooth ramp when on, a coarse one when off.
    gdi::PicturePtr HalfToneFace() const { return imgHalfTone[HalfTone ? 0 : 1]; }
    // The half-tone pictures: 0 on, 1 off.
    gdi::PicturePtr imgHalfTone[2];

    // Ends a piece of work (a start-up, step or turn): a close asked for meanwhile happens now.
    void EndWork();

private:
    bool StartUp();
    void ShowFullScreenImage();
    bool LoadFullScreenFile(int32_t inPosition);
    void RotateFullScreenImage(int32_t inDirection);
    void Step(bool inForward);
    void SetInfo();
    void SizeButtonsByArea();
    static void ResumeUpdates(QWidget *inWindow);
    bool closePending_ = false;
};
