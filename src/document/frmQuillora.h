#pragma once
// The image document window: one per open image, a child of the main frame (or the one document
// window in single-document mode). It builds its document on the first activation according to
// gOpenMode, opens files through its dispatcher LoadOpenFile, serves its File, Icon Editor,
// Animated GIF, Inquiry and Help menus, asks before a changed image is closed, prints, and frees
// its registry slot and undo files when it unloads. The image itself lives in its canvas Viewport.
#include "app/DocumentWindow.h"
#include "app/IMainWindowHost.h"
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/clsTIFFsupp.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "dialogs/IDialogImageHost.h"
#include "document/DocumentInfo.h"
#include "document/DocumentViewport.h"
#include "document/files/frmQuillora_Save.h"
#include "document/frmQuillora_Undo.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/forms/HeldAnswer.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <QImage>
#include <QString>
#include <optional>

#include <cstdint>
#include <functional>
#include <memory>

class QPrinter;

class frmQuillora : public DocumentWindow, public IDialogImageHost {
public:
    frmQuillora();
    ~frmQuillora() override;

    // The image the dialogs work on.
    DialogImage HostImage() override { return {Viewport, picTemp, picTempMask, DIBtemp, DIBtempMask}; }

    // ---- controls ----------------------------------------------------------------------------------
    ucViewport Viewport;
    ui::PictureBox picAuto, picNoAutoRedraw, picTemp, picTempMask;

    // ---- menus -------------------------------------------------------------------------------------
    ui::Menu mnuFile;
    ui::ControlArray<ui::Menu> mnuFileSub{QStringLiteral("mnuFileSub")};
    ui::ControlArray<ui::Menu> mnuFileBrowseSub{QStringLiteral("mnuFileBrowseSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveBMPSub{QStringLiteral("mnuFileSaveBMPSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveBMPSubSub{QStringLiteral("mnuFileSaveBMPSubSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveAsOthersSub{QStringLiteral("mnuFileSaveAsOthersSub")};
    ui::ControlArray<ui::Menu> mnuFileMultiPageTIFFSub{QStringLiteral("mnuFileMultiPageTIFFSub")};
    ui::ControlArray<ui::Menu> mnuFileSubFileConvertSub{QStringLiteral("mnuFileSubFileConvertSub")};
    ui::ControlArray<ui::Menu> mnuFileBatchConvertSub{QStringLiteral("mnuFileBatchConvertSub")};
    ui::ControlArray<ui::Menu> mnuFileHistory{QStringLiteral("mnuFileHistory")};
    ui::Menu mnuFileSep1, mnuFileCloseCurrent, mnuFileCloseAll, mnuFileSep2, mnuFileExit;
    ui::Menu mnuIconEditor;
    ui::ControlArray<ui::Menu> mnuIconEditorSub{QStringLiteral("mnuIconEditorSub")};
    ui::ControlArray<ui::Menu> mnuFileHistoryIconEditor{QStringLiteral("mnuFileHistoryIconEditor")};
    ui::Menu mnuAnimatedGIF, mnuAnimatedGIFOpen, mnuAnimatedGIFsep1, mnuAnimatedGIFNew;
    ui::ControlArray<ui::Menu> mnuAnimatedGIFNewSub{QStringLiteral("mnuAnimatedGIFNewSub")};
    ui::Menu mnuAnimatedGIFAuto, mnuAnimatedGIFsep2, mnuAnimatedGIFImport;
    ui::ControlArray<ui::Menu> mnuAnimatedGIFImportSub{QStringLiteral("mnuAnimatedGIFImportSub")};
    ui::Menu mnuAnimatedGIFsep3;
    ui::ControlArray<ui::Menu> mnuFileHistoryGIFani{QStringLiteral("mnuFileHistoryGIFani")};
    ui::Menu mnuDigitalPhoto;
    ui::ControlArray<ui::Menu> mnuDigitalPhotoSub{QStringLiteral("mnuDigitalPhotoSub")};
    ui::ControlArray<ui::Menu> mnuDigiPhotoBrowseSub{QStringLiteral("mnuDigiPhotoBrowseSub")};
    ui::Menu mnuInquiry, mnuInquiryOriginal, mnuInquiryColorCount, mnuInquiryPalette, mnuInquirySep1,
        mnuInquiryEXIF, mnuInquiryAnimatedGIF, mnuInquirySep2, mnuInquiryStartPosCurrentScreen,
        mnuInquirySep3, mnuInquiryFullFileSpec;
    ui::Menu mnuHelpTop;
    ui::ControlArray<ui::Menu> mnuHelpSub{QStringLiteral("mnuHelpSub")};

    // ---- public state ----------------------------------------------------------------------------
    clsDIB DIBtemp, DIBtempMask;
    clsICO cICO;
    DocumentInfo Info;    // the document record (DocumentInfo)
    LoadDetails Details;  // the load details of the file last opened here
    bool DocBusy = false; // a load or a long command runs
    QString AllowedExtensions;
    QString DateOrderPattern; // the system's short-date order, taken when the window loads
    int32_t MinWindowWidth = 0, MinWindowHeight = 0, CanvasMaxW = 0, CanvasMaxH = 0;

    // ---- life cycle --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    bool FirstActivation() const { return firstActivation_; }
    void cPAL_Progress(int32_t inPercent);
    void cPAL_ProgressEnd();
    void cPalDither_Progress(int32_t inPercent);
    void cPalDither_ProgressEnd();
    void cFilter_Progress(int32_t inPercent);
    void cFilter_ProgressEnd();
    void ClearStatusPanels();
    void DeleteUndoFiles();
    void CreateBlankImage();
    void ClearDocumentImage();
    void CommitFloatingRegion();
    bool AbortUnfinishedShape();
    // The undo snapshot file of a number 1 to 11, complete (a write in the background is waited for).
    QString UndoFileName(int32_t inNumber) {
        UndoStore.settle();
        return UndoStore.SnapshotFileName(inNumber);
    }
    void ResetUndoHistory();
    int32_t UndoPosition() const { return UndoStore.UndoIndex(); }
    bool IsImageChanged() const;
    bool AskSaveCurr();
    // The stroke or drag in flight finished as its release would, then whether the picture holds
    // work no changed flag records yet: a pasted or moved region floating, or a shape in progress
    // drawn into it.
    bool SettleUnsavedWork() override;
    // True when the picture may be left: no unsaved work (a change, or SettleUnsavedWork), or the
    // user said Yes to the question about it. Every road that would leave or replace the picture
    // asks here.
    bool MayLeavePicture();
    // The question of the one place that puts another picture in this one's place (a load, the
    // blank picture of File > New): MayLeavePicture, unless the command that runs now has had its
    // Yes (or found nothing unsaved) for this very picture already, so that a caller that asked
    // before its open dialog is not asked twice and a caller that asked nothing (the toolbar, the
    // file browser, a hand-over) cannot skip it.
    bool MayReplacePicture();
    // Counts the pictures this window has shown: a load, a blank picture, a pasted new image. A
    // command chosen while work yields beneath it (AfterWorkBeneath) runs only on the picture it was
    // chosen on.
    uint64_t ContentSerial() const override { return pictureSerial_; }
    void UpdateSizeStatus();
    int16_t Slot() const { return int16_t(Tag().toInt()); }

    // ---- opening -------------------------------------------------------------------------------
    bool LoadOpenFile(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory = true) override;
    bool LoadOpenFileGIFani(const QString &inFileSpec);
    // Loads a hand-over file into this window (single-document mode), as a changed untitled document.
    bool LoadHandOverHere(const QString &inFile, const QString &inCaption, int16_t inType);
    // Opens a hand-over file as a new document (multi-document mode) or in this window.
    void OpenHandOverDocument(int32_t inMode, const QString &inFile, const QString &inCaption,
                              const QString &inSDICaption);

    // ---- File menu --------------------------------------------------------------------------------
    void mnuFile_Click();
    void mnuFileSub_Click(int16_t Index);
    void doFileNew() override;
    void doFileOpen() override;
    void OpenInExistingWindow();
    void mnuFileBrowseSub_Click(int16_t Index) override;
    void mnuDigiPhotoBrowseSub_Click(int16_t Index);
    void SwitchModeForBrowse(int16_t Index, bool inDigiPhoto);
    void ShowFileBrowser();
    void mnuFileHistory_Click(int16_t Index);
    void mnuFileHistoryIconEditor_Click(int16_t Index);
    void mnuFileHistoryGIFani_Click(int16_t Index);
    void mnuFileSubFileConvertSub_Click(int16_t Index);
    void mnuFileBatchConvertSub_Click(int16_t Index);
    void mnuFileMultiPageTIFFSub_Click(int16_t Index);
    void mnuFileCloseCurrent_Click();
    void mnuFileCloseAll_Click();
    void mnuFileExit_Click();
    void mnuHelpTop_Click();
    void mnuHelpSub_Click(int16_t Index);
    void LoadFileHistoryMenu();
    void LoadIconEditorHistoryMenu();
    void LoadGIFaniHistoryMenu();
    // Puts the path at the top of the paint program's recent files and reloads that menu.
    void AddToFileHistory(const QString &inFileSpec);
    // The file's creation and last-change dates in the window's date order; both texts keep what
    // they held when the file does not exist.
    void GetFileDates(const QString &inFileSpec, QString &outCreated, QString &outModified) const;
    void mnuFileSaveBMPSub_Click(int16_t Index);
    void mnuFileSaveBMPSubSub_Click(int16_t Index);

    // ---- hand-over to the editors -------------------------------------------------------------------
    void mnuIconEditorSub_Click(int16_t Index) override;
    void RunIconEditor(const QString &inFile);
    void mnuAnimatedGIFOpen_Click() override;
    void mnuAnimatedGIFNewSub_Click(int16_t Index) override;
    void mnuAnimatedGIFAuto_Click();
    void mnuAnimatedGIFImportSub_Click(int16_t Index);
    void OpenMultiPageTIFF();
    void ShowImageDifferences();

    // ---- digital photo ---------------------------------------------------------------------------------
    void mnuDigitalPhotoSub_Click(int16_t Index);

    // ---- inquiry -------------------------------------------------------------------------------------
    void mnuInquiry_Click();
    // The General Properties report (empty when nothing is shown).
    QString GeneralPropertiesText();
    void mnuInquiryOriginal_Click();
    void mnuInquiryColorCount_Click();
    void mnuInquiryPalette_Click();
    void mnuInquiryEXIF_Click();
    void mnuInquiryAnimatedGIF_Click();
    // The sizes report of the screen, the windows, the canvas and the visible part (empty without
    // an image).
    QString CurrentScreenInfoText();
    void mnuInquiryStartPosCurrentScreen_Click();
    void mnuInquiryFullFileSpec_Click();

    // ---- printing ------------------------------------------------------------------------------------
    // Prints through the program's printer dialog (gDialog's) on the printer chosen there.
    void PrintImage();
    // The print bitmap size and the placement computed by the last print, in twips (for tests).
    struct PrintLayout {
        int32_t bitmapW = 0, bitmapH = 0;
        double x = 0, y = 0, w = 0, h = 0, pageW = 0, pageH = 0;
    };
    PrintLayout LastPrint;

    // ---- image menus, Options and Windows menus, palette, custom brush/pattern/stamp ------------
    // (frmQuillora_Menus.cpp, frmQuillora_Options.cpp, frmQuillora_Windows.cpp,
    // frmQuillora_Palette.cpp, frmQuillora_Brushes.cpp)
    ui::Menu mnuRotate, mnuEffects, mnuLayer, mnuResize, mnuBPP, mnuOptions, mnuWindows;
    ui::ControlArray<ui::Menu> mnuRotateSub{QStringLiteral("mnuRotateSub")};
    ui::ControlArray<ui::Menu> mnuEffectsSub{QStringLiteral("mnuEffectsSub")};
    ui::ControlArray<ui::Menu> mnuEffectsBrightenSub{QStringLiteral("mnuEffectsBrightenSub")};
    ui::ControlArray<ui::Menu> mnuEffectsDarkenSub{QStringLiteral("mnuEffectsDarkenSub")};
    ui::ControlArray<ui::Menu> mnuEffectsSoftenSub{QStringLiteral("mnuEffectsSoftenSub")};
    ui::ControlArray<ui::Menu> mnuEffectsSharpenSub{QStringLiteral("mnuEffectsSharpenSub")};
    ui::ControlArray<ui::Menu> mnuEffectsGrayScaleSub{QStringLiteral("mnuEffectsGrayScaleSub")};
    ui::ControlArray<ui::Menu> mnuEffectsBWSub{QStringLiteral("mnuEffectsBWSub")};
    ui::ControlArray<ui::Menu> mnuEffectsBWasColorReductionSub{
        QStringLiteral("mnuEffectsBWasColorReductionSub")};
    ui::ControlArray<ui::Menu> mnuEffectsNightVisionSub{QStringLiteral("mnuEffectsNightVisionSub")};
    ui::ControlArray<ui::Menu> mnuEffectsSubGradientSub{QStringLiteral("mnuEffectsSubGradientSub")};
    ui::ControlArray<ui::Menu> mnuEffectsPixelateSub{QStringLiteral("mnuEffectsPixelateSub")};
    ui::ControlArray<ui::Menu> mnuEffectsAddNoiseSub{QStringLiteral("mnuEffectsAddNoiseSub")};
    ui::ControlArray<ui::Menu> mnuEffectsGrainizeSub{QStringLiteral("mnuEffectsGrainizeSub")};
    ui::ControlArray<ui::Menu> mnuLayerSub{QStringLiteral("mnuLayerSub")};
    ui::ControlArray<ui::Menu> mnuResizeSub{QStringLiteral("mnuResizeSub")};
    ui::ControlArray<ui::Menu> mnuResizeSubStreamlineSub{QStringLiteral("mnuResizeSubStreamlineSub")};
    ui::ControlArray<ui::Menu> mnuBPPSub{QStringLiteral("mnuBPPSub")};
    ui::ControlArray<ui::Menu> mnuColorReductionSub{QStringLiteral("mnuColorReductionSub")};
    ui::ControlArray<ui::Menu> mnuColorReductionBWSub{QStringLiteral("mnuColorReductionBWSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSub{QStringLiteral("mnuOptionsSub")};
    ui::ControlArray<ui::Menu> mnuSubMonitorRAM{QStringLiteral("mnuSubMonitorRAM")};
    ui::ControlArray<ui::Menu> mnuSubThumbnailsInPanel{QStringLiteral("mnuSubThumbnailsInPanel")};
    ui::ControlArray<ui::Menu> mnuOptionsGripsForCanvasResizeSub{
        QStringLiteral("mnuOptionsGripsForCanvasResizeSub")};
    ui::ControlArray<ui::Menu> mnuOptionsRulersSub{QStringLiteral("mnuOptionsRulersSub")};
    ui::ControlArray<ui::Menu> mnuOptionsSessionOnlySub{QStringLiteral("mnuOptionsSessionOnlySub")};
    ui::ControlArray<ui::Menu> mnuWindowsSub{QStringLiteral("mnuWindowsSub")};

    // The image commands over this window's canvas (made at construction).
    ImageCommands &Commands();
    void mnuRotate_Click();
    void mnuRotateSub_Click(int16_t Index);

    // ---- Text menu (frmQuillora_Text.cpp) ------------------------------------------------------------
    ui::Menu mnuText;
    ui::ControlArray<ui::Menu> mnuTextSub{QStringLiteral("mnuTextSub")};
    // Which window placed the floating text: the multi-line or Unicode one (Other), and of those
    // the Unicode one.
    bool mLastTextWindowOther = false, mLastTextWindowUnicode = false;
    void mnuText_Click();
    void mnuTextSub_Click(int16_t Index);
    void Viewport_NotifyRightClickOnPastedText();

    void mnuEffects_Click();
    void mnuEffectsSub_Click(int16_t Index);
    void mnuEffectsBrightenSub_Click(int16_t Index) override;
    void mnuEffectsDarkenSub_Click(int16_t Index) override;
    void mnuEffectsSoftenSub_Click(int16_t Index);
    void mnuEffectsSharpenSub_Click(int16_t Index);
    void mnuEffectsGrayScaleSub_Click(int16_t Index);
    void mnuEffectsBWSub_Click(int16_t Index);
    void mnuEffectsBWasColorReductionSub_Click(int16_t Index);
    void mnuEffectsNightVisionSub_Click(int16_t Index);
    void mnuEffectsSubGradientSub_Click(int16_t Index);
    void mnuEffectsPixelateSub_Click(int16_t Index);
    void mnuEffectsAddNoiseSub_Click(int16_t Index);
    void mnuEffectsGrainizeSub_Click(int16_t Index);
    void mnuLayer_Click();
    void mnuLayerSub_Click(int16_t Index);
    void mnuResize_Click();
    void mnuResizeSub_Click(int16_t Index);
    void mnuResizeSubStreamlineSub_Click(int16_t Index);
    void mnuBPP_Click() {}
    void mnuBPPSub_Click(int16_t Index);
    void mnuColorReductionSub_Click(int16_t Index);
    void mnuColorReductionBWSub_Click(int16_t Index);
    void Do_mnuRotateSubClick(int16_t Index) override { mnuRotateSub_Click(Index); }
    // Brings the zoom back to 1 the way the main window's zoom controls do.
    void ZoomBackToActualSize();

    void mnuOptionsSub_Click(int16_t Index);
    void mnuSubMonitorRAM_Click(int16_t Index);
    void mnuSubThumbnailsInPanel_Click(int16_t Index);
    void mnuOptionsGripsForCanvasResizeSub_Click(int16_t Index);
    void mnuOptionsRulersSub_Click(int16_t Index);
    void mnuOptionsSessionOnlySub_Click(int16_t Index);
    void SyncOptionsMenuChecks();

    void mnuWindows_Click();
    void mnuWindowsSub_Click(int16_t Index);
    // The window size in twips that shows the whole image at zoom 1.
    void ComputeWindowSizeForImage(int32_t &outWidth, int32_t &outHeight);
    void SizeWindowToImage();

    void do_cmdPalette256Click() override;
    void WriteJASCPaletteFile(const QString &inPath);

    void Do_cmdCustomBrushClick() override;
    void Do_cmdCustomPatternClick() override;
    void Do_cmdStampLoadClick(int16_t inIndex) override;
    void Notify_CustomBrushShape_FromMDI() override;
    void Notify_CustomBrushApplyManner_FromMDI() override;
    void BuildCustomBrushDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight);
    void BuildCustomPatternDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight);
    void BuildStampDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight);

    // ---- IDocumentWindow ---------------------------------------------------------------------------
    void MarkDirty(bool inDirty) override;
    bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB) override;
    bool ConfirmReplaceImage() override { return MayLeavePicture(); }
    // A stroke or drag still held on the canvas ends as its release would before any command of the
    // window's menus (or their opening) reads or changes the picture.
    void BeforeMenuCommand() override { Viewport.FinishGestureInFlight(); }
    void prepareRedo() override;
    double DocumentLeft() const override { return Left(); }
    void setDocumentLeft(double inLeft) override { setLeft(inLeft); }
    void NotifyMDIFormMove() override;
    void updateEditButtons() override;
    void mnuEditUndoAll_Click() override;
    void mnuEditUndo_Click() override;
    void mnuEditRedo_Click() override;
    void mnuEditCut_Click() override;
    void mnuEditCopy_Click() override;
    void mnuEditPaste_Click() override;
    void mnuEditPasteTransparentSub_Click(int16_t Index) override;
    // ---- editing surface: tools, settings, view, canvas events, toolbar commands -------------------
    // (frmQuillora_Tools.cpp, frmQuillora_Zoom.cpp, frmQuillora_CanvasEvents.cpp,
    // frmQuillora_Gradient.cpp, frmQuillora_Toolbar.cpp)
    // A gradient fill or a border was applied to the current floating region.
    bool RegionExtraApplied = false;
    void Do_imgToolsClick(int16_t Index) override;
    void Notify_SetScrollOp_FromMDI() override;
    void Notify_EraseOrFilterPixels_FromMDI(int16_t inIndex) override;
    void Notify_No_BezierOp_FromMDI() override;
    void Notify_BrushSize_FromMDI() override;
    void Notify_ErasePaintColorRef_FromMDI(int16_t inIndex) override;
    void Notify_FilterPixelsType_FromMDI(int16_t inIndex) override;
    void Notify_FilterPixelsWeight_FromMDI(int16_t inIndex) override;
    void Notify_PolygonOperationType_FromMDI() override;
    void Notify_PolygonDrawMethod_FromMDI(int16_t Index) override;
    void Notify_PolygonSetting_FromMDI(int16_t Index) override;
    void Notify_ColorToUse_FromMDI() override;
    void Notify_SecondColor_FromMDI() override;
    void Notify_FillPattern_FromMDI(int16_t inIndex) override;
    void Notify_BrushStyle_FromMDI(int16_t inIndex) override;
    void Notify_BrushTranslucencyPercent_FromMDI() override;
    void Notify_SprayDensity_FromMDI() override;
    void Notify_SprayTranslucencyPercent_FromMDI() override;
    void Notify_LineType_FromMDI(int16_t inIndex) override;
    void Notify_LineOpacity_FromMDI(double inValue) override;
    void Notify_RectangleOpacity_FromMDI(double inValue) override;
    void Notify_OvalOpacity_FromMDI(double inValue) override;
    void Notify_PolygonOpacity_FromMDI(double inValue) override;
    void Notify_BezierOpacity_FromMDI(double inValue) override;
    void Notify_ArcOpacity_FromMDI(double inValue) override;
    void Notify_BezierRoundCap_FromMDI(bool inRound) override;
    void Notify_ArcType_FromMDI(int16_t Index) override;
    void Notify_WavyLineAmptitude_FromMDI(double inValue) override;
    void Notify_WavyLineNumOfCycle_FromMDI(double inValue) override;
    void Notify_RectangleType_FromMDI(int16_t inIndex) override;
    void Notify_OvalType_FromMDI(int16_t inIndex) override;
    void Notify_OvalOverEdgeAllowed_FromMDI(bool inAllow) override;
    void Notify_OvalSpanWidth_FromMDI(int16_t inVal) override;
    void Notify_OvalShadeSpanWidth_FromMDI(int16_t inVal) override;
    void Notify_LassoIsAlternate_FromMDI(bool inYesNo) override;
    void Notify_LassoMarkPen_FromMDI(int16_t inIndex) override;
    void Notify_StampTopLeft_FromMDI(bool inYesNo) override;
    void Notify_StampStyle_FromMDI(int16_t Index) override;
    void Notify_StampTextureWeight_FromMDI(float inWeight) override;
    void ApplySessionOptionsToViewport();
    void ApplyToolSettingsToViewport();
    // The canvas's custom brush (with its mask), custom pattern and stamp (with its mask) from the
    // rectangle (left, top, width, height) of the main window's holder pictures.

    bool Do_cmdZoomClick(int16_t inIndex) override;
    bool Do_cboMagnifyClick() override;
    void Do_ckbFitInClick() override;
    void Do_cmdGlassClick() override;
    void Do_cboGlassClick() override;
    void testSetZoomButtons() override;
    void AllowOrDisallowQuickScroll();
    void OnOffQuickScroll(bool OnOff);
    void UpdateAllowableMenusForScreenMode() override;
    void UpdateGlassButton();
    void UpdateZoomControls();
    void ResetZoomToActualSize();
    void ToggleGlassMode();
    void RepaintViewport();

    // The canvas's events (each handler runs inside the canvas's raise).
    void Viewport_doLoadFileByDragDrop(QString &FileSpec);
    void Viewport_NotifyScroll();
    void Viewport_NotifyClickData(int32_t Button, int32_t X, int32_t Y, int32_t Color);
    void Viewport_NotifyRegionMoved();
    void Viewport_NotifyToPrepareUndo();
    void Viewport_NotifyDragResize();
    void Viewport_NotifyRegionStatus();
    void Viewport_NotifyBezierStatus();
    void Viewport_NotifyDragResizeProforma(int32_t W, int32_t H);
    void Viewport_NotifyFitInDisplaySize(int32_t W, int32_t H);
    void Viewport_NotifyViewportMouseMove();
    void Viewport_MonitorXYdata(int32_t X, int32_t Y, int32_t Color);
    void Viewport_MonitorXYdataCtrlOff();
    void Viewport_NotifyJunctionRulersDblClicked();
    void Viewport_NoStamp();
    void Viewport_DispPointOfClick(int32_t X, int32_t Y, int32_t Color);
    void Viewport_DispMeasureRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Viewport_DispMeasureLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, double Angle);
    void Viewport_DispMeasureArc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t CenterX,
                                 int32_t CenterY, int32_t Radius);
    void Viewport_DispMeasureOval(int16_t Xc, int16_t Yc, float Radius, int32_t W, int32_t H);
    void Viewport_DispMeasureOvalRotated(int16_t Xc, int16_t Yc, int32_t Distance, double Angle);
    void Viewport_DispMeasurePolygonLine(int32_t Length, double Angle);
    void Viewport_DispMeasureClear();
    void Viewport_NotifyToGetGradientRectangle(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);
    void Viewport_NotifyToGetGradientOval(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);
    void Viewport_NotifyToGetGradientPolygon(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);

    void Do_cmdColorPickDesktop() override;
    void Do_cmdRegionOperation(int16_t Index) override;
    void Do_imgUpperLeftClick(int16_t Index) override;
    void Do_imgLowerRightClick(int16_t Index) override;
    void Do_imgPanoramicClick(int16_t Index) override;
    void do_imgFullScreenViewClick() override;
    void Do_UpdateGlassButton() override { UpdateGlassButton(); }
    void Do_UpdateModeChange() override;
    void Do_cmdFileNewClick() { doFileNew(); }
    void Do_cmdFileOpenClick() { doFileOpen(); }
    void Do_UpdateZoomButtons() { UpdateZoomControls(); }

    int16_t CanvasOp() const override { return int16_t(Viewport.CanvasOp()); }
    bool RegionMoveReady() const override { return Viewport.RegionMoveReady(); }
    bool LassoIsAlternate() const override { return Viewport.LassoIsAlternate(); }
    bool RegionPastedOrMoved() const override { return Viewport.RegionPastedOrMoved(); }
    bool FitInView() const override { return Viewport.FitInView() != 0; }
    void setFitInView(bool inFit) override { Viewport.setFitInView(inFit ? 1 : 0); }
    void ViewportResize() override { Viewport.ViewportResize(); }

    // ---- Edit menu, clipboard, desktop capture, crop and the save commands --------------------------
    ui::Menu mnuEdit{*this, QStringLiteral("mnuEdit")};
    ui::Menu mnuEditUndoAll{mnuEdit, QStringLiteral("mnuEditUndoAll")};
    ui::Menu mnuEditUndo{mnuEdit, QStringLiteral("mnuEditUndo")};
    ui::Menu mnuEditRedo{mnuEdit, QStringLiteral("mnuEditRedo")};
    ui::Menu mnuEditSep1{mnuEdit, QStringLiteral("mnuEditSep1")};
    ui::Menu mnuEditCut{mnuEdit, QStringLiteral("mnuEditCut")};
    ui::Menu mnuEditCutAndCopy{mnuEdit, QStringLiteral("mnuEditCutAndCopy")};
    ui::Menu mnuEditCopy{mnuEdit, QStringLiteral("mnuEditCopy")};
    ui::Menu mnuEditSep2{mnuEdit, QStringLiteral("mnuEditSep2")};
    ui::Menu mnuEditPaste{mnuEdit, QStringLiteral("mnuEditPaste")};
    ui::Menu mnuEditPasteTransparent{mnuEdit, QStringLiteral("mnuEditPasteTransparent")};
    ui::Menu mnuEditPasteTranslucent{mnuEdit, QStringLiteral("mnuEditPasteTranslucent")};
    ui::Menu mnuEditPasteTranslucentTransparent{mnuEditPasteTranslucent,
                                                QStringLiteral("mnuEditPasteTranslucentTransparent")};
    ui::Menu mnuEditPasteTranslucentNotTransparent{mnuEditPasteTranslucent,
                                                   QStringLiteral("mnuEditPasteTranslucentNotTransparent")};
    ui::Menu mnuEditPasteNewWindow{mnuEdit, QStringLiteral("mnuEditPasteNewWindow")};
    ui::Menu mnuEditSep3{mnuEdit, QStringLiteral("mnuEditSep3")};
    ui::Menu mnuEditCrop{mnuEdit, QStringLiteral("mnuEditCrop")};
    ui::Menu mnuEditCropPerImageInsideRegion{mnuEdit, QStringLiteral("mnuEditCropPerImageInsideRegion")};
    ui::Menu mnuEditSep4{mnuEdit, QStringLiteral("mnuEditSep4")};
    ui::Menu mnuEditPurgeUndo{mnuEdit, QStringLiteral("mnuEditPurgeUndo")};
    ui::Menu mnuEditCleanseCanvas{mnuEdit, QStringLiteral("mnuEditCleanseCanvas")};
    ui::Menu mnuEditClearClipboard{mnuEdit, QStringLiteral("mnuEditClearClipboard")};
    ui::Menu mnuEditSep5{mnuEdit, QStringLiteral("mnuEditSep5")};
    ui::Menu mnuEditClearToolBoxSelection{mnuEdit, QStringLiteral("mnuEditClearToolBoxSelection")};
    ui::Menu mnuEditSep6{mnuEdit, QStringLiteral("mnuEditSep6")};
    ui::Menu mnuEditCaptureRegionFromDesktop{mnuEdit, QStringLiteral("mnuEditCaptureRegionFromDesktop")};
    ui::ControlArray<ui::Menu> mnuEditPasteTransparentSub{QStringLiteral("mnuEditPasteTransparentSub")};
    ui::ControlArray<ui::Menu> mnuEditPasteTranslucentTransparentSub{
        QStringLiteral("mnuEditPasteTranslucentTransparentSub")};
    ui::ControlArray<ui::Menu> mnuEditPasteTranslucentNotTransparentSub{
        QStringLiteral("mnuEditPasteTranslucentNotTransparentSub")};
    ui::ControlArray<ui::Menu> mnuEditCleanseCanvasSub{QStringLiteral("mnuEditCleanseCanvasSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveJPGSub{QStringLiteral("mnuFileSaveJPGSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveGIFSub{QStringLiteral("mnuFileSaveGIFSub")};
    ui::ControlArray<ui::Menu> mnuFileSavePNGSub{QStringLiteral("mnuFileSavePNGSub")};
    ui::ControlArray<ui::Menu> mnuFileSaveTIFFSub{QStringLiteral("mnuFileSaveTIFFSub")};

    clsUndoStore UndoStore;                   // the snapshots and the UndoIndex / RedoTop counters
    bool PasteTopPixelTransparent = false;    // Paste Transparent takes the top-left pixel's colour
    bool PasteTranslucentTransparent = false; // a translucent paste keeps one colour transparent
    int16_t PasteTranslucentPercent = 100;    // the pasted picture's weight in the blend, 5 to 100

    void mnuEdit_Click();
    void mnuEditPurgeUndo_Click();
    void mnuEditCutAndCopy_Click();
    void mnuEditPasteTranslucentTransparentSub_Click(int16_t Index);
    void mnuEditPasteTranslucentNotTransparentSub_Click(int16_t Index);
    // The paste worker: 0 opaque, 1 transparent, 2 translucent.
    void PasteFromClipboard(int16_t inMode);
    void mnuEditPasteNewWindow_Click();
    void mnuEditClearClipboard_Click();
    void mnuEditCrop_Click();
    void mnuEditCropPerImageInsideRegion_Click();
    void mnuEditCleanseCanvas_Click();
    void mnuEditCleanseCanvasSub_Click(int16_t Index);
    void mnuEditClearToolBoxSelection_Click();
    void mnuEditCaptureRegionFromDesktop_Click();
    // FRAMESTATE: the main window's state to give back afterwards, as read before any change
    // (read here when not given). The caller has asked about a changed image.
    void CaptureDesktopRegion(std::optional<int16_t> frameState = std::nullopt);
    // The picture of the whole desktop (a null image where the platform gives none); tests set
    // their own grabber (nullptr puts the screen's back).
    using DesktopGrabber = std::function<QImage()>;
    static void setDesktopGrabber(DesktopGrabber g);
    void RestoreUndoSnapshot(const QString &inFile);
    void mnuFileSaveJPGSub_Click(int16_t Index);
    void mnuFileSaveGIFSub_Click(int16_t Index);
    void mnuFileSavePNGSub_Click(int16_t Index);
    void mnuFileSaveTIFFSub_Click(int16_t Index);
    void mnuFileSaveAsOthersSub_Click(int16_t Index);
    void SaveAsTGA();
    void SaveAsPCX();
    bool OfferReloadSavedFile(const QString &inPath, SavedContent inContent);
    void ShowSavingStatus();
    void ClearSavingStatus();
    void MakePicSize(ui::PictureBox &inBox, double forW, double forH);
    clsDocumentSaver &Saver();

private:
    // Names the undo store's files after the window and lets it yield, on first use.
    void readyUndoStore();
    // The first snapshot of an opened file, its file written in the background.
    void prepareFirstRedo();
    void buildEditMenus();
    // Enables the Edit menu's items for the state (picture: the clipboard offers one).
    void SetEditMenuStates(bool picture);
    void RepaintPanoramic();
    // The end both crops share: the result in DIBtemp becomes the image at zoom 1.
    void FinishCrop();
    std::unique_ptr<DocumentSaveHost> saveHost_;
    std::unique_ptr<clsDocumentSaver> saver_;
    // ---- editing surface ---------------------------------------------------------------------------
    void SyncCanvasOpWithTool();
    void ToggleToolButton(int16_t inIndex);
    void HighlightToolButton(int16_t inIndex);
    void ShowToolOptions(int16_t inIndex);
    // The first pressed tool button among the tools, or -1.
    int16_t PressedTool() const;
    // Connects the canvas's events to this window once: a window kept for its slot loads again for
    // the slot's next document, and its handlers must not run twice (two undo steps a stroke).
    void connectCanvasEvents();
    bool canvasEventsConnected_ = false;
    void GradientFill(int16_t inKind, int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);
    // Shows one of the document's own modal dialogs (the gradient, region, desktop and full-screen
    // windows); coming back from it is no new activation, so the chosen tool and region stay.
    bool ShowOwnModal(const QString &inName);
    int32_t ownModal_ = 0;
    // The end of a zoom: the main window's buttons, the displayed size and the tool chosen again.
    void afterZoom(int64_t inWidth, int64_t inHeight, int16_t inTool);

    void buildMenus();
    void buildImageMenus();
    void buildTextMenu();
    void showTextWindow(const QString &inName);
    // The opacity of the text window that was shown last (by its menu item).
    int16_t textOpacity() const;
    // Lays the pictures of picTemp and picTempMask on the canvas as the floating text, its
    // rectangle from view pixel (x, y); false (after its message) when either box holds none.
    bool layFloatingText(int32_t inX, int32_t inY);
    void buildOptionsAndWindowsMenus();
    // Puts a title of the menu bar directly before another one.
    static void placeTitleBefore(ui::Menu &title, ui::Menu &before);
    // Adds items of these captions to a menu array, numbered from 0.
    static void addMenuItems(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent,
                             std::initializer_list<const char *> caps);
    // Runs an image command with the canvas's present region state in the command target.
    template <class F> void runCommand(F f);
    void refreshCommandTarget();
    // Crops a brush or stamp holder pair into the scratch boxes and builds the canvas bitmaps.
    void buildMaskedResource(HolderKind inPicture, HolderKind inMask, clsDIB &outImage, clsDIB &outMask,
                             int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight);
    ImageTarget cmdTarget_;
    ImageCommandHooks cmdHooks_;
    std::unique_ptr<ImageCommands> cmds_;
    void ShowEXIFData();
    void EraseEXIFData();
    QString editorHistoryPath(int16_t inList, ui::ControlArray<ui::Menu> &inMenu, int16_t Index);
    void layoutCanvas();
    // Deletes a hand-over file, only when it lies in the program's temporary folder.
    void DeleteHandOverFile(const QString &inFile);
    // The open-file dispatcher's work; LoadOpenFile holds the document busy around it.
    bool loadOpenFileWork(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory);
    // A picture other than the one shown before is in the window (see ContentSerial).
    void newPictureShown() { ++pictureSerial_; }
    // The recent file's road once the path has been read from its list entry.
    void openRecentFile(const QString &inPath);
    uint64_t pictureSerial_ = 0;
    // The leave the user allowed last (MayLeavePicture), for the picture of that serial.
    ui::HeldAnswer leaveGranted_;
    bool firstActivation_ = false;
    bool resizeSkipped_ = false; // a resize arrived while the document was busy
    int32_t savedScrollX_ = 0, savedScrollY_ = 0;
    clsDIB scratch_;
    clsGIF cGIF_;
    clsPNG cPNG_;
    clsTGA cTGA_;
    clsPCX cPCX_;
    clsEMF cEMF_;
    clsCurANI cANI_;
    clsTIFFsupp cTIFF_;
};

// Registers the document window's factory with the window registry (called at start-up).
void RegisterDocumentWindows();
