// Fonts and text output. Glyphs are drawn by Qt (QPainter over a QImage) as a coverage mask of
// the text run, rotated by the escapement and the world transform; the mask is then laid onto the
// context's bitmap in the text colour, blended by coverage at 16 bits and more (the nearest entry
// of the text colour where coverage is at least half on palette bitmaps), clipped like every
// drawing call. The opaque background is the text cell (advance width by ascent plus descent).
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/gdi_draw_internal.h"

#include "platform/sys/Numbers.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>

namespace gdi {
namespace detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Holds the complete LOGFONT beside the face and height of the base. FontOf and GetObject tell it
// from a plain FontObj by dynamic_cast, so both kinds can stand behind a font handle.
struct LogFontObj : FontObj {
    LOGFONT lf;
};

// The cast of a null instance is null too, so this is false before the application object exists
// as well as under a plain QCoreApplication. The font database and font metrics need the GUI
// application, hence the check ahead of them.
bool HaveGui() {
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// A plain FontObj supplies only face and height, the rest keeps the LOGFONT defaults. Without a
// font object the height is 16, which is positive and so is taken as a cell height by MakeFont.
LOGFONT FontOf(DCObj *dc) {
    LOGFONT lf;
    Object *o = Find(dc->font);
    if (o && o->type == OBJ_FONT) {
        if (auto *l = dynamic_cast<LogFontObj *>(o))
            return l->lf;
        auto *f = static_cast<FontObj *>(o);
        lf.lfFaceName = f->face;
        lf.lfHeight = f->height;
    } else {
        lf.lfHeight = 16;
    }
    return lf;
}

// A font laid out in device pixels.
struct DevFont {
    QFont font;
    double ascent = 0, descent = 0, leading = 0, em = 0, avgWidth = 0, maxWidth = 0;
    double angle = 0; // radians, counterclockwise on the screen
    // Device pixels per logical unit along each axis. They are kept at 1e-6 or more, so callers
    // may divide by them to get back to logical units.
    double scaleX = 1, scaleY = 1;
};

// Order matters here: pixel size first, then weight and style, then the cell height correction,
// then the stretch. Each correction measures the font as set so far, and the metrics handed out
// are taken at the end from the finished font.
DevFont MakeFont(const LOGFONT &lf, const Affine &m) {
    DevFont df;
    df.scaleX = std::max(1e-6, std::hypot(m.m11, m.m12));
    df.scaleY = std::max(1e-6, std::hypot(m.m21, m.m22));
    QFont f(lf.lfFaceName.isEmpty() ? QStringLiteral("Sans Serif") : FontFamilyFor(lf.lfFaceName));
    // A zero height means 16 device pixels whatever the transform; any other height is scaled. The
    // sign is dropped here and looked at again below.
    double h = lf.lfHeight == 0 ? 16.0 : std::fabs(double(lf.lfHeight)) * df.scaleY;
    h = std::clamp(h, 1.0, 4096.0);
    f.setPixelSize(std::max(1, int(std::lround(h))));
    if (lf.lfWeight > 0)
        f.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 100, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == 3) // non-antialiased quality
        f.setStyleStrategy(QFont::NoAntialias);
    if (lf.lfHeight > 0) {
        // a positive height is the cell height: scale the em so ascent + descent match it
        QFontMetricsF fm(f);
        const double cell = fm.ascent() + fm.descent();
        // With h = 20 and a font whose cell measures 23 at that size, the new size is 20 * 20 / 23
        // = 17.4, set as 17. This relies on the cell growing in proportion to the pixel size.
        if (cell > 0)
            f.setPixelSize(std::max(1, int(std::lround(h * h / cell))));
    }
    if (lf.lfWidth > 0) {
        QFontMetricsF fm(f);
        const double avg = fm.averageCharWidth();
        // The stretch is a percentage of the natural width: a wanted width of 10 at scale 1 with
        // an average of 8 gives 125. The clamp keeps it within the 1 to 4000 that QFont accepts.
        if (avg > 0)
            f.setStretch(int(std::lround(std::clamp(100.0 * lf.lfWidth * df.scaleX / avg, 1.0, 4000.0))));
    }
    // Measured afresh, since the metrics objects above describe the font before its size or
    // stretch was changed.
    QFontMetricsF fm(f);
    df.font = f;
    df.ascent = fm.ascent();
    df.descent = fm.descent();
    df.leading = fm.leading();
    df.em = f.pixelSize();
    df.avgWidth = fm.averageCharWidth();
    df.maxWidth = fm.maxWidth();
    const double worldAngle = std::atan2(-m.m12, m.m11); // y downwards
    // Escapement counts tenths of a degree, so 900 becomes 90 degrees, or pi / 2. The turn of the
    // world transform is added to it.
    df.angle = lf.lfEscapement / 10.0 * kPi / 180.0 + (m.det() < 0 ? -worldAngle : worldAngle);
    return df;
}

// Advances of the characters in device pixels.
std::vector<double> Advances(const DevFont &df, const QString &text, const int *dx, int charExtra) {
    std::vector<double> adv(size_t(text.size()));
    QFontMetricsF fm(df.font);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Given distances are logical units and replace the font's advances altogether; charExtra
        // is then not added.
        if (dx)
            adv[size_t(i)] = dx[i] * df.scaleX;
        else
            adv[size_t(i)] = fm.horizontalAdvance(text.at(i)) + charExtra * df.scaleX;
    }
    // If the single advances sum to 30 and the whole run measures 28.5, the last one shrinks by
    // 1.5. The total then matches the run as drawn in one piece, but single entries are not exact
    // glyph positions; in this case the callers use only the sum.
    if (!dx && charExtra == 0 && !text.isEmpty()) {
        // the run's own width (kerning) spread over the last advance
        double sum = 0;
        for (double a : adv)
            sum += a;
        adv.back() += fm.horizontalAdvance(text) - sum;
    }
    return adv;
}

struct Run {
    PtF origin;    // baseline start, device
    PtF dir, down; // unit vectors along and across the text (down the screen)
    double width = 0;
};

// Maps text coordinates to the device: u runs along the baseline from the origin, v across it, so
// a negative v lies above the baseline.
PtF Along(const Run &r, double u, double v) {
    return PtF{r.origin.x + r.dir.x * u + r.down.x * v, r.origin.y + r.dir.y * u + r.down.y * v};
}

// Shared body of TextOut and ExtTextOut. The steps run in a fixed order: rectangle, placing,
// current position, then either path outlines or background and glyphs. True is also returned when
// clipping leaves nothing to draw; false means a missing context or, for text that is not empty,
// no GUI application.
bool Output(HDC hdc, int x, int y, uint32_t options, const RECT *rect, const QString &text, const int *dx) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d)
        return false;
    const Affine m = Transform(*d);
    const RECT limit0 = TargetLimit(dc, *d);
    // the rectangle of ETO_OPAQUE / ETO_CLIPPED, device
    Region rectRgn;
    bool haveRect = false;
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        Poly p{m.map(rect->left, rect->top), m.map(rect->right, rect->top), m.map(rect->right, rect->bottom),
               m.map(rect->left, rect->bottom)};
        // While the transform keeps the axes, two opposite corners describe the rectangle;
        // otherwise it becomes a four-cornered polygon.
        if (m.axisAligned()) {
            const PtF a = p[0], c = p[2];
            rectRgn = Region::FromRect(ToDev(a.x), ToDev(a.y), ToDev(c.x), ToDev(c.y));
        } else {
            rectRgn = FillPolygons({p}, kAlternate, limit0);
        }
        haveRect = true;
        if (options & ETO_OPAQUE) {
            // The background is to be copied whatever raster operation the context has selected,
            // so rop2 is swapped for the fill and put back at once.
            const int rop = dc->rop2;
            dc->rop2 = R2_COPYPEN;
            PaintSolid(dc, *d, rectRgn, dc->bk);
            dc->rop2 = rop;
        }
    }
    // Tested after the fill, so an empty text with ETO_OPAQUE still paints its rectangle, and does
    // so without a GUI application.
    if (text.isEmpty())
        return true;
    if (!HaveGui())
        return false;
    const LOGFONT lf = FontOf(dc);
    const DevFont df = MakeFont(lf, m);
    const std::vector<double> adv = Advances(df, text, dx, d->charExtra);
    double width = 0;
    for (double a : adv)
        width += a;
    Run run;
    // Screen y grows downwards, hence the minus. At 90 degrees dir is (0, -1), up the screen, and
    // down becomes (1, 0), to the right.
    run.dir = PtF{std::cos(df.angle), -std::sin(df.angle)};
    run.down = PtF{-run.dir.y, run.dir.x};
    run.width = width;
    const bool updateCP = (d->textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts from the current
    // position.
    const PtF ref = updateCP ? m.map(dc->pos.x, dc->pos.y) : m.map(x, y);
    double u = 0, v = 0;
    // The horizontal alignment is compared as a two-bit field, because TA_CENTER (6) contains the
    // bit of TA_RIGHT (2). The vertical one below is the same: TA_BASELINE (24) contains TA_BOTTOM
    // (8).
    switch (d->textAlign & 6u) {
    case TA_RIGHT:
        u = -width;
        break;
    case TA_CENTER:
        u = -width / 2;
        break;
    default:
        break;
    }
    switch (d->textAlign & 24u) {
    case TA_BASELINE:
        break;
    case TA_BOTTOM:
        // The baseline is lifted so that the bottom of the cell meets the reference point; the
        // default case lowers it by the ascent so that the top does.
        v = -df.descent;
        break;
    default:
        v = df.ascent;
        break;
    }
    run.origin = PtF{ref.x + run.dir.x * u + run.down.x * v, ref.y + run.dir.y * u + run.down.y * v};
    if (updateCP) {
        // the position moves past the text (left alignment) or stays (centre)
        double move = 0;
        if ((d->textAlign & 6u) == TA_LEFT)
            move = width;
        else if ((d->textAlign & 6u) == TA_RIGHT)
            move = -width;
        Affine inv;
        // The current position is kept in logical units, so the new device point goes back through
        // the inverse. If the transform has none, the position stays. This comes before the
        // clipping tests, so it moves even when no glyph is visible.
        if (Invert(m, inv)) {
            const PtF np = inv.map(ref.x + run.dir.x * move, ref.y + run.dir.y * move);
            dc->pos = POINT{ToDev(np.x), ToDev(np.y)};
        }
    }
    if (d->path.open) {
        // Inside a path the text adds its glyph outlines as closed figures; nothing is drawn.
        QPainterPath outline;
        // In one piece the run keeps its kerning. With given distances or extra spacing each
        // character is placed at the sum of the advances before it. The drawing below makes the
        // same choice, so outlines and drawn glyphs agree.
        if (!dx && d->charExtra == 0) {
            outline.addText(QPointF(0, 0), df.font, text);
        } else {
            double pos = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                outline.addText(QPointF(pos, 0), df.font, QString(text.at(i)));
                pos += adv[size_t(i)];
            }
        }
        QTransform t;
        t.translate(run.origin.x, run.origin.y);
        // Qt turns clockwise for positive degrees on a downward y axis, hence the negated angle.
        // As the translation was set first, points are turned about the baseline start and then
        // moved.
        t.rotate(-df.angle * 180.0 / kPi);
        for (const QPolygonF &poly : outline.toSubpathPolygons(t)) {
            Figure f;
            f.closed = true;
            for (const QPointF &q : poly)
                f.pts.push_back(PtF{q.x(), q.y()});
            // A closed subpath repeats its first point at the end. The closed flag already says
            // so, and the duplicate would add an edge of zero length.
            if (f.pts.size() > 1 && f.pts.front().x == f.pts.back().x && f.pts.front().y == f.pts.back().y)
                f.pts.pop_back();
            if (f.pts.size() >= 2)
                d->path.figs.push_back(std::move(f));
        }
        d->path.figureOpen = false;
        return true;
    }
    // the text cell
    const Poly cell{Along(run, 0, -df.ascent), Along(run, width, -df.ascent), Along(run, width, df.descent),
                    Along(run, 0, df.descent)};
    Region limitRgn = Region::FromRect(limit0.left, limit0.top, limit0.right, limit0.bottom);
    // The rectangle limits the glyphs only under ETO_CLIPPED; with ETO_OPAQUE alone, text may run
    // beyond it.
    if (haveRect && (options & ETO_CLIPPED))
        limitRgn = CombineRegions(limitRgn, rectRgn, RGN_AND);
    if (d->hasClip)
        limitRgn = CombineRegions(limitRgn, d->clip, RGN_AND);
    if (limitRgn.empty())
        return true;
    // With ETO_OPAQUE the given rectangle already serves as background, so the cell is not filled
    // as well.
    if (dc->bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
        const int rop = dc->rop2;
        dc->rop2 = R2_COPYPEN;
        PaintSolid(dc, *d, CombineRegions(FillPolygons({cell}, kAlternate, limit0), limitRgn, RGN_AND),
                   dc->bk);
        dc->rop2 = rop;
    }
    // the area the glyphs may touch: the cell with room for overhangs
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const PtF &p : cell)
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x),
        maxY = std::max(maxY, p.y);
    // Italic or overhanging glyphs can leave the cell. An em of 20 gives 12 pixels of room on each
    // side.
    const double pad = df.em / 2 + 2;
    const RECT lb = limitRgn.box();
    const int64_t ax0 = std::max<int64_t>(lb.left, int64_t(std::floor(minX - pad)));
    const int64_t ay0 = std::max<int64_t>(lb.top, int64_t(std::floor(minY - pad)));
    const int64_t ax1 = std::min<int64_t>(lb.right, int64_t(std::ceil(maxX + pad)));
    const int64_t ay1 = std::min<int64_t>(lb.bottom, int64_t(std::ceil(maxY + pad)));
    // The sides are 64-bit so that their product cannot overflow. A mask of 8192 by 8192 is
    // exactly the limit and still drawn; beyond it the glyphs are left out and the call still
    // returns true.
    if (ax0 >= ax1 || ay0 >= ay1 || (ax1 - ax0) * (ay1 - ay0) > (int64_t(1) << 26))
        return true;
    QImage mask(int(ax1 - ax0), int(ay1 - ay0), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the mask is read. White on transparent leaves
        // the coverage in the alpha channel, which is all that is used later.
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing, lf.lfQuality != 3);
        // Pixel (0, 0) of the mask is device point (ax0, ay0); the reading loop subtracts the same
        // offsets.
        p.translate(run.origin.x - double(ax0), run.origin.y - double(ay0));
        p.rotate(-df.angle * 180.0 / kPi);
        p.setFont(df.font);
        p.setPen(Qt::white);
        if (!dx && d->charExtra == 0) {
            p.drawText(QPointF(0, 0), text);
        } else {
            double pos = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                p.drawText(QPointF(pos, 0), QString(text.at(i)));
                pos += adv[size_t(i)];
            }
        }
    }
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return true;
    const COLORREF tc = ResolveColor(dc->text);
    const int tr = GetRValue(tc), tg = GetGValue(tc), tb = GetBValue(tc);
    const uint32_t textNative = BrushColorToNative(*bm, tc);
    // Cutting the region to the mask's rectangle keeps the indices yy - ay0 and xx - ax0 inside
    // the image.
    const Region area = IntersectRect(limitRgn, RECT{int32_t(ax0), int32_t(ay0), int32_t(ax1), int32_t(ay1)});
    for (const Band &b : area.bands)
        for (int32_t yy = b.y0; yy < b.y1; ++yy) {
            const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(int(yy - ay0)));
            // The xs of a band are pairs of left and right edges, the right one excluded.
            for (size_t k = 0; k + 1 < b.xs.size(); k += 2)
                for (int32_t xx = b.xs[k]; xx < b.xs[k + 1]; ++xx) {
                    const int c = qAlpha(line[xx - ax0]);
                    if (c == 0)
                        continue;
                    if (bm->indexed()) {
                        if (c >= 128)
                            WritePixel(*bm, xx, yy, textNative);
                        continue;
                    }
                    if (c == 255) {
                        WritePixel(*bm, xx, yy, textNative);
                        continue;
                    }
                    const uint32_t cur = NativeToArgb(*bm, ReadPixel(*bm, xx, yy));
                    // Adding 127 before dividing rounds to the nearest value. Black text at
                    // coverage 128 over 255 gives (0 + 255 * 127 + 127) / 255 = 127. The weights
                    // sum to 255, so the result stays within a byte.
                    const int r = (tr * c + int((cur >> 16) & 0xFF) * (255 - c) + 127) / 255;
                    const int g = (tg * c + int((cur >> 8) & 0xFF) * (255 - c) + 127) / 255;
                    const int bl = (tb * c + int(cur & 0xFF) * (255 - c) + 127) / 255;
                    WritePixel(*bm, xx, yy, ArgbToNative(*bm, uint32_t(r << 16 | g << 8 | bl)));
                }
        }
    return true;
}

} // namespace
} // namespace detail

using namespace detail;

namespace {

struct FaceMapping {
    const char *face;
    std::initializer_list<const char *> standIns;
};

const FaceMapping kMappedFaces[] = {
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"Arial Unicode MS",
     {"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans SC",
      "Droid Sans Fallback", "WenQuanYi Zen Hei"}},
    {"SimSun",
     {"Noto Serif CJK SC", "Noto Serif CJK TC", "Noto Serif CJK JP", "Noto Serif CJK KR", "Noto Serif SC",
      "AR PL UMing CN"}},
};

// Keys are lower-case face names, so every access has to lower the face first.
std::map<QString, QString> &Overrides() {
    static std::map<QString, QString> m;
    return m;
}

// The installed stand-in of a mapped face, or an empty text.
QString StandInOf(const QString &face) {
    if (!HaveGui())
        return {};
    const auto o = Overrides().find(face.toLower());
    if (o != Overrides().end())
        return QFontDatabase::hasFamily(o->second) ? o->second : QString();
    for (const FaceMapping &m : kMappedFaces)
        if (face.compare(QLatin1String(m.face), Qt::CaseInsensitive) == 0) {
            for (const char *s : m.standIns)
                if (QFontDatabase::hasFamily(QString::fromLatin1(s)))
                    return QString::fromLatin1(s);
            return {};
        }
    return {};
}

} // namespace

// An empty family removes the override, after which the built-in table applies to the face again.
void OverrideFaceStandIn(const QString &face, const QString &family) {
    if (family.isEmpty())
        Overrides().erase(face.toLower());
    else
        Overrides()[face.toLower()] = family;
}

QString FontFamilyFor(const QString &face) {
    const QString s = StandInOf(face);
    return s.isEmpty() ? face : s;
}

QString FontFamilyGiven(const QString &face) {
    if (!StandInOf(face).isEmpty())
        return face;
    if (!HaveGui())
        return {};
    QFont f(face);
    return QFontInfo(f).family();
}

QStringList InstalledFontFaces() {
    if (!HaveGui())
        return {};
    QStringList all = QFontDatabase::families();
    for (const FaceMapping &m : kMappedFaces) {
        const QString face = QString::fromLatin1(m.face);
        if (!StandInOf(face).isEmpty() && !all.contains(face, Qt::CaseInsensitive))
            all.append(face);
    }
    std::sort(all.begin(), all.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return all;
}

HFONT CreateFontIndirect(const LOGFONT &lf) {
    auto f = std::make_unique<LogFontObj>();
    f->type = OBJ_FONT;
    f->lf = lf;
    // Face and height are repeated in the base part, so code that knows only FontObj sees the same
    // values as the LOGFONT.
    f->face = lf.lfFaceName;
    f->height = lf.lfHeight;
    return Insert(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const QString &face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = uint8_t(italic);
    lf.lfUnderline = uint8_t(underline);
    lf.lfStrikeOut = uint8_t(strikeOut);
    lf.lfCharSet = uint8_t(charSet);
    lf.lfOutPrecision = uint8_t(outPrecision);
    lf.lfClipPrecision = uint8_t(clipPrecision);
    lf.lfQuality = uint8_t(quality);
    lf.lfPitchAndFamily = uint8_t(pitchAndFamily);
    // The classic LOGFONT holds 32 characters including the terminator, so 31 remain.
    // CreateFontIndirect itself does not shorten the name.
    lf.lfFaceName = face.left(31);
    return CreateFontIndirect(lf);
}

bool GetObject(HFONT font, LOGFONT &out) {
    Object *o = Find(font);
    // A font waiting for deletion counts as gone here, and out is left untouched on failure.
    if (!o || o->type != OBJ_FONT || o->pendingDelete)
        return false;
    if (auto *l = dynamic_cast<LogFontObj *>(o)) {
        out = l->lf;
        return true;
    }
    auto *f = static_cast<FontObj *>(o);
    out = LOGFONT{};
    out.lfFaceName = f->face;
    out.lfHeight = f->height;
    return true;
}

bool TextOut(HDC hdc, int x, int y, const QString &text) {
    return Output(hdc, x, y, 0, nullptr, text, nullptr);
}

bool ExtTextOut(HDC hdc, int x, int y, uint32_t options, const RECT *rect, const QString &text,
                const int *dx) {
    return Output(hdc, x, y, options, rect, text, dx);
}

bool GetTextExtentPoint32(HDC hdc, const QString &text, SIZE *size) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || !size || !HaveGui())
        return false;
    // Measured with the same font and advances as Output, in device pixels, then divided by the
    // scales: 150 pixels at scale 1.5 are 100 units. Rotation does not enter, so the size is that
    // of the unturned cell.
    const DevFont df = MakeFont(FontOf(dc), Transform(*d));
    double w = 0;
    for (double a : Advances(df, text, nullptr, d->charExtra))
        w += a;
    size->cx = num::CLng(w / df.scaleX);
    size->cy = num::CLng((df.ascent + df.descent) / df.scaleY);
    return true;
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC *tm) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || !tm || !HaveGui())
        return false;
    const LOGFONT lf = FontOf(dc);
    const DevFont df = MakeFont(lf, Transform(*d));
    const double sy = df.scaleY, sx = df.scaleX;
    tm->tmAscent = num::CLng(df.ascent / sy);
    tm->tmDescent = num::CLng(df.descent / sy);
    // Summed from the converted values, so height equals ascent plus descent exactly even where
    // converting the sum would differ by one.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    // The part of the cell beyond the em. It is held at zero for fonts whose cell is smaller than
    // their em.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - num::CLng(df.em / sy));
    tm->tmExternalLeading = num::CLng(df.leading / sy);
    tm->tmAveCharWidth = num::CLng(df.avgWidth / sx);
    tm->tmMaxCharWidth = num::CLng(df.maxWidth / sx);
    // Weight 0 means no preference; MakeFont then leaves the default weight, reported here as
    // FW_NORMAL.
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    return true;
}

} // namespace gdi
