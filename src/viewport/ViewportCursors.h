#pragma once
// The twenty cursors of the canvas, drawn here: 32 x 32 monochrome pictures (black on a white
// outline, the rest transparent) with the hot spot where the tool acts.
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

class ViewportCursors {
public:
    // The names, in the order of their table.
    static const QStringList &Names();
    // The hot spot of a cursor; (-1, -1) for an unknown name.
    static QPoint HotSpot(const QString &name);
    // The cursor's picture: opaque black and white pixels, transparent elsewhere (a null image for
    // an unknown name).
    static QImage Picture(const QString &name);
    // The cursor itself (the arrow for an unknown name). Made once per name.
    static QCursor Cursor(const QString &name);
};
