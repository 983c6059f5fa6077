#pragma once
// The assembler of animated cursors: a folder's cursor files, 2 to 70 of them collected into an
// ordered entries list (Add, or a drag from the file list), ordered, given rates (a frame keeps its
// rate when it is moved), a name and an artist, and written as one .ani file. The frames are
// checked before anything is written, and the file is written whole through a temporary name: on
// any failure an old file of that name stays as it was.
#include "codecs/icons/basICOaaa.h"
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

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class frmQvIconAniAssemble : public ui::Form {
public:
    frmQvIconAniAssemble();
    ~frmQvIconAniAssemble() override;

    std::unique_ptr<ui::DriveListBox> DrvList;
    std::unique_ptr<ui::DirListBox> FolList;
    std::unique_ptr<ui::ComboBox> cboPattern, cboDelay;
    std::unique_ptr<ui::FileListBox> FilList;
    std::unique_ptr<ui::ListBox> lisFiles, lisEntries;
    ui::ControlArray<ui::PictureBox> picThumbnail{QStringLiteral("picThumbnail")};
    ui::ControlArray<ui::Label> lblFrameSize{QStringLiteral("lblFrameSize")};
    ui::ControlArray<ui::Label> lblHotspot{QStringLiteral("lblHotspot")};
    std::unique_ptr<ui::Label> lblFileCount;
    ui::ControlArray<ui::CommandButton> cmdButton{QStringLiteral("cmdButton")};
    std::unique_ptr<ui::CheckBox> ckbDisallowDuplicateFiles, ckbSetSingly;
    ui::ControlArray<ui::CommandButton> cmdNavigate{QStringLiteral("cmdNavigate")};
    ui::ControlArray<ui::CommandButton> cmdShift{QStringLiteral("cmdShift")};
    std::unique_ptr<ui::Frame> fraSet;
    ui::ControlArray<ui::Label> lblSetting{QStringLiteral("lblSetting")};
    std::unique_ptr<ui::CommandButton> cmdSet;
    std::unique_ptr<ui::TextBox> txbINAM, txbIART;
    std::unique_ptr<ui::PictureBox> PicCurImage, picCurMask;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void drvList_Change();
    void FolList_Change();
    void lisFiles_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void cmdButton_Click(int16_t Index);
    void lisEntries_DragDrop(ui::Control &Source);
    void lisEntries_Click();
    void lisEntries_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdShift_Click(int16_t Index);
    void cmdNavigate_Click(int16_t Index);
    void cmdSet_Click();

    // ---- operations (open to tests) -------------------------------------------------------------------
    bool DrawCursorThumbnail(const QString &inPath, ui::PictureBox &inTarget);
    void AddHighlightedFiles();
    bool ListContainsText(const ui::ListBox &inList, const QString &inText) const;
    void RemoveEntryAt(int32_t inPosition);
    void UpdateMoveButtons();
    void ResetFrameRates();
    void RefreshAfterListChange();
    bool ValidateCursorFrames();
    // Reads every frame first; writes the whole file through a temporary name.
    bool WriteANIFile();
    // The tooltip the entries list shows at a point of the list.
    QString EntryTipAt(int32_t inIndex) const;

    static constexpr int32_t kMaxEntries = 70;
    static inline const QString kDefaultText = QStringLiteral("Created/edited with Quillora Icon Editor");

    bool Busy = false;
    // The rate of the frame at each list position, in jiffies.
    std::array<int16_t, kMaxEntries> JiffiesPerFrame{};
    QString TargetFileSpec;
    int16_t FrameBPP = 0;
    int32_t FrameWidth = 0, FrameHeight = 0;
    int16_t FrameHotspotX = 0, FrameHotspotY = 0;
    ICONDIR CursorDirHeader{};
    std::vector<ICONDIRENTRY> CursorDirEntries;

private:
    QString FolderPath() const;
    void ClearThumbnail(int16_t inSide);
    bool mFirstActivation = true;
};
