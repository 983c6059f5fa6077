#pragma once
// The main window's own menu bar, on screen while no document window is active: the commands that
// start work from an empty frame (new, open, browse, convert, compare, capture, the icon editor,
// the animated-GIF and digital-photo tools), the Options and Help menus, and most document
// commands shown disabled. Every command that produces an image starts the first document window
// through the host; windows of other parts of the program are opened by name through the host.
#include "platform/ui/ControlArray.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"

#include <QString>

#include <cstdint>

class IMenuHost;

class MainMenus {
public:
    // Builds every menu on the owner's menu bar.
    MainMenus(ui::Form &owner, IMenuHost &host);
    MainMenus(const MainMenus &) = delete;
    MainMenus &operator=(const MainMenus &) = delete;

    // The filters of the open dialogs.
    static const QString kIconFilter;
    static const QString kGIFFilter;
    // The index of the acknowledgement item of the Help menu.
    static constexpr int16_t kHelpAcknowledgeIndex = 3;

private:
    IMenuHost &host_;

public:
    // ---- titles --------------------------------------------------------------------------------
    ui::Menu mnuFile, mnuIconEditor, mnuAnimatedGIF, mnuDigitalPhoto, mnuEdit, mnuRotate, mnuText, mnuEffects,
        mnuLayer, mnuResize, mnuBPP, mnuInquiry, mnuOptions, mnuWindows, mnuHelpTop;

    // ---- File ------------------------------------------------------------------------------------
    ui::ControlArray<ui::Menu> mnuFileSub{QStringLiteral("mnuFileSub")};
    ui::ControlArray<ui::Menu> mnuFileBrowseSub{QStringLiteral("mnuFileBrowseSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveBMPSub{QStringLiteral("mnuFileSaveBMPSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveJPGSub{QStringLiteral("mnuFileSaveJPGSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveGIFSub{QStringLiteral("mnuFileSaveGIFSub")};
    ui::ControlArray<ui::Menu> mnuFileSavePNGSub{QStringLiteral("mnuFileSavePNGSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveTIFFSub{QStringLiteral("mnuFileSaveTIFFSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveAsOthersSub{QStringLiteral("mnuFileSaveAsOthersSub")};
    ui::ControlArray<ui::Menu> mnuFileMultiPageTIFFSub{QStringLiteral("mnuFileMultiPageTIFFSub")};
    ui::ControlArray<ui::Menu> mnuFileSubFileConvertSub{QStringLiteral("mnuFileSubFileConvertSub")};
    ui::ControlArray<ui::Menu> mnuFileBatchConvertSub{QStringLiteral("mnuFileBatchConvertSub")};
    ui::ControlArray<ui::Menu> mnuFileHistory{QStringLiteral("mnuFileHistory")};
    ui::Menu mnuFileSep1, mnuFileCloseCurrent, mnuFileCloseAll, mnuFileSep2, mnuFileExit;

    // ---- Icon Editor, Animated GIF, DigiPhoto ------------------------------------------------------
    ui::ControlArray<ui::Menu> mnuIconEditorSub{QStringLiteral("mnuIconEditorSub")};
    ui::ControlArray<ui::Menu> mnuFileHistoryIconEditor{QStringLiteral("mnuFileHistoryIconEditor")};
    ui::Menu mnuAnimatedGIFOpen, mnuAnimatedGIFsep1, mnuAnimatedGIFNew, mnuAnimatedGIFsep2,
        mnuAnimatedGIFAuto, mnuAnimatedGIFsep3, mnuAnimatedGIFImport;
    ui::ControlArray<ui::Menu> mnuAnimatedGIFNewSub{QStringLiteral("mnuAnimatedGIFNewSub")};
    ui::ControlArray<ui::Menu> mnuAnimatedGIFImportSub{QStringLiteral("mnuAnimatedGIFImportSub")};
    ui::ControlArray<ui::Menu> mnuFileHistoryGIFani{QStringLiteral("mnuFileHistoryGIFani")};
    ui::ControlArray<ui::Menu> mnuDigitalPhotoSub{QStringLiteral("mnuDigitalPhotoSub")};
    ui::ControlArray<ui::Menu> mnuDigiPhotoBrowseSub{QStringLiteral("mnuDigiPhotoBrowseSub")};

    // ---- Edit --------------------------------------------------------------------------------------
    ui::Menu mnuEditUndoAll, mnuEditSep1, mnuEditUndo, mnuEditRedo, mnuEditSep2, mnuEditCut,
        mnuEditCutAndCopy, mnuEditCopy, mnuEditSep3, mnuEditPaste, mnuEditPasteTransparent,
        mnuEditPasteTranslucent, mnuEditPasteNewWindow, mnuEditSep4, mnuEditCropPerRegion,
        mnuEditCropPerImageInsideRegion, mnuEditSep5, mnuEditPurgeUndo, mnuEditCleanseCanvas,
        mnuEditClearClipboard, mnuEditSep6, mnuEditCancelToolboxSelection, mnuEditSep7,
        mnuEditCaptureRegionFromDesktop;
    ui::ControlArray<ui::Menu> mnuEditPasteTransparentSub{QStringLiteral("mnuEditPasteTransparentSub")};
    ui::ControlArray<ui::Menu> mnuEditPasteTranslucentSub{QStringLiteral("mnuEditPasteTranslucentSub")};

    // ---- Resize, Options, Windows, Help ----------------------------------------------------------------
    ui::ControlArray<ui::Menu> mnuResizeSub{QStringLiteral("mnuResizeSub")};
    ui::ControlArray<ui::Menu> mnuResizeSubStreamlineSub{QStringLiteral("mnuResizeSubStreamlineSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSub{QStringLiteral("mnuOptionsSub")};
    ui::ControlArray<ui::Menu> mnuSubMonitorRAM{QStringLiteral("mnuSubMonitorRAM")};
    ui::ControlArray<ui::Menu> mnuSubThumbnailsInPanel{QStringLiteral("mnuSubThumbnailsInPanel")};
    ui::ControlArray<ui::Menu> mnuOptionsGripsForCanvasResizeSub{
        QStringLiteral("mnuOptionsGripsForCanvasResizeSub")};
    ui::ControlArray<ui::Menu> mnuOptionsRulersSub{QStringLiteral("mnuOptionsRulersSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSessionOnlySub{QStringLiteral("mnuOptionsSessionOnlySub")};
    ui::ControlArray<ui::Menu> mnuWindowsSub{QStringLiteral("mnuWindowsSub")};
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};

    // ---- menu opening ------------------------------------------------------------------------------
    void mnuFile_Click();
    void mnuEdit_Click();
    void mnuDigitalPhoto_Click();
    void mnuHelpTop_Click();
    // The main window's load: the acknowledgement item and its separator only with FreeImage.
    void SetAcknowledgeVisibility();

    // ---- commands ------------------------------------------------------------------------------------
    void mnuFileSub_Click(int16_t Index);
    void mnuFileBrowseSub_Click(int16_t Index);
    void mnuFileMultiPageTIFFSub_Click(int16_t Index);
    void mnuFileSubFileConvertSub_Click(int16_t Index);
    void mnuFileBatchConvertSub_Click(int16_t Index);
    void mnuFileExit_Click();
    void mnuIconEditorSub_Click(int16_t Index);
    void mnuAnimatedGIFOpen_Click();
    void mnuAnimatedGIFNewSub_Click(int16_t Index);
    void mnuAnimatedGIFAuto_Click();
    void mnuAnimatedGIFImportSub_Click(int16_t Index);
    void mnuDigitalPhotoSub_Click(int16_t Index);
    void mnuDigiPhotoBrowseSub_Click(int16_t Index);
    void mnuEditPasteNewWindow_Click();
    void mnuEditClearClipboard_Click();
    void mnuEditCaptureRegionFromDesktop_Click();
    void mnuResizeSubStreamlineSub_Click(int16_t Index);
    void mnuWindowsSub_Click(int16_t Index);
    void ShowFileBrowser();

    // ---- Options ---------------------------------------------------------------------------------------
    void mnuOptionsSub_Click(int16_t Index);
    void mnuSubMonitorRAM_Click(int16_t Index);
    void mnuSubThumbnailsInPanel_Click(int16_t Index);
    void mnuOptionsGripsForCanvasResizeSub_Click(int16_t Index);
    void mnuOptionsRulersSub_Click(int16_t Index);
    void mnuOptionsSessionOnlySub_Click(int16_t Index);
    // Sets every mark from the option variables (when the last document closes).
    void MarksFromVariables();

    // ---- Help ------------------------------------------------------------------------------------------
    void mnuHelpSub_Click(int16_t Index);

private:
    void buildFile();
    void buildOthers();
    void buildOptionsAndHelp();
    void connectHandlers();
};
