/*
 * Draws the main window's small pictures with Qt painter calls. Most methods pass a drawing lambda
 * to paint, which sets the size, the background and a margin of 2 units; Grip and ProgramIcon
 * build their images directly. Toolbar looks a control up in the ToolbarButtons table for its size
 * and then asks toolbarGlyph for the lambda, so a button needs an entry in both. Index arguments
 * select a variant of a picture, and only constant tables are kept between calls.
 */
#include "shell/mainwindow/ShellPictures.h"

#include "controls/DrawnPictures.h"
#include "platform/ui/painting/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

using DrawnPictures::Arrow;
using DrawnPictures::kBlue;
using DrawnPictures::kGold;
using DrawnPictures::kGreen;
using DrawnPictures::kInk;
using DrawnPictures::kRed;
// Background and frame of the hover variant in paint; without hover the background is light grey
// and there is no frame.
const QColor kHoverFill(200, 225, 255);
const QColor kHoverEdge(60, 120, 210);

QImage blank(int w, int h, const QColor &fill = Qt::white) {
    return DrawnPictures::Image(w, h, {}, {fill, QImage::Format_ARGB32, false});
}

using Draw = std::function<void(QPainter &, const QRectF &)>;

// A 20 x 17 picture hands d the rectangle from (2, 2) to (18, 15). The glyphs place their parts
// relative to it, so a change to the inset shifts or resizes them together.
QImage paint(int w, int h, const Draw &d, bool hover = false) {
    return DrawnPictures::Image(w, h,
                                [&](QPainter &p) {
                                    if (hover) {
                                        p.setPen(QPen(kHoverEdge, 1));
                                        // The half-unit offset centres the 1-unit pen on the
                                        // outermost pixels, so the frame is not cut off at the
                                        // edge. It is drawn before d, which leaves the glyph on
                                        // top.
                                        p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
                                    }
                                    d(p, QRectF(2, 2, w - 4, h - 4));
                                },
                                {hover ? kHoverFill : QColor(240, 240, 240)});
}

// For a 16 x 13 area the lens is 8.45 across (13 * 0.65) and sits at the top left, leaving room
// for the handle. A sign other than +, - or 1 leaves the lens bare, as for cmdGlass.
void magnifier(QPainter &p, const QRectF &r, const QString &sign) {
    const double d = std::min(r.width(), r.height()) * 0.65;
    const QRectF lens(r.left(), r.top(), d, d);
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(lens);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2.2));
    // 0.35 of the diameter along both axes is a distance of about 0.495 of it, practically the
    // radius, so the handle starts at the rim and does not cross the lens.
    p.drawLine(lens.center() + QPointF(d * 0.35, d * 0.35), r.bottomRight());
    p.setPen(QPen(kBlue, 1.4));
    const QPointF c = lens.center();
    // Plus is made of two strokes: this horizontal one, shared with minus, and the vertical one
    // added next. Each is half the lens diameter long.
    if (sign == QLatin1String("+") || sign == QLatin1String("-"))
        p.drawLine(c - QPointF(d * 0.25, 0), c + QPointF(d * 0.25, 0));
    if (sign == QLatin1String("+"))
        p.drawLine(c - QPointF(0, d * 0.25), c + QPointF(0, d * 0.25));
    if (sign == QLatin1String("1"))
        p.drawLine(c - QPointF(0, d * 0.25), c + QPointF(0, d * 0.25));
}

// The glyph of each toolbar picture, by control name.
Draw toolbarGlyph(const QString &control) {
    // Single names are compared whole, indexed families by their prefix. Lambdas that look at the
    // name again capture a copy of it, so the returned function does not depend on the caller's
    // string.
    if (control == QLatin1String("cmdMode(0)"))
        return [](QPainter &p, const QRectF &r) { // to view mode: an eye
            p.setPen(QPen(kInk, 1.2));
            QPainterPath eye;
            eye.moveTo(r.left(), r.center().y());
            // A quadratic curve rises only halfway to its control point, so each lid peaks a
            // quarter of the height away from the centre. The pupil's radius of 0.2 of the height
            // fits between them.
            eye.quadTo(r.center().x(), r.top(), r.right(), r.center().y());
            eye.quadTo(r.center().x(), r.bottom(), r.left(), r.center().y());
            p.drawPath(eye);
            p.setBrush(kBlue);
            p.drawEllipse(r.center(), r.height() * 0.2, r.height() * 0.2);
        };
    if (control == QLatin1String("cmdMode(1)"))
        return [](QPainter &p, const QRectF &r) { // to paint mode: a brush
            p.setPen(QPen(QColor(140, 90, 40), 2.5));
            p.drawLine(r.topRight(), r.center());
            // Drawn after the handle so that the bristles cover its end. The stroke stops 3 units
            // short of the corner because the thick round cap reaches 1.75 units further.
            p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.center(), r.bottomLeft() + QPointF(3, -3));
        };
    if (control == QLatin1String("cmdFileBrowse") || control == QLatin1String("cmdFileBrowse2"))
        return [control](QPainter &p, const QRectF &r) { // thumbnails
            p.setPen(QPen(kInk, 1));
            // Two columns fill the 21-unit button, one the 9-unit button. In the wide one a cell
            // is 8.5 x 6.5 and, less 1 unit on each side, leaves a thumbnail of 6.5 x 4.5.
            const int cols = control == QLatin1String("cmdFileBrowse") ? 2 : 1;
            const double w = r.width() / cols, h = r.height() / 2;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < cols; ++x) {
                    p.setBrush(y == 0 ? kBlue : kGreen);
                    p.drawRect(QRectF(r.left() + x * w + 1, r.top() + y * h + 1, w - 2, h - 2));
                }
        };
    if (control == QLatin1String("cmdNew"))
        return [](QPainter &p, const QRectF &r) { DrawnPictures::Page(p, r); };
    if (control == QLatin1String("cmdOpen"))
        return [](QPainter &p, const QRectF &r) { DrawnPictures::Folder(p, r); };
    if (control == QLatin1String("cmdInvokeIconEditor"))
        return [](QPainter &p, const QRectF &r) { // a pixel grid
            p.setPen(Qt::NoPen);
            const double s = r.width() / 4;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Cells whose column and row add up to an odd number are blue, which gives a
                    // checkerboard. The cell side comes from the width alone, so the cells are
                    // square.
                    p.setBrush((x + y) % 2 ? kBlue : QColor(250, 250, 250));
                    p.drawRect(QRectF(r.left() + x * s, r.top() + y * s, s, s));
                }
        };
    if (control == QLatin1String("cmdGIFaniNew") || control == QLatin1String("cmdGIFaniOpen"))
        return [control](QPainter &p, const QRectF &r) { // film frames
            p.setPen(QPen(kInk, 1));
            for (int i = 0; i < 3; ++i) {
                p.setBrush(i == 2 ? kRed : QColor(250, 250, 250));
                // Frames are 6 units smaller than the area and move 3 units per step, so the third
                // ends exactly in the bottom right corner. Later frames cover earlier ones, which
                // puts the red one in front.
                p.drawRect(QRectF(r.left() + i * 3, r.top() + i * 3, r.width() - 6, r.height() - 6));
            }
            // The arrow into the frames is what tells the New button from the Open button.
            if (control == QLatin1String("cmdGIFaniNew"))
                Arrow(p, r.bottomRight() - QPointF(0, 0), r.center(), kGreen);
        };
    if (control.startsWith(QLatin1String("cmdZoom(")))
        return [control](QPainter &p, const QRectF &r) {
            // The digit follows the 8 characters of the prefix. Modulo 3 lets both zoom groups
            // share the glyphs: cmdZoom(4) gives 1 and shows minus, just like cmdZoom(1).
            const int k = control.mid(8, 1).toInt() % 3;
            magnifier(p, r,
                      k == 0 ? QStringLiteral("+") : (k == 1 ? QStringLiteral("-") : QStringLiteral("1")));
        };
    if (control == QLatin1String("cmdGlass"))
        return [](QPainter &p, const QRectF &r) { magnifier(p, r, QString()); };
    if (control.startsWith(QLatin1String("cmdEditTB(")))
        return [control](QPainter &p, const QRectF &r) {
            // The prefix takes 10 characters and the closing bracket one more, so size - 11 leaves
            // just the number. cmdEditTB(10) has 13 characters and yields both digits of 10.
            const int k = control.mid(10, control.size() - 11).toInt();
            const QPointF c = r.center();
            switch (k) {
            case 0: // undo all
                Arrow(p, r.topRight() + QPointF(0, 3), r.topLeft() + QPointF(0, 3), kBlue);
                Arrow(p, r.bottomRight() - QPointF(0, 3), r.bottomLeft() - QPointF(0, 3), kBlue);
                break;
            // Undo points left and redo right; undo all is the undo arrow drawn twice.
            case 1:
                Arrow(p, QPointF(r.right(), c.y()), QPointF(r.left(), c.y()), kBlue);
                break;
            case 2:
                Arrow(p, QPointF(r.left(), c.y()), QPointF(r.right(), c.y()), kBlue);
                break;
            case 3: // scissors
                p.setPen(QPen(kInk, 1.3));
                // The blades cross and stop short of the bottom corners, where the two small rings
                // form the handles.
                p.drawLine(r.topLeft(), r.bottomRight() - QPointF(3, 3));
                p.drawLine(r.topRight(), r.bottomLeft() + QPointF(3, -3));
                p.drawEllipse(r.bottomLeft() + QPointF(2, -2), 2.5, 2.5);
                p.drawEllipse(r.bottomRight() - QPointF(2, 2), 2.5, 2.5);
                break;
            case 4: // copy
                // Each page takes 75 % of the area and the second is shifted by 25 %, so together
                // they span it exactly. The later page lies in front.
                DrawnPictures::Page(p, QRectF(r.left(), r.top(), r.width() * 0.75, r.height() * 0.75));
                DrawnPictures::Page(p, QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.25,
                                              r.width() * 0.75, r.height() * 0.75));
                break;
            case 5: // paste opaque
            case 6: // paste transparent
                p.setPen(QPen(kInk, 1));
                p.setBrush(QColor(170, 120, 60));
                p.drawRect(QRectF(r.left(), r.top() + 2, r.width() * 0.7, r.height() - 2));
                // The sheet is solid white for opaque; for transparent its alpha is 120 of 255, so
                // the brown board behind shows through.
                p.setBrush(k == 5 ? QColor(Qt::white) : QColor(200, 230, 255, 120));
                p.drawRect(QRectF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35, r.width() * 0.65,
                                  r.height() * 0.65));
                break;
            // 7 and 8 brighten, while 9 and 10 darken through the default case. The versions that
            // exclude a colour have the same glyph and differ by their narrower size in the table.
            case 7:
            case 8:
                DrawnPictures::Sun(p, r, true);
                break;
            default:
                DrawnPictures::Sun(p, r, false);
                break;
            }
        };
    if (control.startsWith(QLatin1String("cmdRotate(")))
        return [control](QPainter &p, const QRectF &r) {
            const int k = control.mid(10, 1).toInt();
            const QPointF c = r.center();
            p.setPen(QPen(kInk, 1));
            // A flip shows its mirror axis with two arrows leading away from it: a vertical axis
            // for 0, a horizontal one for 1.
            if (k == 0) {
                p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
                Arrow(p, c - QPointF(1, 0), QPointF(r.left(), c.y()), kBlue);
                Arrow(p, c + QPointF(1, 0), QPointF(r.right(), c.y()), kBlue);
            } else if (k == 1) {
                p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
                Arrow(p, c - QPointF(0, 1), QPointF(c.x(), r.top()), kBlue);
                Arrow(p, c + QPointF(0, 1), QPointF(c.x(), r.bottom()), kBlue);
            } else {
                p.setPen(QPen(kBlue, 1.6));
                const QRectF arc = r.adjusted(2, 2, -2, -2);
                // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. 270 * 16 is 4320, and / 3 * 2 makes it 2880, or 180 degrees. Index 2
                // runs from three o'clock over the top; index 3 has a negative span and runs
                // clockwise from the top.
                p.drawArc(arc, k == 2 ? 0 : 90 * 16, 270 * 16 * (k == 2 ? 1 : -1) / 3 * 2);
                // The arrow lies at the top of the arc and is 5 units long, from +2 to -3 around
                // the centre for the left turn and mirrored for the right turn.
                Arrow(p,
                      k == 2 ? QPointF(arc.center().x() + 2, arc.top())
                             : QPointF(arc.center().x() - 2, arc.top()),
                      k == 2 ? QPointF(arc.center().x() - 3, arc.top())
                             : QPointF(arc.center().x() + 3, arc.top()),
                      kBlue);
            }
        };
    if (control.startsWith(QLatin1String("imgUpperLeft")))
        return [](QPainter &p, const QRectF &r) { Arrow(p, r.bottomRight(), r.topLeft(), kBlue); };
    if (control.startsWith(QLatin1String("imgLowerRight")))
        return [](QPainter &p, const QRectF &r) { Arrow(p, r.topLeft(), r.bottomRight(), kBlue); };
    if (control.startsWith(QLatin1String("imgPanoramic")))
        return [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(kGreen);
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kRed, 1.4));
            // In the 16 x 16 area, insets of 30 % at the left and top and 20 % at the right and
            // bottom give an 8 x 8 frame slightly off centre.
            p.drawRect(r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.2, -r.height() * 0.2));
        };
    if (control.startsWith(QLatin1String("imgFullScreenView")))
        return [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(kInk, 1));
            p.drawRect(r);
            Arrow(p, r.center(), r.topLeft() + QPointF(1, 1), kBlue);
            Arrow(p, r.center(), r.bottomRight() - QPointF(1, 1), kBlue);
        };
    // An empty function means the name has no glyph. Toolbar tests for this before painting,
    // because calling an empty std::function throws.
    return {};
}

} // namespace

const std::vector<ShellPictures::ToolbarButton> &ShellPictures::ToolbarButtons() {
    // The lambda runs once, on the first call, and the table then lives until the program ends, so
    // the returned reference stays valid. The language makes this initialisation thread-safe.
    static const std::vector<ToolbarButton> table = [] {
        std::vector<ToolbarButton> t;
        // Takes the control name, two picture names, the tip, the width and the height, in the
        // order of the fields of ToolbarButton. Rows whose names are built from an index are
        // pushed directly below.
        const auto add = [&t](const char *c, const char *n, const char *h, const char *tip, int w, int ht) {
            t.push_back({QString::fromUtf8(c), QString::fromUtf8(n), QString::fromUtf8(h),
                         QString::fromUtf8(tip), w, ht});
        };
        add("cmdMode(0)", "imgMode0(0)", "imgMode0(1)", "Switch to View screen mode  (F2)", 18, 17);
        add("cmdMode(1)", "imgMode1(0)", "imgMode1(1)", "Switch to Paint screen mode  (F2)", 18, 17);
        add("cmdFileBrowse", "imgFileBrowse(0)", "imgFileBrowse(1)",
            "File browser / thumbnails / slide show  (at Fit-In View mode)", 21, 17);
        add("cmdFileBrowse2", "imgFileBrowse2(0)", "imgFileBrowse2(1)",
            "File browser / thumbnails / slide show  (at Paint mode)", 9, 17);
        add("cmdNew", "ImgNew(0)", "ImgNew(1)", "New ", 21, 17);
        add("cmdOpen", "ImgOpen(0)", "ImgOpen(1)", "Open", 21, 17);
        add("cmdInvokeIconEditor", "imgInvokeIE(0)", "imgInvokeIE(1)", "Invoke Icon Editor", 21, 17);
        add("cmdGIFaniNew", "ImgGIFaniNew(0)", "ImgGIFaniNew(1)",
            "Assemble frames from files into animated GIF file", 25, 17);
        add("cmdGIFaniOpen", "ImgGIFaniOpen(0)", "ImgGIFaniOpen(1)", "Open animated GIF file", 25, 17);
        const char *zoomTips[3] = {"Zoom in", "Zoom out", "Original"};
        for (int k = 0; k < 6; ++k) {
            const QString c = QStringLiteral("cmdZoom(%1)").arg(k);
            // Six buttons share three pictures and tips: k = 4 gives cmdZoom(4) with imgZoom(1),
            // imgZoomX(1) and the tip "Zoom out". toolbarGlyph uses the same modulo, which keeps
            // glyph and tip in step.
            const QString n = QStringLiteral("imgZoom(%1)").arg(k % 3);
            const QString h = QStringLiteral("imgZoomX(%1)").arg(k % 3);
            t.push_back({c, n, h, QString::fromUtf8(zoomTips[k % 3]), 20, 17});
        }
        add("cmdGlass", "imgGlass(0)", "imgGlass(1)", "Magnifying glass", 18, 17);
        const char *editTips[11] = {"Undo all",
                                    "Undo",
                                    "Redo",
                                    "Cut (delete) or erase region",
                                    "Copy",
                                    "Paste opaque",
                                    "Paste transparent per designated color",
                                    "Brighten (region or whole)",
                                    "Brighten - exclude color per top pixel",
                                    "Darken  (region or whole)",
                                    "Darken - exclude color per top pixel"};
        // The index is also the case number in toolbarGlyph, so reordering the tips would separate
        // them from their glyphs. The loop bound must match the size of the tip array. Entries 8
        // and 10 are narrow buttons, 8 units wide instead of 22.
        for (int k = 0; k < 11; ++k)
            t.push_back({QStringLiteral("cmdEditTB(%1)").arg(k), QStringLiteral("imgEditTB(%1)").arg(k),
                         QStringLiteral("imgEditTBX(%1)").arg(k), QString::fromUtf8(editTips[k]),
                         (k == 8 || k == 10) ? 8 : 22, 17});
        const char *rotateTips[4] = {"Flip horizontal  (region or whole)", "Flip vertical  (region or whole)",
                                     "Turn left 90 degree  (region or whole)",
                                     "Turn right 90 degree  (region or whole)"};
        // As in toolbarGlyph, 0 and 1 are the flips and 2 and 3 the quarter turns, so the order of
        // the tips matters here too.
        for (int k = 0; k < 4; ++k)
            t.push_back({QStringLiteral("cmdRotate(%1)").arg(k), QStringLiteral("imgRotate(%1)").arg(k),
                         QStringLiteral("imgRotateX(%1)").arg(k), QString::fromUtf8(rotateTips[k]), 22, 17});
        add("imgUpperLeft(0)", "imgUpperLeftImg(0)", "imgUpperLeftImg(1)", "To upper left", 16, 10);
        add("imgLowerRight(0)", "imgLowerRightImg(0)", "imgLowerRightImg(1)", "To lower right", 16, 10);
        add("imgPanoramic(0)", "imgPanoramicImg(0)", "imgPanoramicImg(1)", "Panoramic (toggle)", 20, 20);
        add("imgFullScreenView(0)", "imgFullScreenViewImg(0)", "imgFullScreenViewImg(1)",
            "Full screen view (F8)", 20, 20);
        return t;
    }();
    return table;
}

// The size comes from the table, so picture and button agree: cmdZoom(4) gives 20 x 17. The name
// must match exactly, including case. A name that is not in the table, or has no glyph, gives a
// null QImage.
QImage ShellPictures::Toolbar(const QString &control, bool hover) {
    for (const ToolbarButton &b : ToolbarButtons())
        if (b.control == control) {
            const Draw d = toolbarGlyph(control);
            return d ? paint(b.width, b.height, d, hover) : QImage();
        }
    return {};
}

// The drawing area runs from (2, 2) to (22, 22) with its centre at (12, 12). The pen set before
// the switch is the common outline, which a case replaces when it needs another. An index outside
// 0 to 18 shows the hand.
QImage ShellPictures::Tool(int16_t index) {
    return paint(24, 24, [index](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.setPen(QPen(kInk, 1.3));
        switch (index) {
        case 0: // brush
            p.setPen(QPen(QColor(140, 90, 40), 2.5));
            p.drawLine(r.topRight(), c);
            p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, r.bottomLeft() + QPointF(3, -3));
            break;
        case 1: // eraser
            p.setBrush(QColor(250, 180, 190));
            p.drawPolygon(QPolygonF({QPointF(r.left() + 2, c.y() + 4), QPointF(c.x(), r.top() + 3),
                                     QPointF(r.right(), c.y() - 2), QPointF(c.x() + 2, r.bottom() - 1)}));
            break;
        case 2: // fill bucket
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(r.left() + 3, r.top() + 6, r.width() - 8, r.height() - 7));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(r.right() - 2, r.bottom() - 4), 2.5, 3.5);
            break;
        case 3: { // polygon
            QPolygonF poly;
            // With y pointing down, -1.5708 (minus 90 degrees) puts the first vertex at the top,
            // at (12, 3). Steps of 1.2566 (72 degrees) place the other four clockwise on a radius
            // of 9.
            for (int i = 0; i < 5; ++i)
                poly << c + QPointF(std::cos(-1.5708 + i * 1.2566) * 9, std::sin(-1.5708 + i * 1.2566) * 9);
            p.drawPolygon(poly);
            break;
        }
        case 4:
            p.drawLine(r.bottomLeft(), r.topRight());
            break;
        case 5:
            // Only the upper half of the ellipse is drawn. Its box is stretched downwards from y 6
            // to y 34, so the half arc ends at y 20, still inside the picture.
            p.drawArc(r.adjusted(0, 4, 0, 12), 0, 180 * 16);
            break;
        case 6:
        case 7: {
            QPainterPath path;
            path.moveTo(r.bottomLeft());
            // Control points in opposite corners bend the line into an S. For 7 the path is closed
            // because a fill closes itself but an outline does not, and the straight side would be
            // missing.
            path.cubicTo(r.topLeft(), r.bottomRight(), r.topRight());
            if (index == 7) {
                path.closeSubpath();
                p.setBrush(kBlue);
            }
            p.drawPath(path);
            break;
        }
        case 8:
        case 9:
            // From 6 to 11 an even index is the outline and the next odd one the same shape
            // filled.
            if (index == 9)
                p.setBrush(kBlue);
            p.drawRect(r.adjusted(1, 4, -1, -4));
            break;
        case 10:
        case 11:
            if (index == 11)
                p.setBrush(kBlue);
            p.drawEllipse(r.adjusted(0, 3, 0, -3));
            break;
        case 12: // stamp
            p.setBrush(QColor(140, 90, 40));
            p.drawRect(QRectF(c.x() - 2, r.top(), 4, 9));
            p.setBrush(kRed);
            p.drawRect(QRectF(r.left() + 2, r.top() + 9, r.width() - 4, 5));
            p.drawLine(QPointF(r.left() + 2, r.bottom()), QPointF(r.right() - 2, r.bottom()));
            break;
        case 13: // spray
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            // The dots look scattered but are fixed, so the picture is the same on each call. They
            // turn by 2.4 radians per step while the radius runs from 1 to 7 twice; i = 8 has
            // radius 2.
            for (int i = 0; i < 14; ++i)
                p.drawEllipse(c + QPointF(std::cos(i * 2.4) * (i % 7 + 1), std::sin(i * 2.4) * (i % 7 + 1)),
                              1, 1);
            break;
        case 14:
        case 15:
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            if (index == 14)
                p.drawRect(r.adjusted(1, 3, -1, -3));
            else
                p.drawEllipse(r.adjusted(0, 3, 0, -3));
            break;
        case 16: { // lasso
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            QPainterPath path;
            path.moveTo(r.left() + 2, c.y());
            path.cubicTo(r.left(), r.top(), r.right(), r.top(), r.right() - 2, c.y());
            // The second curve ends at (9, 14) and not at the start (4, 12), so the loop stays
            // open with a loose end.
            path.cubicTo(r.right(), r.bottom(), c.x(), r.bottom(), c.x() - 3, c.y() + 2);
            p.drawPath(path);
            break;
        }
        case 17: // replace colour
            p.setBrush(kRed);
            // Two squares of 9 in a 20-unit area leave a gap of 2. The arrow bridges it from (10,
            // 10) to (14, 14), beginning and ending 1 unit inside the squares.
            p.drawRect(QRectF(r.left(), r.top(), 9, 9));
            p.setBrush(kGreen);
            p.drawRect(QRectF(r.right() - 9, r.bottom() - 9, 9, 9));
            Arrow(p, QPointF(r.left() + 8, r.top() + 8), QPointF(r.right() - 8, r.bottom() - 8), kInk);
            break;
        case 18: // colour picker
            p.setPen(QPen(kInk, 2.5));
            // Both strokes meet at the centre and differ in pen width alone: 2.5 for the upper
            // part, 1.2 for the tip.
            p.drawLine(r.topRight() + QPointF(-2, 2), c);
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(c, r.bottomLeft() + QPointF(2, -2));
            break;
        default: // cancel: a hand
            p.setBrush(QColor(250, 220, 180));
            // The palm comes first so that the fingers overlap its upper edge. The fingers are 3
            // wide at a spacing of 3.5, and the outer two start 3 units lower, with tops at y 6,
            // 3, 3 and 6.
            p.drawRoundedRect(QRectF(r.left() + 3, c.y() - 2, r.width() - 6, r.height() / 2 + 2), 3, 3);
            for (int i = 0; i < 4; ++i)
                p.drawRoundedRect(
                    QRectF(r.left() + 4 + i * 3.5, r.top() + 1 + (i == 0 || i == 3 ? 3 : 0), 3, 10), 1.5,
                    1.5);
            break;
        }
    });
}

// The shapes are filled without a pen, so no outline adds to their size: the disc is 12 units
// across and the square 10, both centred at (10, 10).
QImage ShellPictures::BrushStyle(int16_t index) {
    return paint(20, 20, [index](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        switch (index) {
        case 0:
            p.drawEllipse(c, 6, 6);
            break;
        case 1:
            p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
            break;
        case 2:
            p.setBrush(QColor(40, 40, 40, 110));
            p.drawEllipse(c, 6, 6);
            break;
        case 3:
            // The same kind of fixed spiral as the spray tool, with radii from 1 to 6 run through
            // twice, so the dots cover about the area of the disc of index 0.
            for (int i = 0; i < 12; ++i)
                p.drawEllipse(c + QPointF(std::cos(i * 2.4) * (i % 6 + 1), std::sin(i * 2.4) * (i % 6 + 1)),
                              0.9, 0.9);
            break;
        case 4:
            p.drawRect(QRectF(r.left(), c.y() - 1.5, r.width(), 3));
            break;
        case 5:
            p.drawRect(QRectF(c.x() - 1.5, r.top(), 3, r.height()));
            break;
        default: {
            // Lines need a pen; with the NoPen set above they would not show. Index 6 rises to the
            // right, and any other index that arrives here falls to the right.
            p.setPen(QPen(kInk, 3));
            if (index == 6)
                p.drawLine(r.bottomLeft(), r.topRight());
            else
                p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        }
    });
}

QImage ShellPictures::FillPattern(int16_t index) {
    return paint(20, 20, [index](QPainter &p, const QRectF &r) {
        static const Qt::BrushStyle styles[9] = {Qt::SolidPattern, Qt::Dense6Pattern, Qt::Dense5Pattern,
                                                 Qt::HorPattern,   Qt::VerPattern,    Qt::BDiagPattern,
                                                 Qt::FDiagPattern, Qt::CrossPattern,  Qt::DiagCrossPattern};
        p.setPen(QPen(kInk, 1));
        // The range is tested before the table is read, so -1 or 9 gives the solid style, while 3
        // gives horizontal lines. A tenth style would need both the array size and this bound
        // raised.
        p.setBrush(QBrush(kInk, styles[index >= 0 && index < 9 ? index : 0]));
        p.drawRect(r);
    });
}

// Works in three steps: choose the pen, draw the line or wave, then add arrows. Indexes 6, 7 and
// 11 pass the switch unchanged and keep the solid 2-unit pen. The line runs from (4, 10) to (36,
// 10).
QImage ShellPictures::LineType(int16_t index) {
    return paint(40, 20, [index](QPainter &p, const QRectF &r) {
        const double y = r.center().y();
        const QPointF a(r.left() + 2, y), b(r.right() - 2, y);
        QPen pen(kInk, 2);
        switch (index) {
        case 0:
            // 0 and 1 share a translucent pen 5 units wide and differ in the cap, round against
            // square.
            pen = QPen(QColor(40, 40, 40, 120), 5, Qt::SolidLine, Qt::RoundCap);
            break;
        case 1:
            pen = QPen(QColor(40, 40, 40, 120), 5, Qt::SolidLine, Qt::SquareCap);
            break;
        case 2:
            pen.setStyle(Qt::DashLine);
            break;
        case 3:
            pen.setStyle(Qt::DotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 5:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        // 8 and 9 are opaque and differ in the cap: the round one reaches 1.5 units past the end
        // point, half the pen width, while the flat one stops there.
        case 8:
            pen = QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap);
            break;
        case 9:
            pen = QPen(kInk, 3, Qt::SolidLine, Qt::FlatCap);
            break;
        default:
            break;
        }
        if (index == 10) {
            // The gradient is anchored to the end points, so the line is red at a and blue at b.
            // The pen takes it as a brush in place of a plain colour.
            QLinearGradient g(a, b);
            g.setColorAt(0, kRed);
            g.setColorAt(1, kBlue);
            pen = QPen(QBrush(g), 3);
        }
        p.setPen(pen);
        if (index == 11) {
            QPainterPath path(a);
            // Four curves of 8 units each, bending up for odd i and down for even i. For i = 1 the
            // control point is (8, 4) and the end (12, 10); the crest reaches half of the 6 units.
            // The last curve ends exactly at b.
            for (int i = 1; i <= 4; ++i)
                path.quadTo(a + QPointF((i - 0.5) * (b.x() - a.x()) / 4, (i % 2 ? -6 : 6)),
                            a + QPointF(i * (b.x() - a.x()) / 4, 0));
            p.drawPath(path);
        } else {
            p.drawLine(a, b);
        }
        // 6 has an arrow at the right end and 7 at both. They are drawn over the finished line,
        // each starting 6 units in from the end opposite its head.
        if (index == 6 || index == 7)
            Arrow(p, a + QPointF(6, 0), b, kInk);
        if (index == 7)
            Arrow(p, b - QPointF(6, 0), a, kInk);
    });
}

// The index holds two choices: the remainder by 4 selects the shape and 4 or more fills it. Index
// 6 is kind 2 and filled, the most rounded box in blue.
QImage ShellPictures::RectangleOption(int16_t index) {
    return paint(40, 20, [index](QPainter &p, const QRectF &r) {
        const int kind = index % 4;
        const bool filled = index >= 4;
        p.setPen(QPen(kInk, 1.4));
        // Kind 3 is the square-cornered box with a gradient. Filled, the gradient is the brush and
        // the outline stays in ink; unfilled, it moves to a wider pen.
        if (kind == 3) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, kRed);
            g.setColorAt(1, kBlue);
            p.setBrush(filled ? QBrush(g) : QBrush());
            if (!filled)
                p.setPen(QPen(QBrush(g), 2.5));
        } else {
            p.setBrush(filled ? QBrush(kBlue) : QBrush());
        }
        // The box is 28 x 14, so a radius of 7 is half its height and turns the short sides into
        // half circles, while 3 only softens the corners.
        const QRectF box = r.adjusted(4, 1, -4, -1);
        if (kind == 1)
            p.drawRoundedRect(box, 3, 3);
        else if (kind == 2)
            p.drawRoundedRect(box, 7, 7);
        else
            p.drawRect(box);
    });
}

// Indexes 3, 4 and 5 are kinds 0, 1 and 2 with the filled flag set. 6 and 7 become kinds 3 and 4,
// which exist only as filled. Index 7 is thus kind 4: tilted, with a gradient from white to blue.
QImage ShellPictures::OvalType(int16_t index) {
    return paint(34, 20, [index](QPainter &p, const QRectF &r) {
        const bool filled = index >= 3;
        const int kind = filled ? index - 3 : index;
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(filled ? QBrush(kBlue) : QBrush());
        const QRectF box = r.adjusted(2, 1, -2, -1);
        if (kind == 1 || kind == 4) {
            // A painter rotates about its origin, so the origin is moved to the centre and back
            // again. Without this the oval would swing around the picture's corner. Minus 25
            // degrees lifts the right end.
            p.translate(box.center());
            p.rotate(-25);
            p.translate(-box.center());
        }
        if (kind == 2 || kind == 3 || kind == 4) {
            // The radius is half the box width, 13 units, so full blue is reached at the left and
            // right tips. At the top and bottom, 7 units out, the blend is only about half way.
            QRadialGradient g(box.center(), box.width() / 2);
            g.setColorAt(0, kind == 2 ? kRed : QColor(Qt::white));
            g.setColorAt(1, kBlue);
            // Kind 2 takes the gradient even without the filled flag, since index 2 would
            // otherwise be a plain outline.
            if (filled || kind == 2)
                p.setBrush(QBrush(g));
        }
        p.drawEllipse(box);
    });
}

// The body and the tip meet at (7, 13), a point written out in both lines, so moving one means
// moving the other.
QImage ShellPictures::Pencil() {
    return paint(20, 20, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(kGold.darker(120), 3));
        p.drawLine(r.topRight() + QPointF(-1, 1), r.center() + QPointF(-3, 3));
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(r.center() + QPointF(-3, 3), r.bottomLeft() + QPointF(1, -1));
    });
}

// White is drawn first because the black square lies 4 units further up and left and has to cover
// a 4 x 4 corner of it.
QImage ShellPictures::BlackAndWhite() {
    return paint(16, 16, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + 4, r.top() + 4, 8, 8));
        p.setBrush(Qt::black);
        p.drawRect(QRectF(r.left(), r.top(), 8, 8));
    });
}

// Two arrows in opposite directions, the upper one to the right at y 5 and the lower one to the
// left at y 11.
QImage ShellPictures::SwapColor() {
    return paint(16, 16, [](QPainter &p, const QRectF &r) {
        Arrow(p, r.topLeft() + QPointF(0, 3), r.topRight() + QPointF(0, 3), kInk);
        Arrow(p, r.bottomRight() - QPointF(0, 3), r.bottomLeft() - QPointF(0, 3), kInk);
    });
}

QImage ShellPictures::CopyColorValues() {
    return paint(16, 16, [](QPainter &p, const QRectF &r) {
        DrawnPictures::Page(p, QRectF(r.left(), r.top(), r.width() * 0.75, r.height() * 0.75));
        DrawnPictures::Page(p, QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.25,
                                      r.width() * 0.75, r.height() * 0.75));
        // The 3 x 3 mark is drawn last and starts at (6.8, 8.6), so it lies on the front page,
        // which begins at (5, 5).
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.55, 3, 3));
    });
}

QImage ShellPictures::HelpRegion() {
    return paint(20, 20, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(kBlue, 1.2));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(r);
        p.setPen(QPen(kBlue, 2));
        QPainterPath q;
        q.moveTo(r.center().x() - 3, r.center().y() - 3);
        q.quadTo(r.center().x(), r.top() + 1, r.center().x() + 3, r.center().y() - 3);
        q.quadTo(r.center().x() + 3, r.center().y(), r.center().x(), r.center().y() + 2);
        // The brush is still the colour of the disc, so the area that filling the open curve
        // covers does not show and only the stroke of the question mark stands out.
        p.drawPath(q);
        p.drawPoint(QPointF(r.center().x(), r.bottom() - 3));
    });
}

QImage ShellPictures::EraseWhite() {
    return paint(20, 20, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
    });
}

QImage ShellPictures::DropShadow() {
    return paint(20, 20, [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        // The shadow goes first, so the white sheet, shifted 4 units up and left, leaves just a
        // grey strip at the right and bottom.
        p.drawRect(r.adjusted(4, 4, 0, 0));
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(0, 0, -4, -4));
    });
}

QImage ShellPictures::Grip() {
    QImage img = blank(14, 14, QColor(240, 240, 240));
    QPainter p(&img);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) {
            // The dots form a triangle in the lower right corner: i = 0 gives (11, 11), i = 1
            // gives (11, 7) and (7, 11), and i = 2 gives (11, 3), (7, 7) and (3, 11).
            const int x = 11 - j * 4, y = 11 - (i - j) * 4;
            // The white square goes first, one pixel up and left, so the grey one covers part of
            // it and leaves a light edge that makes the dot look raised.
            p.fillRect(x - 1, y - 1, 2, 2, QColor(255, 255, 255));
            p.fillRect(x, y, 2, 2, QColor(128, 128, 128));
        }
    return img;
}

gdi::PicturePtr ShellPictures::Picture(const QImage &img) {
    return ui::Pictures::FromQImage(img);
}

// The size must be above zero, since Qt otherwise makes a null image that cannot be painted on.
QImage ShellPictures::ProgramIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    // A QImage created from a size starts with undefined pixels, so it must be cleared before
    // anything is blended onto it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Dividing by 64.0 keeps the fraction: size 16 gives 0.25, where whole numbers would give 0.
    // Pen widths scale as well, so the 3-unit edge is 0.75 pixel wide at that size.
    p.scale(size / 64.0, size / 64.0); // drawn on a 64 x 64 grid
    // The canvas: a rounded white sheet with a blue edge.
    p.setPen(QPen(kBlue, 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 6, 52, 52), 8, 8);
    // Three colours dabbed on it.
    const QColor dabs[] = {kRed, kGreen, kGold};
    // The centres lie at x 16, 27 and 38. The step of 11 equals the diameter of a dab, so
    // neighbours just touch.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dabs[i]);
        p.drawEllipse(QPointF(16 + i * 11, 46), 5.5, 5.5);
    }
    // A stroke of paint and the quill that drew it.
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    // Without this the open stroke would be filled with the gold left over from the last dab.
    p.setBrush(Qt::NoBrush);
    QPainterPath stroke(QPointF(12, 34));
    stroke.cubicTo(QPointF(20, 22), QPointF(28, 38), QPointF(36, 26));
    p.drawPath(stroke);
    // The quill starts at (36, 26), where the stroke ends, so its tip touches the paint. The
    // second curve returns to that point and closes the outline. It is drawn later and so covers
    // the end of the stroke.
    QPainterPath quill(QPointF(36, 26));
    quill.cubicTo(QPointF(44, 12), QPointF(54, 4), QPointF(62, 2));
    quill.cubicTo(QPointF(58, 12), QPointF(50, 22), QPointF(36, 26));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(quill);
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(37, 25), QPointF(58, 6));
    return img;
}

// Each size is drawn afresh rather than scaled from one image, so edges stay sharp, and QIcon
// picks a suitable one. QPixmap needs a running QGuiApplication, so call this after the
// application object exists.
QIcon ShellPictures::ProgramIconSet() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    return icon;
}
