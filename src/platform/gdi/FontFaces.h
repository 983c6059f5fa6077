#pragma once
// The faces the text output asks the font system for. Faces the program names that Linux lacks
// are mapped to installed faces of the same kind and go by the program's names: "Arial"
// (Liberation Sans), "Arial Unicode MS" (Noto Sans CJK) and "SimSun" (Noto Serif CJK). Every text
// call of the raster layer asks the font system through this mapping.
#include <QString>
#include <QStringList>

namespace gdi {

// The family to ask the font system for (the face itself when it is not mapped or its stand-in
// is missing).
QString FontFamilyFor(const QString &face);
// The family the font system really gives for a face name: the face itself for a mapped face
// whose stand-in is installed, else the family it substitutes (or the face, when installed).
QString FontFamilyGiven(const QString &face);
// The installed families and the mapped names whose stand-in is installed, sorted by name.
QStringList InstalledFontFaces();
// For tests: the family a face stands for from now on (an empty family puts the installed
// stand-ins back).
void OverrideFaceStandIn(const QString &face, const QString &family);

} // namespace gdi
