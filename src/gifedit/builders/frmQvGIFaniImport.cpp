// The import window: its controls and panels, load and activation, the panel resets, the command
// buttons, the cursor panel's frame view, list and film strip, the palette grid and its click, the
// preview tick, the hand-over of the chosen frame and unloading.
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Each colour has equal red, green and blue bytes, so it reads the same whichever byte order a
// call expects.
constexpr int32_t kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;

void Message(const QString &inText) {
    ui::MsgBox(inText, ui::vbOKOnly, kTitle);
}

// Gives a drawing surface pixel units and a kept image. The fills and blits below use pixel
// coordinates, and code that reads Image() after drawing relies on AutoRedraw being on.
void PixelBox(ui::PictureBox &p, int32_t inBack = kWhite) {
    p.setScaleMode(ui::vbPixels);
    p.setAutoRedraw(true);
    p.setBackColor(inBack);
}

} // namespace

// The initialisers call Panel(), which reaches into picImportBase while the object is still being
// built. Members are initialised in the order the class declares them, so picImportBase has to be
// declared ahead of every control that is placed on a panel.
frmQvGIFaniImport::frmQvGIFaniImport()
    : Form(QStringLiteral("frmQvGIFaniImport")), Timer1(*this, QStringLiteral("Timer1")),
      lblFileSpec(*this, QStringLiteral("lblFileSpec")), lblANIdata(*this, QStringLiteral("lblANIdata")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      picTemp(*this, QStringLiteral("picTemp")), picImageTemp(*this, QStringLiteral("picImageTemp")),
      picFrame(Panel(0), QStringLiteral("picFrame")), cboFrameANI(Panel(0), QStringLiteral("cboFrameANI"), 2),
      picAniTestContainer(Panel(0), QStringLiteral("picAniTestContainer")),
      picANITest(picAniTestContainer, QStringLiteral("picANITest")),
      picANISeriesBase(Panel(0), QStringLiteral("picANISeriesBase")),
      picFilm(picANISeriesBase, QStringLiteral("picFilm")),
      VsbANISeries(Panel(0), QStringLiteral("VsbANISeries")),
      picANItranspColor(Panel(0), QStringLiteral("picANItranspColor")),
      cboBgdPattern(Panel(1), QStringLiteral("cboBgdPattern"), 2),
      picAVIDispbase(Panel(1), QStringLiteral("picAVIDispbase")),
      picAVIDisp(picAVIDispbase, QStringLiteral("picAVIDisp")), hsbAVI(Panel(1), QStringLiteral("hsbAVI")),
      vsbAVI(Panel(1), QStringLiteral("vsbAVI")), cboFrameAVI(Panel(1), QStringLiteral("cboFrameAVI"), 2),
      lblFrameAVI(Panel(1), QStringLiteral("lblFrameAVI")),
      picAVITranspColor(Panel(1), QStringLiteral("picAVITranspColor")) {
    setCaption(QStringLiteral("Import Windows AVI"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    // The window size is kept in twips even though its inner scale is pixels, hence the factor: at
    // 15 twips per pixel, 740 pixels become 11100.
    setWidth(740 * ui::Screen::TwipsPerPixelX());
    setHeight(600 * ui::Screen::TwipsPerPixelY());

    // ---- the window: file lines, the two panels in one place, progress and the command row ----
    lblFileSpec.Move(8, 4, 720, 18);
    lblANIdata.Move(8, 22, 720, 18);
    // Both panels fill the same rectangle; SetImportMode shows one and hides the other, so their
    // controls may use the same coordinates.
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &b = picImportBase(i);
        b.Move(8, 44, 720, 460);
        b.setBorderStyle(0);
        PixelBox(b, kGrey);
    }
    picProgressContainer.Move(8, 510, 720, 14);
    picProgress.Move(0, 0, 5, 12);
    picProgress.setBackColor(0x800000);
    const char *captions[5] = {"Open", "Animate", "Save Animated GIF", "Select", "Exit"};
    // The index given here is the case number in cmdImport_Click, so captions and cases must be
    // reordered together. The lefts run 8, 154, 300, 446, 592, and the last button ends at 728,
    // level with the panel's right edge.
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &b = cmdImport.Add(i, *this);
        b.Move(8 + 146 * i, 532, 136, 28);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    // Hidden work surfaces. picTemp holds a frame at its full size, both for the scaled preview
    // and for the bitmap written by SaveSelectedFrameAsBMP.
    PixelBox(picTemp);
    PixelBox(picImageTemp);
    picTemp.setBorderStyle(0);
    picImageTemp.setBorderStyle(0);
    picTemp.setVisible(false);
    picImageTemp.setVisible(false);
    Timer1.setEnabled(false);
    // Only a starting value: Timer1_Timer sets the interval again from the delay of the frame it
    // is about to draw.
    Timer1.setInterval(50);
    // Escape acts as a click on Exit, so it hands nothing over.
    setCancelButton(&cmdImport(4));

    // ---- the cursor panel -----------------------------------------------------------------------
    ui::PictureBox &p0 = picImportBase(0);
    auto frameLabel = [&](int16_t i, const char *text, int x, int y, int w) {
        ui::Label &l = lblFrameANI.Add(i, p0);
        l.Move(x, y, w, 18);
        l.setCaption(QString::fromLatin1(text));
    };
    frameLabel(0, "Frame", 8, 10, 44);
    cboFrameANI.Move(56, 6, 70, 22);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDownANI.Add(i, p0);
        b.Move(132 + 28 * i, 6, 26, 22);
        b.setCaption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
    }
    frameLabel(1, "", 196, 10, 160);
    frameLabel(2, "", 196, 28, 160);
    frameLabel(3, "(Choose from frame listing  or click a frame in film strip)", 8, 34, 360);
    picFrame.Move(8, 60, 34, 34);
    PixelBox(picFrame);
    picAniTestContainer.Move(56, 56, 64, 42);
    PixelBox(picAniTestContainer, kGrey);
    PixelBox(picANITest);
    picANITest.setBorderStyle(0);
    picANISeriesBase.Move(8, 110, 62, 300);
    PixelBox(picANISeriesBase, kGrey);
    picFilm.setBorderStyle(0);
    PixelBox(picFilm, kGrey);
    VsbANISeries.Move(72, 110, 18, 300);
    // This hidden box is the template for the film strip: Form_Load paints it once and
    // DrawFilmCells copies it into each row.
    ui::PictureBox &cell = picOuterFrame.Add(0, p0);
    cell.setBorderStyle(0);
    PixelBox(cell, kGrey);
    cell.Move(0, 0, kCellWidth, kCellHeight);
    cell.setVisible(false);
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &d = picDummy.Add(i, p0);
        d.Move(130 + 40 * i, 60, 34, 34);
        PixelBox(d);
    }
    // All seven labels are created because ResetANIPanel blanks indexes 0 to 6. Only the first
    // four form a column, with tops 120, 142, 164 and 186; the others are placed one by one around
    // the palette.
    for (int16_t i = 0; i < 7; ++i) {
        ui::Label &l = lblANI.Add(i, p0);
        if (i < 4)
            l.Move(110, 120 + 22 * i, 250, 18);
    }
    lblANI(4).Move(380, 36, 200, 18);
    lblANI(5).Move(420, 262, 200, 18);
    lblANI(6).Move(380, 284, 300, 18);
    // Element 0 belongs to the cursor panel and element 1 to the video panel, the same numbers as
    // ImportMode, which lets DrawGlobalPalette pick the grid by mode.
    picPalette.Add(0, p0).Move(380, 56, 196, 196);
    picANItranspColor.Move(380, 260, 32, 20);
    // The lblNote array spans both panels: 0 and 2 are here, 1 and 3 on the video panel.
    for (int16_t i : {int16_t(0), int16_t(2)}) {
        ui::Label &l = lblNote.Add(i, p0);
        l.Move(110, i == 0 ? 224 : 244, 260, 18);
        l.setCaption(i == 0 ? QStringLiteral("Settings if save to animated GIF file")
                            : QStringLiteral("(You may run Modify Settings afterwards)"));
    }

    // ---- the video panel --------------------------------------------------------------------------
    ui::PictureBox &p1 = picImportBase(1);
    lblFrameAVI.Move(8, 10, 44, 18);
    lblFrameAVI.setCaption(QStringLiteral("Frame"));
    cboFrameAVI.Move(56, 6, 70, 22);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDownAVI.Add(i, p1);
        b.Move(132 + 28 * i, 6, 26, 22);
        b.setCaption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
    }
    cboBgdPattern.Move(196, 6, 200, 22);
    picAVIDispbase.Move(8, 36, 352, 352);
    PixelBox(picAVIDispbase, kGrey);
    picAVIDisp.setBorderStyle(0);
    PixelBox(picAVIDisp, kGrey);
    hsbAVI.Move(8, 390, 352, 16);
    vsbAVI.Move(362, 36, 16, 352);
    for (int16_t i = 0; i < 7; ++i)
        lblAVI.Add(i, p1);
    // Places four labels in two columns and two rows: 0 and 1 at top 412, 2 and 3 at top 432, with
    // lefts of 8 and 188 in each row.
    for (int16_t i = 0; i < 4; ++i)
        lblAVI(i).Move(i < 2 ? 8 + 180 * i : 8 + 180 * (i - 2), i < 2 ? 412 : 432, 176, 18);
    lblAVI(4).Move(390, 36, 200, 18);
    lblAVI(5).Move(430, 262, 200, 18);
    lblAVI(6).Move(390, 284, 300, 18);
    lblAVI(4).setCaption(QStringLiteral("Palette"));
    lblAVI(6).setCaption(QStringLiteral("(Right click a paletted color if to change)"));
    picPalette.Add(1, p1).Move(390, 56, 196, 196);
    picAVITranspColor.Move(390, 260, 32, 20);
    for (int16_t i : {int16_t(1), int16_t(3)}) {
        ui::Label &l = lblNote.Add(i, p1);
        l.Move(390, i == 1 ? 320 : 340, 300, 18);
        l.setCaption(i == 1 ? QStringLiteral("Settings if save to animated GIF file")
                            : QStringLiteral("(You may run Modify Settings afterwards)"));
    }
    // Black matches the fill DrawGlobalPalette uses past the last palette entry, so unused cells
    // blend into the background.
    for (int16_t i = 0; i < 2; ++i)
        PixelBox(picPalette(i), 0x000000);

    // ---- handlers ----------------------------------------------------------------------------------
    cmdImport.connect(&ui::Control::Click, [this](int16_t i) { cmdImport_Click(i); });
    cmdUpDownANI.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDownANI_Click(i); });
    cmdUpDownAVI.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDownAVI_Click(i); });
    cboFrameANI.Click.connect([this] { cboFrameANI_Click(); });
    cboFrameAVI.Click.connect([this] { cboFrameAVI_Click(); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    VsbANISeries.Change.connect([this] { VsbANISeries_Change(); });
    // Scroll shares the Change handler so that the film follows the thumb while it is being
    // dragged, not just when it is released.
    VsbANISeries.Scroll.connect([this] { VsbANISeries_Change(); });
    hsbAVI.Change.connect([this] { hsbAVI_Change(); });
    hsbAVI.Scroll.connect([this] { hsbAVI_Change(); });
    vsbAVI.Change.connect([this] { vsbAVI_Change(); });
    vsbAVI.Scroll.connect([this] { vsbAVI_Change(); });
    picFilm.MouseUp.connect([this](int16_t b, int16_t, float x, float y) { picFilm_MouseUp(b, x, y); });
    picPalette.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t, float x, float y) {
        picPalette_MouseUp(i, b, x, y);
    });
    picAVIDisp.MouseUp.connect([this](int16_t b, int16_t, float x, float y) { picAVIDisp_MouseUp(b, x, y); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
}

frmQvGIFaniImport::~frmQvGIFaniImport() = default;

// Creates the panel on first request and returns the same one afterwards. The constructor's
// initialisers can therefore ask for a panel in any order without caring which control comes
// first.
ui::PictureBox &frmQvGIFaniImport::Panel(int16_t inIndex) {
    if (!picImportBase.Exists(inIndex))
        picImportBase.Add(inIndex, *this);
    return picImportBase(inIndex);
}

// ---- load, activation, unload --------------------------------------------------------------------

void frmQvGIFaniImport::Form_Load() {
    // Busy makes the button and frame list handlers return at once, so control changes made during
    // loading start nothing. It is cleared as the last step.
    Busy = true;
    FirstActivation = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // A gDialogMode of 1 selects the cursor panel; any other value selects video.
    SetImportMode(gDialogMode == 1 ? 0 : 1);
    // The film cell: a grey cell with a white, outlined place for the 32 x 32 thumbnail.
    ui::PictureBox &cell = picOuterFrame(0);
    cell.setPicture(nullptr);
    cell.Cls();
    // The dark rectangle reaches one pixel further than the white one on every side, which leaves
    // a one pixel outline around the thumbnail's place.
    FillRectRGB(cell.hDC(), 11, 6, 47, 42, 0x404040);
    FillRectRGB(cell.hDC(), 12, 7, 46, 41, kWhite);
    // The finished drawing is stored as the cell's picture; film rows are copied from this cell,
    // so it must be painted before DrawFilmCells can give a proper strip.
    cell.setPicture(cell.Image());
    picANITest.Move(0, 0, 32, 32);
    SizePictureBoxClient(picANITest, 32, 32);
    // Centres the preview with the container's inner size, so a border on the container does not
    // shift it.
    picANITest.Move((picAniTestContainer.ScaleWidth() - 32) / 2,
                    (picAniTestContainer.ScaleHeight() - 32) / 2);
    SizePictureBoxClient(picFrame, 32, 32);
    picFilm.Move(0, 0, kCellWidth, kCellHeight);
    Timer1.setEnabled(false);
    // SetImportMode has already reset one panel, but that ran before the film cell was painted.
    // Resetting again here draws the strip from the finished cell, and also clears the panel that
    // is not shown.
    ResetANIPanel();
    ResetAVIPanel();
    for (int16_t i = 0; i < 2; ++i) {
        cmdUpDownANI(i).setEnabled(false);
        cmdUpDownAVI(i).setEnabled(false);
    }
    // Animate, Save and Select need imported frames, so they stay off until SuccessEnding enables
    // them. Open and Exit remain usable.
    for (int16_t i = 1; i <= 3; ++i)
        cmdImport(i).setEnabled(false);
    TempGIFFileSpec = gTempFolder + QStringLiteral("ImpAVItmp.gif");
    // Start from "nothing chosen". Only a successful Select changes both values, so leaving the
    // window in another way reports no file.
    gDialogFlag = 0;
    gFileToOpen.clear();
    Busy = false;
}

void frmQvGIFaniImport::Form_Activate() {
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    // The film viewport shows whole cells down to the panel's bottom.
    const int32_t rows = std::max<int32_t>(
        1, int32_t((picImportBase(0).ScaleHeight() - picANISeriesBase.Top()) / kCellHeight));
    // The viewport height is a whole number of rows, so no cell is cut at the bottom. With a 460
    // pixel panel and the strip at top 110 there are 350 pixels to divide; the part row is
    // dropped, and at least one row is kept.
    SizePictureBoxClient(picANISeriesBase, kCellWidth, kCellHeight * rows);
    VsbANISeries.Move(VsbANISeries.Left(), picANISeriesBase.Top(), VsbANISeries.Width(),
                      picANISeriesBase.ScaleHeight());
    // Must follow the resizing above, because the scroll range is worked out from the viewport's
    // height.
    LayoutFilmScroll();
    // The layout above is redone at each activation, but what follows runs once; repeating it
    // would throw away the background choice whenever the window regained focus.
    if (!FirstActivation)
        return;
    FirstActivation = false;
    for (int16_t i = 0; i < 2; ++i)
        SizePictureBoxClient(picPalette(i), 16 * kPaletteCell, 16 * kPaletteCell);
    cboBgdPattern.Clear();
    cboBgdPattern.AddItem(QStringLiteral("Include Transparent Color"));
    cboBgdPattern.AddItem(QStringLiteral("Show As Transparent"));
    // Entry 0 matters beyond display: SaveSelectedFrameAsBMP draws a video frame opaque when this
    // index is 0.
    cboBgdPattern.setListIndex(0);
}

void frmQvGIFaniImport::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    (void)Cancel;
    // The close box hands nothing over, as Exit does.
    if (UnloadMode != ui::vbFormCode) {
        // An unload requested by code skips this, because Select sets the flag to -1 just before
        // calling Unload and that result has to survive.
        gDialogFlag = 0;
        gFileToOpen.clear();
    }
}

void frmQvGIFaniImport::Form_Unload(int16_t &Cancel) {
    (void)Cancel;
    try {
        // The timer stops first, so no tick can draw from the frames being released below. An
        // exception in any step skips the remaining ones but does not leave this handler.
        Timer1.setEnabled(false);
        cGIF.ClearUp();
        DIBtemp.ClearUp();
        DIB8BPP.ClearUp();
        cANI.ClearUp();
        cICO.ClearUp();
        cPal.ClearUp();
        FramePictures.assign(2, nullptr);
        if (FileExists(TempGIFFileSpec))
            DeleteFileIfAllowed(TempGIFFileSpec);
        FrameJiffies.assign(1, 0);
        FileBytes.clear();
    } catch (...) {
    }
}

// ---- panels --------------------------------------------------------------------------------------------

void frmQvGIFaniImport::SetImportMode(int16_t inMode) {
    // Anything other than 0 becomes 1, which keeps ImportMode valid as an index into the two
    // palette grids.
    ImportMode = inMode == 0 ? 0 : 1;
    picImportBase(0).setVisible(ImportMode == 0);
    picImportBase(1).setVisible(ImportMode == 1);
    // Only the panel being shown is cleared. The file lines at the top are shared, and either
    // reset blanks them.
    if (ImportMode == 0) {
        setCaption(QStringLiteral("Import animated cursor (ANI)"));
        ResetANIPanel();
    } else {
        setCaption(QStringLiteral("Import Windows AVI"));
        ResetAVIPanel();
    }
}

void frmQvGIFaniImport::ResetANIPanel() {
    FramePictures.assign(2, nullptr);
    lblFileSpec.setCaption(QString());
    lblANIdata.setCaption(QString());
    cboFrameANI.Clear();
    picFilm.setPicture(nullptr);
    picFilm.Cls();
    // The strip shrinks to a single cell before it is redrawn, leaving one empty place. The order
    // of size, draw and scroll layout matters, since each step reads the height set before it.
    SizePictureBoxClient(picFilm, kCellWidth, kCellHeight);
    DrawFilmCells();
    LayoutFilmScroll();
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &d = picDummy(i);
        d.setPicture(nullptr);
        d.Cls();
        FillRectRGB(d.hDC(), 0, 0, 32, 32, kWhite);
        d.Refresh();
    }
    for (ui::PictureBox *p : {&picPalette(0), &picANITest, &picFrame}) {
        p->setPicture(nullptr);
        p->Cls();
    }
    for (int16_t i = 0; i < 7; ++i)
        lblANI(i).setCaption(QString());
    lblFrameANI(1).setCaption(QString());
    lblFrameANI(2).setCaption(QString());
    picANItranspColor.setBackColor(kGrey);
}

void frmQvGIFaniImport::ResetAVIPanel() {
    lblFileSpec.setCaption(QString());
    lblANIdata.setCaption(QString());
    picAVIDisp.setPicture(nullptr);
    picAVIDisp.Cls();
    cboFrameAVI.Clear();
    picPalette(1).setPicture(nullptr);
    picPalette(1).Cls();
    for (int16_t i = 0; i < 7; ++i)
        lblAVI(i).setCaption(QString());
    // The casts give the braced list one element type. Value goes to 0 before Max does, so the
    // position does not lie outside the range in between.
    for (ui::ScrollBar *s : {static_cast<ui::ScrollBar *>(&hsbAVI), static_cast<ui::ScrollBar *>(&vsbAVI)}) {
        s->setValue(0);
        s->setMax(0);
    }
    picAVITranspColor.setBackColor(kGrey);
}

// Paints the global palette as a 16 by 16 grid on the panel of the current mode;
// picPalette_MouseUp turns a click back into an index by the reverse sum, so the two must keep the
// same layout.
void frmQvGIFaniImport::DrawGlobalPalette() {
    ui::PictureBox &p = picPalette(ImportMode);
    p.setPicture(nullptr);
    p.Cls();
    const int32_t entries = cGIF.GlobalPaletteEntries();
    for (int32_t n = 0; n < 256; ++n) {
        // Entry 37, for example, goes to column 5 (37 % 16) and row 2 (37 / 16). The fill starts
        // one pixel in from the cell's corner, which leaves a gap between colours.
        const int32_t x = (n % 16) * kPaletteCell, y = (n / 16) * kPaletteCell;
        FillRectRGB(p.hDC(), x + 1, y + 1, x + 11, y + 11,
                    n < entries ? cGIF.GlobalPaletteColor(int16_t(n)) : 0x000000);
    }
    p.setPicture(p.Image());
}

// Tiles the template cell down the whole strip. picFilm must already have its final height,
// because the number of rows comes from it.
void frmQvGIFaniImport::DrawFilmCells() {
    ui::PictureBox &cell = picOuterFrame(0);
    const int32_t h = num::CLng(picFilm.ScaleHeight());
    for (int32_t y = 0; y < h; y += kCellHeight)
        gdi::BitBlt(picFilm.hDC(), 0, y, kCellWidth, kCellHeight, cell.hDC(), 0, 0, gdi::SRCCOPY);
    picFilm.setPicture(picFilm.Image());
}

void frmQvGIFaniImport::LayoutFilmScroll() {
    const int32_t viewport = num::CLng(picANISeriesBase.ScaleHeight());
    // The range is what the film has beyond the viewport, plus 2 pixels of slack. A film of 960 in
    // a viewport of 336 gives 626. A film of exactly 336 still gives 2, and one at least 2 pixels
    // shorter gives 0 or less, so the bar is set to zero.
    const int32_t max = num::CLng(picFilm.Height()) - viewport + 2;
    if (max > 0) {
        VsbANISeries.setMax(max);
        VsbANISeries.setSmallChange(kCellHeight);
        VsbANISeries.setLargeChange(std::max(1, viewport));
    } else {
        VsbANISeries.setValue(0);
        VsbANISeries.setMax(0);
    }
}

void frmQvGIFaniImport::VsbANISeries_Change() {
    // The film is a child of the viewport, so a negative top slides it up: a value of 100 hides
    // its first 100 pixels.
    picFilm.setTop(-VsbANISeries.Value());
}

// ---- command buttons ---------------------------------------------------------------------------------

bool frmQvGIFaniImport::StopPreview() {
    // The button's caption is the record of whether a preview runs; there is no separate flag.
    // Code that tests for "Stop" depends on this exact text. The result tells the caller whether a
    // half-played preview is left to clear.
    const bool wasRunning = cmdImport(1).Caption() == QStringLiteral("Stop");
    Timer1.setEnabled(false);
    cmdImport(1).setCaption(QStringLiteral("Animate"));
    return wasRunning;
}

void frmQvGIFaniImport::cmdImport_Click(int16_t Index) {
    if (Busy)
        return;
    try {
        // Any of the buttons first ends a running preview and returns the list to its first frame;
        // apart from Stop itself, the clicked command then goes ahead.
        if (cmdImport(1).Caption() == QStringLiteral("Stop")) {
            StopPreview();
            if (ImportMode == 0) {
                picANITest.Cls();
                if (cboFrameANI.ListCount() > 0)
                    cboFrameANI.setListIndex(0);
            } else if (cboFrameAVI.ListCount() > 0) {
                cboFrameAVI.setListIndex(0);
            }
            // Button 1 serves as both Animate and Stop. Without this return the click that stops
            // the preview would go on to start it again.
            if (Index == 1)
                return;
        }
        switch (Index) {
        case 0:
            OpenANIorAVIFile();
            break;
        case 1:
            if (ImportFrameCount < 1) {
                // With no frames the user is told so; with exactly one frame the click does
                // nothing, as there is nothing to animate.
                Message(QStringLiteral("No animated gif imported yet."));
            } else if (ImportFrameCount > 1) {
                cmdImport(1).setCaption(QStringLiteral("Stop"));
                // The tick advances the number before it draws, so starting from 0 makes frame 1
                // the first one shown.
                PreviewFrame = 0;
                Timer1.setEnabled(true);
            }
            break;
        case 2: {
            if (ImportFrameCount < 1) {
                Message(QStringLiteral("No animated gif imported yet."));
                break;
            }
            clsQvDialog own;
            // Uses the shared dialog when there is one and the local one otherwise. The local
            // object has to live as long as the reference, hence its declaration in the same
            // block.
            clsQvDialog &dlg = gDialog ? *gDialog : own;
            // Only the last extension is replaced: "walk.fast.ani" is offered as "walk.fast.gif".
            QString name = QFileInfo(SourceFileSpec).completeBaseName() + QStringLiteral(".gif");
            const QString path = dlg.ShowSave(int32_t(hWnd()), name, QStringLiteral("(gif)|*.gif"),
                                              QStringLiteral("gif"), true, QString(), 1);
            // An empty path means no file was chosen, so nothing is changed or written.
            if (path.isEmpty())
                break;
            if (ImportMode == 0) {
                // A cursor has one stored delay per frame. The counts must agree before the loop,
                // which would otherwise read beyond the end of FrameJiffies or leave delays
                // unused.
                if (ImportFrameCount != int32_t(FrameJiffies.size())) {
                    Message(QStringLiteral("Frame counts discrepant"));
                    break;
                }
                // Frames in cGIF count from 1 and the stored delays from 0, hence f - 1.
                for (int16_t f = 1; f <= ImportFrameCount; ++f)
                    cGIF.setFrameDelay(f, FrameJiffies[size_t(f - 1)]);
            } else {
                // Video frames share a single delay, so no per-frame list is needed here.
                for (int16_t f = 1; f <= ImportFrameCount; ++f)
                    cGIF.setFrameDelay(f, AVIDelay);
            }
            ui::Screen::setMousePointer(ui::vbHourglass);
            const bool saved = cGIF.Save(path, 0, QString());
            ui::Screen::setMousePointer(ui::vbDefault);
            if (saved)
                Message(QStringLiteral("File saved to ") + path);
            else
                Message(QStringLiteral("Failed to convert ") + path +
                        QStringLiteral(" to animated GIF.\r\n") + sys::SaveFailedReason(path));
            break;
        }
        case 3:
            if (ImportFrameCount < 1) {
                Message(QStringLiteral("No animated gif imported yet."));
                break;
            }
            if (ui::MsgBox(QStringLiteral("Load selected frame to the editing screen?"),
                           ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
                break;
            // Only a frame written to the bitmap is handed over; otherwise the window stays open.
            if (!SaveSelectedFrameAsBMP()) {
                Message(QStringLiteral("Failed to save selected frame to temp file"));
                break;
            }
            // Set only after the bitmap is written, and before Unload, since the window's data is
            // released there. SaveSelectedFrameAsBMP has by now filled in gFileToOpen and
            // gOpenMode.
            gDialogFlag = -1;
            Unload();
            break;
        case 4:
            gDialogFlag = 0;
            gFileToOpen.clear();
            Unload();
            break;
        default:
            break;
        }
    } catch (...) {
        // An exception may come while the hourglass is showing, so the pointer is restored here,
        // and Busy is cleared to keep the buttons responsive. The user gets no message.
        ui::Screen::setMousePointer(ui::vbDefault);
        Busy = false;
    }
}

// Puts the window back to its state without an import. The argument, not ImportMode, decides which
// panel is cleared.
void frmQvGIFaniImport::FailureEnding(bool inCursor) {
    if (inCursor)
        ResetANIPanel();
    else
        ResetAVIPanel();
    for (int16_t i = 1; i <= 3; ++i)
        cmdImport(i).setEnabled(false);
    Busy = false;
    // A count of 0 is what the timer, the film click and the arrow buttons test before they touch
    // any frame.
    ImportFrameCount = 0;
}

// Counterpart of FailureEnding. It leaves ImportFrameCount alone, so the count must already be set
// when the buttons are enabled.
void frmQvGIFaniImport::SuccessEnding() {
    for (int16_t i = 1; i <= 3; ++i)
        cmdImport(i).setEnabled(true);
    Busy = false;
}

// ---- the cursor panel -------------------------------------------------------------------------------

void frmQvGIFaniImport::cboFrameANI_Click() {
    // Busy also covers the time when the list is being filled, when a selection should not trigger
    // drawing.
    if (Busy || cboFrameANI.ListCount() == 0)
        return;
    try {
        if (StopPreview())
            picANITest.Cls();
        const int32_t i = cboFrameANI.ListIndex();
        if (i < 0 || i > ImportFrameCount - 1)
            return;
        // The cursor file is opened again for each selection, so it must still be at
        // SourceFileSpec. A result other than 0 counts as failure and leaves the previous view in
        // place.
        if (cANI.OpenANI(SourceFileSpec) != 0)
            return;
        picFrame.setPicture(nullptr);
        picFrame.Cls();
        int32_t w = 32, h = 32;
        const bool drawn = cANI.FrameDraw(picFrame.hDC(), i, clsCurANI::DI_NORMAL, w, h, -1);
        // Released before the result is examined, so both outcomes give the file data back.
        cANI.ClearUp();
        if (!drawn) {
            picFrame.Cls();
            return;
        }
        // SaveSelectedFrameAsBMP takes this picture as proof that a frame is shown. After a failed
        // draw it stays empty, and Select then refuses to hand anything over.
        picFrame.setPicture(picFrame.Image());
        if (size_t(i) < FrameJiffies.size())
            lblFrameANI(1).setCaption(QStringLiteral("Jiffies:  ") +
                                      QString::number(FrameJiffies[size_t(i)]));
    } catch (...) {
    }
}

void frmQvGIFaniImport::cmdUpDownANI_Click(int16_t Index) {
    if (ImportFrameCount < 2 || Busy)
        return;
    if (StopPreview())
        picANITest.Cls();
    const int32_t n = cboFrameANI.ListCount();
    if (n < 1)
        return;
    const int32_t i = cboFrameANI.ListIndex();
    // Both directions wrap. With 5 frames, next from index 4 goes to 0 and previous from 0 goes to
    // 4. With nothing selected (-1), next gives 0 and previous gives the last frame. Only the
    // index is set here; drawing is left to the list's click handler.
    if (Index == 1)
        cboFrameANI.setListIndex(i >= n - 1 ? 0 : i + 1);
    else
        cboFrameANI.setListIndex(i <= 0 ? n - 1 : i - 1);
}

void frmQvGIFaniImport::picFilm_MouseUp(int16_t Button, float X, float Y) {
    (void)Button;
    (void)X;
    if (cboFrameANI.ListCount() == 0 || ImportFrameCount < 1)
        return;
    // The row height is derived from the film itself. A film 480 high with 10 frames has rows of
    // 48, so a click at Y = 100 picks index 2. A result below 1 is rejected before it can be a
    // divisor.
    const int32_t row = num::CLng(picFilm.ScaleHeight()) / ImportFrameCount;
    if (row < 1)
        return;
    const int32_t frame = num::CLng(double(Y)) / row;
    // The upper check matters when the height does not divide evenly: at 485 with 10 frames, rows
    // are 48 and a click at 483 would give index 10, one past the last.
    if (frame >= 0 && frame <= ImportFrameCount - 1)
        cboFrameANI.setListIndex(frame);
}

// ---- the palette grid, the preview, the hand-over ------------------------------------------------------

void frmQvGIFaniImport::SetTransparentIndexEverywhere(uint8_t inIndex) {
    // The choice also turns transparency on: imported video frames start opaque.
    for (int16_t f = 1; f <= cGIF.FramesCount(); ++f) {
        cGIF.setFrameUseTransparentColor(f, true);
        cGIF.setFrameTransparentColorIndex(f, inIndex);
    }
    ui::DoEvents();
    // Masks are rebuilt in a second pass, once every frame has its new index, because each mask
    // depends on that index.
    for (int16_t f = 1; f <= cGIF.FramesCount(); ++f)
        cGIF.FrameMask(f, cGIF.FrameTransparentColorIndex(f));
    ui::PictureBox &swatch = ImportMode == 0 ? picANItranspColor : picAVITranspColor;
    swatch.setBackColor(cGIF.GlobalPaletteColor(inIndex));
    ShowTransparentColorUsed();
}

void frmQvGIFaniImport::ShowTransparentColorUsed() {
    bool used = false;
    // One frame with transparency is enough for "Yes", so the loop stops at the first it finds.
    for (int16_t f = 1; f <= cGIF.FramesCount() && !used; ++f)
        used = cGIF.FrameUseTransparentColor(f);
    (ImportMode == 0 ? lblANI(2) : lblAVI(2))
        .setCaption(QStringLiteral("Transparent color used:  ") +
                    (used ? QStringLiteral("Yes") : QStringLiteral("No")));
}

void frmQvGIFaniImport::picPalette_MouseUp(int16_t Index, int16_t Button, float X, float Y) {
    (void)Index;
    try {
        if (ImportFrameCount <= 1) {
            Timer1.setEnabled(false);
            return;
        }
        // One index is about to be given to all frames. That means the same colour everywhere only
        // if they all use the global palette.
        if (!AllOnGlobalPalette)
            return;
        if (StopPreview()) {
            if (ImportMode == 0)
                picANITest.Cls();
            else if (cboFrameAVI.ListCount() > 0)
                cboFrameAVI.setListIndex(0);
        }
        ui::DoEvents();
        // Clicks with other buttons get this far only to stop a running preview; choosing the
        // colour takes the right button.
        if (Button != ui::vbRightButton)
            return;
        // Reverse of the grid layout in DrawGlobalPalette: row 2, column 5 gives 2 * 16 + 5 = 37.
        const int32_t cell = (num::CLng(double(Y)) / kPaletteCell) * 16 + num::CLng(double(X)) / kPaletteCell;
        // The grid has 256 places but the palette may have fewer entries, so a click on a black
        // filler cell ends here.
        if (cell < 0 || cell >= cGIF.GlobalPaletteEntries()) {
            Message(QStringLiteral("Outside bound of global palette entries."));
            return;
        }
        if (ImportMode == 1)
            cboBgdPattern.setListIndex(0);
        SetTransparentIndexEverywhere(uint8_t(cell));
    } catch (...) {
    }
}

void frmQvGIFaniImport::DrawFrameInto(gdi::HDC inDC, int16_t inFrame, int32_t inLeft, int32_t inTop,
                                      bool inOpaque) {
    cGIF.FrameDraw(inDC, inFrame, int16_t(inLeft), int16_t(inTop), inOpaque, false);
}

void frmQvGIFaniImport::Timer1_Timer() {
    if (ImportFrameCount == 0)
        return;
    try {
        // Video frames are counted by the list. FramePictures holds one element more than there
        // are frames, so its size less 1 is the count.
        const int32_t n = ImportMode == 1 ? cboFrameAVI.ListCount() : int32_t(FramePictures.size()) - 1;
        if (n < 1) {
            Timer1.setEnabled(false);
            return;
        }
        // Runs from 1 to n and starts over: with n = 3 the frames go 1, 2, 3, 1.
        PreviewFrame = int16_t(PreviewFrame + 1 > n ? 1 : PreviewFrame + 1);
        // The interval is set for the frame about to be drawn, so it governs how long that frame
        // stays. The floor of 10 covers frames with a zero or very small delay.
        Timer1.setInterval(std::max<int32_t>(10, cGIF.FrameDelay(PreviewFrame)));
        if (ImportMode == 1) {
            DrawAVIFrame(PreviewFrame);
            return;
        }
        picANITest.setPicture(nullptr);
        picANITest.Cls();
        if (ImportWidth == 32 && ImportHeight == 32) {
            DrawFrameInto(picANITest.hDC(), PreviewFrame, 0, 0, false);
        } else {
            // Frames of another size are drawn at full size on picTemp and then squeezed into 32
            // by 32, without keeping proportions: a 48 by 64 frame is narrowed by a third and
            // halved in height.
            SizePictureBoxClient(picTemp, ImportWidth, ImportHeight);
            // The frame is drawn with transparency, so without this the previous frame would show
            // through its clear parts.
            picTemp.Cls();
            DrawFrameInto(picTemp.hDC(), PreviewFrame, 0, 0, false);
            gdi::StretchBlt(picANITest.hDC(), 0, 0, 32, 32, picTemp.hDC(), 0, 0, ImportWidth, ImportHeight,
                            gdi::SRCCOPY);
        }
        picANITest.setPicture(picANITest.Image());
    } catch (...) {
        // a failing step is passed over; the next tick goes on
    }
}

bool frmQvGIFaniImport::SaveSelectedFrameAsBMP() {
    try {
        // An import of one frame hands that frame over as any other.
        if (ImportFrameCount < 1)
            return false;
        // Taken from gDialogMode, the same value Form_Load used to choose the panel.
        const bool cursor = gDialogMode == 1;
        if (!(cursor ? picFrame.Picture() : picAVIDisp.Picture()))
            return false;
        const QString target =
            gTempFolder + (cursor ? QStringLiteral("tmpFromANI.bmp") : QStringLiteral("tmpFromAVI.bmp"));
        bool saved = false;
        // At 32 by 32 the view already holds the frame at its real size and is saved as it stands.
        // For other sizes the view is only a 32 by 32 rendering, so the frame is drawn afresh from
        // cGIF.
        if (cursor && ImportWidth == 32 && ImportHeight == 32) {
            saved = ui::Pictures::SavePicture(picFrame.Picture().get(), target);
        } else {
            // Both give a frame number counted from 1: the cursor list's index starts at 0 and
            // needs 1 added, while the video list's text is the number itself. No selection in the
            // cursor list, or text that is not a number, gives 0 and is refused below.
            const int16_t f = int16_t(cursor ? cboFrameANI.ListIndex() + 1 : cboFrameAVI.Text().toInt());
            if (f < 1 || f > cGIF.FramesCount())
                return false;
            if (cursor)
                SizePictureBoxClient(picTemp, ImportWidth, ImportHeight);
            else
                SizePictureBoxClient(picTemp, cGIF.BgdWidth(), cGIF.BgdHeight());
            picTemp.Cls();
            // A cursor frame keeps its transparent parts, which then show picTemp's white
            // background. A video frame does so only when the second background entry is chosen.
            DrawFrameInto(picTemp.hDC(), f, 0, 0, !cursor && cboBgdPattern.ListIndex() == 0);
            saved = ui::Pictures::SavePicture(picTemp.Image().get(), target);
        }
        // Named only once written: a file left from an earlier import is never handed over instead.
        if (!saved)
            return false;
        gFileToOpen = target;
        // The mode differs by source, 10 for a cursor frame and 11 for a video frame, and is set
        // together with the file name so that the two always match.
        gOpenMode = cursor ? 10 : 11;
        return true;
    } catch (...) {
        return false;
    }
}
