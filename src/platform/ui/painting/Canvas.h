#pragma once
// The drawing surface of picture boxes and forms: a 32-bit top-down section of the raster layer
// in a memory context (hDC), shown on screen through a QImage over the same memory, with the
// toolkit's graphics methods and properties.
//
// Two layers, as the toolkit has them: the persistent picture (AutoRedraw) holds the background
// colour, the Picture drawn at (0, 0) and whatever is drawn while AutoRedraw is True; while it is
// False, drawing goes to the screen layer, which Cls, Refresh and resizing put back to the
// persistent picture (raising Paint so that the owner can draw again). hDC, Point and the methods
// work on the layer in use. Image is a copy of the persistent picture.
//
// Coordinates are in the surface's scale (ScaleMode twips, points, pixels, characters, inches,
// millimetres, centimetres, or a user scale set by ScaleLeft/Top/Width/Height or Scale).
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

namespace ui {

class CanvasWidget;

class Canvas : public gdi::DrawSurface {
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // ---- the raster layer's view ------------------------------------------------------------
    // The context of the layer in use (the persistent picture while AutoRedraw is True). Drawing
    // through it shows at the next repaint, which asking for it schedules.
    gdi::HDC hDC() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    const gdi::Picture *picture() const override { return picture_.get(); }

    // ---- scale ---------------------------------------------------------------------------------
    int16_t ScaleMode() const { return scaleMode_; }
    void setScaleMode(int16_t mode);
    void setScaleWidth(double w);
    void setScaleHeight(double h);
    double ScaleLeft() const { return left_; }
    void setScaleLeft(double v);
    double ScaleTop() const { return top_; }
    void setScaleTop(double v);
    void Scale(); // back to twips
    void Scale(double x1, double y1, double x2, double y2);
    // A width or height converted between scale modes (from vbHimetric, to the surface's own mode
    // when toMode is -1; vbUser is the surface's user scale).
    double ScaleX(double value, int16_t fromMode = vbHimetric, int16_t toMode = -1) const;
    double ScaleY(double value, int16_t fromMode = vbHimetric, int16_t toMode = -1) const;
    double unitsPerPixelXOf() const;
    double unitsPerPixelYOf() const;

    // ---- drawing state -------------------------------------------------------------------------
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on);
    int16_t DrawMode() const { return drawMode_; }
    void setDrawMode(int16_t m) { drawMode_ = m; }
    int16_t DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int16_t s) { drawStyle_ = s; }
    int16_t DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int16_t w) { drawWidth_ = w < 1 ? int16_t(1) : w; }
    int16_t FillStyle() const { return fillStyle_; }
    void setFillStyle(int16_t s) { fillStyle_ = s; }
    int32_t FillColor() const { return fillColor_; }
    void setFillColor(int32_t c) { fillColor_ = c; }
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool on) { fontTransparent_ = on; }
    double CurrentX() const { return curX_; }
    void setCurrentX(double x) { curX_ = x; }
    double CurrentY() const { return curY_; }
    void setCurrentY(double y) { curY_ = y; }

    // ---- pictures ------------------------------------------------------------------------------
    gdi::PicturePtr Picture() const { return picture_; }
    // Replaces the background picture: the persistent picture becomes the background colour with
    // the picture at (0, 0); earlier drawing is gone.
    void setPicture(gdi::PicturePtr pic);
    // A copy of the persistent picture as a new bitmap picture.
    gdi::PicturePtr Image() const;

    // ---- graphics methods ----------------------------------------------------------------------
    void Cls();
    void PSet(double x, double y, int32_t color = -1);
    // The colour at a point, -1 outside the surface.
    int32_t Point(double x, double y) const;
    enum class LineKind { Line, Box, BoxFill };
    // A line from (x1, y1) to (x2, y2) leaving out its last pixel; Box draws the rectangle's
    // outline with its corners included (filled by FillStyle/FillColor), BoxFill fills it in the
    // line's colour. Colour -1 is ForeColor. CurrentX/CurrentY become (x2, y2).
    void Line(double x1, double y1, double x2, double y2, int32_t color = -1, LineKind kind = LineKind::Line);
    // A line from (CurrentX, CurrentY).
    void LineTo(double x2, double y2, int32_t color = -1, LineKind kind = LineKind::Line);
    // A circle or ellipse (aspect = height / width); with start and end angles (radians,
    // counter-clockwise from 3 o'clock) an arc, and with negative angles a pie edge to the centre.
    void Circle(double x, double y, double radius, int32_t color = -1,
                std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
                double aspect = 1.0);
    // Draws a picture at (x1, y1), stretched to width1 x height1 (default: its own size), from its
    // part (x2, y2, width2, height2) (default: all of it), with a raster operation. Sizes are in
    // this surface's scale; negative sizes mirror.
    void PaintPicture(const gdi::Picture *pic, double x1, double y1,
                      std::optional<double> width1 = std::nullopt,
                      std::optional<double> height1 = std::nullopt, std::optional<double> x2 = std::nullopt,
                      std::optional<double> y2 = std::nullopt, std::optional<double> width2 = std::nullopt,
                      std::optional<double> height2 = std::nullopt, uint32_t opcode = vbSrcCopy);
    // Prints text at (CurrentX, CurrentY) in the surface's font and ForeColor. With newLine the
    // position moves to the start of the next line, else to the end of the text.
    void Print(const QString &text, bool newLine = true);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Puts the screen layer back to the persistent picture (raising Paint) when AutoRedraw is off,
    // and repaints.
    void canvasRefresh();

    // ---- for the owning control or form and its widget -----------------------------------------
    const QImage &displayImage() const;
    // What the widget shows: the layer in use, or the part of a section whose copy is still to be
    // made. image holds the rows in memory order; part is the surface's rectangle in it, its rows
    // counted from the top of the picture (with bottomUp, picture row y is memory row
    // image->height() - 1 - y).
    struct Shown {
        const QImage *image = nullptr;
        QRect part;
        bool bottomUp = false;
    };
    Shown shown() const;
    // Makes the persistent picture the part of a 32-bit section (top-down or bottom-up) whose
    // top-left pixel is (sx, sy) and which covers the whole surface, without copying it yet: the
    // widget shows it straight from the section, and the copy is made when the persistent picture
    // is first read or drawn on (hDC, Point, Image, the graphics methods, a screen layer made from
    // it, a resize). The section is the caller's and must keep the pixels it has now until then;
    // where it has been deleted by then, the persistent picture keeps what it held before. False
    // (nothing changed) when the section or the part does not fit: the caller copies as before.
    bool setPersistentFromSection(gdi::HBITMAP bmp, int sx, int sy);
    // Follows a new client size (keeping the persistent picture); afterResize then raises Paint
    // for a surface without AutoRedraw.
    void resizeSurface(int w, int h);
    void afterResize();
    // The client size in pixels.
    int clientWidthPx() const { return clientW_; }
    int clientHeightPx() const { return clientH_; }
    // Surface coordinates of a point in pixels of the client.
    double unitsX(double px) const { return left_ + px * unitsPerPixelXOf(); }
    double unitsY(double py) const { return top_ + py * unitsPerPixelYOf(); }
    // Resets the persistent picture to the background colour and picture (for a new BackColor).
    void resetBackground();

protected:
    void setCanvasWidget(CanvasWidget *w);
    CanvasWidget *canvasWidget() const;
    virtual int32_t canvasBackColor() const = 0;
    virtual int32_t canvasForeColor() const = 0;
    virtual QFont canvasFont() const = 0;
    // Raised when the screen layer was put back and wants drawing (AutoRedraw off).
    virtual void canvasPaint() {}

private:
    struct Surface {
        gdi::HDC dc = 0;
        gdi::HBITMAP bmp = 0;
        gdi::HGDIOBJ stock = 0;
        uint8_t *bits = nullptr;
        int w = 0, h = 0;
        QImage img;
    };
    bool makeSurface(Surface &s, int w, int h);
    void freeSurface(Surface &s);
    void resizeKeeping(Surface &s, int w, int h);
    void fillBackground(Surface &s);
    // The background colour with the picture at (0, 0); an opaque bitmap picture that covers the
    // surface is copied without the colour under it (coverWithOpaquePicture, false when it does
    // not cover or has alpha).
    void paintBackground(Surface &s);
    bool coverWithOpaquePicture(Surface &s);
    void drawPictureAt(Surface &s, const gdi::Picture *pic, int x, int y, int w, int h, int sx, int sy,
                       int sw, int sh, uint32_t rop);
    void copySurface(const Surface &from, Surface &to);
    // Makes the copy of a section part the persistent picture is waiting for (nothing when none is
    // pending; dropped without a copy when the section has gone).
    void takePendingSection();
    bool pendingSectionIntact() const;
    // The layer that drawing goes to (a screen layer still to be put back is put back first).
    Surface &target();
    // The layer that reading and showing see.
    const Surface &target() const;
    // Puts the screen layer back to the persistent picture. The copy is made when the screen
    // layer is next drawn on (or its context is asked for); until then both hold the same
    // pixels, and reading and showing use the persistent picture, so a repaint without
    // temporary drawing copies nothing.
    void clearScreen();
    void changed(const QRect &r = QRect());
    double pxX(double x) const;
    double pxY(double y) const;
    double pxW(double w) const;
    double pxH(double h) const;
    uint32_t penPixel(int32_t color) const;
    void strokeOrLine(double x1, double y1, double x2, double y2, int32_t color);
    void box(double x1, double y1, double x2, double y2, int32_t color, bool fill);

    Surface persistent_;
    Surface screen_;
    // The section part the persistent picture holds without a copy yet (bmp 0: none). The memory,
    // size and stride are those seen when it was set, so that a deleted or replaced section is
    // never read.
    struct PendingSection {
        gdi::HBITMAP bmp = 0;
        const uint8_t *bits = nullptr;
        int width = 0, height = 0, stride = 0, sx = 0, sy = 0;
        bool topDown = true;
        QImage img; // over the section's memory, rows in memory order
    } pending_;
    bool screenPending_ = true; // the screen layer is to be put back to the persistent picture
    QPointer<CanvasWidget> widget_;
    int clientW_ = 0, clientH_ = 0;
    gdi::PicturePtr picture_;
    bool autoRedraw_ = false;
    int16_t scaleMode_ = vbTwips;
    double uppX_ = 15.0, uppY_ = 15.0; // units per pixel of the user scale
    double left_ = 0.0, top_ = 0.0;
    int16_t drawMode_ = vbCopyPen;
    int16_t drawStyle_ = vbSolid;
    int16_t drawWidth_ = 1;
    int16_t fillStyle_ = vbFSTransparent;
    int32_t fillColor_ = 0;
    bool fontTransparent_ = true;
    double curX_ = 0.0, curY_ = 0.0;
};

} // namespace ui
