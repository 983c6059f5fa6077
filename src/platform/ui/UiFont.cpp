/*
 * Picks an installed family to stand in for the interface faces and adapts a control's font for
 * drawing. ScreenFont works on a copy, changing the family and the size independently of each
 * other.
 */
#include "platform/ui/UiFont.h"

#include "platform/gdi/FontFaces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
constexpr double kPoints = 8.25;

QString standInFamily() {
    // The font database needs a running GUI application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QString arial = gdi::FontFamilyFor(QStringLiteral("Arial"));
    if (QFontDatabase::hasFamily(arial))
        return arial;
    for (const char *f : {"DejaVu Sans Condensed", "DejaVu Sans"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(f)))
            return QString::fromLatin1(f);
    return {};
}
} // namespace

QFont DefaultUiFont() {
    static QString family;
    // Only a family that was found is remembered; an empty result is looked up again, so a call
    // made before the application exists does not settle the choice.
    if (family.isEmpty())
        family = standInFamily();
    QFont f = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    f.setPointSizeF(kPoints);
    return f;
}

bool IsInterfaceFace(const QString &family) {
    for (const char *face : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma"})
        if (family.compare(QLatin1String(face), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QFont ScreenFont(const QFont &f) {
    QFont out = f;
    if (IsInterfaceFace(f.family()))
        if (const QString standIn = DefaultUiFont().family(); !standIn.isEmpty())
            out.setFamily(standIn);
    const QScreen *s = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                           ? QGuiApplication::primaryScreen()
                           : nullptr;
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    // At 120 dots per inch 8.25 points become 6.6, which is again 11 pixels. A font sized in
    // pixels reports -1 points and is left alone.
    if (f.pointSizeF() > 0 && dpi > 0 && dpi != 96.0)
        out.setPointSizeF(f.pointSizeF() * 96.0 / dpi);
    return out;
}

} // namespace ui
