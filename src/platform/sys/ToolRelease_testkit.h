#pragma once
// The release of an outside tool the tests compare our files with, for the message of a failed
// comparison, so that a failure after a tool changed names the tool's release: scripts/tool-releases.sh
// with the tool's name (the Debian package and version, or the tool's own version line).
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace testtools {

inline std::string ToolRelease(const QString &inTool) {
    QProcess p;
    p.start(QStringLiteral(QUILLORA_SOURCE_DIR "/scripts/tool-releases.sh"), QStringList{inTool});
    if (!p.waitForFinished(60000))
        return "(" + inTool.toStdString() + ": release unknown)";
    return "(" + QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString() + ")";
}

} // namespace testtools
