#pragma once
// The main frame window: an MDI frame whose menu bar, toolbar, progress strip, tool palette and
// status bar serve every document window inside it. This class holds its life cycle (load, first
// activation, close question, unload), the layout of its bars, the switch between paint and view
// mode, the hidden text box through which a second instance hands over its command line, the
// opening of command-line files, the settings file sections it owns, the Options menu's mirror of
// the option variables and the three recent-file menus. The menus, the toolbar and the tool palette
// are groups of their own (MainMenus, MainToolbar, MainToolPalette) that call back through the
// three host interfaces this window implements.
#include "app/IMenuHost.h"
#include "app/IPaletteHost.h"
#include "app/IToolbarHost.h"
#include "controls/ucProgress.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"
#include "shell/mainwindow/MainMenus.h"
#include "shell/mainwindow/MainToolPalette.h"
#include "shell/mainwindow/MainToolbar.h"

#include "app/basQvMainProState.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class clsGIF;

// The recent-file lists: entry k is what menu item k + 1 shows.
extern std::array<QString, 8> gFileHistory;
// The command line of this process, as one text (set by the start-up).
extern QString gCommandLine;

class frmQvMainPro : public ui::MDIForm, public IMenuHost, public IPaletteHost, public IToolbarHost {
public:
    frmQvMainPro();
    ~frmQvMainPro() override;

    // ---- menus -----------------------------------------------------------------------------------
    MainMenus menus;
    ui::Menu &mnuFile = menus.mnuFile;
    ui::ControlArray<ui::Menu> &mnuFileHistory = menus.mnuFileHistory;
    ui::Menu &mnuFileExit = menus.mnuFileExit;
    ui::Menu &mnuIconEditor = menus.mnuIconEditor;
    ui::ControlArray<ui::Menu> &mnuFileHistoryIconEditor = menus.mnuFileHistoryIconEditor;
    ui::Menu &mnuAnimatedGIF = menus.mnuAnimatedGIF;
    ui::ControlArray<ui::Menu> &mnuFileHistoryGIFani = menus.mnuFileHistoryGIFani;
    ui::Menu &mnuRotate = menus.mnuRotate;
    ui::Menu &mnuText = menus.mnuText;
    ui::Menu &mnuEffects = menus.mnuEffects;
    ui::Menu &mnuLayer = menus.mnuLayer;
    ui::Menu &mnuBPP = menus.mnuBPP;
    ui::Menu &mnuOptions = menus.mnuOptions;
    ui::ControlArray<ui::Menu> &mnuOptionsSub = menus.mnuOptionsSub;
    ui::ControlArray<ui::Menu> &mnuSubMonitorRAM = menus.mnuSubMonitorRAM;
    ui::ControlArray<ui::Menu> &mnuSubThumbnailsInPanel = menus.mnuSubThumbnailsInPanel;
    ui::ControlArray<ui::Menu> &mnuOptionsGripsForCanvasResizeSub = menus.mnuOptionsGripsForCanvasResizeSub;
    ui::ControlArray<ui::Menu> &mnuOptionsRulersSub = menus.mnuOptionsRulersSub;
    ui::ControlArray<ui::Menu> &mnuOptionsSessionOnlySub = menus.mnuOptionsSessionOnlySub;
    ui::Menu &mnuHelpTop = menus.mnuHelpTop;
    ui::ControlArray<ui::Menu> &mnuHelpSub = menus.mnuHelpSub;

    // ---- bars --------------------------------------------------------------------------------------
    MainToolbar toolbar;
    ui::PictureBox &picToolBar = toolbar.picToolBar;
    ui::TextBox txbCommandHidden;
    ucProgress Progress;
    // The status bar is docked before the palette, so the palette stands between the progress
    // strip and the status bar.
    ui::PictureBox picStatusBar;
    ui::ControlArray<ui::PictureBox> picStatusPanel{QStringLiteral("picStatusPanel")};
    ui::ControlArray<ui::Label> lblStatusPanel{QStringLiteral("lblStatusPanel")};
    ui::PictureBox picContainerLeft;

private:
    bool preparePaletteContainer();
    bool paletteContainerReady_ = preparePaletteContainer(); // the palette is laid out in pixels

public:
    MainToolPalette palette;
    ui::ComboBox &cboBrushSize = palette.cboBrushSize;
    ui::ControlArray<ui::PictureBox> &picColorToUse = palette.picColorToUse;

    // The pixels the menu bar has at the minimum frame width (a window frame allowed for).
    static int MenuBarRoomAtMinimumWidth();

    // ---- life cycle ------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    // An unload that a window refuses (a document's or an editor's question answered No) leaves
    // no allowed exit behind: the next close or exit asks again.
    bool UnloadWith(int16_t unloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    // The frame's size rules; minimising unloads the tool windows and drops the document's tool.
    void Form_Resize() override;
    void picStatusBar_Resize();
    void MDI_ResetPaintOptions();
    void MDI_DivertFocus() override;
    void MDI_disableAllButtonsOnToolBar() { toolbar.MDI_disableAllButtonsOnToolBar(); }
    // Index 0 switches to view mode, 1 to paint mode.
    void cmdMode_Click(int16_t Index) override;
    void imgFullScreenView_Click(int16_t Index) { toolbar.imgFullScreenView_Click(Index); }
    void cmdGlass_Click() { toolbar.cmdGlass_Click(); }

    // ---- what document windows and tool windows call on the main window -----------------------------
    void updateColorToUse() { palette.updateColorToUse(); }
    void ShowColorValues(int16_t inSwatch, bool inCopyMode) { palette.ShowColorValues(inSwatch, inCopyMode); }
    void SetOptionFrame(int16_t inIndex) { palette.SetOptionFrame(inIndex); }
    void cmdRegionOperation_Click(int16_t Index) { palette.cmdRegionOperation_Click(Index); }
    void mnuFileBrowseSub_Click(int16_t Index) { menus.mnuFileBrowseSub_Click(Index); }
    void mnuFileMultiPageTIFFSub_Click(int16_t Index) { menus.mnuFileMultiPageTIFFSub_Click(Index); }
    void mnuFileSubFileConvertSub_Click(int16_t Index) { menus.mnuFileSubFileConvertSub_Click(Index); }
    void mnuFileBatchConvertSub_Click(int16_t Index) { menus.mnuFileBatchConvertSub_Click(Index); }
    void mnuAnimatedGIFAuto_Click() { menus.mnuAnimatedGIFAuto_Click(); }
    void mnuAnimatedGIFImportSub_Click(int16_t Index) { menus.mnuAnimatedGIFImportSub_Click(Index); }
    void mnuDigitalPhotoSub_Click(int16_t Index) { menus.mnuDigitalPhotoSub_Click(Index); }
    void mnuDigiPhotoBrowseSub_Click(int16_t Index) { menus.mnuDigiPhotoBrowseSub_Click(Index); }
    void mnuEditCaptureRegionFromDesktop_Click() { menus.mnuEditCaptureRegionFromDesktop_Click(); }
    void mnuResizeSubStreamlineSub_Click(int16_t Index) { menus.mnuResizeSubStreamlineSub_Click(Index); }
    void Progress_NotifyProgressMouseMove();
    void mnuFileExit_Click();
    void mnuHelpSub_Click(int16_t Index);
    // The colour-depth reminder of the first activation, for the screen's bits per pixel.
    void RemindColorDepth();
    void RemindColorDepthFor(int32_t inBitsPerPixel);

    // ---- command line and hand-over ----------------------------------------------------------------
    void txbCommandHidden_Change();
    void OpenFileFromCommand(const QString &inPath);
    void MDI_LoadOpenFileIconEditor(const QString &inFileSpec) override;
    // Tests the file, then shows the GIF editor on it; always 0.
    int16_t OpenGIFEditorOn(const QString &inFileSpec);
    void OpenGIFEditor(const QString &inFileSpec) override { OpenGIFEditorOn(inFileSpec); }

    // ---- settings ------------------------------------------------------------------------------------
    void LoadOptionsFromIni();
    void SaveOptionsToIni();
    void OptionsMenusToGlobals();
    void MDI_UpdateOptionMenus();
    void ReadColorChartPos(int32_t &ioLeft, int32_t &ioTop);
    void WriteColorChartPos(int32_t inLeft, int32_t inTop);
    static void ClampColorChartPos(int32_t &ioLeft, int32_t &ioTop);
    QString ReadPaletteFolder();
    QString ReadBrowseFolder();
    void WritePaletteFolder(const QString &inFolder);
    void WriteBrowseFolder(const QString &inFolder);
    void ReadPreviewFlags(int16_t &ioShow, int16_t &ioTransparency);
    void WritePreviewFlags(int16_t inShow, int16_t inTransparency);
    void ReadHalftoneFlag(int16_t &ioFlag);
    void WriteHalftoneFlag(int16_t inFlag);
    void ReadSlideShowSettings(int16_t &outSize, int16_t &outStyle, int16_t &outPace);
    void WriteSlideShowSettings(int16_t inSize, int16_t inStyle, int16_t inPace);

    // ---- recent-file menus -----------------------------------------------------------------------------
    void MDI_List_File_History();
    void MDI_List_File_History_IconEditor();
    void MDI_List_File_History_GIFani();
    void mnuFileHistory_Click(int16_t Index);
    void mnuFileHistoryIconEditor_Click(int16_t Index);
    void mnuFileHistoryGIFani_Click(int16_t Index);

    // ---- state -----------------------------------------------------------------------------------------
    uintptr_t mGdiPlusToken = 0;
    bool mGdiPlusStarted = false;
    bool mFreeImagePreloaded = false;
    bool mFirstActivation = false;
    bool mUnloadRunning = false;
    int16_t mStatusPanelsWidth = 0;
    std::unique_ptr<clsGIF> mGIFTest;
    // The index of the acknowledgement item of the Help menu.
    static constexpr int16_t kHelpAcknowledgeIndex = MainMenus::kHelpAcknowledgeIndex;

    // ---- IMenuHost -------------------------------------------------------------------------------
    bool IsFormLoaded(const QString &inName) override;
    void UnloadForm(const QString &inName) override;
    void ActivateForm(const QString &inName) override;
    void ShowModal(const QString &inName) override;
    void ShowModeless(const QString &inName) override;
    void FileBrowserDoAlign() override;
    QString ShowOpenDialog(const QString &inFilter) override;
    void UnloadToolWindows() override;
    void UnloadPanoramicAndColorChart() override;
    void CheckLowMemory() override;
    void StartFirstDocument(int32_t inOpenMode, const QString &inFile, const QString &inCaption) override;
    void ReportGdiplusMissing(const QString &inLead) override;
    bool ModeButtonVisible(int16_t Index) override;
    bool ViewMagnifyVisible() override;
    bool FitInChecked() override;
    void setFitInChecked(bool inChecked) override;
    void ckbFitIn_Click() override;
    bool ClipboardHasPicture() override;
    void ClearClipboard() override;
    int16_t FrameWindowState() override;
    void setFrameWindowState(int16_t inState) override;
    void setFrameVisible(bool inVisible) override;
    void WhenFrameSettled(std::function<void()> act) override;
    void UnloadMainWindow() override;
    void SetStatusPanelMode(bool inSDI) override;
    void OpenHelpFile(const QString &inPath) override;

    // ---- IPaletteHost and IToolbarHost ---------------------------------------------------------------
    IDocumentWindow *ActiveDocument() override;
    bool IsColorChartLoaded() override;
    void UnloadColorChart() override;
    void ActivateColorChart() override;
    void ShowColorChart() override;
    void ShowColorValues(const ColorValuesRequest &inRequest) override;
    void RunFrameCommand(FrameCommand inCommand) override;
    bool RevertingOption() override { return palette.mRevertingOption; }

private:
    void buildControls();
    void placePixelReadout();
    void rebuildHistory(const QString &inSection, std::array<QString, 8> &ioList,
                        ui::ControlArray<ui::Menu> &ioMenu);
    void setStatusPanelMode();
    QString iniPath() const;
};

// The one main window of the program: made by the start-up, nullptr before.
frmQvMainPro *MainWindow();
void SetMainWindow(std::unique_ptr<frmQvMainPro> w);
