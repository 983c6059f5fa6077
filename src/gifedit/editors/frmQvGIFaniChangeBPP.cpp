// The colour-depth window: its controls, loading the hand-over file, the frame and data lists, the
// display with its film strip and playback, the palette panel, and the operations Set, Unglobalize,
// Undo, Summary and Close on the working copy.
#include "gifedit/editors/frmQvGIFaniChangeBPP.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsPal.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "gifedit/editor/frmQvGIFaniDataSummary.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString kMergeAdvice = QStringLiteral(
    "Please uncheck Global checkbox, reselect frames to include, or set a lower BPP/No. of colors.");

// A count of bytes grouped by thousands ("#,#0").
QString Grouped(int64_t inValue) {
    // Commas go in from the right, so the positions still to come are not moved by those already
    // inserted: 1234567 becomes "1234,567" at i = 4 and "1,234,567" at i = 1. The value is
    // expected to be 0 or more, since a minus sign would be counted as a digit.
    QString digits = QString::number(inValue);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

// Red sits in the low byte and blue in the high one: {255, 128, 0} gives 255 + 128 * 256 = 33023,
// or hex 80FF. The palette cells and the hex number in their tool tip both use this order.
int32_t RGBValue(const std::array<uint8_t, 3> &c) {
    return int32_t(c[0]) | (int32_t(c[1]) << 8) | (int32_t(c[2]) << 16);
}

} // namespace

// The initializer list gives each control its parent, so a child's coordinates count from its
// container, picDisp's from picDispBase for example. The body sets places, captions and event
// handlers but reads no animation: loading belongs to Form_Load, and what depends on the loaded
// size belongs to Form_Activate.
frmQvGIFaniChangeBPP::frmQvGIFaniChangeBPP()
    : Form(QStringLiteral("frmQvGIFaniChangeBPP")), cboFrame(*this, QStringLiteral("cboFrame"), 2),
      picContainer(*this, QStringLiteral("picContainer")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      picDispBase(*this, QStringLiteral("picDispBase")), picDisp(picDispBase, QStringLiteral("picDisp")),
      picFrame(*this, QStringLiteral("picFrame")),
      lblCurrentFrameCount(*this, QStringLiteral("lblCurrentFrameCount")),
      picTickContainer(*this, QStringLiteral("picTickContainer")),
      lisSelection(picTickContainer, QStringLiteral("lisSelection")),
      ckbTickAll(picTickContainer, QStringLiteral("ckbTickAll")),
      picFilmBase(*this, QStringLiteral("picFilmBase")), picFilm(picFilmBase, QStringLiteral("picFilm")),
      vsbFilm(picFilmBase, QStringLiteral("vsbFilm")), picFilmEdge(*this, QStringLiteral("picFilmEdge")),
      picPaletteBase(*this, QStringLiteral("picPaletteBase")),
      lblTranspColorIndex(picPaletteBase, QStringLiteral("lblTranspColorIndex")),
      fraContainer(*this, QStringLiteral("fraContainer")),
      ckbOptimize(fraContainer, QStringLiteral("ckbOptimize")),
      ckbGlobalize(fraContainer, QStringLiteral("ckbGlobalize")),
      cboBPP(fraContainer, QStringLiteral("cboBPP"), 2),
      cboNoOfColors(fraContainer, QStringLiteral("cboNoOfColors"), 2),
      cmdSet(fraContainer, QStringLiteral("cmdSet")),
      cmdUnGlobalize(fraContainer, QStringLiteral("cmdUnGlobalize")),
      cmdUndo(fraContainer, QStringLiteral("cmdUndo")),
      lblNewFileSize(fraContainer, QStringLiteral("lblNewFileSize")),
      lblNotes(*this, QStringLiteral("lblNotes")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      Timer1(*this, QStringLiteral("Timer1")), Timer2(*this, QStringLiteral("Timer2")),
      picPattern(*this, QStringLiteral("picPattern")), picTemp(*this, QStringLiteral("picTemp")),
      picTempMask(*this, QStringLiteral("picTempMask")) {
    setCaption(QStringLiteral("Optimize, change BPP or set max  No. of colors"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    setWidth(900 * ui::Screen::TwipsPerPixelX());
    setHeight(600 * ui::Screen::TwipsPerPixelY());

    cboFrame.Move(8, 8, 60, 22);
    picContainer.setScaleMode(ui::vbPixels);
    picContainer.setBorderStyle(0);
    picContainer.Move(72, 6, 60, 26);
    // Index 0 carries the left-pointing triangle and index 1 the right-pointing one;
    // cmdUpDown_Click takes 1 as forward and the other as back, so the two must stay in step.
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDown.Add(i, picContainer);
        b.Move(28 * i, 0, 26, 24);
        b.setCaption(QString(QChar(i == 0 ? 0x25C4 : 0x25BA)));
    }
    cboBgdPattern.Move(140, 8, 210, 22);
    lblCurrentFrameCount.Move(360, 10, 160, 18);
    picDispBase.setScaleMode(ui::vbPixels);
    picDispBase.Move(8, 38, 420, 330);
    picDispBase.setBackColor(kGIFaniGrey);
    for (ui::PictureBox *p : {&picDisp, &picFrame, &picTemp, &picTempMask, &picPattern, &picFilmEdge}) {
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
    }
    picDisp.setBorderStyle(0);
    // These boxes stay hidden and serve as surfaces to copy from. picFrame holds the picture at
    // the animation's own size before it is stretched into picDisp, picTemp does the same for a
    // film strip thumbnail, and the film edge is drawn once below and then copied down both sides
    // of the strip.
    for (ui::PictureBox *p : {&picFrame, &picTemp, &picTempMask, &picPattern, &picFilmEdge}) {
        p->setBorderStyle(0);
        p->setVisible(false);
    }
    picPattern.Move(0, 0, 16, 16);
    DrawGIFaniPatternTile(picPattern.hDC());
    picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
    DrawSprocketTile(picFilmEdge.hDC());
    picTemp.setBackColor(0xFFFFFF);

    for (int16_t i = 0; i < 2; ++i) {
        cboFrameData.Add(i, *this, int16_t(2)).Move(8, 376 + 28 * i, 330, 22);
        // The index is captured by value because the handler runs long after the loop variable is
        // gone. List 0 describes the working copy as it is now, list 1 keeps the lines from before
        // the last change.
        cboFrameData(i).Click.connect([this, i] { cboFrameData_Click(i); });
    }
    lblRemarks.Add(0, *this).Move(344, 406, 40, 18);
    lblRemarks(0).setCaption(QStringLiteral("Old"));

    picTickContainer.setScaleMode(ui::vbPixels);
    picTickContainer.setBorderStyle(0);
    picTickContainer.Move(436, 38, 90, 330);
    lisSelection.setStyle(ui::vbListBoxCheckbox);
    lisSelection.Move(0, 0, 88, 250);
    ckbTickAll.Move(0, 254, 88, 20);
    ckbTickAll.setCaption(QStringLiteral("All"));
    ckbTickAll.setToolTipText(QStringLiteral("Toggle tick or untick all"));
    lblRemarks.Add(1, picTickContainer).Move(0, 280, 88, 18);
    lblRemarks(1).setCaption(QStringLiteral("Tick Count"));
    lblRemarks.Add(2, picTickContainer).Move(0, 300, 88, 18);

    picFilmBase.setScaleMode(ui::vbPixels);
    picFilmBase.Move(534, 38, 210, 330);
    picFilm.setScaleMode(ui::vbPixels);
    picFilm.setAutoRedraw(true);
    picFilm.setBackColor(kGIFaniGrey);
    picFilm.setFont(QFont(QStringLiteral("Tahoma"), 8));
    picPaletteBase.setScaleMode(ui::vbPixels);
    picPaletteBase.setVisible(false);
    // Box 0 shows the palette of the working copy and box 1 the "Old" palette, read from the GIF
    // of the main editor window. The same index selects the colour arrays, the entry counts and
    // the mPaletteDrawn flags in the handlers.
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &p = picPalette.Add(i, picPaletteBase);
        p.setScaleMode(ui::vbPixels);
        p.setAutoRedraw(true);
        p.setBackColor(0);
        p.Move(4, i == 0 ? 4 : 172, 130, 130);
    }
    shpSelect = std::make_unique<ui::Shape>(picPalette(0), QStringLiteral("shpSelect"));
    shpSelect->setBorderColor(0xFFFFFF);
    lblTranspColorIndex.Move(138, 6, 70, 60);
    lblPalette.Add(1, picPaletteBase).Move(138, 70, 70, 60);
    lblPalette(1).setCaption(QStringLiteral("(Click a point on  image to see index)"));
    lblPalette.Add(0, picPaletteBase).Move(138, 176, 60, 18);
    lblPalette(0).setCaption(QStringLiteral("Old"));

    // Controls inside the frame are placed in twips.
    auto Tw = [](double px) { return px * ui::Screen::TwipsPerPixelX(); };
    fraContainer.Move(8, 434, 736, 100);
    ckbOptimize.Move(Tw(8), Tw(16), Tw(90), Tw(20));
    ckbOptimize.setCaption(QStringLiteral("Optimize"));
    ckbOptimize.setToolTipText(QStringLiteral("Whether to carry out color optimization proccess"));
    lblNote.Add(0, fraContainer).Move(Tw(100), Tw(18), Tw(120), Tw(18));
    lblNote(0).setCaption(QStringLiteral("(Individual frames)"));
    ckbGlobalize.Move(Tw(8), Tw(40), Tw(240), Tw(20));
    ckbGlobalize.setCaption(QStringLiteral("Globalize local palettes if possible"));
    ckbGlobalize.setToolTipText(QStringLiteral("Whether to use global palette"));
    lblNote.Add(1, fraContainer).Move(Tw(250), Tw(42), Tw(130), Tw(18));
    lblNote(1).setCaption(QStringLiteral("(if global not exists)"));
    const char *opts[2] = {"Set BPP to 8,7,6,5 or 4", "Set max No. of colors used"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::OptionButton &o = optChangeNoOfColors.Add(i, fraContainer);
        o.Move(Tw(382), Tw(14 + 26 * i), Tw(172), Tw(20));
        o.setCaption(QString::fromLatin1(opts[i]));
    }
    // With option 0 on, ChosenMaxEntries takes the limit from cboBPP; with option 1 it reads
    // cboNoOfColors instead.
    optChangeNoOfColors(0).setValue(true);
    cboBPP.Move(Tw(556), Tw(12), Tw(174), Tw(22));
    cboNoOfColors.Move(Tw(556), Tw(38), Tw(70), Tw(22));
    cmdSet.Move(Tw(8), Tw(66), Tw(70), Tw(26));
    cmdSet.setCaption(QStringLiteral("Set"));
    cmdUnGlobalize.Move(Tw(82), Tw(66), Tw(26), Tw(26));
    cmdUnGlobalize.setCaption(QStringLiteral("#"));
    cmdUnGlobalize.setToolTipText(QStringLiteral("Unglobalize  -- change all frames to use local palettes."));
    cmdUndo.Move(Tw(112), Tw(66), Tw(70), Tw(26));
    cmdUndo.setCaption(QStringLiteral("Undo"));
    lblNewFileSize.Move(Tw(190), Tw(72), Tw(540), Tw(18));

    // The position in this table is the index that cmdOperation_Click switches on. Buttons 0 and 1
    // share one place, as do 2 and 3, so one of a pair is hidden while the other shows; the
    // visible Stop button also tells StopAnimation that playback is running.
    const char *ops[6] = {" Palette(s)", "Show Frames", "Animate", "Stop", "Summary", "Close"};
    const int opx[6] = {752, 752, 752, 752, 752, 752};
    const int opy[6] = {38, 38, 72, 72, 106, 334};
    for (int16_t i = 0; i < 6; ++i) {
        ui::CommandButton &b = cmdOperation.Add(i, *this);
        b.Move(opx[i], opy[i], 130, 28);
        b.setCaption(QString::fromLatin1(ops[i]));
    }
    setCancelButton(&cmdOperation(5));
    lblNotes.Move(8, 540, 880, 40);
    lblNotes.setCaption(QStringLiteral(
        "Notes:  (1) Optimize:  If any frame using global palette is ticked, all frames using global will be "
        "optimized.  (2)  Globalize:  If currently global palette exists and you want to re-select frames "
        "for "
        "global palette, click Unglobalize button first."));
    picProgressContainer.setScaleMode(ui::vbPixels);
    picProgressContainer.Move(752, 300, 130, 20);
    picProgress.setScaleMode(ui::vbPixels);
    picProgress.Move(0, 0, 1, 18);
    Timer1.setInterval(50);
    Timer1.setEnabled(false);
    Timer2.setInterval(500);
    Timer2.setEnabled(false);

    cboFrame.Click.connect([this] { cboFrame_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    picDispBase.Click.connect([this] { picDispBase_Click(); });
    picDisp.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    picPalette.connect(&ui::Control::MouseMove, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picPalette_MouseMove(i, b, s, x, y);
    });
    picPalette.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picPalette_MouseUp(i, b, s, x, y);
    });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    Timer2.Tick.connect([this] { Timer2_Timer(); });
    cboBPP.Click.connect([this] { cboBPP_Click(); });
    ckbTickAll.Click.connect([this] { ckbTickAll_Click(); });
    // Both events lead to the same handler, which does nothing but count the ticks again, so it
    // does no harm when one user action raises the two of them.
    lisSelection.Click.connect([this] { lisSelection_Click(); });
    lisSelection.ItemCheck.connect([this](int32_t) { lisSelection_Click(); });
    cmdOperation.connect(&ui::Control::Click, [this](int16_t i) { cmdOperation_Click(i); });
    cmdSet.Click.connect([this] { cmdSet_Click(); });
    cmdUnGlobalize.Click.connect([this] { cmdUnGlobalize_Click(); });
    cmdUndo.Click.connect([this] { cmdUndo_Click(); });
    vsbFilm.Change.connect([this] { vsbFilm_Change(); });
    vsbFilm.Scroll.connect([this] { vsbFilm_Change(); });
    picFilm.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picFilm_MouseUp(b, s, x, y); });
}

frmQvGIFaniChangeBPP::~frmQvGIFaniChangeBPP() {
    // The timers stop before the members they draw from are destroyed. Clearing source 3 takes
    // back the pointer to cGIF that Summary hands out, so the summary window keeps no address
    // inside a form that is gone.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    frmQvGIFaniDataSummary::SetSource(3, nullptr);
}

// ---- load, activation, unload -------------------------------------------------------------------

void frmQvGIFaniChangeBPP::ClearAnimation() {
    // Playback has to stop first, because a tick reads frames from cGIF, which is emptied two
    // lines further on, and DoEvents at the end would let a waiting tick run.
    Timer1.setEnabled(false);
    cboFrame.Clear();
    cGIF.ClearUp();
    picDisp.setPicture(nullptr);
    picDisp.Cls();
    lblCurrentFrameCount.setCaption(QString());
    cmdOperation(0).setVisible(true);
    cmdOperation(2).setVisible(true);
    cmdOperation(1).setVisible(false);
    cmdOperation(3).setVisible(false);
    cmdUndo.setEnabled(false);
    LayoutFilmStrip();
    ui::DoEvents();
}

// Start frame and film position arrive as text in gDialogString and gDialogString2, which are
// cleared once read so that a later user of these globals does not take them for its own. A
// failure here does not close the form: it sets LoadFailed, leaves Busy on so that the guarded
// handlers do nothing, and Form_Activate then unloads.
void frmQvGIFaniChangeBPP::Form_Load() {
    Busy = true;
    StartFrame = 1;
    if (!gDialogString.isEmpty()) {
        StartFrame = int16_t(gDialogString.toInt());
        gDialogString.clear();
    }
    StartFilmTop = 0;
    if (!gDialogString2.isEmpty()) {
        StartFilmTop = int16_t(gDialogString2.toInt());
        gDialogString2.clear();
    }
    lblNewFileSize.setCaption(QString());
    // The strip is sized before the scroll bar because the bar takes its left edge from the
    // strip's width. The palette panel then gets the same rectangle as the film base, so the two
    // can be swapped by visibility alone.
    picFilm.Move(0, 0, picFilmBase.clientWidthPx() - vsbFilm.Width() - 4, picFilmBase.clientHeightPx() - 2);
    vsbFilm.Move(picFilm.Width(), 0, vsbFilm.Width() < 1 ? 17 : vsbFilm.Width(), picFilmBase.Height() - 2);
    picPaletteBase.Move(picFilmBase.Left(), picFilmBase.Top(), picFilmBase.Width(), picFilmBase.Height());
    for (const char *s : {"Orignal Setting", "Show Transparent Color", "Add Pattern To Transparent Area",
                          "At Actual Frame Sizes"})
        cboBgdPattern.AddItem(QString::fromLatin1(s));
    // Busy is on while the list index is set, so a Click raised by it ends in the handler before
    // anything is drawn from an animation that has not been loaded.
    Busy = true;
    cboBgdPattern.setListIndex(1);
    ClearAnimation();
    FilmCellCount = 4;
    FilmBackColor = picFilm.BackColor();
    // The order of the items carries meaning: list index k stands for 8 - k bits, which
    // ChosenMaxEntries turns into a number of colours. Index 2 is the text with 64 entries and 6
    // BPP, and 1 << (8 - 2) is 64.
    cboBPP.AddItem(QStringLiteral("Upto 256 entries   (8 BPP)"));
    for (int b = 7; b >= 4; --b)
        cboBPP.AddItem(QStringLiteral("Upto ") + QString::number(1 << b) +
                       QStringLiteral(" entries only   (") + QString::number(b) + QStringLiteral(" BPP)"));
    cboBPP.setListIndex(0);
    picPaletteBase.setVisible(false);
    picFilmBase.setVisible(true);
    Timer1.setEnabled(false);
    Timer2.setInterval(500);
    Timer2.setEnabled(false);
    HandOverFile = gFileToOpen;
    if (!FileExists(HandOverFile)) {
        ui::MsgBox(QStringLiteral("File not found\n") + HandOverFile, ui::vbOKOnly, kTitle);
        LoadFailed = true;
        return;
    }
    // A return of 0 means the file was read; a file without frames is refused too. Busy goes off
    // on this path alone, after the lists and the scratch name are ready.
    if (cGIF.LoadFromGIFFile(HandOverFile) == 0 && cGIF.FramesCount() > 0) {
        SetGlobalizeControls();
        for (int n = 256; n >= 16; --n)
            cboNoOfColors.AddItem(QString::number(n));
        cboNoOfColors.setListIndex(0);
        ScratchFile = gTempFolder + QStringLiteral("tmpChangeBPPxxx.gif");
        FirstActivation = true;
        Busy = false;
    } else {
        LoadFailed = true;
    }
}

// Merging into a global palette is offered while there is none, and unglobalizing while there is
// one, so the two controls exclude each other. The state comes from cGIF, hence the calls after a
// load, a Set and a restore.
void frmQvGIFaniChangeBPP::SetGlobalizeControls() {
    if (cGIF.GlobalPaletteExists()) {
        ckbGlobalize.setValue(0);
        ckbGlobalize.setEnabled(false);
        cmdUnGlobalize.setEnabled(true);
    } else {
        ckbGlobalize.setEnabled(true);
        cmdUnGlobalize.setEnabled(false);
    }
}

void frmQvGIFaniChangeBPP::FillFrameLists() {
    if (cGIF.FramesCount() < 1)
        return;
    // The former value of Busy is kept and put back, so the method can be called from code that is
    // itself busy. Item i of both lists stands for frame i + 1.
    const bool was = Busy;
    Busy = true;
    cboFrame.Clear();
    lisSelection.Clear();
    for (int32_t i = 1; i <= cGIF.FramesCount(); ++i) {
        cboFrame.AddItem(QString::number(i));
        lisSelection.AddItem(QString::number(i));
    }
    cboFrame.setListIndex(0);
    // The box and the single ticks are set separately, because ckbTickAll_Click returns while Busy
    // is on and would not pass the tick on to the list.
    ckbTickAll.setValue(1);
    for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
        lisSelection.setSelected(i, true);
    lisSelection.setTopIndex(0);
    lisSelection.setListIndex(0);
    lblRemarks(2).setCaption(QString::number(TickCount()));
    Busy = was;
}

void frmQvGIFaniChangeBPP::Form_Activate() {
    if (LoadFailed) {
        Unload();
        return;
    }
    if (!FirstActivation)
        return;
    // Cleared before the work begins: the window can be activated again, for instance after a
    // message box, and a second pass would refill the lists and lose the user's selection.
    FirstActivation = false;
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    // A cell is a sixteenth of the box, at least 1 pixel because the mouse handlers divide by
    // these sizes. A client width of 130 gives cells of 8, and the box is then sized to 16 * 8 + 2
    // = 130, so whole cells fit with a pixel at either side.
    PaletteCellWidth = int16_t(std::max(1, picPalette(0).clientWidthPx() / 16));
    PaletteCellHeight = int16_t(std::max(1, picPalette(0).clientHeightPx() / 16));
    for (int16_t i = 0; i < 2; ++i)
        SizePictureBoxClient(picPalette(i), 16 * PaletteCellWidth + 2, 16 * PaletteCellHeight + 2);
    shpSelect->Move(0, 0, PaletteCellWidth, PaletteCellHeight);
    shpSelect->setVisible(true);
    FrameTotal = cGIF.FramesCount();
    OrigSizeText = QString::number(QFileInfo(HandOverFile).size());
    lblCurrentFrameCount.setCaption(QStringLiteral("Current Total:  ") + QString::number(FrameTotal));
    FillFrameLists();
    if (!FillFrameDataList()) {
        ui::MsgBox(QStringLiteral("An error has occurred obtaining color entries, cannot proceed"),
                   ui::vbOKOnly, kTitle);
        Unload();
        return;
    }
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    // The order matters from here on. The drawing methods return early without these buffers,
    // LayoutFilmStrip computes the cell geometry that FitThumbnailSize needs, and DrawFilmStrip
    // needs the thumbnail size. The scroll range must also be set before StartFilmTop is clamped
    // to it below.
    PrepareGIFaniBuffers(W, H, DIBStill, DIBBackground, DIBPattern, DIBFrame, DIBCanvas);
    SizePictureBoxClient(picFrame, W, H);
    LayoutFilmStrip();
    FitThumbnailSize();
    FitDisplay();
    ResetFilmStripScroll();
    DrawFilmStrip(1);
    // The start frame and scroll position are set with the handlers held off, then the strip and
    // the frame are drawn once by direct calls. A start frame outside the list leaves the first
    // frame selected.
    Busy = true;
    if (StartFrame - 1 < cboFrame.ListCount() && StartFrame >= 1)
        cboFrame.setListIndex(StartFrame - 1);
    mSettingFilmScroll = true;
    vsbFilm.setValue(std::clamp<int32_t>(StartFilmTop, vsbFilm.Min(), vsbFilm.Max()));
    mSettingFilmScroll = false;
    Busy = false;
    DrawFilmStrip(int16_t(std::min<int32_t>(FrameTotal, vsbFilm.Value() + 1)));
    cboFrame_Click();
    picDisp.SetFocus();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFaniChangeBPP::Form_QueryUnload(int16_t &Cancel, int16_t) {
    // The copy stays in use until Set has finished.
    if (mSetRunning)
        Cancel = 1;
}

void frmQvGIFaniChangeBPP::Form_Unload(int16_t &) {
    // The timers go first, since their ticks draw from the buffers released below. The scratch
    // name is still empty when loading failed, which is why it is tested before the file. The
    // hand-over file is left alone here, because CloseWindow decides what becomes of it.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    DIBStill.ClearUp();
    DIBBackground.ClearUp();
    DIBPattern.ClearUp();
    DIBFrame.ClearUp();
    DIBCanvas.ClearUp();
    cGIF.ClearUp();
    NewPaletteRGB = {};
    OldPaletteRGB = {};
    if (!ScratchFile.isEmpty() && FileExists(ScratchFile))
        DeleteFileIfAllowed(ScratchFile);
    frmQvGIFaniDataSummary::SetSource(3, nullptr);
}

// ---- frame data lists ------------------------------------------------------------------------------

QString frmQvGIFaniChangeBPP::SizeCaption(int32_t n) {
    // The tests run downwards and are strict, so a count gets the smallest listed size that holds
    // it: 64 entries read as 6-BPP, 65 as 7-BPP with 128 entries. Counts of 2 and below end in the
    // last line.
    if (n > 128)
        return QStringLiteral("(As 8-BPP  256 entries)");
    if (n > 64)
        return QStringLiteral("(As 7-BPP  128 entries)");
    if (n > 32)
        return QStringLiteral("(As 6-BPP  64 entries)");
    if (n > 16)
        return QStringLiteral("(As 5-BPP  32 entries)");
    if (n > 8)
        return QStringLiteral("(As 4-BPP  16 entries)");
    if (n > 4)
        return QStringLiteral("(As 3-BPP  8 entries)");
    if (n > 2)
        return QStringLiteral("(As 2-BPP  4 entries)");
    return QStringLiteral("(As 2-BPP  2 entries)");
}

QString frmQvGIFaniChangeBPP::FrameDataLine(int16_t n) const {
    // The count comes from the palette the frame really uses. Frame 3 with 40 colours of its own
    // gives "3    Local - 40    (As 6-BPP  64 entries)".
    const bool local = cGIF.LocalPaletteUsed(n);
    const int32_t entries = local ? cGIF.LocalPaletteEntries(n) : cGIF.GlobalPaletteEntries();
    return QString::number(n) + QStringLiteral("    ") +
           (local ? QStringLiteral("Local") : QStringLiteral("Global")) + QStringLiteral(" - ") +
           QString::number(entries) + QStringLiteral("    ") + SizeCaption(entries);
}

// An exception while reading the palettes becomes a false result, which Form_Activate takes as a
// reason to close. The selection is copied from cboFrame when both lists have the same length, so
// the frame lists have to be filled first.
bool frmQvGIFaniChangeBPP::FillFrameDataList() {
    try {
        FrameTotal = cGIF.FramesCount();
        cboFrameData(0).Clear();
        for (int16_t n = 1; n <= FrameTotal; ++n)
            cboFrameData(0).AddItem(FrameDataLine(n));
        if (cboFrameData(0).ListCount() == cboFrame.ListCount())
            cboFrameData(0).setListIndex(cboFrame.ListIndex());
        picDisp.SetFocus();
        return true;
    } catch (...) {
        return false;
    }
}

// Has to run before FillFrameDataList, which overwrites list 0, the source of the copy. A list 1
// as long as cboFrame is also the sign by which DrawPalettes knows that there is an old palette to
// show.
void frmQvGIFaniChangeBPP::KeepPreviousFrameData() {
    FrameTotal = cGIF.FramesCount();
    cboFrameData(1).Clear();
    for (int32_t i = 0; i < cboFrameData(0).ListCount(); ++i)
        cboFrameData(1).AddItem(cboFrameData(0).List(i));
    if (cboFrameData(1).ListCount() == cboFrame.ListCount())
        cboFrameData(1).setListIndex(cboFrame.ListIndex());
}

void frmQvGIFaniChangeBPP::cboFrameData_Click(int16_t Index) {
    // A choice in either data list is passed on to cboFrame, whose Click handler does the drawing.
    // That handler sets the indexes of these two lists in turn, with Busy on, and this test keeps
    // the calls from going round in a circle.
    if (Busy || cboFrameData(0).ListCount() == 0)
        return;
    if (cboFrameData(Index).ListCount() == cboFrame.ListCount() && cboFrameData(Index).ListIndex() >= 0)
        cboFrame.setListIndex(cboFrameData(Index).ListIndex());
    picDisp.SetFocus();
}

int32_t frmQvGIFaniChangeBPP::TickCount() const {
    int32_t c = 0;
    for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
        if (lisSelection.Selected(i))
            ++c;
    return c;
}

void frmQvGIFaniChangeBPP::ckbTickAll_Click() {
    if (Busy || cboFrameData(0).ListCount() == 0 || lisSelection.ListCount() == 0)
        return;
    // The ticks are set one by one to the state of the box, and the count is written once more at
    // the end so that it agrees with the finished list.
    const bool on = ckbTickAll.Value() == 1;
    for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
        lisSelection.setSelected(i, on);
    lisSelection.setTopIndex(0);
    lisSelection.setListIndex(0);
    lblRemarks(2).setCaption(QString::number(TickCount()));
}

void frmQvGIFaniChangeBPP::lisSelection_Click() {
    lblRemarks(2).setCaption(QString::number(TickCount()));
}

// ---- selection and display ------------------------------------------------------------------------

void frmQvGIFaniChangeBPP::StopAnimation() {
    // The visible Stop button is the sign that playback runs, and stopping goes through its click
    // code. That code hides the button before it calls cboFrame_Click, which calls this method
    // again and then finds nothing left to stop.
    if (cmdOperation(3).Visible())
        cmdOperation_Click(3);
}

// Selections of a frame end up here, whether from the list, the arrows, the film strip or the data
// lists. Callers that set the list index under Busy call it directly afterwards, since the Click
// of their own change was turned away.
void frmQvGIFaniChangeBPP::cboFrame_Click() {
    if (Busy)
        return;
    ui::DoEvents();
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    // Busy covers the copying of the index into the data lists and the drawing. It must be off
    // again before MarkFilmStripSelection, which returns while it is on and would leave the old
    // frame marked.
    Busy = true;
    for (int16_t i = 0; i < 2; ++i)
        if (cboFrameData(i).ListCount() > 0 && cboFrame.ListIndex() < cboFrameData(i).ListCount())
            cboFrameData(i).setListIndex(cboFrame.ListIndex());
    picDisp.SetFocus();
    DrawCurrentFrame();
    if (PalettePanelShown()) {
        DrawPalettes();
        Timer2.setEnabled(true);
    } else {
        Timer2.setEnabled(false);
    }
    Busy = false;
    MarkFilmStripSelection(FilmFirstFrame);
    const int32_t idx = cboFrame.ListIndex();
    // The strip shows four frames, list indexes Value to Value + 3. Going to index 6 of 8 frames
    // with the bar at 0 asks for 6, is held to the maximum of 4, and the strip then shows frames 5
    // to 8, frame 7 among them.
    if (FrameTotal > 4 && (idx > vsbFilm.Value() + 3 || idx < vsbFilm.Value()))
        vsbFilm.setValue(std::min<int32_t>(idx, vsbFilm.Max()));
    PlayFrame = int16_t(idx + 1);
}

void frmQvGIFaniChangeBPP::cmdUpDown_Click(int16_t Index) {
    if (FrameTotal < 2 || Busy)
        return;
    StopAnimation();
    // Both directions wrap round: forward from the last frame goes to index 0, back from the first
    // goes to the last. Setting the index is enough, as the list's Click handler draws the frame.
    const int32_t i = cboFrame.ListIndex(), last = cboFrame.ListCount() - 1;
    if (Index == 1)
        cboFrame.setListIndex(i >= last ? 0 : i + 1);
    else
        cboFrame.setListIndex(i <= 0 ? last : i - 1);
}

GIFaniBackdrop frmQvGIFaniChangeBPP::Backdrop() {
    // The result points to buffers owned by the form, so it is made afresh for a drawing and must
    // not outlive them. A list without a selection has index -1 and counts as choice 0.
    GIFaniBackdrop b;
    b.choice = int16_t(std::max<int32_t>(0, cboBgdPattern.ListIndex()));
    b.grey = &DIBBackground;
    b.pattern = &DIBPattern;
    return b;
}

void frmQvGIFaniChangeBPP::DrawCurrentFrame() {
    if (Timer1.Enabled())
        Timer1.setEnabled(false);
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    PlayFrame = n;
    if (n < 1 || n > cGIF.FramesCount() || !DIBStill.DIBhDIB())
        return;
    const GIFaniBackdrop b = Backdrop();
    // The frame is composed in DIBStill, copied to picFrame at the animation's size and then
    // stretched into picDisp. With the actual-size choice the frame's pixels are taken from the
    // top left corner of the buffer and put at the frame's own offset; otherwise the buffer covers
    // the whole background and is copied as it is.
    DrawFrameOverBackground(cGIF, n, b, DIBStill);
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    if (b.choice == kBgdActualFrameSize)
        gdi::BitBlt(picFrame.hDC(), cGIF.FrameLeft(n), cGIF.FrameTop(n), cGIF.FrameWidth(n),
                    cGIF.FrameHeight(n), DIBStill.DIBhDC(), 0, 0, gdi::SRCCOPY);
    else
        gdi::BitBlt(picFrame.hDC(), 0, 0, DIBStill.DIBWidth(), DIBStill.DIBHeight(), DIBStill.DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
    picFrame.Refresh();
    StretchFrameToDisplay();
}

void frmQvGIFaniChangeBPP::StretchFrameToDisplay() {
    if (picFrame.clientWidthPx() < 1 || !DIBStill.DIBhDIB())
        return;
    StretchHalftone(picDisp.hDC(), 0, 0, picDisp.clientWidthPx(), picDisp.clientHeightPx(), picFrame.hDC(),
                    picFrame.clientWidthPx(), picFrame.clientHeightPx());
    picDisp.Refresh();
}

void frmQvGIFaniChangeBPP::FitDisplay() {
    if (cGIF.FramesCount() < 1)
        return;
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    const int32_t BW = picDispBase.clientWidthPx(), BH = picDispBase.clientHeightPx();
    int32_t w = W, h = H;
    // An animation that leaves 4 pixels free in both directions is shown at its own size: in a
    // client area of 420 by 330 that reaches up to 416 by 326. A larger one is fitted to the box
    // and made 8 pixels smaller each way, with 1 pixel as the least for very narrow shapes.
    if (!(BW >= W + 4 && BH >= H + 4)) {
        int32_t fw = W, fh = H;
        FitSizeInBox(W, H, BW, BH, fw, fh);
        w = std::max(1, fw - 8);
        h = std::max(1, fh - 8);
    }
    SizePictureBoxClient(picDisp, w, h);
    picDisp.Move((int32_t(picDispBase.Width()) - int32_t(picDisp.Width())) / 2 - 3,
                 (int32_t(picDispBase.Height()) - int32_t(picDisp.Height())) / 2 - 3);
}

void frmQvGIFaniChangeBPP::DisplayToBackground(float inX, float inY, float &outX, float &outY) const {
    // Undoes the scaling of FitDisplay for mouse positions: with a background 400 wide shown at
    // 200, x = 50 becomes 100. The lower bound of 1 keeps the division from meeting a zero size.
    const int32_t dw = std::max(1, picDisp.clientWidthPx()), dh = std::max(1, picDisp.clientHeightPx());
    outX = inX * float(cGIF.BgdWidth()) / float(dw);
    outY = inY * float(cGIF.BgdHeight()) / float(dh);
}

void frmQvGIFaniChangeBPP::cboBgdPattern_Click() {
    StopAnimation();
    if (Busy || FrameTotal < 1 || cboFrame.ListCount() == 0)
        return;
    // The backdrop affects the thumbnails as well as the large picture, so both are drawn again.
    // The strip keeps its scroll position: Value counts from 0, frames count from 1.
    DrawFilmStrip(int16_t(std::clamp<int32_t>(vsbFilm.Value() + 1, 1, FrameTotal)));
    cboFrame_Click();
}

void frmQvGIFaniChangeBPP::Timer1_Timer() {
    if (!DIBStill.DIBhDIB() || FrameTotal < 1)
        return;
    // Counting up comes before drawing, so playback started with PlayFrame at 0 shows frame 1
    // first, and the number after the last frame turns back to 1.
    ++PlayFrame;
    if (PlayFrame < 1 || PlayFrame > FrameTotal)
        PlayFrame = 1;
    const int32_t interval = GIFaniPlaybackInterval(cGIF.FrameDelay(PlayFrame));
    if (!mPlayClock.isValid()) {
        mPlayClock.start();
        mTickDue = 0;
    }
    // mTickDue holds the time at which this tick was due, so lateness is taken off the next wait.
    // Due at 50 and arriving at 58 with an interval of 100, the next due time is 150 and the timer
    // is set to 92. A tick more than a whole interval late starts again from now, which avoids a
    // burst of hurried frames. The wait is at least 1.
    const qint64 now = mPlayClock.elapsed();
    if (now - mTickDue > interval)
        mTickDue = now;
    mTickDue += interval;
    Timer1.setInterval(int32_t(std::max<qint64>(1, mTickDue - now)));
    ComposeAnimationFrame(cGIF, PlayFrame, Backdrop(), DIBFrame, DIBCanvas);
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBFrame.DIBWidth(), DIBFrame.DIBHeight(), DIBFrame.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
    StretchFrameToDisplay();
}

void frmQvGIFaniChangeBPP::cboBPP_Click() {
    if (!Busy)
        StopAnimation();
}

// ---- palette panel ---------------------------------------------------------------------------------

void frmQvGIFaniChangeBPP::ShowPalettePanel(bool inShow) {
    // The film strip and the palette panel take turns in the same place. In either direction the
    // visibility changes before cboFrame_Click is called, because that method looks at the panel
    // to decide whether to draw the palettes and whether the blinking timer runs.
    if (Busy || cboFrame.ListCount() == 0)
        return;
    ui::DoEvents();
    if (inShow) {
        if (!PalettePanelShown()) {
            picFilmBase.setVisible(false);
            picPaletteBase.setVisible(true);
            cboFrame_Click();
            cmdOperation(0).setVisible(false);
            cmdOperation(1).setVisible(true);
        }
        return;
    }
    // Hiding wipes both grids and clears their drawn flags even if the panel was not open, so
    // picPalette_MouseMove gives no tool tip for a grid that no longer shows colours.
    for (int16_t i = 0; i < 2; ++i) {
        picPalette(i).setPicture(nullptr);
        picPalette(i).Cls();
        mPaletteDrawn[size_t(i)] = false;
    }
    ui::DoEvents();
    if (PalettePanelShown()) {
        picFilmBase.setVisible(true);
        picPaletteBase.setVisible(false);
        cboFrame_Click();
        cmdOperation(0).setVisible(true);
        cmdOperation(1).setVisible(false);
    }
}

void frmQvGIFaniChangeBPP::DrawPaletteGrid(int16_t inBox, clsGIF &G, int16_t n) {
    if (n < 1 || n > G.FramesCount())
        return;
    // A frame falls back to its own palette when the GIF has no global one, even if it is not
    // marked as using it. All 256 colours are read, but the clamped entry count decides which are
    // shown; cells beyond it are painted black.
    const bool local = G.LocalPaletteUsed(n) || !G.GlobalPaletteExists();
    const int16_t entries =
        std::clamp<int16_t>(local ? G.LocalPaletteEntries(n) : G.GlobalPaletteEntries(), 0, 256);
    auto &rgb = inBox == 0 ? NewPaletteRGB : OldPaletteRGB;
    for (int16_t i = 0; i < 256; ++i) {
        int16_t r = 0, g = 0, b = 0;
        if (local)
            G.LocalPaletteR_G_B_Get(n, i, r, g, b);
        else
            G.GlobalPaletteR_G_B_Get(i, r, g, b);
        rgb[size_t(i)] = {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    (inBox == 0 ? NewPaletteEntries : OldPaletteEntries) = entries;
    // The transparent index is tracked for the working copy alone, so drawing the old palette does
    // not disturb the label. A frame with its own palette but no transparent colour gets -1, which
    // the label reports as "No".
    if (inBox == 0) {
        if (!local)
            ShownTransparentIndex = G.GlobalTransparentColorIndex();
        else
            ShownTransparentIndex =
                G.FrameUseTransparentColor(n) ? int16_t(G.FrameTransparentColorIndex(n)) : -1;
        lblTranspColorIndex.setCaption(ShownTransparentIndex < 0
                                           ? QStringLiteral("Transparent color used:  No")
                                           : QStringLiteral("Transparent color index:  ") +
                                                 QString::number(ShownTransparentIndex));
    }
    ui::PictureBox &p = picPalette(inBox);
    p.setPicture(nullptr);
    p.Cls();
    int16_t i = 0;
    // The index runs along the rows, 16 to a row: entry 35 lies in row 2, column 3, and with cells
    // of 8 pixels starts at x = 24, y = 16. The fill is set in from the cell's bounds, leaving a
    // dark grid between the colours.
    for (int32_t y = 0; y <= 15 * PaletteCellHeight; y += PaletteCellHeight)
        for (int32_t x = 0; x <= 15 * PaletteCellWidth; x += PaletteCellWidth, ++i)
            FillRectRGB(p.hDC(), x + 1, y + 1, x + PaletteCellWidth - 1, y + PaletteCellHeight - 1,
                        i < entries ? RGBValue(rgb[size_t(i)]) : 0);
    p.Refresh();
    mPaletteDrawn[size_t(inBox)] = true;
}

void frmQvGIFaniChangeBPP::DrawPalettes() {
    StopAnimation();
    if (!PalettePanelShown())
        return;
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    DrawPaletteGrid(0, cGIF, n);
    // The old palette appears once an earlier state has been kept in list 1, and comes from the
    // same frame number in the main editor's GIF. Without a loaded editor, or when reading from it
    // throws, the new palette stays up alone.
    if (cboFrameData(1).ListCount() == cboFrame.ListCount()) {
        try {
            if (frmQvGIFani *e = frmQvGIFani::Loaded())
                DrawPaletteGrid(1, e->cGIF, n);
        } catch (...) {
        }
    }
    shpSelect->Move(0, 0);
}

void frmQvGIFaniChangeBPP::picPalette_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
    if (Busy || !mPaletteDrawn[size_t(Index)])
        return;
    // Dividing before multiplying picks the row: with cells of 8 pixels, X = 27 and Y = 18 give 18
    // / 8 * 16 + 27 / 8 = 32 + 3 = 35. The result can lie past the palette's entries, which the
    // other branch reports.
    const int32_t i =
        int32_t(std::lround(Y)) / PaletteCellHeight * 16 + int32_t(std::lround(X)) / PaletteCellWidth;
    const int16_t entries = Index == 0 ? NewPaletteEntries : OldPaletteEntries;
    if (i >= 0 && i < entries && i < 256) {
        const auto &c = (Index == 0 ? NewPaletteRGB : OldPaletteRGB)[size_t(i)];
        picPalette(Index).setToolTipText(
            QStringLiteral("Index  ") + QString::number(i) + QStringLiteral("    ") + QStringLiteral("h") +
            QString::number(RGBValue(c), 16).toUpper() + QStringLiteral("     RGB(") + QString::number(c[0]) +
            QStringLiteral(", ") + QString::number(c[1]) + QStringLiteral(", ") + QString::number(c[2]) +
            QStringLiteral(")"));
    } else {
        picPalette(Index).setToolTipText(QStringLiteral("Index  ") + QString::number(i) +
                                         QStringLiteral("     (Outside applicable palette entries) "));
    }
}

void frmQvGIFaniChangeBPP::picPalette_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    // The marker exists in the new palette only, so clicks in the old one are ignored. The
    // position is turned into an index and back, which snaps the marker to the corner of the cell.
    if (Index != 0 || Busy)
        return;
    const int32_t i =
        int32_t(std::lround(Y)) / PaletteCellHeight * 16 + int32_t(std::lround(X)) / PaletteCellWidth;
    shpSelect->Move((i % 16) * PaletteCellWidth, (i / 16) * PaletteCellHeight);
}

void frmQvGIFaniChangeBPP::picDisp_MouseUp(int16_t Button, int16_t, float X, float Y) {
    StopAnimation();
    if (Busy || !PalettePanelShown())
        return;
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    if (n < 1 || n > cGIF.FramesCount())
        return;
    float x = X, y = Y;
    // The click passes through three systems: display pixels are scaled to background pixels,
    // tested against the frame's rectangle, and then reduced by the frame's offset. A click at
    // background x = 120 in a frame starting at 100 looks up column 20.
    DisplayToBackground(X, Y, x, y);
    const int32_t L = cGIF.FrameLeft(n), T = cGIF.FrameTop(n);
    if (x < L || x > L + cGIF.FrameWidth(n) || y < T || y > T + cGIF.FrameHeight(n)) {
        ui::MsgBox(
            QStringLiteral("Point outside frame area (original frame is not at full background size)."),
            ui::vbOKOnly, kTitle);
        return;
    }
    x = std::max(0.0f, x - float(L));
    y = std::max(0.0f, y - float(T));
    const int16_t idx = cGIF.PaletteIndex_In_DIB_XY(cGIF.FrameDIBXOR(n), std::lround(x), std::lround(y));
    if (Button == ui::vbLeftButton || Button == ui::vbRightButton) {
        // The index found in the image is turned into a point in its palette cell and handed to
        // the palette's own click code, so there is one place that moves the marker. Index 35 with
        // cells of 8 gives the point 24, 16, which leads back to 35.
        const float px =
            std::min<float>(float((idx % 16) * PaletteCellWidth), picPalette(0).clientWidthPx() - 1);
        const float py =
            std::min<float>(float((idx / 16) * PaletteCellHeight), picPalette(0).clientHeightPx() - 1);
        picPalette_MouseUp(0, Button, 0, px, py);
    }
}

void frmQvGIFaniChangeBPP::Timer2_Timer() {
    if (PalettePanelShown()) {
        // The marker's border changes between grey and white at each tick, which keeps it visible
        // on dark and light colours alike. When the panel is gone the timer switches itself off
        // and leaves the border white for the next time.
        if (BlinkPhase == 1) {
            shpSelect->setBorderColor(0x808080);
            BlinkPhase = 2;
        } else {
            shpSelect->setBorderColor(0xFFFFFF);
            BlinkPhase = 1;
        }
    } else {
        shpSelect->setBorderColor(0xFFFFFF);
        Timer2.setEnabled(false);
    }
}

// ---- buttons ---------------------------------------------------------------------------------------

void frmQvGIFaniChangeBPP::cmdOperation_Click(int16_t Index) {
    switch (Index) {
    case 0:
        StopAnimation();
        if (!PalettePanelShown())
            ShowPalettePanel(true);
        break;
    case 1:
        StopAnimation();
        if (PalettePanelShown())
            ShowPalettePanel(false);
        break;
    case 2:
        if (FrameTotal > 1) {
            // The palette panel is closed first, so playback runs with the film strip in view and
            // stopping does not have to swap the panels while the Stop button is still visible.
            if (PalettePanelShown())
                ShowPalettePanel(false);
            cmdOperation(2).setVisible(false);
            cmdOperation(3).setVisible(true);
            // PlayFrame, the clock and the due time start together: the first tick is expected 50
            // ms from now, as the interval says, and Timer1_Timer measures its lateness against
            // that. Frame 0 becomes frame 1 in that tick.
            PlayFrame = 0;
            mPlayClock.start();
            mTickDue = 50;
            Timer1.setInterval(50);
            Timer1.setEnabled(true);
            ui::DoEvents();
        }
        break;
    case 3:
        if (FrameTotal > 1) {
            ShowPalettePanel(false);
            // The buttons are swapped before cboFrame_Click, which calls StopAnimation: with Stop
            // still visible it would come back into this case. The call then replaces the last
            // played frame with the one selected in the list.
            cmdOperation(2).setVisible(true);
            cmdOperation(3).setVisible(false);
            Timer1.setEnabled(false);
            ui::DoEvents();
            cboFrame_Click();
        } else {
            Timer1.setEnabled(false);
        }
        break;
    case 4:
        Summary();
        break;
    case 5:
        CloseWindow();
        break;
    default:
        break;
    }
}

void frmQvGIFaniChangeBPP::EnableControls(bool on) {
    // Switching on covers ckbGlobalize and cmdUnGlobalize together, although just one of them
    // applies to a given GIF. SetGlobalizeControls therefore has to follow a call with true.
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &cboBgdPattern, &cboFrame, &cmdUpDown(0), &cmdUpDown(1), &ckbTickAll, &lisSelection,
             &ckbOptimize, &ckbGlobalize, &optChangeNoOfColors(0), &optChangeNoOfColors(1), &cboBPP,
             &cboNoOfColors, &cmdSet, &cmdUnGlobalize, &cboFrameData(0), &cboFrameData(1)})
        c->setEnabled(on);
    for (int16_t i = 0; i < 6; ++i)
        cmdOperation(i).setEnabled(on);
}

// With the second option the text is held to 16..256, and a text that is no number counts as 0 and
// so gives 16. Otherwise the list index gives the bits: index 3 means 5 bits and 32 colours, while
// no selection is treated as index 0 and gives 256.
int16_t frmQvGIFaniChangeBPP::ChosenMaxEntries() const {
    if (optChangeNoOfColors(1).Value())
        return int16_t(std::clamp(cboNoOfColors.Text().toInt(), 16, 256));
    return int16_t(1 << (8 - std::clamp<int32_t>(cboBPP.ListIndex(), 0, 4)));
}

bool frmQvGIFaniChangeBPP::SaveCopy(const QString &inFile) {
    // The comment of the loaded GIF is passed along so that the saved file carries it too.
    return cGIF.Save(inFile, 0, cGIF.hasComment() ? cGIF.CommentText() : QString());
}

// ---- Set ---------------------------------------------------------------------------------------------

void frmQvGIFaniChangeBPP::cmdSet_Click() {
    // Set works on the copy in memory: it checks the ticks, runs ApplyPaletteSettings, refreshes
    // lists and pictures, and saves to the scratch file to learn the new size. The hand-over file
    // stays as it was until CloseWindow, which is what makes a restore possible.
    StopAnimation();
    if (Busy || cboFrame.ListCount() == 0)
        return;
    if (ckbOptimize.Value() != 1 && ckbGlobalize.Value() != 1) {
        ui::MsgBox(QStringLiteral("You have not ticked any checkbox yet."), ui::vbOKOnly, kTitle);
        return;
    }
    if (TickCount() == 0) {
        ui::MsgBox(QStringLiteral("You have ticked off all items on the selection list."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    const int16_t N = ChosenMaxEntries();
    // Set before the first event can be let through and cleared on each way out, including the one
    // after an exception; left on, it would make Form_QueryUnload refuse to close the window.
    mSetRunning = true;
    try {
        // Busy and the disabled controls keep the user's clicks from reaching the copy while the
        // progress steps let events through.
        Busy = true;
        EnableControls(false);
        if (!ApplyPaletteSettings(N)) {
            // Stopped by a close: the window goes, and its copy with it, as at any close box.
            if (!WorkStopped())
                RestoreFromHandOverFile();
            EnableControls(true);
            SetGlobalizeControls();
            Busy = false;
            mSetRunning = false;
            return;
        }
        EnableControls(true);
        SetGlobalizeControls();
        Busy = false;
        lblNewFileSize.setCaption(QString());
        const int32_t idx = cboFrame.ListIndex();
        const int32_t top = vsbFilm.Value();
        // The lines of the former state move to the old list before the current list is filled
        // from the changed copy. In the other order both lists would show the new state.
        KeepPreviousFrameData();
        FillFrameDataList();
        cboFrame.setListIndex(idx);
        Busy = true;
        // The scroll position is put back with its Change handler held off; the strip is drawn
        // further down, once the lists and the size caption are finished.
        mSettingFilmScroll = true;
        vsbFilm.setValue(top);
        mSettingFilmScroll = false;
        Busy = false;
        if (cboFrameData(0).ListCount() == cboFrameData(1).ListCount())
            cboFrameData(1).setListIndex(cboFrameData(0).ListIndex());
        ui::DoEvents();
        if (!SaveCopy(ScratchFile)) {
            ui::MsgBox(QStringLiteral("Failed to save to a temporary file."), ui::vbOKOnly, kTitle);
            RestoreFromHandOverFile();
            mSetRunning = false;
            return;
        }
        // The sizes compared are those of the hand-over file at activation and of the scratch file
        // just written, for example "Orig file size:  120,400     New:  98,211 bytes". The scratch
        // file is measured before it is deleted.
        lblNewFileSize.setCaption(QStringLiteral("Orig file size:  ") + Grouped(OrigSizeText.toLongLong()) +
                                  QStringLiteral("     New:  ") + Grouped(QFileInfo(ScratchFile).size()) +
                                  QStringLiteral(" bytes"));
        DeleteFileIfAllowed(ScratchFile);
        if (PalettePanelShown())
            ShowPalettePanel(false);
        DrawFilmStrip(int16_t(std::clamp<int32_t>(vsbFilm.Value() + 1, 1, std::max<int32_t>(1, FrameTotal))));
        cboBgdPattern_Click();
        cboFrame_Click();
        ui::DoEvents();
        picDisp.SetFocus();
        // This flag makes CloseWindow write the copy back; without it closing counts as a cancel.
        // RestoreFromHandOverFile clears it again.
        Changed = true;
        cmdUndo.setEnabled(true);
    } catch (...) {
        Busy = false;
        EnableControls(true);
        ui::MsgBox(QStringLiteral("Failed to carry out operation"), ui::vbOKOnly, kTitle);
        RestoreFromHandOverFile();
    }
    mSetRunning = false;
}

void frmQvGIFaniChangeBPP::OptimizeLocalFrame(int16_t f, int16_t N) {
    // Builds a palette of at most N colours for one frame and maps the frame to it. Failure of
    // either step is thrown, so that the catch-all in ApplyPaletteSettings restores the whole
    // animation instead of leaving some frames reduced and others not.
    std::unique_ptr<clsPal> pal = BuildOptimalPaletteForLocalFrame(cGIF, N, f);
    if (!pal)
        throw std::runtime_error("optimal palette");
    if (!RemapLocalFrameToPalette(cGIF, f, *pal))
        throw std::runtime_error("remap");
}

// The work runs in a fixed order: remove unused and duplicate entries, reduce colours, merge into
// a global palette, reduce again, place the transparent entries, then save and reload. A false
// result means that the settings were not applied; except after a stop, the copy has then been
// restored from the hand-over file.
bool frmQvGIFaniChangeBPP::ApplyPaletteSettings(int16_t N) {
    // Thrown at a step of the bar when a close came there: the run ends without a restore.
    struct Stopped {};
    try {
        ResetProgressBar(picProgressContainer, picProgress, true, true);
        const bool optimize = ckbOptimize.Value() == 1, globalize = ckbGlobalize.Value() == 1;
        // Events are let through at each step, which keeps the window painting and lets a close
        // arrive. WorkStopped is asked straight after them, before the next step touches a form
        // that is going away.
        auto progress = [&](int32_t p) {
            UpdateProgressBar(picProgressContainer, picProgress, p, false);
            ui::DoEvents();
            if (WorkStopped())
                throw Stopped{};
        };
        progress(10);
        // Frames count from 1 and list items from 0, hence the shift. tickedLocal asks cGIF anew
        // at each call, so the loops after the merge go by the palette a frame uses then, not by
        // the one it began with.
        auto ticked = [&](int16_t f) {
            return f - 1 < lisSelection.ListCount() && lisSelection.Selected(f - 1);
        };
        auto tickedLocal = [&](int16_t f) { return ticked(f) && cGIF.LocalPaletteUsed(f); };
        const int16_t total = cGIF.FramesCount();
        if (cGIF.GlobalPaletteExists()) {
            RemoveUnusedGlobalPaletteEntries(cGIF);
            RectifyDuplicateGlobalPaletteEntries(cGIF);
        }
        // Dead and double entries go before the colours are reduced, so that they do not take up
        // places among the N colours allowed.
        for (int16_t f = 1; f <= total; ++f)
            if (tickedLocal(f)) {
                RemoveUnusedLocalPaletteEntries(cGIF, f);
                RectifyDuplicateLocalPaletteEntries(cGIF, f);
            }
        progress(30);
        auto optimizeTicked = [&] {
            // The global palette is reduced once, however many ticked frames use it, and one
            // ticked frame is enough to start it. The change reaches unticked frames that share
            // the palette, as the notes at the foot of the window say.
            if (cGIF.GlobalPaletteExists()) {
                bool anyGlobal = false;
                for (int16_t f = 1; f <= total; ++f)
                    anyGlobal = anyGlobal || (ticked(f) && !cGIF.LocalPaletteUsed(f));
                if (anyGlobal)
                    ReduceGlobalPaletteColors(cGIF, N);
            }
            for (int16_t f = 1; f <= total; ++f)
                if (tickedLocal(f))
                    OptimizeLocalFrame(f, N);
        };
        if (optimize)
            optimizeTicked();
        progress(40);
        if (globalize) {
            bool anyTickedLocal = false;
            for (int16_t f = 1; f <= total; ++f)
                anyTickedLocal = anyTickedLocal || tickedLocal(f);
            if (optimize || !cGIF.GlobalPaletteExists() || anyTickedLocal) {
                ui::DoEvents();
                if (WorkStopped())
                    throw Stopped{};
                // The local frames are counted before the conversion, since afterwards a converted
                // frame need no longer count as local and there would be nothing to compare the
                // result with.
                int32_t C = 0;
                for (int16_t f = 1; f <= total; ++f)
                    if (tickedLocal(f))
                        ++C;
                int32_t converted = 0;
                // With the whole list ticked a single call converts the frames together; with a
                // part of it they are merged one at a time, and frames that do not fit are passed
                // over and show up as a lower count.
                if (TickCount() == total) {
                    converted = ConvertAllFramesToGlobalPalette(cGIF);
                } else {
                    for (int16_t f = 1; f <= total; ++f)
                        if (tickedLocal(f) && ConvertFrameToGlobalPalette(cGIF, f))
                            ++converted;
                }
                // Merging is all or nothing. With 5 local frames ticked and 3 converted, the user
                // is told of the 3 out of 5, and the copy is loaded again so that no half-merged
                // state remains.
                if (converted < C) {
                    ui::Screen::setMousePointer(ui::vbDefault);
                    const QString text =
                        converted > 0
                            ? QStringLiteral("Converted ") + QString::number(converted) +
                                  QStringLiteral(" frames only, out of selected ") + QString::number(C) +
                                  QStringLiteral(
                                      " local frames (as no. of colors involved exceeds max no. of "
                                      "colors you have selected).")
                            : QStringLiteral("Failed to convert any local palette to global.");
                    ui::MsgBox(text + QStringLiteral("\n\n") + kMergeAdvice, ui::vbOKOnly, kTitle);
                    RestoreFromHandOverFile();
                    ResetProgressBar(picProgressContainer, picProgress, false, true);
                    return false;
                }
                progress(60);
                // The merged palette gathers colours from several frames and can exceed N although
                // each frame had been reduced, so the limit is applied a second time. Ticked
                // frames that still have their own palette are treated again too.
                if (optimize) {
                    if (cGIF.GlobalPaletteExists())
                        ReduceGlobalPaletteColors(cGIF, N);
                    for (int16_t f = 1; f <= total; ++f)
                        if (tickedLocal(f))
                            OptimizeLocalFrame(f, N);
                }
            }
            ckbGlobalize.setValue(0);
            ckbGlobalize.setEnabled(false);
            cmdUnGlobalize.setEnabled(true);
        }
        progress(70);
        // Moving transparent entries to index 0 comes after the last reduction, which may
        // rearrange the palettes, and before the remask, so that the masks belong to the final
        // state.
        if (cGIF.GlobalPaletteExists())
            MoveGlobalTransparentEntry(cGIF, 0);
        for (int16_t f = 1; f <= total; ++f)
            if (tickedLocal(f) && cGIF.FrameUseTransparentColor(f))
                MoveLocalTransparentEntry(cGIF, f, 0);
        cGIF.Remask_All_Frames();
        progress(90);
        // Saving and loading again makes the copy equal to what a file of it holds, so the lists
        // and pictures that follow show the saved result. The selection returns to the first
        // frame.
        if (SaveCopy(ScratchFile) && cGIF.LoadFromGIFFile(ScratchFile) == 0) {
            FrameTotal = cGIF.FramesCount();
            DrawFilmStrip(1);
            cboFrame.setListIndex(0);
        }
        DeleteFileIfAllowed(ScratchFile);
        UpdateProgressBar(picProgressContainer, picProgress, 99, false);
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        return true;
    } catch (const Stopped &) {
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        return false;
    } catch (...) {
        RestoreFromHandOverFile();
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        return false;
    }
}

// ---- Unglobalize, Undo, Summary, Close ------------------------------------------------------------

void frmQvGIFaniChangeBPP::cmdUnGlobalize_Click() {
    if (Busy)
        return;
    StopAnimation();
    if (ui::MsgBox(QStringLiteral("Sure to unglobalize, change all frames from global palette to local?\n\n"
                                  "(Will take effect after you click Set button)"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    if (cGIF.GlobalPaletteExists()) {
        const int16_t entries = cGIF.GlobalPaletteEntries();
        for (int16_t f = 1; f <= cGIF.FramesCount(); ++f) {
            if (cGIF.LocalPaletteUsed(f))
                continue;
            // The frame's palette copy takes the global colours and becomes its own.
            for (int16_t i = 0; i < 256; ++i) {
                int16_t r = 0, g = 0, b = 0;
                cGIF.GlobalPaletteR_G_B_Get(i, r, g, b);
                cGIF.LocalPaletteR_G_B_Change(f, i, uint8_t(r), uint8_t(g), uint8_t(b));
            }
            cGIF.setLocalPaletteEntries(f, entries);
            cGIF.setLocalPaletteUsed(f, true);
        }
        // The global palette is given up after the loop, as each frame converted there reads its
        // colours from it.
        cGIF.setGlobalPaletteExists(false);
        cGIF.setGlobalPaletteEntries(0);
        cGIF.setBgdColorIndex(0);
        KeepPreviousFrameData();
        FillFrameDataList();
        ckbGlobalize.setEnabled(true);
        cmdUnGlobalize.setEnabled(false);
        // Undo becomes available, but Changed is left as it is: closing writes the copy back after
        // a Set, in line with the wording of the question above.
        cmdUndo.setEnabled(true);
    }
    if (PalettePanelShown())
        ShowPalettePanel(false);
}

// Goes back to the state in which the window was opened, not to the last step, because the
// hand-over file is written at closing and not by Set. Two Sets in a row are thus undone together.
void frmQvGIFaniChangeBPP::RestoreFromHandOverFile() {
    lblNewFileSize.setCaption(QString());
    if (FileExists(HandOverFile)) {
        const int16_t code = cGIF.LoadFromGIFFile(HandOverFile);
        if (code != 0) {
            cGIF.FlagErrMessage(code, QStringLiteral("Failed to restore. Please Close to exit"), kTitle);
            return;
        }
        Busy = true;
        FrameTotal = cGIF.FramesCount();
        // Emptying the old list also tells DrawPalettes that there is no earlier palette to draw.
        cboFrameData(1).Clear();
        FillFrameDataList();
        Busy = false;
        DrawFilmStrip(1);
        // The index is set with Busy on to avoid a drawing by the list's own Click. It must be off
        // again for the two calls after it, which return while it is on; the first redraws the
        // strip and the picture, the second follows the new selection.
        Busy = true;
        cboFrame.setListIndex(0);
        Busy = false;
        cboBgdPattern_Click();
        cboFrame_Click();
        ShowPalettePanel(false);
        SetGlobalizeControls();
        Changed = false;
    } else {
        ui::MsgBox(QStringLiteral("Backup file missing; cannot Restore."), ui::vbOKOnly, kTitle);
    }
    cmdUndo.setEnabled(false);
}

void frmQvGIFaniChangeBPP::Summary() {
    StopAnimation();
    if (SaveCopy(ScratchFile)) {
        // The summary window receives its input through globals: the scratch file, the frame
        // number as text and mode 3, which matches the source number given to SetSource. The
        // pointer to cGIF is withdrawn as soon as the modal window returns, and the scratch file
        // is deleted after that.
        gFileToOpen = ScratchFile;
        gFrameNumberText = QString::number(cboFrame.ListIndex() + 1);
        gDialogString.clear();
        gDialogString2 = ScratchFile;
        gDialogMode = 3;
        frmQvGIFaniDataSummary::SetSource(3, &cGIF);
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDataSummary"));
        frmQvGIFaniDataSummary::SetSource(3, nullptr);
    }
    if (FileExists(ScratchFile))
        DeleteFileIfAllowed(ScratchFile);
}

void frmQvGIFaniChangeBPP::CloseWindow() {
    StopAnimation();
    ShowPalettePanel(false);
    // The outcome is passed back through globals. After a successful save gFileToOpen names the
    // hand-over file and gDialogString is "1"; otherwise both end up empty. A failed save shows
    // its message and then goes on along the path for no result.
    if (Changed) {
        // The writer replaces the hand-over file only once the whole result is written.
        gFileToOpen = HandOverFile;
        ui::DoEvents();
        if (SaveCopy(HandOverFile)) {
            gDialogString = QStringLiteral("1");
            ui::DoEvents();
            Unload();
            return;
        }
        ui::MsgBox(QStringLiteral("Failed to save reduction to temp file.") + HandOverFile, ui::vbOKOnly,
                   kTitle);
    }
    if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen))
        DeleteFileIfAllowed(gFileToOpen);
    gDialogString.clear();
    gFileToOpen.clear();
    ui::DoEvents();
    Unload();
}

// ---- film strip ------------------------------------------------------------------------------------

void frmQvGIFaniChangeBPP::LayoutFilmStrip() {
    picFilm.setPicture(nullptr);
    picFilm.Cls();
    const int32_t FW = picFilm.clientWidthPx(), FH = picFilm.clientHeightPx();
    const int32_t E = int32_t(picFilmEdge.Width());
    mFilm = FilmStripGeometry::For(FW, FH, E);
    const gdi::HDC dc = picFilm.hDC();
    // The tile with the film holes is repeated down both sides, one pixel less than its height
    // apart, so neighbours overlap by a row and leave no gap. The left edge starts at x = 19,
    // which keeps the columns before it free for the frame numbers.
    for (int32_t y = 0; y <= FH + kFilmEdgeHeight; y += kFilmEdgeHeight - 1) {
        gdi::BitBlt(dc, 19, y, kFilmEdgeWidth, kFilmEdgeHeight, picFilmEdge.hDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, FW - kFilmEdgeWidth, y, kFilmEdgeWidth, kFilmEdgeHeight, picFilmEdge.hDC(), 0, 0,
                    gdi::SRCCOPY);
    }
    for (int32_t i = 1; i <= 3; ++i)
        picFilm.Line(E + 19, (FH / 4) * i, FW - 8, (FH / 4) * i, 0x000000);
    picFilm.Refresh();
}

void frmQvGIFaniChangeBPP::FitThumbnailSize() {
    if (cboFrame.ListCount() == 0)
        return;
    // The thumbnail is fitted to the cell geometry, so LayoutFilmStrip has to have set mFilm
    // before.
    FitFilmThumbnail(mFilm, cGIF.BgdWidth(), cGIF.BgdHeight(), mThumbWidth, mThumbHeight);
}

void frmQvGIFaniChangeBPP::ResetFilmStripScroll() {
    mSettingFilmScroll = true;
    vsbFilm.setMin(0);
    // The value is the list index of the top frame, and four are in view: with 10 frames the
    // maximum is 6, which shows frames 7 to 10. Up to four frames give a maximum of 0. The flag
    // keeps vsbFilm_Change from drawing while the range is half set.
    vsbFilm.setMax(FrameTotal < 4 ? 0 : FrameTotal - 4);
    vsbFilm.setSmallChange(1);
    vsbFilm.setLargeChange(4);
    vsbFilm.setValue(0);
    mSettingFilmScroll = false;
}

void frmQvGIFaniChangeBPP::vsbFilm_Change() {
    if (!mSettingFilmScroll && !Busy && cboFrame.ListCount() > 0)
        DrawFilmStrip(int16_t(vsbFilm.Value() + 1));
}

void frmQvGIFaniChangeBPP::DrawFilmStrip(int16_t inFirst) {
    if (cboFrame.ListCount() == 0 || !DIBFrame.DIBhDIB())
        return;
    // Remembered so that a later change of selection can move the mark without drawing the
    // thumbnails again.
    FilmFirstFrame = inFirst;
    const int32_t E = mFilm.edgeWidth, cellH = mFilm.cellHeight;
    int32_t x = 0, d = 0;
    FilmThumbnailPlace(mFilm, mThumbWidth, mThumbHeight, x, d);
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    SizePictureBoxClient(picTemp, W, H);
    const gdi::HDC dc = picFilm.hDC();
    // The column of numbers is wiped before the loop, since the new numbers would otherwise be
    // printed over the old ones after scrolling.
    FillRectColor(dc, FilmBackColor, 0, 0, 18, picFilm.clientHeightPx());
    const GIFaniBackdrop b = Backdrop();
    for (int32_t i = 1; i <= FilmCellCount; ++i) {
        const int32_t top = mFilm.CellTop(i);
        // A cell is cleared before the test for a frame, so cells past the last frame of a short
        // animation, or after the frame count has gone down, are left empty.
        FillRectColor(dc, FilmBackColor, E + 19, top, mFilm.cellWidth - 2 * E - 1, cellH - 1);
        const int32_t f = inFirst + i - 1;
        if (f < 1 || f > cGIF.FramesCount())
            continue;
        // DIBFrame is shared with playback and is filled anew before it is copied, so nothing may
        // rely on its contents from one drawing to the next.
        DrawFrameOverBackground(cGIF, int16_t(f), b, DIBFrame);
        picTemp.Cls();
        if (b.choice == kBgdActualFrameSize)
            gdi::BitBlt(picTemp.hDC(), cGIF.FrameLeft(int16_t(f)), cGIF.FrameTop(int16_t(f)),
                        cGIF.FrameWidth(int16_t(f)), cGIF.FrameHeight(int16_t(f)), DIBFrame.DIBhDC(), 0, 0,
                        gdi::SRCCOPY);
        else
            gdi::BitBlt(picTemp.hDC(), 0, 0, W, H, DIBFrame.DIBhDC(), 0, 0, gdi::SRCCOPY);
        picFilm.setForeColor(0x000000);
        picFilm.setCurrentX(2);
        picFilm.setCurrentY(cellH / 3 + cellH * (i - 1));
        picFilm.Print(f < 10 ? QStringLiteral(" ") + QString::number(f) : QString::number(f));
        StretchHalftone(dc, x, d + (i - 1) * (cellH + 1), mThumbWidth, mThumbHeight, picTemp.hDC(), W, H);
    }
    picFilm.Refresh();
    // The mark comes last, because clearing the cells has wiped the former one.
    MarkFilmStripSelection(inFirst);
}

void frmQvGIFaniChangeBPP::MarkFilmStripSelection(int16_t inFirst) {
    if (Busy || cboFrame.ListCount() == 0)
        return;
    const int32_t E = mFilm.edgeWidth, cellH = mFilm.cellHeight;
    picFilm.setDrawWidth(2);
    // A box is drawn round each visible frame, in the highlight colour for the selected one and in
    // the film's own colour for the rest. That is how the mark of the previous selection
    // disappears without a redraw of the strip.
    for (int32_t i = 1; i <= FilmCellCount && inFirst + i - 1 <= FrameTotal; ++i) {
        const int32_t top = mFilm.CellTop(i);
        picFilm.Line(E + 21, top + 2, mFilm.cellWidth - E + 15, top + cellH - 4,
                     inFirst + i - 1 == cboFrame.ListIndex() + 1 ? 0xFF0000 : FilmBackColor,
                     ui::Canvas::LineKind::Box);
    }
    picFilm.setDrawWidth(1);
    picFilm.Refresh();
}

void frmQvGIFaniChangeBPP::picFilm_MouseUp(int16_t, int16_t, float, float Y) {
    if (Busy)
        return;
    StopAnimation();
    if (cboFrame.ListCount() == 0)
        return;
    // The height of the click within the strip and the scroll position together give the frame
    // number. A click in an empty cell gives a number beyond the last frame and is ignored.
    const int32_t f = FilmStripFrameAt(Y, mFilm.cellHeight, vsbFilm.Value());
    if (f > FrameTotal)
        return;
    cboFrame.setListIndex(f - 1);
    MarkFilmStripSelection(FilmFirstFrame);
}
