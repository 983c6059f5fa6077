// Buttonize: one of three bevel frames painted into the icon's outermost rings on Proceed, every
// painted pixel made opaque, the four outer corners made transparent; for a true-colour icon with
// alpha the painted pixels become fully opaque in the alpha plane too.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"

#include <exception>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kMidGrey = 0x808080, kLightGrey = 0xE0E0E0,
                   kDarkGrey = 0x888488;

// The number of rings pattern 0, 1 or 2 paints.
int ringsOf(int16_t pattern) {
    return pattern == 1 ? 3 : pattern == 2 ? 2 : 1;
}

// The colour of the pixel (x, y) of ring k (distance k from the edge) of a w x h icon.
uint32_t ringColour(int16_t pattern, int k, int x, int y, int w, int h) {
    const int X = w - 1, Y = h - 1;
    const bool top = y == k, bottom = y == Y - k, left = x == k, right = x == X - k;
    if (k == 0) {
        if (pattern == 1)
            return kBlack;
        // Patterns 1 and 3: white top and left, black right and bottom (corners end transparent).
        return (right || bottom) ? kBlack : kWhite;
    }
    if (pattern == 1) {
        // Rings 1 and 2: the top-left corner white, the other three corners mid grey.
        if (top && left)
            return kWhite;
        return (right || bottom) ? kMidGrey : kWhite;
    }
    // Pattern 3, ring 1: the left corners light grey, the right ones dark grey.
    if (right)
        return kDarkGrey;
    if (left)
        return kLightGrey;
    return bottom ? kDarkGrey : kLightGrey;
}

// Calls f(x, y, k) for every pixel of rings 0 .. rings - 1 of a w x h icon.
template <class F> void forRingPixels(int w, int h, int rings, F f) {
    for (int k = 0; k < rings; ++k) {
        const int X = w - 1 - k, Y = h - 1 - k;
        if (k > X || k > Y)
            break;
        for (int y = k; y <= Y; ++y)
            for (int x = k; x <= X; ++x)
                if (y == k || y == Y || x == k || x == X)
                    f(x, y, k);
    }
}

// Paints a pattern's rings into a colour plane and, when given, makes them opaque in a mask.
void paintRings(gdi::HDC img, gdi::HDC msk, int w, int h, int16_t pattern) {
    forRingPixels(w, h, ringsOf(pattern), [&](int x, int y, int k) {
        gdi::SetPixelV(img, x, y, ringColour(pattern, k, x, y, w, h));
        if (msk)
            gdi::SetPixelV(msk, x, y, 0);
    });
}

} // namespace

void frmQvIconEdit::buildButtonizePanel() {
    ui::Frame &f = panelFrame(10);
    cboButtonizePattern.Move(10 * 15, 30 * 15, 60 * 15, 22 * 15);
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &p = picButtonize.Add(i, f);
        p.setScaleMode(ui::vbPixels);
        p.setAutoRedraw(true);
        p.setBorderStyle(0);
        p.setBackColor(kGrey);
        p.Move((20 + 65 * i) * 15, 90 * 15, 32 * 15, 32 * 15);
        SizePictureBoxClient(p, 32, 32);
        p.Cls();
        // A sky-blue face inside the frame, so that the bevel shows.
        p.Line(3, 3, 28, 28, 0xF0C080, ui::Canvas::LineKind::BoxFill);
        paintRings(p.hDC(), gdi::HDC(0), 32, 32, i);
        for (int c : {0, 31})
            for (int r : {0, 31})
                gdi::SetPixelV(p.hDC(), c, r, kGrey);
        p.setPicture(p.Image());
        ui::Label &l = lblButtonize.Add(i, f);
        l.setCaption(QString::number(i + 1));
        l.Move((30 + 65 * i) * 15, 128 * 15, 20 * 15, 16 * 15);
    }
    picButtonize.connect(&ui::Control::Click, [this](int16_t i) { picButtonize_Click(i); });
}

void frmQvIconEdit::picButtonize_Click(int16_t Index) {
    cboButtonizePattern.setListIndex(Index);
}

void frmQvIconEdit::PaintButtonizePattern(int16_t pattern, bool withAlpha) {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int w = r.IconWidth, h = r.IconHeight;
    paintRings(picImage.hDC(), picMask.hDC(), w, h, pattern);
    if (withAlpha) {
        const gdi::HDC a = picAlpha.hDC();
        const bool keepLastCorner = pattern != 1;
        forRingPixels(w, h, ringsOf(pattern), [&](int x, int y, int) {
            if (!(keepLastCorner && x == w - 1 && y == h - 1))
                gdi::SetPixelV(a, x, y, kWhite);
        });
        picAlpha.setPicture(picAlpha.Image());
        AlphaPlaneToArray();
    }
    const uint32_t corner = withAlpha ? kWhite : kBlack;
    for (int x : {0, w - 1})
        for (int y : {0, h - 1}) {
            gdi::SetPixelV(picImage.hDC(), x, y, corner);
            gdi::SetPixelV(picMask.hDC(), x, y, kWhite);
        }
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
}

void frmQvIconEdit::ButtonizeIcon() {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const int16_t pattern = int16_t(cboButtonizePattern.ListIndex());
    if (pattern < 0 || pattern > 2)
        return;
    try {
        PaintButtonizePattern(pattern, r.HasAlpha && r.ColorCount == -1);
        r.Changed = true;
        ComposeIcon();
        MagnifyIcon();
        SaveUndoSnapshot();
        ShowPanel(0);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString(), 0, QString::fromLocal8Bit(e.what()));
    }
}
