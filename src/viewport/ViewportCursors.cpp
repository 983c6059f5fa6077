// The canvas's cursors. Each picture is a black figure drawn aliased on a transparent 32 x 32
// picture, then given a one-pixel white outline so it shows on dark and light images alike.
#include "viewport/ViewportCursors.h"

#include <QBitmap>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
// A cursor's name and its hot spot in picture pixels. Draw places most figures relative to the hot
// spot, so changing it shifts the drawing too.
struct Spec {
    const char *name;
    int hx, hy;
};

// The order here is the order of Names(). An entry without a branch of its own in Draw comes out
// as a bare cross-hair.
constexpr Spec kSpecs[] = {
    {"HANDOFF", 3, 7},      {"HANDON", 4, 12},     {"PAINT", 9, 22},        {"ERASE", 9, 22},
    {"FILL", 15, 17},       {"POLYGON", 15, 15},   {"LINE", 15, 10},        {"ARC", 9, 3},
    {"BEZIERSTART", 8, 21}, {"RECTANGLE", 15, 15}, {"OVAL", 15, 15},        {"REGION", 15, 15},
    {"REGIONDRAG", 16, 16}, {"PASTEDRAG", 16, 15}, {"LASSO", 7, 24},        {"STAMP", 15, 15},
    {"SPRAY", 11, 19},      {"REPLACE", 13, 13},   {"COLORPICKER", 15, 16}, {"FILTERPIXELS", 15, 16}};

// A cross-hair through the hot spot with a gap of two pixels around it.
void CrossHair(QPainter &p, int x, int y) {
    // The arms stop 3 pixels from the centre dot. Picture later fills the gap with white: the
    // dot's ring takes x ± 1 and the arm's ring x ± 2. Arms that leave the picture are clipped, as
    // the upper one does for ARC at (9, 3).
    p.drawLine(x - 7, y, x - 3, y);
    p.drawLine(x + 3, y, x + 7, y);
    p.drawLine(x, y - 7, x, y - 3);
    p.drawLine(x, y + 3, x, y + 7);
    p.drawPoint(x, y);
}

// The arrows reach 9 pixels each way, so a hot spot at (16, 16) spans 7 to 25. The heads are
// filled with the brush the caller has set.
void FourArrows(QPainter &p, int x, int y) {
    p.drawLine(x - 9, y, x + 9, y);
    p.drawLine(x, y - 9, x, y + 9);
    const QPoint heads[4][3] = {{{x - 9, y}, {x - 6, y - 3}, {x - 6, y + 3}},
                                {{x + 9, y}, {x + 6, y - 3}, {x + 6, y + 3}},
                                {{x, y - 9}, {x - 3, y - 6}, {x + 3, y - 6}},
                                {{x, y + 9}, {x - 3, y + 6}, {x + 3, y + 6}}};
    for (const auto &h : heads)
        p.drawPolygon(h, 3);
}

// Takes no hot spot: the hand has a fixed place, so editing the HANDOFF or HANDON entry moves the
// hot spot across the hand, not the hand itself.
void Hand(QPainter &p, bool closed) {
    // The palm, and four fingers up (open) or folded (closed).
    p.drawRoundedRect(QRect(6, closed ? 12 : 14, 14, 11), 3, 3);
    if (closed) {
        for (int i = 0; i < 4; ++i)
            p.drawRect(7 + 3 * i, 9, 2, 3);
        p.drawLine(4, 15, 6, 17);
    } else {
        // The two outer fingers start 3 pixels lower and are 3 shorter, so all four end at y = 14,
        // where the open palm begins.
        for (int i = 0; i < 4; ++i)
            p.drawRect(6 + 4 * i, 4 + (i == 0 || i == 3 ? 3 : 0), 2, 10 - (i == 0 || i == 3 ? 3 : 0));
        p.drawLine(2, 12, 6, 18);
    }
}

// Branches that return draw a complete figure; the other names go on to the shared cross-hair and
// add a small figure to it. The brush starts empty, so solid shapes have to set it first.
void Draw(QPainter &p, const QString &n, int hx, int hy) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    if (n == QLatin1String("HANDOFF") || n == QLatin1String("HANDON")) {
        p.setBrush(Qt::black);
        Hand(p, n == QLatin1String("HANDON"));
        return;
    }
    if (n == QLatin1String("REGIONDRAG") || n == QLatin1String("PASTEDRAG")) {
        p.setBrush(Qt::black);
        FourArrows(p, hx, hy);
        if (n == QLatin1String("PASTEDRAG")) {
            // Emptied again so that the small sheet in the lower right corner stays an outline
            // beside the solid arrow heads.
            p.setBrush(Qt::NoBrush);
            p.drawRect(22, 22, 7, 8);
            p.drawLine(24, 21, 27, 21);
        }
        return;
    }
    if (n == QLatin1String("PAINT") || n == QLatin1String("ERASE")) {
        // A brush (or an eraser block) leaning to the upper right from its tip.
        if (n == QLatin1String("PAINT")) {
            p.drawLine(hx + 3, hy - 3, hx + 16, hy - 16);
            p.drawLine(hx + 4, hy - 2, hx + 17, hy - 15);
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygon({QPoint(hx, hy), QPoint(hx + 2, hy - 5), QPoint(hx + 5, hy - 2)}));
        } else {
            p.setBrush(Qt::black);
            // The block's first corner is the hot spot; at (9, 22) the others fall on (19, 12),
            // (25, 18) and (15, 28).
            p.drawPolygon(QPolygon(
                {QPoint(hx, hy), QPoint(hx + 10, hy - 10), QPoint(hx + 16, hy - 4), QPoint(hx + 6, hy + 6)}));
        }
        return;
    }
    if (n == QLatin1String("ARC")) {
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock, so this
        // is the upper left quarter, from the top round to the left.
        p.drawArc(QRect(hx - 2, hy, 20, 20), 90 * 16, 90 * 16);
        CrossHair(p, hx, hy);
        return;
    }
    if (n == QLatin1String("BEZIERSTART")) {
        QPainterPath path(QPointF(hx, hy));
        path.cubicTo(QPointF(hx + 4, hy - 16), QPointF(hx + 14, hy + 4), QPointF(hx + 20, hy - 14));
        p.drawPath(path);
        p.drawRect(hx - 1, hy - 1, 2, 2);
        return;
    }
    if (n == QLatin1String("LASSO")) {
        // The loop hangs above the hot spot, which is the free end of the rope.
        p.drawEllipse(QRect(hx + 1, hy - 20, 18, 11));
        p.drawLine(hx, hy, hx + 5, hy - 10);
        return;
    }
    if (n == QLatin1String("COLORPICKER")) {
        // A pipette whose tip is the hot spot.
        p.drawLine(hx, hy, hx + 8, hy - 8);
        p.drawLine(hx + 1, hy, hx + 9, hy - 8);
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(hx + 8, hy - 13, 5, 5));
        return;
    }
    // The precision tools: a cross-hair at the hot spot and a small figure at its lower right.
    CrossHair(p, hx, hy);
    // QRect's right() and bottom() are inclusive: for a hot spot of (15, 15) they are 28 and 26.
    // Starting 5 pixels out on both axes keeps the figure off the cross-hair's arms.
    const QRect box(hx + 5, hy + 5, 9, 7);
    if (n == QLatin1String("FILL")) {
        p.drawPolygon(QPolygon({QPoint(box.left(), box.top() + 3), QPoint(box.left() + 4, box.top() - 1),
                                QPoint(box.right(), box.top() + 3), QPoint(box.left() + 4, box.bottom())}));
        p.drawLine(box.right(), box.top() + 4, box.right(), box.bottom());
    } else if (n == QLatin1String("POLYGON")) {
        p.drawPolygon(QPolygon({QPoint(box.left() + 4, box.top()), QPoint(box.right(), box.top() + 3),
                                QPoint(box.right() - 2, box.bottom()), QPoint(box.left() + 2, box.bottom()),
                                QPoint(box.left(), box.top() + 3)}));
    } else if (n == QLatin1String("LINE")) {
        p.drawLine(box.left(), box.bottom(), box.right(), box.top());
    } else if (n == QLatin1String("RECTANGLE")) {
        p.drawRect(box);
    } else if (n == QLatin1String("OVAL")) {
        p.drawEllipse(box);
    } else if (n == QLatin1String("REGION")) {
        // The dotted pen leaves gaps beside the dots, which Picture's ring fills with white.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(box);
    } else if (n == QLatin1String("STAMP")) {
        p.setBrush(Qt::black);
        p.drawRect(box.left() + 3, box.top(), 3, 4);
        p.drawRect(box.left(), box.top() + 4, 9, 3);
    } else if (n == QLatin1String("SPRAY")) {
        // The droplets are offsets from the can's top left corner, (hx + 10, hy - 8). With the hot
        // spot (11, 19), the first lands on (17, 7). This figure stands to the upper right and
        // does not use the box.
        for (const QPoint d : {QPoint(-4, -4), QPoint(-6, -1), QPoint(-3, -7), QPoint(-7, -5)})
            p.drawPoint(hx + 10 + d.x(), hy - 8 + d.y());
        p.setBrush(Qt::black);
        p.drawRect(hx + 10, hy - 8, 4, 8);
    } else if (n == QLatin1String("REPLACE")) {
        p.drawRect(box.left(), box.top(), 5, 5);
        p.setBrush(Qt::black);
        p.drawRect(box.left() + 4, box.top() + 3, 5, 5);
    } else if (n == QLatin1String("FILTERPIXELS")) {
        p.drawLine(box.left(), box.top(), box.right(), box.bottom());
        p.drawLine(box.left(), box.bottom(), box.right(), box.top());
        p.drawLine(box.center().x(), box.top(), box.center().x(), box.bottom());
    }
}

// Exact, case-sensitive search; nullptr for an unknown name. The result points into the constant
// table, so it stays valid.
const Spec *Find(const QString &name) {
    for (const Spec &s : kSpecs)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}
} // namespace

const QStringList &ViewportCursors::Names() {
    // Built on the first call and kept, so the returned reference stays good for later callers.
    static const QStringList names = [] {
        QStringList l;
        for (const Spec &s : kSpecs)
            l << QString::fromLatin1(s.name);
        return l;
    }();
    return names;
}

QPoint ViewportCursors::HotSpot(const QString &name) {
    const Spec *s = Find(name);
    // (-1, -1) marks an unknown name, as no entry has a negative hot spot.
    return s ? QPoint(s->hx, s->hy) : QPoint(-1, -1);
}

QImage ViewportCursors::Picture(const QString &name) {
    const Spec *s = Find(name);
    if (!s)
        return QImage();
    QImage fig(32, 32, QImage::Format_ARGB32);
    fig.fill(Qt::transparent);
    {
        // The block ends the painter before fig's pixels are read.
        QPainter p(&fig);
        p.setRenderHint(QPainter::Antialiasing, false);
        Draw(p, name, s->hx, s->hy);
    }
    // Make every drawn pixel pure black, then ring the figure with white.
    QImage out(32, 32, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    auto drawn = [&](int x, int y) {
        // The range test comes first because the ring search asks for neighbours at -1 and 32,
        // which QImage::pixel does not accept.
        return x >= 0 && y >= 0 && x < 32 && y < 32 && qAlpha(fig.pixel(x, y)) > 0;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (drawn(x, y)) {
                out.setPixel(x, y, qRgba(0, 0, 0, 255));
                continue;
            }
            // Neighbours are looked up in fig, not in out, so white pixels already written do not
            // count as drawn and the ring stays one pixel wide.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (drawn(x + dx, y + dy)) {
                        out.setPixel(x, y, qRgba(255, 255, 255, 255));
                        // One drawn neighbour is enough; this ends both loops.
                        dx = dy = 2;
                    }
        }
    return out;
}

QCursor ViewportCursors::Cursor(const QString &name) {
    // Each known name is drawn once and served from here afterwards. QPixmap needs a
    // QGuiApplication, so one must exist before the first call that makes a cursor.
    static QHash<QString, QCursor> made;
    const auto it = made.constFind(name);
    if (it != made.constEnd())
        return *it;
    const Spec *s = Find(name);
    // Unknown names get the arrow and are not stored.
    if (!s)
        return QCursor(Qt::ArrowCursor);
    const QCursor c(QPixmap::fromImage(Picture(name)), s->hx, s->hy);
    made.insert(name, c);
    return c;
}
