/*
 * Lets the user open an .ani file, look through its frames in a preview and on a film strip, and
 * save one frame, one group or all frames. Opening a file fills the group and frame lists;
 * choosing in either list ends in cboFrame_Click, which redraws the preview and the two film cells
 * that change. The strip, the step buttons and the lists share cboFrame's index, SelectedCell, and
 * FrameWidth and FrameHeight, so the size must be set before anything is drawn. Select hands its
 * result to the caller as a file path in gDialogString, which stays empty on any other way out.
 */
#include "icon/anicursor/frmQvIconAniExtract.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaux.h"
#include "controls/clsQvDialog.h"
#include "controls/frmDirDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole number. In the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Near(double v) {
    return int32_t(std::nearbyint(v));
}

// The cell templates: black ground, white sprocket holes, the band and the white window.
void PaintTemplate(ui::PictureBox &inBox, int32_t inBand) {
    // Both ends of each fill are inclusive: 0 to 59 by 0 to 49 covers 60 x 50 pixels, and the
    // white window from 14 to 45 by 9 to 40 is 32 x 32.
    const gdi::HDC dc = inBox.hDC();
    auto fill = [dc](int x1, int y1, int x2, int y2, uint32_t c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                gdi::SetPixel(dc, x, y, c);
    };
    fill(0, 0, 59, 49, 0);
    // Five holes 5 pixels high, one every 10 rows, down both edges; the last covers rows 42 to 46
    // and so ends inside the cell.
    for (int y : {2, 12, 22, 32, 42}) {
        fill(1, y, 5, y + 4, 0xFFFFFF);
        fill(54, y, 58, y + 4, 0xFFFFFF);
    }
    fill(8, 3, 51, 45, uint32_t(inBand));
    fill(14, 9, 45, 40, 0xFFFFFF);
    // Turns the drawing into the box's own picture, so that a later Cls comes back to the clean
    // template instead of an empty box. ComposeCell depends on this.
    inBox.setPicture(inBox.Image());
}

} // namespace

// Builds every control first and connects the handlers last, so no handler can run while a control
// it uses does not exist yet. Children are made after their containers: picFrame lies in
// picFrameBase, and picFilm and its scroll bar lie in picFilmBase.
frmQvIconAniExtract::frmQvIconAniExtract() : Form(QStringLiteral("frmQvIconAniExtract")) {
    setCaption(QStringLiteral("Extract from ANI file"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 560);
    setHeight(ty * 470);
    auto label = [this](std::unique_ptr<ui::Label> &l, const char *name, const char *caption, double x,
                        double y, double w) {
        l = std::make_unique<ui::Label>(*this, QString::fromLatin1(name));
        l->Move(x, y, w, 18);
        // A null caption leaves the label without text until a file is opened.
        if (caption)
            l->setCaption(QString::fromLatin1(caption));
    };
    auto button = [this](std::unique_ptr<ui::CommandButton> &b, const char *name, const char *caption,
                         const char *tip, double x, double y, double w) {
        b = std::make_unique<ui::CommandButton>(*this, QString::fromLatin1(name));
        b->Move(x, y, w, 28);
        b->setCaption(QString::fromLatin1(caption));
        b->setToolTipText(QString::fromLatin1(tip));
    };
    label(lblNote, "lblNote", "ANI file path", 10, 8, 300);
    txbFileSpec = std::make_unique<ui::TextBox>(*this, QStringLiteral("txbFileSpec"), true);
    txbFileSpec->Move(10, 28, 420, 40);
    txbFileSpec->setLocked(true);
    button(cmdOpenANI, "cmdOpenANI", "...", "File dialog", 440, 28, 40);
    label(lblFrameCount, "lblFrameCount", nullptr, 10, 76, 200);
    label(lblSize, "lblSize", nullptr, 10, 96, 200);
    label(lblBPP, "lblBPP", nullptr, 10, 116, 200);
    label(lblHotSpot, "lblHotSpot", nullptr, 10, 136, 200);
    label(lblCursorInfo, "lblCursorInfo", "Remarks", 10, 156, 330);
    label(lblGroup, "lblGroup", "Group", 10, 184, 60);
    cboGroup = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboGroup"), 2);
    cboGroup->Move(70, 182, 60);
    lblFrameANI.Add(0, *this).Move(140, 184, 50, 18);
    lblFrameANI(0).setCaption(QStringLiteral("Frame"));
    cboFrame = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboFrame"), 2);
    cboFrame->Move(190, 182, 60);
    cmdUpDown.Add(0, *this).Move(256, 182, 24, 22);
    cmdUpDown(0).setCaption(QStringLiteral("+"));
    cmdUpDown.Add(1, *this).Move(282, 182, 24, 22);
    cmdUpDown(1).setCaption(QStringLiteral("-"));
    picFrameBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picFrameBase"));
    picFrameBase->Move(10, 214, 120, 120);
    picFrameBase->setScaleMode(ui::vbPixels);
    // A child of picFrameBase, so a frame larger than the base is cut off at its edges and does
    // not run over the other controls.
    picFrame = std::make_unique<ui::PictureBox>(*picFrameBase, QStringLiteral("picFrame"));
    picFrame->setScaleMode(ui::vbPixels);
    picFrame->setBorderStyle(0);
    picFrame->setAutoRedraw(true);
    picFilmBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picFilmBase"));
    picFilmBase->Move(440, 76, 104, 354);
    picFilmBase->setScaleMode(ui::vbPixels);
    picFilm = std::make_unique<ui::PictureBox>(*picFilmBase, QStringLiteral("picFilm"));
    picFilm->setScaleMode(ui::vbPixels);
    picFilm->setBorderStyle(0);
    picFilm->setAutoRedraw(true);
    picFilm->setBackColor(0xFFFFFF);
    picFilm->Move(0, 0, 84, 52);
    vsbFilm = std::make_unique<ui::VScrollBar>(*picFilmBase, QStringLiteral("vsbFilm"));
    vsbFilm->Move(85, 0, 17, 352);
    // The two cell templates, 0 for a plain cell and 1 for the selected one. They are never shown;
    // their surfaces are only copied onto the strip.
    for (int16_t i : {0, 1}) {
        ui::PictureBox &t = picOuterFrame.Add(i, *picFilm);
        t.setScaleMode(ui::vbPixels);
        t.setBorderStyle(0);
        t.setAutoRedraw(true);
        t.Move(0, 0, kCellW, kCellH);
        t.setVisible(false);
    }
    // Hidden work surface that holds one frame at its real size before it is stretched into a film
    // cell.
    picTemp = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picTemp"));
    picTemp->setScaleMode(ui::vbPixels);
    picTemp->setBorderStyle(0);
    picTemp->setAutoRedraw(true);
    picTemp->setVisible(false);
    button(cmdExtractSingle, "cmdExtractSingle", "Extract", "Extract current frame to CUR file", 150, 214,
           120);
    button(cmdSelect, "cmdSelect", "Select", "Load current frame to main screen and exit", 150, 246, 120);
    button(cmdExtractGroup, "cmdExtractGroup", "Extract Group", "Extract selected group", 150, 278, 120);
    button(cmdExtractAll, "cmdExtractAll", "Extract All", "Extract all frames", 150, 310, 120);
    button(cmdExit, "cmdExit", "Exit", "Close/cancel", 150, 400, 120);
    setCancelButton(cmdExit.get());

    cmdOpenANI->Click.connect([this] { cmdOpenANI_Click(); });
    cboGroup->Click.connect([this] { cboGroup_Click(); });
    cboFrame->Click.connect([this] { cboFrame_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    vsbFilm->Change.connect([this] { vsbFilm_Change(); });
    wheel = std::make_unique<ui::WheelScroll>(
        nullptr, vsbFilm.get(), [this](Qt::Orientation) { return picFilmBase->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picFilm.get(), picFilmBase.get()});
    // The wheel moves by whole cells, in step with the snapping in vsbFilm_Change.
    wheel->Grain = kCellH;
    // Dragging the thumb goes through the same handler as a finished change, so the strip follows
    // the drag.
    vsbFilm->Scroll.connect([this] { vsbFilm_Change(); });
    picFilm->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picFilm_MouseUp(b, s, x, y); });
    cmdSelect->Click.connect([this] { cmdSelect_Click(); });
    cmdExtractSingle->Click.connect([this] { cmdExtractSingle_Click(); });
    cmdExtractGroup->Click.connect([this] { cmdExtractGroup_Click(); });
    cmdExtractAll->Click.connect([this] { cmdExtractAll_Click(); });
    cmdExit->Click.connect([this] { cmdExit_Click(); });
}

frmQvIconAniExtract::~frmQvIconAniExtract() = default;

// Clears gDialogString first, so that a path from an earlier use cannot be taken for a new
// selection. The 32 x 32 size gives CentreFrame something to work with before a file is open, and
// with an empty frame list DrawFilmStrip just hides the strip.
void frmQvIconAniExtract::Form_Load() {
    gDialogString.clear();
    FrameWidth = FrameHeight = 32;
    PaintTemplate(picOuterFrame(0), 0xE0E0E0);
    PaintTemplate(picOuterFrame(1), 0xFF0000);
    DrawFilmStrip();
    ResetExtractWindow();
}

void frmQvIconAniExtract::Form_Activate() {
    cmdOpenANI->SetFocus();
    // Sets the inside height to 352 and then fits the scroll bar to what the base really reports,
    // so the bar spans the full visible height.
    SizePictureBoxClient(*picFilmBase, int32_t(picFilmBase->ScaleWidth()), 352);
    vsbFilm->Move(vsbFilm->Left(), 0, vsbFilm->Width(), picFilmBase->ScaleHeight());
    picFilm->setTop(0);
}

void frmQvIconAniExtract::Form_Unload(int16_t &) {
    cDIB.ClearUp();
    cICO.ClearUp();
    cANI.ClearUp();
}

// Drops the old picture, fits the preview to the current frame size and centres it. In a base 120
// wide inside, a frame of 32 lands at (120 - 32) / 2 = 44; a frame larger than the base gets a
// negative offset and is cropped on both sides.
void frmQvIconAniExtract::CentreFrame() {
    picFrame->setPicture(nullptr);
    SizePictureBoxClient(*picFrame, FrameWidth, FrameHeight);
    picFrame->Move((picFrameBase->ScaleWidth() - picFrame->ScaleWidth()) / 2,
                   (picFrameBase->ScaleHeight() - picFrame->ScaleHeight()) / 2);
}

// Returns the window to its state without a file. It also clears cANI, so it has to run before
// OpenANI and not after it. The buttons disabled here come back on only when a file has loaded
// completely, which leaves a failed open with nothing to extract.
void frmQvIconAniExtract::ResetExtractWindow() {
    cboGroup->Clear();
    cboFrame->Clear();
    for (ui::Label *l :
         {lblFrameCount.get(), lblSize.get(), lblBPP.get(), lblCursorInfo.get(), lblHotSpot.get()})
        l->setCaption(QString());
    CentreFrame();
    picFrame->Cls();
    cANI.ClearUp();
    for (ui::CommandButton *b : {&cmdUpDown(0), &cmdUpDown(1), cmdExtractSingle.get(), cmdSelect.get(),
                                 cmdExtractAll.get(), cmdExtractGroup.get()})
        b->setEnabled(false);
}

// Returns 0 when the frame cannot be extracted or read as a cursor. It uses a temporary name of
// its own, apart from the one in cmdOpenANI_Click, and closes the icon reader before deleting the
// file.
int32_t frmQvIconAniExtract::GroupBPP(int32_t inGroup) {
    // The group's own image: the first frame cut to that group, its depth read from the cursor file.
    const QString temp = gTempFolder + QStringLiteral("ANI_Tmp_01");
    int32_t bpp = 0;
    if (cANI.ExtractFrame(temp, AniFileSpec, 0, inGroup)) {
        clsICO ico;
        if (ico.OpenICO(temp, 2, false, true, false, false, 0xFFFFFF) && ico.IconCount() > 0)
            bpp = ico.IconBPP(0);
        ico.ClearUp();
    }
    DeleteFileIfAllowed(temp);
    return bpp;
}

// Loads a file in stages, and a failure at any stage reports and returns with the extract buttons
// still disabled. Cancelling the dialog returns before the reset, so the file already open stays
// in use.
void frmQvIconAniExtract::cmdOpenANI_Click() {
    clsQvDialog dialog;
    const QString path =
        dialog.ShowOpen(0, QString(), QStringLiteral("(*.ani)|*.ani|"), false, true, false, false, 1);
    if (path.isEmpty())
        return;
    txbFileSpec->setText(path);
    ResetExtractWindow();
    if (cANI.OpenANI(path) != 0) {
        ui::MsgBox(path + QStringLiteral("\r\n\r\nFailed to open file"), ui::vbOKOnly, kTitle);
        return;
    }
    const int32_t n = cANI.FrameCount();
    if (n <= 0) {
        ui::MsgBox(path + QStringLiteral("\r\n\r\nFailed to obtain frame count in file"), ui::vbOKOnly,
                   kTitle);
        return;
    }
    // The first frame goes through a temporary cursor file, because its size and depth are read by
    // the icon loader and not from the animation itself.
    const QString temp = gTempFolder + QStringLiteral("ANI_Tmp_00");
    if (!cANI.ExtractFrame(temp, path, 0, 0)) {
        ui::MsgBox(path + QStringLiteral("\r\n\r\nFailed to obtain first frame"), ui::vbOKOnly, kTitle);
        return;
    }
    // The result is the index of the image that was loaded, used below to ask for its depth; a
    // negative value means that none was.
    const int32_t entry = frmQvIconEdit::doLoadIcon2(cICO, temp, cDIB, 2, false, false, false);
    if (entry < 0) {
        DeleteFileIfAllowed(temp);
        ui::MsgBox(QStringLiteral("Failed to load first frame\r\n\r\n"), ui::vbOKOnly, kTitle);
        return;
    }
    if (FileExists(temp))
        DeleteFileIfAllowed(temp);
    FrameWidth = cDIB.DIBWidth();
    FrameHeight = cDIB.DIBHeight();
    const int32_t bpp = cICO.IconBPP(int16_t(entry));
    CentreFrame();
    lblFrameCount->setCaption(QStringLiteral("Total frames:  ") + QString::number(n));
    lblSize->setCaption(QString::number(FrameWidth) + QStringLiteral(" x ") + QString::number(FrameHeight) +
                        QStringLiteral(" pixels"));
    lblBPP->setCaption(QStringLiteral("BPP ") + QString::number(bpp));
    const int32_t g = cANI.GetGroupCount(path, 0, false);
    lblCursorInfo->setCaption(QStringLiteral("Remarks:  No. of cursor groups in the file:  ") +
                              QString::number(g));
    cmdExtractSingle->setEnabled(true);
    cmdSelect->setEnabled(true);
    cmdExtractAll->setEnabled(true);
    cmdExtractGroup->setEnabled(g > 1);
    // Must be set before the group list gets its index: that raises cboGroup_Click, which reads
    // the file through AniFileSpec.
    AniFileSpec = path;
    for (int32_t i = 0; i < g; ++i) {
        int32_t w = 0, h = 0;
        cANI.GetFrameWidthAndHeight(path, w, h, i);
        // Only 32 x 32 and 48 x 48 groups are listed, but under their number in the file. With a
        // 64 x 64 first group and a 32 x 32 second one the list holds just "2", so the group must
        // be taken from the text minus 1 and never from the list index.
        if ((w == 32 && h == 32) || (w == 48 && h == 48))
            cboGroup->AddItem(QString::number(i + 1));
    }
    // Done while the frame list is still empty, so the cboFrame_Click that follows from it returns
    // before drawing a frame.
    if (cboGroup->ListCount() > 0)
        cboGroup->setListIndex(0);
    cboGroup->setEnabled(g > 1);
    ScrollToSelection = true;
    // The list, and with it the film strip, stops at kMaxListed. Extract All counts by
    // cANI.FrameCount() instead and also writes the frames past that limit.
    for (int32_t k = 1; k <= std::min(n, kMaxListed); ++k)
        cboFrame->AddItem(QString::number(k));
    cboFrame->setListIndex(0);
    DrawFilmStrip();
    int32_t x = 0, y = 0;
    cANI.getFrameHotspot(path, x, y, 0);
    lblHotSpot->setCaption(QStringLiteral("Hotspot:  [") + QString::number(x) + QStringLiteral(", ") +
                           QString::number(y) + QLatin1Char(']'));
    // DrawFilmStrip has just painted every cell with the plain template, over the mark that
    // cboFrame_Click set, so the first cell is marked again.
    SelectedCell = 1;
    DrawSelectedFilmCell(1);
}

// Takes over the size of the chosen group and refreshes the labels. The size is written straight
// into FrameWidth and FrameHeight, so cboFrame_Click has to come last: it fits the preview and the
// film cells to them.
void frmQvIconAniExtract::cboGroup_Click() {
    picFrame->SetFocus();
    const int32_t g = cboGroup->Text().trimmed().toInt() - 1;
    int32_t x = 0, y = 0;
    cANI.GetFrameWidthAndHeight(AniFileSpec, FrameWidth, FrameHeight, g);
    cANI.getFrameHotspot(AniFileSpec, x, y, g);
    // The depth of the group's own image, not of the frame at the group's number.
    const int32_t bpp = GroupBPP(g);
    lblSize->setCaption(QString::number(FrameWidth) + QStringLiteral(" x ") + QString::number(FrameHeight) +
                        QStringLiteral(" pixels"));
    lblBPP->setCaption(QStringLiteral("BPP ") + QString::number(bpp));
    lblHotSpot->setCaption(QStringLiteral("Hotspot:  [") + QString::number(x) + QStringLiteral(", ") +
                           QString::number(y) + QLatin1Char(']'));
    cboFrame_Click();
}

// The one place where a frame becomes the current one; the step buttons, the strip and the group
// list all lead here. The list index counts from 0 while SelectedCell counts from 1.
void frmQvIconAniExtract::cboFrame_Click() {
    picFrame->SetFocus();
    CentreFrame();
    const int32_t i = cboFrame->ListIndex();
    if (i < 0)
        return;
    picFrame->Cls();
    cANI.FrameDraw(picFrame->hDC(), i, clsCurANI::DI_NORMAL, FrameWidth, FrameHeight, 0xFFFFFF);
    picFrame->setPicture(picFrame->Image());
    picFrame->Refresh();
    cmdUpDown(0).setEnabled(i < cboFrame->ListCount() - 1);
    cmdUpDown(1).setEnabled(i > 0);
    // The cell selected before goes back to the plain template first. In the other order, choosing
    // the same frame again would wipe out its mark.
    DrawFilmCell(SelectedCell);
    SelectedCell = i + 1;
    DrawSelectedFilmCell(SelectedCell);
    // The flag holds for one call only: a click on the strip turns it off so that the strip does
    // not move under the pointer, and it is turned on again here for the next change.
    if (ScrollToSelection)
        ScrollFilmToSelection();
    ScrollToSelection = true;
}

// Button 0 goes forward and button 1 back, stopping at the ends of the list. Setting the index
// raises cboFrame_Click, which does the drawing.
void frmQvIconAniExtract::cmdUpDown_Click(int16_t Index) {
    const int32_t i = cboFrame->ListIndex();
    if (Index == 0 && i < cboFrame->ListCount() - 1)
        cboFrame->setListIndex(i + 1);
    else if (Index == 1 && i > 0)
        cboFrame->setListIndex(i - 1);
    picFrame->SetFocus();
}

// ---- the film strip ------------------------------------------------------------------------------------

void frmQvIconAniExtract::SetFilmScrollRange() {
    // A strip 502 high in a base 352 high gives 502 - 352 + 2 = 152. A strip that fits gives zero
    // or less, and the range is then closed to 0.
    const int32_t max = int32_t(int16_t(Near(picFilm->ScaleHeight() - picFilmBase->ScaleHeight() + 2)));
    if (max > 0) {
        vsbFilm->setMax(max);
        vsbFilm->setSmallChange(kCellH);
        vsbFilm->setLargeChange(Near(picFilmBase->ScaleHeight()));
    } else {
        vsbFilm->setMax(0);
    }
}

// Shrinks the strip to one cell, which also brings the scroll range down to 0, and hides it until
// DrawFilmStrip shows it again.
void frmQvIconAniExtract::ClearFilmStrip() {
    picFilm->setPicture(nullptr);
    SizePictureBoxClient(*picFilm, int32_t(picFilm->ScaleWidth()), kCellH);
    SetFilmScrollRange();
    picFilm->setVisible(false);
}

void frmQvIconAniExtract::TileFilmCells() {
    // The strip is 2 rows higher than its cells, so the loop runs once more at the end and those
    // rows get the clipped top of one further cell.
    for (int32_t y = 0; y <= Near(picFilm->ScaleHeight()) - 1; y += kCellH)
        gdi::BitBlt(picFilm->hDC(), 0, y, kCellW, kCellH, picOuterFrame(0).hDC(), 0, 0, gdi::SRCCOPY);
    picFilm->setPicture(picFilm->Image());
}

// Rebuilds the whole strip from the frame list, all cells plain; the caller marks the selected one
// afterwards. The strip must be resized before the range is set and the cells are tiled, since
// both go by its height.
void frmQvIconAniExtract::DrawFilmStrip() {
    const int32_t count = cboFrame->ListCount();
    if (count <= 0) {
        ClearFilmStrip();
        return;
    }
    picFilm->setPicture(nullptr);
    ui::DoEvents();
    SizePictureBoxClient(*picFilm, int32_t(picFilm->ScaleWidth()), kCellH * count + 2);
    picFilm->Cls();
    SetFilmScrollRange();
    TileFilmCells();
    SizePictureBoxClient(*picTemp, FrameWidth, FrameHeight);
    picFilm->setFontName(QStringLiteral("Arial"));
    picFilm->setFontSize(7);
    for (int32_t n = 1; n <= count; ++n) {
        picTemp->Cls();
        int32_t w = FrameWidth, h = FrameHeight;
        cANI.FrameDraw(picTemp->hDC(), n - 1, clsCurANI::DI_NORMAL, w, h, 0xFFFFFF);
        picTemp->setPicture(picTemp->Image());
        // Every frame is fitted into 32 x 32 whatever its size, so a 48 x 48 frame is shrunk to
        // two thirds.
        gdi::StretchBlt(picFilm->hDC(), 13, 8 + kCellH * (n - 1), 32, 32, picTemp->hDC(), 0, 0, FrameWidth,
                        FrameHeight, gdi::SRCCOPY);
        // The number stands to the right of the cell, outside the kCellW columns that ComposeCell
        // copies, so redrawing a cell leaves it alone. One-digit numbers get a leading space to
        // line up with the others.
        picFilm->setCurrentX(kCellW + 3);
        picFilm->setCurrentY(8 + kCellH * (n - 1) + 12.5);
        picFilm->Print(n < 10 ? QStringLiteral(" ") + QString::number(n) : QString::number(n));
    }
    picFilm->setPicture(picFilm->Image());
    picFilm->setVisible(true);
    ui::DoEvents();
}

// Redraws one cell, counted from 1, by composing it on the hidden template and copying it to the
// strip in one piece. Cell 0 draws no frame, and its copy lands at -kCellH, above the strip, where
// it changes nothing.
void frmQvIconAniExtract::ComposeCell(int32_t inCell, int16_t inTemplate) {
    ui::PictureBox &t = picOuterFrame(inTemplate);
    t.Cls(); // back to the template's own picture
    // The template's window starts at (14, 9) but the frame is put at (13, 8). Whitening 13 to 45
    // by 8 to 40 covers both areas.
    for (int y = 8; y <= 40; ++y)
        for (int x = 13; x <= 45; ++x)
            gdi::SetPixel(t.hDC(), x, y, 0xFFFFFF);
    SizePictureBoxClient(*picTemp, FrameWidth, FrameHeight);
    picTemp->Cls();
    int32_t w = FrameWidth, h = FrameHeight;
    if (inCell >= 1)
        cANI.FrameDraw(picTemp->hDC(), inCell - 1, clsCurANI::DI_NORMAL, w, h, 0xFFFFFF);
    gdi::StretchBlt(t.hDC(), 13, 8, 32, 32, picTemp->hDC(), 0, 0, FrameWidth, FrameHeight, gdi::SRCCOPY);
    gdi::BitBlt(picFilm->hDC(), 0, kCellH * (inCell - 1), kCellW, kCellH, t.hDC(), 0, 0, gdi::SRCCOPY);
    // Takes the frame off the template again, which leaves it clean for the next cell.
    t.Cls();
    picFilm->setPicture(picFilm->Image());
    picFilm->Refresh();
}

void frmQvIconAniExtract::DrawFilmCell(int32_t inCell) {
    ComposeCell(inCell, 0);
}

void frmQvIconAniExtract::DrawSelectedFilmCell(int32_t inCell) {
    ComposeCell(inCell, 1);
}

// Keeps the strip on whole cells. With cells 50 high a value of 130 becomes 100; setting it calls
// this handler again, and that second pass, with nothing left to round, moves the strip.
void frmQvIconAniExtract::vsbFilm_Change() {
    const int32_t v = vsbFilm->Value() / kCellH * kCellH;
    if (v != vsbFilm->Value()) {
        vsbFilm->setValue(v);
        return;
    }
    picFilm->setTop(-v);
}

void frmQvIconAniExtract::picFilm_MouseUp(int16_t, int16_t, float X, float Y) {
    const int32_t items = cboFrame->ListCount();
    if (X <= 0 || X >= picFilm->ScaleWidth() || Y <= 0 || Y >= picFilm->ScaleHeight() || items == 0)
        return;
    // Cell height worked out from the strip: 10 cells in 502 rows give 50, the 2 spare rows being
    // lost in the division. A click in those rows, at 501 for example, gives index 10 and is
    // dropped by the range check below.
    const int32_t per = Near(picFilm->ScaleHeight()) / items;
    if (per <= 0)
        return;
    // Every cell counts, the fiftieth as well.
    const int32_t index = Near(Y) / per;
    if (index >= 0 && index < items) {
        ScrollToSelection = false;
        // A click on the current cell does not change the index, so the handler is called
        // directly; this also makes sure that ScrollToSelection is turned on again.
        if (cboFrame->ListIndex() == index)
            cboFrame_Click();
        else
            cboFrame->setListIndex(index);
    }
}

// Moves the strip only when the selected cell is not fully in view. Here a is the visible height,
// v the current scroll value and b the bottom edge of the cell. A cell that fits on the first page
// always brings the strip back to the top.
void frmQvIconAniExtract::ScrollFilmToSelection() {
    const int32_t a = Near(picFilmBase->ScaleHeight()), v = vsbFilm->Value(), b = kCellH * SelectedCell;
    if (b <= a) {
        vsbFilm->setValue(0);
        return;
    }
    // The smallest value that shows the cell's bottom edge. With a = 352 and cells 50 high, cell
    // 10 ends at 500 and needs 500 - 352 + 2 = 150.
    const int32_t c = b - a + 2;
    if (c < v) {
        // The cell ends above the bottom of the view. If its top, b - kCellH, is not above v it is
        // fully visible and nothing moves; otherwise the strip goes back by a page less one cell.
        if (b >= v + kCellH)
            return;
        vsbFilm->setValue(std::max(0, v - a + kCellH));
    } else {
        if (b <= a + v)
            return;
        vsbFilm->setValue(std::min(c, vsbFilm->Max()));
    }
}

// ---- extraction ------------------------------------------------------------------------------------------

bool frmQvIconAniExtract::ExtractStep(const QString &inDest, const QString &inSource, int32_t inStep,
                                      int32_t inGroup) {
    // The lists and the film strip count steps, the file's frame list frames: a "seq " chunk maps
    // one onto the other, and a step that shows no frame is refused.
    const int32_t frame = cANI.StepFrame(inStep);
    // The frame is checked first, so for a refused step ExtractFrame is not called at all. With a
    // sequence of 0, 1, 2, 1 the last step, number 3, extracts frame 1.
    return frame >= 0 && cANI.ExtractFrame(inDest, inSource, frame, inGroup);
}

void frmQvIconAniExtract::cmdSelect_Click() {
    if (cboFrame->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No animated cursor file loaded yet"), ui::vbOKOnly, kTitle);
        return;
    }
    // -1 stands for no chosen group, which is the case when the file has no group of a listed
    // size.
    const int32_t g = cboGroup->ListCount() > 0 ? cboGroup->Text().trimmed().toInt() - 1 : -1;
    const QString temp = gTempFolder + QStringLiteral("tmpExtractAni.cur");
    if (ExtractStep(temp, txbFileSpec->Text(), cboFrame->ListIndex(), g)) {
        // The temporary file is left in place, because its path is the result the caller reads
        // after the window closes. On failure the window stays open and gDialogString stays empty.
        gDialogString = temp;
        Unload();
    } else {
        ui::MsgBox(QStringLiteral("Failed to save frame to temp file"));
    }
}

void frmQvIconAniExtract::cmdExtractSingle_Click() {
    if (cboFrame->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No animated cursor file loaded yet"), ui::vbOKOnly, kTitle);
        return;
    }
    clsQvDialog dialog;
    const QString path = dialog.ShowSave(0, QString(), QStringLiteral("(*.cur)|*.cur|"),
                                         QStringLiteral("cur"), true, QString(), 1);
    if (path.isEmpty())
        return;
    // The source is still being read while the new file is written, so it must not be its own
    // target. The comparison ignores letter case and so also refuses a name that differs only in
    // case.
    if (path.toUpper() == txbFileSpec->Text().toUpper()) {
        ui::MsgBox(QStringLiteral("Cannot extract to the original source file spec."), ui::vbOKOnly, kTitle);
        return;
    }
    // Written through a temporary name: the old file goes only when the new one is whole.
    if (ExtractStep(path, txbFileSpec->Text(), cboFrame->ListIndex(), -1))
        ui::MsgBox(path + QStringLiteral("\r\n\r\nFile saved"), ui::vbOKOnly, kTitle);
    else
        ui::MsgBox(QStringLiteral("Failed to save frame to file"));
}

void frmQvIconAniExtract::cmdExtractGroup_Click() {
    // CentreFrame drops the preview picture, so a null picture means that no frame has been drawn
    // since.
    if (picFrame->Picture() == nullptr || cboGroup->ListCount() == 0)
        return;
    const int32_t g = cboGroup->Text().toInt() - 1;
    QString folder = ParseFilePath(AniFileSpec, 3);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    clsQvDialog dialog;
    // Suggests a name beside the source file, with the group counted as the list shows it: group 2
    // is offered as Untitled_2.ani.
    const QString path = dialog.ShowSave(
        0, QString(folder + QStringLiteral("Untitled_") + QString::number(g + 1) + QStringLiteral(".ani")),
        QStringLiteral("(*.ani)|*.ani|"), QStringLiteral("ani"), true, QString(), 1);
    if (path.isEmpty())
        return;
    if (path.toUpper() == AniFileSpec.toUpper()) {
        ui::MsgBox(QStringLiteral("Cannot extract to the original source file spec."), ui::vbOKOnly, kTitle);
        return;
    }
    if (cANI.ExtractGroup(path, AniFileSpec, g))
        ui::MsgBox(QStringLiteral("ANI group ") + QString::number(g + 1) +
                   QStringLiteral(" saved successfully."));
    else
        ui::MsgBox(QStringLiteral("Failed to save frame to file"));
}

void frmQvIconAniExtract::cmdExtractAll_Click() {
    if (cboFrame->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No animated cursor file loaded yet"), ui::vbOKOnly, kTitle);
        return;
    }
    const QString source = txbFileSpec->Text().trimmed();
    if (picFrame->Picture() == nullptr || source.isEmpty()) {
        ui::MsgBox(QStringLiteral("No ANI file spec yet"), ui::vbOKOnly, kTitle);
        return;
    }
    gDirDialogShowExtend = false;
    const QString folder = frmDirDialog::Choose(QString());
    if (folder.isEmpty())
        return;
    if (ui::MsgBox(QStringLiteral("Proceed to extract all frames to CUR files in the specified folder\r\n"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    const int32_t count = cANI.FrameCount();
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/') + ParseFilePath(source, 5);
    // The file is read once for the whole run, not once for every frame.
    const clsCurANI::FileRun run(cANI, source);
    // Names are padded to two digits: _01, _10, then _100. The first step that fails ends the run
    // with a message, and the files written before it stay in the folder.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = i + 1;
        const QString dest = base + QLatin1Char('_') +
                             (k < 10 ? QStringLiteral("0") + QString::number(k) : QString::number(k)) +
                             QStringLiteral(".cur");
        if (!ExtractStep(dest, source, i, -1)) {
            ui::MsgBox(QStringLiteral("Failed to extract frame ") + QString::number(k));
            return;
        }
    }
    ui::MsgBox(QStringLiteral("Completed. ") + QString::number(count) +
                   QStringLiteral(" cursor files saved."),
               ui::vbOKOnly, kTitle);
}

void frmQvIconAniExtract::cmdExit_Click() {
    Unload();
}
