/*
 * Paints button pictures and tool symbols in code with QPainter. Image makes a filled canvas and
 * runs a drawing callback on it, Picture wraps the result for the controls, and Highlighted and
 * Disabled derive the other button states from a finished image. The shape functions draw into a
 * rectangle given by the caller and can be combined inside one callback. They set the pen and
 * brush they need but do not restore the painter's earlier state, so code that draws after them
 * must set its own.
 */
#include "controls/DrawnPictures.h"

#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/painting/Pictures.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace DrawnPictures {

// The background is laid down before the callback runs, so whatever the callback leaves unpainted
// shows face.fill. An empty callback gives a plain filled image. The callback may change the
// antialiasing set here.
QImage Image(int w, int h, const Draw &draw, const Face &face) {
    QImage img(w, h, face.format);
    img.fill(face.fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, face.antialias);
    if (draw)
        draw(p);
    // Painting is finished before the image is handed back, so no painter is still active on it
    // when it is returned.
    p.end();
    return img;
}

gdi::PicturePtr Picture(int w, int h, const Draw &draw, const Face &face) {
    return ui::Pictures::FromQImage(Image(w, h, draw, face));
}

// Paints in three layers: pale blue background, the picture, then a dark blue frame. The
// background shows only where the picture is transparent, and the frame covers the picture's
// outermost pixels.
QImage Highlighted(const QImage &normal) {
    return Image(
        normal.width(), normal.height(),
        [&](QPainter &p) {
            p.drawImage(0, 0, normal);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0, 0, 0x80));
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel beyond the given width and height, so 1 is
            // taken off: for 16 pixels the frame runs from 0 to 15 and stays inside.
            p.drawRect(0, 0, normal.width() - 1, normal.height() - 1);
        },
        Face{QColor(0xC8, 0xE0, 0xFF)});
}

// Builds an engraved look on a transparent ground: each dark, mostly opaque pixel turns grey and
// casts a white copy one pixel right and down. Light or faint parts vanish, and the original
// colours and partial alpha are lost.
QImage Disabled(const QImage &normal) {
    const QImage src = normal.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int w = src.width(), h = src.height();
    auto marked = [&](int x, int y) {
        const QRgb c = src.pixel(x, y);
        // Grey level 200 is not below 192, so a light grey area is dropped; a pixel of alpha 127
        // or less is dropped however dark it is.
        return qAlpha(c) > 127 && qGray(c) < 192;
    };
    // The white copies come first so that the grey pass can overwrite them. With (5, 5) and (6, 6)
    // both marked, the white put at (6, 6) ends up grey. Copies that would fall outside the last
    // column or row are skipped.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marked(x, y) && x + 1 < w && y + 1 < h)
                out.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marked(x, y))
                out.setPixel(x, y, qRgb(128, 128, 128));
    return out;
}

// The disabled picture is derived from the same image, so a caller supplies only the normal look
// and the two states match.
void ShowOn(ui::CommandButton &button, const QImage &normal) {
    button.setStyle(1);
    button.setDisabledPicture(ui::Pictures::FromQImage(Disabled(normal)));
    button.setPicture(ui::Pictures::FromQImage(normal));
}

// Fills without an outline, so the shape isn't widened by a pen. The painter is left with no pen
// and with c as its brush, so a line drawn next needs a new pen.
void Polygon(QPainter &p, const QColor &c, std::initializer_list<QPointF> pts) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

// The head has a fixed size and does not grow with the shaft. The brush is cleared at the end, but
// the pen keeps the arrow's colour and width.
void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &c) {
    p.setPen(QPen(c, 1.6));
    p.drawLine(from, to);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    // The two rear corners lie 4 units back from the tip, 0.5 radian to either side of the shaft.
    // For an arrow from (0, 0) to (10, 0) they are about (6.5, 1.9) and (6.5, -1.9).
    const QPointF l = to - QPointF(std::cos(a - 0.5) * 4, std::sin(a - 0.5) * 4);
    const QPointF r = to - QPointF(std::cos(a + 0.5) * 4, std::sin(a + 0.5) * 4);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to, l, r}));
    p.setBrush(Qt::NoBrush);
}

// The sheet uses only the part of r from 20 to 85 percent of its width, with the top right corner
// cut off. In a 20 x 20 rectangle at the origin the points are (4, 0), (13, 0), (17, 4), (17, 20)
// and (4, 20).
void Page(QPainter &p, const QRectF &r, const QColor &edge) {
    QPolygonF s({r.topLeft() + QPointF(r.width() * 0.2, 0), r.topLeft() + QPointF(r.width() * 0.65, 0),
                 r.topLeft() + QPointF(r.width() * 0.85, r.height() * 0.2),
                 r.topLeft() + QPointF(r.width() * 0.85, r.height()),
                 r.topLeft() + QPointF(r.width() * 0.2, r.height())});
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(s);
    p.setBrush(Qt::NoBrush);
}

// The tab's lower edge meets the body's top edge at 30 percent of the height, and the top 15
// percent stays empty. At 20 x 20 the tab spans y 3 to 6 and the body 6 to 20.
void Folder(QPainter &p, const QRectF &r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGold);
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.7));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.15, r.width() * 0.4, r.height() * 0.15));
    p.setBrush(Qt::NoBrush);
}

// The body is painted first because the white label and the grey shutter lie on top of it. Both
// are centred: 20 + 60 + 20 percent and 30 + 40 + 30 percent of the width.
void Disk(QPainter &p, const QRectF &r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRect(r);
    p.setBrush(Qt::white);
    p.drawRect(
        QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.5, r.width() * 0.6, r.height() * 0.5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top(), r.width() * 0.4, r.height() * 0.3));
    p.setBrush(Qt::NoBrush);
}

// The clip must follow the board: it covers the top 20 percent of r while the board starts at 10
// percent, so the two overlap.
void Clipboard(QPainter &p, const QRectF &r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.1, r.width(), r.height() * 0.9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top(), r.width() * 0.4, r.height() * 0.2));
    p.setBrush(Qt::NoBrush);
}

void TurnArrow(QPainter &p, const QRectF &r, bool toLeft, const QColor &c) {
    // Drawn on a 16 x 16 grid scaled to r.
    const double sx = r.width() / 16, sy = r.height() / 16;
    auto at = [&](double x, double y) { return QPointF(r.left() + x * sx, r.top() + y * sy); };
    // The smaller scale sets the stroke, so a rectangle much longer one way does not get an overly
    // thick arc.
    p.setPen(QPen(c, 2 * std::min(sx, sy)));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half. Its ends lie at (13, 9) and (3, 9) on the grid, and the arrowhead
    // below is centred on one of them, pointing down.
    p.drawArc(QRectF(at(3, 4), at(13, 14)), 0, 180 * 16);
    if (toLeft)
        Polygon(p, c, {at(0, 9), at(6, 9), at(3, 13)});
    else
        Polygon(p, c, {at(10, 9), at(16, 9), at(13, 13)});
}

// The sizes follow the shorter side. For 20 x 20 the disc's radius is 4.4 and the rays run from
// 6.2 to 9.2 from the centre, inside the half side of 10. When not bright, the disc is dark grey
// and the rays use kInk.
void Sun(QPainter &p, const QRectF &r, bool bright) {
    const QPointF c = r.center();
    const double rad = std::min(r.width(), r.height()) * 0.22;
    p.setPen(QPen(bright ? kGold : kInk, 1.2));
    p.setBrush(bright ? kGold : QColor(90, 90, 90));
    p.drawEllipse(c, rad, rad);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 8; ++i) {
        // Eight steps of a quarter of pi, that is 45 degrees, go once round the disc.
        const double a = i * 3.14159265 / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * rad * 1.4,
                   c + QPointF(std::cos(a), std::sin(a)) * rad * 2.1);
    }
}

// Draws a solid square at the top left and a dashed one at the bottom right. At 20 x 20 the side
// is 11, so they cover 0.5 to 11.5 and 8.5 to 19.5 and overlap in the middle.
void CopyColour(QPainter &p, const QRectF &r, const QColor &c) {
    const double s = std::min(r.width(), r.height()) * 0.55;
    p.setPen(QPen(kInk, 1));
    p.setBrush(c);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, s, s));
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    // The brush is still c, so the dashed square is filled as well and hides the overlapping
    // corner of the first.
    p.drawRect(QRectF(r.right() - s - 0.5, r.bottom() - s - 0.5, s, s));
    p.setBrush(Qt::NoBrush);
}

// Many offsets are fixed units from an edge of r, so these symbols do not scale; the eraser's
// checkers alone take 5 * 4 = 20 units across. Each case sets its own pen and brush, and a value
// without a case draws nothing.
void ToolGlyph(QPainter &p, Tool tool, const QRectF &r) {
    const QPointF c = r.center();
    switch (tool) {
    case Tool::Pencil: // Paint: a pencil writing a dot of colour
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGold);
        p.drawPolygon(
            QPolygonF({QPointF(r.right() - 4, r.top()), QPointF(r.right(), r.top() + 4),
                       QPointF(r.left() + 7, r.bottom() - 3), QPointF(r.left() + 3, r.bottom() - 7)}));
        // The tip shares two corners with the pencil's body, so the two shapes join without a gap.
        Polygon(p, kInk,
                {QPointF(r.left() + 3, r.bottom() - 7), QPointF(r.left() + 7, r.bottom() - 3),
                 QPointF(r.left() + 1, r.bottom() - 1)});
        p.fillRect(QRectF(r.left(), r.bottom() - 2, 3, 2), kRed);
        break;
    case Tool::Eraser: // Erase: an eraser over clear (checkered) pixels
        p.setPen(Qt::NoPen);
        // The checkers are painted first so that the eraser covers part of them.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                p.fillRect(QRectF(r.left() + x * 4, r.bottom() - 8 + y * 4, 4, 4),
                           (x + y) % 2 ? QColor(190, 190, 190) : QColor(255, 255, 255));
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(250, 170, 185));
        p.drawPolygon(
            QPolygonF({QPointF(r.left() + 3, r.bottom() - 9), QPointF(r.left() + 11, r.top() + 1),
                       QPointF(r.right() - 1, r.top() + 7), QPointF(r.left() + 9, r.bottom() - 3)}));
        break;
    case Tool::Fill: // Fill: a bucket pouring paint
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(210, 210, 210));
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2, r.top() + 8), QPointF(r.left() + 9, r.top() + 1),
                                 QPointF(r.left() + 16, r.top() + 8), QPointF(r.left() + 9, r.top() + 15)}));
        // The outline is switched off for the paint and its drop. The paint starts at (16, 8), the
        // right corner of the bucket.
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(
            QPolygonF({QPointF(r.left() + 16, r.top() + 8), QPointF(r.right(), r.top() + 13),
                       QPointF(r.right() - 2, r.bottom()), QPointF(r.right() - 3.5, r.top() + 12)}));
        p.drawEllipse(QPointF(r.right() - 2, r.bottom() - 2), 2, 2);
        break;
    case Tool::ReplaceColour: // Replace colour: one colour turned into another
        p.setPen(QPen(kInk, 1));
        p.setBrush(kRed);
        p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, 8, 8));
        p.setBrush(kGreen);
        p.drawRect(QRectF(r.right() - 8.5, r.bottom() - 8.5, 8, 8));
        // The arrows come last: Arrow replaces the pen and clears the brush, which the squares
        // above still need.
        Arrow(p, QPointF(r.left() + 6, r.top() + 11), QPointF(r.left() + 10, r.bottom() - 3), kInk);
        Arrow(p, QPointF(r.left() + 10, r.top() + 4), QPointF(r.right() - 4, r.top() + 8), kInk);
        break;
    case Tool::CopyPixel: { // Restore/copy pixel: a pixel copied from the icon in the panel into the grid
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(Qt::white);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                p.drawRect(QRectF(r.left() + 7.5 + x * 4, r.top() + 7.5 + y * 4, 4, 4));
        // This refills the middle cell of the 3 x 3 grid, which begins at 7.5 + 4 = 11.5. The
        // brush stays set for the small square drawn next, so source and copied pixel show the
        // same colour.
        p.setBrush(kBlue);
        p.drawRect(QRectF(r.left() + 11.5, r.top() + 11.5, 4, 4));
        p.setPen(QPen(kInk, 1));
        p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, 5, 5));
        Arrow(p, QPointF(r.left() + 4, r.top() + 4), QPointF(r.left() + 12, r.top() + 12), kGreen);
        break;
    }
    case Tool::Line: // Line
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        // The round caps reach half the pen width, 1 unit, past each end; the inset of 1 makes
        // room for them.
        p.drawLine(r.bottomLeft() + QPointF(1, -1), r.topRight() + QPointF(-1, 1));
        break;
    case Tool::Rectangle:
    case Tool::FilledRectangle: // Rectangle, filled rectangle
        p.setPen(QPen(kInk, 1.5));
        // Outline and filled tools share one case and differ only in the brush. Both branches are
        // written as QBrush so that the conditional has a single type.
        p.setBrush(tool == Tool::FilledRectangle ? QBrush(kBlue) : QBrush(Qt::NoBrush));
        p.drawRect(r.adjusted(1, 3, -1, -3));
        break;
    case Tool::Oval:
    case Tool::FilledOval: // Oval, filled oval
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(tool == Tool::FilledOval ? QBrush(kBlue) : QBrush(Qt::NoBrush));
        p.drawEllipse(r.adjusted(0.5, 3, -0.5, -3));
        break;
    case Tool::Region: // Region: a dashed selection frame
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1.5, 3.5, -1.5, -3.5));
        break;
    case Tool::Picker: // Colour picker: a dropper with a drop of colour
        p.setPen(QPen(kInk, 1));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(r.right() - 4, r.top() + 4), 3.5, 3.5);
        p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
        // The tube ends at the point where the pale tip drawn below begins, so both move together
        // if either is changed.
        p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.left() + 8, r.bottom() - 8));
        p.setPen(QPen(QColor(200, 230, 255), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 8, r.bottom() - 8), QPointF(r.left() + 3, r.bottom() - 3));
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(r.left() + 2, r.bottom() - 1.5), 2, 2);
        break;
    case Tool::Brush: // Paint brush: a brush with a stroke of paint
        p.setPen(QPen(QColor(140, 90, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - 1, r.top() + 1), QPointF(r.left() + 9, r.top() + 11));
        p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 8, r.top() + 12), QPointF(r.left() + 3, r.bottom() - 3));
        break;
    case Tool::Polygon: { // Polygon: a five-sided outline
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(r.left() + 10, r.top() + 1), QPointF(r.right() - 1, r.top() + 8),
                                 QPointF(r.right() - 4, r.bottom() - 1),
                                 QPointF(r.left() + 4, r.bottom() - 1), QPointF(r.left() + 1, r.top() + 8)}));
        break;
    }
    case Tool::Arc: // Arc: the upper half of a circle
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        // Only the upper half of this ellipse is drawn, so its box may reach 14 units below r.
        // With a height of 20 it spans 4 to 34, which puts the arc's ends at 19, still inside r.
        p.drawArc(r.adjusted(1, 4, -1, 14), 0, 180 * 16);
        break;
    case Tool::OvalRegion: // Oval region: a dashed oval
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(0.5, 3.5, -0.5, -3.5));
        break;
    case Tool::Spray: // Spray: a cloud of dots
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // The dots are placed by formula, so the symbol looks the same each time. Each step turns
        // 2.4 radians while the distance runs from 1 to 8 twice; dots 0 and 8 share distance 1 but
        // not the angle. With a dot radius of 1 the cloud reaches 9 units from the centre.
        for (int i = 0; i < 16; ++i)
            p.drawEllipse(
                r.center() + QPointF(std::cos(i * 2.4) * (i % 8 + 1), std::sin(i * 2.4) * (i % 8 + 1)), 1, 1);
        break;
    case Tool::Pointer: { // no tool: the plain arrow pointer
        // The pointer is 11 units wide, so starting 5 left of the centre leaves 6 to the right. It
        // hangs from the top edge and is 17 units high whatever the height of r.
        const QPointF o(c.x() - 5, r.top());
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({o, o + QPointF(0, 15), o + QPointF(4, 11.5), o + QPointF(6.5, 17),
                                 o + QPointF(8.5, 16), o + QPointF(6, 10.5), o + QPointF(11, 10.5)}));
        break;
    }
    }
}

} // namespace DrawnPictures
