// The rulers along the top and the left of the canvas, in pixels, inches or centimetres at the
// current zoom, each drawn as one strip off screen and copied into its ruler in one block.
#include "viewport/ucViewport.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
constexpr int kRuler = 17;

// Rounds to the nearest whole number; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t CLng(double v) {
    return int32_t(std::nearbyint(v));
}

// Drops the fraction towards zero, which counts whole steps: 2.6 gives 2 and -1.5 gives -1.
int32_t Fix(double v) {
    return int32_t(std::trunc(v));
}
} // namespace

void ucViewport::GetScreenDPI(int32_t &outX, int32_t &outY) const {
    const QScreen *s = QGuiApplication::primaryScreen();
    outX = s ? CLng(s->logicalDotsPerInchX()) : 96;
    outY = s ? CLng(s->logicalDotsPerInchY()) : 96;
}

// With the rulers off this returns before DispMeasureClear, so the measure display is left as it
// is.
void ucViewport::HideRulerMarkers() {
    if (!showRulers_)
        return;
    shpMarkerW.setVisible(false);
    shpMarkerH.setVisible(false);
    DispMeasureClear();
}

// The three boxes are moved before DrawRulers runs, because it copies the strips using the rulers'
// current client sizes. The markers are hidden last.
void ucViewport::LayoutRulers() {
    if (!dispHasPicture_) {
        shpMarkerW.setVisible(false);
        shpMarkerH.setVisible(false);
    }
    if (st_.ScreenDpiX < 1 || st_.ScreenDpiY < 1)
        GetScreenDPI(st_.ScreenDpiX, st_.ScreenDpiY);
    picRulerHor.Move(kRuler, 0, std::max(1, clientWidthPx() - kRuler), kRuler);
    picRulerVer.Move(0, kRuler, kRuler, std::max(1, clientHeightPx() - kRuler));
    picJunctionRulers.Move(0, 0, kRuler, kRuler);
    DrawRulers();
    picRulerHor.setVisible(true);
    picRulerVer.setVisible(true);
    picJunctionRulers.setVisible(true);
    picJunctionRulers.ZOrder(0);
    HideRulerMarkers();
}

void ucViewport::DrawRulers() {
    if (st_.ScreenDpiX < 1 || st_.ScreenDpiY < 1)
        GetScreenDPI(st_.ScreenDpiX, st_.ScreenDpiY);
    // At 80 dpi or less on either axis nothing is computed or drawn: the spacings in the state
    // keep their former values, while LayoutRulers still shows the boxes.
    if (st_.ScreenDpiX <= 80 || st_.ScreenDpiY <= 80)
        return;
    ViewportState &s = st_;
    const int32_t M = magnify_;
    const bool mm = rulerUnit_ == 2 && rulerCmMarkMM_ != 0;
    // Gives distances in image pixels at zoom 1. At 96 dpi inches give 96, 12 and 48; centimetres
    // with millimetre marks give 38, 4 and 20, without them 38, 19 and 19; pixels give 100, 10 and
    // 50.
    auto spacing = [&](int32_t dpi, int32_t &major, int32_t &minor, int32_t &mid) {
        switch (rulerUnit_) {
        case 1:
            major = dpi;
            minor = CLng(dpi / 8.0);
            mid = CLng(dpi / 2.0);
            break;
        case 2:
            major = CLng(dpi / 2.54);
            if (rulerCmMarkMM_ != 0) {
                minor = CLng(major / 10.0);
                // Five minor steps, not half of the major one, so that a mark really falls on it:
                // with steps of 4, a distance of 19 would first be met at 76.
                mid = 5 * minor;
            } else {
                minor = CLng(major / 2.0);
                mid = minor;
            }
            break;
        default:
            major = 100;
            minor = 10;
            mid = 50;
            break;
        }
        // The spacings serve as divisors and loop steps below, so none may be zero.
        major = std::max(1, major);
        minor = std::max(1, minor);
        mid = std::max(1, mid);
    };
    spacing(s.ScreenDpiX, s.RulerMajorX, s.RulerMinorX, s.RulerMidX);
    spacing(s.ScreenDpiY, s.RulerMajorY, s.RulerMinorY, s.RulerMidY);
    // 3: strip lengths.
    const int32_t LX = Fix(double(clientWidthPx()) / (M * 100)) * (M * 100) + M * 200;
    // Whole hundreds of image pixels that fit, plus two more. A height of 500 at zoom 2 gives 2 *
    // 200 + 400 = 800, which leaves 300 spare rows for the upward shift, at most 200 in pixel
    // units.
    const int32_t LY = Fix(double(clientHeightPx()) / (M * 100)) * (M * 100) + M * 200;
    // 4: where the labels start and how far the strips are shifted.
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    if (hasImage()) {
        int32_t x0 = 0, y0 = 0;
        GetVisibleStartInfo(x0, y0);
        x0 = std::abs(x0);
        y0 = std::abs(y0);
        if (rulerUnit_ == 1 || rulerUnit_ == 2) {
            // Inches and centimetres count whole major steps: a start of 250 with a step of 96
            // gives a first label of 2. In pixels the same start gives 200.
            sx = Fix(double(x0) / s.RulerMajorX);
            sy = Fix(double(y0) / s.RulerMajorY);
        } else {
            sx = Fix(x0 / 100.0) * 100;
            sy = Fix(y0 / 100.0) * 100;
        }
        // The strip begins at a major mark, so the part of that step already scrolled away is
        // pushed out of the ruler. A start of 250 in pixel units at zoom 2 gives (50 + 1) * 2 =
        // 102.
        ox = x0 % s.RulerMajorX != 0 ? (x0 % s.RulerMajorX + 1) * M : 0;
        oy = y0 % s.RulerMajorY != 0 ? (y0 % s.RulerMajorY + 1) * M : 0;
    }
    const QString two = QStringLiteral("2");
    // Both strips share picTemp2, so the horizontal one must be in its ruler before the vertical
    // one is prepared.
    auto prepareStrip = [&](int32_t w, int32_t h, int32_t back) {
        picTemp2.setAutoRedraw(true);
        picTemp2.Move(0, 0, w, h);
        picTemp2.setFontName(QStringLiteral("Arial"));
        picTemp2.setFontSize(7);
        picTemp2.setBackColor(back);
        picTemp2.setForeColor(0x808080);
        picTemp2.setPicture(nullptr);
        picTemp2.Cls();
    };
    // 5: the horizontal strip and its marks.
    prepareStrip(LX, 15, picRulerHor.BackColor());
    {
        // At zoom 2 in pixel units there is a mark at each 20 and a long one at each 100. Marks
        // grow from both edges and leave the middle free for the labels.
        const int32_t mv = std::max(1, M * s.RulerMinorX), md = std::max(1, M * s.RulerMidX);
        for (int32_t e = 0; e <= LX - 1; e += mv) {
            if (e % md == 0) {
                picTemp2.Line(e, 0, e, 4);
                picTemp2.Line(e, 11, e, 16);
            } else {
                picTemp2.Line(e, 0, e, 2);
                picTemp2.Line(e, 13, e, 16);
            }
        }
    }
    // 6, 7: the horizontal labels.
    s.RulerMajorViewX = M * s.RulerMajorX;
    // DrawVerticalRulerLabels takes its step from this field, so it has to be set before that
    // call.
    s.RulerMajorViewY = M * s.RulerMajorY;
    picTemp2.setForeColor(0);
    {
        const int32_t ty = CLng((15 - picTemp2.TextHeight(two)) / 2);
        for (int32_t i = 0; i <= LX / s.RulerMajorViewX; ++i) {
            // With millimetre marks the labels follow ten rounded minor steps instead of the major
            // one. At 96 dpi and zoom 1 the first lands on 101.334 / 2.54, rounded to 40, which is
            // 10 * 4 and not 38.
            const int32_t c = mm ? CLng((s.ScreenDpiX + 5.334) * i * M / 2.54) : i * s.RulerMajorViewX;
            const QString text = QString::number(rulerUnit_ == 0 ? sx + i * s.RulerMajorX : sx + i);
            double x = text.size() >= 2 ? c - picTemp2.TextWidth(text) / 2 : c - 1;
            // Keeps a leading single digit inside the strip: its x would be -1 and becomes 0.
            if (i == 0)
                x += 1;
            picTemp2.setCurrentX(x);
            picTemp2.setCurrentY(ty);
            picTemp2.Print(text, false);
        }
    }
    // 8: into the ruler.
    picRulerHor.setAutoRedraw(true);
    picRulerHor.Cls();
    // With a scroll bar the strip is slid left by the scrolled part. Without one it starts at the
    // image's left edge and is cut to the image's width; the ruler itself begins at kRuler, hence
    // the subtraction.
    if (HsbDisp.Visible())
        gdi::BitBlt(picRulerHor.hDC(), -ox, 0, picRulerHor.clientWidthPx() + ox, picRulerHor.clientHeightPx(),
                    picTemp2.hDC(), 0, 0, gdi::SRCCOPY);
    else
        gdi::BitBlt(picRulerHor.hDC(), CLng(picDisp.Left() - kRuler - 1), 0, CLng(picDisp.clientWidthPx()),
                    picRulerHor.clientHeightPx(), picTemp2.hDC(), 0, 0, gdi::SRCCOPY);
    // 9: the vertical strip and its marks.
    prepareStrip(15, LY, picRulerVer.BackColor());
    int32_t from = 0, to = 0;
    {
        const int32_t mv = std::max(1, M * s.RulerMinorY), md = std::max(1, M * s.RulerMidY);
        if (VsbDisp.Visible()) {
            from = 0;
            to = CLng(picTemp2.clientHeightPx() - 1);
        } else {
            // Without a scroll bar the marks are drawn lower in the strip instead of moving the
            // copy: a picDisp top of 57 starts them at row 40.
            from = CLng(picDisp.Top() - kRuler);
            to = CLng(picDisp.clientHeightPx() + 1 + from);
        }
        for (int32_t e = from; e <= to; e += mv) {
            // Counted from the first mark, so the long marks keep step with the image's top edge
            // whatever row that is.
            if ((e - from) % md == 0) {
                picTemp2.Line(0, e, 4, e);
                picTemp2.Line(11, e, 16, e);
            } else {
                picTemp2.Line(0, e, 2, e);
                picTemp2.Line(13, e, 16, e);
            }
        }
    }
    // 10, 11
    picTemp2.setForeColor(0);
    DrawVerticalRulerLabels(picTemp2, sy, from, to);
    picRulerVer.setAutoRedraw(true);
    picRulerVer.Cls();
    gdi::BitBlt(picRulerVer.hDC(), 0, -oy, picRulerVer.clientWidthPx(), picRulerVer.clientHeightPx() + oy,
                picTemp2.hDC(), 0, 0, gdi::SRCCOPY);
    picTemp2.setPicture(nullptr);
    picRulerHor.Refresh();
    picRulerVer.Refresh();
}

// Here s and t are the first and last strip rows to label, and sy is the first label's value.
void ucViewport::DrawVerticalRulerLabels(ui::PictureBox &strip, int32_t sy, int32_t s, int32_t t) {
    const gdi::HDC dc = strip.hDC();
    // The two 900s are tenths of a degree, so the text is turned a quarter and reads upwards. If
    // no font can be made, the marks stay without labels.
    const gdi::HFONT font = gdi::CreateFont(st_.ScreenDpiX <= 100 ? 10 : 13, 0, 900, 900, 400, 0, 0, 0, 0, 0,
                                            0, 0, 0, QStringLiteral("Arial"));
    if (!font)
        return;
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, 0);
    gdi::SIZE two{};
    gdi::GetTextExtentPoint32(dc, QStringLiteral("2"), &two);
    const bool mm = rulerUnit_ == 2 && rulerCmMarkMM_ != 0;
    const int32_t step = std::max(1, st_.RulerMajorViewY);
    int32_t l = 0;
    // The row m decides how many labels there are, while l numbers them and gives their position.
    for (int32_t m = s; m <= t; m += step, ++l) {
        const QString text = QString::number(rulerUnit_ == 0 ? sy + l * st_.RulerMajorY : sy + l);
        gdi::SIZE sz{};
        gdi::GetTextExtentPoint32(dc, text, &sz);
        const double tw = sz.cx;
        // Turned text runs up from its anchor, so half its length is added to centre it: a label
        // 16 long at row 200 is anchored at 208 and ends at 192.
        const int32_t y = mm ? CLng((st_.ScreenDpiY + 5.334) * l * magnify_ / 2.54 + s + tw / 2)
                             : CLng(tw / 2 + s + l * st_.RulerMajorViewY);
        const int32_t x = (strip.clientWidthPx() - two.cx) / 2 - 2;
        gdi::TextOut(dc, x, m == 0 ? y + 2 : y, text);
    }
    // GDI does not delete a font that is still selected, so the former object goes back in first.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
}

void ucViewport::picJunctionRulers_DblClick() {
    NotifyJunctionRulersDblClicked();
}
