#include "platform/ui/UiFont.h"

#include "platform/gdi/FontFaces.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ui {

namespace {
constexpr int kPixels = 11;

QString standInFamily() {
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
    if (family.isEmpty())
        family = standInFamily();
    QFont f = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    f.setPixelSize(kPixels);
    return f;
}

double FontPoints(const QFont &f) {
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : 0.0;
}

} // namespace ui
