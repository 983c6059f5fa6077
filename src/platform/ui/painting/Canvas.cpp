/*
 * Draws lines, boxes, ellipses, pictures and text, given in the caller's units, into 32-bit GDI
 * bitmaps that a QImage over the same memory opens to Qt and Raster too. persistent_ holds the
 * lasting picture and screen_ a temporary layer copied from it; target() picks persistent_ while
 * autoRedraw_ is on, else screen_. Two copies are put off until needed: pending_ is a part of
 * another bitmap not yet taken into persistent_, and screenPending_ marks a screen layer to be
 * refilled. The non-const target() carries out both, in that order, so drawing must get its
 * surface there. Shapes go through pxX, pxY and ipx to pixels, are gathered in a Raster::Coverage
 * and laid down by Raster::Apply; changed() then asks the widget to repaint.
 */
#include "platform/ui/painting/Canvas.h"

#include "platform/sys/Numbers.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/painting/CanvasWidget.h"
#include "platform/ui/painting/Pictures.h"
#include "platform/ui/painting/Raster.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <numbers>

namespace ui {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An inch is 0.0254 m, so 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780. Without an
// application or a screen 96 dpi is assumed.
int dotsPerMeter(bool horizontal) {
    double dpi = 96.0;
    if (qGuiApp)
        if (const QScreen *s = QGuiApplication::primaryScreen())
            dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return int(std::lround(dpi / 0.0254));
}

// Brings an angle into 0 up to 2 pi. fmod keeps the sign of its argument, so a negative rest is
// lifted by one turn: -pi/2 becomes 3 pi/2.
double normAngle(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}
// Takes angles already normalised. An arc whose start is greater than its end runs through angle
// 0: from 5.5 to 0.5 it holds 6.0 and 0.2, but not 3.0.
bool inArc(double a, double s, double e) {
    if (s <= e)
        return a >= s && a <= e;
    return a >= s || a <= e;
}
// Whole pixels of a coordinate, kept within a range that no drawing loop or rectangle overflows.
int ipx(double v) {
    // NaN and the infinities become 0 before the clamp, which would let a NaN through.
    if (!std::isfinite(v))
        return 0;
    return num::CLng(std::clamp(v, -16777216.0, 16777216.0));
}
// The pair \r\n stands first in the pattern, so that it counts as one break and not two. Empty
// text gives one empty line, and a break at the end gives an empty last line; Print and TextHeight
// count on both.
QStringList linesOf(const QString &text) {
    static const QRegularExpression re(QStringLiteral("\r\n|\n|\r"));
    return text.split(re);
}
} // namespace

// A surface of one pixel stands from the start, so that drawing and font metrics have an image
// before a widget gives the canvas its size.
Canvas::Canvas() {
    makeSurface(persistent_, 1, 1);
}

Canvas::~Canvas() {
    // The widget is detached while the surfaces still exist, since it shows images that lie in
    // their memory.
    if (widget_)
        widget_->detach();
    freeSurface(screen_);
    freeSurface(persistent_);
}

CanvasWidget *Canvas::canvasWidget() const {
    return widget_;
}

// The canvas takes the size of its new widget at once. With null it keeps its surfaces and their
// last size.
void Canvas::setCanvasWidget(CanvasWidget *w) {
    widget_ = w;
    if (w)
        resizeSurface(w->width(), w->height());
}

// ---- surfaces -----------------------------------------------------------------------------------
bool Canvas::makeSurface(Surface &s, int w, int h) {
    // Gives S a new bitmap of at least 1 x 1 pixel, with undefined content as far as callers are
    // concerned: they fill it. When the bitmap cannot be made, S keeps the bitmap, bits and size
    // it had. The context is made once and kept for later sizes.
    w = std::max(1, w);
    h = std::max(1, h);
    if (!s.dc)
        s.dc = gdi::CreateCompatibleDC(0);
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, so that row y starts at bits + y * w * 4,
    // as the QImage and the copying loops expect.
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(s.dc, bmi, gdi::DIB_RGB_COLORS, &bits);
    if (!bmp || !bits)
        return false;
    const gdi::HGDIOBJ prev = gdi::SelectObject(s.dc, bmp);
    // The first object selected out is the context's own; freeSurface puts it back before it
    // deletes the bitmap.
    if (!s.stock)
        s.stock = prev;
    // The old bitmap may go now: the new one has taken its place in the context.
    if (s.bmp)
        gdi::DeleteObject(s.bmp);
    s.bmp = bmp;
    s.bits = bits;
    s.w = w;
    s.h = h;
    // The image owns no pixels: it lies over the bitmap's memory, so that Qt and GDI draw on the
    // same surface. It must be replaced whenever the bitmap is.
    s.img = QImage(bits, w, h, w * 4, QImage::Format_RGB32);
    s.img.setDotsPerMeterX(dotsPerMeter(true));
    s.img.setDotsPerMeterY(dotsPerMeter(false));
    return true;
}

void Canvas::freeSurface(Surface &s) {
    // The image goes first, as its memory belongs to the bitmap. The bitmap is then selected out
    // of the context, deleted, and the context after it. The empty Surface at the end makes a
    // second call harmless.
    s.img = QImage();
    if (s.dc) {
        if (s.stock)
            gdi::SelectObject(s.dc, s.stock);
        if (s.bmp)
            gdi::DeleteObject(s.bmp);
        gdi::DeleteDC(s.dc);
    }
    s = Surface();
}

void Canvas::fillBackground(Surface &s) {
    if (!s.bits)
        return;
    const uint32_t px = Colors::ToPixel(canvasBackColor());
    auto *p = reinterpret_cast<uint32_t *>(s.bits);
    // The rows lie without gaps (w * 4 bytes each), so the surface is filled as one run of pixels.
    std::fill(p, p + size_t(s.w) * size_t(s.h), px);
}

// Gives S a new size with its old pixels kept from the top left corner. The new bitmap is first
// painted as an empty canvas (back colour, then picture), so that an area gained by growing shows
// the background. From 100 x 50 to 80 x 60, 80 pixels of each of the 50 old rows are copied and
// rows 50 to 59 are background.
void Canvas::resizeKeeping(Surface &s, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (s.bits && s.w == w && s.h == h)
        return;
    // Keep the old bitmap alive while its pixels are copied into the new one.
    const gdi::HBITMAP oldBmp = s.bmp;
    const uint8_t *oldBits = s.bits;
    const int ow = s.w, oh = s.h;
    s.bmp = 0; // makeSurface must not delete it yet
    if (!makeSurface(s, w, h)) {
        // makeSurface failed before it touched anything else of S, so the handle alone has to be
        // put back.
        s.bmp = oldBmp;
        return;
    }
    fillBackground(s);
    if (picture_) {
        const QSize ps = Pictures::SizeOf(picture_.get());
        drawPictureAt(s, picture_.get(), 0, 0, ps.width(), ps.height(), 0, 0, ps.width(), ps.height(),
                      gdi::SRCCOPY);
    }
    if (oldBits) {
        const int cw = std::min(ow, w), ch = std::min(oh, h);
        for (int y = 0; y < ch; ++y)
            std::memcpy(s.bits + size_t(y) * size_t(w) * 4, oldBits + size_t(y) * size_t(ow) * 4,
                        size_t(cw) * 4);
    }
    // Only now are the old pixels no longer needed; makeSurface has already selected the new
    // bitmap in its place.
    if (oldBmp)
        gdi::DeleteObject(oldBmp);
}

void Canvas::copySurface(const Surface &from, Surface &to) {
    if (!from.bits)
        return;
    // A destination of another size is made anew; if that fails it is left as it was.
    if (!to.bits || to.w != from.w || to.h != from.h)
        if (!makeSurface(to, from.w, from.h))
            return;
    std::memcpy(to.bits, from.bits, size_t(from.w) * size_t(from.h) * 4);
}

void Canvas::drawPictureAt(Surface &s, const gdi::Picture *pic, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh, uint32_t rop) {
    // Draws a part of a bitmap picture, scaled where the sizes differ. Pictures of other types are
    // passed over. GDI does the work unless the picture has alpha or cannot be selected into a
    // context; both of these go through a QImage.
    if (!pic || pic->Type() != gdi::PicType::Bitmap || !s.dc)
        return;
    // A 32-bit picture with an alpha channel is laid over the surface (as an icon would be).
    bool alpha = false;
    gdi::BitmapView v;
    if (gdi::GetBitmapView(pic->Handle(), v) && v.bpp == 32 && Pictures::StandardMasks(v) &&
        rop == gdi::SRCCOPY) {
        // One fourth byte other than 0 is enough to take the picture as one with alpha. If all are
        // 0 the byte is taken as unused and the picture as opaque: read as alpha it would make the
        // whole picture invisible.
        for (int r = 0; r < v.height && !alpha; ++r) {
            const uint8_t *row = v.bits + size_t(r) * size_t(v.stride);
            for (int c = 0; c < v.width; ++c)
                if (row[4 * c + 3]) {
                    alpha = true;
                    break;
                }
        }
    }
    if (!alpha) {
        const gdi::HDC src = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ old = src ? gdi::SelectObject(src, pic->Handle()) : 0;
        if (old) {
            // Equal sizes need no scaling, and BitBlt copies pixel for pixel.
            if (w == sw && h == sh)
                gdi::BitBlt(s.dc, x, y, w, h, src, sx, sy, rop);
            else
                gdi::StretchBlt(s.dc, x, y, w, h, src, sx, sy, sw, sh, rop);
            gdi::SelectObject(src, old);
            gdi::DeleteDC(src);
            return;
        }
        if (src)
            gdi::DeleteDC(src);
    }
    // The bitmap is selected elsewhere, or has alpha: through Qt.
    const QImage img = Pictures::ToQImage(pic);
    if (img.isNull())
        return;
    {
        // The painter lives in a block of its own, so that it has finished with the image before
        // ClearAlpha works on it. Smoothing is off: scaled pixels keep their hard edges.
        QPainter p(&s.img);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A negative width or height reaches left or up from the given corner: x = 10 with w = -4
        // covers 6 to 9.
        QRectF dst(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
        QImage part =
            img.copy(QRect(std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh)));
        // The part is mirrored along an axis only when one of source and destination runs
        // backwards there; two negative sizes cancel out.
        if ((w < 0) != (sw < 0) || (h < 0) != (sh < 0))
            part = part.mirrored((w < 0) != (sw < 0), (h < 0) != (sh < 0));
        p.drawImage(dst, part);
    }
    Raster::ClearAlpha(s.img, QRect(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)));
}

bool Canvas::coverWithOpaquePicture(Surface &s) {
    // Copies the picture over the whole surface and returns true, or returns false and leaves the
    // background to the caller. It refuses a picture smaller than the surface in either direction,
    // and one with any alpha byte set, since the back colour could show through.
    if (!picture_ || picture_->Type() != gdi::PicType::Bitmap || !s.dc)
        return false;
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(picture_->Handle(), v) || v.width < s.w || v.height < s.h)
        return false;
    if (v.bpp == 32 && Pictures::StandardMasks(v))
        for (int r = 0; r < v.height; ++r) {
            const uint8_t *row = v.bits + size_t(r) * size_t(v.stride);
            for (int c = 0; c < v.width; ++c)
                if (row[4 * c + 3])
                    return false;
        }
    const gdi::HDC src = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ old = src ? gdi::SelectObject(src, picture_->Handle()) : 0;
    bool ok = false;
    if (old) {
        // The result is that of the copy itself: if it fails, the caller still paints the
        // background in the ordinary way.
        ok = gdi::BitBlt(s.dc, 0, 0, s.w, s.h, src, 0, 0, gdi::SRCCOPY);
        gdi::SelectObject(src, old);
    }
    if (src)
        gdi::DeleteDC(src);
    return ok;
}

void Canvas::paintBackground(Surface &s) {
    // The whole surface is painted over: a copy still pending is not wanted any more.
    if (&s == &persistent_)
        pending_ = PendingSection();
    // An opaque picture as large as the surface hides the background colour: it is copied alone.
    if (coverWithOpaquePicture(s))
        return;
    fillBackground(s);
    if (picture_) {
        const QSize ps = Pictures::SizeOf(picture_.get());
        drawPictureAt(s, picture_.get(), 0, 0, ps.width(), ps.height(), 0, 0, ps.width(), ps.height(),
                      gdi::SRCCOPY);
    }
}

void Canvas::resetBackground() {
    // The persistent picture is painted first, because the screen layer is later refilled from it.
    // What was drawn on the persistent picture is lost.
    paintBackground(persistent_);
    if (!autoRedraw_) {
        clearScreen();
        if (widget_ && widget_->isVisible())
            canvasPaint();
    }
    changed();
}

void Canvas::resizeSurface(int w, int h) {
    // The client size may be 0 and is kept so for the scale, while the surface never gets smaller
    // than one pixel.
    clientW_ = std::max(0, w);
    clientH_ = std::max(0, h);
    // A pending part was checked against the present surface size, so it is copied in before that
    // size changes. resizeKeeping then carries its pixels over.
    if (persistent_.w != std::max(1, clientW_) || persistent_.h != std::max(1, clientH_))
        takePendingSection();
    resizeKeeping(persistent_, clientW_, clientH_);
    if (!autoRedraw_)
        clearScreen();
    changed();
}

void Canvas::afterResize() {
    if (!autoRedraw_ && widget_ && widget_->isVisible())
        canvasPaint();
}

const QImage &Canvas::displayImage() const {
    // The const target() copies a pending part in first, so the image is complete.
    return target().img;
}

// Tells the widget what to paint without copying a pending part: where the persistent picture is
// what shows, the section's own pixels are handed out with the rectangle that stands for the
// surface. The last value is true when the section's rows run from the bottom up. The image is
// pointed to inside the canvas, so the result is for use at once, before the canvas changes.
Canvas::Shown Canvas::shown() const {
    if (pending_.bmp && (autoRedraw_ || screenPending_ || !screen_.bits)) {
        if (pendingSectionIntact())
            return Shown{&pending_.img, QRect(pending_.sx, pending_.sy, persistent_.w, persistent_.h),
                         !pending_.topDown};
        // The bitmap is no longer the one that was noted: the part is dropped and the persistent
        // picture shows as it was.
        const_cast<Canvas *>(this)->pending_ = PendingSection();
    }
    const QImage &img = target().img;
    return Shown{&img, img.rect(), false};
}

// Makes a part of a 32-bit bitmap the persistent picture by noting where it lies; shown() can
// paint straight from it and takePendingSection copies it when the surface itself is needed. The
// pixels are read at that time, so they are those the bitmap holds then. False means that nothing
// was changed and the caller must copy by other means.
bool Canvas::setPersistentFromSection(gdi::HBITMAP bmp, int sx, int sy) {
    gdi::BitmapView v;
    if (!bmp || !gdi::GetBitmapView(bmp, v) || !v.bits || v.bpp != 32 || v.stride < v.width * 4 ||
        !Pictures::StandardMasks(v) || !persistent_.bits)
        return false;
    // The part must cover the whole surface. This is also why an earlier pending part can be
    // replaced without being copied. The sums are made in 64 bits, so that a large offset cannot
    // overflow.
    if (sx < 0 || sy < 0 || int64_t(sx) + persistent_.w > v.width || int64_t(sy) + persistent_.h > v.height)
        return false;
    const QImage img(v.bits, v.width, v.height, v.stride, QImage::Format_RGB32);
    pending_ = PendingSection{bmp, v.bits, v.width, v.height, v.stride, sx, sy, v.topDown, img};
    changed();
    return true;
}

// The handle may since have been deleted, or stand for another bitmap. The memory address and
// layout must all match what was noted before the pixels are read. The content is not compared.
bool Canvas::pendingSectionIntact() const {
    gdi::BitmapView v;
    return pending_.bmp && gdi::GetBitmapView(pending_.bmp, v) && v.bits == pending_.bits &&
           v.width == pending_.width && v.height == pending_.height && v.stride == pending_.stride &&
           v.bpp == 32 && v.topDown == pending_.topDown;
}

// Copies the pending part into the persistent surface and forgets it, also when its bitmap is
// gone. It must run before anything reads or draws on persistent_, or a late copy would cover
// newer drawing.
void Canvas::takePendingSection() {
    if (!pending_.bmp)
        return;
    if (pendingSectionIntact()) {
        const PendingSection &p = pending_;
        const int w = std::min(persistent_.w, p.width - p.sx), h = std::min(persistent_.h, p.height - p.sy);
        for (int y = 0; y < h; ++y) {
            // sy counts from the picture's top. In a bitmap stored from the bottom up with 10 rows
            // and sy = 2, surface row 0 comes from stored row 10 - 1 - 2 = 7.
            const int row = p.topDown ? p.sy + y : p.height - 1 - (p.sy + y);
            std::memcpy(persistent_.bits + size_t(y) * size_t(persistent_.w) * 4,
                        p.bits + size_t(row) * size_t(p.stride) + size_t(p.sx) * 4, size_t(w) * 4);
        }
    }
    pending_ = PendingSection();
}

void Canvas::clearScreen() {
    // Only marks the layer. The copy is made when target() next needs it, so several clears in a
    // row cost one copy, and none while nothing draws.
    screenPending_ = true;
}

Canvas::Surface &Canvas::target() {
    // The pending part comes first, since the screen layer is filled from the persistent picture.
    takePendingSection();
    if (autoRedraw_)
        return persistent_;
    if (screenPending_) {
        copySurface(persistent_, screen_);
        screenPending_ = false;
    }
    // If the screen layer could not be made, drawing goes to the persistent surface.
    return screen_.bits ? screen_ : persistent_;
}

const Canvas::Surface &Canvas::target() const {
    // Reading sees the copy of a pending section part.
    const_cast<Canvas *>(this)->takePendingSection();
    // A screen layer still to be put back holds what the persistent picture holds.
    return autoRedraw_ || screenPending_ || !screen_.bits ? persistent_ : screen_;
}

// The rectangle is not used: the whole widget is marked for repainting. Qt gathers such marks, so
// calling this after every drawing step is cheap.
void Canvas::changed(const QRect &) {
    if (widget_)
        widget_->update();
}

gdi::HDC Canvas::hDC() const {
    // Drawing through the handle is not seen by the canvas, so the repaint is asked for here, in
    // advance. It runs from the event loop, after the caller's drawing if he draws at once. Which
    // surface's context is returned depends on autoRedraw_ at this moment.
    if (widget_)
        widget_->update();
    // The context is for drawing: a screen layer still to be put back is put back now.
    return const_cast<Canvas *>(this)->target().dc;
}

// ---- scale --------------------------------------------------------------------------------------
double Canvas::unitsPerPixelXOf() const {
    // In a user scale the ratio is the stored one and may be negative, for an axis that runs the
    // other way. In the other modes it follows from twips: at 15 twips a pixel and 20 twips a
    // unit, one pixel is 0.75 units.
    return scaleMode_ == vbUser ? uppX_ : Twips::PerPixelX() / Twips::PerUnitX(scaleMode_);
}
double Canvas::unitsPerPixelYOf() const {
    return scaleMode_ == vbUser ? uppY_ : Twips::PerPixelY() / Twips::PerUnitY(scaleMode_);
}
double Canvas::ScaleWidth() const {
    return clientW_ * unitsPerPixelXOf();
}
double Canvas::ScaleHeight() const {
    return clientH_ * unitsPerPixelYOf();
}

void Canvas::setScaleMode(int16_t mode) {
    if (mode == vbUser) {
        // Both ratios are read before the mode changes, since the functions that give them depend
        // on it. The new user scale thus starts with the measure and origin in force. The other
        // modes, below, put the origin back to 0, and an unknown mode is ignored.
        uppX_ = unitsPerPixelXOf();
        uppY_ = unitsPerPixelYOf();
        scaleMode_ = vbUser;
        return;
    }
    if (mode < vbTwips || mode > vbCentimeters)
        return;
    scaleMode_ = mode;
    left_ = top_ = 0.0;
}
void Canvas::setScaleWidth(double w) {
    // A width of 0 would give a ratio of 0, by which pxX divides.
    if (w == 0.0)
        return;
    setScaleMode(vbUser);
    // The ratio is stored, not the width: 100 units on a client of 400 pixels give 0.25 a pixel,
    // and if the client grows to 800 pixels ScaleWidth() returns 200.
    uppX_ = w / std::max(1, clientW_);
}
void Canvas::setScaleHeight(double h) {
    if (h == 0.0)
        return;
    setScaleMode(vbUser);
    uppY_ = h / std::max(1, clientH_);
}
void Canvas::setScaleLeft(double v) {
    setScaleMode(vbUser);
    left_ = v;
}
void Canvas::setScaleTop(double v) {
    setScaleMode(vbUser);
    top_ = v;
}
void Canvas::Scale() {
    setScaleMode(vbTwips);
}
void Canvas::Scale(double x1, double y1, double x2, double y2) {
    // Two equal edges would give a ratio of 0, so the call is ignored.
    if (x1 == x2 || y1 == y2)
        return;
    scaleMode_ = vbUser;
    left_ = x1;
    top_ = y1;
    // Edges may run backwards. With y1 = 100 and y2 = 0 on 200 pixels the ratio is -0.5 and the
    // top 100, so that y = 0 falls on pixel (0 - 100) / -0.5 = 200, the bottom edge.
    uppX_ = (x2 - x1) / std::max(1, clientW_);
    uppY_ = (y2 - y1) / std::max(1, clientH_);
}

double Canvas::ScaleX(double value, int16_t fromMode, int16_t toMode) const {
    // Twips per unit of a mode, where -1 stands for the current one. The value goes through twips:
    // 3 units of 20 twips make 60 units of 1 twip. The user ratio is taken without its sign, as a
    // length does not change direction with the axis.
    auto tpu = [&](int16_t m) {
        if (m == -1)
            m = scaleMode_;
        if (m == vbUser)
            return Twips::PerPixelX() / std::fabs(unitsPerPixelXOf());
        return Twips::PerUnitX(m);
    };
    return value * tpu(fromMode) / tpu(toMode);
}
double Canvas::ScaleY(double value, int16_t fromMode, int16_t toMode) const {
    auto tpu = [&](int16_t m) {
        if (m == -1)
            m = scaleMode_;
        if (m == vbUser)
            return Twips::PerPixelY() / std::fabs(unitsPerPixelYOf());
        return Twips::PerUnitY(m);
    };
    return value * tpu(fromMode) / tpu(toMode);
}

// Positions have the origin taken off and keep the sign of the ratio. pxW and pxH are for lengths:
// no origin, no sign.
double Canvas::pxX(double x) const {
    return (x - left_) / unitsPerPixelXOf();
}
double Canvas::pxY(double y) const {
    return (y - top_) / unitsPerPixelYOf();
}
double Canvas::pxW(double w) const {
    return w / std::fabs(unitsPerPixelXOf());
}
double Canvas::pxH(double h) const {
    return h / std::fabs(unitsPerPixelYOf());
}

// ---- state --------------------------------------------------------------------------------------
void Canvas::setAutoRedraw(bool on) {
    if (on == autoRedraw_)
        return;
    // The screen layer keeps its memory while AutoRedraw is on: owners that switch AutoRedraw on
    // to paint and off again for their temporary drawing (the canvas on every repaint) would
    // otherwise free and clear a client-sized bitmap each time.
    autoRedraw_ = on;
    // Whatever the screen layer held from before is out of date: it starts again from the
    // persistent picture.
    if (!on)
        clearScreen();
    changed();
}

void Canvas::setPicture(gdi::PicturePtr pic) {
    // A null picture leaves the plain back colour. Either way the background is painted anew, over
    // earlier drawing.
    picture_ = std::move(pic);
    resetBackground();
}

gdi::PicturePtr Canvas::Image() const {
    // The copy is made of the persistent picture in both modes, with a pending part taken in
    // first. Drawing that stands on the screen layer alone is not in it.
    const_cast<Canvas *>(this)->takePendingSection();
    const Surface &s = persistent_;
    if (!s.bits)
        return nullptr;
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = s.w;
    bmi.bmiHeader.biHeight = -s.h;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
    if (!bmp || !bits)
        return nullptr;
    std::memcpy(bits, s.bits, size_t(s.w) * size_t(s.h) * 4);
    // The surface has no alpha channel: alpha bytes that a blit of a 32-bit image brought along
    // (an image of opaque pixels marked 255 and of others drawn with 0) must not make the copy a
    // picture laid over the background, where the 0 pixels would vanish.
    auto *px = reinterpret_cast<uint32_t *>(bits);
    for (size_t i = 0, n = size_t(s.w) * size_t(s.h); i < n; ++i)
        px[i] &= 0x00FFFFFFu;
    return gdi::Picture::FromBitmap(bmp, true);
}

// ---- graphics methods ---------------------------------------------------------------------------
uint32_t Canvas::penPixel(int32_t color) const {
    // The value -1 stands for the canvas's own fore colour.
    return Colors::ToPixel(color == -1 ? canvasForeColor() : color);
}

void Canvas::Cls() {
    // With AutoRedraw the persistent drawing is wiped down to the background. Without it only the
    // temporary layer goes, and what was drawn earlier on the persistent picture shows again.
    if (autoRedraw_) {
        paintBackground(persistent_);
    } else {
        clearScreen();
    }
    // The pen goes to the point (0, 0) of the scale, not to the origin a user scale may have set.
    curX_ = curY_ = 0.0;
    changed();
}

void Canvas::canvasRefresh() {
    if (!autoRedraw_) {
        // canvasPaint draws on the screen layer, so the layer is marked for refilling first;
        // otherwise the new drawing would land on top of the last one.
        clearScreen();
        if (widget_ && widget_->isVisible())
            canvasPaint();
    }
    changed();
}

void Canvas::PSet(double x, double y, int32_t color) {
    Surface &s = target();
    const int px = ipx(pxX(x)), py = ipx(pxY(y));
    curX_ = x;
    curY_ = y;
    if (drawWidth_ <= 1) {
        Raster::Coverage c(QRect(px, py, 1, 1), s.img.rect());
        c.set(px, py);
        Raster::Apply(s.img, c, penPixel(color), drawMode_);
    } else {
        const int w = drawWidth_;
        Raster::Coverage c(QRect(px - w, py - w, 2 * w + 1, 2 * w + 1), s.img.rect());
        QPainterPath path;
        // A wide point is a disc with the draw width as its diameter. The half pixel puts its
        // centre in the middle of the pixel rather than on its corner.
        path.addEllipse(QPointF(px + 0.5, py + 0.5), w / 2.0, w / 2.0);
        c.addPath(path, 0);
        Raster::Apply(s.img, c, penPixel(color), drawMode_);
    }
    changed();
}

int32_t Canvas::Point(double x, double y) const {
    const Surface &s = target();
    const int px = ipx(pxX(x)), py = ipx(pxY(y));
    // A point outside the surface or the client gives -1. A client of size 0 counts as one pixel,
    // as the surface does.
    if (px < 0 || py < 0 || px >= s.w || py >= s.h || px >= std::max(1, clientW_) ||
        py >= std::max(1, clientH_))
        return -1;
    const auto *row = reinterpret_cast<const uint32_t *>(s.bits + size_t(py) * size_t(s.w) * 4);
    return Colors::FromPixel(row[px]);
}

// Draws the line alone; Line() moves the current point and asks for the repaint, so both happen
// even when this returns early.
void Canvas::strokeOrLine(double x1, double y1, double x2, double y2, int32_t color) {
    if (drawStyle_ == vbInvisible)
        return;
    Surface &s = target();
    const QPoint a(ipx(pxX(x1)), ipx(pxY(y1))), b(ipx(pxX(x2)), ipx(pxY(y2)));
    const int w = drawWidth_;
    // The box reaches beyond both ends by the pen width and one pixel more, so that a thick stroke
    // fits whatever its slope.
    const QRect box = QRect(a, b).normalized().adjusted(-w - 1, -w - 1, w + 1, w + 1);
    Raster::Coverage c(box, s.img.rect());
    if (c.empty())
        return;
    if (w <= 1) {
        int phase = 0;
        const std::vector<int> &pat = Raster::Pattern(drawStyle_);
        Raster::Line(c, a, b, false, pat.empty() ? nullptr : &pat, phase);
    } else {
        QPainterPath path;
        path.moveTo(a.x() + 0.5, a.y() + 0.5);
        path.lineTo(b.x() + 0.5, b.y() + 0.5);
        // A stroke of no length would mark nothing, so a wide line that starts and ends on one
        // pixel becomes a disc.
        if (a == b)
            path.addEllipse(QPointF(a.x() + 0.5, a.y() + 0.5), w / 2.0, w / 2.0);
        c.addPath(path, a == b ? 0 : w);
    }
    Raster::Apply(s.img, c, penPixel(color), drawMode_);
}

void Canvas::box(double x1, double y1, double x2, double y2, int32_t color, bool fill) {
    Surface &s = target();
    const int ax = ipx(pxX(x1)), ay = ipx(pxY(y1)), bx = ipx(pxX(x2)), by = ipx(pxY(y2));
    const int l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by), b = std::max(ay, by);
    if (fill) {
        // Both corner pixels belong to the box: from l = 2 to r = 5 it is 4 pixels wide. A filled
        // box is made in the line colour and heeds neither the draw style nor the fill style.
        Raster::Coverage c(QRect(l, t, r - l + 1, b - t + 1), s.img.rect());
        for (int y = c.box().top(); y <= c.box().bottom(); ++y)
            for (int x = c.box().left(); x <= c.box().right(); ++x)
                c.set(x, y);
        Raster::Apply(s.img, c, penPixel(color), drawMode_);
        return;
    }
    const int w = drawWidth_;
    // The inside leaves out the one-pixel border: for l = 2 and r = 5 it is pixels 3 and 4. At
    // least one pixel must lie between the edges. It is applied before the outline, so that a wide
    // pen covers its rim.
    if (fillStyle_ != vbFSTransparent && r - l >= 2 && b - t >= 2) {
        Raster::Coverage f(QRect(l + 1, t + 1, r - l - 1, b - t - 1), s.img.rect());
        for (int y = f.box().top(); y <= f.box().bottom(); ++y)
            for (int x = f.box().left(); x <= f.box().right(); ++x)
                f.set(x, y);
        Raster::Apply(s.img, f, Colors::ToPixel(fillColor_), drawMode_, fillStyle_);
    }
    if (drawStyle_ == vbInvisible)
        return;
    Raster::Coverage c(QRect(l - w - 1, t - w - 1, r - l + 2 * w + 3, b - t + 2 * w + 3), s.img.rect());
    if (c.empty())
        return;
    if (w <= 1) {
        const std::vector<int> &pat = Raster::Pattern(drawStyle_);
        const std::vector<int> *pp = pat.empty() ? nullptr : &pat;
        int phase = 0;
        // A box one pixel wide or high is drawn as a single line, not as four sides that run over
        // one another.
        if (l == r || t == b) {
            Raster::Line(c, {l, t}, {r, b}, true, pp, phase);
        } else {
            // The sides follow one another round the box and share one phase, for a pattern that
            // carries on past the corners.
            Raster::Line(c, {l, t}, {r, t}, false, pp, phase);
            Raster::Line(c, {r, t}, {r, b}, false, pp, phase);
            Raster::Line(c, {r, b}, {l, b}, false, pp, phase);
            Raster::Line(c, {l, b}, {l, t}, false, pp, phase);
        }
    } else {
        // The inside-solid style moves the stroke's middle inwards, to keep it within the box:
        // with w = 5 and l = 10 the inset is 2, the middle lies at 12.5 and the stroke covers
        // pixels 10 to 14. The other styles straddle the edge.
        const double inset = drawStyle_ == vbInsideSolid ? (w - 1) / 2.0 : 0.0;
        QPainterPath path;
        path.addRect(QRectF(l + 0.5 + inset, t + 0.5 + inset, std::max(0.0, r - l - 2 * inset),
                            std::max(0.0, b - t - 2 * inset)));
        c.addPath(path, w);
    }
    Raster::Apply(s.img, c, penPixel(color), drawMode_);
}

void Canvas::Line(double x1, double y1, double x2, double y2, int32_t color, LineKind kind) {
    switch (kind) {
    case LineKind::Line:
        strokeOrLine(x1, y1, x2, y2, color);
        break;
    case LineKind::Box:
        box(x1, y1, x2, y2, color, false);
        break;
    case LineKind::BoxFill:
        box(x1, y1, x2, y2, color, true);
        break;
    }
    // The current point moves to the second corner for every kind, also when nothing was drawn;
    // LineTo starts from there.
    curX_ = x2;
    curY_ = y2;
    changed();
}

void Canvas::LineTo(double x2, double y2, int32_t color, LineKind kind) {
    Line(curX_, curY_, x2, y2, color, kind);
}

void Canvas::Circle(double x, double y, double radius, int32_t color, std::optional<double> start,
                    std::optional<double> end, double aspect) {
    Surface &s = target();
    curX_ = x;
    curY_ = y;
    const int cx = ipx(pxX(x)), cy = ipx(pxY(y));
    const double rpx = pxW(std::fabs(radius));
    if (aspect <= 0)
        aspect = 1.0;
    // The radius is measured in horizontal units and belongs to the longer axis; the aspect
    // shortens the other. A radius of 100 pixels gives 100 by 50 at aspect 0.5 and 50 by 100 at
    // aspect 2.
    const double rx = aspect <= 1.0 ? rpx : rpx / aspect;
    const double ry = aspect <= 1.0 ? rpx * aspect : rpx;
    // Radii beyond about a million pixels, or not finite, draw nothing. This keeps the
    // whole-number sums and the table of rows below within bounds; the current point has moved
    // already.
    if (!std::isfinite(rx) || !std::isfinite(ry) || rx > (1 << 20) || ry > (1 << 20))
        return;
    const int irx = num::CLng(rx), iry = num::CLng(ry);
    const bool arc = start.has_value() || end.has_value();
    const double s0 = start.value_or(0.0), e0 = end.value_or(kTwoPi);
    // A negative angle asks for an edge from the centre to that end of the arc, and its absolute
    // value is the angle. From -pi/2 to -pi is thus a quarter pie with both edges. An angle of 0
    // has no sign to ask with.
    const bool pieS = arc && s0 < 0, pieE = arc && e0 < 0;
    // An end of a full turn or more stays 2 pi. Normalised it would be 0, and an arc from 0 to 2
    // pi would shrink to a single direction.
    const double sa = normAngle(std::fabs(s0)),
                 ea = arc && std::fabs(e0) >= kTwoPi ? kTwoPi : normAngle(std::fabs(e0));
    const int w = drawWidth_;
    const QRect box(cx - irx - w - 1, cy - iry - w - 1, 2 * irx + 2 * w + 3, 2 * iry + 2 * w + 3);
    auto angleOf = [&](int px, int py) {
        // Pixel rows count downwards and angles counter-clockwise, hence the minus. Each distance
        // is divided by its radius, so that the angle is the one the cos and sin of the pie edges
        // use on a flattened ellipse; the 1 guards a radius of 0.
        return normAngle(std::atan2(-double(py - cy) / std::max(1, iry), double(px - cx) / std::max(1, irx)));
    };
    auto keep = [&](int px, int py) {
        // The centre pixel has no direction of its own and is kept in any arc.
        return !arc || (px == cx && py == cy) || inArc(angleOf(px, py), sa, ea);
    };

    // Rows are looked up by their distance from the centre row, since both halves are alike. A
    // span gives the columns, as distances from the centre, that the outline takes; those nearer
    // than lo are inside.
    const std::vector<Raster::Span> rows = Raster::EllipseRows(irx, iry);
    auto rowOf = [&](int py) -> const Raster::Span * {
        const int dy = std::abs(py - cy);
        return dy <= iry ? &rows[size_t(dy)] : nullptr;
    };
    // The loops run over the part inside the image only, so that a huge ellipse costs no more than
    // the pixels it shows.
    const QRect clip = box.intersected(s.img.rect());

    // Fill: a whole ellipse, or a pie with both edges.
    if (fillStyle_ != vbFSTransparent && (!arc || (pieS && pieE))) {
        Raster::Coverage inner(clip, s.img.rect());
        for (int py = clip.top(); py <= clip.bottom(); ++py)
            if (const Raster::Span *sp = rowOf(py))
                for (int px = clip.left(); px <= clip.right(); ++px)
                    if (std::abs(px - cx) < sp->lo && keep(px, py))
                        inner.set(px, py);
        Raster::Apply(s.img, inner, Colors::ToPixel(fillColor_), drawMode_, fillStyle_);
    }
    if (drawStyle_ == vbInvisible) {
        changed();
        return;
    }
    Raster::Coverage c(clip, s.img.rect());
    if (w <= 1) {
        const std::vector<int> &pat = Raster::Pattern(drawStyle_);
        // A patterned outline takes its pixels in order round the ellipse (from the arc's start),
        // so that the pattern runs along it as along a line.
        std::vector<std::pair<double, QPoint>> outline;
        for (int py = clip.top(); py <= clip.bottom(); ++py)
            if (const Raster::Span *sp = rowOf(py))
                for (int px = clip.left(); px <= clip.right(); ++px) {
                    const int dx = std::abs(px - cx);
                    if (dx >= sp->lo && dx <= sp->hi && keep(px, py)) {
                        if (pat.empty())
                            c.set(px, py);
                        else
                            outline.emplace_back(normAngle(angleOf(px, py) - (arc ? sa : 0.0)),
                                                 QPoint(px, py));
                    }
                }
        int phase = 0;
        if (!outline.empty()) {
            // Pixels at the same angle are ordered by row and column, which makes the pattern come
            // out the same at each repaint.
            std::sort(outline.begin(), outline.end(), [](const auto &a, const auto &b) {
                return a.first != b.first ? a.first < b.first
                                          : (a.second.y() != b.second.y() ? a.second.y() < b.second.y()
                                                                          : a.second.x() < b.second.x());
            });
            for (const auto &[angle, pt] : outline)
                if (Raster::PatternOn(&pat, phase++))
                    c.set(pt.x(), pt.y());
        }
        // The pie's edges carry on with the phase the outline ended with.
        if (pieS)
            Raster::Line(c, {cx, cy},
                         {num::CLng(cx + irx * std::cos(sa)), num::CLng(cy - iry * std::sin(sa))}, true,
                         pat.empty() ? nullptr : &pat, phase);
        if (pieE)
            Raster::Line(c, {cx, cy},
                         {num::CLng(cx + irx * std::cos(ea)), num::CLng(cy - iry * std::sin(ea))}, true,
                         pat.empty() ? nullptr : &pat, phase);
    } else {
        const QRectF r(cx - irx + 0.5, cy - iry + 0.5, 2.0 * irx, 2.0 * iry);
        QPainterPath path;
        if (!arc) {
            path.addEllipse(r);
        } else {
            const double sDeg = sa * 180.0 / std::numbers::pi;
            double sweep = (ea - sa) * 180.0 / std::numbers::pi;
            // An arc that passes angle 0 gets its full sweep: from 270 to 90 degrees the
            // difference is -180, and the sweep 180.
            if (sweep < 0)
                sweep += 360.0;
            if (pieS) {
                path.moveTo(cx + 0.5, cy + 0.5);
                // A second path finds where the arc starts. Calling arcMoveTo on the path itself
                // would begin a new piece there and leave out the edge from the centre.
                QPainterPath tmp;
                tmp.arcMoveTo(r, sDeg);
                path.lineTo(tmp.currentPosition());
            } else {
                path.arcMoveTo(r, sDeg);
            }
            path.arcTo(r, sDeg, sweep);
            if (pieE)
                path.lineTo(cx + 0.5, cy + 0.5);
        }
        c.addPath(path, w);
    }
    Raster::Apply(s.img, c, penPixel(color), drawMode_);
    changed();
}

void Canvas::PaintPicture(const gdi::Picture *pic, double x1, double y1, std::optional<double> width1,
                          std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                          std::optional<double> width2, std::optional<double> height2, uint32_t opcode) {
    if (!pic)
        return;
    const QSize ps = Pictures::SizeOf(pic);
    if (ps.isEmpty())
        return;
    const int dx = ipx(pxX(x1)), dy = ipx(pxY(y1));
    // Sizes left out are the picture's own in pixels, whatever the scale. Those given are divided
    // by the signed ratio, without the origin: 30 units at 0.75 a pixel are 40 pixels, and on an
    // axis that runs backwards the size turns negative, which drawPictureAt handles.
    const int dw = width1 ? ipx(*width1 / unitsPerPixelXOf()) : ps.width();
    const int dh = height1 ? ipx(*height1 / unitsPerPixelYOf()) : ps.height();
    const int sx = x2 ? ipx(*x2 / unitsPerPixelXOf()) : 0;
    const int sy = y2 ? ipx(*y2 / unitsPerPixelYOf()) : 0;
    const int sw = width2 ? ipx(*width2 / unitsPerPixelXOf()) : ps.width();
    const int sh = height2 ? ipx(*height2 / unitsPerPixelYOf()) : ps.height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    drawPictureAt(target(), pic, dx, dy, dw, dh, sx, sy, sw, sh, opcode);
    changed();
}

void Canvas::Print(const QString &text, bool newLine) {
    Surface &s = target();
    const QFont f = ScreenFont(canvasFont());
    // The metrics are taken for the image drawn on, so that they go by its dots per metre.
    const QFontMetricsF fm(f, &s.img);
    const QStringList lines = linesOf(text);
    QRect dirty;
    {
        QPainter p(&s.img);
        p.setFont(f);
        p.setPen(Colors::ToQColor(canvasForeColor()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const double x = pxX(curX_), y = pxY(curY_);
            const double w = fm.horizontalAdvance(line), h = fm.lineSpacing();
            const QRect cell = QRectF(x, y, w, h).toAlignedRect();
            if (!fontTransparent_)
                p.fillRect(cell, Colors::ToQColor(canvasBackColor()));
            // drawText takes the baseline, while the current point is the top of the line.
            if (!line.isEmpty())
                p.drawText(QPointF(x, y + fm.ascent()), line);
            // Two pixels more on each side take in glyphs that reach out of their cell.
            dirty = dirty.united(cell.adjusted(-2, -2, 2, 2));
            const bool last = i + 1 == lines.size();
            // A break, or the new line asked for at the end, takes the point to the scale's left
            // edge and one line down; otherwise it stops behind the text. The signed ratio makes
            // it move down and right on the surface even where an axis runs backwards. "a\nb"
            // without a new line leaves it behind the b.
            if (!last || newLine) {
                curX_ = left_;
                curY_ += h * unitsPerPixelYOf();
            } else {
                curX_ += w * unitsPerPixelXOf();
            }
        }
    }
    // The painter's block has ended, so its drawing is complete in the image.
    Raster::ClearAlpha(s.img, dirty);
    changed();
}

double Canvas::TextWidth(const QString &text) const {
    // The persistent image serves for its resolution alone, so a pending part need not be copied
    // in. The widest line counts, and the ratio's sign is dropped, as a width is never negative.
    const QFontMetricsF fm(ScreenFont(canvasFont()), &persistent_.img);
    double w = 0;
    for (const QString &line : linesOf(text))
        w = std::max(w, fm.horizontalAdvance(line));
    return w * std::fabs(unitsPerPixelXOf());
}

double Canvas::TextHeight(const QString &text) const {
    const QFontMetricsF fm(ScreenFont(canvasFont()), &persistent_.img);
    // Empty text is one line high, and a break at the end adds a line, in step with how Print
    // moves down.
    return double(linesOf(text).size()) * fm.lineSpacing() * std::fabs(unitsPerPixelYOf());
}

} // namespace ui
