// The frame data summary of an animation: its list, the chosen frame, its palette grid, the
// colour count and the printout of the list.
#include "gifedit/editor/frmQvGIFaniDataSummary.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/QvPrinters.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "gif/clsGIF.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/Printer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Holds the borrowed animations for modes 1 and 3, indexed by the mode itself, so slots 0 and 2
// stay null. The array starts out all null, and a mode that was never set therefore gives no
// animation. Nothing here owns or deletes what the pointers refer to.
std::array<clsGIF *, 4> &Sources() {
    static std::array<clsGIF *, 4> s{};
    return s;
}

// Uses the shared dialog when gDialog is set. Otherwise it falls back on a static one, so the
// reference returned stays valid after the call.
clsQvDialog &SummaryDialog() {
    static clsQvDialog own;
    return gDialog ? *gDialog : own;
}

QString N(int64_t v) {
    return QString::number(v);
}

// Unpacks a colour that has red in its low byte, then green, then blue: 0x0080FF with the
// separator ", " gives "255, 128, 0".
QString RGBText(int32_t c, const QString &sep) {
    return N(c & 0xFF) + sep + N((c >> 8) & 0xFF) + sep + N((c >> 16) & 0xFF);
}

} // namespace

// Registers the animation for mode 1 or 3 before the window is loaded; other modes are ignored.
// Only the pointer is kept, so the object must stay alive as long as the window can ask for it,
// and passing null clears the slot.
void frmQvGIFaniDataSummary::SetSource(int16_t inMode, clsGIF *inGIF) {
    if (inMode == 1 || inMode == 3)
        Sources()[size_t(inMode)] = inGIF;
}

// Mode 2 has no slot: its animation belongs to the editor window and is looked up on each call, so
// it becomes null once no editor is loaded. Callers must test the result for null.
clsGIF *frmQvGIFaniDataSummary::Source(int16_t inMode) {
    if (inMode == 2) {
        frmQvGIFani *e = frmQvGIFani::Loaded();
        return e ? &e->cGIF : nullptr;
    }
    return inMode == 1 || inMode == 3 ? Sources()[size_t(inMode)] : nullptr;
}

// Lays out the controls in pixels and connects their events; nothing is read from an animation
// until Form_Load. cmdColorCount is a child of picColorCountContainer, so the container has to be
// constructed before it, which depends on the order in which the class declares them.
frmQvGIFaniDataSummary::frmQvGIFaniDataSummary()
    : Form(QStringLiteral("frmQvGIFaniDataSummary")), lisDataSummary(*this, QStringLiteral("lisDataSummary")),
      cboFrame(*this, QStringLiteral("cboFrame"), 2), picDisp(*this, QStringLiteral("picDisp")),
      picTemp(*this, QStringLiteral("picTemp")), picPalette(*this, QStringLiteral("picPalette")),
      picTranspColor(*this, QStringLiteral("picTranspColor")),
      txbDetailComment(*this, QStringLiteral("txbDetailComment"), true),
      picColorCountContainer(*this, QStringLiteral("picColorCountContainer")),
      cmdColorCount(picColorCountContainer, QStringLiteral("cmdColorCount")),
      cmdPrint(*this, QStringLiteral("cmdPrint")), cmdOK(*this, QStringLiteral("cmdOK")) {
    setCaption(QStringLiteral("Summary of settings of individual frames"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    setWidth(780 * ui::Screen::TwipsPerPixelX());
    setHeight(606 * ui::Screen::TwipsPerPixelY());
    lisDataSummary.Move(8, 8, 760, 190);
    cboFrame.Move(8, 206, 60, 22);
    // Index 0 is the left arrow (back) and index 1 the right arrow (forward); cmdUpDown_Click
    // relies on this numbering.
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdUpDown.Add(i, *this);
        b.Move(72 + 28 * i, 205, 26, 24);
        b.setCaption(QString(QChar(i == 0 ? 0x25C4 : 0x25BA)));
    }
    const char *sizes[2] = {"At frame's own size", "At background size"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::OptionButton &o = optFrameDispSize.Add(i, *this);
        o.Move(140 + 150 * i, 207, 146, 20);
        o.setCaption(QString::fromLatin1(sizes[i]));
    }
    // Set before the handlers are connected below, so choosing the default size does not start a
    // drawing while there is no animation yet.
    optFrameDispSize(0).setValue(true);
    for (ui::PictureBox *p : {&picDisp, &picTemp, &picPalette, &picTranspColor}) {
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
    }
    picDisp.Move(8, 236, 330, 276);
    picDisp.setBackColor(0xFFFFFF);
    // picTemp is never shown. A frame is drawn into it at full size first and then stretched from
    // it into picDisp.
    picTemp.setBorderStyle(0);
    picTemp.setBackColor(0xFFFFFF);
    picTemp.setVisible(false);
    // Room for 16 cells of 14 pixels each way plus a margin. Form_Load works out the real cell
    // size from the client area and trims the box to fit.
    picPalette.Move(346, 236, 16 * 14 + 4, 16 * 14 + 4);
    picPalette.setBackColor(0);
    picTranspColor.Move(580, 236, 22, 16);
    picTranspColor.setVisible(false);
    // The file and the animation's description take the whole width below the pictures, the
    // description two lines; the frame's remarks stand beside the palette.
    const int rx[5] = {8, 8, 580, 580, 606}, ry[5] = {520, 538, 266, 286, 237};
    // Entry i of the four arrays places label i: 0 is the file, 1 the description, 2 the frame's
    // size and position, 3 the background size and 4 the transparent colour.
    const int rw[5] = {760, 760, 190, 190, 164}, rh[5] = {18, 32, 18, 18, 18};
    for (int16_t i = 0; i < 5; ++i) {
        ui::Label &l = lblRemarks.Add(i, *this);
        l.Move(rx[i], ry[i], rw[i], rh[i]);
        l.setCaption(QStringLiteral("?"));
    }
    imgComment.Add(0, *this).Move(580, 350, 16, 16);
    imgComment(0).setToolTipText(QStringLiteral("Comment"));
    txbDetailComment.Move(600, 350, 168, 70);
    txbDetailComment.setLocked(true);
    picColorCountContainer.setBorderStyle(0);
    // The button's place is in pixels, as the window's are.
    picColorCountContainer.setScaleMode(ui::vbPixels);
    picColorCountContainer.Move(580, 430, 30, 26);
    cmdColorCount.Move(0, 0, 28, 24);
    cmdColorCount.setCaption(QStringLiteral("~"));
    cmdColorCount.setToolTipText(QStringLiteral("Actual color count of frame"));
    cmdPrint.Move(580, 480, 86, 28);
    cmdPrint.setCaption(QStringLiteral("Print"));
    cmdPrint.setToolTipText(QStringLiteral("Print summary list"));
    cmdOK.Move(680, 480, 86, 28);
    cmdOK.setCaption(QStringLiteral("OK"));

    // The handlers are connected last, so none of the settings made above can reach them.
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cboFrame.Click.connect([this] { cboFrame_Click(); });
    lisDataSummary.Click.connect([this] { lisDataSummary_Click(); });
    cmdUpDown.connect(&ui::Control::Click, [this](int16_t i) { cmdUpDown_Click(i); });
    optFrameDispSize.connect(&ui::Control::Click, [this](int16_t i) { optFrameDispSize_Click(i); });
    cmdColorCount.Click.connect([this] { cmdColorCount_Click(); });
    cmdPrint.Click.connect([this] { cmdPrint_Click(); });
    picPalette.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseMove(b, s, x, y); });
}

// Finds the animation anew from gDialogMode on each call instead of keeping a pointer. The mode
// must therefore keep its value while the window is open, and each handler has to allow for a null
// result.
clsGIF *frmQvGIFaniDataSummary::Animation() const {
    return Source(gDialogMode);
}

// Fills the lists and labels from the animation but draws no frame; Form_Activate does that. When
// there is nothing to show it sets CloseOnActivate and returns, leaving the unloading to
// activation.
void frmQvGIFaniDataSummary::Form_Load() {
    const int16_t mode = gDialogMode;
    clsGIF *G = mode == 1 || mode == 2 || mode == 3 ? Animation() : nullptr;
    if (!G) {
        CloseOnActivate = true;
        return;
    }
    SourceFrameCount = G->FramesCount();
    SourceBgdWidth = G->BgdWidth();
    SourceBgdHeight = G->BgdHeight();
    cmdPrint.setEnabled(mode == 2);
    // Text that is not a number converts to 0, which the range check below turns into a close. The
    // number counts from 1.
    StartFrame = int16_t(gFrameNumberText.trimmed().toInt());
    // Copied now, so that a later change of the global does not alter the title that
    // cmdPrint_Click prints.
    PrintTitle = gDialogString2;
    // This case comes before the range check because with no frames every start number is out of
    // range, and the window would then close without a message.
    if (SourceFrameCount < 1) {
        ui::MsgBox(QStringLiteral("No frames yet."), ui::vbExclamation, kTitle);
        CloseOnActivate = true;
        return;
    }
    if (StartFrame < 1 || StartFrame > SourceFrameCount) {
        CloseOnActivate = true;
        return;
    }
    lisDataSummary.setTabStops({25, 65, 110, 170, 235, 315, 340, 395});
    const QString bgd = N(SourceBgdWidth) + QStringLiteral(" x ") + N(SourceBgdHeight);
    lblRemarks(0).setCaption(gFileToOpen);
    if (mode == 1) {
        lblRemarks(1).setCaption(QStringLiteral("Background size:  ") + bgd);
        lblRemarks(3).setCaption(QString());
        cmdColorCount.setEnabled(false);
    } else {
        lblRemarks(1).setCaption(mode == 2 ? gDialogString : QString());
        lblRemarks(3).setCaption(QStringLiteral("Bgd:  ") + bgd);
    }
    // Choosing an entry in code reaches the same Click handlers as a user's choice. Busy makes
    // them return at once, since the list is still incomplete and the palette cells have no size
    // yet.
    Busy = true;
    for (int16_t n = 1; n <= SourceFrameCount; ++n)
        cboFrame.AddItem(N(n));
    cboFrame.setListIndex(StartFrame - 1);
    for (const QString &line : mode == 1 ? BuildSummaryLines(*G) : BuildDetailedSummaryLines(*G))
        lisDataSummary.AddItem(line);
    Busy = false;
    if (mode == 2)
        txbDetailComment.setText(G->CommentText());
    PaletteColumns = PaletteRows = 16;
    // Whole pixels per cell, rounded down: a client width of 228 gives 14. The box is then set to
    // 16 * 14 + 2 = 226, so that the grid fills it up to a thin edge. DrawFramePalette and
    // picPalette_MouseMove both use these sizes and must agree on them.
    PaletteCellWidth = int16_t(picPalette.clientWidthPx() / 16);
    PaletteCellHeight = int16_t(picPalette.clientHeightPx() / 16);
    SizePictureBoxClient(picPalette, 16 * PaletteCellWidth + 2, 16 * PaletteCellHeight + 2);
}

// Carries out the close that Form_Load asked for, or shows the start frame on the first activation
// only. Without mActivated, each return to the window would select and draw again.
void frmQvGIFaniDataSummary::Form_Activate() {
    if (CloseOnActivate) {
        Unload();
        return;
    }
    if (mActivated)
        return;
    mActivated = true;
    if (lisDataSummary.ListCount() == cboFrame.ListCount())
        lisDataSummary.setListIndex(cboFrame.ListIndex());
    // Called directly because Form_Load chose the entry while Busy was set, so that choice drew
    // nothing.
    cboFrame_Click();
}

void frmQvGIFaniDataSummary::cmdOK_Click() {
    Unload();
}

// Builds the mode 1 list, one line per frame with columns parted by tabs. Frames are numbered from
// 1, so line i of the list belongs to frame i + 1; the selection handlers depend on that.
QStringList frmQvGIFaniDataSummary::BuildSummaryLines(clsGIF &G) {
    static const char *disposals[4] = {"Unspecified", "Doon't dispose", "To background", "To previous"};
    QStringList lines;
    const QString tab = QStringLiteral("\t");
    for (int16_t f = 1; f <= G.FramesCount(); ++f) {
        const uint8_t d = G.FrameDisposalMethod(f);
        QString line = N(f) + tab + N(G.FrameWidth(f)) + QStringLiteral(" x ") + N(G.FrameHeight(f)) + tab +
                       QStringLiteral("[") + N(G.FrameLeft(f)) + QStringLiteral(", ") + N(G.FrameTop(f)) +
                       QStringLiteral("]") + tab + QStringLiteral("Delay:  ") + N(G.FrameDelay(f)) + tab +
                       (G.LocalPaletteUsed(f) ? QStringLiteral("Local") : QStringLiteral("Global")) + tab +
                       (d <= 3 ? QString::fromLatin1(disposals[d]) : QString()) + tab;
        // A transparent frame adds one more column for the colour, so lines have eight pieces with
        // transparency and seven without.
        if (G.FrameUseTransparentColor(f))
            line += QStringLiteral("Transp: Y    At ") + N(G.FrameTransparentColorIndex(f)) + tab +
                    QStringLiteral("RGB(") + RGBText(G.FrameTransparentColor(f), QStringLiteral(", ")) +
                    QStringLiteral(")");
        else
            line += QStringLiteral("Transp: N");
        lines << line;
    }
    return lines;
}

// Builds the list for modes 2 and 3, which adds the palette's entry count and the interlacing.
// Every line has eight pieces, and cmdPrint_Click splits them again at the tabs, so a new column
// here also shifts the printout.
QStringList frmQvGIFaniDataSummary::BuildDetailedSummaryLines(clsGIF &G) {
    static const char *disposals[4] = {"Unspecified", "Don't dispose", "To background", "To previous"};
    QStringList lines;
    const QString tab = QStringLiteral("\t");
    for (int16_t f = 1; f <= G.FramesCount(); ++f) {
        const uint8_t d = G.FrameDisposalMethod(f);
        const bool local = G.LocalPaletteUsed(f);
        // The count comes from the palette the frame uses, local or global, and
        // PaletteSizeForColorCount then supplies the size shown after "as".
        const int16_t entries = local ? G.LocalPaletteEntries(f) : G.GlobalPaletteEntries();
        int16_t size = 0;
        PaletteSizeForColorCount(entries, size);
        const QString transp = G.FrameUseTransparentColor(f)
                                   ? QStringLiteral("Transp: Y  At ") + N(G.FrameTransparentColorIndex(f)) +
                                         QStringLiteral("  /  RGB(") +
                                         RGBText(G.FrameTransparentColor(f), QStringLiteral(",")) +
                                         QStringLiteral(")")
                                   : QStringLiteral("Transp: N  (No transp color)");
        // The size is read from the frame's bitmap here, whereas the mode 1 list takes FrameWidth
        // and FrameHeight. A disposal value above 3 has no name in the table and gets a
        // placeholder, which also keeps the index within its four entries.
        lines << N(f) + tab + N(G.FrameDIBXOR(f).DIBWidth()) + QStringLiteral(" x ") +
                     N(G.FrameDIBXOR(f).DIBHeight()) + tab + QStringLiteral("[") + N(G.FrameLeft(f)) +
                     QStringLiteral(", ") + N(G.FrameTop(f)) + QStringLiteral("]") + tab +
                     QStringLiteral("Delay: ") + N(G.FrameDelay(f)) + tab + transp + tab +
                     (d <= 3 ? QString::fromLatin1(disposals[d]) : QStringLiteral("Disposal ?")) + tab +
                     (local ? QStringLiteral("Local") : QStringLiteral("Global")) + QStringLiteral("--") +
                     N(entries) + QStringLiteral(" (as ") + N(size) + QStringLiteral(")") + tab +
                     QStringLiteral("I'ced: ") +
                     (G.FrameInterlaced(f) ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    return lines;
}

// The one place where a frame gets shown: the list, the arrows and the size options all end up
// here. It brings the list into step, checks the frame number, then redraws picture, palette and
// remarks.
void frmQvGIFaniDataSummary::cboFrame_Click() {
    if (Busy || cboFrame.ListCount() == 0)
        return;
    clsGIF *G = Animation();
    if (!G)
        return;
    picDisp.SetFocus();
    if (lisDataSummary.ListCount() == cboFrame.ListCount()) {
        // Selecting the line would call lisDataSummary_Click, which sets cboFrame and leads back
        // here; Busy cuts that circle.
        Busy = true;
        lisDataSummary.setListIndex(cboFrame.ListIndex());
        Busy = false;
    }
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    // With no entry chosen, ListIndex is -1 and n is 0. This check also covers DrawSelectedFrame
    // and DrawFramePalette, which work out n again without testing it.
    if (n < 1 || n > G->FramesCount())
        return;
    DrawSelectedFrame();
    DrawFramePalette();
    lblRemarks(2).setCaption(N(G->FrameWidth(n)) + QStringLiteral(" x ") + N(G->FrameHeight(n)) +
                             QStringLiteral("   [") + N(G->FrameLeft(n)) + QStringLiteral(", ") +
                             N(G->FrameTop(n)) + QStringLiteral("]"));
    if (G->FrameUseTransparentColor(n)) {
        const int32_t c = G->FrameTransparentColor(n);
        picTranspColor.setBackColor(c);
        picTranspColor.setVisible(true);
        // The text starts 3 pixels to the right of the colour swatch: 580 + 22 + 3 = 605. Without
        // a transparent colour the swatch is hidden and the text moves into its place at 580.
        lblRemarks(4).setLeft(picTranspColor.Left() + picTranspColor.Width() + 3);
        lblRemarks(4).setCaption(QStringLiteral("Transp at ") + N(G->FrameTransparentColorIndex(n)) +
                                 QStringLiteral("  RGB(") + RGBText(c, QStringLiteral(", ")) +
                                 QStringLiteral(")"));
    } else {
        picTranspColor.setVisible(false);
        lblRemarks(4).setLeft(picTranspColor.Left());
        lblRemarks(4).setCaption(QStringLiteral("(No transparent color)"));
    }
}

// Only passes the choice on to cboFrame, whose own Click does the drawing. An index below 0 means
// that no line is selected.
void frmQvGIFaniDataSummary::lisDataSummary_Click() {
    if (Busy)
        return;
    if (lisDataSummary.ListIndex() >= 0)
        cboFrame.setListIndex(lisDataSummary.ListIndex());
}

// Steps through the frames and wraps at both ends: with 5 entries, forward from index 4 goes to 0
// and back from 0 goes to 4. Setting the index is enough, as the Click of cboFrame then shows the
// frame.
void frmQvGIFaniDataSummary::cmdUpDown_Click(int16_t Index) {
    if (SourceFrameCount < 2)
        return;
    const int32_t count = cboFrame.ListCount(), i = cboFrame.ListIndex();
    if (Index == 1)
        cboFrame.setListIndex(i + 1 >= count ? 0 : i + 1);
    else
        cboFrame.setListIndex(i - 1 < 0 ? count - 1 : i - 1);
}

// The chosen size is not passed on; DrawSelectedFrame reads option 1 for itself.
void frmQvGIFaniDataSummary::optFrameDispSize_Click(int16_t) {
    cboFrame_Click();
}

// Draws the frame unscaled into the hidden picTemp, then fits and centres it in picDisp. The
// working area is either the frame's own rectangle or the whole background.
void frmQvGIFaniDataSummary::DrawSelectedFrame() {
    clsGIF *G = Animation();
    if (!G || cboFrame.ListCount() == 0)
        return;
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    const bool bgdSize = optFrameDispSize(1).Value();
    const int32_t w = bgdSize ? SourceBgdWidth : G->FrameWidth(n),
                  h = bgdSize ? SourceBgdHeight : G->FrameHeight(n);
    // At its own size the frame is shifted back by its position, so one placed at [20, 10] is
    // drawn with offsets -20 and -10 and starts at the corner of picTemp. At background size it
    // keeps its place.
    const int32_t offX = bgdSize ? 0 : G->FrameLeft(n), offY = bgdSize ? 0 : G->FrameTop(n);
    if (w < 1 || h < 1)
        return;
    picTemp.Cls();
    SizePictureBoxClient(picTemp, w, h);
    // The area around the frame takes the frame's transparent colour, or white if it has none. At
    // the frame's own size there is no surrounding area to fill.
    if (bgdSize)
        FillRectRGB(picTemp.hDC(), 0, 0, w, h,
                    G->FrameUseTransparentColor(n) ? G->FrameTransparentColor(n) : 0xFFFFFF);
    G->FrameDraw(picTemp.hDC(), n, int16_t(-offX), int16_t(-offY), true, true);
    const int32_t boxW = picDisp.clientWidthPx(), boxH = picDisp.clientHeightPx();
    int32_t fw = 0, fh = 0;
    FitSizeInBox(w, h, boxW, boxH, fw, fh);
    // Half of the spare room goes to the left and top: a picture 100 wide in a box 326 wide starts
    // at 113. A side that fills the box starts at 0.
    const int32_t left = fw < boxW ? (boxW - fw) / 2 : 0, top = fh < boxH ? (boxH - fh) / 2 : 0;
    picDisp.Cls();
    // HALFTONE averages source pixels, which keeps a reduced frame smoother than dropping rows and
    // columns would. SetStretchBltMode returns 0 on failure, and in that case there is no former
    // mode to put back.
    const int previous = gdi::SetStretchBltMode(picDisp.hDC(), gdi::HALFTONE);
    gdi::StretchBlt(picDisp.hDC(), left, top, fw, fh, picTemp.hDC(), 0, 0, w, h, gdi::SRCCOPY);
    if (previous != 0)
        gdi::SetStretchBltMode(picDisp.hDC(), previous);
    picDisp.Refresh();
}

// Loads the chosen frame's palette into PaletteRGB and paints it as 16 rows of 16 cells.
// PaletteRGB and PaletteEntries stay behind for picPalette_MouseMove, so the tooltip describes the
// frame drawn last.
void frmQvGIFaniDataSummary::DrawFramePalette() {
    clsGIF *G = Animation();
    if (!G || cboFrame.ListCount() == 0)
        return;
    const int16_t n = int16_t(cboFrame.ListIndex() + 1);
    std::vector<uint8_t> bytes;
    // The local palette is also taken when the animation has no global one to fall back on.
    if (G->LocalPaletteUsed(n) || !G->GlobalPaletteExists()) {
        PaletteEntries = G->LocalPaletteEntries(n);
        G->getLocalPalette(n, bytes);
    } else {
        PaletteEntries = G->GlobalPaletteEntries();
        G->getGlobalPalette(bytes);
    }
    // Pads a shorter palette with zeros to 256 entries of 4 bytes, so the loop below can read all
    // of them whatever the palette's length.
    bytes.resize(1024, 0);
    // The bytes of an entry lie in the order blue, green, red and an unused fourth; they are
    // stored here as red, green, blue.
    for (size_t k = 0; k < 256; ++k)
        PaletteRGB[k] = {int16_t(bytes[4 * k + 2]), int16_t(bytes[4 * k + 1]), int16_t(bytes[4 * k])};
    const int32_t cw = PaletteCellWidth, ch = PaletteCellHeight;
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t col = 0; col < 16; ++col) {
            const int32_t k = row * 16 + col;
            const int32_t colour = k < PaletteEntries
                                       ? PaletteRGB[size_t(k)][0] + 256 * PaletteRGB[size_t(k)][1] +
                                             65536 * PaletteRGB[size_t(k)][2]
                                       : 0;
            // Each cell is drawn one pixel inside its square, so the black background shows as
            // grid lines. Entries past the palette's end are painted black too; only the tooltip
            // tells them from a real black.
            FillRectRGB(picPalette.hDC(), col * cw + 1, row * ch + 1, col * cw + cw - 1, row * ch + ch - 1,
                        colour);
        }
    picPalette.Refresh();
}

// Turns the pointer's place into a palette index and shows that entry as a tooltip. The size test
// prevents a division by zero if the cells have not been measured.
void frmQvGIFaniDataSummary::picPalette_MouseMove(int16_t, int16_t, float X, float Y) {
    if (Busy || PaletteCellWidth < 1 || PaletteCellHeight < 1 || cboFrame.ListCount() == 0)
        return;
    const int32_t col = int32_t(std::nearbyint(X)) / PaletteCellWidth;
    const int32_t row = int32_t(std::nearbyint(Y)) / PaletteCellHeight;
    // A pointer dragged off the grid gives no entry: only cells 0 to 255 are read.
    if (X < 0 || Y < 0 || col < 0 || col > 15 || row < 0 || row > 15) {
        picPalette.setToolTipText(QString());
        return;
    }
    const int32_t k = row * 16 + col;
    if (k >= PaletteEntries) {
        picPalette.setToolTipText(QStringLiteral("Index  ") + N(k) +
                                  QStringLiteral("     (Outside applicable palette entries) "));
        return;
    }
    const auto &c = PaletteRGB[size_t(k)];
    // The hexadecimal number is the packed colour with red lowest, so it reads blue, green, red
    // and has no leading zeros: RGB(255, 128, 0) appears as h80FF.
    picPalette.setToolTipText(QStringLiteral("Index  ") + N(k) + QStringLiteral("    h") +
                              QString::number(c[0] + 256 * c[1] + 65536 * c[2], 16).toUpper() +
                              QStringLiteral("     RGB(") + N(c[0]) + QStringLiteral(", ") + N(c[1]) +
                              QStringLiteral(", ") + N(c[2]) + QStringLiteral(")"));
}

// Counts the colours only on request, and only in modes 2 and 3; Form_Load disables the button in
// mode 1.
void frmQvGIFaniDataSummary::cmdColorCount_Click() {
    clsGIF *G = Animation();
    if (Busy || !G || G->FramesCount() < 1 || cboFrame.ListCount() == 0)
        return;
    picDisp.SetFocus();
    if (gDialogMode == 2 || gDialogMode == 3)
        ui::MsgBox(QStringLiteral("Color count of current frame:  ") +
                       N(G->FrameColorCount(int16_t(cboFrame.ListIndex() + 1))) + QStringLiteral("   "),
                   ui::vbInformation, kTitle);
}

// Prints the number in its own small bold italic type and puts the former size and styles back, so
// the list goes on as before. The print position is not restored: the caller sets CurrentY after
// the new page and CurrentX before each piece.
void frmQvGIFaniDataSummary::PrintPageNumber(ui::Printer &P, double inTop, int32_t inPage) {
    const double size = P.FontSize();
    const bool italic = P.FontItalic(), bold = P.FontBold();
    P.setFontSize(8);
    P.setFontItalic(true);
    P.setFontBold(true);
    P.setCurrentY(inTop);
    P.setCurrentX(P.ScaleWidth() / 2 - P.TextWidth(N(inPage)));
    P.Print(QStringLiteral("P ") + N(inPage));
    P.setFontSize(size);
    P.setFontItalic(italic);
    P.setFontBold(bold);
}

// Prints the lines as they stand in the list, so it needs no animation. It leaves before the
// hourglass appears if the list is empty, no printer is installed or the user cancels the dialog.
void frmQvGIFaniDataSummary::cmdPrint_Click() {
    if (lisDataSummary.ListCount() == 0)
        return;
    if (QvPrinters::Installed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No printer found \r\n"), ui::vbOKOnly, kTitle);
        return;
    }
    clsQvDialog &d = SummaryDialog();
    if (!d.ShowPrinter(int32_t(hWnd())))
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const std::unique_ptr<ui::Printer> job = QvPrinters::NewJob(&d);
    ui::Printer &P = *job;
    const double pageH = P.ScaleHeight();
    P.Print(QString());
    P.setFontName(QStringLiteral("Arial"));
    P.setFontSize(8);
    P.setFontBold(false);
    P.setCurrentY(1000);
    P.setCurrentX(720);
    P.Print(PrintTitle);
    P.Print(QString());
    P.Print(QString());
    int32_t page = 1;
    static const double steps[7] = {600, 1800, 1000, 2900, 1500, 1150, 1000};
    for (int32_t i = 0; i < lisDataSummary.ListCount(); ++i) {
        // Checked before each line, so that none starts in the last 1000 units of the page. The
        // number goes at pageH - 620, within that strip, and the next page starts again at 1000.
        if (P.CurrentY() > pageH - 1000) {
            PrintPageNumber(P, pageH - 620, page);
            P.NewPage();
            P.setCurrentY(1000);
            ++page;
        }
        const QStringList pieces = lisDataSummary.List(i).split(QLatin1Char('\t'));
        // An entry with fewer than three pieces is not a frame line and is left out.
        if (pieces.size() < 3)
            continue;
        double x = 720;
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            P.setCurrentX(x);
            // The flag is true for the last piece only. The loop sets no CurrentY between entries
            // on a page, so moving down to the next line depends on it.
            P.Print(pieces[k].trimmed(), k == pieces.size() - 1);
            // Each step is the distance to the next column: the first piece stands at 720, the
            // second at 720 + 600 = 1320. A detailed line has eight pieces but the table seven
            // steps, so the index is held at 6.
            x += steps[std::min<qsizetype>(k, 6)];
        }
    }
    P.EndDoc();
    ui::Screen::setMousePointer(ui::vbDefault);
}
