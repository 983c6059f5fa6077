#include "controls/DrawnPictures.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Pictures.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace DrawnPictures {

QImage Image(int w, int h, const Draw &draw, const Face &face) {
    QImage img(w, h, face.format);
    img.fill(face.fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, face.antialias);
    if (draw)
        draw(p);
    p.end();
    return img;
}

gdi::PicturePtr Picture(int w, int h, const Draw &draw, const Face &face) {
    return ui::Pictures::FromQImage(Image(w, h, draw, face));
}

QImage Highlighted(const QImage &normal) {
    return Image(
        normal.width(), normal.height(),
        [&](QPainter &p) {
            p.drawImage(0, 0, normal);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0, 0, 0x80));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, normal.width() - 1, normal.height() - 1);
        },
        Face{QColor(0xC8, 0xE0, 0xFF)});
}

QImage Disabled(const QImage &normal) {
    const QImage src = normal.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int w = src.width(), h = src.height();
    auto marked = [&](int x, int y) {
        const QRgb c = src.pixel(x, y);
        return qAlpha(c) > 127 && qGray(c) < 192;
    };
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

void ShowOn(ui::CommandButton &button, const QImage &normal) {
    button.setStyle(1);
    button.setDisabledPicture(ui::Pictures::FromQImage(Disabled(normal)));
    button.setPicture(ui::Pictures::FromQImage(normal));
}

void Polygon(QPainter &p, const QColor &c, std::initializer_list<QPointF> pts) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &c) {
    p.setPen(QPen(c, 1.6));
    p.drawLine(from, to);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF l = to - QPointF(std::cos(a - 0.5) * 4, std::sin(a - 0.5) * 4);
    const QPointF r = to - QPointF(std::cos(a + 0.5) * 4, std::sin(a + 0.5) * 4);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to, l, r}));
    p.setBrush(Qt::NoBrush);
}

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

void Folder(QPainter &p, const QRectF &r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGold);
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.7));
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.15, r.width() * 0.4, r.height() * 0.15));
    p.setBrush(Qt::NoBrush);
}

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
    p.setPen(QPen(c, 2 * std::min(sx, sy)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(at(3, 4), at(13, 14)), 0, 180 * 16);
    if (toLeft)
        Polygon(p, c, {at(0, 9), at(6, 9), at(3, 13)});
    else
        Polygon(p, c, {at(10, 9), at(16, 9), at(13, 13)});
}

void Sun(QPainter &p, const QRectF &r, bool bright) {
    const QPointF c = r.center();
    const double rad = std::min(r.width(), r.height()) * 0.22;
    p.setPen(QPen(bright ? kGold : kInk, 1.2));
    p.setBrush(bright ? kGold : QColor(90, 90, 90));
    p.drawEllipse(c, rad, rad);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * rad * 1.4,
                   c + QPointF(std::cos(a), std::sin(a)) * rad * 2.1);
    }
}

void CopyColour(QPainter &p, const QRectF &r, const QColor &c) {
    const double s = std::min(r.width(), r.height()) * 0.55;
    p.setPen(QPen(kInk, 1));
    p.setBrush(c);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, s, s));
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawRect(QRectF(r.right() - s - 0.5, r.bottom() - s - 0.5, s, s));
    p.setBrush(Qt::NoBrush);
}

} // namespace DrawnPictures
