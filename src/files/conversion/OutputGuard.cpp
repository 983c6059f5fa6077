/*
 * Keeps the device and inode pairs of the run's sources and of its written outputs in one set, and
 * decides from that set whether an existing output path may be replaced.
 */
#include "files/conversion/OutputGuard.h"

#include "core/basQvMainPro.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool Identity(const QString &inPath, std::pair<uint64_t, uint64_t> &out) {
    struct stat st {};
    // stat follows symbolic links, so a link and its target give the same pair.
    if (::stat(QFile::encodeName(inPath).constData(), &st) != 0)
        return false;
    out = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    return true;
}

} // namespace

OutputGuard::OutputGuard(const QStringList &inSources) {
    for (const QString &s : inSources) {
        std::pair<uint64_t, uint64_t> id;
        if (Identity(s, id))
            sources_.insert(id);
    }
}

void OutputGuard::Written(const QString &inOutput) {
    std::pair<uint64_t, uint64_t> id;
    if (Identity(inOutput, id))
        sources_.insert(id);
}

bool OutputGuard::MayWrite(const QString &inOutput) const {
    const QFileInfo info(inOutput);
    // A link with a missing target fails exists(), so isSymLink() sends it on to the checks below.
    if (!info.exists() && !info.isSymLink())
        return true;
    return !info.isDir() && !IsFileProtected(inOutput) && !IsRunFile(inOutput);
}

bool OutputGuard::IsRunFile(const QString &inPath) const {
    std::pair<uint64_t, uint64_t> id;
    return Identity(inPath, id) && sources_.count(id);
}
