// The palette window.
#include "dialogs/colour/frmQvPalette.h"

#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

// Shows the 256-colour palette of the active image as a grid of 8 by 32 cells, with a tooltip for
// the cell under the pointer. Form_Load settles the cell size, Form_Activate fills mColorTable
// from a copy of the image, and DrawPaletteGrid paints it and sets the scale that
// picPalette_MouseMove counts in. The table holds four bytes an entry, blue first, and both
// drawing and tooltip depend on that layout.
frmQvPalette::frmQvPalette()
    : ui::Form(QStringLiteral("frmQvPalette")), picPalette(*this, QStringLiteral("picPalette")),
      cmdExit(*this, QStringLiteral("cmdExit")) {
    setCaption(QStringLiteral("Palette"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setWidth(3330);
    setHeight(6570);
    picPalette.Move(180, 180, 2865, 5175);
    picPalette.setAppearance(0); // a one-pixel border around whole cells
    picPalette.setBackColor(0xC0C0C0);
    picPalette.setAutoRedraw(true);
    cmdExit.Move(1020, 5520, 1215, 405);
    cmdExit.setCaption(QStringLiteral("O K"));
    setCancelButton(&cmdExit);
    cmdExit.Click.connect([this] { cmdExit_Click(); });
    picPalette.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picPalette_MouseMove(b, s, x, y); });
}

void frmQvPalette::Form_Load() {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    const int32_t innerW = int32_t(picPalette.ScaleWidth() / tx),
                  innerH = int32_t(picPalette.ScaleHeight() / ty);
    // Whole pixels only: an inner width of 189 gives cells of 23, and the box shrinks to 8 * 23 +
    // 2 = 186, the 2 being its border.
    mCellWidth = innerW / 8;
    mCellHeight = innerH / 32;
    picPalette.setWidth((8 * mCellWidth + 2) * tx);
    picPalette.setHeight((32 * mCellHeight + 2) * ty);
}

void frmQvPalette::Form_Activate() {
    IDialogImageHost *host = ActiveImageHost();
    if (!host)
        return;
    clsDIB &image = host->HostImage().Viewport.DIB;
    clsDIB copy;
    clsPal pal;
    // The palette is worked out on a 32-bit copy, so the image in the viewport is not touched.
    if (image.DIBhDIB() && copy.CreateBlankDIB(image.DIBWidth(), image.DIBHeight(), 32, 0xFFFFFF, false)) {
        copy.PaintFromDIBtoDIB(image, copy);
        pal.CreatePalette256(copy);
    }
    mColorsUsed = pal.MaxCount();
    if (mColorsUsed <= 0 || mColorsUsed > 256) {
        ui::MsgBox(QStringLiteral("Failed to obtain color palette for current image"), ui::vbOKOnly,
                   QStringLiteral("Quillora"));
        Unload();
        return;
    }
    // Room for 256 entries of four bytes however few the image uses, since DrawPaletteGrid refuses
    // a table of another length.
    mColorTable.assign(1024, 0);
    pal.GetPaletteFromPAL(mColorTable);
    pal.ClearUp();
    copy.ClearUp();
    DrawPaletteGrid();
}

void frmQvPalette::DrawPaletteGrid() {
    // Mouse positions now arrive in cells, while the drawing through the device context below
    // still counts in pixels.
    picPalette.Scale(0, 0, 8, 32);
    if (std::nearbyint(double(mColorTable.size()) / 4.0) != 256) {
        ui::MsgBox(QStringLiteral("Failed to obtain the color palette."), ui::vbOKOnly);
        Unload();
        return;
    }
    picPalette.Cls();
    const gdi::HDC dc = picPalette.hDC();
    for (int32_t r = 0; r < 32; ++r) {
        const int32_t y = r * mCellHeight;
        for (int32_t c = 0; c < 8; ++c) {
            const int32_t x = c * mCellWidth, j = 8 * r + c;
            // Turns the table's blue, green, red into a COLORREF with red lowest. Row 2, column 3
            // is entry 19, at bytes 76 to 78.
            const gdi::COLORREF color = gdi::COLORREF(mColorTable[size_t(4 * j + 2)]) |
                                        gdi::COLORREF(mColorTable[size_t(4 * j + 1)]) << 8 |
                                        gdi::COLORREF(mColorTable[size_t(4 * j)]) << 16;
            const gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
            // FillRect leaves out the right and bottom edges, so a cell 23 wide is filled for 21
            // pixels and neighbours stay two apart.
            gdi::FillRect(dc, gdi::RECT{x + 1, y + 1, x + mCellWidth - 1, y + mCellHeight - 1}, brush);
            // One brush is made per cell, and without this 256 GDI objects would be left behind at
            // each drawing.
            gdi::DeleteObject(brush);
        }
    }
    picPalette.Refresh();
}

void frmQvPalette::picPalette_MouseMove(int16_t, int16_t, float X, float Y) {
    // Cutting off the fractions gives the cell: X 3.7 and Y 2.2 make 3 + 8 * 2 = 19.
    const int32_t p = int32_t(X) + 8 * int32_t(Y);
    int32_t red = 0, green = 0, blue = 0;
    if (p >= 0 && size_t(4 * p + 2) < mColorTable.size()) {
        blue = mColorTable[size_t(4 * p)];
        green = mColorTable[size_t(4 * p + 1)];
        red = mColorTable[size_t(4 * p + 2)];
    }
    // Red is the low byte, so the hex text reads blue, green, red without leading zeros: red 255,
    // green 128, blue 0 gives h80FF.
    const int32_t v = red + 256 * green + 65536 * blue;
    if (p < mColorsUsed)
        picPalette.setToolTipText(QStringLiteral("Pos: ") + QString::number(p) + QStringLiteral("    h") +
                                  QString::number(v, 16).toUpper() + QStringLiteral("    RGB(") +
                                  QString::number(red) + QStringLiteral(", ") + QString::number(green) +
                                  QStringLiteral(", ") + QString::number(blue) + QStringLiteral(") "));
    else
        picPalette.setToolTipText(QStringLiteral("Pos: ") + QString::number(p) +
                                  QStringLiteral("    (Outside range of colors used)"));
}

void frmQvPalette::cmdExit_Click() {
    Unload();
}

void frmQvPalette::Form_Unload(int16_t &) {
    // With one byte left, a late mouse move fails its bounds check and a redraw fails the
    // 256-entry check.
    mColorTable.assign(1, 0);
}
