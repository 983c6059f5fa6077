// The palette window's spine: controls, the hand-over in and out, frame selection and drawing, the
// grid with its picks, entry colours, added entries and tidying, the views, the player and the blink.
#include "gifedit/editors/frmQvGIFaniEditPalette.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ground colour of the panels, and also the colour of an empty swatch on the delete panel, where
// it stands for "no pick".
constexpr int32_t kSilver = 0xC0C0C0;

// Reads the whole number at the start of the text and drops what follows it. Blank text gives the
// default, but text without a leading number gives 0, because toInt fails on an empty piece. So
// "12 x" gives 12, "x" gives 0, and "40000" is held at 32767 to fit the 16-bit result.
int16_t ValOrDefault(const QString &inText, int16_t inDefault) {
    const QString t = inText.trimmed();
    if (t.isEmpty())
        return inDefault;
    int end = 0;
    while (end < t.size() && (t[end].isDigit() || (end == 0 && t[end] == QLatin1Char('-'))))
        ++end;
    return int16_t(std::clamp(t.left(end).toInt(), -32768, 32767));
}

// Packs red into the low byte and blue into the third, the order of a Windows colour value.
// Rgb(255, 128, 0) gives 0x0080FF. Inputs are masked to a byte, so 256 wraps round to 0 instead of
// spilling into the next channel.
int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

} // namespace

// Builds the controls, lays them out and joins the events to the handlers. No GIF is touched here;
// Form_Load reads it and Form_Activate sizes the bitmaps for it. The three operation panels must
// already exist when the body runs, since it fetches them by index and never adds them; MakePanels
// does that.
frmQvGIFaniEditPalette::frmQvGIFaniEditPalette()
    : Form(QStringLiteral("frmQvGIFaniEditPalette")), Viewport(*this, QStringLiteral("Viewport")),
      picFrame(*this, QStringLiteral("picFrame")), cboFrame(*this, QStringLiteral("cboFrame"), 2),
      cboFrameData(*this, QStringLiteral("cboFrameData"), 2),
      picContainer(*this, QStringLiteral("picContainer")),
      lblCurrentFrameCount(*this, QStringLiteral("lblCurrentFrameCount")),
      picPaletteBase(*this, QStringLiteral("picPaletteBase")),
      picPalette(picPaletteBase, QStringLiteral("picPalette")),
      shpSelect(picPalette, QStringLiteral("shpSelect")),
      imgSavePalette(picPaletteBase, QStringLiteral("imgSavePalette")),
      lblEntries(picPaletteBase, QStringLiteral("lblEntries")),
      lblPaletteType(picPaletteBase, QStringLiteral("lblPaletteType")),
      lblPalette(picPaletteBase, QStringLiteral("lblPalette")),
      picFilmBase(*this, QStringLiteral("picFilmBase")), picFilm(picFilmBase, QStringLiteral("picFilm")),
      vsbFilm(picFilmBase, QStringLiteral("vsbFilm")),
      cboBgdPattern(*this, QStringLiteral("cboBgdPattern"), 2),
      picCmdContainer(*this, QStringLiteral("picCmdContainer")),
      cmdShowColorSpread(picCmdContainer, QStringLiteral("cmdShowColorSpread")),
      picProgressContainer(*this, QStringLiteral("picProgressContainer")),
      picProgress(picProgressContainer, QStringLiteral("picProgress")),
      picPattern(*this, QStringLiteral("picPattern")), picTemp(*this, QStringLiteral("picTemp")),
      picTempMask(*this, QStringLiteral("picTempMask")), picFilmEdge(*this, QStringLiteral("picFilmEdge")),
      Timer1(*this, QStringLiteral("Timer1")), Timer2(*this, QStringLiteral("Timer2")),
      Film(picFilm, vsbFilm, picFilmEdge, picTemp, cboFrame) {
    setCaption(QStringLiteral("View / Edit Palette"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    setWidth(966 * ui::Screen::TwipsPerPixelX());
    setHeight(640 * ui::Screen::TwipsPerPixelY());
    // Gives a picture box pixel units, so that later ScaleWidth and ScaleHeight readings can be
    // divided straight into grid cells.
    auto pixelBox = [](ui::PictureBox &p, bool border = false) {
        p.setBorderStyle(border ? 1 : 0);
        p.setScaleMode(ui::vbPixels);
        p.setAutoRedraw(true);
    };

    Viewport.Move(8, 8, 440, 440);
    pixelBox(picFrame);
    picFrame.setBackColor(kPaletteEditorWorkspace);
    // picFrame stays hidden. Frames are painted into it, but what the user sees is the copy
    // CopyFrameToViewer puts in the Viewport.
    picFrame.setVisible(false);

    cboFrame.Move(460, 8, 60, 22);
    cboFrameData.Move(526, 8, 110, 22);
    pixelBox(picContainer);
    picContainer.Move(642, 6, 56, 26);
    // The order matters to cmdUpDown_Click: button 1 steps forward, the other one steps back.
    const char *arrows[2] = {"<", ">"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDown.Add(i, picContainer);
        b.Move(28 * i, 0, 26, 24);
        b.setCaption(QString::fromLatin1(arrows[i]));
    }
    lblCurrentFrameCount.Move(706, 10, 200, 18);

    // The two views share one place.
    pixelBox(picPaletteBase, true);
    picPaletteBase.setBackColor(kSilver);
    pixelBox(picFilmBase, true);
    picFilmBase.setBackColor(kSilver);
    picFilmBase.Move(460, 40, 228, 500);
    lblPaletteType.Move(4, 2, 180, 16);
    lblEntries.Move(4, 18, 220, 16);
    imgSavePalette.Move(196, 2, 24, 24);
    imgSavePalette.setToolTipText(QStringLiteral("Save palette to file"));
    pixelBox(picPalette);
    picPalette.setBackColor(kSilver);
    picPalette.Move(4, 38, 218, 418);
    shpSelect.setBorderColor(0xFFFFFF);
    shpSelect.setBorderWidth(2);
    shpSelect.setVisible(false);
    lblPalette.Move(4, 460, 220, 32);
    pixelBox(picFilm);
    picFilm.setBackColor(kSilver);
    pixelBox(picFilmEdge);
    picFilmEdge.Move(0, 0, kFilmEdgeWidth, kFilmEdgeHeight);
    picFilmEdge.setVisible(false);
    DrawSprocketTile(picFilmEdge.hDC());
    pixelBox(picTemp);
    picTemp.setVisible(false);
    pixelBox(picTempMask);
    picTempMask.setVisible(false);

    // Controls inside the panels are placed in the panels' twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Takes pixel figures and converts them, so panel layouts below can be read in pixels like the
    // rest of the form. At 15 twips to the pixel, an x of 8 becomes 120.
    auto InFrame = [&](ui::Control &c, double x, double y, double w, double h) {
        c.Move(x * tx, y * ty, w * tx, h * ty);
    };
    // The index picks the panel here and throughout: 0 edits the palette, 1 deletes an entry, 2
    // sets the background index.
    ui::Frame &edit = fraOperationType(0);
    for (int16_t i = 0; i < 2; ++i) {
        ui::ComboBox &c = cboOnOffTransparentColor.Add(i, edit, int16_t(2));
        InFrame(c, i == 0 ? 6 : 8, 24 + 28 * i, i == 0 ? 240 : 200, 22);
    }
    InFrame(cmdSetUnsetTransparentColor, 212, 52, 20, 22);
    cmdSetUnsetTransparentColor.setCaption(QStringLiteral(">"));
    cmdSetUnsetTransparentColor.setToolTipText(QStringLiteral("Execute selection"));
    InFrame(cmdTranspColor, 8, 82, 24, 22);
    cmdTranspColor.setToolTipText(QStringLiteral("(Click to show transparent color index pos, if any)"));
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdChangeTranspColor.Add(i, edit);
        InFrame(b, 36 + 28 * i, 82, 24, 22);
    }
    cmdChangeTranspColor(0).setCaption(QStringLiteral("..."));
    cmdChangeTranspColor(0).setToolTipText(QStringLiteral("Change transparent color (through Color Dialog)"));
    cmdChangeTranspColor(1).setCaption(QStringLiteral("#"));
    cmdChangeTranspColor(1).setToolTipText(
        QStringLiteral("Change transparent color to current color on palette"));
    InFrame(lblTranspColor, 8, 108, 224, 32);
    ui::Frame &inner = fraInsideOperationType0(0);
    (void)inner;
    lblChangeColor.setWordWrap(true);
    InFrame(lblChangeColor, 6, 18, 180, 100);
    lblChangeColor.setCaption(
        QStringLiteral("To select an index, click on palette (or on image).   To change color of "
                       "an inex on palette, right click on the index  (or click button -->)."));
    InFrame(cmdChangeColor, 192, 50, 30, 26);
    cmdChangeColor.setToolTipText(QStringLiteral("Change color of current index"));
    // A palette entry taking a new colour.
    DrawnPictures::ShowOn(cmdChangeColor, DrawnPictures::Image(22, 18, [](QPainter &p) {
                              p.setPen(QPen(DrawnPictures::kInk, 1));
                              p.setBrush(DrawnPictures::kBlue);
                              p.drawRect(QRectF(1.5, 4.5, 8, 8));
                              DrawnPictures::Arrow(p, QPointF(10, 8.5), QPointF(13, 8.5),
                                                   DrawnPictures::kInk);
                              p.setPen(QPen(DrawnPictures::kInk, 1));
                              p.setBrush(DrawnPictures::kGold);
                              p.drawRect(QRectF(13.5, 4.5, 8, 8));
                          }));
    InFrame(cmdAddEntry, 8, 286, 220, 26);
    cmdAddEntry.setCaption(QStringLiteral("Add entry"));
    InFrame(cmdClearUnusedDuplicate, 8, 318, 220, 26);
    cmdClearUnusedDuplicate.setCaption(QStringLiteral("Clear unsed &&/or duplicated"));
    for (int16_t i = 0; i < 4; ++i) {
        // Buttons 0 and 1 sit on panel 0, where they lead to the other two panels. For the rest, i
        // - 1 gives the panel: button 2 goes on panel 1 and button 3 on panel 2, as their way
        // back.
        ui::CommandButton &b = cmdSwitch.Add(i, fraOperationType(i < 2 ? 0 : i - 1));
        InFrame(b, i == 1 ? 120 : 8, 460, 100, 26);
        b.setCaption(QString::fromLatin1(i == 0 ? "Delete..." : i == 1 ? "Bgd index..." : "<< Back"));
    }

    ui::Frame &del = fraOperationType(1);
    const char *delTexts[3] = {
        "Steps:   (1) To select index to delete,  left click it on palette (or on image).     "
        "(2) To select index to replace it,  right click on palette.",
        "Color to delete: ", "Replaced by:"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label &l = lblDeleteEntry.Add(i, del);
        l.setWordWrap(true);
        l.setCaption(QString::fromLatin1(delTexts[i]));
        // Label 0 holds the steps at the top. Labels 1 and 2 land at 180 and 210, level with the
        // index labels and swatches added below for the same two picks.
        InFrame(l, 8, i == 0 ? 40 : 180 + 30 * (i - 1), i == 0 ? 220 : 100, i == 0 ? 90 : 18);
    }
    InFrame(cboScope, 4, 140, 260, 22);
    for (int16_t i = 0; i < 2; ++i) {
        ui::Label &l = lblIndexToDelete.Add(i, del);
        InFrame(l, 112, 180 + 30 * i, 40, 18);
        ui::PictureBox &p = picColorToDelete.Add(i, del);
        InFrame(p, 160, 178 + 30 * i, 40, 20);
        p.setBackColor(kSilver);
    }
    InFrame(cmdDeleteColor, 8, 250, 100, 26);
    cmdDeleteColor.setCaption(QStringLiteral("Proceed"));

    ui::Frame &bgd = fraOperationType(2);
    const char *bgdTexts[5] = {
        "(1)  Background Color Index is relevant only when Global palette is in existence.  Normally the "
        "index is "
        "just left as 0, as its setting is mostly being ignored.",
        "(2)  Index set will be cleared to 0, if the palette needs to be tidied up or if you perform an "
        "operation "
        "such as Minimize or Optimize).  Hence setting a new Index, if any, should be the last step before "
        "you "
        "save to file.",
        "Current index:  ", "Set to:", "(Currently there is no global palette in existence)"};
    // Tops in pixels, one for each text above. Label 3 is kept 50 wide, ending at 58, so that the
    // index list at 60 fits beside it.
    const int bgdTops[5] = {24, 110, 220, 250, 280};
    for (int16_t i = 0; i < 5; ++i) {
        ui::Label &l = lblBackgroundColorIndex.Add(i, bgd);
        l.setWordWrap(true);
        l.setCaption(QString::fromLatin1(bgdTexts[i]));
        InFrame(l, 8, bgdTops[i], i == 3 ? 50 : 220, i < 2 ? 80 : i == 4 ? 30 : 18);
    }
    InFrame(cboNewBgdColorIndex, 60, 246, 70, 22);
    InFrame(cmdSetBackgroundColorIndex, 136, 246, 60, 24);
    cmdSetBackgroundColorIndex.setCaption(QStringLiteral("Set"));

    cboBgdPattern.Move(8, 456, 220, 22);
    const char *inquiries[3] = {"C", "T", "D"};
    const char *inquiryTips[3] = {"Image color count ", "Find transparent color",
                                  "Check if any duplicate entry exists in current palette"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdInquiry.Add(i, *this);
        b.Move(236 + 28 * i, 456, 26, 24);
        b.setCaption(QString::fromLatin1(inquiries[i]));
        b.setToolTipText(QString::fromLatin1(inquiryTips[i]));
    }
    pixelBox(picCmdContainer);
    picCmdContainer.Move(324, 454, 40, 28);
    cmdShowColorSpread.Move(2, 2, 26, 24);
    cmdShowColorSpread.setCaption(QStringLiteral("~"));
    cmdShowColorSpread.setToolTipText(QStringLiteral("Show color spread in image"));
    pixelBox(picProgressContainer, true);
    picProgressContainer.Move(8, 488, 440, 18);
    pixelBox(picProgress);
    picProgress.Move(0, 0, 1, 16);
    pixelBox(picPattern);
    picPattern.Move(0, 0, 16, 16);
    picPattern.setVisible(false);
    DrawGIFaniPatternTile(picPattern.hDC());

    const char *ops[6] = {"Show Palette", "Frames", "Animate", "Stop", "Restore", "Close"};
    for (int16_t i = 0; i < 6; ++i) {
        ui::CommandButton &b = cmdOperation.Add(i, *this);
        // The first two buttons share one spot, because the view switch shows one and hides the
        // other. The rest follow at steps of 78: button 2 at 538, button 5 at 772.
        b.Move(i < 2 ? 460 + 0 : 460 + 78 * (i - 1), 560, 74, 28);
        b.setCaption(QString::fromLatin1(ops[i]));
    }
    // Cancelling runs the same path as the Close button, so an edited palette is still saved and
    // handed back.
    setCancelButton(&cmdOperation(5));

    // Timer1 drives the player and Timer2 blinks the grid marker. Both start off: the Animate
    // button starts the first, and selecting a frame in the palette view starts the second.
    Timer1.setEnabled(false);
    Timer1.setInterval(500);
    Timer2.setEnabled(false);
    Timer2.setInterval(500);

    // The strip works on this form's own GIF and bitmaps through pointers, so there is one copy of
    // the data to keep right. The callbacks let it ask for the chosen background, stop the player,
    // and learn whether events are muted at that moment.
    Film.GIF = &cGIFcopy;
    Film.DIBFrame = &DIBanimFrame;
    Film.DIBBackground = &DIBbgdPlain;
    Film.DIBPattern = &DIBbgdPattern;
    Film.BackgroundChoice = [this] { return int16_t(std::max(0, cboBgdPattern.ListIndex())); };
    Film.StopAnimation = [this] { StopPreview(); };
    Film.Busy = [this] { return SuppressEvents; };

    // Handlers are live from here on, before Form_Load fills the lists. Setting a list index in
    // code can raise Click as well, which is why code that fills or moves lists sets
    // SuppressEvents first.
    cboFrame.Click.connect([this] { cboFrame_Click(); });
    cboFrameData.Click.connect([this] { cboFrameData_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    cmdOperation.connect(&ui::Control::Click, [this](int16_t i) { cmdOperation_Click(i); });
    picPalette.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseMove(b, s, x, y); });
    picPalette.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseUp(b, s, x, y); });
    Viewport.DispPointOfClick.connect(
        [this](int32_t x, int32_t y, int32_t c) { Viewport_NotifyLeftClickData(x, y, c); });
    cmdChangeColor.Click.connect([this] { cmdChangeColor_Click(); });
    cmdAddEntry.Click.connect([this] { cmdAddEntry_Click(); });
    cmdClearUnusedDuplicate.Click.connect([this] { cmdClearUnusedDuplicate_Click(); });
    imgSavePalette.Click.connect([this] { imgSavePalette_Click(); });
    cmdSetUnsetTransparentColor.Click.connect([this] { cmdSetUnsetTransparentColor_Click(); });
    cmdChangeTranspColor.connect(&ui::Control::Click, [this](int16_t i) { cmdChangeTranspColor_Click(i); });
    cmdTranspColor.Click.connect([this] { cmdTranspColor_Click(); });
    for (int16_t i = 0; i < 2; ++i)
        cboOnOffTransparentColor(i).Click.connect([this, i] { cboOnOffTransparentColor_Click(i); });
    cmdDeleteColor.Click.connect([this] { cmdDeleteColor_Click(); });
    cboScope.Click.connect([this] { cboScope_Click(); });
    cmdSwitch.connect(&ui::Control::Click, [this](int16_t i) { cmdSwitch_Click(i); });
    cmdSetBackgroundColorIndex.Click.connect([this] { cmdSetBackgroundColorIndex_Click(); });
    cmdInquiry.connect(&ui::Control::Click, [this](int16_t i) { cmdInquiry_Click(i); });
    cmdShowColorSpread.Click.connect([this] { cmdShowColorSpread_Click(); });
    cboBgdPattern.Click.connect([this] { cboBgdPattern_Click(); });
    vsbFilm.Change.connect([this] { Film.vsbFilm_Change(); });
    vsbFilm.Scroll.connect([this] { Film.vsbFilm_Scroll(); });
    picFilm.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { Film.picFilm_MouseUp(b, s, x, y); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    Timer2.Tick.connect([this] { Timer2_Timer(); });
}

frmQvGIFaniEditPalette::~frmQvGIFaniEditPalette() = default;

// Adds the three operation panels and the frame inside the first one. It has to run before
// anything asks for fraOperationType by index, the constructor's body included.
bool frmQvGIFaniEditPalette::MakePanels() {
    // Pixel units come first, because the panel positions below are given in pixels.
    setScaleMode(ui::vbPixels);
    const char *panels[3] = {"Edit palette",
                             "Delete an entry in table (by replacing it with another color in table)",
                             "Background Color Index"};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Frame &f = fraOperationType.Add(i, *this);
        // All three panels take the same place, so showing one means hiding the others.
        f.Move(692, 40, 268, 500);
        f.setCaption(QString::fromLatin1(panels[i]));
    }
    ui::Frame &inner = fraInsideOperationType0.Add(0, fraOperationType(0));
    // This frame lies inside another frame, so its position is in twips, not in the form's pixels.
    inner.Move(4 * ui::Screen::TwipsPerPixelX(), 146 * ui::Screen::TwipsPerPixelY(),
               228 * ui::Screen::TwipsPerPixelX(), 130 * ui::Screen::TwipsPerPixelY());
    inner.setCaption(QStringLiteral("Change color of an entry in table"));
    return true;
}

// ---- small helpers ------------------------------------------------------------------------------------

QString frmQvGIFaniEditPalette::SizeText(int16_t n) {
    // Tested from the largest size down, so a count is reported under the next power of two that
    // holds it: 17 entries read as 32, 100 as 128, and 129 or more as 256.
    const char *t = n > 128  ? "(As 8-BPP  256 entries)"
                    : n > 64 ? "(As 7-BPP  128 entries)"
                    : n > 32 ? "(As 6-BPP  64 entries)"
                    : n > 16 ? "(As 5-BPP  32 entries)"
                    : n > 8  ? "(As 4-BPP  16 entries)"
                    : n > 4  ? "(As 3-BPP  8 entries)"
                    : n > 2  ? "(As 2-BPP  4 entries)"
                             : "(As 2-BPP  2 entries)";
    return QString::fromLatin1(t);
}

// Hexadecimal of the packed value, so blue comes first and red last, with no padding: RGB(255,
// 128, 0) reads "h80FF".
QString frmQvGIFaniEditPalette::ColorText(int32_t r, int32_t g, int32_t b) {
    return QStringLiteral("h") + QString::number(uint32_t(Rgb(r, g, b)), 16).toUpper();
}

// The index is held to 0..255 for the table lookup, while the text shows the number as passed.
// cboFrame_Click relies on the two blanks after "Index" when it shortens this text, so keep both
// in step.
QString frmQvGIFaniEditPalette::EntryText(int16_t i, const char *inGap) const {
    const auto &e = FramePalette[size_t(std::clamp<int16_t>(i, 0, 255))];
    return QStringLiteral("Index  ") + QString::number(i) + QString::fromLatin1(inGap) +
           ColorText(e[0], e[1], e[2]) + QStringLiteral("  RGB(") + QString::number(e[0]) +
           QStringLiteral(", ") + QString::number(e[1]) + QStringLiteral(", ") + QString::number(e[2]) +
           QStringLiteral(")");
}

// True when frame n, counted from 1, draws its colours from the global palette. A frame with no
// local palette in a GIF without a global one gives false, so the callers take their local branch
// for it.
bool frmQvGIFaniEditPalette::OnGlobalPalette(int16_t n) const {
    return !cGIFcopy.LocalPaletteUsed(n) && cGIFcopy.GlobalPaletteExists();
}

// The visibility of this panel is the record of which view is open; there is no separate flag.
// Code that switches views must therefore change it before calling anything that asks.
bool frmQvGIFaniEditPalette::PaletteViewShown() const {
    return picPaletteBase.Visible();
}

// Every edit has to end here, or Close treats the GIF as untouched and deletes the hand-over file
// instead of saving to it.
void frmQvGIFaniEditPalette::MarkEdited(bool inEnableRestore) {
    PaletteChanged = true;
    gDialogString = QStringLiteral("1");
    if (inEnableRestore)
        cmdOperation(4).setEnabled(true);
}

// Turns an entry number into a cell, eight to a row. With cells of 27 by 13 pixels, entry 19 is
// column 3 of row 2, so the marker goes to (81, 26). PaletteColumns must not be zero;
// Form_Activate sets it before its first call.
void frmQvGIFaniEditPalette::PlaceMarker(int16_t i) {
    i = std::clamp<int16_t>(i, 0, 255);
    shpSelect.Move((i % PaletteColumns) * PaletteCellWidth, (i / PaletteColumns) * PaletteCellHeight,
                   PaletteCellWidth, PaletteCellHeight);
}

// The reverse of PlaceMarker: with cells of 27 by 13, point (85, 30) gives 3 + 2 * 8 = 19. The
// result can lie beyond the palette or beyond 255, so callers must check or cap it before using it
// as an index.
int16_t frmQvGIFaniEditPalette::GridIndexAt(float X, float Y) const {
    const int32_t x = int32_t(std::nearbyint(X)), y = int32_t(std::nearbyint(Y));
    // Cells not sized yet would mean a division by zero.
    if (PaletteCellWidth < 1 || PaletteCellHeight < 1)
        return 0;
    return int16_t(std::clamp(x / PaletteCellWidth + (y / PaletteCellHeight) * 8, 0, 32767));
}

// Shows the colour dialog, made on first use and kept until the form unloads. Callers take a
// negative result as "no colour chosen" and leave the palette alone.
int32_t frmQvGIFaniEditPalette::AskColor() {
    if (!cColorDialog)
        cColorDialog = std::make_unique<clsQvDialog>();
    return cColorDialog->ShowColor(int32_t(hWnd()), 0, true, 0);
}

void frmQvGIFaniEditPalette::ClearDeletePicks() {
    for (int16_t i = 0; i < 2; ++i) {
        lblIndexToDelete(i).setCaption(QString());
        picColorToDelete(i).setBackColor(kSilver);
    }
}

// Slot w is 0 for the entry to delete and 1 for the one that replaces it. An entry outside the
// current palette empties the slot, so an earlier pick does not linger. The index must not be
// negative, as there is no lower check here.
void frmQvGIFaniEditPalette::SetDeletePick(int16_t w, int16_t i) {
    if (i >= PaletteEntries) {
        lblIndexToDelete(w).setCaption(QString());
        picColorToDelete(w).setBackColor(kSilver);
        return;
    }
    const auto &e = FramePalette[size_t(i)];
    lblIndexToDelete(w).setCaption(QString::number(i));
    picColorToDelete(w).setBackColor(Rgb(e[0], e[1], e[2]));
}

void frmQvGIFaniEditPalette::RedrawFilmAtScroll() {
    // Scroll values count from 0 and frames from 1, hence the + 1. The inner max keeps the upper
    // bound at 1 or more, since clamp needs its bounds in order even when there are no frames.
    Film.DrawFilmStrip(
        int16_t(std::clamp<int32_t>(vsbFilm.Value() + 1, 1, std::max<int16_t>(AnimFramesCount, 1))));
}

// Bundles the chosen background with the two backdrop bitmaps for the drawing routines. The result
// points at this form's bitmaps and must not outlive them.
GIFaniBackdrop frmQvGIFaniEditPalette::Backdrop(bool inPlayer) const {
    GIFaniBackdrop b;
    // A list with nothing selected reports -1, which counts as the first choice.
    b.choice = int16_t(std::max(0, cboBgdPattern.ListIndex()));
    // The player lays "At Actual Frame Sizes" over the plain background, as "Orignal Setting".
    if (inPlayer && b.choice == kBgdActualFrameSize)
        b.choice = kBgdOriginal;
    // This method is const but the structure holds plain pointers, so the const has to be cast
    // away.
    b.grey = const_cast<clsDIB *>(&DIBbgdPlain);
    b.pattern = const_cast<clsDIB *>(&DIBbgdPattern);
    return b;
}

// ---- load, first activation, unload ------------------------------------------------------------------

void frmQvGIFaniEditPalette::Form_Load() {
    // Muted until the last line, so that filling the lists does not start drawing before there are
    // bitmaps to draw on. When loading fails, the early returns leave events muted, and
    // Form_Activate then unloads the form.
    SuppressEvents = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    cmdShowColorSpread.setEnabled(false);
    // The caller hands over the starting frame in one global string and the film scroll position
    // in the other. Both are emptied once read, because gDialogString later carries the result
    // back.
    StartFrame = gDialogString.isEmpty() ? int16_t(1) : ValOrDefault(gDialogString, 1);
    gDialogString.clear();
    StartFilmPosition = gDialogString2.isEmpty() ? int16_t(0) : ValOrDefault(gDialogString2, 0);
    gDialogString2.clear();
    Timer1.setEnabled(false);
    // The strip leaves 17 pixels for the scroll bar and a few for the gaps and border.
    picFilm.Move(0, 0, picFilmBase.clientWidthPx() - 17 - 4, picFilmBase.clientHeightPx() - 2);
    vsbFilm.Move(picFilmBase.clientWidthPx() - 17 - 2, 0, 17, picFilmBase.clientHeightPx() - 2);
    // Laid exactly over the film panel, so that switching views only swaps which one is visible.
    picPaletteBase.Move(picFilmBase.Left(), picFilmBase.Top(), picFilmBase.Width(), picFilmBase.Height());
    cboBgdPattern.Clear();
    // Positions in this list are compared with the kBgd constants in Backdrop and the drawing
    // code, so the order must stay in step with them.
    for (const char *t : {"Orignal Setting", "Show Transparent Color", "Add Pattern To Transparent Area",
                          "At Actual Frame Sizes"})
        cboBgdPattern.AddItem(QString::fromLatin1(t));
    cboBgdPattern.setListIndex(1);
    ClearEditor();
    // Four frames are in sight at once. cboFrame_Click counts on this when it decides whether the
    // selected frame is out of view.
    Film.FilmCellCount = 4;
    Film.FilmBackColor = picFilm.BackColor();
    cboOnOffTransparentColor(0).Clear();
    cboOnOffTransparentColor(0).AddItem(QStringLiteral("Not to Use Transparent color"));
    cboOnOffTransparentColor(0).AddItem(QStringLiteral("Set to Use Transparency (per selected color)"));
    cboOnOffTransparentColor(0).setListIndex(0);
    cboOnOffTransparentColor(1).Clear();
    // DrawPaletteGrid sets this list by position: 1 for a frame on the global palette, 3 for one
    // on its own. Reordering the texts would make it choose the wrong scope.
    for (const char *t : {"All frames", "All global", "All local", "Current local only"})
        cboOnOffTransparentColor(1).AddItem(QString::fromLatin1(t));
    cboOnOffTransparentColor(1).setListIndex(0);

    // Restore reloads from this path, so it is kept apart from gFileToOpen, which Close may empty.
    WorkFileSpec = gFileToOpen;
    if (!FileExists(WorkFileSpec)) {
        ui::MsgBox(QStringLiteral("File not found") + kCrLf + WorkFileSpec, ui::vbOKOnly, kTitle);
        // The form is not unloaded from within its own loading. The flag makes Form_Activate do
        // it.
        LoadFailed = true;
        return;
    }
    if (cGIFcopy.LoadFromGIFFile(WorkFileSpec) != 0 || cGIFcopy.FramesCount() < 1) {
        LoadFailed = true;
        return;
    }
    AnimFramesCount = cGIFcopy.FramesCount();
    Film.FrameTotal = AnimFramesCount;
    cboFrame.Clear();
    for (int16_t i = 1; i <= AnimFramesCount; ++i)
        cboFrame.AddItem(QString::number(i));
    Timer1.setEnabled(false);
    Timer1.setInterval(500);
    PaletteFolder = ReadPaletteFolderSetting();
    // A remembered folder starting with A or B, the floppy drive letters, is dropped, and
    // UserStartFolder is then given an empty path.
    if (!PaletteFolder.isEmpty() &&
        (PaletteFolder[0].toUpper() == QLatin1Char('A') || PaletteFolder[0].toUpper() == QLatin1Char('B')))
        PaletteFolder.clear();
    PaletteFolder = UserStartFolder(PaletteFolder);
    cmdOperation(4).setEnabled(false);
    picFilmBase.setVisible(false);
    // The window opens in the palette view with the editing panel. This has to be settled before
    // Form_Activate selects a frame, since that selection asks which view is open.
    picPaletteBase.setVisible(true);
    fraOperationType(0).setVisible(true);
    fraOperationType(1).setVisible(false);
    fraOperationType(2).setVisible(false);
    ui::DoEvents();
    cboScope.Clear();
    cboScope.AddItem(QStringLiteral("Apply to all frames using global palette only"));
    cboScope.AddItem(QStringLiteral("Apply to current frame (if using local palette) only"));
    cboScope.setListIndex(0);
    ClearDeletePicks();
    Timer2.setInterval(500);
    Timer2.setEnabled(false);
    // The remaining set-up waits for the first activation; this flag makes it run once.
    FirstActivation = true;
    SuppressEvents = false;
}

// Brings the form back to the state without a GIF. It is called from Form_Load while events are
// muted, so the ShowPaletteView call in it returns at once there and the panels are set later.
void frmQvGIFaniEditPalette::ClearEditor() {
    PaletteChanged = false;
    // No real list index equals -1, so the next frame selected counts as a change of frame.
    LastFrameListIndex = -1;
    StopPreview();
    cboFrame.Clear();
    cGIFcopy.ClearUp();
    lblCurrentFrameCount.setCaption(QString());
    cmdOperation(0).setVisible(false);
    cmdOperation(1).setVisible(true);
    cmdOperation(2).setVisible(true);
    cmdOperation(3).setVisible(false);
    ShowPaletteView(false);
    Film.LayoutFilmStrip();
    ui::DoEvents();
}

// Finishes the opening: grid measures, bitmaps, film strip, then the starting frame. The order
// matters, because drawing a frame needs the bitmaps and placing the marker needs the cell size.
void frmQvGIFaniEditPalette::Form_Activate() {
    if (LoadFailed) {
        Unload();
        return;
    }
    if (!FirstActivation)
        return;
    // Cleared before the work starts, because the calls below let waiting events run and a second
    // activation must not repeat the set-up.
    FirstActivation = false;
    FrameBackColorRGB = picFrame.BackColor() & 0xFFFFFF;
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    gDialogString.clear();
    PaletteColumns = 8;
    PaletteRows = 32;
    // Cell sizes are rounded down and the box is then fitted to whole cells. A box of 218 by 418
    // gives cells of 27 by 13, and 8 * 27 + 2 brings it back to 218.
    PaletteCellWidth = int16_t(picPalette.ScaleWidth() / 8);
    PaletteCellHeight = int16_t(picPalette.ScaleHeight() / 32);
    SizePictureBoxClient(picPalette, 8 * PaletteCellWidth + 2, 32 * PaletteCellHeight + 2);
    PlaceMarker(0);
    shpSelect.setVisible(true);
    FillFrameCombo();
    // The buffers take the size of the GIF's whole background, not of a single frame, so that any
    // frame can be placed on them at its offset.
    const int32_t W = cGIFcopy.BgdWidth(), H = cGIFcopy.BgdHeight();
    PrepareGIFaniBuffers(W, H, DIBshow, DIBbgdPlain, DIBbgdPattern, DIBanimFrame, DIBanimSaved);
    // The plain backdrop takes the colour of the frame box, the same colour CopyFrameToViewer puts
    // around a frame shown at its actual size.
    FillRectColor(DIBbgdPlain.DIBhDC(), FrameBackColorRGB, 0, 0, W, H);
    SizePictureBoxClient(picFrame, W, H);
    Viewport.DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF);
    Viewport.setToReportRightClickDataInScrollMode(true);
    Film.LayoutFilmStrip();
    Film.FitThumbnailSize();
    Film.ResetFilmStripScroll();
    CurrentFrame = StartFrame;
    // A starting frame outside the list leaves the first one selected, as FillFrameCombo set it.
    // cboFrame_Click below then takes CurrentFrame from the list again.
    if (StartFrame - 1 >= 0 && StartFrame - 1 < cboFrame.ListCount()) {
        SuppressEvents = true;
        cboFrame.setListIndex(StartFrame - 1);
        SuppressEvents = false;
    }
    SuppressEvents = true;
    // The handed-over position is held to the bar's range and set while muted, so the strip is
    // drawn by the call below.
    vsbFilm.setValue(std::clamp<int32_t>(StartFilmPosition, vsbFilm.Min(), vsbFilm.Max()));
    SuppressEvents = false;
    RedrawFilmAtScroll();
    // The list index was set while muted, so its handler is called by hand to draw the frame and
    // the grid.
    cboFrame_Click();
    FillFrameDataCombo();
    lblCurrentFrameCount.setCaption(QStringLiteral("Current Total:  ") + QString::number(AnimFramesCount));
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFaniEditPalette::Form_Unload(int16_t &) {
    // The timers go first: a tick of the player would draw into the bitmaps freed below.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    // Stopping the player redraws the selected frame, so it must come before the bitmaps and the
    // GIF are cleared.
    StopPreview();
    cColorDialog.reset();
    for (clsDIB *d : {&DIBshow, &DIBbgdPlain, &DIBbgdPattern, &DIBanimFrame, &DIBanimSaved})
        d->ClearUp();
    cGIFcopy.ClearUp();
    FramePalette = {};
    WritePaletteFolderSetting(PaletteFolder);
}

// ---- frames ------------------------------------------------------------------------------------------

void frmQvGIFaniEditPalette::StopPreview() {
    // The Stop button is visible just while the player runs and serves as its running flag. The
    // Stop command hides the button before it calls cboFrame_Click, so the StopPreview call in
    // there returns here and the two do not loop.
    if (!cmdOperation(3).Visible())
        return;
    cmdOperation_Click(3);
}

void frmQvGIFaniEditPalette::FillFrameCombo() {
    if (AnimFramesCount == 0)
        return;
    // Muted, since both the filling and the selection would otherwise run the frame handler for a
    // list that is not complete.
    SuppressEvents = true;
    cboFrame.Clear();
    for (int16_t i = 1; i <= cGIFcopy.FramesCount(); ++i)
        cboFrame.AddItem(QString::number(i));
    cboFrame.setListIndex(0);
    SuppressEvents = false;
}

void frmQvGIFaniEditPalette::FillFrameDataCombo() {
    AnimFramesCount = cGIFcopy.FramesCount();
    if (AnimFramesCount < 0)
        return;
    // The earlier state is put back at the end rather than cleared, so a caller that has already
    // muted events stays muted.
    const bool was = SuppressEvents;
    SuppressEvents = true;
    cboFrameData.Clear();
    for (int16_t n = 1; n <= AnimFramesCount; ++n)
        cboFrameData.AddItem(
            QString::number(n) + QStringLiteral("      ") +
            (cGIFcopy.LocalPaletteUsed(n) ? QStringLiteral("Local") : QStringLiteral("Global")));
    // The two lists stand for the same frames. The selection is carried over when their lengths
    // agree, as an index would otherwise point at a different frame or at none.
    if (cboFrameData.ListCount() == cboFrame.ListCount())
        cboFrameData.setListIndex(cboFrame.ListIndex());
    SuppressEvents = was;
    picCmdContainer.SetFocus();
}

void frmQvGIFaniEditPalette::cboFrameData_Click() {
    if (SuppressEvents || cboFrameData.ListCount() == 0)
        return;
    // Hands the choice to cboFrame, whose handler does the drawing. That handler sets this list in
    // turn, but while muted, so the two do not call each other without end.
    if (cboFrameData.ListCount() == cboFrame.ListCount())
        cboFrame.setListIndex(cboFrameData.ListIndex());
    picCmdContainer.SetFocus();
}

void frmQvGIFaniEditPalette::cboFrame_Click() {
    // This is the central refresh, run as an event and also called directly after edits, view
    // switches and Stop. It does nothing while events are muted, so code that needs a redraw must
    // unmute first.
    if (SuppressEvents)
        return;
    // Waiting events run before the lists and the player are looked at, so the steps below see the
    // state those events leave behind.
    ui::DoEvents();
    StopPreview();
    if (cboFrame.ListCount() == 0)
        return;
    // Setting the other list would come back here through its handler. Clearing the flag further
    // down is sound, because this point is reached just when it was off.
    SuppressEvents = true;
    const int16_t index = int16_t(std::max(0, cboFrame.ListIndex()));
    if (cboFrameData.ListCount() > 0)
        cboFrameData.setListIndex(index);
    picCmdContainer.SetFocus();
    // List positions count from 0 and frames from 1. The editing commands work on CurrentFrame, so
    // it has to follow the list.
    CurrentFrame = int16_t(index + 1);
    DrawCurrentFrame();
    // The grid is filled and the marker blinks in the palette view alone. ShowPaletteView swaps
    // the panels before it calls here so that this test sees the new view.
    if (PaletteViewShown()) {
        DrawPaletteGrid();
        Timer2.setEnabled(true);
    } else {
        Timer2.setEnabled(false);
    }
    SuppressEvents = false;
    Film.MarkFilmStripSelection(Film.FilmFirstFrame);
    // Picks for a deletion belong to one frame's palette and are dropped when another frame is
    // chosen. The index test is needed because picPalette_MouseUp stores a pick and then calls
    // this handler for the same frame, which would otherwise wipe it at once.
    if (fraOperationType(1).Visible() && index != LastFrameListIndex)
        ClearDeletePicks();
    DisplayFrame = int16_t(index + 1);
    LastFrameListIndex = index;
    PlaceMarker(0);
    lblPalette.setCaption(EntryText(0, "   ").replace(QStringLiteral("Index  0"), QStringLiteral("Index 0")));
    // Four frames are visible from the scroll value on: at value 5, list positions 5 to 8. A
    // selection outside that window scrolls the strip to it, no further than the bar's end. With
    // fewer than five frames everything is in sight.
    if (AnimFramesCount >= 5 && (index < vsbFilm.Value() || index > vsbFilm.Value() + 3))
        vsbFilm.setValue(std::min<int32_t>(index, vsbFilm.Max()));
}

void frmQvGIFaniEditPalette::DrawCurrentFrame() {
    // A tick of the player in between would paint over the still frame.
    if (Timer1.Enabled())
        Timer1.setEnabled(false);
    // The player moves DisplayFrame on, so it is taken from the list again here.
    DisplayFrame = int16_t(std::max(0, cboFrame.ListIndex()) + 1);
    if (!DIBshow.DIBhDIB())
        return;
    const int16_t n = DisplayFrame;
    DrawFrameOverBackground(cGIFcopy, n, Backdrop(false), DIBshow);
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    // At actual sizes the frame sits in the top left corner of DIBshow and is moved to its own
    // offset here. Otherwise DIBshow already holds the whole background with the frame in place,
    // and it is copied as it is.
    if (cboBgdPattern.ListIndex() == kBgdActualFrameSize)
        gdi::BitBlt(picFrame.hDC(), cGIFcopy.FrameLeft(n), cGIFcopy.FrameTop(n), cGIFcopy.FrameWidth(n),
                    cGIFcopy.FrameHeight(n), DIBshow.DIBhDC(), 0, 0, gdi::SRCCOPY);
    else
        gdi::BitBlt(picFrame.hDC(), 0, 0, DIBshow.DIBWidth(), DIBshow.DIBHeight(), DIBshow.DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
    // The viewer copies from the bitmap noted here, so source and size mode must be set before
    // CopyFrameToViewer runs.
    mViewSource = &DIBshow;
    mViewActualSize = cboBgdPattern.ListIndex() == kBgdActualFrameSize;
    CopyFrameToViewer();
}

void frmQvGIFaniEditPalette::CopyFrameToViewer() {
    // The viewer takes what picFrame shows: the bitmap last painted there (the frame over its
    // background, or the player's frame), with the frame's own rectangle only for actual sizes.
    if (!Viewport.DIB.DIBhDIB() || !mViewSource || !mViewSource->DIBhDIB())
        return;
    const int32_t W = Viewport.DIB.DIBWidth(), H = Viewport.DIB.DIBHeight();
    if (mViewActualSize) {
        // Clears the whole picture first, as a small frame would leave parts of a larger one from
        // the previous copy around it.
        FillRectColor(Viewport.DIB.DIBhDC(), FrameBackColorRGB, 0, 0, W, H);
        const int16_t n = DisplayFrame;
        gdi::BitBlt(Viewport.DIB.DIBhDC(), cGIFcopy.FrameLeft(n), cGIFcopy.FrameTop(n),
                    cGIFcopy.FrameWidth(n), cGIFcopy.FrameHeight(n), mViewSource->DIBhDC(), 0, 0,
                    gdi::SRCCOPY);
    } else {
        gdi::BitBlt(Viewport.DIB.DIBhDC(), 0, 0, W, H, mViewSource->DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    Viewport.ViewportResize();
}

void frmQvGIFaniEditPalette::cmdUpDown_Click(int16_t Index) {
    if (AnimFramesCount < 2 || SuppressEvents)
        return;
    StopPreview();
    const int32_t n = cboFrame.ListCount(), i = cboFrame.ListIndex();
    // Steps round at both ends: with five frames, forward from position 4 goes to 0 and back from
    // 0 goes to 4. Changing the index raises Click, and that handler draws the frame.
    cboFrame.setListIndex(Index == 1 ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1));
}

void frmQvGIFaniEditPalette::cmdOperation_Click(int16_t Index) {
    switch (Index) {
    case 0:
        StopPreview();
        ShowPaletteView(true);
        break;
    case 1:
        StopPreview();
        ShowPaletteView(false);
        break;
    case 2:
        // A single frame has nothing to play, so the buttons stay as they are.
        if (AnimFramesCount >= 2) {
            // The player runs in the film view. The switch must come before the Stop button is
            // shown and the timer started, because it goes through cboFrame_Click, which stops a
            // running player.
            if (PaletteViewShown())
                ShowPaletteView(false);
            cmdOperation(2).setVisible(false);
            cmdOperation(3).setVisible(true);
            // The timer counts up before it draws, so 0 makes the player start with frame 1.
            DisplayFrame = 0;
            Timer1.setEnabled(true);
        } else {
            Timer1.setEnabled(false);
        }
        break;
    case 3:
        if (AnimFramesCount >= 2) {
            // The buttons are swapped before the frame is redrawn. cboFrame_Click calls
            // StopPreview, which would come back to this command if Stop were still visible.
            cmdOperation(2).setVisible(true);
            cmdOperation(3).setVisible(false);
            Timer1.setEnabled(false);
            cboFrame_Click();
        } else {
            Timer1.setEnabled(false);
        }
        break;
    case 4: {
        if (!FileExists(WorkFileSpec)) {
            ui::MsgBox(QStringLiteral("Backup file missing; cannot restore."), ui::vbOKOnly, kTitle);
            cmdOperation(4).setEnabled(false);
            return;
        }
        // Reads the GIF again from the file the window was opened with. That file is not written
        // until Close, so it still holds the state before the edits.
        const int16_t code = cGIFcopy.LoadFromGIFFile(WorkFileSpec);
        if (code != 0) {
            cGIFcopy.FlagErrMessage(code, QStringLiteral("Failed to restore."), kTitle);
            return;
        }
        AnimFramesCount = cGIFcopy.FramesCount();
        Film.FrameTotal = AnimFramesCount;
        // With all edits gone, Close has to treat the GIF as untouched again, so the flag, the
        // result string and the pending tidying are all reset.
        PaletteChanged = false;
        gDialogString.clear();
        TidyPending = false;
        cmdOperation(4).setEnabled(false);
        RedrawFilmAtScroll();
        cboBgdPattern_Click();
        cboFrame_Click();
        ShowPaletteView(true);
        break;
    }
    case 5:
        Close();
        break;
    default:
        break;
    }
}

// Ends the session in one of two ways. An edited GIF is saved to gFileToOpen with gDialogString
// set to "1"; an untouched one has its hand-over file deleted and both strings emptied, which is
// how the caller can tell them apart.
void frmQvGIFaniEditPalette::Close() {
    StopPreview();
    ShowPaletteView(false);
    if (PaletteChanged) {
        // Recoloured or added entries are tidied once, here, rather than after each edit, so entry
        // numbers stay put while the user works. It must come before the save.
        if (TidyPending)
            TidyPalettes();
        // The hand-over file is replaced whole by the save: a failed save leaves it as it was.
        ui::DoEvents();
        gDialogString = QStringLiteral("1");
        const bool saved =
            cGIFcopy.Save(gFileToOpen, 0, cGIFcopy.hasComment() ? cGIFcopy.CommentText() : QString());
        if (!saved) {
            ui::MsgBox(QStringLiteral("Failed to save reduction to temp file.") + gFileToOpen, ui::vbOKOnly,
                       kTitle);
            // With both strings empty a failed save looks to the caller like a session without
            // changes.
            gDialogString.clear();
            gFileToOpen.clear();
        }
    } else {
        if (FileExists(gFileToOpen))
            DeleteFileIfAllowed(gFileToOpen);
        gDialogString.clear();
        gFileToOpen.clear();
    }
    ui::DoEvents();
    Unload();
}

// ---- the grid ------------------------------------------------------------------------------------------

void frmQvGIFaniEditPalette::DrawPaletteGrid() {
    // Loads the selected frame's palette into FramePalette and PaletteEntries, then paints it.
    // Other methods read those two fields, so this must run after every change to the palette, or
    // picks and labels show old values.
    const int16_t n = int16_t(std::max(0, cboFrame.ListIndex()) + 1);
    // Room for 256 entries of four bytes, zeroed so that entries the GIF does not supply read as
    // black.
    std::vector<uint8_t> pal(1024, 0);
    const bool was = SuppressEvents;
    SuppressEvents = true;
    if (OnGlobalPalette(n)) {
        PaletteEntries = cGIFcopy.GlobalPaletteEntries();
        lblPaletteType.setCaption(QStringLiteral("Global palette - Frame ") + QString::number(n));
        cGIFcopy.getGlobalPalette(pal);
        // Follows the kind of palette: "All global" here, "Current local only" in the other
        // branch. Events are muted so that the change does not act as a choice by the user.
        cboOnOffTransparentColor(1).setListIndex(1);
    } else {
        PaletteEntries = cGIFcopy.LocalPaletteEntries(n);
        lblPaletteType.setCaption(QStringLiteral("Local palette - Frame ") + QString::number(n));
        cGIFcopy.getLocalPalette(n, pal);
        cboOnOffTransparentColor(1).setListIndex(3);
    }
    SuppressEvents = was;
    // The getters may leave the vector at another length, and the loop below reads all 1024 bytes.
    pal.resize(1024, 0);
    const int16_t count = (!cGIFcopy.GlobalPaletteExists() || cGIFcopy.LocalPaletteUsed(n))
                              ? cGIFcopy.LocalPaletteEntries(n)
                              : cGIFcopy.GlobalPaletteEntries();
    lblEntries.setCaption(QString::number(count) + QStringLiteral(" entries.   ") + SizeText(PaletteEntries));
    // The transparent colour is packed with red in the low byte, so it is taken apart from the low
    // end up.
    if (cGIFcopy.FrameUseTransparentColor(n)) {
        const int32_t c = cGIFcopy.FrameTransparentColor(n);
        cmdTranspColor.setBackColor(c & 0xFFFFFF);
        lblTranspColor.setCaption(
            QStringLiteral("Transparent color:  RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
            QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
            QStringLiteral(")    At index  ") + QString::number(cGIFcopy.FrameTransparentColorIndex(n)));
    } else {
        lblTranspColor.setCaption(QStringLiteral("  (No transparent color)"));
    }
    // The GIF's table holds blue, green, red and a spare byte, while FramePalette holds red,
    // green, blue. Entry 3 starts at byte 12, so its red is byte 14.
    for (size_t i = 0; i < 256; ++i) {
        FramePalette[i][0] = pal[4 * i + 2];
        FramePalette[i][1] = pal[4 * i + 1];
        FramePalette[i][2] = pal[4 * i];
    }
    picPalette.setPicture(nullptr);
    picPalette.Cls();
    for (int16_t i = 0; i < 256; ++i) {
        const int32_t colour =
            i < PaletteEntries
                ? Rgb(FramePalette[size_t(i)][0], FramePalette[size_t(i)][1], FramePalette[size_t(i)][2])
                : 0;
        // Cells beyond the palette's end are painted black. Each fill stays one pixel inside its
        // cell, so a line of the silver ground remains between neighbours.
        const int32_t x = (i % 8) * PaletteCellWidth, y = (i / 8) * PaletteCellHeight;
        FillRectColor(picPalette.hDC(), colour, x + 1, y + 1, PaletteCellWidth - 2, PaletteCellHeight - 2);
    }
    picPalette.Refresh();
    // Opens the grid to the mouse, to saving and to adding entries. ShowPaletteView clears the
    // flag when it wipes the grid.
    GridDrawn = true;
}

void frmQvGIFaniEditPalette::picPalette_MouseMove(int16_t, int16_t, float X, float Y) {
    if (SuppressEvents || AnimFramesCount == 0 || !GridDrawn)
        return;
    const int16_t i = GridIndexAt(X, Y);
    // Also keeps the lookup below inside FramePalette, as the grid position itself can be larger
    // than 255.
    if (i >= PaletteEntries) {
        picPalette.setToolTipText(QStringLiteral("Index  ") + QString::number(i) +
                                  QStringLiteral("     (Outside applicable palette entries) "));
        return;
    }
    const auto &e = FramePalette[size_t(i)];
    picPalette.setToolTipText(QStringLiteral("Index  ") + QString::number(i) + QStringLiteral("    ") +
                              ColorText(e[0], e[1], e[2]) + QStringLiteral("     RGB(") +
                              QString::number(e[0]) + QStringLiteral(", ") + QString::number(e[1]) +
                              QStringLiteral(", ") + QString::number(e[2]) + QStringLiteral(")"));
}

// What a click does depends on the open panel. While editing, it selects an entry, and the right
// button goes on to recolour it; with the delete panel open, it fills one of the two picks
// instead.
void frmQvGIFaniEditPalette::picPalette_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (SuppressEvents || AnimFramesCount == 0 || !GridDrawn)
        return;
    const int16_t i = std::min<int16_t>(GridIndexAt(X, Y), 255);
    PlaceMarker(i);
    if (fraOperationType(0).Visible()) {
        if (i >= PaletteEntries) {
            lblPalette.setCaption(QStringLiteral("Index  ") + QString::number(i) +
                                  QStringLiteral("   (Outside applicable palette entries) "));
            // Makes cmdChangeColor_Click refuse, rather than recolour the entry selected before.
            SelectedIndex = -1;
            return;
        }
        lblPalette.setCaption(EntryText(i, "  "));
        SelectedIndex = i;
        if (Button != ui::vbRightButton)
            return;
        // Bit 2 is the Ctrl key: Ctrl with the right button opens the delete panel instead of the
        // colour dialog.
        if (Shift & 2) {
            fraOperationType(0).setVisible(false);
            fraOperationType(1).setVisible(true);
            return;
        }
        ChangeEntryColor(i, true);
        return;
    }
    // The left button picks the entry to delete, any other button its replacement. The refresh
    // that follows keeps the pick, because the frame has not changed.
    SetDeletePick(Button == ui::vbLeftButton ? 0 : 1, i);
    cboFrame_Click();
    RedrawFilmAtScroll();
}

// Lets the user pick an entry by clicking its colour in the image. The pixel's palette index is
// turned into a point on the grid and passed on as a left click there, so both ways of picking
// share one path.
void frmQvGIFaniEditPalette::Viewport_NotifyLeftClickData(int32_t inX1, int32_t inY1, int32_t) {
    StopPreview();
    if (SuppressEvents || !PaletteViewShown() ||
        (!fraOperationType(0).Visible() && !fraOperationType(1).Visible()))
        return;
    const int16_t n = int16_t(std::max(0, cboFrame.ListIndex()) + 1);
    const int32_t L = cGIFcopy.FrameLeft(n), T = cGIFcopy.FrameTop(n), W = cGIFcopy.FrameWidth(n),
                  H = cGIFcopy.FrameHeight(n);
    // The click is given on the whole background, while the frame's bitmap starts at its own
    // corner. For a frame at left 10, a click at x 15 reads pixel column 5.
    if (inX1 >= L && inX1 < L + W && inY1 >= T && inY1 < T + H) {
        const int16_t i = cGIFcopy.PaletteIndex_In_DIB_XY(cGIFcopy.FrameDIBXOR(n), inX1 - L, inY1 - T);
        // The cell's top left corner is enough, since GridIndexAt maps it back to the same index:
        // with cells of 27 by 13, entry 19 becomes (81, 26) and then 19 again. The clamp keeps the
        // point inside the box.
        const float X =
            float(std::clamp<int32_t>((i % 8) * PaletteCellWidth, 0, int32_t(picPalette.ScaleWidth()) - 1));
        const float Y =
            float(std::clamp<int32_t>((i / 8) * PaletteCellHeight, 0, int32_t(picPalette.ScaleHeight()) - 1));
        picPalette_MouseUp(ui::vbLeftButton, 0, X, Y);
        return;
    }
    ui::MsgBox(QStringLiteral("Point outside frame area (original frame is not at full background size)."),
               ui::vbOKOnly, kTitle);
}

// ---- entry colours, added entries, tidying --------------------------------------------------------------

void frmQvGIFaniEditPalette::ChangeEntryColor(int16_t i, bool inFromGrid) {
    const int16_t n = CurrentFrame;
    // The frame's transparent entry is passed to the command for changing the transparent colour
    // and not recoloured as an ordinary entry.
    if (cGIFcopy.FrameUseTransparentColor(n) && cGIFcopy.FrameTransparentColorIndex(n) == i) {
        cmdChangeTranspColor_Click(0);
        return;
    }
    // Lets the mouse events of the click finish before the dialog opens.
    if (inFromGrid)
        ui::DoEvents();
    const int32_t c = AskColor();
    if (c < 0)
        return;
    const uint8_t r = uint8_t(c & 0xFF), g = uint8_t((c >> 8) & 0xFF), b = uint8_t((c >> 16) & 0xFF);
    // A global entry is shared, so after the change each frame without its own palette has to be
    // brought up to date. A local change concerns this frame alone.
    if (OnGlobalPalette(n)) {
        cGIFcopy.GlobalPaletteR_G_B_Change(i, r, g, b);
        for (int16_t f = 1; f <= cGIFcopy.FramesCount(); ++f)
            if (!cGIFcopy.LocalPaletteUsed(f))
                cGIFcopy.UpdateLocalPalettePerGlobal(f);
    } else {
        cGIFcopy.LocalPaletteR_G_B_Change(n, i, r, g, b);
        cGIFcopy.UpdateLocalPalettePerLocal(n);
    }
    DrawPaletteGrid();
    MarkEdited();
    // The new colour may equal that of another entry. Close tidies the palettes before it saves
    // when this is set.
    TidyPending = true;
    cboFrame_Click();
    RedrawFilmAtScroll();
}

void frmQvGIFaniEditPalette::cmdChangeColor_Click() {
    StopPreview();
    const int16_t i = SelectedIndex;
    // SelectedIndex is -1 after a click outside the palette. It can also be past the end when the
    // newly shown frame has fewer entries than the one it was picked on.
    if (i >= PaletteEntries || i < 0 || i > 255) {
        ui::MsgBox(QStringLiteral("Current index outside palette entries."), ui::vbOKOnly, kTitle);
        return;
    }
    ChangeEntryColor(i, false);
}

void frmQvGIFaniEditPalette::cmdAddEntry_Click() {
    if (SuppressEvents || !GridDrawn)
        return;
    ui::DoEvents();
    const int16_t n = PaletteEntries;
    // An index is one byte, so 256 entries is the limit.
    if (n >= 256) {
        ui::MsgBox(QStringLiteral("There are already 256 entries in current palette.") + kCrLf +
                       QStringLiteral("(You may change colors of indices.)") + kCrLf,
                   ui::vbInformation, kTitle);
        return;
    }
    // At a power of two the table is full for its bit depth: 16 entries fit in 4 bits and a
    // seventeenth needs 5. Other counts still have room, so no question is asked.
    if (n == 2 || n == 4 || n == 8 || n == 16 || n == 32 || n == 64 || n == 128) {
        const QString q = QStringLiteral("Current palette has been defined to have a max of ") +
                          QString::number(n) + QStringLiteral(" entries.") + kCrLf +
                          QStringLiteral("Adding an extra entry would result in change in BPP.  (You may") +
                          kCrLf + QStringLiteral("change colors within current bound of entries instead).") +
                          kCrLf + kCrLf + QStringLiteral("Proceed still?");
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
    }
    const int32_t c = AskColor();
    if (c < 0)
        return;
    const uint8_t r = uint8_t(c & 0xFF), g = uint8_t((c >> 8) & 0xFF), b = uint8_t((c >> 16) & 0xFF);
    // The entry goes to the palette the frame really uses. On the global one it becomes available
    // to all frames that share it.
    if (OnGlobalPalette(CurrentFrame)) {
        if (!AppendGlobalPaletteEntry(cGIFcopy, r, g, b)) {
            ui::MsgBox(QStringLiteral("Failed to add color entry for frames using global palette."),
                       ui::vbOKOnly, kTitle);
            return;
        }
    } else if (!AppendLocalPaletteEntry(cGIFcopy, CurrentFrame, r, g, b)) {
        ui::MsgBox(QStringLiteral("Failed to add color to current palette."), ui::vbOKOnly, kTitle);
        return;
    }
    // Also refreshes PaletteEntries, which the next added entry and the mouse handlers depend on.
    DrawPaletteGrid();
    MarkEdited();
    TidyPending = true;
}

// Cleans up the global palette first and then the frames' own. The steps can renumber entries, so
// indexes noted before this call, including SelectedIndex, may no longer mean the same colour.
void frmQvGIFaniEditPalette::TidyPalettes() {
    RepairPaletteConsistency(cGIFcopy);
    if (cGIFcopy.GlobalPaletteExists()) {
        RemoveUnusedGlobalPaletteEntries(cGIFcopy);
        RectifyDuplicateGlobalPaletteEntries(cGIFcopy);
    }
    for (int16_t f = 1; f <= cGIFcopy.FramesCount(); ++f)
        if (cGIFcopy.LocalPaletteUsed(f)) {
            RemoveUnusedLocalPaletteEntries(cGIFcopy, f);
            RectifyDuplicateLocalPaletteEntries(cGIFcopy, f);
        }
    // The transparent entries are moved to index 0 after the clearing, because removing entries
    // could shift them again.
    if (cGIFcopy.GlobalPaletteExists())
        MoveGlobalTransparentEntry(cGIFcopy, 0);
    for (int16_t f = 1; f <= AnimFramesCount; ++f)
        if (cGIFcopy.FrameUseTransparentColor(f))
            MoveLocalTransparentEntry(cGIFcopy, f, 0);
    // Comes last, so the masks are made from the final entry numbers.
    cGIFcopy.Remask_All_Frames();
}

void frmQvGIFaniEditPalette::cmdClearUnusedDuplicate_Click() {
    StopPreview();
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Frame and scroll position are noted before the tidying and put back while muted, so the user
    // stays at the same place and the redraws are made by the calls below.
    const int32_t index = cboFrame.ListIndex(), scroll = vsbFilm.Value();
    TidyPalettes();
    SuppressEvents = true;
    cboFrame.setListIndex(index);
    vsbFilm.setValue(scroll);
    SuppressEvents = false;
    RedrawFilmAtScroll();
    cboBgdPattern_Click();
    cboFrame_Click();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
    MarkEdited();
    // The work Close would do is done already. A later edit sets the flag again.
    TidyPending = false;
    ui::MsgBox(QStringLiteral("Checked and cleared any unused and/or duplicate palette entries."),
               ui::vbOKOnly, kTitle);
}

void frmQvGIFaniEditPalette::imgSavePalette_Click() {
    StopPreview();
    // FramePalette holds the palette last drawn, so without a drawn grid there is nothing on view
    // to save.
    if (!GridDrawn)
        return;
    SavePaletteFile(int32_t(hWnd()), FramePalette, PaletteFolder);
}

// ---- views, player, blink
// -----------------------------------------------------------------------------------

void frmQvGIFaniEditPalette::ShowPaletteView(bool inShow) {
    // Switches between the palette and film views. It does nothing while events are muted, so a
    // caller must not rely on the switch at such a time.
    if (SuppressEvents || cboFrame.ListCount() == 0)
        return;
    ui::DoEvents();
    if (inShow) {
        if (PaletteViewShown())
            return;
        // The panels change places before cboFrame_Click is called, because it looks at which one
        // is visible to decide on drawing the grid and starting the blink.
        picFilmBase.setVisible(false);
        picPaletteBase.setVisible(true);
        cboFrame_Click();
        cmdOperation(0).setVisible(false);
        cmdOperation(1).setVisible(true);
        fraOperationType(0).setVisible(true);
        fraOperationType(1).setVisible(false);
    } else {
        picPalette.setPicture(nullptr);
        picPalette.Cls();
        // Done even when the film view is already open, so that wiping the grid and closing it to
        // mouse and commands go together.
        GridDrawn = false;
        if (!PaletteViewShown())
            return;
        picFilmBase.setVisible(true);
        picPaletteBase.setVisible(false);
        cboFrame_Click();
        cmdOperation(0).setVisible(true);
        cmdOperation(1).setVisible(false);
        fraOperationType(0).setVisible(false);
        fraOperationType(1).setVisible(false);
    }
    ui::DoEvents();
}

void frmQvGIFaniEditPalette::cboBgdPattern_Click() {
    StopPreview();
    if (cboFrame.ListCount() == 0)
        return;
    // The strip and the large picture both use the chosen background, so both are redrawn.
    RedrawFilmAtScroll();
    cboFrame_Click();
}

// Passes on the form's GIF, backdrop and DIBanimSaved to the free function of the same name. The
// leading :: is needed there, or the method's own name would hide that function.
void frmQvGIFaniEditPalette::ComposeAnimationFrame(clsDIB &ioTarget, int16_t inFrame) {
    ::ComposeAnimationFrame(cGIFcopy, inFrame, Backdrop(true), ioTarget, DIBanimSaved);
}

void frmQvGIFaniEditPalette::Timer1_Timer() {
    // A tick can arrive when there are no bitmaps or frames, and is then ignored.
    if (!DIBshow.DIBhDIB() || AnimFramesCount < 1)
        return;
    ++DisplayFrame;
    // After the last frame the player starts again at 1, whatever loop count the GIF may carry.
    if (DisplayFrame < 1 || DisplayFrame > AnimFramesCount)
        DisplayFrame = 1;
    // Frames have their own delays, so the interval is set anew at each tick for the frame about
    // to be shown.
    Timer1.setInterval(GIFaniPlaybackInterval(cGIFcopy.FrameDelay(DisplayFrame)));
    ComposeAnimationFrame(DIBanimFrame, DisplayFrame);
    picFrame.setPicture(nullptr);
    picFrame.Cls();
    gdi::BitBlt(picFrame.hDC(), 0, 0, DIBanimFrame.DIBWidth(), DIBanimFrame.DIBHeight(),
                DIBanimFrame.DIBhDC(), 0, 0, gdi::SRCCOPY);
    // The player has its own bitmap, which leaves the still picture in DIBshow alone. Backdrop
    // turns actual sizes into the plain setting for the player, so the whole bitmap is copied.
    mViewSource = &DIBanimFrame;
    mViewActualSize = false;
    CopyFrameToViewer();
}

void frmQvGIFaniEditPalette::Timer2_Timer() {
    // Leaving the palette view ends the blink here, with the marker put back to white for the next
    // time.
    if (!PaletteViewShown()) {
        shpSelect.setBorderColor(0xFFFFFF);
        Timer2.setEnabled(false);
        return;
    }
    // The two phases alternate grey and white at each tick, so with the 500 ms interval a full
    // blink takes one second.
    if (BlinkPhase == 1) {
        shpSelect.setBorderColor(0x808080);
        BlinkPhase = 2;
    } else {
        shpSelect.setBorderColor(0xFFFFFF);
        BlinkPhase = 1;
    }
}
