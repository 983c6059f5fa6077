#pragma once
// "Generate Multi Items": from one square master (a single-image 32-bit .ico, or a PNG with partly
// transparent pixels, 256, 128, 96, 64, 48 or 32 pixels wide) every ticked size and depth (4, 8 and
// 32 bits) becomes an icon item: resampled bicubically, 16 standard colours or an octree palette of
// 256 with Floyd-Steinberg error diffusion for the paletted depths, 256 x 256 items as PNG images.
// The items go to one new multi-image .ico file or to separate files in a folder. The editor hands
// in the paths of its open files; the one new file may overwrite none of them nor the master.
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsICO.h"
#include "controls/ucProgress.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsQvDialog;

class frmQvIconGenMulti : public ui::Form {
public:
    frmQvIconGenMulti();
    ~frmQvIconGenMulti() override;

    std::unique_ptr<ui::Frame> fraItems;
    ui::ControlArray<ui::CheckBox> ckb04BPP{QStringLiteral("ckb04BPP")};
    ui::ControlArray<ui::CheckBox> ckb08BPP{QStringLiteral("ckb08BPP")};
    ui::ControlArray<ui::CheckBox> ckb32BPP{QStringLiteral("ckb32BPP")};
    ui::ControlArray<ui::Label> lblBPP{QStringLiteral("lblBPP")};
    ui::ControlArray<ui::CommandButton> cmdTickUntick{QStringLiteral("cmdTickUntick")};
    std::unique_ptr<ui::PictureBox> picDispBase, picDisp;
    std::unique_ptr<ui::CommandButton> cmdOpen, cmdGenerate, cmdExit;
    ui::ControlArray<ui::OptionButton> optSaveMode{QStringLiteral("optSaveMode")};
    std::unique_ptr<ui::ListBox> lisUnallowedFileSpec;
    std::unique_ptr<ui::PictureBox> picImage, picMask;
    std::unique_ptr<ucProgress> Progress;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdOpen_Click();
    void cmdGenerate_Click();
    void cmdExit_Click();
    void cmdTickUntick_Click(int16_t Index);

    bool LoadMasterImage(const QString &inFileSpec);
    bool GenerateItem(const QString &inFileSpec, int32_t inBits, int32_t inWidth, int32_t inHeight);
    void GenerateIndividualFiles(QString inFolder);
    void AssembleMultiIconFile(const QString &inFileSpec);
    bool AppendItemFile(const QString &inFileSpec, bool inIsPNG, int32_t inBits, int32_t inPosition);
    bool WriteGeneratedMultiFile(const QString &inFileSpec);
    static void ItemSizeForIndex(int32_t inIndex, int32_t &outWidth, int32_t &outHeight);

    // The column of a depth (4, 8 or 32 bits).
    ui::ControlArray<ui::CheckBox> &Column(int32_t inBits);

    clsDIB mMasterDisplay, mMasterAlpha, mWorkDIB;
    std::unique_ptr<clsPal> mPal;
    std::unique_ptr<clsPalDither> mPalDither;
    std::unique_ptr<clsICO> mICO;
    std::unique_ptr<clsQvDialog> mDialog;
    QString mMasterFileSpec, mOutputFolder;
    int32_t mTickedCount = 0;
    IconDirHeader mGenHeader;
    std::vector<IconDirEntry> mGenEntries;
    std::vector<std::vector<uint8_t>> mGenItemBytes;
    bool mBusy = false, mNoGdiPlus = false;

private:
    bool RefuseMaster(const QString &inText);
    void ClearMaster();
    void EmptyAssembled();
    void ConfinePointer(bool inOn);
    void ShowProgress(int32_t inDone);
    bool mFirstActivate = true;
    bool mGdipStarted = false;
    uintptr_t mGdipToken = 0;
};
