#pragma once
// The test a batch run makes before it writes an output: an existing file at the output path may be
// replaced only when it is not protected (read-only, hidden, a folder) and is neither one of the
// run's sources nor an output the run wrote before, judged by the file itself (device and inode),
// whatever path names it. Nothing is ever deleted: the writers replace an existing file whole once
// the new one is complete.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <utility>

class OutputGuard {
public:
    // Notes the files behind the run's source paths (paths that name no file are passed over).
    explicit OutputGuard(const QStringList &inSources);
    // True when a file may be written at inOutput.
    bool MayWrite(const QString &inOutput) const;
    // True when inPath names one of the sources or an output noted with Written.
    bool IsRunFile(const QString &inPath) const;
    // Notes a file the run has written: a later output may not replace it either.
    void Written(const QString &inOutput);

private:
    std::set<std::pair<uint64_t, uint64_t>> sources_;
};
