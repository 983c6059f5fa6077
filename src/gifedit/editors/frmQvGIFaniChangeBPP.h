#pragma once
// "Optimize, change BPP or set max  No. of colors": the GIF editor's dialog that reduces the colours
// of chosen frames. The editor saves its animation to a temporary file, names it in gFileToOpen and
// shows this window modally; the window works on its own copy (cGIF), shows one frame over a choice
// of backgrounds with a four-cell film strip, the new palette of the shown frame beside the editor's
// old one, and a tick list of the frames that Set works on. Set optimises palettes, limits them to
// a number of entries and merges local palettes into the global one; Unglobalize splits the global
// palette; Undo goes back to the file as handed over; Close writes the result back to that file and
// answers gDialogString "1" (anything else leaves gDialogString and gFileToOpen empty).
//
// A close asked for by the close box while Set runs is refused: Set yields to the event loop and
// still works on the copy.
#include "core/clsDIB.h"
#include "gif/clsGIF.h"
#include "gifedit/basGIFaniCompose.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <cstdint>

class frmQvGIFaniChangeBPP : public ui::Form {
public:
    frmQvGIFaniChangeBPP();
    ~frmQvGIFaniChangeBPP() override;

    // The working copy (the data summary reads it in its mode 3).
    clsGIF cGIF;

    // ---- controls ------------------------------------------------------------------------------
    ui::ComboBox cboFrame;
    ui::PictureBox picContainer;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::ComboBox cboBgdPattern;
    ui::PictureBox picDispBase, picDisp, picFrame;
    ui::ControlArray<ui::ComboBox> cboFrameData{QStringLiteral("cboFrameData")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::Label lblCurrentFrameCount;
    ui::PictureBox picTickContainer;
    ui::ListBox lisSelection;
    ui::CheckBox ckbTickAll;
    ui::PictureBox picFilmBase, picFilm;
    ui::VScrollBar vsbFilm;
    // The wheel over the strip or its bar: a view of four frames (the bar's LargeChange).
    ui::WheelScroll filmWheel{nullptr, &vsbFilm, nullptr, {&picFilm}};
    ui::PictureBox picFilmEdge;
    ui::PictureBox picPaletteBase;
    ui::ControlArray<ui::PictureBox> picPalette{QStringLiteral("picPalette")};
    std::unique_ptr<ui::Shape> shpSelect;
    ui::Label lblTranspColorIndex;
    ui::ControlArray<ui::Label> lblPalette{QStringLiteral("lblPalette")};
    ui::Frame fraContainer;
    ui::CheckBox ckbOptimize, ckbGlobalize;
    ui::ControlArray<ui::Label> lblNote{QStringLiteral("lblNote")};
    ui::ControlArray<ui::OptionButton> optChangeNoOfColors{QStringLiteral("optChangeNoOfColors")};
    ui::ComboBox cboBPP, cboNoOfColors;
    ui::CommandButton cmdSet, cmdUnGlobalize, cmdUndo;
    ui::Label lblNewFileSize;
    ui::ControlArray<ui::CommandButton> cmdOperation{QStringLiteral("cmdOperation")};
    ui::Label lblNotes;
    ui::PictureBox picProgressContainer, picProgress;
    ui::Timer Timer1, Timer2;
    ui::PictureBox picPattern, picTemp, picTempMask;

    // ---- state ---------------------------------------------------------------------------------
    QString HandOverFile, ScratchFile, OrigSizeText;
    int16_t FrameTotal = 0, PlayFrame = 0, StartFrame = 1, StartFilmTop = 0;
    bool Busy = false, Changed = false, LoadFailed = false, FirstActivation = false;
    // Set is running (a close is refused until it ends).
    bool mSetRunning = false;
    int16_t PaletteCellWidth = 1, PaletteCellHeight = 1;
    int16_t NewPaletteEntries = 0, OldPaletteEntries = 0;
    std::array<std::array<uint8_t, 3>, 256> NewPaletteRGB{}, OldPaletteRGB{};
    int16_t ShownTransparentIndex = -1;
    int16_t BlinkPhase = 1;
    clsDIB DIBStill, DIBBackground, DIBPattern, DIBFrame, DIBCanvas;
    int16_t FilmCellCount = 4, FilmFirstFrame = 1;
    int32_t FilmBackColor = kGIFaniGrey;
    FilmStripGeometry mFilm;
    int32_t mThumbWidth = 0, mThumbHeight = 0;
    QElapsedTimer mPlayClock;
    qint64 mTickDue = 0;

    // ---- events ----------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cboFrame_Click();
    void cboFrameData_Click(int16_t Index);
    void cmdUpDown_Click(int16_t Index);
    void picDispBase_Click() { StopAnimation(); }
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picPalette_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picPalette_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void cboBgdPattern_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void cboBPP_Click();
    void ckbTickAll_Click();
    void lisSelection_Click();
    void cmdOperation_Click(int16_t Index);
    void cmdSet_Click();
    void cmdUnGlobalize_Click();
    void cmdUndo_Click() { RestoreFromHandOverFile(); }
    void vsbFilm_Change();
    void picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y);

    // ---- operations ------------------------------------------------------------------------------
    void StopAnimation();
    void EnableControls(bool inEnabled);
    bool FillFrameDataList();
    void KeepPreviousFrameData();
    void ShowPalettePanel(bool inShow);
    void DrawCurrentFrame();
    void DrawPalettes();
    void FitDisplay();
    void StretchFrameToDisplay();
    // The stages of Set; false on failure, and when the run stopped at a step of its bar because a
    // close of the window came there (WorkStopped).
    bool ApplyPaletteSettings(int16_t inMaxEntries);
    bool WorkStopped() const { return !IsLoaded() || CloseWaiting(); }
    void RestoreFromHandOverFile();
    // The entry limit of the options: 2 ^ (8 - BPP index), or the chosen number of colours.
    int16_t ChosenMaxEntries() const;
    // The line of frame n in the data lists.
    QString FrameDataLine(int16_t inFrame) const;
    static QString SizeCaption(int32_t inEntries);
    // A display position as a position in the background (the display may be shrunk to fit).
    void DisplayToBackground(float inX, float inY, float &outX, float &outY) const;
    int32_t TickCount() const;
    bool PalettePanelShown() const { return picPaletteBase.Visible(); }

    // ---- film strip ----------------------------------------------------------------------------------
    void LayoutFilmStrip();
    void FitThumbnailSize();
    void ResetFilmStripScroll();
    void DrawFilmStrip(int16_t inFirst);
    void MarkFilmStripSelection(int16_t inFirst);

private:
    GIFaniBackdrop Backdrop();
    void ClearAnimation();
    void FillFrameLists();
    void SetGlobalizeControls();
    void DrawPaletteGrid(int16_t inBox, clsGIF &inGIF, int16_t inFrame);
    void OptimizeLocalFrame(int16_t inFrame, int16_t inMaxEntries);
    void Summary();
    void CloseWindow();
    bool SaveCopy(const QString &inFile);
    bool mSettingFilmScroll = false;
    std::array<bool, 2> mPaletteDrawn{};
};
