#pragma once
// The icon editor window: six icon containers beside an editing area in which the current
// container's icon is edited on a magnified canvas with a grid, its 1:1 previews and mask, an undo
// history of twelve snapshots, the icons panel with its drop targets, the side panels and the File
// menu that opens icon and cursor files into the containers.
//
// Pictures: the editing planes picImage (colour, black where transparent), picMask (AND mask, white
// transparent) and their composite PicIcon on grey &HC0C0C0, picAlpha (the alpha plane as greys)
// and picUndo (the undo strip); per container picPanelImage, picPanelMask, picPanelIcon and the
// thumbnail picPanelShow. Everything is drawn through the raster layer; nothing smooths a pixel.
//
// The members of the operations that later work fills (tools, region, Edit menu, colour panel,
// toolbar, settings, saving) are declared here under their names and kept in
// frmQvIconEdit_Pending.cpp.
#include "codecs/clsICO.h"
#include "icon/IIconMultiTarget.h"
#include "icon/IconContainer.h"
#include "icon/IconEditExtractTarget.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/HScrollBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Timer.h"
#include "platform/ui/VScrollBar.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Screen pixels per icon pixel on the canvas: 1, 3, 4, 5, 6, 7, 8, 10, 12, 15 or 16.
extern int16_t gIconCellSize;

class frmQvIconEdit : public ui::Form, public IIconMultiTarget {
public:
    frmQvIconEdit();
    ~frmQvIconEdit() override;

    static constexpr int kContainers = 6;
    static constexpr int32_t kGrey = 0xC0C0C0;

    // ---- grid styles (GridStyle) -----------------------------------------------------------------
    static constexpr int32_t kGridLight = 0x606060;
    static constexpr int32_t kGridDark = 0;
    static constexpr int32_t kGridDotted = 0x800000;
    static constexpr int32_t kGridHatchGray = -1;
    static constexpr int32_t kGridHatchBlue = -2;
    static constexpr int32_t kGridHatchTurquoise = -3;
    static constexpr int32_t kGridNone = 0xC0C0C0;

    // ---- menus ----------------------------------------------------------------------------------
    ui::Menu mnuFile;
    ui::ControlArray<ui::Menu> mnuFileSub{QStringLiteral("mnuFileSub")};
    ui::ControlArray<ui::Menu> mnuFileNewSub{QStringLiteral("mnuFileNewSub")};
    ui::ControlArray<ui::Menu> mnuFileSubImportSub{QStringLiteral("mnuFileSubImportSub")};
    ui::ControlArray<ui::Menu> mnuFileExportSub{QStringLiteral("mnuFileExportSub")};
    ui::ControlArray<ui::Menu> mnuFileMultiSub{QStringLiteral("mnuFileMultiSub")};
    ui::ControlArray<ui::Menu> mnuFileSubPrintSub{QStringLiteral("mnuFileSubPrintSub")};
    ui::ControlArray<ui::Menu> mnuFileHistoryIconEditor{QStringLiteral("mnuFileHistoryIconEditor")};
    ui::Menu mnuFileExitSep;
    ui::Menu mnuFileExit;
    ui::Menu mnuOptions;
    ui::ControlArray<ui::Menu> mnuOptionsSub{QStringLiteral("mnuOptionsSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSubGrid{QStringLiteral("mnuOptionsSubGrid")};
    ui::ControlArray<ui::Menu> mnuOptionsStartScreenSub{QStringLiteral("mnuOptionsStartScreenSub")};
    ui::Menu mnuPalette;
    ui::ControlArray<ui::Menu> mnuPaletteSub{QStringLiteral("mnuPaletteSub")};
    ui::Menu mnuToolBox;
    ui::ControlArray<ui::Menu> mnuToolboxSub{QStringLiteral("mnuToolboxSub")};
    ui::Menu mnuPopUp;
    ui::ControlArray<ui::Menu> mnuPopUpSub{QStringLiteral("mnuPopUpSub")};

    // ---- strips, columns and status bars ---------------------------------------------------------
    ui::ControlArray<ui::PictureBox> picToolbar{QStringLiteral("picToolbar")};
    ui::ControlArray<ui::PictureBox> picStatusBar{QStringLiteral("picStatusBar")};
    ui::PictureBox picContainerLeft, picContainerMiddle, picContainerRight;
    ui::ControlArray<ui::PictureBox> picStatusPanel{QStringLiteral("picStatusPanel")};
    ui::ControlArray<ui::Label> lblStatusPanel{QStringLiteral("lblStatusPanel")};
    ui::Image imgAlphaOnStatusPanel;
    ui::PictureBox picProgressContainer, picProgress;
    ui::ControlArray<ui::Label> lblDispXY{QStringLiteral("lblDispXY")};
    ui::Label lblMix, lblForExtendedFrame;

    // ---- icons panel ----------------------------------------------------------------------------
    ui::ControlArray<ui::PictureBox> picPanelShowContainer{QStringLiteral("picPanelShowContainer")};
    ui::ControlArray<ui::PictureBox> picPanelShow{QStringLiteral("picPanelShow")};
    ui::ControlArray<ui::Label> lblPanelIcon{QStringLiteral("lblPanelIcon")};
    ui::ControlArray<ui::PictureBox> picPanelImage{QStringLiteral("picPanelImage")};
    ui::ControlArray<ui::PictureBox> picPanelMask{QStringLiteral("picPanelMask")};
    ui::ControlArray<ui::PictureBox> picPanelIcon{QStringLiteral("picPanelIcon")};

    // ---- middle column: previews and side panels ---------------------------------------------------
    ui::PictureBox picMaskBase, picIconBase;
    ui::PictureBox picMask, PicIcon;
    ui::HScrollBar hsrIcon;
    ui::VScrollBar vsrIcon;
    ui::ControlArray<ui::PictureBox> imgUpdIconsPanel{QStringLiteral("imgUpdIconsPanel")};
    ui::PictureBox picFraContainer;
    ui::ControlArray<ui::Frame> fraPanel{QStringLiteral("fraPanel")};
    ui::ControlArray<ui::ComboBox> cboCursorHotSpot{QStringLiteral("cboCursorHotSpot")};
    ui::ComboBox cboPanelNum;
    ui::PictureBox picIconsListBase, picIconsList;

    // ---- the strip beside the canvas ---------------------------------------------------------------
    ui::PictureBox picAlphaHoldViewContainer;
    ui::CommandButton cmdAlphaHoldView, cmdScreenColor;
    ui::PictureBox picOptEnlargeContainer;
    ui::ControlArray<ui::OptionButton> optEnlarge{QStringLiteral("optEnlarge")};
    ui::ControlArray<ui::CommandButton> cmdMoveTo{QStringLiteral("cmdMoveTo")};

    // ---- canvas column -----------------------------------------------------------------------------
    ui::ControlArray<ui::Frame> fraTools{QStringLiteral("fraTools")};
    // The tool box: tools 0..11 and Clear Tools (12), with the highlight frame of the chosen one.
    ui::ControlArray<ui::Image> imgTool{QStringLiteral("imgTool")};
    std::unique_ptr<ui::Shape> shpGeneral;
    ui::ControlArray<ui::PictureBox> picDispContainer{QStringLiteral("picDispContainer")};
    ui::PictureBox picDisp;
    ui::VScrollBar vsrDisp;
    ui::HScrollBar hsrDisp;

    // ---- hidden planes and buffers -----------------------------------------------------------------
    ui::PictureBox picImage, picAlpha, picUndo, picTemp, picTemp2, picAuto;
    ui::ControlArray<ui::PictureBox> picTile{QStringLiteral("picTile")};
    ui::ControlArray<ui::PictureBox> picTileSource{QStringLiteral("picTileSource")};
    ui::PictureBox picImageRegion, picMaskRegion, picAlphaRegion;
    ui::ControlArray<ui::PictureBox> picANIContainer{QStringLiteral("picANIContainer")};

    // ---- the side panels' lists filled at load (their panels' operations use them) ----------------
    // The colour to use, shown as its back colour.
    ui::PictureBox picColorToUse;
    ui::ComboBox cboIntervalColor, cboBrushSize, cboLeftMargin, cboTopMargin, cboPrintSize;
    ui::ComboBox cboRotateImageAngle;
    ui::HScrollBar hsrRotateImageAngle;
    ui::ComboBox cboButtonizePattern, cboSphere;
    ui::ControlArray<ui::ComboBox> cboCast{QStringLiteral("cboCast")};
    ui::HScrollBar hsrCast;
    ui::ComboBox cboConfineColors, cboBrightnessOverall;
    ui::ControlArray<ui::ComboBox> cboBrightness{QStringLiteral("cboBrightness")};
    ui::ComboBox cboSharpenSoften;
    ui::ControlArray<ui::ComboBox> cboGradientAngle{QStringLiteral("cboGradientAngle")};
    ui::ComboBox cboDisabledBtnCutoff;
    ui::ControlArray<ui::ComboBox> cboANI{QStringLiteral("cboANI")};
    // Controls that opening a side panel prepares.
    ui::CheckBox ckbRotateApplyCutOff;
    ui::ComboBox cboRotateAlphaCutoff;
    ui::CommandButton cmdEditAlphaChannel;
    ui::PictureBox picCircleBorderColor;
    ui::ControlArray<ui::OptionButton> optCircleBorder{QStringLiteral("optCircleBorder")};
    ui::ComboBox cboResizeIcon;
    ui::CheckBox ckbResizeIconUseGFIplus;
    ui::CommandButton cmdShowHotspot;
    // Scratch planes of the operations and the region.
    ui::PictureBox picImageSnap, picMaskSnap, picImageTemp, picMaskTemp;
    // The kinds and the byte buffer of the panels, reset by every panel change.
    int16_t ShadeEffectKind = 0;
    int16_t IconsListKind = 0;
    std::vector<uint8_t> FileByteBuffer{0};
    // The region marquee and the animated-cursor test.
    ui::Timer Timer1, Timer2;

    // ---- the document model --------------------------------------------------------------------
    std::array<IconContainer, kContainers> Containers{};
    int16_t CurrentContainer = 0;
    std::array<Array2D<uint8_t>, kContainers> StoredAlpha;
    std::array<Array2D<uint8_t>, kContainers> WorkingAlpha;
    int32_t GridStyle = kGridLight;

    // ---- window state --------------------------------------------------------------------------
    bool IgnoreEvents = false;
    bool FirstActivation = false;
    int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    int32_t ScreenPixelWidth = 0, ScreenPixelHeight = 0;
    bool LargeLayout = false;
    int32_t DefaultWidth = 12015, DefaultHeight = 9135;
    int32_t MinWidth = 0, MinHeight = 0;
    int32_t StatusPanelsWidth = 0;
    int32_t CanvasColumnBaseWidth = 0;
    QString LastFolder, DesktopFolder, LastFileSpec, LastIconFile;
    QString InvalidFileMessage;
    bool SaveCancelled = false;
    // The last save command wrote its file.
    bool LastSaveWritten = false;
    bool HotspotBlinking = false;
    // The window's size in the last session (twips) and whether it was maximised.
    int32_t LastSessionWidth = 0, LastSessionHeight = 0;
    bool LastSessionMaximized = false;
    int32_t ColorToUse = 0x0000FF;
    // The region and tool state that the tools of later work set; the display reads and resets them.
    bool RegionExists = false, RegionPlaced = false, RegionIsPasted = false, RegionTransformed = false,
         RegionIsText = false, RegionIsTransparent = false;
    bool IsPainting = false, IsErasing = false, IsRestoring = false, IsRegionPressed = false;
    int32_t IconRectX1 = 0, IconRectY1 = 0, IconRectX2 = 0, IconRectY2 = 0;
    int32_t RegionLeft = 0, RegionRight = 0, RegionTop = 0, RegionBottom = 0;
    bool IsResizingRegionEdge = false;
    // The icon cells under the pointer at the last event and last handled by a press or move.
    int32_t PointerPixelX = 0, PointerPixelY = 0, LastPixelX = -1, LastPixelY = -1;
    // The shape tools' rubber band (canvas pixels) and the oval worked out from a box.
    float ShapeCanvasX1 = 0, ShapeCanvasY1 = 0, ShapeCanvasX2 = 0, ShapeCanvasY2 = 0;
    float OvalCenterX = 0, OvalCenterY = 0, OvalRadius = 0, OvalAspect = 0;
    // The undo history of the editing area: at most twelve snapshots of 3w x h pixels.
    std::vector<gdi::PicturePtr> UndoList, RedoList;
    // The icon file last summarised.
    ICONDIR IcoInfoHeader{};
    std::vector<ICONDIRENTRY> IcoInfoEntries;
    ICONDIR CurInfoHeader{};
    std::vector<ICONDIRENTRY> CurInfoEntries;
    clsICO ICO;

    // ---- life cycle (start-up, activation, closing) -------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void mnuFileExit_Click();
    bool ConfirmExitEditor(const QString &inQuestion = QString());
    QString GetSpecialFolderPath(int32_t inFolder);
    // The lines "Icon Seq n    file" of the unsaved containers, and "is" or "are".
    QString UnsavedContainerLines(int &outCount) const;

    // ---- layout ---------------------------------------------------------------------------------
    void picStatusBar_Resize(int16_t Index);
    void picToolbar_Resize(int16_t Index);
    void picContainerLeft_Resize();
    void picContainerMiddle_Resize();
    void picContainerRight_Resize();
    void picDispContainer_Resize(int16_t Index);
    void picDispContainer_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void InitPictureBoxes();
    void RefreshCanvas();
    void CentreCanvas();

    // ---- document model and alpha arrays -------------------------------------------------------
    void ClearContainer();
    void ResetToEmptyContainer();
    void SetEditingSize(int32_t w, int32_t h);
    void ResetContainerPictures(int32_t w, int32_t h);
    void ComposeIcon();
    void StoreEditingToContainer();
    void RebuildContainerIcon();
    void SetEditingContainer();
    void CentreEditingPlanes();
    static bool IsIconSizeInvalid(int32_t w, int32_t h);
    bool ClipboardHasNoPicture();
    static bool PictureIsLarger(ui::PictureBox &a, ui::PictureBox &b);
    bool CurrentIconIsModified();
    int16_t AskSaveCurrentIcon(const QString &inDetail);
    int16_t FindContainerByMultiFile(const QString &inPath);
    QString ShowOpenFileDialog(int32_t inOwner, const QString &inFilter, const QString &inFileName);
    bool InitAlphaArrays();
    bool CopyGlobalAlphaToContainer();
    bool CopyStoredAlphaToWorking();
    bool CopyWorkingAlphaToStored();
    bool CopyWorkingAlphaToGlobal();
    bool AlphaPlaneToArray();
    void RebuildAlphaPlane();
    void HasMatchingAlphaArray(bool &outResult);
    void copyAlphaBytes(int32_t inRef, Array2D<uint8_t> &inArray) override;

    // ---- canvas display -------------------------------------------------------------------------
    void ComputeZoomFactor();
    void LayoutCanvasArea();
    void UpdateCanvasScrollBars();
    void SetCanvasScrollRanges();
    void SetPreviewScrollRanges();
    void ShowEmptyCanvas();
    void FitCanvasToIcon();
    void MagnifyIcon();
    void DrawGridOverlay();
    void DrawGridLines();
    void BuildGridPicture();
    void UpdateStatusBar();
    void ClearStatusPanels();
    void ShowPixelInfoLabels(bool inVisible);
    void FlashAlphaIndicator();
    void BlinkHotspotPixel(int32_t x, int32_t y);
    void ResetToolState();
    void ChoosePaletteForIcon();
    bool StretchbltPic(ui::PictureBox &inSource, ui::PictureBox &inDest, bool inHalftone);
    void optEnlarge_Click(int16_t Index);
    void cmdMoveTo_Click(int16_t Index);
    void vsrDisp_Change();
    void hsrDisp_Change();
    void vsrIcon_Change();
    void hsrIcon_Change();

    // ---- icons panel ----------------------------------------------------------------------------
    void picPanelShow_Click(int16_t Index) override;
    void picPanelShowContainer_Click(int16_t Index);
    void picPanelShow_DblClick(int16_t Index);
    void LoadFromMultiIcon(const QString &inFileSpec, int16_t inPanelRef) override;
    void LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef);
    int16_t CountOccupiedContainers();
    void CommitEditsToContainer();
    void ReloadFromContainer();
    void imgUpdIconsPanel_Click(int16_t Index);
    void picPanelShow_OLEDragOver(int16_t Index, const QStringList &Data, int32_t &Effect);
    void picPanelShow_OLEDragDrop(int16_t Index, const QStringList &Data, int32_t &Effect);
    void EnablePopupMenuItems();
    void mnuPopUpSub_Click(int16_t Index);
    void picDispContainer_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void HighlightContainerNumber(int16_t inCurrent);
    void DrawBoxBorder(ui::PictureBox &inBox, int32_t inColor);

    // ---- undo and redo --------------------------------------------------------------------------
    void ClearUndoHistory();
    void ClearRedoList();
    void SaveUndoSnapshot();
    void UndoToSnapshot(int16_t inIndex, bool inClearRedo);
    void RedoSnapshot();

    // ---- side panels -----------------------------------------------------------------------------
    void ShowPanel(int16_t inPanel);
    void StartSuccessiveLoading();
    void ReloadEditingFromContainer();
    // The panel now shown, -1 before the first.
    int16_t ShownPanel() const;

    // ---- File menu, opening, recent files, the multi-item chooser ----------------------------------
    void mnuFile_Click();
    void mnuFileSub_Click(int16_t Index);
    void mnuFileMultiSub_Click(int16_t Index);
    void OpenIconOrCursorFile();
    bool LoadIconFile(const QString &inFileSpec, bool inShowMessages, bool inToMultiItemWindow,
                      int16_t inKind, bool inAddToHistory);
    bool LoadCursorFile(const QString &inFileSpec, bool inShowMessages);
    void RemindIconHasAlpha();
    void RemindTransparentAreaIfBitmap();
    void LoadIconFileHistory();
    void AddToIconFileHistory(const QString &inFileSpec);
    void mnuFileHistoryIconEditor_Click(int16_t Index);
    void ShowMultiItemFileWindow(const QString &inFileSpec);
    void ShowNewMultiIconWindow();
    void ShowGenerateMultiItemsWindow();

    // ---- tool selection and the canvas tools ----------------------------------------------------------
    static constexpr int16_t kToolPaint = 0, kToolErase = 1, kToolFill = 2, kToolReplace = 3,
                             kToolRestore = 4, kToolLine = 5, kToolRect = 6, kToolFilledRect = 7,
                             kToolOval = 8, kToolFilledOval = 9, kToolRegion = 10, kToolPicker = 11,
                             kToolClear = 12;
    void imgTool_Click(int16_t Index);
    void mnuToolBox_Click();
    void mnuToolboxSub_Click(int16_t Index);
    void ToggleTool(ui::Menu &inItem, ui::Image &inImage, int16_t inIndex);
    void HighlightToolButton(ui::Image &inImage);
    bool IsToolSelected();
    // The index of the tool image that shows selected, -1 for none.
    int16_t CurrentTool();
    void SetCanvasPointer(float X, float Y);
    void picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void SnapToCanvasGrid(float x, float y, int16_t mode, float &outX, float &outY);
    void ConstrainToSquare();
    void DrawLinePreview();
    void DrawBoxPreview();
    float ComputeOvalFromBox(float &x1, float &y1, float &x2, float &y2);
    void FillToolAt(int32_t x, int32_t y, bool inTransparent);
    void ReplaceColorToolAt(int32_t x, int32_t y, bool inTransparent);
    void DrawShapeOnPlanes(int16_t inTool);

    // ---- saving a single-icon file --------------------------------------------------------------------
    bool SaveIconFile(const QString &inFileSpec);
    bool SaveCursorFile(const QString &inFileSpec, int16_t inX, int16_t inY);
    void InitNewIconRecord(int32_t w, int32_t h);

    // ---- settings -----------------------------------------------------------------------------------
    void LoadEditorOptions();
    void SaveEditorOptions();
    QString ReadLastFolder();
    void SaveLastFolder(const QString &inFolder);
    void ReadWindowPosition(QString &ioLeft, QString &ioTop, QString &ioWidth, QString &ioHeight,
                            QString &ioState);
    void SaveWindowPosition(float inLeft, float inTop, float inWidth, float inHeight);
    // The stored placement checked against the screen, at load; the Starting Screen choice at the
    // first activation.
    void PlaceWindowFromSettings();
    void ApplyStartingScreen();

    // ---- members of later work (frmQvIconEdit_Pending.cpp) -------------------------------------------
    void UpdateToolbarState();
    void DeselectAllTools();
    void ShowToolsFrame(bool inShow);
    void EndRegion();
    void DrawRegionFrame();
    void mnuPaletteSub_Click(int16_t Index);
    void imgGetColorChart_Click(int16_t Index);
    void mnuInquirySub_Click(int16_t Index);
    void SaveCurrentIconAs(int16_t inMode);
    void SaveCurrentIcon();
    // False when the icon cannot be drawn (its alpha array does not fit it); the box is then empty.
    bool RenderIconOnColor(ui::PictureBox &inBox, int32_t inColor);
    bool SaveAsBitmap(ui::PictureBox &inBox, const QString &inFileSpec, bool in32BPP);
    void mnuFileNewSub_Click(int16_t Index);
    void ClearIconsList();
    void SetDefaultOptions();
    void BeginShiftImage();
    void cmdShowHotspot_Click();
    void ApplyGridChoice();

private:
    // Side panel i (the panels are made on first use, all nineteen at once).
    ui::Frame &panelFrame(int16_t i);
    static ui::PictureBox &AddCanvasRooms(ui::ControlArray<ui::PictureBox> &rooms, ui::PictureBox &column);
    void buildMenus();
    void buildControls();
    void connectHandlers();
    // The planes and records of a decoded file, held apart until the decode succeeded.
    struct DecodedIcon;
    bool CommitDecodedIcon(DecodedIcon &d, bool inShowMessages);
    // Waits about ms milliseconds while the window keeps handling events.
    static void WaitMs(int ms);
    void FillPanelLists();
    void buildTools();
    void paintBrushSquare(int32_t col, int32_t row, bool inErase);
    void restorePixel(int32_t col, int32_t row);
    void fillNewPlanes(int32_t w, int32_t h);

    int16_t shownPanel_ = -1;
    IconEditExtractTarget extractTarget_{this};
};
