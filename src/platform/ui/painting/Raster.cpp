#include "platform/ui/painting/Raster.h"

#include "platform/ui/Constants.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace ui {

Raster::Coverage::Coverage(const QRect &box, const QRect &bounds) : box_(box.intersected(bounds)) {
    if (!box_.isEmpty())
        m_.assign(size_t(box_.width()) * size_t(box_.height()), 0);
}

void Raster::Coverage::clear() {
    std::fill(m_.begin(), m_.end(), uint8_t(0));
}

void Raster::Coverage::addPath(const QPainterPath &path, int penWidth) {
    if (box_.isEmpty())
        return;
    QImage mask(box_.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box_.left(), -box_.top());
        if (penWidth > 0) {
            QPen pen(Qt::white);
            pen.setWidth(penWidth);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(path);
        }
    }
    for (int y = 0; y < box_.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < box_.width(); ++x)
            if (qAlpha(row[x]) >= 128)
                m_[size_t(y) * size_t(box_.width()) + size_t(x)] = 1;
    }
}

const std::vector<int> &Raster::Pattern(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        none{};
    switch (style) {
    case vbDash:
        return dash;
    case vbDot:
        return dot;
    case vbDashDot:
        return dashDot;
    case vbDashDotDot:
        return dashDotDot;
    default:
        return none;
    }
}

bool Raster::PatternOn(const std::vector<int> *pattern, int phase) {
    if (!pattern || pattern->empty())
        return true;
    int total = 0;
    for (int v : *pattern)
        total += v;
    int p = phase % total;
    for (size_t i = 0; i < pattern->size(); ++i) {
        if (p < (*pattern)[i])
            return (i % 2) == 0;
        p -= (*pattern)[i];
    }
    return true;
}

void Raster::Line(Coverage &c, QPoint a, QPoint b, bool includeLast, const std::vector<int> *pattern,
                  int &phase) {
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    const int sx = b.x() >= a.x() ? 1 : -1, sy = b.y() >= a.y() ? 1 : -1;
    const int steps = std::max(dx, dy);
    const int n = includeLast ? steps + 1 : steps;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < n; ++i) {
            if (PatternOn(pattern, phase))
                c.set(x, y);
            ++phase;
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < n; ++i) {
            if (PatternOn(pattern, phase))
                c.set(x, y);
            ++phase;
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

std::vector<Raster::Span> Raster::EllipseRows(int rx, int ry) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    std::vector<Span> rows(size_t(ry) + 1, Span{INT32_MAX, -1});
    if (ry == 0) {
        rows[0] = {0, rx};
        return rows;
    }
    if (rx == 0) {
        for (auto &r : rows)
            r = {0, 0};
        return rows;
    }
    auto plot = [&](int64_t x, int64_t y) {
        Span &r = rows[size_t(y)];
        r.lo = std::min(r.lo, int(x));
        r.hi = std::max(r.hi, int(x));
    };
    // Midpoint ellipse, first quadrant, in 64-bit arithmetic.
    const int64_t a2 = int64_t(rx) * rx, b2 = int64_t(ry) * ry;
    int64_t x = 0, y = ry;
    int64_t px = 0, py = 2 * a2 * y;
    int64_t p = b2 - a2 * ry + a2 / 4;
    plot(x, y);
    while (px < py) {
        ++x;
        px += 2 * b2;
        if (p < 0) {
            p += b2 + px;
        } else {
            --y;
            py -= 2 * a2;
            p += b2 + px - py;
        }
        plot(x, y);
    }
    double pd = double(b2) * (double(x) + 0.5) * (double(x) + 0.5) +
                double(a2) * double(y - 1) * double(y - 1) - double(a2) * double(b2);
    while (y > 0) {
        --y;
        py -= 2 * a2;
        if (pd > 0) {
            pd += double(a2) - double(py);
        } else {
            ++x;
            px += 2 * b2;
            pd += double(a2) - double(py) + double(px);
        }
        plot(x, y);
    }
    // Rows the algorithm stepped over diagonally keep the pixel of the row above.
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i].hi < 0)
            rows[i] = i + 1 < rows.size() ? rows[i + 1] : Span{0, 0};
    return rows;
}

bool Raster::HatchAt(int style, int x, int y) {
    const int mx = x & 7, my = y & 7;
    switch (style) {
    case vbHorizontalLine:
        return my == 0;
    case vbVerticalLine:
        return mx == 0;
    case vbUpwardDiagonal:
        return ((mx + my) & 7) == 7;
    case vbDownwardDiagonal:
        return mx == my;
    case vbCross:
        return mx == 0 || my == 0;
    case vbDiagonalCross:
        return mx == my || ((mx + my) & 7) == 7;
    default:
        return true;
    }
}

uint32_t Raster::Rop2(uint32_t P, uint32_t D, int mode) {
    const uint32_t code = uint32_t(mode - 1) & 0xF;
    uint32_t r = 0;
    if (code & 8)
        r |= P & D;
    if (code & 4)
        r |= P & ~D;
    if (code & 2)
        r |= ~P & D;
    if (code & 1)
        r |= ~P & ~D;
    return r & 0x00FFFFFFu;
}

void Raster::Apply(QImage &s, const Coverage &c, uint32_t pen, int mode, int hatch) {
    if (c.empty() || mode == vbNop || mode < vbBlackness || mode > vbWhiteness)
        return;
    const QRect b = c.box().intersected(s.rect());
    const int left = c.box().left();
    for (int y = b.top(); y <= b.bottom(); ++y) {
        auto *row = reinterpret_cast<uint32_t *>(s.scanLine(y));
        const uint8_t *marks = c.row(y);
        for (int x = b.left(); x <= b.right(); ++x) {
            if (!marks[x - left])
                continue;
            if (hatch >= vbHorizontalLine && !HatchAt(hatch, x, y))
                continue;
            row[x] = Rop2(pen, row[x] & 0x00FFFFFFu, mode);
        }
    }
}

void Raster::ClearAlpha(QImage &s, const QRect &r) {
    const QRect b = r.intersected(s.rect());
    for (int y = b.top(); y <= b.bottom(); ++y) {
        auto *row = reinterpret_cast<uint32_t *>(s.scanLine(y));
        for (int x = b.left(); x <= b.right(); ++x)
            row[x] &= 0x00FFFFFFu;
    }
}

} // namespace ui
