/*
 * Picks one member's calls from the log, bare or followed by a bracket, so longer names don't
 * match.
 */
#include "app/RecordingDocument.h"

QStringList RecordingDocument::callsOf(const QString &name) const {
    QStringList out;
    for (const QString &c : calls)
        if (c == name || c.startsWith(name + QLatin1Char('(')))
            out << c;
    return out;
}
