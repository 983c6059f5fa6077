#pragma once
// The animated GIF editor window, "Animated GIF Main Screen": one GIF file held in cGIF, a display of
// the current frame, the frame list and the per-frame data list, a four-cell film strip, playback on
// the window's timer, six operation panels (the main command buttons, Minimize, Modify settings,
// Edit frame series, Resize, frame differences), a tool bar, a status bar and the menus.
//
// The main window and the paint window show it modally with the path in gDialogString; it loads the
// file at its first activation and hands back gDialogString ("" after Exit, "2" with gFileToOpen
// naming a frame for the paint program). Companion windows open through the window registry by
// name and trade the animation through temporary files (gFileToOpen, gDialogString "1").
//
// The state record, the controls and the handlers are public members of their own names, so that
// tests and the panels built on this window can work them as a user does.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "gifedit/basGIFaniCompose.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class frmQvGIFani : public ui::Form {
public:
    frmQvGIFani();
    ~frmQvGIFani() override;

    // The loaded editor window, or nullptr (for its companion windows, which read its cGIF).
    static frmQvGIFani *Loaded();

    // ---- the document --------------------------------------------------------------------------
    clsGIF cGIF;

    // ---- controls ------------------------------------------------------------------------------
    ui::Menu mnuAnimatedGIF, mnuAnimatedGIFOpen, mnuAnimatedGIFSave;
    ui::ControlArray<ui::Menu> mnuFileHistoryGIFani{QStringLiteral("mnuFileHistoryGIFani")};
    ui::Menu mnuAnimatedGIFsep3, mnuAnimatedGIFExit;
    ui::Menu mnuInquiry;
    ui::ControlArray<ui::Menu> mnuInquirySub{QStringLiteral("mnuInquirySub")};
    ui::Menu mnuHelp;
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};

    ui::PictureBox picToolBar;
    ui::CommandButton cmdGIFaniOpen, cmdGIFaniSave;
    ui::ControlArray<ui::CommandButton> cmdPaletteBrightenDarken{QStringLiteral("cmdPaletteBrightenDarken")};
    ui::Label lblInfoOrigFile;
    // The tool-bar pictures, normal (index 0) and highlighted (index 1); the palette buttons' normal
    // and highlighted pictures by button index.
    std::array<gdi::PicturePtr, 2> ImgGIFaniOpen, ImgGIFaniSave;
    std::array<gdi::PicturePtr, 3> ImgPaletteBrightenDarken, ImgPaletteBrightenDarkenX;

    ui::PictureBox picDispBase;
    ui::PictureBox picFrame; // the frame at full size (hidden)
    ui::PictureBox picDisp;  // the frame scaled into the display
    ui::PictureBox picFilm;
    ui::VScrollBar vsbFilm;
    // The wheel over the strip or its bar: a view of four frames (the bar's LargeChange).
    ui::WheelScroll filmWheel{nullptr, &vsbFilm, nullptr, {&picFilm}};
    ui::PictureBox picFilmEdge, picTemp, picPattern; // hidden

    ui::ComboBox cboFrame;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::Label lblCurrentFrameCount, lblBgdInfo;
    ui::ComboBox cboFrameData;
    ui::CommandButton cmdListDataSummary;
    ui::ComboBox cboBgdPattern;

    ui::PictureBox picStatusBar;
    ui::PictureBox picProgressContainer;
    ui::PictureBox picProgress;
    ui::Label lblFileSpec;
    ui::PictureBox picCorner;
    ui::PictureBox piclblFileSize;
    ui::Label lblFileSize;

    ui::Timer Timer1;

    ui::ControlArray<ui::Frame> fraOperation{QStringLiteral("fraOperation")};
    // Panel 0: the main command buttons.
    std::unique_ptr<ui::PictureBox> picMain;
    ui::ControlArray<ui::CommandButton> cmdGIFaniMain{QStringLiteral("cmdGIFaniMain")};
    std::unique_ptr<ui::CheckBox> ckbSaveAsTransparent, ckbAtFullFrameSize;
    // Panel 1: Minimize (its options come with the panel's own commands).
    std::unique_ptr<ui::PictureBox> picBuildMinimize;
    ui::ControlArray<ui::CommandButton> cmdMinimize{QStringLiteral("cmdMinimize")};
    std::unique_ptr<ui::Label> lblMinimizedFileSize;
    std::unique_ptr<ui::CheckBox> ckbLocalToGlobalPalette, ckbRemoveUnusedPalette, ckbRectifyDuplicateEntries,
        ckbRemoveInterlace, ckbRemoveSlackTransparentAreas, ckbRemoveComments;
    // Panel 2: Modify settings.
    std::unique_ptr<ui::PictureBox> picModifySettings;
    ui::ControlArray<ui::CommandButton> cmdModifySettings{QStringLiteral("cmdModifySettings")};
    std::unique_ptr<ui::ComboBox> cboScopeModifySettings, cboScopeModifySettingsSpecificItem, cboDelay,
        cboDisposal, cboPosLeft, cboPosTop, cboPaletteScope, cboPaletteSorted;
    std::unique_ptr<ui::CheckBox> ckbInterlaced;
    std::unique_ptr<ui::TextBox> txbLoops, txbModifyComment;
    ui::ControlArray<ui::Label> lblSettings{QStringLiteral("lblSettings")};
    std::unique_ptr<ui::PictureBox> picFrameTransparentColor;
    // Panel 3: Edit frame series.
    std::unique_ptr<ui::PictureBox> picEditSeries;
    ui::ControlArray<ui::CommandButton> cmdEditImageSeries{QStringLiteral("cmdEditImageSeries")};
    ui::ControlArray<ui::CommandButton> cmdShift{QStringLiteral("cmdShift")};
    ui::ControlArray<ui::ComboBox> cboEditSeries{QStringLiteral("cboEditSeries")};
    ui::ControlArray<ui::Label> lblEditSeries{QStringLiteral("lblEditSeries")};
    ui::ControlArray<ui::CommandButton> cmdEditImageSeriesCopy{QStringLiteral("cmdEditImageSeriesCopy")};
    // Panel 4: Resize.
    std::unique_ptr<ui::PictureBox> picResize;
    ui::ControlArray<ui::CommandButton> cmdResize{QStringLiteral("cmdResize")};
    ui::ControlArray<ui::ComboBox> cboResizePercent{QStringLiteral("cboResizePercent")};
    std::unique_ptr<ui::ComboBox> cboResizeData;
    ui::ControlArray<ui::Label> lblResize{QStringLiteral("lblResize")};
    std::unique_ptr<ui::CheckBox> ckbResizeBgdOnly;
    ui::ControlArray<ui::ComboBox> cboResizeOffset{QStringLiteral("cboResizeOffset")};
    std::unique_ptr<ui::Label> lblNewSize;
    std::unique_ptr<ui::CommandButton> cmdCutBkgd;
    // Panel 5: frame differences.
    std::unique_ptr<ui::PictureBox> picFrameDiff;
    ui::ControlArray<ui::CommandButton> cmdFrameDiff{QStringLiteral("cmdFrameDiff")};
    std::unique_ptr<ui::Label> lblFrameDiffRemarks, lblFrameDiff;

    // ---- state record ----------------------------------------------------------------------------
    clsDIB DIBview, DIBgreyBgd, DIBpatternBgd, DIBplay, DIBplayBgd, DIBwork, DIBwork2;
    clsPal mPal;
    clsPalDither mPalDither;
    QString mExtractFolder;
    bool mSavedMaximized = false;
    int32_t mDesignFilmHeight = 0, mDesignDispWidth = 0, mDesignDispHeight = 0;
    QString mFileSpec, mDisplayName, mFileSizeText;
    int16_t mFrameCount = 0, mCurrentFrame = 0;
    int16_t mRememberedFrame = 0, mRememberedFilmTop = 0;
    int16_t mPlayMode = 0;
    FilmStripGeometry mFilm;
    int32_t mThumbWidth = 0, mThumbHeight = 0;
    int16_t mFilmCells = 4, mFilmFirstFrame = 1;
    int32_t mFilmBackColor = kGIFaniGrey;
    bool mAnyLocalPalette = false, mAnyTransparency = false, mAnyInterlaced = false;
    int16_t mSavedBgdPattern = 0;
    QString mGlobalPaletteText;
    bool mPanelChanged = false, mPaletteChanged = false, mChangesCommitted = false;
    std::vector<int16_t> mGlobalPaletteSnapshot;
    std::vector<int16_t> mLocalPaletteSnapshot; // 1024 entries a frame, frame f at (f - 1) x 1024
    QString mRestoreFile, mBrowserPageFile, mBrowserImageFile;
    bool mKeepFilmStrip = false;
    bool mBusy = false;
    bool mFirstActivation = false;
    bool mCloseAtActivation = false;
    // When the playback tick now running was due (each interval counts from there, so lateness does
    // not add up), and the clock it is read from.
    QElapsedTimer mPlayClock;
    qint64 mTickDue = 0;

    bool HasUnsavedChanges() const { return mPanelChanged || mPaletteChanged || mChangesCommitted; }

    // ---- life cycle and layout of the window itself ------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void picStatusBar_Resize();
    void ShowOperationPanel(int16_t inIndex);
    void FillSettingCombos();
    void ResetEditFlags();
    void CommitChanges();
    void ReadWindowPosition(QString &ioLeft, QString &ioTop, QString &ioWidth, QString &ioHeight,
                            QString &ioWinState);
    void SaveWindowPosition(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight);
    QString ReadExtractFolder();
    void SaveExtractFolder(const QString &inFolder);
    // The window's left and top in twips from the saved texts and the screen (pixels); false when
    // one of the four keys is missing (the window is then centred).
    static bool PositionFromSaved(const QString &inLeft, const QString &inTop, const QString &inWidth,
                                  const QString &inHeight, int32_t inScreenW, int32_t inScreenH,
                                  double inTwipsX, double inTwipsY, int32_t &outLeft, int32_t &outTop);
    // The left or top saved at unload: 0 when below minus half the screen or above half of it.
    static int32_t SavedEdge(int32_t inValue, int32_t inScreenTwips);

    // ---- palette tools and file size -----------------------------------------------------------------
    void cmdPaletteBrightenDarken_Click(int16_t Index);
    void SnapshotPalettes();
    void RestorePaletteSnapshot();
    void ShowCurrentFileSize();
    static uint8_t ScaleChannel(int16_t inValue, float inFactor);

    // ---- opening, lists, information ----------------------------------------------------------------
    bool OpenAnimationFile(const QString &inFileSpec, int16_t inShowMessages);
    void ClearAnimation();
    void DiscardAnimation();
    void FillFrameCombo();
    void cboFrame_Click();
    void cboFrameData_Click();
    void cmdUpDown_Click(int16_t Index);
    void picDispBase_Click();
    void picDisp_Click();
    void ShowFileInfo();
    void ShowFrameCountInfo();
    void RestoreFrameSelection();
    void cmdListDataSummary_Click();
    void AddToMainFileHistory(const QString &inPath);
    // A file of the program's private temporary folder (never put into a recent-file list).
    static bool InTempFolder(const QString &inPath);
    QString InfoOrigFileText(const QString &inBytesWord) const;
    // A count of bytes grouped by thousands ("#,#0").
    static QString GroupedNumber(const QString &inDigits);

    // ---- display and playback ------------------------------------------------------------------------
    void PrepareDisplayBuffers();
    void FitDisplayPicture();
    void DrawCurrentFrame();
    void StretchFrameToDisplay();
    void Timer1_Timer();
    void cboBgdPattern_Click();
    // Starts and stops playback from a panel's Animate and Stop buttons.
    void StartPlayback();
    GIFaniBackdrop Backdrop();

    // ---- film strip ----------------------------------------------------------------------------------
    void LayoutFilmStrip();
    void FitThumbnailSize();
    void DrawFilmStrip(int16_t inFirst);
    void MarkFilmStripSelection(int16_t inFirst);
    void ResetFilmStripScroll();
    void vsbFilm_Change();
    void vsbFilm_Scroll();
    void picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void ClearFilmStripCells();

    // ---- menus and file commands ---------------------------------------------------------------------
    void mnuAnimatedGIFOpen_Click();
    void mnuAnimatedGIFSave_Click();
    void mnuAnimatedGIFExit_Click();
    void mnuFileHistoryGIFani_Click(int16_t Index);
    void mnuInquiry_Click();
    void mnuInquirySub_Click(int16_t Index);
    void mnuHelpSub_Click(int16_t Index);
    void cmdGIFaniOpen_Click() { mnuAnimatedGIFOpen_Click(); }
    void cmdGIFaniSave_Click() { mnuAnimatedGIFSave_Click(); }
    void LoadGIFaniHistoryMenu();
    void AddToGIFaniHistory(const QString &inPath);
    void RepairBeforeSave();
    // The tool-bar pictures: every button normal (-1), or the one under the mouse highlighted
    // (0 Open, 1 Save, 2..4 the palette buttons).
    void HighlightToolButton(int16_t inWhich);
    // Saves the whole animation with its comment; true when written.
    bool SaveWhole(const QString &inFileSpec);

    // ---- main command buttons --------------------------------------------------------------------------
    void cmdGIFaniMain_Click(int16_t Index);
    void StopAnimation();
    void CopyFrameToClipboard();
    void AnimateInBrowser();
    void SuperimposeOrAddBackground();
    // The commands of the panels and exports that come with their own windows.
    void SelectFrameToPaintScreen();
    void ExtractSelectedFrame();
    void ExtractAllFrames();
    void OpenFrameImageEditor();
    void OpenResizePanel();
    void OpenFrameDiffPanel();

    // ---- companions and reloading ------------------------------------------------------------------
    void OpenMinimizePanel();
    void OpenChangeBPP();
    void OpenEditPalette();
    void OpenEditSeriesPanel();
    bool ReloadAnimation(const QString &inFileSpec, bool rebuildBuffers);
    void ResetMinimizeOptions();
    // The command buttons of the panels, their play and stop buttons included.
    void cmdMinimize_Click(int16_t Index);
    void cmdEditImageSeries_Click(int16_t Index);
    void cmdResize_Click(int16_t Index);
    void cmdFrameDiff_Click(int16_t Index);

    // A frame operation that lets events through stops at its next step when the window went, or
    // when a close of it (or of the main window) waits for the code beneath the yield.
    bool WorkStopped() const { return !IsLoaded() || CloseWaiting(); }
    // After a panel's operation stopped part way: the animation back as at the panel's opening (the
    // backup its Undo returns to), while the window is still there; nothing of the run is kept.
    void AbandonPanelWork();

    // ---- Minimize -------------------------------------------------------------------------------------
    bool RunMinimize();
    void ckbMinimizeOption_Click();

    // ---- export of frames to GIF files --------------------------------------------------------------
    bool ExtractFrameToFile(const QString &inPath, int16_t inFrame, bool uniformSize, bool inTransparent);
    bool ExportComposedFrame(const QString &inPath, int16_t inFrame);

    // ---- Resize and background cutting --------------------------------------------------------------
    void ResetResizePanel(bool inEnabled);
    void UpdateResizeOffsetEnabling();
    void ResetResizeOffsets();
    void FillResizeOffsetsForEnlarging();
    void FillResizePreview();
    void cboResizePercent_Click(int16_t Index);
    void ckbResizeBgdOnly_Click();
    void cboResizeOffset_Click(int16_t Index);
    void cboResizeData_Click();
    bool ResizeAnimation();
    bool MapWorkImageToFramePalette(int16_t inFrame);
    void cmdCutBkgd_Click();

    // ---- Edit frame series ----------------------------------------------------------------------------
    // The most frames the series actions let the animation hold.
    static constexpr int16_t kSeriesFrameLimit = 120;
    void cmdEditImageSeriesCopy_Click(int16_t Index);
    void cmdShift_Click(int16_t Index);
    // The size check of an image file before it is inserted or used as a replacement.
    bool LoadIncomingImage(const QString &inFileSpec);
    void RefreshAfterSeriesEdit();
    void OpenFrameSettingsDialog();

    // ---- Modify settings -------------------------------------------------------------------------------
    void OpenModifySettingsPanel();
    void ShowFrameSettings();
    void FillPositionLists();
    void cmdModifySettings_Click(int16_t Index);
    void txbLoops_Change();
    void txbLoops_KeyPress(int16_t &KeyAscii);
    void picFrameTransparentColor_Click();
    void FillFrameDataList();
    QString FrameDataLine(int16_t inFrame) const;

    // ---- hooks for the desktop ------------------------------------------------------------------------
    // The program associated with HTML pages (the desktop's handler), "" when there is none; and
    // the opening of a page with it. Tests replace both.
    static std::function<QString(const QString &inPage)> &BrowserFinder();
    static std::function<bool(const QString &inProgram, const QString &inPage)> &BrowserOpener();

private:
    void buildControls();
    void buildPanels();
    // The controls of the Minimize, Resize and frame-difference panels, made by buildPanels.
    void buildMinimizeControls();
    void buildResizeControls();
    void buildFrameDiffControls();
    // Reads the animation back from the intermediate file after a resize or a cut.
    bool ReloadThroughIntermediary();
    void connectHandlers();
    void makeToolPictures();
    void ModifySettingsSet();
    void ModifySettingsUndo();
    void ModifySettingsClose();
    void ApplyToFrame(int16_t inFrame, int32_t inItem, int16_t inDelay, uint8_t inDisposal, int16_t inLeft,
                      int16_t inTop, bool inInterlaced, bool inSortedWanted);
    void RemoveGlobalPaletteIfUnused();
    void PanelPlay(ui::ControlArray<ui::CommandButton> &inButtons, int16_t inAnimate, int16_t inStop,
                   bool inPlay);
    int16_t ListFrame() const { return int16_t(cboFrame.ListIndex() + 1); }
    int32_t FilmClientWidth() const;
    int32_t FilmClientHeight() const;
    bool mSettingFilmScroll = false;
};

// The palette size of a colour count: 256 above 128, 128 above 64, 64 above 32, 32 above 16, 16 from
// 9 to 16, 8 from 5 to 8, 4 for 3 and 4, 2 below 3 (also written into outSize).
int16_t PaletteSizeForColorCount(int32_t inCount, int16_t &outSize);
