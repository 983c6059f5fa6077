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
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "dialogs/text/ITextHandOver.h"
#include "icon/HotspotBlink.h"
#include "icon/anicursor/IAniFrameServices.h"
#include "icon/editor/IconContainer.h"
#include "icon/editor/IconEditExtractTarget.h"
#include "icon/iconfiles/IIconMultiTarget.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/CoalescedWork.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/HeldAnswer.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Screen pixels per icon pixel on the canvas: 1, 3, 4, 5, 6, 7, 8, 10, 12, 15 or 16.
extern int16_t gIconCellSize;

namespace ui {
class Printer;
}

class frmQvIconEdit : public ui::Form, public IIconMultiTarget, public ITextHandOver {
public:
    frmQvIconEdit();
    ~frmQvIconEdit() override;

    static constexpr int kContainers = 6;
    static constexpr int kFilmCell = 50; // the height of a cell of the animated cursor's film strip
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
    // The wheel over the canvas and over the preview, their views and their bars.
    ui::WheelScroll canvasWheel{&hsrDisp, &vsrDisp, [this](Qt::Orientation o) {
                                    return o == Qt::Horizontal ? picDispContainer(1).Width()
                                                               : picDispContainer(1).Height();
                                }};
    ui::WheelScroll previewWheel{&hsrIcon, &vsrIcon, [this](Qt::Orientation o) {
                                     return o == Qt::Horizontal ? picIconBase.Width() : picIconBase.Height();
                                 }};

    // ---- hidden planes and buffers -----------------------------------------------------------------
    ui::PictureBox picImage, picAlpha, picUndo, picTemp, picTemp2, picAuto;
    ui::ControlArray<ui::PictureBox> picTile{QStringLiteral("picTile")};
    ui::ControlArray<ui::PictureBox> picTileSource{QStringLiteral("picTileSource")};
    ui::PictureBox picImageRegion, picMaskRegion, picAlphaRegion;
    ui::ControlArray<ui::PictureBox> picANIContainer{QStringLiteral("picANIContainer")};

    // ---- the side panels' lists filled at load (their panels' operations use them) ----------------
    // The colour panel's six frames (0..3 the palette sub-frames, 4 "Brush", 5 "Color") and the
    // mixer frame of sub-frame 1.
    ui::ControlArray<ui::Frame> fraOfColorPanel{QStringLiteral("fraOfColorPanel")};
    ui::Frame fraColorMixer{colourFrame(1), QStringLiteral("fraColorMixer")};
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
    HotspotBlink CursorHotspotBlink; // of the "Save as cursor" panel
    // The window's size in the last session (twips) and whether it was maximised.
    int32_t LastSessionWidth = 0, LastSessionHeight = 0;
    bool LastSessionMaximized = false;
    int32_t ColorToUse = 0x0000FF;
    // The region and tool state that the tools of later work set; the display reads and resets them.
    bool RegionExists = false, RegionPlaced = false, RegionIsPasted = false, RegionTransformed = false,
         RegionIsText = false, RegionIsTransparent = false;
    bool IsPainting = false, IsErasing = false, IsRestoring = false, IsRegionPressed = false;
    // The region's (and the pixel tools' working) rectangle in icon pixels, inclusive, and its
    // edges on the canvas (grid lines, canvas pixels).
    float IconRectX1 = 0, IconRectY1 = 0, IconRectX2 = 0, IconRectY2 = 0;
    float RegionLeft = 0, RegionRight = 0, RegionTop = 0, RegionBottom = 0;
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
    // Set while a command unloads the editor after ConfirmExitEditor has listed the unsaved icons
    // and the user agreed to leave them: the closing question is not asked a second time.
    bool ExitConfirmed = false;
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
    // The question of the one place that puts a file's icon in the current container's place
    // (CommitDecodedIcon, whichever road brought the file: the menu, a drop, a hand-over of the
    // extraction or multi-item windows): true when nothing there is changed or unsaved, or when the
    // command running now has had its answer to AskSaveCurrentIcon (No, or a save that was written)
    // for this very icon already, so that a road that asked before its open dialog is not asked
    // twice and a road that asked nothing cannot skip it; otherwise it asks. False, with
    // ReplaceRefused set, when the icon stays.
    bool MayReplaceCurrentIcon();
    // The last load (LoadIconFile, LoadCursorFile) was refused at that question: nothing failed.
    bool ReplaceRefused = false;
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
    // Before the editor asks whether it may leave or replace the icon: a stroke, shape or region
    // drag still held on the canvas is finished as its release would finish it (so it is in the
    // icon, its undo and its container's Changed). The button may still be held: its later motions
    // and its release are dropped, and the next press starts anew. False when none was in flight.
    // The tool's reset (ResetToolState, DeselectAllTools, EndRegion) and the File, Edit and Inquiry
    // commands finish it first in the same way, and so does a motion whose button went up without
    // the release reaching the canvas (a window that opened meanwhile took it).
    bool FinishStrokeInFlight();
    void SnapToCanvasGrid(float x, float y, int16_t mode, float &outX, float &outY);
    void ConstrainToSquare();
    void DrawLinePreview();
    void DrawBoxPreview();
    // The rubber band of the shape being dragged (Line, the boxes and ovals) on the cleared canvas.
    void DrawShapePreview();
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

    // ==== colour panel, palettes, operation panels and turns (the colours and operations work) ====
    // The panels' re-entry guard and the shades panel's mode under their working names.
    bool &PanelBusy = IgnoreEvents;
    int16_t &ShadeMode = ShadeEffectKind;

    // ---- operation panels: Proceed, Cancel and the Effects menu ----------------------------------
    // cmdProceed exists for 2, 3, 4, 5, 7, 8..15, 17 and 18; cmdCancel for every panel but 0 and 6,
    // and cmdCancel(0) is panel 6's Close.
    ui::ControlArray<ui::CommandButton> cmdProceed{QStringLiteral("cmdProceed")};
    ui::ControlArray<ui::CommandButton> cmdCancel{QStringLiteral("cmdCancel")};
    ui::Menu mnuEffects{*this, QStringLiteral("mnuEffects")};
    ui::ControlArray<ui::Menu> mnuEffectsSub{QStringLiteral("mnuEffectsSub")};
    ui::ControlArray<ui::Menu> mnuEffectsSub3{QStringLiteral("mnuEffectsSub3")};
    // The samples and labels that the effects panels prepare.
    ui::PictureBox picEffectsSample{panelFrame(14), QStringLiteral("picEffectsSample")};
    ui::PictureBox picBrightness{panelFrame(12), QStringLiteral("picBrightness")};
    ui::ControlArray<ui::Label> lblBrightness{QStringLiteral("lblBrightness")};
    ui::PictureBox picSharpenSoften{panelFrame(13), QStringLiteral("picSharpenSoften")};
    ui::Label lblSharpenSoften{panelFrame(13), QStringLiteral("lblSharpenSoften")};
    ui::CheckBox ckbUseSelectedColor{panelFrame(14), QStringLiteral("ckbUseSelectedColor")};
    int32_t SampleScaleX = 15, SampleScaleY = 15;
    void mnuEffects_Click();
    void mnuEffectsSub_Click(int16_t Index);
    void cmdProceed_Click(int16_t Index);
    void cmdCancel_Click(int16_t Index);
    void CommitPanelImage();
    void PrepareSamplePicture(ui::PictureBox &sample, ui::Label &label);
    void DrawIconOnSample(ui::PictureBox &sample);

    // ---- colour panel: colour to use, sub-frames, report, colour dialog ---------------------------
    ui::ControlArray<ui::PictureBox> imgGetColorChart{QStringLiteral("imgGetColorChart")};
    ui::PictureBox imgPopColorChart{colourFrame(1), QStringLiteral("imgPopColorChart")};
    void TakeColor(int32_t inColor);
    void picColorToUse_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void imgPopColorChart_Click();
    void mnuPalette_Click();
    // The colour report's text for a colour.
    static QString ColorReportText(int32_t c);

    // ---- colour charts ----------------------------------------------------------------------------
    ui::ControlArray<ui::PictureBox> picColorChart{QStringLiteral("picColorChart")};
    std::array<int32_t, 48> MainChartColors{};
    struct ChartEntry {
        int32_t Color = 0;
        QString Name;
    };
    std::array<ChartEntry, 16> Chart16Colors{};
    void CreateColorChart256();
    void CreateColorChart16();
    void picColorChart_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picColorChart_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);

    // ---- RGB mixer and mix gradient -------------------------------------------------------------
    ui::ControlArray<ui::HScrollBar> HsrRGB{QStringLiteral("HsrRGB")};
    ui::ControlArray<ui::PictureBox> PicRGB{QStringLiteral("PicRGB")};
    ui::ControlArray<ui::Label> lblRGB{QStringLiteral("lblRGB")};
    ui::PictureBox PicRGBMix{fraColorMixer, QStringLiteral("PicRGBMix")};
    ui::ControlArray<ui::CommandButton> cmdAdjMix{QStringLiteral("cmdAdjMix")};
    ui::PictureBox picMixGradient{fraColorMixer, QStringLiteral("picMixGradient")};
    std::unique_ptr<ui::Shape> shpMix, shpRGBMix;
    void MixerRefresh(int16_t inRepaint);
    void HsrRGB_Change(int16_t Index);
    void HsrRGB_Scroll(int16_t Index);
    void cmdAdjMix_Click(int16_t Index);
    void cboIntervalColor_Click();
    void PicRGB_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void PicRGBMix_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void PicRGBMix_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void fraColorMixer_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void DrawMixGradient();

    // ---- direct entry of a colour value ------------------------------------------------------------
    bool DirectEntryIsHex = true;
    ui::CheckBox ckbAsHexColorValue{colourFrame(3), QStringLiteral("ckbAsHexColorValue")};
    ui::TextBox txbDirectEntryColorValue{colourFrame(3), QStringLiteral("txbDirectEntryColorValue")};
    ui::ControlArray<ui::Label> lblGeneral{QStringLiteral("lblGeneral")};
    ui::Label lblRGBDirectEntry{colourFrame(3), QStringLiteral("lblRGBDirectEntry")};
    ui::CommandButton cmdDirectEntryColorValue{colourFrame(3), QStringLiteral("cmdDirectEntryColorValue")};
    void ckbAsHexColorValue_Click();
    void txbDirectEntryColorValue_Change();
    void txbDirectEntryColorValue_KeyPress(int16_t &KeyAscii);
    void cmdDirectEntryColorValue_Click();
    // The value of an entry text in the given mode; false when the text is not a number of it.
    static bool ParseDirectEntry(const QString &inText, bool inHex, int64_t &outValue);

    // ---- custom 256-colour palette and palette files --------------------------------------------
    struct PaletteRGB {
        int16_t R = 0, G = 0, B = 0;
    };
    std::array<PaletteRGB, 256> CustomPaletteRGB{};
    ui::PictureBox picCustomPalette{colourFrame(2), QStringLiteral("picCustomPalette")};
    ui::ControlArray<ui::PictureBox> imgPalette_PAL{QStringLiteral("imgPalette_PAL")};
    ui::Label lblCustomPaletteFileName{colourFrame(2), QStringLiteral("lblCustomPaletteFileName")};
    void imgPalette_PAL_Click(int16_t Index);
    void picCustomPalette_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picCustomPalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void DrawCustomPalette();
    static int32_t CountFileLines(const QString &inPath);
    // The colour of a palette entry, each component held to 0..255.
    static int32_t PaletteEntryColor(const PaletteRGB &e);
    // Reads a palette file by the rules of the palette panel; false (table untouched) when the
    // header is refused or the file cannot be read whole.
    static bool ReadPaletteFile(const QString &inPath, std::array<PaletteRGB, 256> &outTable,
                                bool &outHeaderOk);
    static bool WritePaletteFile(const QString &inPath, const std::array<PaletteRGB, 256> &inTable);

    // ---- flips and turns by 90 degrees ---------------------------------------------------------
    ui::Menu mnuRotate{*this, QStringLiteral("mnuRotate")};
    ui::ControlArray<ui::Menu> mnuRotateSub{QStringLiteral("mnuRotateSub")};
    void mnuRotate_Click();
    void mnuRotateSub_Click(int16_t Index);
    void RotateFlipHoriz();
    void RotateFlipVertical();
    void RotateLeft();
    void RotateRight();
    // kind 0 mirror left-right, 1 top-bottom, 2 turn left, 3 turn right.
    static void TransformPlane(ui::PictureBox &inSource, ui::PictureBox &ioTarget, int16_t kind);
    // The floating region when there is one, otherwise the whole icon, with one undo snapshot; a
    // failure shows the error box headed inName.
    void TransformRegionOrIcon(int16_t kind, const QString &inName);
    void TransformWholeIcon(int16_t kind);
    // The region buffers mirrored or turned; the region keeps floating at its top-left corner.
    void TransformRegion(int16_t kind);

    // ---- rotation at any angle -------------------------------------------------------------------
    ui::ControlArray<ui::CommandButton> cmdRotateImage{QStringLiteral("cmdRotateImage")};
    ui::CheckBox ckbRotateImageAntiAlias{panelFrame(4), QStringLiteral("ckbRotateImageAntiAlias")};
    ui::CheckBox ckbRotateImageCenterImage{panelFrame(4), QStringLiteral("ckbRotateImageCenterImage")};
    ui::PictureBox picRotateImageSample{panelFrame(4), QStringLiteral("picRotateImageSample")};
    ui::ControlArray<ui::Label> lblRotateImageSample{QStringLiteral("lblRotateImageSample")};
    void OpenRotatePanel();
    void cmdRotateImage_Click(int16_t Index);
    void cboRotateImageAngle_Click();
    void hsrRotateImageAngle_Change();
    void hsrRotateImageAngle_Scroll();
    void DrawRotatePreview();
    void RotateAnyAngle();
    // Rotates a plane and the icon's mask by inAngle degrees (anticlockwise for positive angles)
    // into the destination pictures, through the two d x d work pictures, which it empties.
    void RotateImageEngine(ui::PictureBox &inSrc, ui::PictureBox &inSrcMask, ui::PictureBox &outDest,
                           ui::PictureBox &outDestMask, ui::PictureBox &ioWork, ui::PictureBox &ioWorkMask,
                           int32_t inAngle, bool inAntiAlias, bool inAlphaPlane, bool inCentre);
    // The engine's work size for a w x h source.
    static int32_t RotateWorkSize(int32_t w, int32_t h);

    // ---- the Alpha menu, the hold-to-view button and the screen-colour preview ------------------
    ui::Menu mnuAlpha{*this, QStringLiteral("mnuAlpha")};
    ui::ControlArray<ui::Menu> mnuAlphaSub{QStringLiteral("mnuAlphaSub")};
    ui::PictureBox picPreviewDiffScreenColors{panelFrame(6), QStringLiteral("picPreviewDiffScreenColors")};
    ui::Label lblPreviewDiffScreenColors{panelFrame(6), QStringLiteral("lblPreviewDiffScreenColors")};
    ui::CommandButton cmdPreviewDiffScreenColors{panelFrame(6), QStringLiteral("cmdPreviewDiffScreenColors")};
    ui::ControlArray<ui::Label> lblTestScreenColor{QStringLiteral("lblTestScreenColor")};
    ui::PictureBox picAlphaRepresentation{panelFrame(6), QStringLiteral("picAlphaRepresentation")};
    ui::ControlArray<ui::Label> lblAlphaRepresentation{QStringLiteral("lblAlphaRepresentation")};
    // A hold of cmdAlphaHoldView is in progress: the colour plane holds the blended icon and
    // picImageTemp the real one.
    bool AlphaHoldActive = false;
    void mnuAlpha_Click();
    void mnuAlphaSub_Click(int16_t Index);
    void cmdAlphaHoldView_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void cmdAlphaHoldView_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    // Ends a hold whose release did not arrive (focus or pointer lost, another command).
    void EndAlphaHold();
    void cmdScreenColor_Click();
    void DrawScreenColorPreview(int16_t Mode);
    void cmdPreviewDiffScreenColors_Click();
    void Form_Deactivate() override;

    // ---- text as a floating region -------------------------------------------------------------
    // The region state of the tools is used under its working names: RegionExists (a region is
    // selected), RegionIsText (a text placed here floats, not yet committed or cancelled),
    // RegionIsTransparent (the region is painted through its mask) and RegionIsPasted (the region
    // carries no alpha plane); IconRectX1..IconRectY2 are its icon pixels and RegionLeft..RegionBottom
    // its edges on the canvas.
    ui::Menu mnuText{*this, QStringLiteral("mnuText")};
    ui::ControlArray<ui::Menu> mnuTextSub{QStringLiteral("mnuTextSub")};
    void mnuText_Click();
    void mnuTextSub_Click(int16_t Index);
    // Runs the text window and floats what it hands over: a new text at the icon's top-left corner,
    // or (inNew false) the floating text replaced at its corner.
    void InsertTextAsRegion(bool inNew);
    // A canvas press of a button other than the left inside a floating text re-edits it.
    bool TextReEditAt(int16_t Button, float X, float Y);
    // The text window hands its picture and mask over into the region buffers.
    ui::PictureBox &TextPictureBox() override;
    ui::PictureBox &TextMaskBox() override;

    // ---- the Resize panel and its engine -----------------------------------------------------------
    ui::PictureBox picResizeIcon{panelFrame(18), QStringLiteral("picResizeIcon")};
    ui::ControlArray<ui::Label> lblResizeIcon{QStringLiteral("lblResizeIcon")};
    // Called, when set, after the resized planes were copied in (a failure there is put back whole).
    std::function<void()> ResizeFaultForTest;
    void OpenResizePanel();
    void cboResizeIcon_Click();
    void CommitResize();
    bool ResizePlanesToTemp(int32_t w, int32_t h, int32_t a, int32_t b);
    // Resamples source (transparent where mask is white) into the already sized target, bilinearly,
    // with transparent neighbours of an opaque base pixel counted as copies of it.
    static void ResizeImageEngine(ui::PictureBox &source, ui::PictureBox &mask, ui::PictureBox &target,
                                  int32_t transparentColor);

    // ---- the gradient panel and its renderer -------------------------------------------------------
    ui::ControlArray<ui::OptionButton> OptGradType{QStringLiteral("OptGradType")};
    ui::ControlArray<ui::CommandButton> cmdGradientColor{QStringLiteral("cmdGradientColor")};
    ui::ControlArray<ui::PictureBox> PicGradient{QStringLiteral("PicGradient")};
    ui::ControlArray<ui::Label> lblGradient{QStringLiteral("lblGradient")};
    ui::Label lblGradientBase{panelFrame(11), QStringLiteral("lblGradientBase")};
    void OpenGradientPanel();
    void RedrawGradientPreviews();
    void OptGradType_Click(int16_t Index);
    void cboGradientAngle_Click(int16_t Index);
    void cmdGradientColor_Click(int16_t Index);
    // The spherical preview, centred at (X, Y); only for Index 3 and the left button.
    void PicGradient_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void ApplyGradientPanel();
    // n colours stepping from colorA (not included) to colorB (the last entry).
    static void BuildColorRamp(int32_t colorA, int32_t colorB, int32_t n, std::vector<int32_t> &ramp);
    // kind 0 the linear preview, any other the symmetric one; uses picTemp, picImageTemp and picAuto.
    void DrawAngledGradient(int16_t kind, ui::PictureBox &target, int16_t angle, int32_t colorA,
                            int32_t colorB);
    static void RotatePictureBox(ui::PictureBox &source, ui::PictureBox &destination, ui::PictureBox &work,
                                 int16_t angle, bool trim, bool antialias, bool passBackground,
                                 int32_t background, bool sourceSizeAsMinimum);
    static void DrawSquareGradient(ui::PictureBox &target, int32_t colorA, int32_t colorB);
    static float FarthestCornerDistance(ui::PictureBox &picture, float x, float y);

    // ---- the shades panel ------------------------------------------------------------------------
    ui::Label lblEffectsSample{panelFrame(14), QStringLiteral("lblEffectsSample")};
    ui::ControlArray<ui::Label> lblCast{QStringLiteral("lblCast")};
    ui::CommandButton cmdCastRestore{panelFrame(14), QStringLiteral("cmdCastRestore")};
    // The scroll bar's value after the last cast adjustment.
    int16_t CastLevel = 127;
    void ShowCastControls(bool visible);
    void ResetCastControls();
    // The preview of the mode the panel was opened in.
    void RunShadePreview();
    void PreviewShadeEffect();
    void PreviewCast();
    void PreviewGrayscale();
    void PreviewInvert();
    void hsrCast_Change();
    void cboCast_Click(int16_t Index);
    void cmdCastRestore_Click();
    void ckbUseSelectedColor_Click();
    void ApplyShadesPanel();

    // ---- the brightness and sharpen / soften panels --------------------------------------------------
    ui::ControlArray<ui::CommandButton> cmdBrightness{QStringLiteral("cmdBrightness")};
    // Multiplies the channel (0..2; -1 all three) of the opaque pixels of box by factor.
    void AdjustBrightness(ui::PictureBox &box, float factor, int16_t channel);
    void AdjustBrightnessOverall(ui::PictureBox &box, float factor);
    void cboBrightnessOverall_Click();
    void cmdBrightness_Click(int16_t Index);
    void cboBrightness_Click(int16_t Index);
    void cboSharpenSoften_Click();
    void PreviewSharpenSoften(int16_t mode);

    // ---- the work objects of the colour reduction and the circle border --------------------------
    clsDIB WorkDIB, ScratchDIB;
    clsPal Pal;
    clsPalDither PalDither;

    // ---- reduce colours (panel 17) -----------------------------------------------------------------
    ui::ControlArray<ui::Label> lblConfineColors{QStringLiteral("lblConfineColors")};
    ui::PictureBox picConfineColors{panelFrame(17), QStringLiteral("picConfineColors")};
    void mnuEffectsSub3_Click(int16_t Index);
    void cboConfineColors_Click();
    void PreviewReduceColors(int16_t target);
    void ReduceTo256Colors();
    void ReduceTo16Colors();
    void ReduceToMono();
    void CommitReduceColors();

    // ---- the image for a disabled button (panel 15) ------------------------------------------------
    ui::Label lblDisabledBtnCutoff{panelFrame(15), QStringLiteral("lblDisabledBtnCutoff")};
    ui::Label lblImageForDisabledBtn{panelFrame(15), QStringLiteral("lblImageForDisabledBtn")};
    ui::PictureBox picImageForDisabledBtn{panelFrame(15), QStringLiteral("picImageForDisabledBtn")};
    void cboDisabledBtnCutoff_Click();
    void PreviewDisabledButton();
    void ApplyDisabledButton();

    // ---- buttonize (panel 10) ----------------------------------------------------------------------
    ui::ControlArray<ui::PictureBox> picButtonize{QStringLiteral("picButtonize")};
    ui::ControlArray<ui::Label> lblButtonize{QStringLiteral("lblButtonize")};
    void picButtonize_Click(int16_t Index);
    void ButtonizeIcon();
    // Paints pattern 0..2 into the colour plane and the mask (and the alpha plane when withAlpha).
    void PaintButtonizePattern(int16_t pattern, bool withAlpha);

    // ---- shift image (panel 16) --------------------------------------------------------------------
    float ShiftOffsetX = 0, ShiftOffsetY = 0;
    ui::Image imgShiftDirBase{panelFrame(16), QStringLiteral("imgShiftDirBase")};
    ui::ControlArray<ui::Image> imgShiftDir{QStringLiteral("imgShiftDir")};
    ui::CommandButton cmdShiftRestore{panelFrame(16), QStringLiteral("cmdShiftRestore")};
    ui::ControlArray<ui::Label> lblShift{QStringLiteral("lblShift")};
    // The arrow (1..8) under (X, Y) of the pad, 0 for none.
    int16_t ShiftArrowAt(float X, float Y);
    void imgShiftDirBase_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void imgShiftDirBase_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void fraPanel_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void cmdShiftRestore_Click();
    void RedrawShiftedIcon();

    // ---- the sphere (panel 9) ----------------------------------------------------------------------
    ui::CommandButton cmdSphereColor{panelFrame(9), QStringLiteral("cmdSphereColor")};
    ui::ControlArray<ui::PictureBox> PicSphere{QStringLiteral("PicSphere")};
    ui::ControlArray<ui::Label> lblSphere{QStringLiteral("lblSphere")};
    ui::Image imgPointSphere{panelFrame(9), QStringLiteral("imgPointSphere")};
    float SphereLightX = 0, SphereLightY = 0;
    void OpenSpherePanel();
    void PicSphere_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void RedrawSpherePreview();
    void cmdSphereColor_Click();
    void ApplySpherePanel();

    // ---- the circle border (panel 8) ---------------------------------------------------------------
    ui::PictureBox picCircleBorder{panelFrame(8), QStringLiteral("picCircleBorder")};
    ui::PictureBox picCircleBorderColorChart{panelFrame(8), QStringLiteral("picCircleBorderColorChart")};
    ui::ControlArray<ui::Label> lblCircleBorder{QStringLiteral("lblCircleBorder")};
    std::unique_ptr<ui::Shape> shpCircleBorder;
    // The alpha copy of the preview (w x h, indexed (x, y)) and the ring pixels, known by where the
    // ellipses drew (1) whatever their colour.
    Array2D<uint8_t> CircleBorderAlpha;
    std::vector<uint8_t> CircleBorderRing;
    // The last preview finished: Proceed applies only a finished result.
    bool CircleBorderReady = false;
    // Called, when set, in the middle of a preview (a failure there leaves no result to apply).
    std::function<void()> CircleBorderFaultForTest;
    void PreviewCircleBorder();
    void optCircleBorder_Click(int16_t Index);
    void picCircleBorderColor_Click();
    void picCircleBorderColorChart_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picCircleBorderColorChart_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void ApplyCircleBorder();
    // "RGB(r, g, b)" of a colour.
    static QString RGBText(int32_t c);
    // The icon blended through an alpha array over a background colour into target.
    static void BlendAlphaOnColor(const Array2D<uint8_t> &alpha, ui::PictureBox &mask, ui::PictureBox &image,
                                  ui::PictureBox &target, int32_t back);

private:
    ui::Frame &colourFrame(int16_t i);
    void buildColourPanel();
    void buildOperationPanels();
    void buildRotateMenu();
    void connectRotateHandlers();
    void buildAlphaViews();
    void connectAlphaHandlers();
    void buildTextMenu();
    void connectColourHandlers();
    void connectOperationHandlers();
    void buildResizePanel();
    void buildGradientPanel();
    void buildShadesPanel();
    void buildFilterPanels();
    void buildReducePanel();
    void buildDisabledButtonPanel();
    void buildButtonizePanel();
    void buildShiftPanel();
    void buildSpherePanel();
    void buildCircleBorderPanel();
    int32_t mixRed() const;
    int32_t mixGreen() const;
    int32_t mixBlue() const;
    bool chartPressInside_ = false;

public:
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

    // ---- region, Edit menu, toolbar, Inquiry, Options and Help ----------------------------------------
    // The region (frmQvIconEdit_Region.cpp): the snapped press point, the floating region's origin
    // and the offset of a drag, the drag limits, the edge being dragged and the marquee's phase.
    float GridPointX = 0, GridPointY = 0;
    float RegionOriginX = 0, RegionOriginY = 0;
    float RegionDragOffsetX = 0, RegionDragOffsetY = 0;
    int16_t DragLimitLeft = 0, DragLimitTop = 0, DragLimitRight = 0, DragLimitBottom = 0;
    int16_t ResizedEdge = 0;
    float LastEdgePointer = 0;
    int16_t MarqueePhase = 0;
    void UpdateRegionIconRect();
    bool NormaliseRegionRect();
    void ShowRegionStatus();
    void Timer1_Timer();
    void LiftRegion();
    void ComputeRegionDragLimits();
    void SetRegionStartPoint(float x, float y);
    void SetRegionRectFromPicture(ui::PictureBox &inPicture, float x, float y);
    void PlaceRegionOnImage();
    void CommitRegion();
    // The region gestures of the canvas's pointer handlers.
    void RegionMouseDown(float X, float Y);
    void RegionMouseMove(int16_t Shift, float X, float Y);
    void RegionMouseUp();
    // The canvas pointer of the Region tool over and around a region.
    void SetRegionPointer(float X, float Y);

    // The Edit menu (frmQvIconEdit_Edit.cpp).
    ui::Menu mnuEdit{*this, QStringLiteral("mnuEdit")};
    ui::ControlArray<ui::Menu> mnuEditSub{QStringLiteral("mnuEditSub")};
    ui::ControlArray<ui::Menu> mnuEditSubCopyToContainer{QStringLiteral("mnuEditSubCopyToContainer")};
    ui::ControlArray<ui::Menu> mnuEditSubCopyFromContainer{QStringLiteral("mnuEditSubCopyFromContainer")};
    void mnuEdit_Click();
    void mnuEditSub_Click(int16_t Index);
    void mnuEditSubCopyToContainer_Click(int16_t Index);
    void mnuEditSubCopyFromContainer_Click(int16_t Index);
    void UndoOneStep();
    void UndoAllSteps();
    void RedoOneStep();
    void CutRegion(bool withCopy);
    void CopyIconToClipboard();
    void CopyWithAlphaEffects();
    void PasteFromClipboard(int16_t mode);
    void CropToRegion();
    void ClearClipboard();
    void AskClearContainer();

    // The toolbar (frmQvIconEdit_Toolbar.cpp).
    ui::ControlArray<ui::CommandButton> cmdTB{QStringLiteral("cmdTB")};
    ui::ControlArray<ui::CommandButton> cmdTBSep{QStringLiteral("cmdTBSep")};
    ui::ControlArray<ui::Image> imgBTNA{QStringLiteral("imgBTNA")};
    ui::ControlArray<ui::Image> imgBTNB{QStringLiteral("imgBTNB")};
    void cmdTB_Click(int16_t Index);
    void cmdTB_MouseMove(int16_t Index);
    void cmdTBSep_MouseMove();
    void picToolbar_MouseMove();

    // The Inquiry menu (frmQvIconEdit_Inquiry.cpp).
    ui::Menu mnuInquiry{*this, QStringLiteral("mnuInquiry")};
    ui::ControlArray<ui::Menu> mnuInquirySub{QStringLiteral("mnuInquirySub")};
    void mnuInquiry_Click();

    // The Options and Help menus (frmQvIconEdit_Options.cpp).
    ui::Menu mnuHelp{*this, QStringLiteral("mnuHelp")};
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};
    void mnuOptions_Click();
    void mnuOptionsSub_Click(int16_t Index);
    void mnuOptionsStartScreenSub_Click(int16_t Index);
    void mnuOptionsSubGrid_Click(int16_t Index);
    void mnuHelpSub_Click(int16_t Index);

    // ==== the file side: cursors, multi-image rewrites, exports, import, printing, icons list ======
    // (frmQvIconEdit_Cursor.cpp, _MultiSave.cpp, _Export.cpp, _Import.cpp, _Print.cpp, _IconsList.cpp)
    // The Proceed and Close buttons of the "Save as cursor" (2) and "Print" (3) panels are the
    // operation panels' cmdProceed(2), cmdProceed(3), cmdCancel(2) and cmdCancel(3).
    // The "Save as cursor" panel.
    ui::ControlArray<ui::Label> lblHotSpot{QStringLiteral("lblHotSpot")};
    std::unique_ptr<ui::CommandButton> cmdAddToCurFile;
    void cmdAddToCurFile_Click();
    bool AppendCursorToFile(const QString &inTempFile, const QString &inTarget, int32_t inWidth,
                            int32_t inHeight, int32_t inColorClass, int16_t inX, int16_t inY);
    // The raw icon-file working state and its reader and writers.
    IconDirHeader IcoRawHeader{};
    std::vector<IconDirEntry> IcoRawEntries;
    std::vector<std::vector<uint8_t>> IcoRawItems;
    std::vector<uint8_t> IcoNewItem;
    // The directory entry of the one-image file IcoNewItem came from.
    IconDirEntry IcoNewEntry{};
    void EmptyRawIconArrays();
    int16_t ReadIconFileRaw(const QString &inFileSpec);
    bool WriteIconFileRaw(const QString &inFileSpec);
    bool WriteReplacedIconFile(const QString &inFileSpec, int16_t inIndex);
    bool WriteMultiIconFile(int16_t position, const QString &tempPath, const QString &targetPath,
                            int32_t width, int32_t height, int32_t colourCount, int16_t bitCount);
    QString ReadEntryBitmapInfo(const QString &inFileSpec, int32_t inIndex);
    void ReindexContainersOf(const QString &targetPath);
    // File > Save into multi-image files: the multi-image window in mode 2 (replace) or 1 (add).
    void doMnuFileSaveMultiIconReplace();
    void doMnuFileSaveMultiIconAddTo();
    bool PrepareIconForMultiWindow(int16_t inMode, int16_t &outBitCount, int32_t &outColorClass);
    // File > Import From Other File Formats (the import window fills picTemp, picTemp2, gAlphaPlane).
    void mnuFileSubImportSub_Click(int16_t Index);
    void ImportImageRegion(int16_t inMode);
    // File > Export To Other File Formats.
    void mnuFileExportSub_Click(int16_t Index);
    // File > Print and the "Print" panel.
    std::unique_ptr<ui::PictureBox> picPrintSizeContainer;
    ui::ControlArray<ui::OptionButton> OptPrintSize{QStringLiteral("OptPrintSize")};
    ui::ControlArray<ui::OptionButton> OptPrintMargin{QStringLiteral("OptPrintMargin")};
    std::unique_ptr<ui::Label> lblMargin;
    void mnuFileSubPrintSub_Click(int16_t Index);
    void OptPrintSize_Click(int16_t Index);
    void doPrintCurrentIcon();
    void cmdPrintIconsList_Click();
    void PrintIconsList();
    void PrintIconsListPanel(ui::Printer &printer);
    // What the last print made: the picture's rectangle (twips), the list's pitches (printer
    // pixels) and the printer's output file.
    QRectF LastPrintRect;
    int32_t LastPrintColumnPitch = 0, LastPrintRowPitch = 0;
    QString LastPrintFile;
    // The Extract menu.
    std::unique_ptr<ui::Menu> mnuExtract;
    ui::ControlArray<ui::Menu> mnuExtractSub{QStringLiteral("mnuExtractSub")};
    void mnuExtractSub_Click(int16_t Index);
    void LoadFromAniExtract();
    // The icons list: its panel's controls, model, drawing, paging, sources and the click.
    struct IconsListItem {
        QString FileSpec;
        bool Valid = false;
    };
    ui::ControlArray<ui::Label> lblExtract{QStringLiteral("lblExtract")};
    std::unique_ptr<ui::VScrollBar> VsrIconsList;
    std::unique_ptr<ui::WheelScroll> iconsListWheel; // over the list and its bar
    std::unique_ptr<ui::CommandButton> cmdNextPanel, cmdNextPage, cmdPrintIconsList,
        cmdInvokeFolderOrFileDialog;
    ui::ControlArray<ui::CommandButton> cmdPageRef{QStringLiteral("cmdPageRef")};
    int16_t IconsListSource = 0;
    std::vector<IconsListItem> IconsListItems{1};
    int16_t IconsListLastIndex = 0;
    int16_t IconsOnPanel = 0;
    bool IconsListFilling = false, IconsListMarkShown = false, SettingControls = false;
    float IconsListCellLeft = 0, IconsListCellTop = 0, IconsListGapX = 0, IconsListGapY = 0;
    int16_t IconsListHitColumn = 0, IconsListHitRow = 0, IconsListHitItem = 0;
    void buildIconsListPanel();
    void PlaceIconsListControls(bool inVisible);
    void ShowIconsListControls(bool inVisible);
    void SetIconsListScrollRange();
    void FillPanelNumbers(int16_t lastIndex);
    int32_t FirstItemOfPanel();
    void DrawIconsListPage();
    // The icon theme's icon for the type the path's name shows (a launcher's own icon), 32 x 32 for
    // size 0 and 16 x 16 for size 1; a null image when there is none.
    QImage GetAssociatedIcon(const QString &inPath, int32_t inSize);
    void ScrollIconsListToPage(int16_t inPage);
    void VsrIconsList_Change();
    void cmdPageRef_Click(int16_t Index);
    void SelectNextPanelNumber();
    void cmdNextPage_Click();
    void cboPanelNum_Click();
    void cmdNextPanel_Click();
    void ShowAssociatedIcons(const QString &source);
    QString AskIconsListFile();
    void ExtractAssociatedIcons();
    void cmdInvokeFolderOrFileDialog_Click();
    void ExtractDesktopIcons();
    void ListFolderIcons(const QString &inFolder);
    QString ResolveShortcutTarget(const QString &inPath);
    void HitTestIconsList(float X, float Y);
    void EraseIconsListSelection();
    void DrawIconsListSelection();
    void picIconsList_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    bool LoadListedIcon(int16_t itemNumber);
    void LoadPicturesToContainer(ui::PictureBox &image, ui::PictureBox &mask, const QString &text,
                                 bool makeTransparent, int32_t transparentColour);
    // The controls of the file side's panels and menus, made once after the others.
    void buildFileSide();
    // ==== end of the file side ====================================================================
    // ==== the animated-cursor panel (frmQvIconEdit_Ani.cpp, _AniStrip.cpp, _AniFile.cpp) ==========
    // One animation of 1..70 frames of AniFrameWidth x AniFrameHeight (32 or 48). Pictures are indexed
    // by frame number (element 0 is a placeholder), records by frame number - 1.
    struct AniFrameRecord {
        int16_t BPP = 0, Jiffies = 0, HotSpotX = 0, HotSpotY = 0, Reserved = 0;
        bool operator==(const AniFrameRecord &) const = default;
    };
    static constexpr int16_t kAniMaxFrames = 70;
    std::vector<gdi::PicturePtr> AniFrameImage, AniFrameMask, AniFrameAlpha;
    std::vector<AniFrameRecord> AniFrameInfo{1};
    int16_t AniCurrentFrame = 0;
    int32_t AniFrameWidth = 32, AniFrameHeight = 32;
    int16_t AniPanelState = 0;
    bool AniFramesModified = false;
    QString AniFileSpec;
    int32_t AniGroupCount = 0, AniFileFrameCount = 0;
    std::vector<QString> AniTempFiles{1};
    bool AniTestRunning = false;
    int16_t AniTestFrame = 0;
    int16_t AniPanelHomeTop = 0, AniPanelHomeLeft = 2;
    float AniPanelFullWidth = 0, AniPanelFullHeight = 0;
    float AniDragX = 0, AniDragY = 0;
    bool AniDragging = false;
    std::array<QString, 3> AniHistoryPaths;
    ui::ControlArray<ui::CommandButton> cmdANI{QStringLiteral("cmdANI")};
    ui::ControlArray<ui::Frame> fraSetANI{QStringLiteral("fraSetANI")};
    ui::ControlArray<ui::Label> lblANI{QStringLiteral("lblANI")};
    ui::ControlArray<ui::PictureBox> picOuterFrame{QStringLiteral("picOuterFrame")};
    ui::ControlArray<ui::PictureBox> picFrame{QStringLiteral("picFrame")};
    std::unique_ptr<ui::CheckBox> ckbJIFSinglely;
    std::unique_ptr<ui::Label> lblANIsize;
    // The title icon and the two hidden pictures of the Resize button (0: to half width, 1: back).
    std::unique_ptr<ui::Image> imgANI;
    ui::ControlArray<ui::Image> imgANIScreenResize{QStringLiteral("imgANIScreenResize")};
    std::unique_ptr<ui::PictureBox> picFilmBase, picFilm, picANITest, picProgressContainerANI, picProgressANI;
    std::unique_ptr<ui::VScrollBar> vsbFilm;
    std::unique_ptr<ui::WheelScroll> filmWheel; // over the film strip and its bar
    std::unique_ptr<ui::Menu> mnuANIcursor;
    ui::ControlArray<ui::Menu> mnuANIcursorSub{QStringLiteral("mnuANIcursorSub")};
    ui::ControlArray<ui::Menu> mnuANIcursorFileHistory{QStringLiteral("mnuANIcursorFileHistory")};
    int32_t AniFrameCount() const { return int32_t(AniFrameImage.size()) - 1; }
    void buildAniPanel();
    void InitAniFrameBuffers();
    void InsertBlankAniFrame(int16_t pos);
    void StoreAniFramePictures(int16_t pos, ui::PictureBox &inImage, ui::PictureBox &inMask,
                               ui::PictureBox &inAlpha);
    void RemoveAniFramePictures(int16_t pos);
    void SwapAniFramePictures(int16_t direction, int16_t pos);
    void ResetAniPanel();
    void DeleteAniTempFiles();
    void RestoreAniPanel();
    void ToggleAniPanelWidth();
    void MinimizeAniPanel();
    void PlaceAniTitleButtons();
    void ShowAniFrameCaption();
    void EnableAniFileButtons(bool enabled);
    void UpdateAniButtons();
    void cboANI_Click(int16_t Index);
    void mnuANIcursorSub_Click(int16_t Index);
    // Asks "Terminate current animated cursor panel?" when the panel is visible and ends it on Yes;
    // false when the user answered No (the calling command is then abandoned).
    bool TerminateAniPanel();
    void cmdANI_Click(int16_t Index);
    void FrameFromEditingArea();
    void FrameToEditingArea();
    void AddAniFrame(int16_t mode);
    void DeleteCurrentAniFrame();
    void ShiftAniFrame(int16_t direction);
    void GoToAdjacentAniFrame(int16_t direction);
    bool LoadIconFileToFrame();
    void ShowAniProperties();
    // Film strip and test animation.
    void PutAniFrame(ui::PictureBox &inBox, const gdi::PicturePtr &inPic);
    void AlphaPictureToPlane(ui::PictureBox &inAlpha);
    void DrawAniFrameInto(ui::PictureBox &inTarget, int32_t x, int32_t y, int16_t k, int32_t inBackColor);
    void RedrawAniFilmStrip();
    void DrawFilmBackground();
    void DrawFilmFrame(int16_t k);
    void MarkFilmFrame(int16_t k);
    void SetFilmScrollRange();
    void vsbFilm_Change();
    void ScrollFilmToCurrentFrame();
    void picFilm_MouseDown();
    void picFilm_MouseUp(float X, float Y);
    void ToggleAniTest();
    void StopAniTest();
    void Timer2_Timer();
    void picANIContainer_MouseDown(int16_t Index, int16_t Button, float X, float Y);
    void picANIContainer_MouseMove(int16_t Index, int16_t Button, float X, float Y);
    void picANIContainer_MouseUp(int16_t Index);
    void picANIContainer_Click(int16_t Index);
    void imgANI_Click();
    bool AniPanelRolledUp();
    // Opening, saving, recent files and the frame services.
    bool OpenANIFileDialog();
    bool OpenANIFile(const QString &inFileSpec);
    bool ReadAniMetadata(const QString &inFileSpec, int32_t inGroupIndex, clsCurANI &ioReader,
                         std::vector<uint8_t> &ioBytes);
    static int32_t FindHexPattern(const std::vector<uint8_t> &inBytes, const QString &inHexText,
                                  int32_t inStart);
    bool SaveANIFileDialog();
    bool SaveANIFile(const QString &inPath, int16_t hotspotX, int16_t hotspotY);
    bool AniFirstFrameBlank();
    void LoadAniFileHistory();
    void AddToAniFileHistory(const QString &inFileSpec);
    void mnuANIcursorFileHistory_Click(int16_t Index);
    void getStdPic(int32_t inPos, ui::PictureBox &inPic);
    int32_t getFrameBPP(int32_t inPos);
    // The panel's title "Animated Cursor", printed once at the window's first activation.
    void PrintAniTitle();
    // Reads an icon (inFileType 1) or cursor file with the caller's inICO and draws its first image
    // into the caller's inDIB (32 bits over white); touches nothing of the editor. 0, or -1 when the
    // file holds no valid image or cannot be read or drawn (inDIB untouched unless the draw failed).
    static int32_t doLoadIcon2(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType,
                               bool inAllowPNG, bool inAlphaInTranspAreaFrom0To255 = false,
                               bool inForceNoAlphaEffect = false);
    // What the properties window was last given: its remark and its lines.
    QString AniPropertyRemark;
    QStringList AniPropertyLines;
    std::unique_ptr<IAniFrameServices> aniServices_;
    // ==== end of the animated-cursor panel ========================================================

private:
    // Side panel i (the panels are made on first use, all nineteen at once).
    ui::Frame &panelFrame(int16_t i);
    static ui::PictureBox &AddCanvasRooms(ui::ControlArray<ui::PictureBox> &rooms, ui::PictureBox &column);
    void buildMenus();
    void buildControls();
    void connectHandlers();
    // The planes and records of a decoded file, held apart until the decode succeeded.
    struct DecodedIcon;
    // Puts a decoded file in the current container; false (nothing changed) when the user keeps
    // the icon there (MayReplaceCurrentIcon).
    bool CommitDecodedIcon(DecodedIcon &d, bool inShowMessages);
    // Waits about ms milliseconds while the window keeps handling events.
    static void WaitMs(int ms);
    void FillPanelLists();
    void buildTools();
    void paintBrushSquare(int32_t col, int32_t row, bool inErase);
    void restorePixel(int32_t col, int32_t row);
    // What a canvas drag redraws once for the motions handled together (each motion takes its cells
    // or its point at once): the composed icon and the canvas's picture after Paint and Erase have
    // painted their cells on it, the composed icon and the whole canvas after Restore/Copy Pixel,
    // the shape's rubber band. The release runs what is still waiting (FlushStrokeWork).
    ui::CoalescedWork StrokePictureWork{[this] {
        ComposeIcon();
        picDisp.setPicture(picDisp.Image());
    }};
    ui::CoalescedWork StrokeRedrawWork{[this] {
        ComposeIcon();
        MagnifyIcon();
    }};
    ui::CoalescedWork ShapePreviewWork{[this] { DrawShapePreview(); }};
    void FlushStrokeWork();
    // The press on the canvas whose release has not come, and its last reported place.
    struct CanvasPress {
        bool active = false;
        int16_t button = 0, shift = 0;
        float x = 0, y = 0;
    };
    CanvasPress canvasPress_;
    // The held press was finished before its release: its motions and release are dropped.
    bool canvasPressFinished_ = false;
    // The buttons pressed while the press's button was held (a right press during a stroke): each
    // ended the drag at its press, and its own release ends nothing.
    int16_t canvasOtherButtons_ = 0;
    uint64_t beforeNestedLoop_ = 0; // the act that finishes a held drag as a nested loop starts
    // The canvas's press or motion handler runs: what it changes itself (a press outside a region
    // deselects the tools) is its own business, and finishes no drag.
    int32_t canvasHandlersRunning_ = 0;
    // FinishStrokeInFlight before the tool or the icon changes under a drag, unless the canvas's own
    // handler makes the change.
    void finishStrokeBeforeChange();
    // Counts the icons each container has held (ClearContainer), so that an answer holds only for
    // the icon it was given about.
    std::array<uint64_t, kContainers> iconSerial_{};
    // The answer to AskSaveCurrentIcon that lets the icon go (MayReplaceCurrentIcon), for the icon
    // the current container holds (currentIconKey).
    ui::HeldAnswer replaceGranted_;
    // The current container's number and the serial of its icon, as one key.
    uint64_t currentIconKey() const {
        return uint64_t(CurrentContainer) << 48 | iconSerial_[size_t(CurrentContainer)];
    }
    void canvasRelease(int16_t Button, int16_t Shift, float X, float Y);
    void fillNewPlanes(int32_t w, int32_t h);
    // The menus, buttons and handlers of the region, Edit, toolbar, Inquiry, Options and Help work.
    void buildEditMenus();
    void buildToolbar();
    void connectEditHandlers();

    int16_t shownPanel_ = -1;
    IconEditExtractTarget extractTarget_{this};
};
