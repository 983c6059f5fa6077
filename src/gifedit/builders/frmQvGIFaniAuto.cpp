// The automatic animation builder: controls, loading and swapping the bases, their viewports, the
// film strip, Create with its refusals, the test run, saving, Undo, closing and the layout.
#include "gifedit/builders/frmQvGIFaniAuto.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// Window sizes are in twips, while the form's own children are placed in pixels. At 15 twips per
// pixel this minimum is 801 x 600 pixels. Form_Resize takes the same two values as the zero point
// for the growth of the panels, so the control places set in the constructor belong to exactly
// this size.
constexpr double kMinWidthTwips = 12015;
constexpr double kMinHeightTwips = 9000;
constexpr int32_t kWhite = 0xFFFFFF;

// The position in this list is the effect's number everywhere else: it becomes OperationIndex and
// is the index passed to Generate. Index 6 needs an odd frame count, index 7 shows the canvas
// choice and indexes from 8 up need two bases, so reordering or inserting an entry means changing
// those tests too.
const char *const kEffects[12] = {"1.  Magnifying To Base Frame",
                                  "2.  Stretching to Base Frame",
                                  "3.  Progressing From Center To Base Frame",
                                  "4.  Progressing From Left To Base Frame",
                                  "5.  Shifting Base Frame - Left To Right",
                                  "6.  Shifting Base Frame - Right to Left",
                                  "7.  Revolving Base Frame *",
                                  "8.  Rotating Base Frame *",
                                  "9.  Page Transition - Left To Right (2 bases)",
                                  "10.  Page Transition - Right to Left (2 bases)",
                                  "11.  Overlay Transition - Left to Right (2 bases)",
                                  "12.  Overlay Transition - Right to Left (2 bases)"};

void Pointer(bool inHourglass) {
    ui::Screen::setMousePointer(inHourglass ? ui::vbHourglass : ui::vbDefault);
}

QString SizeText(int32_t w, int32_t h) {
    return QString::number(w) + QStringLiteral(" x ") + QString::number(h);
}

} // namespace

frmQvGIFaniAuto::frmQvGIFaniAuto()
    : Form(QStringLiteral("frmQvGIFaniAuto")), picToolbar(*this, QStringLiteral("picToolbar")),
      picDispBase(*this, QStringLiteral("picDispBase")),
      ucViewport1(picDispBase, QStringLiteral("ucViewport1")),
      ucViewport2(picDispBase, QStringLiteral("ucViewport2")),
      fraOperation(*this, QStringLiteral("fraOperation")), picMain(fraOperation, QStringLiteral("picMain")),
      cboOperation(picMain, QStringLiteral("cboOperation"), 2),
      lblHowMany(picMain, QStringLiteral("lblHowMany")), cboHowMany(picMain, QStringLiteral("cboHowMany"), 2),
      lblDelay(picMain, QStringLiteral("lblDelay")), cboDelay(picMain, QStringLiteral("cboDelay"), 2),
      cboRotateBaseSize(picMain, QStringLiteral("cboRotateBaseSize"), 2),
      ckbUseTransparentColor(picMain, QStringLiteral("ckbUseTransparentColor")),
      picTransparentColor(picMain, QStringLiteral("picTransparentColor")),
      lblChangeTransparentColor(picMain, QStringLiteral("lblChangeTransparentColor")),
      cmdCreate(picMain, QStringLiteral("cmdCreate")), cmdUndo(picMain, QStringLiteral("cmdUndo")),
      cmdInfo(picMain, QStringLiteral("cmdInfo")), cmdExit(picMain, QStringLiteral("cmdExit")),
      picFilmEdge(*this, QStringLiteral("picFilmEdge")), picFilm(*this, QStringLiteral("picFilm")),
      vsbFilm(*this, QStringLiteral("vsbFilm")), picTemp(*this, QStringLiteral("picTemp")),
      lblNotes(*this, QStringLiteral("lblNotes")), picStatusBar(*this, QStringLiteral("picStatusBar")),
      piclblPicSize(picStatusBar, QStringLiteral("piclblPicSize")),
      lblPicSize(piclblPicSize, QStringLiteral("lblPicSize")),
      picCorner(picStatusBar, QStringLiteral("picCorner")),
      picProgressContainer(picStatusBar, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")) {
    setCaption(QStringLiteral("Animated GIF - Auto Generate Frame Series"));
    // Pixel mode applies to the form's inner coordinates and to the controls placed straight on
    // it. The form's own Width and Height stay in twips, which is why Form_Resize divides one and
    // compares ScaleHeight with the other.
    setScaleMode(ui::vbPixels);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);

    picToolbar.setAlign(ui::vbAlignTop);
    picToolbar.setHeight(38);
    picToolbar.setScaleMode(ui::vbPixels);
    for (int16_t i = 0; i < 2; ++i) {
        ui::Label &l = lblFileName.Add(i, picToolbar);
        l.setAutoSize(true);
        l.Move(400, 3 + 16 * i, 380, 14);
    }

    picFilm.Move(4, 44, 188, 456);
    picFilm.setScaleMode(ui::vbPixels);
    picFilm.setAutoRedraw(true);
    picFilm.setBackColor(kGIFaniGrey);
    picFilm.setFont(QFont(QStringLiteral("Tahoma"), 8));
    picFilm.setFontSize(8.25);
    vsbFilm.Move(193, 44, 17, 456);
    picFilmEdge.setBorderStyle(0);
    picFilmEdge.setScaleMode(ui::vbPixels);
    picFilmEdge.setAutoRedraw(true);
    picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
    picFilmEdge.setVisible(false);
    // One sprocket tile is drawn into this hidden, self-retaining box once. LayoutFilmStrip then
    // copies it down both edges of the strip, so the tile must exist before the first layout.
    DrawSprocketTile(picFilmEdge.hDC());
    picTemp.setBorderStyle(0);
    picTemp.setScaleMode(ui::vbPixels);
    picTemp.setAutoRedraw(true);
    picTemp.setBackColor(kWhite);
    picTemp.setVisible(false);

    picDispBase.Move(216, 44, 580, 290);
    picDispBase.setScaleMode(ui::vbPixels);
    picDispBase.setBackColor(0x808080);
    ucViewport1.Move(0, 0, 580, 290);
    ucViewport2.Move(294, 0, 286, 290);
    ucViewport2.setVisible(false);
    const char *loads[3] = {"Load Base ", "Load Base 2", ""};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdLoadFile.Add(i, *this);
        b.Move(216, 342, i == 2 ? 30 : 110, 26);
        b.setCaption(QString::fromLatin1(loads[i]));
    }
    cmdLoadFile(2).setToolTipText(QStringLiteral("Swap"));
    // Swap: two arrows passing each other.
    DrawnPictures::ShowOn(cmdLoadFile(2), DrawnPictures::Image(22, 18, [](QPainter &p) {
                              DrawnPictures::Arrow(p, QPointF(2, 5), QPointF(20, 5), DrawnPictures::kBlue);
                              DrawnPictures::Arrow(p, QPointF(20, 13), QPointF(2, 13), DrawnPictures::kGreen);
                          }));

    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    fraOperation.Move(216, 369, 581, 136);
    picMain.setBorderStyle(0);
    picMain.setScaleMode(ui::vbPixels);
    // Coordinates inside the frame control are twips even though the form works in pixels, so each
    // pixel value is multiplied by the screen's factor. At 15 twips per pixel the left edge of 20
    // pixels becomes 300. Plain pixel values here would squeeze the panel into a corner.
    picMain.Move(20 * tx, 14 * ty, 540 * tx, 118 * ty);
    cboOperation.Move(4, 4, 306, 22);
    cboRotateBaseSize.Move(4, 32, 306, 22);
    lblHowMany.setCaption(QStringLiteral("How many frames to make"));
    lblHowMany.Move(318, 8, 166, 16);
    cboHowMany.Move(486, 4, 52, 22);
    lblDelay.setCaption(QStringLiteral("Delay"));
    lblDelay.Move(318, 36, 166, 16);
    cboDelay.Move(486, 32, 52, 22);
    ckbUseTransparentColor.setCaption(QStringLiteral("Use transparent color"));
    ckbUseTransparentColor.Move(4, 60, 150, 18);
    picTransparentColor.Move(158, 60, 20, 18);
    lblChangeTransparentColor.setCaption(QStringLiteral("(Right click base image to change)"));
    lblChangeTransparentColor.Move(184, 62, 220, 16);
    cmdCreate.setCaption(QStringLiteral("Create "));
    cmdCreate.Move(4, 86, 90, 28);
    cmdUndo.setCaption(QStringLiteral("Undo"));
    cmdUndo.Move(98, 86, 70, 28);
    cmdInfo.setCaption(QStringLiteral("* Info"));
    cmdInfo.Move(172, 86, 70, 28);
    const char *frameTips[2] = {"Test animation, adjust delay and/or view frame at actual size",
                                "Save frames to files"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdFramesCommand.Add(i, picMain);
        b.Move(300 + 34 * i, 86, 32, 28);
        b.setToolTipText(QString::fromLatin1(frameTips[i]));
        // Test run: the play sign; save frames: frames going down onto a disk.
        DrawnPictures::ShowOn(
            b, DrawnPictures::Image(22, 20, [i](QPainter &p) {
                if (i == 0) {
                    DrawnPictures::Polygon(p, DrawnPictures::kGreen,
                                           {QPointF(6, 2), QPointF(18, 10), QPointF(6, 18)});
                } else {
                    DrawnPictures::Disk(p, QRectF(5.5, 8.5, 11, 11));
                    DrawnPictures::Arrow(p, QPointF(11, 0), QPointF(11, 8), DrawnPictures::kGreen);
                }
            }));
    }
    cmdExit.setCaption(QStringLiteral("Exit"));
    // Making Exit the cancel button lets the Escape key act as a click on it, so Escape goes
    // through the same busy test and the same question about unsaved frames as the button does.
    setCancelButton(&cmdExit);
    cmdExit.Move(448, 86, 90, 28);
    for (int16_t i = 0; i < 2; ++i)
        Shape1.Add(i, *this).Move(214, i == 0 ? 40 : 338, 2, 2);

    lblNotes.setCaption(
        QStringLiteral("* Note:  For selection \"7\" or \"8\", please use an image without any "
                       "white paint color on it."));
    lblNotes.Move(216, 510, 580, 16);

    picStatusBar.setAlign(ui::vbAlignBottom);
    picStatusBar.setHeight(22);
    picStatusBar.setScaleMode(ui::vbPixels);
    picProgressContainer.setScaleMode(ui::vbPixels);
    picProgressContainer.setBorderStyle(0);
    picProgressContainer.Move(2, 1, 560, 18);
    picProgress.setBorderStyle(0);
    picProgress.setBackColor(0xC08000);
    picProgress.Move(0, 2, 5, 14);
    picProgress.setVisible(false);
    picCorner.setBorderStyle(0);
    picCorner.Move(780, 1, 16, 18);
    piclblPicSize.setBorderStyle(0);
    piclblPicSize.setScaleMode(ui::vbPixels);
    piclblPicSize.Move(566, 1, 200, 18);
    lblPicSize.Move(2, 2, 196, 14);

    cmdLoadFile.connect(&ui::Control::Click, [this](int16_t i) { cmdLoadFile_Click(i); });
    cmdFramesCommand.connect(&ui::Control::Click, [this](int16_t i) { cmdFramesCommand_Click(i); });
    cboOperation.Click.connect([this] { cboOperation_Click(); });
    cmdCreate.Click.connect([this] { cmdCreate_Click(); });
    cmdInfo.Click.connect([this] { cmdInfo_Click(); });
    cmdUndo.Click.connect([this] { cmdUndo_Click(); });
    cmdExit.Click.connect([this] { cmdExit_Click(); });
    vsbFilm.Change.connect([this] { vsbFilm_Change(); });
    // Scroll arrives while the thumb is being dragged and Change once it is released. Both run the
    // same handler, so the strip follows the drag.
    vsbFilm.Scroll.connect([this] { vsbFilm_Change(); });
    picFilm.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picFilm_MouseUp(b, s, x, y); });
    picToolbar.Resize.connect([this] { picToolbar_Resize(); });
    picStatusBar.Resize.connect([this] { picStatusBar_Resize(); });

    // The engine works on this window's bitmaps and series; its progress is the status bar's.
    Series.GIF = &cGIF;
    // The pointers are set once and stay valid because the bitmaps, the palette and the series are
    // members of this window, which owns the engine as well. Loading or clearing a base changes
    // the contents of these objects and never replaces them. The values that differ from run to
    // run are copied by RunGenerator instead.
    Series.BasePicture = &ucViewport1.DIB;
    Series.Base1 = &cDIBBase1;
    Series.Base2 = &cDIBBase2;
    Series.Work = &cDIBWork;
    Series.Pal = &cPal;
    Series.PalDither = &cPalDither;
    Series.ProgressStart = [this] { ResetProgressBar(picProgressContainer, picProgress, true, true); };
    Series.Progress = [this](int32_t p) { UpdateProgressBar(picProgressContainer, picProgress, p, true); };
    Series.ProgressEnd = [this] { ResetProgressBar(picProgressContainer, picProgress, false, true); };
    Series.Hourglass = [](bool on) { Pointer(on); };
    // A close of the window waits for Create while the progress lets events in: the series then
    // ends before its next frame, and the window closes once Create has returned.
    Series.StopAsked = [this] { return CloseWaiting() || !IsLoaded(); };
}

frmQvGIFaniAuto::~frmQvGIFaniAuto() = default;

// ---- life cycle --------------------------------------------------------------------------------------

void frmQvGIFaniAuto::Form_Load() {
    // Both flags start as set. IsBusy makes the handlers return at once while the lists are filled
    // and while DoEvents lets events in. IsFirstActivate holds Form_Resize back until
    // Form_Activate has recorded the design sizes it calculates from.
    IsFirstActivate = -1;
    IsBusy = -1;
    ui::DoEvents();
    // Effect 1 resamples through the graphics library while it is available.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
    MaxBgdWidth = 800;
    MaxBgdHeight = 600;
    ResetWindowContents();
    FilmCellsVisible = 4;
    FilmBackColor = picFilm.BackColor();
    cboHowMany.Clear();
    for (int i = 4; i <= 41; ++i)
        cboHowMany.AddItem(QString::number(i));
    // The list starts at 4, so a count sits at its value minus 4: index 10 selects 14 frames. The
    // last entry is 41, an odd number, which cmdCreate_Click relies on when it moves an even count
    // up by one entry.
    cboHowMany.setListIndex(14 - 4);
    cboOperation.Clear();
    for (const char *e : kEffects)
        cboOperation.AddItem(QString::fromLatin1(e));
    cboOperation.setListIndex(0);
    // Set by hand because cboOperation_Click returns while IsBusy is set and so cannot take over
    // the selection made on the line above.
    OperationIndex = 0;
    cboRotateBaseSize.Clear();
    cboRotateBaseSize.AddItem(QStringLiteral("1.  Canvas size to remain for rotated image"));
    cboRotateBaseSize.AddItem(QStringLiteral("2.  Resize canvas to take whole rotated image"));
    cboRotateBaseSize.setListIndex(1);
    cboRotateBaseSize.setVisible(OperationIndex == 7);
    ckbUseTransparentColor.setValue(0);
    ckbUseTransparentColor.setEnabled(false);
    picTransparentColor.setBackColor(kWhite);
    lblChangeTransparentColor.setEnabled(false);
    cboDelay.Clear();
    for (int i = 1; i <= 180; ++i)
        cboDelay.AddItem(QString::number(i));
    // Index 14 holds the text 15. GIF delays count hundredths of a second, so the default shows
    // each frame for 0.15 seconds.
    cboDelay.setListIndex(15 - 1);
    SetupBaseViewports();
    IsBusy = 0;
}

void frmQvGIFaniAuto::Form_Activate() {
    if (!IsFirstActivate)
        return;
    // Cleared first, since Form_Resize, called further down, returns while this flag is set. Later
    // activations stop at the test above, so the design sizes are measured only once.
    IsFirstActivate = 0;
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    FramesNotSaved = 0;
    // These three sizes are the base to which each later resize adds the window's growth. They
    // must be read before Form_Resize changes the controls; reading them afterwards would add the
    // same growth again and again.
    FilmDesignHeight = int32_t(picFilm.Height());
    DispDesignWidth = int32_t(picDispBase.Width());
    DispDesignHeight = int32_t(picDispBase.Height());
    LayoutFilmStrip();
    FitThumbnailSize();
    ResetFilmStripScroll();
    picStatusBar_Resize();
    Form_Resize();
    EnableFrameCommands(false);
    SetFocus();
}

void frmQvGIFaniAuto::Form_QueryUnload(int16_t &Cancel, int16_t) {
    // Closing is refused outright while a load of the window, a save or Create is running, because
    // those let events in and still use the bitmaps. With an unsaved series the user decides, and
    // answering No keeps the window open.
    if (IsBusy) {
        Cancel = 1;
        return;
    }
    if (FramesNotSaved && !ProceedWithUnsavedSeries())
        Cancel = 1;
}

void frmQvGIFaniAuto::Form_Unload(int16_t &) {
    cDIBBase1.ClearUp();
    cDIBBase2.ClearUp();
    cDIBWork.ClearUp();
    ucViewport1.DIB.ClearUp();
    ucViewport2.DIB.ClearUp();
    cGIF.ClearUp();
    cGIFBase1.ClearUp();
    cGIFBase2.ClearUp();
    cPal.ClearUp();
    cPalDither.ClearUp();
    // Only a start made by this window is undone here. The flag is then reset so that the token
    // cannot be stopped twice.
    if (GdipStartedHere)
        GdiplusStop(GdipToken);
    GdipStartedHere = false;
}

// True means go on and lose the series. Callers ask only while FramesNotSaved is set, which Create
// sets after a successful run and cmdUndo_Click clears.
bool frmQvGIFaniAuto::ProceedWithUnsavedSeries() {
    return ui::MsgBox(QStringLiteral("You have not saved frames yet.  Proceed still?") + kCrLf,
                      ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes;
}

void frmQvGIFaniAuto::ResetWindowContents() {
    lblFileName(0).setCaption(QString());
    lblFileName(1).setCaption(QString());
    lblPicSize.setCaption(QString());
    cGIF.ClearUp();
    cGIFBase1.ClearUp();
    cGIFBase2.ClearUp();
    cDIBBase1.ClearUp();
    cDIBBase2.ClearUp();
    ucViewport1.DIB.ClearUp();
    ucViewport2.DIB.ClearUp();
    LayoutFilmStrip();
}

// Unlike ResetWindowContents this leaves the base bitmaps, the viewports and the film strip alone.
// The swap calls it and then empties the base bitmaps itself before loading both files again.
void frmQvGIFaniAuto::ClearAnimationsAndLabels() {
    cGIF.ClearUp();
    cGIFBase1.ClearUp();
    cGIFBase2.ClearUp();
    lblFileName(0).setCaption(QString());
    lblFileName(1).setCaption(QString());
    lblPicSize.setCaption(QString());
}

void frmQvGIFaniAuto::SetupBaseViewports() {
    for (ucViewport *v : {&ucViewport1, &ucViewport2}) {
        v->setTransparentColor(kWhite);
        v->setMagnify(1);
        v->setCanvasOp(20);
        v->setHandScrollEnabled(true);
        v->setViewportScreenMode(1);
        v->setUseAlternativeRegionMarquee(false);
        v->setSuspendCanvasResizeByEdgeDragging(true);
        v->setMagnifyGlassFactor(1);
    }
}

// ---- layout ------------------------------------------------------------------------------------------

void frmQvGIFaniAuto::Form_Resize() {
    if (IsBusy || WindowState() == ui::vbMinimized || IsFirstActivate || DispDesignWidth <= 0)
        return;
    if (WindowState() == ui::vbNormal && (Width() < kMinWidthTwips || Height() < kMinHeightTwips)) {
        Move(Left(), Top(), std::max(Width(), kMinWidthTwips), std::max(Height(), kMinHeightTwips));
        ui::DoEvents();
    }
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Growth is counted from the minimum size, with 6 pixels held back on the right. At 15 twips
    // per pixel a window 12765 twips wide gives 750 / 15 - 6 = 44, so the display panel becomes 44
    // pixels wider than its design width; at the minimum width the result is -6.
    const int32_t dx = int32_t(std::floor((Width() - kMinWidthTwips) / tx)) - 6;
    // The growth below the design height, measured on the client: the window was given its design
    // height before the window manager framed it, and a title bar that arrives later (or not yet)
    // must not move the panels.
    const int32_t dy = int32_t(std::floor(ScaleHeight() - kMinHeightTwips / ty));
    // Sizes are always design size plus growth, not current size plus change, so rounding does not
    // add up over many resizes. The floor of 40 keeps the panels from reaching zero or negative
    // sizes when the client area is small.
    picDispBase.setWidth(std::max(40, DispDesignWidth + dx));
    picDispBase.setHeight(std::max(40, DispDesignHeight + dy));
    ui::DoEvents();
    ArrangeBaseViewports();
    picFilm.setHeight(std::max(40, FilmDesignHeight + dy));
    vsbFilm.setHeight(picFilm.Height());
    LayoutFilmStrip();
    ResetFilmStripScroll();
    FitThumbnailSize();
    if (cGIF.FramesCount() > 0)
        DrawFilmStrip(FilmFirstFrame);
    fraOperation.setTop(picDispBase.Top() + picDispBase.Height() + 35);
    fraOperation.setWidth(picDispBase.Width() + 1);
    // The frame's width is in pixels and picMain's is in twips, so the first is converted before
    // centring. With a 581-pixel frame at 15 twips per pixel this is (8715 - 8100) / 2 = 307.5
    // twips, about the 20 pixels set in the constructor.
    picMain.setLeft((fraOperation.Width() * tx - picMain.Width()) / 2);
    lblNotes.setTop(fraOperation.Top() + fraOperation.Height() + 5);
}

void frmQvGIFaniAuto::ArrangeBaseViewports() {
    const int32_t W = int32_t(picDispBase.ScaleWidth()), H = int32_t(picDispBase.ScaleHeight());
    const double top = picDispBase.Top() + picDispBase.Height() + 8, left = picDispBase.Left();
    // Effects 0 to 7 need one base, which gets the whole panel; from 8 on the panel is split, with
    // 6 pixels between the halves. The load buttons sit on the form and not in the panel, so the
    // panel's left edge is added to each position worked out from its inner width.
    if (OperationIndex < 8) {
        lblFileName(1).setCaption(QString());
        ucViewport2.DIB.ClearUp();
        ucViewport2.ViewportResize();
        ucViewport2.setVisible(false);
        ucViewport1.Move(0, 0, W, H);
        ucViewport1.ViewportResize();
        cmdLoadFile(1).setVisible(false);
        cmdLoadFile(2).setVisible(false);
        cmdLoadFile(0).Move((W - cmdLoadFile(0).Width()) / 2 + left, top);
    } else {
        ucViewport2.setVisible(true);
        ucViewport1.Move(0, 0, W / 2 - 2, H);
        ucViewport2.Move(W / 2 + 4, 0, W / 2 - 2, H);
        ucViewport1.ViewportResize();
        ucViewport2.ViewportResize();
        cmdLoadFile(1).setVisible(true);
        cmdLoadFile(2).setVisible(true);
        cmdLoadFile(0).Move((W / 2 - cmdLoadFile(0).Width()) / 2 + left, top);
        cmdLoadFile(1).Move((W / 2 - cmdLoadFile(1).Width()) / 2 + W / 2 + left, top);
        cmdLoadFile(2).Move(left + W - cmdLoadFile(2).Width() - 1, top);
    }
    picDispBase.Refresh();
    ui::DoEvents();
}

// The labels size themselves to their captions, so the left edge depends on the text as well as on
// the toolbar. That is why the load and swap code calls this again after setting a file name;
// otherwise a long path would keep the place of the shorter one.
void frmQvGIFaniAuto::picToolbar_Resize() {
    for (int16_t i = 0; i < 2; ++i)
        lblFileName(i).setLeft(picToolbar.ScaleWidth() - lblFileName(i).Width() - 8);
}

void frmQvGIFaniAuto::picStatusBar_Resize() {
    ui::DoEvents();
    const double bw = picStatusBar.ScaleWidth();
    // A maximized window has no corner to drag, so the grip is hidden and the size label takes its
    // place. In both cases the progress container gets what is left, at least 1 pixel, because a
    // narrow bar would otherwise give a negative width.
    if (WindowState() == ui::vbMaximized) {
        picCorner.setVisible(false);
        piclblPicSize.setLeft(bw - piclblPicSize.Width() - 2);
        picProgressContainer.setWidth(std::max(1.0, bw - piclblPicSize.Width() - 6));
    } else {
        picCorner.setVisible(true);
        picCorner.setLeft(bw - picCorner.Width() - 1);
        piclblPicSize.setLeft(bw - piclblPicSize.Width() - picCorner.Width() - 2);
        picProgressContainer.setWidth(std::max(1.0, bw - piclblPicSize.Width() - picCorner.Width() - 6));
        picStatusBar.Refresh();
    }
}

// ---- bases ---------------------------------------------------------------------------------------

void frmQvGIFaniAuto::cboOperation_Click() {
    if (IsBusy)
        return;
    // A list without a selection reports -1, which is turned into the first effect so that
    // OperationIndex stays within 0 to 11.
    OperationIndex = int16_t(std::max<int32_t>(0, cboOperation.ListIndex()));
    cboRotateBaseSize.setListIndex(1);
    cboRotateBaseSize.setVisible(OperationIndex == 7);
    ArrangeBaseViewports();
}

void frmQvGIFaniAuto::cmdLoadFile_Click(int16_t Index) {
    if (IsBusy)
        return;
    if (FramesNotSaved && !ProceedWithUnsavedSeries())
        return;
    // The series was made from the bases now being replaced, so it is dropped here, after the user
    // has agreed to lose unsaved frames. This also enables Create again. It happens before the
    // file dialog opens, so cancelling the dialog does not bring the series back.
    cmdUndo_Click();
    if (Index == 2) {
        if (!cDIBBase1.DIBhDIB()) {
            ui::MsgBox(QStringLiteral("No picture loaded for base frame yet"), 0, kTitle);
            return;
        }
        if (!cDIBBase2.DIBhDIB()) {
            ui::MsgBox(QStringLiteral("No picture loaded for 2nd base frame yet"), 0, kTitle);
            return;
        }
        IsBusy = -1;
        ClearAnimationsAndLabels();
        cDIBBase1.ClearUp();
        cDIBBase2.ClearUp();
        ucViewport1.ViewportResize();
        ucViewport2.ViewportResize();
        IsBusy = 0;
        // The swap reads both files again with their roles exchanged: the second path is loaded as
        // base 1 and then the first as base 2. That renews the animation, the base bitmap and the
        // viewport of each side together.
        if (!LoadBaseGIF(BaseFileSpec2, false)) {
            ui::MsgBox(QStringLiteral("Failed to process ") + BaseFileSpec2, 0, kTitle);
            return;
        }
        if (!LoadBaseGIF(BaseFileSpec1, true)) {
            ui::MsgBox(QStringLiteral("Failed to process ") + BaseFileSpec1, 0, kTitle);
            return;
        }
        // The two paths change places only after both loads have succeeded. Create reads base 1's
        // file again through BaseFileSpec1, so this path must name the picture that cDIBBase1
        // holds.
        std::swap(BaseFileSpec1, BaseFileSpec2);
        lblFileName(0).setCaption(BaseFileSpec1);
        lblFileName(1).setCaption(BaseFileSpec2);
        picToolbar_Resize();
        lblPicSize.setCaption(SizeText(cDIBBase1.DIBWidth(), cDIBBase1.DIBHeight()));
        ui::DoEvents();
        return;
    }
    clsQvDialog own;
    // The program's shared dialog is used when there is one, otherwise the local object, which
    // lives until this function ends and so outlasts the reference.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString path = dlg.ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif|"), false,
                                      true, false, false, 1);
    ui::DoEvents();
    if (path.isEmpty())
        return;
    const bool two = Index == 1;
    if (LoadBaseGIF(path, two)) {
        (two ? BaseFileSpec2 : BaseFileSpec1) = path;
        return;
    }
    (two ? BaseFileSpec2 : BaseFileSpec1).clear();
    lblFileName(Index).setCaption(QString());
    if (!two)
        lblPicSize.setCaption(QString());
    (two ? cGIFBase2 : cGIFBase1).ClearUp();
    (two ? cDIBBase2 : cDIBBase1).ClearUp();
    (two ? ucViewport2 : ucViewport1).ViewportResize();
}

// Returns -1 when the base is loaded and shown, 0 after a refusal the user has already been told
// about. The file is read into cGIFBase1 or cGIFBase2 before its size is checked, so after a 0
// that object may hold the refused picture; cmdLoadFile_Click then clears it together with the
// path and the bitmap.
int16_t frmQvGIFaniAuto::LoadBaseGIF(const QString &inPath, bool inIsBase2) {
    Pointer(true);
    clsGIF &g = inIsBase2 ? cGIFBase2 : cGIFBase1;
    const int16_t code = g.LoadFromGIFFile(inPath);
    if (code != 0 || g.FramesCount() < 1) {
        // Every exit restores the pointer before its message box, so the user does not answer
        // under an hourglass.
        Pointer(false);
        ui::MsgBox(QStringLiteral("Not a valid GIF or failed to load."), ui::vbExclamation, kTitle);
        return 0;
    }
    const int32_t W = g.BgdWidth(), H = g.BgdHeight();
    // Each side has its own limit and the picture is not turned to fit: with 800 x 600, a picture
    // of 600 x 800 is refused for its height.
    if (W > MaxBgdWidth || H > MaxBgdHeight) {
        Pointer(false);
        ui::MsgBox(QStringLiteral("Background size at ") + SizeText(W, H) + kCrLf +
                       QStringLiteral("in excess of max allowed: ") + SizeText(MaxBgdWidth, MaxBgdHeight) +
                       QStringLiteral(".") + kCrLf,
                   ui::vbInformation, kTitle);
        return 0;
    }
    if (W < 32 && H < 32) {
        Pointer(false);
        ui::MsgBox(QStringLiteral("Background size at ") + SizeText(W, H) + kCrLf +
                       QStringLiteral("below min allowed: ") + SizeText(32, 32) + QStringLiteral(".") + kCrLf,
                   ui::vbInformation, kTitle);
        return 0;
    }
    clsDIB &base = inIsBase2 ? cDIBBase2 : cDIBBase1;
    ucViewport &v = inIsBase2 ? ucViewport2 : ucViewport1;
    if (!base.CreateBlankDIB(W, H, 32, kWhite)) {
        Pointer(false);
        ui::MsgBox(QStringLiteral("Not a valid GIF or failed to load."), ui::vbExclamation, kTitle);
        return 0;
    }
    v.DIB.ClearUp();
    v.ViewportResize();
    v.DIB.CreateBlankDIB(W, H, 32, kWhite);
    RenderBaseImage(inIsBase2);
    lblFileName(inIsBase2 ? 1 : 0).setCaption(inPath);
    picToolbar_Resize();
    if (!inIsBase2)
        lblPicSize.setCaption(SizeText(W, H));
    Pointer(false);
    return -1;
}

void frmQvGIFaniAuto::RenderBaseImage(bool inIsBase2) {
    clsGIF &g = inIsBase2 ? cGIFBase2 : cGIFBase1;
    clsDIB &base = inIsBase2 ? cDIBBase2 : cDIBBase1;
    ucViewport &v = inIsBase2 ? ucViewport2 : ucViewport1;
    // White is laid down first because drawing a frame leaves its transparent pixels untouched, so
    // they end up white in the base. The effects marked with a star make pure white transparent
    // again, which is why the note in the window asks for images without white paint.
    base.ColorBackGroundDIB(base, kWhite);
    g.FrameDraw(base.DIBhDC(), 1, 0, 0, false, false);
    // The viewport gets a copy of the finished bitmap. Some effects read the viewport's picture
    // and others the base bitmap, so both have to show the same image before Create runs.
    v.DIB.PaintFromDIBtoDIB(base, v.DIB);
    v.ViewportResize();
}

// ---- film strip ---------------------------------------------------------------------------------

void frmQvGIFaniAuto::LayoutFilmStrip() {
    // DrawFilmStrip keeps its result as the box's picture, and Cls only returns a box to its
    // picture. Without dropping the picture first, old thumbnails would stay under the new layout
    // after Undo.
    picFilm.setPicture(nullptr);
    picFilm.Cls();
    const int32_t SW = picFilm.clientWidthPx(), SH = picFilm.clientHeightPx();
    const int32_t E = int32_t(picFilmEdge.Width()), TH = int32_t(picFilmEdge.Height());
    Film = FilmStripGeometry::For(SW, SH, E);
    const gdi::HDC dc = picFilm.hDC();
    // Tiles overlap by one row, so a tile 10 high lands at 0, 9, 18 and so on. The test TH > 1
    // belongs to the loop's safety: with a height of 1 the step would be 0 and the loop would
    // never end. Columns 0 to 18 stay free for the frame numbers.
    for (int32_t y = 0; y <= SH + TH && TH > 1; y += TH - 1) {
        gdi::BitBlt(dc, 19, y, E, TH, picFilmEdge.hDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, SW - E, y, E, TH, picFilmEdge.hDC(), 0, 0, gdi::SRCCOPY);
    }
    picFilm.setPicture(picFilm.Image());
    // Three lines divide the strip into the four cells shown at once. With a client height of 456
    // they fall at 114, 228 and 342.
    for (int32_t k = 1; k <= 3; ++k)
        picFilm.Line(E + 19, k * (SH / 4), SW - E - 1, k * (SH / 4), 0x000000);
    picFilm.Refresh();
    vsbFilm.setTop(picFilm.Top());
    vsbFilm.setHeight(picFilm.Height());
}

void frmQvGIFaniAuto::FitThumbnailSize() {
    if (cGIF.FramesCount() < 1)
        return;
    FitFilmThumbnail(Film, cGIF.BgdWidth(), cGIF.BgdHeight(), ThumbWidth, ThumbHeight);
}

void frmQvGIFaniAuto::outline(int32_t i, int32_t inColor) {
    const int32_t t = Film.CellTop(i), E = Film.edgeWidth;
    picFilm.setDrawWidth(2);
    picFilm.Line(E + 21, t + 2, Film.cellWidth - E + 15, t + Film.cellHeight - 4, inColor,
                 ui::Canvas::LineKind::Box);
    picFilm.setDrawWidth(1);
}

void frmQvGIFaniAuto::DrawFilmStrip(int16_t inFirst) {
    // The busy test also protects cDIBWork, which the generator uses as its work bitmap: a scroll
    // event let in during Create must not resize or clear it here. For the same reason
    // cmdCreate_Click resets IsBusy before it draws the new strip.
    if (IsBusy || cGIF.FramesCount() < 1)
        return;
    FilmFirstFrame = inFirst;
    int32_t x = 0, e = 0;
    FilmThumbnailPlace(Film, ThumbWidth, ThumbHeight, x, e);
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight(), cellH = Film.cellHeight, E = Film.edgeWidth;
    SizePictureBoxClient(picTemp, W, H);
    const int32_t tempBack = picTemp.BackColor();
    picTemp.setBackColor(FilmBackColor);
    picTemp.Cls();
    const gdi::HDC dc = picFilm.hDC();
    FillRectColor(dc, FilmBackColor, 0, 0, 18, picFilm.clientHeightPx());
    for (int32_t k = 1; k <= FilmCellsVisible; ++k) {
        // Cells count from 1 and frames follow from the first one shown: with inFirst at 11, cells
        // 1 to 4 hold frames 11 to 14. The loop stops at the last frame, so a short series leaves
        // the remaining cells as the layout made them.
        const int32_t f = inFirst + k - 1;
        if (f > FilmFrameCount || f < 1)
            break;
        const int32_t t = (k - 1) * cellH + 1;
        FillRectColor(dc, FilmBackColor, E + 19, t, Film.cellWidth - 2 * E - 1, cellH - 1);
        const int16_t n = int16_t(f);
        cDIBWork.CreateBlankDIB(cGIF.FrameWidth(n), cGIF.FrameHeight(n), 32, FilmBackColor);
        // The work bitmap is only as large as the frame, so the frame's place is subtracted to
        // bring its top-left corner to 0, 0. A frame at 300, 225 is drawn at -300, -225; the copy
        // below then puts it at its real place on a canvas of the logical screen's size.
        cGIF.FrameDraw(cDIBWork.DIBhDC(), n, int16_t(-cGIF.FrameLeft(n)), int16_t(-cGIF.FrameTop(n)), false,
                       false);
        gdi::BitBlt(picTemp.hDC(), cGIF.FrameLeft(n), cGIF.FrameTop(n), cDIBWork.DIBWidth(),
                    cDIBWork.DIBHeight(), cDIBWork.DIBhDC(), 0, 0, gdi::SRCCOPY);
        picFilm.setCurrentX(2);
        picFilm.setCurrentY(cellH / 3 + cellH * (k - 1));
        picFilm.Print(f < 10 ? QStringLiteral(" ") + QString::number(f) : QString::number(f));
        // The whole canvas is scaled down and not just the frame, so a thumbnail shows where a
        // small frame sits within the animation.
        StretchHalftone(dc, x, (k - 1) * (cellH + 1) + e, ThumbWidth, ThumbHeight, picTemp.hDC(), W, H);
        if (f == CurrentFrame)
            outline(k, 0xFF0000);
    }
    cDIBWork.ClearUp();
    picFilm.setPicture(picFilm.Image());
    picFilm.Refresh();
    picTemp.setPicture(nullptr);
    picTemp.setBackColor(tempBack);
}

// Changes the selection without drawing thumbnails again: each visible cell gets its outline, blue
// for the current frame and the background colour for the others, which wipes the previous mark.
void frmQvGIFaniAuto::MarkFilmStripSelection(int16_t inFirst) {
    if (IsBusy)
        return;
    FilmFrameCount = cGIF.FramesCount();
    for (int32_t k = 1; k <= FilmCellsVisible && inFirst + k - 1 <= FilmFrameCount; ++k)
        outline(k, inFirst + k - 1 == CurrentFrame ? 0xFF0000 : FilmBackColor);
    picFilm.setPicture(picFilm.Image());
    picFilm.Refresh();
}

void frmQvGIFaniAuto::ResetFilmStripScroll() {
    // Setting the range or the value can raise the bar's Change event. The flag makes
    // vsbFilm_Change ignore it, so the strip is not redrawn halfway through the reset.
    settingScroll_ = true;
    vsbFilm.setMin(0);
    // The value is the number of frames scrolled past. With 14 frames the maximum is 10, which
    // shows frames 11 to 14; with four or fewer it is 0 and there is nothing to scroll.
    vsbFilm.setMax(FilmFrameCount < 4 ? 0 : FilmFrameCount - 4);
    vsbFilm.setSmallChange(1);
    vsbFilm.setLargeChange(4);
    vsbFilm.setValue(0);
    settingScroll_ = false;
    ui::DoEvents();
}

void frmQvGIFaniAuto::vsbFilm_Change() {
    if (settingScroll_ || cGIF.FramesCount() < 1)
        return;
    DrawFilmStrip(int16_t(vsbFilm.Value() + 1));
}

void frmQvGIFaniAuto::picFilm_MouseUp(int16_t, int16_t, float, float Y) {
    if (IsBusy || cGIF.FramesCount() < 1)
        return;
    // The click's height gives the cell and the scroll value the number of frames above it. The
    // result is raised to at least 1, because frame numbers start there.
    const int32_t c = FilmStripFrameAt(Y, Film.cellHeight, vsbFilm.Value());
    CurrentFrame = int16_t(std::max(1, c));
    if (CurrentFrame <= FilmFrameCount)
        MarkFilmStripSelection(FilmFirstFrame);
}

// Create and the other three buttons are never enabled together. A finished series must be undone,
// directly or by loading a base, before another can be made.
void frmQvGIFaniAuto::EnableFrameCommands(bool inFlag) {
    cmdFramesCommand(0).setEnabled(inFlag);
    cmdFramesCommand(1).setEnabled(inFlag);
    cmdUndo.setEnabled(inFlag);
    cmdCreate.setEnabled(!inFlag);
}

// ---- commands ------------------------------------------------------------------------------------

void frmQvGIFaniAuto::cmdUndo_Click() {
    if (IsBusy)
        return;
    cGIF.ClearUp();
    // The count goes to 0 before the scroll bar is reset, since the bar's maximum is worked out
    // from it.
    FilmFrameCount = 0;
    LayoutFilmStrip();
    ResetFilmStripScroll();
    FramesNotSaved = 0;
    EnableFrameCommands(false);
    ui::DoEvents();
}

void frmQvGIFaniAuto::cmdExit_Click() {
    if (IsBusy)
        return;
    Unload();
}

void frmQvGIFaniAuto::cmdFramesCommand_Click(int16_t Index) {
    if (IsBusy)
        return;
    if (cGIF.FramesCount() < 1) {
        ui::MsgBox(QStringLiteral("No frames created yet."), 0, kTitle);
        return;
    }
    if (Index == 0)
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniTestAuto"));
    else if (Index == 1)
        SaveGeneratedSeries();
}

void frmQvGIFaniAuto::SaveGeneratedSeries() {
    clsQvDialog own;
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString path =
        dlg.ShowSave(int32_t(hWnd()), QStringLiteral("Untitle1"), QStringLiteral("(*.gif)|*.gif"),
                     QStringLiteral("gif"), true, QString(), 1);
    if (path.isEmpty())
        return;
    // Keeps the window from closing or changing the series while it is being written. The flag is
    // reset before either message appears.
    IsBusy = -1;
    Pointer(true);
    // The writer replaces a file only once the new one is complete.
    const bool ok = cGIF.Save(path, 0, QString());
    IsBusy = 0;
    Pointer(false);
    if (ok) {
        MarkFramesSaved();
        ui::MsgBox(QStringLiteral("Saved to ") + path, ui::vbInformation, kTitle);
    } else {
        ui::MsgBox(QStringLiteral("Failed to save to ") + path + QStringLiteral(": ") +
                       sys::SaveFailedReason(path),
                   0, kTitle);
    }
}

QString frmQvGIFaniAuto::InfoText() {
    const QString Q = QStringLiteral("\"");
    return QStringLiteral("For Info:") + kCrLf + kCrLf +
           QStringLiteral("After auto-generating an animated GIF file, you can use ") + Q +
           QStringLiteral("Extract All") + Q + QStringLiteral(" ") +
           QStringLiteral("button to obtain all of its individual frames, you may copy, add and/or rearrange "
                          "them and then run ") +
           Q + QStringLiteral("Assemble Frames From Files") + Q + QStringLiteral(" (under ") + Q +
           QStringLiteral("New Animated GIF File") + Q +
           QStringLiteral(" menu) to create another animated GIF file - to increase the sophistication or "
                          "simply to ") +
           QStringLiteral("change the direction.   For example, you can copy frames after creating from ") +
           Q + QStringLiteral("Magnifying To Base Frame") + Q +
           QStringLiteral(", then create another animated GIF file with ") + Q +
           QStringLiteral("Magnifying To Base Frame & Restoring") + Q + QStringLiteral(" effects.") + kCrLf +
           kCrLf;
}

void frmQvGIFaniAuto::cmdInfo_Click() {
    ui::MsgBox(InfoText(), ui::vbInformation, kTitle);
}

bool frmQvGIFaniAuto::RunGenerator(int16_t inIndex) {
    // These values are copied on each run because the user may have changed them since the last
    // one. The frame count, delay and base size must already be set by cmdCreate_Click.
    Series.FramesToMake = FramesToMake;
    Series.DelayToUse = DelayToUse;
    Series.TransparentColorToUse = TransparentColorToUse;
    Series.BaseWidth = BaseWidth;
    Series.BaseHeight = BaseHeight;
    Series.RotateBaseSizeIndex = cboRotateBaseSize.ListIndex();
    Series.UseGdiPlus = gGdiPlusAvailable;
    Series.TmpFrameBmp = TmpFrameBmp;
    Series.TmpFrameGif = TmpFrameGif;
    return Series.Generate(inIndex);
}

void frmQvGIFaniAuto::cmdCreate_Click() {
    if (IsBusy)
        return;
    if (!cDIBBase1.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("No picture loaded for base frame yet"), ui::vbOKOnly, kTitle);
        return;
    }
    if (OperationIndex > 7) {
        if (!cDIBBase2.DIBhDIB()) {
            ui::MsgBox(QStringLiteral("Operation opted require 2 bases. No picture loaded for 2nd base yet"),
                       0, kTitle);
            return;
        }
        if (cDIBBase1.DIBWidth() != cDIBBase2.DIBWidth() || cDIBBase1.DIBHeight() != cDIBBase2.DIBHeight()) {
            ui::MsgBox(QStringLiteral("Size of the 2 frame bases not the same"), 0, kTitle);
            return;
        }
    }
    FramesToMake = int16_t(cboHowMany.List(cboHowMany.ListIndex()).toInt());
    // The revolving effect is symmetric around a middle frame, so its count must be odd. An even
    // choice moves to the next entry, 14 becoming 15; the largest even choice is 40 and 41 follows
    // it, so the next entry always exists. The list is moved too, so that it shows the count
    // really used.
    if (OperationIndex == 6 && FramesToMake % 2 == 0) {
        cboHowMany.setListIndex(cboHowMany.ListIndex() + 1);
        FramesToMake = int16_t(FramesToMake + 1);
        ui::MsgBox(QStringLiteral("For Revolving operation, we need a middle frame, hence changed to ") +
                       QString::number(FramesToMake) + QStringLiteral(" frames."),
                   0, kTitle);
    }
    DelayToUse = int16_t(cboDelay.List(cboDelay.ListIndex()).toInt());
    BaseWidth = ucViewport1.DIB.DIBWidth();
    BaseHeight = ucViewport1.DIB.DIBHeight();
    if (cboOperation.ListIndex() == 7 && cboRotateBaseSize.ListIndex() == 1) {
        // The enlarged canvas is a square wide enough for the picture at any angle, and it must
        // fit both limits. With 800 x 600 the height decides: a 423 x 423 base gives a side of 600
        // and passes, 424 x 424 gives 602 and is refused, although the base itself was accepted
        // when loaded.
        const int32_t D = GIFaniAutoSeries::RotatedCanvasSide(BaseWidth, BaseHeight);
        if (D > MaxBgdWidth || D > MaxBgdHeight) {
            ui::MsgBox(QStringLiteral("Resulting background size at ") + SizeText(D, D) + kCrLf +
                           QStringLiteral("in excess of max allowed: ") +
                           SizeText(MaxBgdWidth, MaxBgdHeight) + QStringLiteral(".") + kCrLf,
                       ui::vbInformation, kTitle);
            return;
        }
    }
    IsBusy = -1;
    Pointer(true);
    TransparentColorToUse = ckbUseTransparentColor.Value() == 1 ? picTransparentColor.BackColor() : kWhite;
    // The series starts afresh from base 1's file on every run, so nothing of an earlier attempt
    // is carried over. From here on IsBusy is set, and each way out has to reset it, or the window
    // could neither be used nor closed.
    if (GIFaniAutoSeries::PrepareSeries(cGIF, BaseFileSpec1, FramesToMake) != 0) {
        Pointer(false);
        IsBusy = 0;
        ui::MsgBox(QStringLiteral("Failed to load ") + BaseFileSpec1, 0, kTitle);
        return;
    }
    FilmFrameCount = FramesToMake;
    TmpFrameBmp = gTempFolder + QStringLiteral("tmpEditImg.bmp");
    TmpFrameGif = gTempFolder + QStringLiteral("tmpEditImg.gif");
    Pointer(false);
    const bool R = RunGenerator(int16_t(cboOperation.ListIndex()));
    // The two temporary files are removed whether or not the run succeeded, since a failed step
    // can leave one behind.
    for (const QString &f : {TmpFrameBmp, TmpFrameGif})
        if (FileExists(f))
            DeleteFileIfAllowed(f);
    IsBusy = 0;
    // After a failed or stopped run nothing is drawn and FramesNotSaved is not set. The buttons
    // keep their state, so Create can be tried again.
    if (!R)
        return;
    ResetFilmStripScroll();
    // The thumbnail size depends on the new series' logical screen, which the rotating effect may
    // have enlarged, so it is worked out before the strip is drawn.
    FitThumbnailSize();
    CurrentFrame = 1;
    DrawFilmStrip(1);
    FramesNotSaved = -1;
    EnableFrameCommands(true);
}
