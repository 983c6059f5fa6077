#pragma once
// What the tests need of the outside tools they compare our files with, read so that it holds for
// any release: the release itself, for the message of a failed comparison (scripts/tool-releases.sh
// with the tool's name: the Debian package and version, or the tool's own version line), and the
// count of differing pixels that ImageMagick's compare reports.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <string>

namespace testtools {

inline std::string ToolRelease(const QString &inTool) {
    QProcess p;
    p.start(QStringLiteral(QUILLORA_SOURCE_DIR "/scripts/tool-releases.sh"), QStringList{inTool});
    if (!p.waitForFinished(60000))
        return "(" + inTool.toStdString() + ": release unknown)";
    return "(" + QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString() + ")";
}

// The number of differing pixels in the report of `compare -metric AE` ("25", or "25 (0.0025)" where
// a release adds the share), as a whole number; the report itself, with the tool's release, when it
// starts with no number (an error).
inline QString CountOfAE(const QByteArray &inReport) {
    const QString first = QString::fromUtf8(inReport).trimmed().section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const double n = first.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return QString::fromUtf8(inReport).trimmed() + QStringLiteral(" ") +
               QString::fromStdString(ToolRelease(QStringLiteral("compare")));
    return QString::number(std::llround(n));
}

} // namespace testtools
