#pragma once
// The main frame window: an MDI frame whose menu bar, toolbar, progress strip, tool palette and
// status bar serve every document window inside it. This class holds its life cycle (load, first
// activation, close question, unload), the hidden text box through which a second instance hands
// over its command line, the opening of command-line files, the settings file sections it owns,
// the Options menu's mirror of the option variables and the three recent-file menus.
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Label.h"
#include "platform/ui/MDIForm.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "shell/ucProgress.h"

#include <QString>

#include <array>
#include <cstdint>

// The recent-file lists: entry k is what menu item k + 1 shows.
extern std::array<QString, 8> gFileHistory;
extern std::array<QString, 8> gFileHistoryIconEditor;
extern std::array<QString, 8> gFileHistoryGIFani;
// The command line of this process, as one text (set by the start-up).
extern QString gCommandLine;

class frmQvMainPro : public ui::MDIForm {
public:
    frmQvMainPro();
    ~frmQvMainPro() override;

    // ---- menus -----------------------------------------------------------------------------------
    ui::Menu mnuFile;
    ui::ControlArray<ui::Menu> mnuFileHistory{QStringLiteral("mnuFileHistory")};
    ui::Menu mnuFileExit;
    ui::Menu mnuIconEditor;
    ui::ControlArray<ui::Menu> mnuFileHistoryIconEditor{QStringLiteral("mnuFileHistoryIconEditor")};
    ui::Menu mnuAnimatedGIF;
    ui::ControlArray<ui::Menu> mnuFileHistoryGIFani{QStringLiteral("mnuFileHistoryGIFani")};
    ui::Menu mnuDigitalPhoto;
    ui::Menu mnuEdit;
    ui::Menu mnuRotate;
    ui::Menu mnuText;
    ui::Menu mnuEffects;
    ui::Menu mnuLayer;
    ui::Menu mnuResize;
    ui::Menu mnuBPP;
    ui::Menu mnuInquiry;
    ui::Menu mnuOptions;
    ui::ControlArray<ui::Menu> mnuOptionsSub{QStringLiteral("mnuOptionsSub")};
    ui::ControlArray<ui::Menu> mnuSubMonitorRAM{QStringLiteral("mnuSubMonitorRAM")};
    ui::ControlArray<ui::Menu> mnuSubThumbnailsInPanel{QStringLiteral("mnuSubThumbnailsInPanel")};
    ui::ControlArray<ui::Menu> mnuOptionsGripsForCanvasResizeSub{
        QStringLiteral("mnuOptionsGripsForCanvasResizeSub")};
    ui::ControlArray<ui::Menu> mnuOptionsRulersSub{QStringLiteral("mnuOptionsRulersSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSessionOnlySub{QStringLiteral("mnuOptionsSessionOnlySub")};
    ui::Menu mnuWindows;
    ui::Menu mnuHelpTop;
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};

    // ---- controls --------------------------------------------------------------------------------
    ui::PictureBox picToolbar;
    ui::TextBox txbCommandHidden;
    ucProgress Progress;
    ui::PictureBox picContainerLeft;
    ui::ComboBox cboBrushSize;
    ui::ControlArray<ui::PictureBox> picColorToUse{QStringLiteral("picColorToUse")};
    ui::PictureBox picStatusBar;
    ui::ControlArray<ui::PictureBox> picStatusPanel{QStringLiteral("picStatusPanel")};
    ui::ControlArray<ui::Label> lblStatusPanel{QStringLiteral("lblStatusPanel")};

    // ---- life cycle ------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void MDI_ResetPaintOptions();
    void Progress_NotifyProgressMouseMove();
    void mnuFileExit_Click();
    void mnuHelpSub_Click(int16_t Index);
    // The colour-depth reminder of the first activation.
    void RemindColorDepth();

    // ---- command line and hand-over ----------------------------------------------------------------
    void txbCommandHidden_Change();
    void OpenFileFromCommand(const QString &inPath);
    void MDI_LoadOpenFileIconEditor(const QString &inFileSpec);
    void OpenGIFEditor(const QString &inFileSpec);

    // ---- settings ------------------------------------------------------------------------------------
    void LoadOptionsFromIni();
    void SaveOptionsToIni();
    void OptionsMenusToGlobals();
    void MDI_UpdateOptionMenus();
    void ReadColorChartPos(int16_t &ioLeft, int16_t &ioTop);
    void WriteColorChartPos(int16_t inLeft, int16_t inTop);
    static void ClampColorChartPos(int16_t &ioLeft, int16_t &ioTop);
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
    int16_t mStatusPanelsWidth = 0;
    // The index of the acknowledgement item of the Help menu.
    static constexpr int16_t kHelpAcknowledgeIndex = 3;

private:
    void buildMenus();
    void buildControls();
    void rebuildHistory(const QString &inSection, std::array<QString, 8> &ioList,
                        ui::ControlArray<ui::Menu> &ioMenu);
    void setStatusPanelMode();
    QString iniPath() const;
};

// The one main window of the program: made by the start-up, nullptr before.
frmQvMainPro *MainWindow();
void SetMainWindow(std::unique_ptr<frmQvMainPro> w);
