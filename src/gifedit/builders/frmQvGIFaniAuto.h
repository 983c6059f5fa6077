#pragma once
// "Animated GIF - Auto Generate Frame Series": a modal window that makes a new animated GIF from one
// or two still base images (the first frames of GIF files within 800 x 600) by one of twelve effects.
// Create fills the public cGIF through the frame-series engine; the film strip shows the frames; the
// test player frmQvGIFaniTestAuto plays the series and may change its delays; Save writes it through
// the common dialog; Undo discards it. The openers pass nothing in and read nothing back.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "gifedit/basGIFaniCompose.h"
#include "gifedit/builders/GIFaniAutoSeries.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/ucViewport.h"

#include <QString>

#include <cstdint>

class frmQvGIFaniAuto : public ui::Form {
public:
    frmQvGIFaniAuto();
    ~frmQvGIFaniAuto() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::PictureBox picToolbar;
    ui::ControlArray<ui::Label> lblFileName{QStringLiteral("lblFileName")};
    ui::PictureBox picDispBase;
    ucViewport ucViewport1, ucViewport2;
    ui::ControlArray<ui::CommandButton> cmdLoadFile{QStringLiteral("cmdLoadFile")};
    ui::Frame fraOperation;
    ui::PictureBox picMain;
    ui::ComboBox cboOperation;
    ui::Label lblHowMany;
    ui::ComboBox cboHowMany;
    ui::Label lblDelay;
    ui::ComboBox cboDelay; // read by the test player
    ui::ComboBox cboRotateBaseSize;
    ui::CheckBox ckbUseTransparentColor;
    ui::PictureBox picTransparentColor;
    ui::Label lblChangeTransparentColor;
    ui::CommandButton cmdCreate, cmdUndo, cmdInfo;
    ui::ControlArray<ui::CommandButton> cmdFramesCommand{QStringLiteral("cmdFramesCommand")};
    ui::CommandButton cmdExit;
    ui::ControlArray<ui::Shape> Shape1{QStringLiteral("Shape1")};
    ui::PictureBox picFilmEdge, picFilm;
    ui::VScrollBar vsbFilm;
    // The wheel over the strip or its bar: a view of four frames (the bar's LargeChange).
    ui::WheelScroll filmWheel{nullptr, &vsbFilm, nullptr, {&picFilm}};
    ui::PictureBox picTemp;
    ui::Label lblNotes;
    ui::PictureBox picStatusBar, piclblPicSize;
    ui::Label lblPicSize;
    ui::PictureBox picCorner, picProgressContainer, picProgress;

    // ---- members -------------------------------------------------------------------------------
    clsGIF cGIF; // the series; read, and its delays written, by the test player
    clsGIF cGIFBase1, cGIFBase2;
    clsDIB cDIBBase1, cDIBBase2, cDIBWork;
    clsPal cPal;
    clsPalDither cPalDither;
    GIFaniAutoSeries Series;
    QString BaseFileSpec1, BaseFileSpec2;
    int32_t MaxBgdWidth = 800, MaxBgdHeight = 600;
    int16_t OperationIndex = 0;
    int16_t IsBusy = 0;
    int16_t IsFirstActivate = -1;
    int16_t FramesNotSaved = 0;
    int16_t CurrentFrame = 1;
    int16_t FilmFrameCount = 0;
    int16_t FilmFirstFrame = 1;
    int16_t FilmCellsVisible = 4;
    int32_t FilmBackColor = kGIFaniGrey;
    FilmStripGeometry Film;
    int32_t ThumbWidth = 0, ThumbHeight = 0;
    int32_t FilmDesignHeight = 0, DispDesignWidth = 0, DispDesignHeight = 0;
    // Create parameters.
    int16_t FramesToMake = 0, DelayToUse = 15;
    int32_t TransparentColorToUse = 0xFFFFFF;
    int32_t BaseWidth = 0, BaseHeight = 0;
    QString TmpFrameBmp, TmpFrameGif;
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;

    // ---- events --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_Resize() override;
    void cmdLoadFile_Click(int16_t Index);
    void cboOperation_Click();
    void cmdCreate_Click();
    void cmdInfo_Click();
    void cmdFramesCommand_Click(int16_t Index);
    void cmdUndo_Click();
    void cmdExit_Click();
    void vsbFilm_Change();
    void picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picToolbar_Resize();
    void picStatusBar_Resize();

    // ---- operations ----------------------------------------------------------------------------
    int16_t LoadBaseGIF(const QString &inPath, bool inIsBase2);
    void RenderBaseImage(bool inIsBase2);
    void ResetWindowContents();
    void ClearAnimationsAndLabels();
    void SetupBaseViewports();
    void ArrangeBaseViewports();
    void LayoutFilmStrip();
    void FitThumbnailSize();
    void DrawFilmStrip(int16_t inFirst);
    void MarkFilmStripSelection(int16_t inFirst);
    void ResetFilmStripScroll();
    void EnableFrameCommands(bool inFlag);
    void SaveGeneratedSeries();
    void MarkFramesSaved() { FramesNotSaved = 0; }
    // The unsaved-series question; true to go on.
    bool ProceedWithUnsavedSeries();
    // The generator of the effect table for the list index, run through the engine.
    bool RunGenerator(int16_t inIndex);
    static QString InfoText();

private:
    void outline(int32_t inCell, int32_t inColor);
    bool settingScroll_ = false;
};
