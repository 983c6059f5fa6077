// The gradient panel and its renderer: one colour ramp drawn as rotated rows (linear and
// symmetric), concentric outlines (square) or concentric circles round a clicked centre
// (spherical); Proceed fills the icon's unpainted pixels with the chosen preview.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

int clientW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int clientH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// To the nearest integer, an exact half to the even neighbour.
int nearest(double v) {
    return int(std::nearbyint(v));
}

// Packs 0x00BBGGRR and limits each channel at the top only; callers must not pass negative values,
// which would spill into the other channels. The ramps and blends here stay between two colour
// values, so they meet this.
int32_t rgb(int r, int g, int b) {
    return std::min(r, 255) | std::min(g, 255) << 8 | std::min(b, 255) << 16;
}

// Leaves the box w x h pixels in size with no Picture and a cleared drawing surface, ready to be
// drawn on.
void clearTo(ui::PictureBox &b, int w, int h) {
    b.setPicture(nullptr);
    SizePictureBoxClient(b, w, h);
    b.Cls();
}

// The w x h pixels of a picture (0x00BBGGRR, row by row from the top), read in one copy through a
// 32-bit bitmap.
bool readPixels(ui::PictureBox &b, int w, int h, std::vector<uint32_t> &out) {
    clsDIB dib;
    if (!dib.CreateBlankDIB(w, h, 32, 0))
        return false;
    dib.PaintFromPicToDIB(&b, dib, 0, 0, w, h, 0, 0);
    // Declared after dib and so destroyed before it: the view never outlives the bitmap it looks
    // into.
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    gdi::BitmapView layout;
    if (!v.attached() || !gdi::GetBitmapView(dib.DIBhDIB(), layout))
        return false;
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // A bottom-up bitmap stores its last row first, so with h = 32 the top row y = 0 is found
        // at row 31.
        const BGRA *row = v.row(layout.topDown ? y : h - 1 - y);
        uint32_t *o = out.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            o[x] = uint32_t(row[x].r) | uint32_t(row[x].g) << 8 | uint32_t(row[x].b) << 16;
    }
    return true;
}

// Copies the w x h block at (sx, sy) of pixels (0x00BBGGRR, stride pixels a row) to (x, y) of a
// picture in one copy through a 32-bit bitmap.
void writeBlock(ui::PictureBox &b, int x, int y, int w, int h, const std::vector<uint32_t> &pixels,
                int stride, int sx, int sy) {
    // An empty block, or a bitmap that can't be created or mapped, draws nothing and reports
    // nothing. The source block is not checked either: sx + w must stay within stride and sy + h
    // within the rows of pixels.
    if (w <= 0 || h <= 0)
        return;
    clsDIB dib;
    if (!dib.CreateBlankDIB(w, h, 32, 0))
        return;
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    gdi::BitmapView layout;
    if (!v.attached() || !gdi::GetBitmapView(dib.DIBhDIB(), layout))
        return;
    for (int j = 0; j < h; ++j) {
        BGRA *row = v.row(layout.topDown ? j : h - 1 - j);
        const uint32_t *p = pixels.data() + size_t(sy + j) * size_t(stride) + size_t(sx);
        for (int i = 0; i < w; ++i)
            row[i] = BGRA{uint8_t(p[i] >> 16), uint8_t(p[i] >> 8), uint8_t(p[i]), 0};
    }
    // This only paints on the box; the caller still has to turn the drawing into its Picture.
    dib.PaintFromDIBToPic(dib, &b, x, y, w, h, 0, 0);
}

} // namespace

void frmQvIconEdit::buildGradientPanel() {
    ui::Frame &f = panelFrame(11);
    static const char *types[4] = {"Linear", "Symmetric", "Square", "Spherical"};
    // One index ties the panel together: option i shows PicGradient(i), and ApplyGradientPanel
    // picks the preview by the same number.
    for (int16_t i = 0; i <= 3; ++i) {
        ui::OptionButton &o = OptGradType.Add(i, f);
        o.setCaption(QString::fromLatin1(types[i]));
        // As wide as each caption needs beside its indicator.
        static const int lefts[4] = {6, 58, 132, 190}, widths[4] = {51, 72, 56, 68};
        o.Move(lefts[i] * 15, 18 * 15, widths[i] * 15, 18 * 15);
    }
    OptGradType(0).setValue(true);
    for (int16_t i = 5; i <= 6; ++i) {
        ui::Label &l = lblGradient.Add(i, f);
        l.setCaption(QStringLiteral("At") + QString(18, QLatin1Char(' ')) + QChar(0xB0));
        l.Move((10 + 100 * (i - 5)) * 15, 44 * 15, 100 * 15, 16 * 15);
    }
    lblGradient.Add(4, f).setCaption(QStringLiteral("Colors:"));
    lblGradient(4).Move(10 * 15, 72 * 15, 50 * 15, 16 * 15);
    static const char *tips[3] = {"Click for first color", "Click for second color", "Swap 1st & 2nd colors"};
    for (int16_t i = 0; i <= 2; ++i) {
        ui::CommandButton &b = cmdGradientColor.Add(i, f);
        b.setToolTipText(QString::fromLatin1(tips[i]));
        b.Move((60 + 40 * i) * 15, 68 * 15, 34 * 15, 22 * 15);
    }
    cmdGradientColor(0).setBackColor(rgb(0, 192, 192));
    cmdGradientColor(1).setBackColor(rgb(255, 255, 255));
    cmdGradientColor(2).setCaption(QStringLiteral("<>"));
    lblGradient.Add(7, f).setCaption(QStringLiteral("Click on image to change center point"));
    lblGradient(7).Move(10 * 15, 96 * 15, 205 * 15, 16 * 15);
    lblGradientBase.Move(45 * 15, 120 * 15, 134 * 15, 134 * 15);
    for (int16_t i = 0; i <= 3; ++i) {
        ui::PictureBox &p = PicGradient.Add(i, f);
        p.setScaleMode(ui::vbPixels);
        // AutoRedraw keeps what is drawn in the box's Image, which the renderers then take over as
        // its Picture.
        p.setAutoRedraw(true);
        p.setBorderStyle(0);
        p.setBackColor(0xFFFFFF);
        p.setVisible(i == 0);
        p.ZOrder(0);
    }
    // The spherical preview is built from circles one pixel of radius apart; a one-pixel pen can
    // leave uncovered pixels between them, and the wider pen overlaps them.
    PicGradient(3).setDrawWidth(2);
    // The handlers are connected after the initial option and colours are set, so those settings
    // can't run them while the panel is half built.
    OptGradType.connect(&ui::Control::Click, [this](int16_t i) { OptGradType_Click(i); });
    cboGradientAngle.connect(&ui::Control::Click, [this](int16_t i) { cboGradientAngle_Click(i); });
    cmdGradientColor.connect(&ui::Control::Click, [this](int16_t i) { cmdGradientColor_Click(i); });
    PicGradient.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        PicGradient_MouseUp(i, b, s, x, y);
    });
}

// ---- the renderer ---------------------------------------------------------------------------------

void frmQvIconEdit::BuildColorRamp(int32_t colorA, int32_t colorB, int32_t n, std::vector<int32_t> &ramp) {
    // Leaves exactly n entries, or an empty ramp when n is zero or negative; earlier contents are
    // dropped.
    ramp.assign(size_t(std::max(n, 0)), 0);
    if (n < 1)
        return;
    const int rA = colorA & 0xFF, gA = (colorA & 0xFF00) / 256, bA = (colorA & 0xFF0000) / 65536;
    const int rB = colorB & 0xFF, gB = (colorB & 0xFF00) / 256, bB = (colorB & 0xFF0000) / 65536;
    const float sR = float(rB - rA) / float(n), sG = float(gB - gA) / float(n),
                sB = float(bB - bA) / float(n);
    // Entry i - 1 lies i/n of the way from colorA to colorB, so the last entry is colorB but the
    // first is already one step past colorA: a channel going from 0 to 200 with n = 4 gives 50,
    // 100, 150, 200.
    for (int i = 1; i <= n; ++i)
        ramp[size_t(i - 1)] =
            rgb(nearest(double(float(rA) + float(i) * sR)), nearest(double(float(gA) + float(i) * sG)),
                nearest(double(float(bA) + float(i) * sB)));
}

// Measures to the corners one pixel outside the picture, (-1, -1), (W, -1), (W, H) and (-1, H), so
// circles up to this radius cover the corner pixels too. For a 32 x 32 picture and the point (16,
// 16) the farthest is (-1, -1), at about 24.04.
float frmQvIconEdit::FarthestCornerDistance(ui::PictureBox &picture, float x, float y) {
    const double W = clientW(picture), H = clientH(picture);
    const double d1 = std::sqrt((y + 1.0) * (y + 1.0) + (x + 1.0) * (x + 1.0));
    const double d2 = std::sqrt((y + 1.0) * (y + 1.0) + (W - x) * (W - x));
    const double d3 = std::sqrt((H - y) * (H - y) + (W - x) * (W - x));
    const double d4 = std::sqrt((x + 1.0) * (x + 1.0) + (H - y) * (H - y));
    return float(std::max({d1, d2, d3, d4}));
}

// Renders source, turned by angle degrees about its centre, into destination, which is resized to
// fit. It works backwards, looking up a source position for every output pixel, so the result has
// no holes. Source must be neither of the other two boxes, since both lose their Picture before it
// is read. A source without a Picture leaves everything untouched.
void frmQvIconEdit::RotatePictureBox(ui::PictureBox &source, ui::PictureBox &destination,
                                     ui::PictureBox &work, int16_t angle, bool trim, bool antialias,
                                     bool passBackground, int32_t background, bool sourceSizeAsMinimum) {
    if (!source.Picture())
        return;
    work.setPicture(nullptr);
    destination.setPicture(nullptr);
    const int Sw = clientW(source), Sh = clientH(source);
    if (Sw <= 0 || Sh <= 0)
        return;
    // The diagonal is the longest extent at any angle, and 2 is added for rounding: a 32 x 32
    // source gives a 47 x 47 output.
    const int s = nearest(std::sqrt(double(Sw) * Sw + double(Sh) * Sh) + 2);
    SizePictureBoxClient(work, s, s);
    std::vector<uint32_t> src;
    if (!readPixels(source, Sw, Sh, src))
        return;
    auto at = [&](int x, int y) { return src[size_t(y) * size_t(Sw) + size_t(x)]; };
    const uint32_t bg = uint32_t(background) & 0xFFFFFF;
    const int csx = Sw / 2, csy = Sh / 2, cw = s / 2;
    const double theta = angle * 3.14159265359 / 180.0;
    const float cs = float(std::cos(theta)), sn = float(std::sin(theta));
    std::vector<uint32_t> out(size_t(s) * size_t(s), bg);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = float(x - cw), dy = float(y - cw);
            // The inverse rotation about the two centres. At 90 degrees sx follows -dy and sy
            // follows dx, so moving right in the output walks down the source: a ramp running top
            // to bottom comes out running left to right.
            const float sx = cs * dx - sn * dy + float(csx);
            const float sy = sn * dx + cs * dy + float(csy);
            const int ix = nearest(sx), iy = nearest(sy);
            // Output pixels that map outside the source keep the background colour they were
            // filled with.
            if (ix < 0 || ix > Sw - 1 || iy < 0 || iy > Sh - 1)
                continue;
            const uint32_t p = at(ix, iy);
            uint32_t v = p;
            // With passBackground, a source pixel equal to the background is copied as it is and
            // not blended with its neighbours.
            if (!(passBackground && p == bg) && antialias) {
                // ix and iy are the nearest pixel, not the one below, so fx and fy run from -0.5
                // to 0.5.
                const float fx = sx - float(ix), fy = sy - float(iy);
                const bool right = ix + 1 <= Sw - 1, down = iy + 1 <= Sh - 1;
                // At the right and bottom edges the missing neighbour is replaced by the pixel
                // itself, so nothing outside the source is read.
                const uint32_t p1 = right ? at(ix + 1, iy) : p;
                const uint32_t p2 = down ? at(ix, iy + 1) : p;
                const uint32_t p3 = right && down ? at(ix + 1, iy + 1) : p;
                v = 0;
                for (int k = 0; k < 3; ++k) {
                    const int sh = 8 * k;
                    const double c0 = (p >> sh) & 0xFF, c1 = (p1 >> sh) & 0xFF, c2 = (p2 >> sh) & 0xFF,
                                 c3 = (p3 >> sh) & 0xFF;
                    // Blends down each of the two columns first and then across them, rounding at
                    // both stages.
                    const int left = nearest((1.0f - fy) * c0 + fy * c2);
                    const int rgt = nearest((1.0f - fy) * c1 + fy * c3);
                    // A negative fraction gives one side a weight above 1, so the blend can
                    // overshoot: fx = -0.5 with left 255 and right 0 gives about 382, limited to
                    // 255.
                    const int c = std::clamp(nearest((1.0f - fx) * left + fx * rgt), 0, 255);
                    v |= uint32_t(c) << sh;
                }
            }
            out[size_t(y) * size_t(s) + size_t(x)] = v;
        }
    int minX = 0, minY = 0, width = s, height = s, ox = 0, oy = 0;
    if (trim) {
        // The bounds start inverted, smallest at the far edge and largest at 0, so the first pixel
        // that isn't background sets them and later ones only widen them.
        minX = minY = s - 1;
        int maxX = 0, maxY = 0;
        bool any = false;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (out[size_t(y) * size_t(s) + size_t(x)] != bg) {
                    any = true;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (!any) {
            // Nothing but background: the whole work area, centred.
            minX = minY = 0;
            maxX = maxY = s - 1;
        }
        width = std::abs(maxX - minX) + 1;
        height = std::abs(maxY - minY) + 1;
    }
    // A trimmed result smaller than the source is padded to the source's size and centred: 40
    // pixels in a width of 47 start at 4, since 3.5 rounds to the even neighbour.
    if (sourceSizeAsMinimum) {
        if (width < Sw) {
            ox = nearest((Sw - width) / 2.0);
            width = Sw;
        }
        if (height < Sh) {
            oy = nearest((Sh - height) / 2.0);
            height = Sh;
        }
    }
    clearTo(destination, width, height);
    // Limits the copy to what fits in the destination after the offset and to what remains of the
    // output after the trimmed edge, which keeps writeBlock within its source.
    const int cw2 = std::min(width - ox, s - minX), ch2 = std::min(height - oy, s - minY);
    writeBlock(destination, ox, oy, cw2, ch2, out, s, minX, minY);
    destination.setPicture(destination.Image());
    work.setPicture(nullptr);
}

// Draws an unrotated ramp of horizontal rows on a larger square in picTemp, rotates that square
// into picImageTemp and copies its middle to target. Kind 0 is a single ramp; any other kind
// mirrors it about the centre. picTemp, picImageTemp and picAuto are overwritten on the way.
void frmQvIconEdit::DrawAngledGradient(int16_t kind, ui::PictureBox &target, int16_t angle, int32_t colorA,
                                       int32_t colorB) {
    try {
        const int w = clientW(target), h = clientH(target);
        // The side is the target's diagonal plus 2, so the rotated square covers the target at
        // every angle; a square of the target's own size would leave its corners bare.
        const int c = int16_t(nearest(std::sqrt(double(w) * w + double(h) * h) + 2));
        clearTo(picTemp, c, c);
        const int e = clientH(picTemp);
        std::vector<int32_t> ramp;
        auto row = [&](int i, int32_t colour) { picTemp.Line(0, i, e - 1, i, colour); };
        if (kind == 0) {
            BuildColorRamp(colorA, colorB, e, ramp);
            for (int i = 0; i < e; ++i)
                row(i, ramp[size_t(i)]);
        } else {
            // The ramp is made 1.3 times as long as the half it is drawn on, so the middle stops
            // short of colorB. For e = 47, half is 23 and m is 29: rows 0 to 23 take entries 0 to
            // 23, and the centre is 24/29 of the way to colorB.
            const int half = e / 2, m = int(std::floor(1.3 * half));
            BuildColorRamp(colorA, colorB, m, ramp);
            for (int i = 0; i <= half && i <= m - 1; ++i)
                row(i, ramp[size_t(i)]);
            // The second half runs the same entries backwards from the centre row, which is drawn
            // twice in one colour; for e = 47 it ends with entry 0 on row 46.
            int j = half;
            for (int i = half; i <= e - 1; ++i) {
                if (j > m - 1 || j < 0)
                    break;
                row(i, ramp[size_t(j)]);
                --j;
            }
        }
        picTemp.setPicture(picTemp.Image());
        // Keeping the source size as the minimum guarantees a result larger than the target, so
        // the offsets below don't go negative even after trimming.
        RotatePictureBox(picTemp, picImageTemp, picAuto, angle, true, true, true, 0, true);
        const int x0 = nearest((double(clientW(picImageTemp)) - w) / 2.0);
        // Takes the middle of the result. At angle 0 a 32 x 32 target has a 47-row ramp and an
        // offset of 8 (7.5 to even), so it shows rows 8 to 39 and neither end of the ramp.
        const int y0 = nearest((double(clientH(picImageTemp)) - h) / 2.0);
        target.setPicture(nullptr);
        gdi::BitBlt(target.hDC(), 0, 0, w, h, picImageTemp.hDC(), x0, y0, gdi::SRCCOPY);
        target.setPicture(target.Image());
    } catch (const std::exception &) {
        // The preview stays as far as it was drawn.
    }
}

void frmQvIconEdit::DrawSquareGradient(ui::PictureBox &target, int32_t colorA, int32_t colorB) {
    const int w = clientW(target), h = clientH(target);
    // One outline for each pixel from the edge to the middle of the shorter side: 32 x 32 and 48 x
    // 32 both take 16. Targets too small for a single outline are left as they are.
    const int n = w - 1 > h - 1 ? nearest(h / 2.0) : nearest(w / 2.0);
    if (n < 1)
        return;
    std::vector<int32_t> ramp;
    BuildColorRamp(colorA, colorB, n, ramp);
    const int16_t fill = target.FillStyle(), pen = target.DrawWidth();
    // Fill style 1 is transparent, so each box is drawn as an outline and the fill colour set in
    // the loop doesn't show.
    target.setFillStyle(1);
    int left = 0, top = 0, right = w - 1, bottom = h - 1;
    for (int k = 0; k < n; ++k) {
        target.setFillColor(ramp[size_t(k)]);
        // Outlines move inwards by one pixel but are three wide, so each inner one overlaps the
        // last and no gap remains. At 33 x 33 the last of 16 outlines runs from 15 to 17, and its
        // width also covers the centre pixel 16.
        target.setDrawWidth(3);
        target.Line(left, top, right, bottom, ramp[size_t(k)], ui::Canvas::LineKind::Box);
        ++left;
        ++top;
        --right;
        --bottom;
    }
    target.setDrawWidth(1);
    target.setFillStyle(fill);
    (void)pen;
    target.setPicture(target.Image());
}

// Redraws the spherical preview round the given point, for a left click on it and also when
// RedrawGradientPreviews calls it directly; other previews and buttons are ignored. The first
// colour is at the centre and the second is reached at the farthest corner.
void frmQvIconEdit::PicGradient_MouseUp(int16_t Index, int16_t Button, int16_t, float X, float Y) {
    if (Index != 3 || Button != 1)
        return;
    ui::PictureBox &p = PicGradient(3);
    const float r = FarthestCornerDistance(p, X, Y);
    const int n = nearest(r);
    std::vector<int32_t> ramp;
    BuildColorRamp(cmdGradientColor(0).BackColor(), cmdGradientColor(1).BackColor(), n, ramp);
    p.setPicture(nullptr);
    p.Cls();
    // The radii run from 0 to n - 1, one for each ramp entry; nothing is drawn when n is 0.
    for (int k = 0; k < n; ++k)
        p.Circle(X, Y, k, ramp[size_t(k)]);
    p.setPicture(p.Image());
}

// ---- the panel ------------------------------------------------------------------------------------

void frmQvIconEdit::OpenGradientPanel() {
    // Panel 11 must already be the shown one, because cboGradientAngle_Click draws nothing
    // otherwise and the linear and symmetric previews would stay blank after being cleared here.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int w = r.IconWidth, h = r.IconHeight;
    for (int16_t i = 0; i <= 3; ++i)
        PicGradient(i).setVisible(false);
    for (int16_t i = 0; i <= 3; ++i) {
        ui::PictureBox &p = PicGradient(i);
        p.setPicture(nullptr);
        p.setWidth(double(w) * SampleScaleX);
        p.setHeight(double(h) * SampleScaleY);
        p.setScaleMode(ui::vbPixels);
        // Centres each preview on the base label, which has to follow the resizing since the size
        // depends on the current icon.
        p.Move(lblGradientBase.Left() + (lblGradientBase.Width() - p.Width()) / 2,
               lblGradientBase.Top() + (lblGradientBase.Height() - p.Height()) / 2);
    }
    for (int16_t i = 0; i <= 3; ++i)
        PicGradient(i).setVisible(true);
    RedrawGradientPreviews();
    PanelBusy = true;
    OptGradType(0).setValue(true);
    PanelBusy = false;
    // Called directly and not left to setValue: the loop above made all four previews visible, and
    // this leaves only the linear one showing.
    OptGradType_Click(0);
}

void frmQvIconEdit::RedrawGradientPreviews() {
    const bool busy = PanelBusy;
    // cboGradientAngle_Click returns at once while PanelBusy is set, so the flag is lowered for
    // these two calls and then given back the value it had on entry.
    PanelBusy = false;
    cboGradientAngle_Click(0);
    cboGradientAngle_Click(1);
    PanelBusy = busy;
    DrawSquareGradient(PicGradient(2), cmdGradientColor(0).BackColor(), cmdGradientColor(1).BackColor());
    // Acts as a left click in the middle, so redrawing after a colour change moves a centre the
    // user had clicked back to the middle.
    PicGradient_MouseUp(3, 1, 0, float(PicGradient(3).ScaleWidth() / 2),
                        float(PicGradient(3).ScaleHeight() / 2));
}

void frmQvIconEdit::OptGradType_Click(int16_t Index) {
    for (int16_t i = 0; i <= 3; ++i)
        PicGradient(i).setVisible(i == Index);
}

void frmQvIconEdit::cboGradientAngle_Click(int16_t Index) {
    // PanelBusy lets code change the angle boxes without a redraw, and the panel test ignores
    // events raised while another panel is shown.
    if (PanelBusy || ShownPanel() != 11)
        return;
    // A text that isn't a number counts as 0 degrees. The box index is also the gradient kind and
    // the preview drawn: 0 linear, 1 symmetric.
    const int16_t angle = int16_t(nearest(cboGradientAngle(Index).Text().toDouble()));
    DrawAngledGradient(Index, PicGradient(Index), angle, cmdGradientColor(0).BackColor(),
                       cmdGradientColor(1).BackColor());
    PicGradient(Index).Refresh();
}

void frmQvIconEdit::cmdGradientColor_Click(int16_t Index) {
    // Button 2 swaps the two colours; the others ask for a new one. Both paths then redraw all
    // four previews, since every one of them depends on both colours.
    if (Index == 2) {
        const int32_t a = cmdGradientColor(0).BackColor();
        cmdGradientColor(0).setBackColor(cmdGradientColor(1).BackColor());
        cmdGradientColor(1).setBackColor(a);
    } else {
        if (!gDialog)
            return;
        int32_t start = 0;
        const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), start, true, 0);
        // A negative result means no colour was chosen, so the old one stays and no redraw is
        // needed.
        if (chosen < 0)
            return;
        cmdGradientColor(Index).setBackColor(chosen);
    }
    RedrawGradientPreviews();
}

void frmQvIconEdit::ApplyGradientPanel() {
    const IconContainer &r0 = Containers[size_t(CurrentContainer)];
    const int w = r0.IconWidth, h = r0.IconHeight;
    // picTemp still holds the oversized ramp square from DrawAngledGradient, so it is brought to
    // the icon's size before the preview is copied in.
    clearTo(picTemp, w, h);
    // With none of the first three options set, the spherical preview is taken.
    const int16_t chosen = OptGradType(0).Value()   ? 0
                           : OptGradType(1).Value() ? 1
                           : OptGradType(2).Value() ? 2
                                                    : 3;
    CopyPictureBoxImage(PicGradient(chosen), picTemp);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // The alpha plane takes part only when it matches the icon's size; otherwise the icon is
    // handled by its mask alone and the plane is left untouched.
    const bool withAlpha = r.HasAlpha && clientW(picAlpha) == w && clientH(picAlpha) == h;
    const gdi::HDC img = picImage.hDC(), msk = picMask.hDC(), grad = picTemp.hDC(), alp = picAlpha.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t g = int32_t(gdi::GetPixel(grad, x, y) & 0xFFFFFF);
            // A white mask pixel is transparent and takes the gradient colour outright; the
            // remaining pixels change only if they are partly transparent.
            if ((gdi::GetPixel(msk, x, y) & 0xFFFFFF) == 0xFFFFFF) {
                gdi::SetPixelV(img, x, y, uint32_t(g));
                continue;
            }
            if (!withAlpha)
                continue;
            const int32_t a = int32_t(gdi::GetPixel(alp, x, y) & 0xFFFFFF);
            // Alpha 0 and full alpha leave the image pixel as it is; only values in between are
            // blended.
            if (a == 0 || a == 0xFFFFFF)
                continue;
            int32_t ar, ag, ab, gr, gg, gb, ir, ig, ib;
            SplitRGB(a, ar, ag, ab);
            SplitRGB(g, gr, gg, gb);
            SplitRGB(int32_t(gdi::GetPixel(img, x, y) & 0xFFFFFF), ir, ig, ib);
            // The red byte of the alpha plane gives the opacity of the icon over the gradient.
            // Alpha 51 is 0.2, so a gradient value of 200 under an image value of 100 gives 160 +
            // 20 = 180.
            const double o = ar / 255.0;
            gdi::SetPixelV(img, x, y,
                           uint32_t(rgb(nearest(gr * (1 - o) + ir * o), nearest(gg * (1 - o) + ig * o),
                                        nearest(gb * (1 - o) + ib * o))));
        }
    picImage.setPicture(picImage.Image());
    // Every transparent pixel now has a gradient colour, so the whole mask turns black, meaning
    // opaque. This must follow the loop, which still reads the old mask.
    picMask.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMask.setPicture(picMask.Image());
    r.Changed = true;
    ComposeIcon();
    MagnifyIcon();
    ShowPanel(0);
    if (withAlpha) {
        // The translucency has been worked into the colours, so the plane becomes fully opaque;
        // with the old alpha left in place, the blended pixels would still be partly see-through.
        picAlpha.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        picAlpha.setPicture(picAlpha.Image());
        AlphaPlaneToArray();
        r.AlphaReplaced = true;
        UpdateToolbarState();
    }
    // Comes last so that the image, the mask and the alpha plane have all reached their new state.
    SaveUndoSnapshot();
}
