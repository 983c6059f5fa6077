#pragma once
// The pictures of picture buttons, drawn by code: the set-up of a drawn picture (its size, face,
// pixel format and smoothing), the highlighted and disabled looks of a button picture, and the
// small glyphs that several windows' buttons share (page, folder, disk, clipboard, arrows, sun).
#include "platform/gdi/gdi.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <initializer_list>

namespace ui {
class CommandButton;
}

namespace DrawnPictures {

// The colours the glyphs are drawn in.
inline const QColor kInk(40, 40, 40);
inline const QColor kBlue(30, 90, 200);
inline const QColor kRed(200, 40, 40);
inline const QColor kGreen(40, 150, 60);
inline const QColor kGold(230, 180, 40);

using Draw = std::function<void(QPainter &)>;

// The face a picture is drawn on: transparent, 32-bit with alpha and antialiased unless told.
struct Face {
    QColor fill = Qt::transparent;
    QImage::Format format = QImage::Format_ARGB32;
    bool antialias = true;
};

// A w x h image filled with the face and then drawn by the callback.
QImage Image(int w, int h, const Draw &draw, const Face &face = {});
// The same as a toolkit picture.
gdi::PicturePtr Picture(int w, int h, const Draw &draw, const Face &face = {});

// The highlighted look of a button picture (the one shown under the pointer): the picture over a
// light blue face in a dark blue frame. Opaque.
QImage Highlighted(const QImage &normal);
// The disabled look of a button picture: every pixel that is more than half opaque and not
// light becomes mid-grey with a white copy one pixel to the right and one down; the rest is clear.
QImage Disabled(const QImage &normal);

// Shows a drawn picture on a button: the graphical style, the picture and its disabled look.
void ShowOn(ui::CommandButton &button, const QImage &normal);

// ---- glyphs, each fitted into the rectangle r ------------------------------------------------------

// A filled polygon without an edge.
void Polygon(QPainter &p, const QColor &c, std::initializer_list<QPointF> pts);
// A straight arrow from one point to another, its head at the end.
void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &c);
// A white page with a folded corner.
void Page(QPainter &p, const QRectF &r, const QColor &edge = kInk);
// A yellow folder.
void Folder(QPainter &p, const QRectF &r);
// A floppy disk: the dark body, the white label at the bottom and the shutter at the top.
void Disk(QPainter &p, const QRectF &r);
// A clipboard: the brown board with its clip at the top.
void Clipboard(QPainter &p, const QRectF &r);
// A curved arrow over the top of r, turning to the left (counter-clockwise) or to the right.
void TurnArrow(QPainter &p, const QRectF &r, bool toLeft, const QColor &c);
// A sun with eight rays, golden when bright, grey when not.
void Sun(QPainter &p, const QRectF &r, bool bright);
// Two squares of colour, the second a copy of the first.
void CopyColour(QPainter &p, const QRectF &r, const QColor &c);

// The painting and drawing tools of the editors' tool boxes, each drawn into a 20 x 20 square r.
enum class Tool {
    Pencil,        // paint pixels
    Brush,         // paint brush
    Eraser,        // paint transparent
    Fill,          // flood fill
    ReplaceColour, // one colour turned into another
    CopyPixel,     // restore or copy a pixel from another picture
    Line,
    Polygon,
    Arc,
    Rectangle,
    FilledRectangle,
    Oval,
    FilledOval,
    Region, // rectangular region
    OvalRegion,
    Spray,
    Picker, // colour picker
    Pointer // no tool
};
void ToolGlyph(QPainter &p, Tool tool, const QRectF &r);

} // namespace DrawnPictures
