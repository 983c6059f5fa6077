// The drawn pictures of the dialogs' picture buttons.
#include "dialogs/ButtonPictures.h"

#include "controls/DrawnPictures.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace ButtonPictures {

namespace {

// Draws one button picture onto a canvas laid out as 20 x 20, choosing the shapes by a single
// switch over Kind. Make is the entry point: it hands DrawnPictures the size, the background
// colour and a callback that runs Draw. The switch starts from a black 1.5 pen, and the cases that
// need another pen or brush set it themselves. Shapes drawn later cover those beneath, so the
// order of calls within a case matters.
void Draw(QPainter &p, Kind inKind) {
    p.setPen(QPen(Qt::black, 1.5));
    // Plus and minus share the level stroke; the upright one is added for plus. Each arm reaches 3
    // from the centre, so (8, 8) gives a stroke from 5 to 11. The pen in force sets the thickness.
    auto sign = [&](bool plus, QPointF c) {
        p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
        if (plus)
            p.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
    };
    switch (inKind) {
    case Kind::Paste:
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRect(QRectF(3.5, 3.5, 11, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 7.5, 8, 10));
        p.drawRect(QRectF(6.5, 1.5, 6, 3));
        break;
    case Kind::Refresh: {
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc runs from 30 to 330 degrees, and the arrow head sits over its start, near (15.2, 7).
        p.drawArc(QRectF(4, 4, 12, 12), 30 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(15.5, 2.5);
        head.lineTo(16.5, 8.5);
        head.lineTo(11, 6.5);
        head.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(head);
        break;
    }
    case Kind::ZoomIn:
    case Kind::ZoomOut:
    case Kind::ZoomOriginal:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        // The handle needs a thicker pen, which goes back to 1.5 before the sign or digit is drawn
        // inside the lens.
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
        p.setPen(QPen(Qt::black, 1.5));
        if (inKind == Kind::ZoomOriginal)
            p.drawText(QRectF(2.5, 2.5, 11, 11), Qt::AlignCenter, QStringLiteral("1"));
        else
            sign(inKind == Kind::ZoomIn, QPointF(8, 8));
        break;
    case Kind::Count:
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("#"));
        break;
    case Kind::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 9, 11));
        p.drawRect(QRectF(7.5, 6.5, 9, 11));
        break;
    case Kind::Save:
        p.setBrush(QColor(0x40, 0x60, 0xA0));
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        break;
    case Kind::Hand:
        p.setBrush(QColor(0x30, 0xA0, 0x30));
        p.drawRect(QRectF(2.5, 4.5, 10, 11));
        p.drawLine(QPointF(10, 10), QPointF(17.5, 10));
        p.drawLine(QPointF(14.5, 7), QPointF(17.5, 10));
        p.drawLine(QPointF(14.5, 13), QPointF(17.5, 10));
        break;
    case Kind::Plus:
    case Kind::Minus:
        p.setPen(QPen(Qt::black, 2));
        sign(inKind == Kind::Plus, QPointF(10, 10));
        break;
    }
}

} // namespace

gdi::PicturePtr Make(Kind inKind) {
    // The kind is captured by value, so the callback does not depend on this call's parameter
    // staying alive.
    return DrawnPictures::Picture(20, 20, [inKind](QPainter &p) { Draw(p, inKind); },
                                  {QColor(0xF0, 0xF0, 0xF0), QImage::Format_RGB32});
}

} // namespace ButtonPictures
