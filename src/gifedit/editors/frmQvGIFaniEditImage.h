#pragma once
// "Edit Image": the frame image editor that the GIF editor's Edit frame series panel opens on one
// frame of its open animation. The frame, drawn at its own size, is edited on a canvas (Viewport)
// with a subset of the canvas tools, text, flips, turns and rotation, the clipboard and an undo
// store of numbered snapshot files; the result replaces the frame, is carried over to frames ticked
// in a list, or is saved as a one-frame GIF file. It reads and changes cGIF of the loaded
// frmQvGIFani in place and answers through gCancelFlag (0 when the animation was changed).
//
// The text windows render into picTemp and picTempMask (ITextHandOver) and the rotation dialog
// turns the canvas's image (IDialogImageHost) while this window is loaded.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/text/ITextHandOver.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class frmQvGIFaniEditImage : public ui::Form, public ITextHandOver, public IDialogImageHost {
public:
    frmQvGIFaniEditImage();
    ~frmQvGIFaniEditImage() override;

    // ---- menus -----------------------------------------------------------------------------------
    ui::Menu mnuFile, mnuFileSaveFrame, mnuFileSep0, mnuFileApplyToCurrentFrame, mnuFileSep1,
        mnuFileApplyToMultiFrames, mnuFileSep2, mnuFileReload, mnuFileSep3, mnuFileClose;
    ui::Menu mnuEdit, mnuEditUndoAll, mnuEditUndo, mnuEditRedo, mnuEditSep0, mnuEditCut, mnuEditCutAndCopy,
        mnuEditCopy, mnuEditPaste, mnuEditPasteTransparent, mnuEditSep1, mnuEditCleanseAreasOutsideRegion;
    ui::Menu mnuRotate;
    ui::ControlArray<ui::Menu> mnuRotateSub{QStringLiteral("mnuRotateSub")};
    ui::Menu mnuText;
    ui::ControlArray<ui::Menu> mnuTextSub{QStringLiteral("mnuTextSub")};
    ui::Menu mnuInquiry, mnuInquiryColorCount;
    ui::Menu mnuHelp;
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};

    // ---- controls --------------------------------------------------------------------------------
    ui::PictureBox picToolBar;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    ui::ControlArray<ui::CommandButton> cmdTB{QStringLiteral("cmdTB")};
    ui::ControlArray<ui::CommandButton> cmdEditTB{QStringLiteral("cmdEditTB")};
    ui::Frame fraPaintMagnify;
    ui::ControlArray<ui::CommandButton> cmdZoom{QStringLiteral("cmdZoom")};
    std::unique_ptr<ui::ComboBox> cboMagnify;
    ui::PictureBox picProgressContainer;
    std::unique_ptr<ui::PictureBox> picProgress;
    ui::ControlArray<ui::PictureBox> picContainerLeft{QStringLiteral("picContainerLeft")};
    // The left tool panel (picContainerLeft(0)).
    std::unique_ptr<ui::CheckBox> ckbAllowAntialias;
    std::unique_ptr<ui::CommandButton> cmdPalette256;
    ui::ControlArray<ui::CommandButton> cmdLoadPal{QStringLiteral("cmdLoadPal")};
    std::unique_ptr<ui::Label> lblWhichPalette;
    std::unique_ptr<ui::PictureBox> picPalette;
    ui::ControlArray<ui::Frame> fraBrushAndColors{QStringLiteral("fraBrushAndColors")};
    std::unique_ptr<ui::PictureBox> picColorToUse;
    std::unique_ptr<ui::Frame> fraToolbox;
    ui::ControlArray<ui::Image> imgTools{QStringLiteral("imgTools")};
    ui::ControlArray<ui::Shape> shpTool{QStringLiteral("shpTool")};
    std::unique_ptr<ui::ComboBox> cboBrushSize;
    // The ticked-frames panel (picContainerLeft(1)).
    ui::ControlArray<ui::Label> lblTickSelection{QStringLiteral("lblTickSelection")};
    std::unique_ptr<ui::CheckBox> ckbTickAll;
    std::unique_ptr<ui::ListBox> lisSelection;
    ui::ControlArray<ui::CommandButton> cmdApplyToMultiFrames{QStringLiteral("cmdApplyToMultiFrames")};

    ui::Label lblPaletteEntries, lblPaletteScope, lblTranspColor;
    ui::PictureBox picTranspColor;
    ucViewport Viewport;
    ui::PictureBox picTemp, picTempMask, picNoAutoRedraw, picAuto;
    ui::PictureBox picStatusBar;
    ui::ControlArray<ui::PictureBox> picStatusPanel{QStringLiteral("picStatusPanel")};
    ui::ControlArray<ui::Label> lblStatusPanel{QStringLiteral("lblStatusPanel")};

    // ---- window state ----------------------------------------------------------------------------
    int16_t EditFrameNumber = 0, AnimFramesCount = 0, ScreenWidth = 0, ScreenHeight = 0;
    int16_t EditFrameWidth = 0, EditFrameHeight = 0, EditFrameLeft = 0, EditFrameTop = 0;
    QString AnimationFileTitle;
    clsDIB DIBframe, DIBtemp, DIBindexed, DIBchange, DIBchangeMask;
    // The text window's scratch mask (the dialogs' host record names it).
    clsDIB DIBtempMask;
    clsGIF cGIFframe;
    clsPal cPAL;
    clsPalDither cPalDither;
    std::array<std::array<int16_t, 3>, 256> FramePalette{}, CustomPalette{};
    int16_t PaletteColumns = 8, PaletteRows = 32, PaletteCellWidth = 0, PaletteCellHeight = 0;
    QString PaletteFolder;
    QString SnapshotPrefix;
    int16_t SnapshotCurrent = 0, SnapshotLast = 0;
    int32_t ViewportTop = 0;
    bool SuppressEvents = false, FirstActivation = false, PendingCR = false;
    // Whether the custom palette is the one shown in the grid.
    bool CustomPaletteShown = false;
    // Whether the grid has been drawn (its picture kept).
    bool PaletteDrawn = false;

    // ---- window (load, activation, closing, help) -----------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void mnuFileClose_Click();
    void mnuHelpSub_Click(int16_t Index);
    void RepaintViewport();
    void DeleteSnapshotFiles();
    // The loaded editor's animation, or nullptr.
    static clsGIF *Animation();

    // ---- layout and zoom ---------------------------------------------------------------------------
    void cboMagnify_Click();
    void cmdZoom_Click(int16_t Index);
    void UpdateZoomButtons();

    // ---- tools, brush, paint colour, tool bar ------------------------------------------------------
    void imgTools_Click(int16_t Index);
    void cmdTB_Click(int16_t Index);
    void cboBrushSize_Click();
    void picColorToUse_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picColorToUse_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void mnuFile_Click();
    void ClearToolSelection();
    void SetCanvasOpFromTool();
    bool ToolSelected(int16_t Index) const;
    // The paint colour: the swatch and the canvas's ColorToUse together.
    void SetPaintColor(int32_t inColor);

    // ---- text, inquiry, menu states ------------------------------------------------------------------
    void mnuTextSub_Click(int16_t Index);
    void mnuText_Click();
    void mnuRotate_Click();
    void mnuInquiry_Click();
    void mnuInquiryColorCount_Click();

    // ---- writing back, multi-frame apply, save frame, reload -----------------------------------------
    void mnuFileApplyToCurrentFrame_Click();
    // Writes a 32-bit image into frame inFrame of the animation. The new image, palette and
    // transparency are made completely before the frame is touched: on false (no image, nothing of
    // it on the logical screen, or a step that failed) the frame is as it was.
    bool ApplyEditToFrame(clsDIB &inImage, int16_t inFrame);
    bool MapEditToGlobalPalette(clsDIB &inImage, int16_t inFrame);
    bool GlobalPaletteCanHoldCanvas();
    static bool ImagesDiffer(clsDIB &inA, clsDIB &inB);
    void EnableEditControls(bool inEnabled);
    void mnuFileApplyToMultiFrames_Click();
    void ckbTickAll_Click();
    void lisSelection_Click();
    void cmdApplyToMultiFrames_Click(int16_t Index);
    static bool BuildChangeMap(clsDIB &inEntry, clsDIB &inCanvas, clsDIB &ioChange, clsDIB &ioMask,
                               int16_t inR, int16_t inG, int16_t inB);
    static bool ApplyChangeMap(clsDIB &inChange, clsDIB &inMask, clsDIB &ioTarget, int32_t inEditLeft,
                               int32_t inEditTop, int32_t inTargetLeft, int32_t inTargetTop);
    void mnuFileSaveFrame_Click();
    void mnuFileReload_Click();

    // ---- undo store ------------------------------------------------------------------------------
    QString SnapshotFile(int16_t n) const;
    void PushUndoSnapshot();
    void RestoreUndoSnapshot(const QString &inFile);
    void ResetUndoStore();
    void UpdateUndoButtons();
    bool AbortUnfinishedShape();
    void mnuEditUndoAll_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEdit_Click();

    // ---- clipboard, cleanse, flips and rotation --------------------------------------------------------
    void mnuEditCut_Click();
    void mnuEditCutAndCopy_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click() { PasteFromClipboard(0); }
    void mnuEditPasteTransparent_Click() { PasteFromClipboard(1); }
    void PasteFromClipboard(int16_t inMode);
    void mnuEditCleanseAreasOutsideRegion_Click();
    void mnuRotateSub_Click(int16_t Index);

    // ---- canvas events -------------------------------------------------------------------------------
    void Viewport_MonitorXYdata(int32_t X, int32_t Y, int32_t Color);
    void Viewport_NotifyViewportMouseMove();
    void Viewport_NotifyClickData(int32_t Button, int32_t X, int32_t Y, int32_t Color);
    void Viewport_NotifyRightClickOnPastedText();
    void Viewport_NotifyScroll();
    void Viewport_NotifyToPrepareUndo();
    void Viewport_NotifyDragResizeProforma(int32_t W, int32_t H);
    void Viewport_NotifyDragResize();
    void Viewport_NotifyRegionStatus();
    void Viewport_DispPointOfClick(int32_t X, int32_t Y, int32_t Color);
    void Viewport_DispMeasureRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Viewport_DispMeasureLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, double Angle);
    void Viewport_DispMeasureArc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Xc, int32_t Yc,
                                 int32_t R);
    void Viewport_DispMeasureOval(int32_t Xc, int32_t Yc, float Radius, int32_t W, int32_t H);
    void Viewport_DispMeasureClear();

    // ---- palette panel -------------------------------------------------------------------------------
    void LoadFramePalette(int16_t inFrame);
    void DrawPalettePanel(bool inCustom, int16_t inCount);
    void cmdLoadPal_Click(int16_t Index);
    void picPalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picPalette_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cmdPalette256_Click();
    void picTranspColor_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picTranspColor_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void ckbAllowAntialias_Click();
    // Reads a JASC-PAL file into CustomPalette; a file that fails anywhere leaves the table as it was.
    bool LoadJascPalette(const QString &inPath);
    int32_t lineCount(const QString &inFileSpec);
    int32_t CountLineBreaks(const QString &inBlock);
    static QString ReadPaletteFolder();
    static void WritePaletteFolder(const QString &inFolder);

    // ---- hand-over to the companion windows ---------------------------------------------------------
    ui::PictureBox &TextPictureBox() override { return picTemp; }
    ui::PictureBox &TextMaskBox() override { return picTempMask; }
    DialogImage HostImage() override { return {Viewport, picTemp, picTempMask, DIBtemp, DIBtempMask}; }

private:
    void buildMenus();
    void buildControls();
    void connectEvents();
    void setStatus(int16_t inPanel, const QString &inText);
    bool hasImage() const { return Viewport.DIB.DIBhDIB() != 0; }
    // The colour of a cell of the palette shown, or -1 for a point outside the 256 entries.
    int32_t PaletteCellAt(float X, float Y, int16_t &outCell) const;
    void EnableApply();
    // The red, green and blue of the edited frame's transparent entry (false without transparency).
    bool TransparentRGB(int16_t inFrame, int16_t &outR, int16_t &outG, int16_t &outB) const;
    // Places the text rendered into picTemp / picTempMask as floating translucent text at view (x, y).
    void FloatTextPicture(int32_t inViewX, int32_t inViewY);
    // The region rectangle in image pixels.
    void RegionRect(int32_t &outX, int32_t &outY, int32_t &outW, int32_t &outH) const;
    void TickCountText();
};
