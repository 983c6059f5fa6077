// Shift image: the whole icon moved by single pixels in eight directions from the arrow pad, live
// in the editing planes, each shift drawn afresh from the copies taken at opening so that nothing
// pushed over an edge is lost; an icon pushed out almost completely comes back from the opposite
// side. Restore brings back the icon of the opening (colour, mask and alpha); closing the panel
// commits the result to the container.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCell = 30; // pad cell in pixels

// Pixels are indexed y * w + x, row by row, and RedrawShiftedIcon reads them back the same way.
std::vector<uint32_t> planePixels(ui::PictureBox &b, int w, int h) {
    std::vector<uint32_t> v(size_t(w) * size_t(h));
    const gdi::HDC dc = b.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[size_t(y) * size_t(w) + size_t(x)] = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    return v;
}

// The arrow pad with arrow k (1..8, clockwise from the top left; 0 none) highlighted, drawn into b.
void drawPad(ui::PictureBox &b, int k) {
    const int side = 3 * kCell;
    SizePictureBoxClient(b, side, side);
    b.setPicture(nullptr);
    b.Line(0, 0, side - 1, side - 1, 0xE0E0E0, ui::Canvas::LineKind::BoxFill);
    // Cell (column, row) of each arrow and its direction.
    static const int cells[9][4] = {{1, 1, 0, 0}, {0, 0, -1, -1}, {1, 0, 0, -1}, {2, 0, 1, -1}, {2, 1, 1, 0},
                                    {2, 2, 1, 1}, {1, 2, 0, 1},   {0, 2, -1, 1}, {0, 1, -1, 0}};
    // Row 0 of the table just fills the place of "none": the loop starts at 1, and k = 0 matches
    // no arrow, which gives the pad without a highlight.
    for (int a = 1; a <= 8; ++a) {
        const int cx = cells[a][0] * kCell, cy = cells[a][1] * kCell;
        if (a == k)
            b.Line(cx + 1, cy + 1, cx + kCell - 2, cy + kCell - 2, 0xFFC080, ui::Canvas::LineKind::BoxFill);
        b.Line(cx, cy, cx + kCell - 1, cy + kCell - 1, 0x808080, ui::Canvas::LineKind::Box);
        // The arrow: a shaft from the cell's middle towards its direction and a head of two strokes.
        const int mx = cx + kCell / 2, my = cy + kCell / 2, dx = cells[a][2], dy = cells[a][3];
        const int tx = mx + dx * 10, ty = my + dy * 10;
        const int32_t ink = a == k ? 0x800000 : 0x000000;
        b.Line(mx - dx * 8, my - dy * 8, tx, ty, ink);
        // The head's strokes go back from the tip, turned 45 degrees each way.
        const int hx1 = dx - dy, hy1 = dy + dx, hx2 = dx + dy, hy2 = dy - dx;
        // Reducing to a sign is needed for diagonals, where the turned direction has a component
        // of 2. Arrow 4 gets head strokes from (85, 45) to (80, 40) and (80, 50); arrow 5, with
        // its tip at (85, 85), gets them to (85, 80) and (80, 85).
        auto unit = [](int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
        b.Line(tx, ty, tx - unit(hx1) * 5, ty - unit(hy1) * 5, ink);
        b.Line(tx, ty, tx - unit(hx2) * 5, ty - unit(hy2) * 5, ink);
    }
    b.setPicture(b.Image());
}

} // namespace

void frmQvIconEdit::buildShiftPanel() {
    ui::Frame &f = panelFrame(16);
    ui::Label &l0 = lblShift.Add(0, f);
    l0.setCaption(QStringLiteral("Click any of the 8 directional arrows to shift image"));
    l0.setWordWrap(true);
    l0.Move(10 * 15, 24 * 15, 205 * 15, 32 * 15);
    ui::Label &l1 = lblShift.Add(1, f);
    l1.setCaption(QStringLiteral("(Changes will be committed on Close)"));
    l1.setWordWrap(true);
    l1.Move(10 * 15, 230 * 15, 205 * 15, 32 * 15);
    // One picture is drawn in advance for each highlight and kept in a hidden holder, so moving
    // the mouse merely swaps pictures. The holder index must stay equal to the number ShiftArrowAt
    // returns, with 0 for no arrow.
    for (int16_t k = 0; k <= 8; ++k) {
        drawPad(picAuto, k);
        ui::Image &holder = imgShiftDir.Add(k, f);
        holder.setPicture(picAuto.Image());
        holder.setVisible(false);
    }
    picAuto.setPicture(nullptr);
    imgShiftDirBase.Move(67 * 15, 90 * 15, 3 * kCell * 15, 3 * kCell * 15);
    imgShiftDirBase.setPicture(imgShiftDir(0).Picture());
    cmdShiftRestore.setCaption(QStringLiteral("Restore"));
    cmdShiftRestore.Move(70 * 15, 195 * 15, 85 * 15, 24 * 15);
    imgShiftDirBase.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { imgShiftDirBase_MouseMove(b, s, x, y); });
    imgShiftDirBase.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { imgShiftDirBase_MouseUp(b, s, x, y); });
    cmdShiftRestore.Click.connect([this] { cmdShiftRestore_Click(); });
    fraPanel.connect(&ui::Control::MouseMove, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        fraPanel_MouseMove(i, b, s, x, y);
    });
}

// Sets the starting point of a run of shifts and must come before the first one. The Region copies
// and picTemp are what RedrawShiftedIcon draws from, the Snap copies are what Restore returns to.
// Nothing else may draw into these boxes while shifting goes on.
void frmQvIconEdit::BeginShiftImage() {
    MatchPictureBoxSize(picImage, picImageRegion);
    CopyPictureBoxImage(picImage, picImageRegion);
    MatchPictureBoxSize(picMask, picMaskRegion);
    CopyPictureBoxImage(picMask, picMaskRegion);
    if (Containers[size_t(CurrentContainer)].HasAlpha) {
        MatchPictureBoxSize(picAlpha, picTemp);
        CopyPictureBoxImage(picAlpha, picTemp);
    }
    MatchPictureBoxSize(picImage, picImageSnap);
    CopyPictureBoxImage(picImage, picImageSnap);
    MatchPictureBoxSize(picMask, picMaskSnap);
    CopyPictureBoxImage(picMask, picMaskSnap);
    // The offsets count from the copies just taken, so they have to return to zero with them.
    ShiftOffsetX = 0;
    ShiftOffsetY = 0;
}

// Splits the pad into thirds and returns the arrow number, or 0 for the middle. With a width of
// 1350 the borders lie at 450 and 900, so (1000, 100) is arrow 3. Points exactly on a border go to
// a corner cell where they touch one; those along the middle cell give 0.
int16_t frmQvIconEdit::ShiftArrowAt(float x, float y) {
    const float t = float(imgShiftDirBase.Width()) / 3.0f, t2 = 2.0f * t;
    if (x <= t && y <= t)
        return 1;
    if (t < x && x < t2 && y < t)
        return 2;
    if (x >= t2 && y <= t)
        return 3;
    if (x > t2 && t < y && y < t2)
        return 4;
    if (x >= t2 && y >= t2)
        return 5;
    if (t < x && x < t2 && y > t2)
        return 6;
    if (x <= t && y >= t2)
        return 7;
    if (x < t && t < y && y < t2)
        return 8;
    return 0;
}

void frmQvIconEdit::imgShiftDirBase_MouseMove(int16_t, int16_t, float X, float Y) {
    imgShiftDirBase.setPicture(imgShiftDir(ShiftArrowAt(X, Y)).Picture());
}

// Takes the highlight off once the pointer has left the pad for the frame round it. The handler is
// connected for the whole frame array, hence the test for this panel's index.
void frmQvIconEdit::fraPanel_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    if (Index == 16)
        imgShiftDirBase.setPicture(imgShiftDir(0).Picture());
}

void frmQvIconEdit::imgShiftDirBase_MouseUp(int16_t, int16_t, float X, float Y) {
    imgShiftDirBase.setPicture(imgShiftDir(0).Picture());
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // Without an icon in the editing area there is nothing to move, so this leaves before the
    // offsets or the Changed mark are touched.
    if (!r.InEditingArea) {
        DeselectAllTools();
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    const int W = r.IconWidth, H = r.IconHeight;
    // An offset names the source pixel that lands at 0, so a larger ox moves the picture left and
    // a larger oy moves it up. Within -(W - 1)..W - 1 and -(H - 1)..H - 1 at least one row and
    // column remain visible.
    int ox = int(ShiftOffsetX), oy = int(ShiftOffsetY);
    switch (ShiftArrowAt(X, Y)) {
    case 1:
        // The wrap waits until both axes are at their limit; until then the one that got there
        // first stands still while the other goes on.
        if (oy >= H - 1 && ox >= W - 1)
            oy = -H, ox = -W;
        if (oy < H - 1)
            ++oy;
        if (ox < W - 1)
            ++ox;
        break;
    case 2:
        // With H = 32, oy = 31 shows just the last source row, at the top. The next step sets -32
        // and counts up to -31, which shows the first source row at the bottom. The sideways
        // offset is kept.
        if (oy >= H - 1)
            oy = -H;
        ++oy;
        break;
    case 3:
        if (oy >= H - 1)
            oy = -H, ox = W;
        if (oy < H - 1)
            ++oy;
        if (ox > 1 - W)
            --ox;
        break;
    case 4:
        if (ox <= 1 - W)
            ox = W;
        --ox;
        break;
    case 5:
        // The mirror of case 1: W and H lie one step outside the range, and the decrements below
        // bring them to W - 1 and H - 1.
        if (oy <= 1 - H && ox <= 1 - W)
            oy = H, ox = W;
        if (oy > 1 - H)
            --oy;
        if (ox > 1 - W)
            --ox;
        break;
    case 6:
        if (oy <= 1 - H)
            oy = H;
        --oy;
        break;
    case 7:
        if (ox >= W - 1)
            oy = H, ox = -W;
        if (oy > 1 - H)
            --oy;
        if (ox < W - 1)
            ++ox;
        break;
    case 8:
        if (ox >= W - 1)
            ox = -W;
        ++ox;
        break;
    default:
        break;
    }
    ShiftOffsetX = float(ox);
    ShiftOffsetY = float(oy);
    RedrawShiftedIcon();
    r.Changed = true;
}

// Draws from the copies at the total offset rather than moving the current planes by one step,
// which is why pixels pushed out earlier can return.
void frmQvIconEdit::RedrawShiftedIcon() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int W = r.IconWidth, H = r.IconHeight, ox = int(ShiftOffsetX), oy = int(ShiftOffsetY);
    const std::vector<uint32_t> colour = planePixels(picImageRegion, W, H),
                                mask = planePixels(picMaskRegion, W, H);
    picImage.setPicture(nullptr);
    picMask.setPicture(nullptr);
    // Both planes are first filled as plain transparent, so the strip the picture has moved away
    // from is empty.
    picImage.Line(0, 0, W - 1, H - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMask.Line(0, 0, W - 1, H - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
    // Source pixel (i, j) of the copies goes to (i - ox, j - oy); only pairs inside the icon count.
    auto each = [&](auto f) {
        // Starting at the offset skips pixels that would land left of or above the icon. The test
        // below catches the far side when an offset is negative: with ox = -3 and W = 32, column
        // 29 would go to 32 and is dropped.
        for (int i = std::max(ox, 0); i <= W - 1; ++i)
            for (int j = std::max(oy, 0); j <= H - 1; ++j) {
                const int tx = i - ox, ty = j - oy;
                if (tx >= 0 && tx < W && ty >= 0 && ty < H)
                    f(i, j, tx, ty);
            }
    };
    const gdi::HDC img = picImage.hDC(), msk = picMask.hDC();
    each([&](int i, int j, int tx, int ty) {
        const uint32_t c = colour[size_t(j) * size_t(W) + size_t(i)],
                       m = mask[size_t(j) * size_t(W) + size_t(i)];
        // Plain transparent pixels are what the fill has already left. Opaque black has a mask of
        // 0 and is still drawn.
        if (c == 0 && m != 0)
            return;
        gdi::SetPixelV(img, tx, ty, c);
        gdi::SetPixelV(msk, tx, ty, 0);
    });
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    ComposeIcon();
    MagnifyIcon();
    if (r.HasAlpha) {
        // Read from picTemp, the copy BeginShiftImage made, so the alpha moves by the same total
        // offset as the colour and the mask.
        const std::vector<uint32_t> alpha = planePixels(picTemp, W, H);
        picAlpha.setPicture(nullptr);
        picAlpha.Line(0, 0, W - 1, H - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        const gdi::HDC a = picAlpha.hDC();
        each([&](int i, int j, int tx, int ty) {
            const uint32_t v = alpha[size_t(j) * size_t(W) + size_t(i)];
            if (v != 0)
                gdi::SetPixelV(a, tx, ty, v);
        });
        picAlpha.setPicture(picAlpha.Image());
        // Has to follow the redrawing of picAlpha, as it works from the finished plane.
        AlphaPlaneToArray();
    }
}

void frmQvIconEdit::cmdShiftRestore_Click() {
    CopyPictureBoxImage(picImageSnap, picImage);
    CopyPictureBoxImage(picMaskSnap, picMask);
    // The alpha of the opening comes back with the colour and the mask: picTemp still holds the
    // copy the shifts were drawn from.
    if (Containers[size_t(CurrentContainer)].HasAlpha && picTemp.ScaleWidth() == picAlpha.ScaleWidth() &&
        picTemp.ScaleHeight() == picAlpha.ScaleHeight()) {
        CopyPictureBoxImage(picTemp, picAlpha);
        AlphaPlaneToArray();
    }
    ComposeIcon();
    MagnifyIcon();
    // Starts afresh from the restored planes. Without this the old offsets would live on: after
    // three clicks on arrow 8 and a restore, the next click would shift by 4 instead of 1.
    BeginShiftImage();
}
