#pragma once
// "View / Edit Palette": the GIF editor's modal palette window. The editor writes its whole
// animation to a hand-over file (gFileToOpen) and shows this window; the window loads that file into
// its own copy cGIFcopy, shows one frame's palette at a time as an 8 x 32 grid, and edits the copy:
// entry colours, added entries, tidying, transparency, deleting an entry by replacement, the
// background colour index. A preview player and a film strip show the copy as it is. Close writes
// the edited copy over the hand-over file (atomically, so a failed save leaves the file as handed in)
// and sets gDialogString to "1"; nothing is handed back without an edit.
#include "controls/clsQvDialog.h"
#include "controls/ucViewportA.h"
#include "core/clsDIB.h"
#include "gif/clsGIF.h"
#include "gifedit/GIFaniFilmStrip.h"
#include "gifedit/basGIFaniCompose.h"
#include "gifedit/editors/basGIFaniPaletteFile.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

// The application-workspace colour of the frame display: one fixed value here.
constexpr int32_t kPaletteEditorWorkspace = 0xABABAB;

class frmQvGIFaniEditPalette : public ui::Form {
public:
    frmQvGIFaniEditPalette();
    ~frmQvGIFaniEditPalette() override;

    // ---- controls ------------------------------------------------------------------------------
    ucViewportA Viewport;
    ui::PictureBox picFrame;
    ui::ComboBox cboFrame, cboFrameData;
    ui::PictureBox picContainer;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::Label lblCurrentFrameCount;
    ui::ControlArray<ui::CommandButton> cmdOperation{QStringLiteral("cmdOperation")};
    ui::PictureBox picPaletteBase;
    ui::PictureBox picPalette;
    ui::Shape shpSelect;
    ui::Image imgSavePalette;
    ui::Label lblEntries, lblPaletteType, lblPalette;
    ui::PictureBox picFilmBase;
    ui::PictureBox picFilm;
    ui::VScrollBar vsbFilm;
    ui::ControlArray<ui::Frame> fraOperationType{QStringLiteral("fraOperationType")};
    ui::ControlArray<ui::Frame> fraInsideOperationType0{QStringLiteral("fraInsideOperationType0")};
    // The panels are made before the controls they hold.
    bool mPanelsMade = MakePanels();
    // Edit palette panel
    ui::ControlArray<ui::ComboBox> cboOnOffTransparentColor{QStringLiteral("cboOnOffTransparentColor")};
    ui::CommandButton cmdSetUnsetTransparentColor{fraOperationType(0),
                                                  QStringLiteral("cmdSetUnsetTransparentColor")};
    ui::ControlArray<ui::CommandButton> cmdChangeTranspColor{QStringLiteral("cmdChangeTranspColor")};
    ui::CommandButton cmdTranspColor{fraOperationType(0), QStringLiteral("cmdTranspColor")};
    ui::Label lblTranspColor{fraOperationType(0), QStringLiteral("lblTranspColor")};
    ui::CommandButton cmdChangeColor{fraInsideOperationType0(0), QStringLiteral("cmdChangeColor")};
    ui::Label lblChangeColor{fraInsideOperationType0(0), QStringLiteral("lblChangeColor")};
    ui::CommandButton cmdAddEntry{fraOperationType(0), QStringLiteral("cmdAddEntry")};
    ui::CommandButton cmdClearUnusedDuplicate{fraOperationType(0), QStringLiteral("cmdClearUnusedDuplicate")};
    ui::ControlArray<ui::CommandButton> cmdSwitch{QStringLiteral("cmdSwitch")};
    // Delete panel
    ui::ControlArray<ui::Label> lblDeleteEntry{QStringLiteral("lblDeleteEntry")};
    ui::ComboBox cboScope{fraOperationType(1), QStringLiteral("cboScope"), 2};
    ui::ControlArray<ui::Label> lblIndexToDelete{QStringLiteral("lblIndexToDelete")};
    ui::ControlArray<ui::PictureBox> picColorToDelete{QStringLiteral("picColorToDelete")};
    ui::CommandButton cmdDeleteColor{fraOperationType(1), QStringLiteral("cmdDeleteColor")};
    // Background index panel
    ui::ControlArray<ui::Label> lblBackgroundColorIndex{QStringLiteral("lblBackgroundColorIndex")};
    ui::ComboBox cboNewBgdColorIndex{fraOperationType(2), QStringLiteral("cboNewBgdColorIndex"), 2};
    ui::CommandButton cmdSetBackgroundColorIndex{fraOperationType(2),
                                                 QStringLiteral("cmdSetBackgroundColorIndex")};
    // Below the views
    ui::ComboBox cboBgdPattern;
    ui::ControlArray<ui::CommandButton> cmdInquiry{QStringLiteral("cmdInquiry")};
    ui::PictureBox picCmdContainer;
    ui::CommandButton cmdShowColorSpread;
    ui::PictureBox picProgressContainer, picProgress;
    ui::PictureBox picPattern, picTemp, picTempMask, picFilmEdge;
    ui::Timer Timer1, Timer2;

    // ---- state ---------------------------------------------------------------------------------
    clsGIF cGIFcopy;
    QString WorkFileSpec;
    int16_t AnimFramesCount = 0;
    int16_t CurrentFrame = 1;
    int16_t DisplayFrame = 1;
    int16_t LastFrameListIndex = -1;
    int16_t StartFrame = 1, StartFilmPosition = 0;
    int16_t PaletteEntries = 0;
    GIFaniPaletteTable FramePalette{};
    int16_t SelectedIndex = 0;
    int16_t PaletteColumns = 8, PaletteRows = 32;
    int16_t PaletteCellWidth = 0, PaletteCellHeight = 0;
    bool PaletteChanged = false;
    bool TidyPending = false;
    bool SuppressEvents = false;
    bool LoadFailed = false;
    bool FirstActivation = false;
    QString PaletteFolder;
    std::unique_ptr<clsQvDialog> cColorDialog;
    clsDIB DIBshow, DIBbgdPlain, DIBbgdPattern, DIBanimFrame, DIBanimSaved;
    int32_t FrameBackColorRGB = kPaletteEditorWorkspace;
    int16_t BlinkPhase = 1;
    GIFaniFilmStrip Film;
    // The frame's palette is shown in the grid (picPalette has a picture).
    bool GridDrawn = false;
    // What the viewer shows: the bitmap last painted into picFrame.
    clsDIB *mViewSource = nullptr;
    bool mViewActualSize = false;

    // ---- events --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cboFrame_Click();
    void cboFrameData_Click();
    void cmdUpDown_Click(int16_t Index);
    void cmdOperation_Click(int16_t Index);
    void picPalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picPalette_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Viewport_NotifyLeftClickData(int32_t inX1, int32_t inY1, int32_t inColor);
    void cmdChangeColor_Click();
    void cmdAddEntry_Click();
    void cmdClearUnusedDuplicate_Click();
    void imgSavePalette_Click();
    void cmdSetUnsetTransparentColor_Click();
    void cmdChangeTranspColor_Click(int16_t Index);
    void cmdTranspColor_Click();
    void cboOnOffTransparentColor_Click(int16_t Index);
    void cmdDeleteColor_Click();
    void cboScope_Click();
    void cmdSwitch_Click(int16_t Index);
    void cmdSetBackgroundColorIndex_Click();
    void cmdInquiry_Click(int16_t Index);
    void cmdShowColorSpread_Click() {}
    void cboBgdPattern_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // ---- operations ------------------------------------------------------------------------------
    void StopPreview();
    void DrawCurrentFrame();
    void CopyFrameToViewer();
    void FillFrameCombo();
    void FillFrameDataCombo();
    void ClearEditor();
    void DrawPaletteGrid();
    void TidyPalettes();
    void ShowPaletteView(bool inShow);
    void DeletePaletteEntryByReplacement(int16_t inScope, int16_t inDelete, int16_t inReplace);
    void ComposeAnimationFrame(clsDIB &ioTarget, int16_t inFrame);
    // The index under a point of the grid.
    int16_t GridIndexAt(float X, float Y) const;
    // The frame is shown with the global palette.
    bool OnGlobalPalette(int16_t inFrame) const;
    bool PaletteViewShown() const;
    // The size text of an entry count ("(As 5-BPP  32 entries)").
    static QString SizeText(int16_t inEntries);
    // "h" and the colour value RGB(r, g, b) in upper-case hexadecimal.
    static QString ColorText(int32_t inR, int32_t inG, int32_t inB);

private:
    bool MakePanels();
    void MarkEdited(bool inEnableRestore = true);
    void ChangeEntryColor(int16_t inIndex, bool inFromGrid);
    void PlaceMarker(int16_t inIndex);
    QString EntryText(int16_t inIndex, const char *inGap) const;
    void ClearDeletePicks();
    void SetDeletePick(int16_t inWhich, int16_t inIndex);
    void RedrawFilmAtScroll();
    void AfterTransparencyChange();
    int32_t AskColor();
    void Close();
    GIFaniBackdrop Backdrop(bool inPlayer) const;
};
