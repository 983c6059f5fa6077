// The superimpose and background window: its controls, loading the working file, the set-up of the
// frame views, the canvas with its floating region, frame navigation, the tick list, playback,
// layout, the command buttons and closing with the hand-back to the editor.
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
// The window's smallest size, in twips.
constexpr int32_t kMinWidthTwips = 11910, kMinHeightTwips = 8850;

// Twips inside frames, from pixels of the design.
double Tw(double px) {
    return px * ui::Screen::TwipsPerPixelX();
}

} // namespace

frmQvGIFaniSupImpOrAddBkgd::frmQvGIFaniSupImpOrAddBkgd()
    : Form(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd")), ucViewport1(*this, QStringLiteral("ucViewport1")),
      cboFrame(*this, QStringLiteral("cboFrame"), 2),
      lblCurrentFrameCount(*this, QStringLiteral("lblCurrentFrameCount")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      picFilmBase(*this, QStringLiteral("picFilmBase")), picFilm(picFilmBase, QStringLiteral("picFilm")),
      vsbFilm(picFilmBase, QStringLiteral("vsbFilm")), picFilmEdge(*this, QStringLiteral("picFilmEdge")),
      picTemp(*this, QStringLiteral("picTemp")), picPattern(*this, QStringLiteral("picPattern")),
      picTickContainer(*this, QStringLiteral("picTickContainer")),
      ckbTickAll(picTickContainer, QStringLiteral("ckbTickAll")),
      lisSelection(picTickContainer, QStringLiteral("lisSelection")),
      fraOperation(*this, QStringLiteral("fraOperation")), picMain(fraOperation, QStringLiteral("picMain")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      lblXYpos(*this, QStringLiteral("lblXYpos")), lblBgdSize(*this, QStringLiteral("lblBgdSize")),
      picAuto(*this, QStringLiteral("picAuto")), Timer1(*this, QStringLiteral("Timer1")),
      Film(picFilm, vsbFilm, picFilmEdge, picTemp, cboFrame) {
    setCaption(QStringLiteral("Superimpose image or add background"));
    setScaleMode(ui::vbPixels);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    // Left column: the film strip and (mode 1) the tick list.
    picFilmBase.setScaleMode(ui::vbPixels);
    picFilmBase.Move(8, 8, 224, 500);
    picFilm.setScaleMode(ui::vbPixels);
    picFilm.setAutoRedraw(true);
    picFilm.setBackColor(kGIFaniGrey);
    picFilm.setFont(QFont(QStringLiteral("Tahoma"), 8));
    for (ui::PictureBox *p : {&picFilmEdge, &picTemp, &picPattern, &picAuto}) {
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
        p->setBorderStyle(0);
        p->setVisible(false);
    }
    picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
    DrawSprocketTile(picFilmEdge.hDC());
    picPattern.Move(0, 0, 16, 16);
    DrawGIFaniPatternTile(picPattern.hDC());
    picTemp.setBackColor(kWhite);
    picAuto.setBackColor(kWhite);
    picAuto.setAutoSize(true);

    picTickContainer.setScaleMode(ui::vbPixels);
    picTickContainer.setBorderStyle(0);
    picTickContainer.Move(238, 8, 70, 501);
    lblRemarks.Add(1, picTickContainer).Move(2, 0, 68, 16);
    lblRemarks(1).setCaption(QStringLiteral("Tick Count"));
    ckbTickAll.Move(2, 20, 28, 18);
    ckbTickAll.setToolTipText(QStringLiteral("Tick or untick all"));
    lblRemarks.Add(2, picTickContainer).Move(32, 20, 28, 18);
    // A ticked item is a ticked frame.
    lisSelection.setStyle(ui::vbListBoxCheckbox);
    lisSelection.Move(0, 40, 68, 440);

    // Above the canvas.
    cboBgdPattern.Move(314, 6, 189, 22);
    lblCurrentFrameCount.Move(508, 10, 145, 18);
    cboFrame.Move(668, 6, 57, 22);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDown.Add(i, *this);
        b.Move(726 + 24 * i, 8, 23, 22);
        b.setCaption(QString(QChar(i == 0 ? 0x25C4 : 0x25BA)));
    }
    ucViewport1.Move(314, 36, 463, 299);

    // Below the canvas: the command buttons, the remarks and the get-image frames.
    fraOperation.setBorderStyle(0);
    fraOperation.Move(312, 340, 465, 169);
    picMain.setScaleMode(ui::vbPixels);
    picMain.setBorderStyle(0);
    picMain.Move(Tw(4), Tw(6), Tw(455), Tw(155));
    const char *ops[4] = {"Animate", "Stop", "Restore", "Close"};
    const int opy[4] = {4, 4, 42, 80};
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdOperation.Add(i, picMain);
        b.Move(356, opy[i], 95, 31);
        b.setCaption(QString::fromLatin1(ops[i]));
    }
    setCancelButton(&cmdOperation(3));
    lblRemarks.Add(0, picMain).Move(4, 2, 340, 44);
    lblRemarks(0).setWordWrap(true);
    lblRemarks(0).setCaption(QStringLiteral(
        "Remarks:  Drag the incoming image to a desired position, click outside region or click the small "
        "button next to Open button to fix the position."));
    for (int16_t i = 0; i < 2; ++i)
        fraGetImage.Add(i, picMain).Move(4, 48, 321, 103);
    ckbTopPixelAsTransparent =
        std::make_unique<ui::CheckBox>(fraGetImage(0), QStringLiteral("ckbTopPixelAsTransparent"));
    ckbTopPixelAsTransparent->Move(Tw(8), Tw(16), Tw(300), Tw(20));
    ckbTopPixelAsTransparent->setCaption(QStringLiteral("Treat color at top pixel as transparent"));
    cmdGetImage.Add(0, fraGetImage(0)).Move(Tw(8), Tw(48), Tw(97), Tw(31));
    cmdGetImage(0).setCaption(QStringLiteral("Paste"));
    cmdGetImage.Add(1, fraGetImage(0)).Move(Tw(110), Tw(48), Tw(97), Tw(31));
    cmdGetImage(1).setCaption(QStringLiteral("Open"));
    cmdFixRegion.Add(0, fraGetImage(0)).Move(Tw(209), Tw(48), Tw(21), Tw(31));
    cboDisposalMethod =
        std::make_unique<ui::ComboBox>(fraGetImage(1), QStringLiteral("cboDisposalMethod"), 2);
    cboDisposalMethod->Move(Tw(8), Tw(14), Tw(305), Tw(22));
    lblRemark = std::make_unique<ui::Label>(fraGetImage(1), QStringLiteral("lblRemark"));
    lblRemark->Move(Tw(8), Tw(40), Tw(305), Tw(18));
    lblRemark->setCaption(
        QStringLiteral("(Note:  Must select \"1\" if any existing frame is Do Not Dispose)"));
    cmdGetImage.Add(2, fraGetImage(1)).Move(Tw(8), Tw(64), Tw(97), Tw(31));
    cmdGetImage(2).setCaption(QStringLiteral("Open"));
    cmdFixRegion.Add(1, fraGetImage(1)).Move(Tw(107), Tw(64), Tw(21), Tw(31));
    // Fix the position: a pin through the incoming image.
    const QImage pin = DrawnPictures::Image(16, 24, [](QPainter &p) {
        p.setPen(QPen(DrawnPictures::kInk, 1));
        p.setBrush(QColor(0x60, 0xA0, 0xE0));
        p.drawRect(QRectF(1.5, 12.5, 13, 10));
        p.setPen(QPen(DrawnPictures::kInk, 1.4));
        p.drawLine(QPointF(8, 8), QPointF(8, 18));
        p.setPen(QPen(DrawnPictures::kInk, 1));
        p.setBrush(DrawnPictures::kRed);
        p.drawEllipse(QPointF(8, 5), 4, 4);
    });
    for (int16_t i = 0; i < 2; ++i) {
        cmdFixRegion(i).setToolTipText(QStringLiteral("Fix the position of the incoming image"));
        DrawnPictures::ShowOn(cmdFixRegion(i), pin);
    }

    // Along the bottom.
    lblBgdSize.Move(10, 520, 500, 18);
    lblXYpos.Move(516, 520, 260, 18);
    picProgressContainer.setScaleMode(ui::vbPixels);
    picProgressContainer.Move(0, 545, 786, 18);
    picProgress.setScaleMode(ui::vbPixels);
    picProgress.Move(0, 0, 1, 16);
    Timer1.setInterval(50);
    Timer1.setEnabled(false);

    Film.GIF = &cGIFWork;
    Film.DIBFrame = &DIBFrame;
    Film.DIBBackground = &DIBBackground;
    Film.DIBPattern = nullptr;
    Film.BackgroundChoice = [] { return int16_t(kBgdActualFrameSize); };
    Film.StopAnimation = [this] { StopAnimation(); };
    Film.Busy = [this] { return Busy; };
    Film.RefuseScroll = [this] {
        if (!CanvasHasImage())
            return true;
        if (Floating()) {
            // The strip stays as it was, its bar at the top.
            const bool was = Busy;
            Busy = true;
            vsbFilm.setValue(0);
            Busy = was;
            return true;
        }
        return false;
    };
    Film.RefuseClick = [this] { return cboFrame.ListCount() == 0 || !CanvasHasImage() || Floating(); };

    cboFrame.Click.connect([this] { cboFrame_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    cboDisposalMethod->Click.connect([this] { cboDisposalMethod_Click(); });
    cmdFixRegion.connect(&ui::Control::Click, [this](int16_t i) { cmdFixRegion_Click(i); });
    ckbTickAll.Click.connect([this] { ckbTickAll_Click(); });
    lisSelection.Click.connect([this] { lisSelection_Click(); });
    lisSelection.ItemCheck.connect([this](int32_t) { lisSelection_Click(); });
    cmdGetImage.connect(&ui::Control::Click, [this](int16_t i) { cmdGetImage_Click(i); });
    cmdOperation.connect(&ui::Control::Click, [this](int16_t i) { cmdOperation_Click(i); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    vsbFilm.Change.connect([this] { Film.vsbFilm_Change(); });
    vsbFilm.Scroll.connect([this] { Film.vsbFilm_Scroll(); });
    picFilm.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { Film.picFilm_MouseUp(b, s, x, y); });
    ucViewport1.NotifyRegionStatus.connect([this] { ucViewport1_NotifyRegionStatus(); });
    ucViewport1.DispMeasureRectangle.connect([this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        ucViewport1_DispMeasureRectangle(x1, y1, x2, y2);
    });
}

frmQvGIFaniSupImpOrAddBkgd::~frmQvGIFaniSupImpOrAddBkgd() {
    Timer1.setEnabled(false);
}

// ---- load, activation, unload -------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::ClearAnimation() {
    workDone = false;
    StopAnimation();
    Timer1.setEnabled(false);
    cboFrame.Clear();
    cGIFWork.ClearUp();
    lblCurrentFrameCount.setCaption(QString());
    lblBgdSize.setCaption(QString());
    lblXYpos.setCaption(QString());
    if (Mode == 1) {
        ckbTopPixelAsTransparent->setEnabled(true);
        cmdGetImage(0).setEnabled(true);
        cmdGetImage(1).setEnabled(true);
    } else {
        cmdGetImage(2).setEnabled(true);
        cboDisposalMethod->setEnabled(true);
    }
    cmdOperation(0).setVisible(true);
    cmdOperation(0).setEnabled(true);
    cmdOperation(1).setVisible(false);
    cmdOperation(2).setEnabled(false);
    Film.LayoutFilmStrip();
    ui::DoEvents();
}

void frmQvGIFaniSupImpOrAddBkgd::Form_Load() {
    Busy = true;
    Timer1.setEnabled(false);
    lblBgdSize.setCaption(QString());
    lblXYpos.setCaption(QString());
    Mode = gDialogMode == 1 ? 1 : 2;
    picTickContainer.setVisible(Mode == 1);
    setCaption(Mode == 1 ? QStringLiteral("Superimpose image on frames")
                         : QStringLiteral("Add background to frames"));
    workFile = gFileToOpen;
    // The opener's frame index; text that is not a number counts as 0.
    bool ok = false;
    const double index = gDialogString2.trimmed().toDouble(&ok);
    startFrameIndex =
        ok && std::isfinite(index) ? int16_t(std::clamp(std::nearbyint(index), -32768.0, 32767.0)) : 0;
    fraGetImage(0).setVisible(Mode == 1);
    fraGetImage(1).setVisible(Mode == 2);
    picFilm.Move(0, 0, picFilmBase.clientWidthPx() - 17 - 4, picFilmBase.clientHeightPx() - 2);
    vsbFilm.Move(picFilmBase.clientWidthPx() - 17 - 2, 0, 17, picFilmBase.clientHeightPx() - 2);
    for (const char *s : {"Orignal Setting", "Show Transparent Color", "Add Pattern To Transparent Area",
                          "At Actual Frame Sizes"})
        cboBgdPattern.AddItem(QString::fromLatin1(s));
    cboBgdPattern.setListIndex(3);
    cboBgdPattern.setEnabled(false);
    cboDisposalMethod->AddItem(QStringLiteral("1.  Don't Dispose.  Background image at suitable frame(s)"));
    cboDisposalMethod->AddItem(QStringLiteral("2.  Dispose To Bkgd.  Bkgd image incorporated in frames."));
    cboDisposalMethod->setListIndex(1);
    ClearAnimation();
    Film.FilmCellCount = 4;
    Film.FilmBackColor = picFilm.BackColor();
    picFilmBase.setVisible(true);
    if (!FileExists(workFile)) {
        ui::MsgBox(QStringLiteral("File not found\n") + workFile, ui::vbOKOnly, kTitle);
        loadFailed = true;
        return;
    }
    if (cGIFWork.LoadFromGIFFile(workFile) != 0 || cGIFWork.FramesCount() < 1) {
        loadFailed = true;
        return;
    }
    FrameTotal = cGIFWork.FramesCount();
    bool stays = false;
    for (int16_t f = 1; f <= FrameTotal && !stays; ++f)
        stays = StaysOnScreen(f);
    cboDisposalMethod->setListIndex(stays ? 0 : 1);
    cboDisposalMethod->setEnabled(!stays);
    originalFrameCount = FrameTotal;
    lblCurrentFrameCount.setCaption(QStringLiteral("Orig Total:  ") + QString::number(originalFrameCount) +
                                    QStringLiteral("    Current:  ") + QString::number(FrameTotal));
    ucViewport1.setFormIsActive(true);
    firstActivation = true;
    Busy = false;
}

void frmQvGIFaniSupImpOrAddBkgd::Form_Activate() {
    if (loadFailed) {
        Unload();
        return;
    }
    if (!firstActivation)
        return;
    firstActivation = false;
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    baseFilmHeight = int32_t(picFilmBase.Height());
    baseTickHeight = int32_t(picTickContainer.Height());
    baseViewportLeft = int32_t(ucViewport1.Left());
    baseViewportTop = int32_t(ucViewport1.Top());
    baseViewportWidth = int32_t(ucViewport1.Width());
    baseViewportHeight = int32_t(ucViewport1.Height());
    ucViewport1.setTransparentColor(kWhite);
    ucViewport1.setMagnify(1);
    ucViewport1.setCanvasOp(20);
    ucViewport1.setHandScrollEnabled(true);
    ucViewport1.setViewportScreenMode(1);
    ucViewport1.setUseAlternativeRegionMarquee(false);
    ucViewport1.setSuspendCanvasResizeByEdgeDragging(true);
    ucViewport1.setMagnifyGlassFactor(1);
    SetUpFrameViews();
    origScreenWidth = ucViewport1.DIB.DIBWidth();
    origScreenHeight = ucViewport1.DIB.DIBHeight();
    lblBgdSize.setCaption(QStringLiteral("Orig bkgd size:  ") + QString::number(origScreenWidth) +
                          QStringLiteral(" x ") + QString::number(origScreenHeight));
    if (startFrameIndex >= 0 && startFrameIndex < cboFrame.ListCount()) {
        cboFrame.setListIndex(startFrameIndex);
        startFramePending = true;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFaniSupImpOrAddBkgd::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // The operations still use the window's objects while they yield.
    if (Busy && cboFrame.ListCount() > 0) {
        Cancel = 1;
        return;
    }
    if (UnloadMode != ui::vbFormControlMenu || !workDone)
        return;
    if (ui::MsgBox(QStringLiteral("Abort the work done?  (If no, click Close button to exit instead)"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo) {
        Cancel = 1;
        return;
    }
    if (FileExists(workFile))
        DeleteFileIfAllowed(workFile);
    gDialogString.clear();
    gFileToOpen.clear();
}

void frmQvGIFaniSupImpOrAddBkgd::Form_Unload(int16_t &) {
    Timer1.setEnabled(false);
    cGIFWork.ClearUp();
    cGIFScratch.ClearUp();
    cPal.ClearUp();
    for (clsDIB *d : {&DIBBackground, &DIBPattern, &DIBFrame, &DIBCanvas, &dibIncoming, &dibIncomingMask,
                      &dibScratchA, &dibScratchB, &dibScratchC})
        d->ClearUp();
    DeleteTempFiles();
}

// ---- frame views -----------------------------------------------------------------------------------

bool frmQvGIFaniSupImpOrAddBkgd::StaysOnScreen(int16_t f) {
    const uint8_t d = cGIFWork.FrameDisposalMethod(f);
    return d == 0 || d == 1;
}

void frmQvGIFaniSupImpOrAddBkgd::FillFrameList() {
    if (FrameTotal <= 0)
        return;
    const bool was = Busy;
    Busy = true;
    cboFrame.Clear();
    for (int32_t i = 1; i <= cGIFWork.FramesCount(); ++i)
        cboFrame.AddItem(QString::number(i));
    cboFrame.setListIndex(0);
    Busy = was;
}

int32_t frmQvGIFaniSupImpOrAddBkgd::TickCount() const {
    int32_t c = 0;
    for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
        if (lisSelection.Selected(i))
            ++c;
    return c;
}

void frmQvGIFaniSupImpOrAddBkgd::SetUpFrameViews() {
    FillFrameList();
    if (Mode == 1) {
        const bool was = Busy;
        Busy = true;
        ckbTickAll.setValue(1);
        lisSelection.Clear();
        for (int32_t i = 1; i <= cboFrame.ListCount(); ++i)
            lisSelection.AddItem(QString::number(i));
        for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
            lisSelection.setSelected(i, true);
        lisSelection.setTopIndex(0);
        lisSelection.setListIndex(0);
        lblRemarks(2).setCaption(QString::number(TickCount()));
        Busy = was;
    }
    screenWidth = cGIFWork.BgdWidth();
    screenHeight = cGIFWork.BgdHeight();
    for (clsDIB *d : {&DIBBackground, &DIBFrame, &DIBCanvas})
        d->CreateBlankDIB(screenWidth, screenHeight, 24, kWhite, true);
    if (DIBBackground.DIBhDIB())
        DIBBackground.ColorBackGroundDIB(DIBBackground, kWhite);
    Film.FrameTotal = FrameTotal;
    Film.LayoutFilmStrip();
    Film.FitThumbnailSize();
    Film.ResetFilmStripScroll();
    Film.DrawFilmStrip(1);
    if (cboFrame.ListCount() > 0) {
        const bool was = Busy;
        Busy = true;
        cboFrame.setListIndex(0);
        Busy = was;
        cboFrame_Click();
    }
}

void frmQvGIFaniSupImpOrAddBkgd::DrawCurrentFrame() {
    if (Timer1.Enabled())
        Timer1.setEnabled(false);
    PlayFrame = int16_t(cboFrame.ListIndex() + 1);
    const int16_t n = PlayFrame;
    if (n < 1 || n > cGIFWork.FramesCount() || !DIBFrame.DIBhDIB())
        return;
    if (!cGIFWork.FrameUseTransparentColor(n))
        DIBFrame.PaintFromDIBtoDIB(DIBBackground, DIBFrame);
    else
        DIBFrame.ColorBackGroundDIB(DIBFrame, cGIFWork.FrameTransparentColor(n));
    cGIFWork.FrameDraw(DIBFrame.DIBhDC(), n, 0, 0, false, true);
    if (ucViewport1.DIB.CreateBlankDIB(screenWidth, screenHeight, 32, kWhite))
        ucViewport1.DIB.PaintFromDIBtoDIB(DIBFrame, ucViewport1.DIB);
    ucViewport1.ViewportResize();
}

void frmQvGIFaniSupImpOrAddBkgd::StopAnimation() {
    if (cmdOperation(1).Visible())
        cmdOperation_Click(1);
}

void frmQvGIFaniSupImpOrAddBkgd::cboFrame_Click() {
    ui::DoEvents();
    StopAnimation();
    if (Busy || cboFrame.ListCount() == 0 || Floating())
        return;
    Busy = true;
    PlayFrame = int16_t(cboFrame.ListIndex() + 1);
    DrawCurrentFrame();
    Busy = false;
    Film.MarkFilmStripSelection(Film.FilmFirstFrame);
    const int32_t idx = cboFrame.ListIndex();
    if (FrameTotal >= 5 && (idx < vsbFilm.Value() || idx > vsbFilm.Value() + 3))
        vsbFilm.setValue(std::min<int32_t>(idx, vsbFilm.Max()));
}

void frmQvGIFaniSupImpOrAddBkgd::cmdUpDown_Click(int16_t Index) {
    if (Busy || cboFrame.ListCount() == 0 || !CanvasHasImage() || Floating() || FrameTotal < 2)
        return;
    StopAnimation();
    const int32_t i = cboFrame.ListIndex(), last = cboFrame.ListCount() - 1;
    if (Index == 1)
        cboFrame.setListIndex(i >= last ? 0 : i + 1);
    else
        cboFrame.setListIndex(i <= 0 ? last : i - 1);
}

void frmQvGIFaniSupImpOrAddBkgd::cboBgdPattern_Click() {
    StopAnimation();
    if (Busy || FrameTotal < 1 || cboFrame.ListCount() == 0)
        return;
    Film.DrawFilmStrip(int16_t(std::clamp<int32_t>(vsbFilm.Value() + 1, 1, FrameTotal)));
    cboFrame_Click();
}

void frmQvGIFaniSupImpOrAddBkgd::cboDisposalMethod_Click() {
    if (!Busy)
        StopAnimation();
}

// ---- tick list -----------------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::lisSelection_Click() {
    lblRemarks(2).setCaption(QString::number(TickCount()));
}

void frmQvGIFaniSupImpOrAddBkgd::ckbTickAll_Click() {
    if (Busy || cboFrame.ListCount() == 0 || Floating() || lisSelection.ListCount() == 0)
        return;
    const bool on = ckbTickAll.Value() == 1;
    for (int32_t i = 0; i < lisSelection.ListCount(); ++i)
        lisSelection.setSelected(i, on);
    lisSelection.setTopIndex(0);
    lisSelection.setListIndex(0);
    lblRemarks(2).setCaption(QString::number(TickCount()));
}

// ---- the floating region -------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::ucViewport1_DispMeasureRectangle(int32_t inX1, int32_t inY1, int32_t,
                                                                  int32_t) {
    fixedLeft = inX1;
    fixedTop = inY1;
    lblXYpos.setCaption(QStringLiteral("[Left, Top] position at [") + QString::number(inX1) +
                        QStringLiteral(", ") + QString::number(inY1) + QStringLiteral("]"));
}

void frmQvGIFaniSupImpOrAddBkgd::ucViewport1_NotifyRegionStatus() {
    if (!CanvasHasImage() || Busy)
        return;
    FixRegion(Mode == 1 ? 0 : 1);
}

void frmQvGIFaniSupImpOrAddBkgd::cmdFixRegion_Click(int16_t Index) {
    if (Busy || cboFrame.ListCount() == 0 || !CanvasHasImage())
        return;
    if (!Floating()) {
        StopAnimation();
        ui::MsgBox(Mode == 1 ? QStringLiteral("No incoming image to superimpose yet")
                             : QStringLiteral("No incoming image to add background yet"),
                   ui::vbOKOnly);
        return;
    }
    FixRegion(Index);
}

void frmQvGIFaniSupImpOrAddBkgd::FixRegion(int16_t Index) {
    cmdFixRegion(Index).setEnabled(false);
    cmdOperation(0).setEnabled(true);
    ucViewport1.setRegionMoveReady(false);
    if (Mode == 1) {
        ckbTopPixelAsTransparent->setEnabled(true);
        SuperimposeOnFrames();
    } else {
        cboDisposalMethod->setEnabled(false);
        AddBackgroundToFrames();
        cboDisposalMethod->setEnabled(true);
    }
    ucViewport1.setCanvasOp(20);
    lblXYpos.setCaption(QString());
    for (ui::Control *c : {static_cast<ui::Control *>(&cboFrame), static_cast<ui::Control *>(&cmdUpDown(0)),
                           static_cast<ui::Control *>(&cmdUpDown(1)), static_cast<ui::Control *>(&picFilm)})
        c->setEnabled(true);
}

// ---- playback ----------------------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::Timer1_Timer() {
    if (!CanvasHasImage() || FrameTotal < 1)
        return;
    ++PlayFrame;
    if (PlayFrame < 1 || PlayFrame > FrameTotal)
        PlayFrame = 1;
    Timer1.setInterval(GIFaniPlaybackInterval(cGIFWork.FrameDelay(PlayFrame)));
    GIFaniBackdrop b;
    b.choice = kBgdActualFrameSize;
    b.grey = &DIBBackground;
    b.actualSizeColor = kWhite;
    ComposeAnimationFrame(cGIFWork, PlayFrame, b, DIBFrame, DIBCanvas);
    if (ucViewport1.DIB.CreateBlankDIB(screenWidth, screenHeight, 32, kWhite))
        ucViewport1.DIB.PaintFromDIBtoDIB(DIBFrame, ucViewport1.DIB);
    ucViewport1.ViewportResize();
}

// ---- layout --------------------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::Form_Resize() {
    if (Busy || WindowState() == ui::vbMinimized || baseViewportWidth == 0)
        return;
    StopAnimation();
    if (Width() < kMinWidthTwips)
        setWidth(kMinWidthTwips);
    if (Height() < kMinHeightTwips)
        setHeight(kMinHeightTwips);
    ui::DoEvents();
    const int32_t dx = int32_t(std::floor((Width() - kMinWidthTwips) / ui::Screen::TwipsPerPixelX()));
    const int32_t dy = int32_t(std::floor((Height() - kMinHeightTwips) / ui::Screen::TwipsPerPixelY()));
    viewportWidth = std::max(1, baseViewportWidth + dx);
    viewportHeight = std::max(1, baseViewportHeight + dy);
    ucViewport1.Move(baseViewportLeft, baseViewportTop, viewportWidth, viewportHeight);
    ucViewport1.ViewportResize();
    picFilmBase.setHeight(std::max(8, baseFilmHeight + dy));
    picFilm.setHeight(std::max(4, int32_t(picFilmBase.Height()) - 4));
    vsbFilm.setHeight(picFilm.Height());
    Film.LayoutFilmStrip();
    Film.ResetFilmStripScroll();
    Film.FitThumbnailSize();
    if (FrameTotal > 0)
        Film.DrawFilmStrip(Film.FilmFirstFrame);
    const int32_t right = baseViewportLeft + viewportWidth;
    cmdUpDown(1).setLeft(right - int32_t(cmdUpDown(1).Width()));
    cmdUpDown(0).setLeft(cmdUpDown(1).Left() - 1 - cmdUpDown(0).Width());
    cboFrame.setLeft(cmdUpDown(0).Left() - 1 - cboFrame.Width());
    lblCurrentFrameCount.setLeft(cboFrame.Left() - 15 - lblCurrentFrameCount.Width());
    fraOperation.Move(fraOperation.Left(), baseViewportTop + viewportHeight + 1, viewportWidth + 1);
    picMain.setLeft(
        std::max(0.0, (fraOperation.Width() * ui::Screen::TwipsPerPixelX() - picMain.Width()) / 2.0));
    picTickContainer.setHeight(std::max(8, baseTickHeight + dy));
    const double th = picTickContainer.Height();
    lblRemarks(1).setTop(std::max(0.0, (th - ckbTickAll.Height() - lisSelection.Height()) / 2.0 - 10));
    ckbTickAll.setTop(lblRemarks(1).Top() + 20);
    lblRemarks(2).setTop(ckbTickAll.Top());
    lisSelection.setTop(ckbTickAll.Top() + 20);
    lblBgdSize.setTop(baseViewportTop + viewportHeight + 1 + 169 + 10);
    lblXYpos.setTop(lblBgdSize.Top());
    picProgressContainer.Move(0, lblBgdSize.Top() + 25, ScaleWidth());
    if (startFramePending) {
        startFramePending = false;
        cboFrame_Click();
    }
}

// ---- command buttons -----------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::cmdOperation_Click(int16_t Index) {
    const int32_t n = cboFrame.ListCount();
    // An operation runs: nothing until it ends (Close too: the operation still uses the copy).
    if (Busy)
        return;
    if (!CanvasHasImage() || n == 0) {
        if (Index == 3) {
            gDialogString.clear();
            gFileToOpen.clear();
            ui::DoEvents();
            Unload();
        }
        return;
    }
    if (Floating() && Index != 2) {
        if (Index != 3)
            return;
        if (ui::MsgBox(QStringLiteral("Region not fixed yet.  Abort the operation?."),
                       ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen))
            DeleteFileIfAllowed(gFileToOpen);
        gDialogString.clear();
        gFileToOpen.clear();
        ui::DoEvents();
        workDone = false;
        Unload();
        return;
    }
    switch (Index) {
    case 0:
        if (FrameTotal > 1) {
            cmdOperation(0).setVisible(false);
            cmdOperation(1).setVisible(true);
            ui::DoEvents();
            PlayFrame = 0;
            Timer1.setEnabled(true);
            ui::DoEvents();
        } else {
            Timer1.setEnabled(false);
        }
        break;
    case 1:
        if (FrameTotal > 1) {
            cmdOperation(0).setVisible(true);
            cmdOperation(1).setVisible(false);
            ui::DoEvents();
            Timer1.setEnabled(false);
            ui::DoEvents();
            cboFrame_Click();
        } else {
            Timer1.setEnabled(false);
        }
        break;
    case 2: {
        ui::Screen::setMousePointer(ui::vbHourglass);
        lblXYpos.setCaption(QString());
        const int16_t code = cGIFWork.LoadFromGIFFile(workFile);
        if (code != 0) {
            ui::Screen::setMousePointer(ui::vbDefault);
            cGIFWork.FlagErrMessage(code, QStringLiteral("Failed to restore."), kTitle);
            break;
        }
        FrameTotal = cGIFWork.FramesCount();
        if (FrameTotal < 1) {
            ui::Screen::setMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("Failed to obtain frame count."), ui::vbOKOnly);
            break;
        }
        lblCurrentFrameCount.setCaption(QStringLiteral("Orig Total:  ") +
                                        QString::number(originalFrameCount) +
                                        QStringLiteral("    Current:  ") + QString::number(FrameTotal));
        dibIncoming.ClearUp();
        // A region still floating is dropped with the old picture.
        ucViewport1.setRegionMoveReady(false);
        ucViewport1.setCanvasOp(20);
        SetUpFrameViews();
        workDone = false;
        for (ui::Control *c :
             {static_cast<ui::Control *>(&cboFrame), static_cast<ui::Control *>(&cmdUpDown(0)),
              static_cast<ui::Control *>(&cmdUpDown(1)), static_cast<ui::Control *>(&picFilm),
              static_cast<ui::Control *>(&cmdOperation(0))})
            c->setEnabled(true);
        cmdOperation(2).setEnabled(false);
        if (Mode == 1) {
            ckbTopPixelAsTransparent->setEnabled(true);
            cmdGetImage(0).setEnabled(true);
            cmdGetImage(1).setEnabled(true);
            cmdFixRegion(0).setEnabled(true);
        } else {
            bool stays = false;
            for (int16_t f = 1; f <= FrameTotal && !stays; ++f)
                stays = StaysOnScreen(f);
            cmdGetImage(2).setEnabled(true);
            cboDisposalMethod->setEnabled(!stays);
            cmdFixRegion(1).setEnabled(true);
        }
        ui::Screen::setMousePointer(ui::vbDefault);
        break;
    }
    case 3:
        CloseWindow();
        break;
    default:
        break;
    }
}

void frmQvGIFaniSupImpOrAddBkgd::CloseWindow() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    StopAnimation();
    if (workDone) {
        // The writer replaces the working file only once the whole result is written, so nothing
        // is deleted first and a failed write leaves the file as it was handed in.
        ui::DoEvents();
        const QString comment = cGIFWork.hasComment() ? cGIFWork.CommentText() : QString();
        if (!gFileToOpen.isEmpty() && cGIFWork.Save(gFileToOpen, 0, comment)) {
            gDialogString = QStringLiteral("1");
        } else {
            ui::Screen::setMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("Failed to save processed image to temp file.") + gFileToOpen,
                       ui::vbOKOnly, kTitle);
            gDialogString.clear();
            gFileToOpen.clear();
        }
    } else {
        if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen))
            DeleteFileIfAllowed(gFileToOpen);
        gDialogString.clear();
        gFileToOpen.clear();
    }
    workDone = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    Unload();
}
