#include "document/frmQuillora_Undo.h"

#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

namespace {

const QString kFolderStem = QStringLiteral("undo-");
const QString kLockName = QStringLiteral("instance.lock");

// The instance's folder and the lock that tells other instances it is alive. Removed with its
// files when the process ends normally.
struct InstanceFolder {
    QString path;
    std::unique_ptr<QLockFile> lock;
    ~InstanceFolder() {
        if (path.isEmpty())
            return;
        if (!QFileInfo::exists(path + kLockName)) {
            (void)lock.release(); // the folder went already: nothing left to unlock
            return;
        }
        lock.reset(); // unlocks and removes the lock file
        QDir(path).removeRecursively();
    }
};

InstanceFolder &Instance() {
    static InstanceFolder folder;
    return folder;
}

bool MakePrivateDir(const QString &path) {
    QDir d;
    if (!d.mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString UndoInstanceFolder() {
    InstanceFolder &f = Instance();
    if (!f.path.isEmpty())
        return f.path;
    const QString base = ProgramTempFolder();
    if (base.isEmpty())
        return base;
    const QString path = base + kFolderStem + QString::number(QCoreApplication::applicationPid()) + "/";
    if (!MakePrivateDir(path))
        return base;
    auto lock = std::make_unique<QLockFile>(path + kLockName);
    lock->setStaleLockTime(0); // only a dead owner makes it stale, never its age
    if (!lock->tryLock(0)) {
        // A folder of the same process number whose owner still lives: not ours to use.
        return base;
    }
    f.lock = std::move(lock);
    f.path = path;
    return path;
}

int RemoveStaleUndoFolders() {
    const QString base = ProgramTempFolder();
    if (base.isEmpty())
        return 0;
    const QString own = Instance().path;
    int removed = 0;
    const QStringList names = QDir(base).entryList({kFolderStem + "*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = base + name + "/";
        if (path == own)
            continue;
        QLockFile probe(path + kLockName);
        probe.setStaleLockTime(0);
        // tryLock succeeds on a missing lock or one whose owner is gone (it removes the stale one).
        if (!probe.tryLock(0))
            continue;
        probe.unlock();
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

QString UndoSnapshotFailedText() {
    return QStringLiteral("Failed to write an undo snapshot to the temporary folder.  The last change cannot "
                          "be undone.");
}

clsUndoStore::~clsUndoStore() {
    if (!m_Prefix.isEmpty())
        for (int32_t n = 1; n <= 11; ++n)
            QFile::remove(SnapshotFileName(n));
}

void clsUndoStore::SetFileNames(const QString &inTag, const QString &inFolder) {
    m_Prefix = inFolder + inTag;
    m_Ext = QStringLiteral(".m_temp");
}

QString clsUndoStore::SnapshotFileName(int32_t inNumber) const {
    return m_Prefix + QStringLiteral("%1").arg(inNumber, 3, 10, QLatin1Char('0')) + m_Ext;
}

void clsUndoStore::DeleteFrom(int32_t inFirst, int32_t inLast) {
    for (int32_t n = inFirst; n <= inLast; ++n) {
        const QString f = SnapshotFileName(n);
        if (QFile::exists(f))
            QFile::remove(f);
    }
}

void clsUndoStore::DeleteUndoFiles() {
    for (int32_t n = 1; n <= 11; ++n) {
        QFile::remove(SnapshotFileName(n));
        Yield();
    }
}

void clsUndoStore::ResetUndoHistory() {
    DeleteUndoFiles();
    m_UndoIndex = 0;
    m_RedoTop = 0;
}

bool clsUndoStore::prepareRedo(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    if (m_UndoIndex >= 11) {
        // All ten steps in use: the oldest step goes, 001 (the base of Undo All) stays.
        for (int32_t n = 2; n <= 11; ++n) {
            const QString f = SnapshotFileName(n);
            QFile::remove(f);
            if (n <= 10) {
                const QString next = SnapshotFileName(n + 1);
                if (QFile::exists(next))
                    QFile::rename(next, f);
            }
            Yield();
        }
        m_UndoIndex = 10;
    }
    const bool written = inDIB.Save_DIB_To_File(SnapshotFileName(m_UndoIndex + 1), inDIB);
    Yield();
    if (!written) {
        if (!m_FailureShown) {
            m_FailureShown = true;
            if (reportFailure)
                reportFailure(UndoSnapshotFailedText());
            else
                ui::MsgBox(UndoSnapshotFailedText());
        }
        return false;
    }
    m_FailureShown = false;
    ++m_UndoIndex;
    m_RedoTop = m_UndoIndex;
    DeleteFrom(m_RedoTop + 1, 11);
    return true;
}

bool clsUndoStore::StepBack(QString &outFile) {
    if (m_UndoIndex <= 1)
        return false;
    --m_UndoIndex;
    outFile = SnapshotFileName(m_UndoIndex);
    return true;
}

void clsUndoStore::DropPasteSnapshot() {
    if (m_RedoTop > 1)
        --m_RedoTop;
}

bool clsUndoStore::StepForward(QString &outFile) {
    if (m_RedoTop < 2 || m_UndoIndex >= m_RedoTop)
        return false;
    const QString f = SnapshotFileName(m_UndoIndex + 1);
    if (!QFile::exists(f))
        return false;
    ++m_UndoIndex;
    outFile = f;
    return true;
}

bool clsUndoStore::StepToBase(clsDIB &inDIB, QString &outFile) {
    if (m_UndoIndex < 1)
        return false;
    DeleteFrom(2, 11);
    m_UndoIndex = 1;
    m_RedoTop = 1;
    const QString base = SnapshotFileName(1);
    if (QFile::exists(base)) {
        outFile = base;
        return true;
    }
    outFile.clear();
    if (inDIB.DIBhDIB() != 0)
        inDIB.Save_DIB_To_File(base, inDIB);
    return true;
}

bool clsUndoStore::RestoreUndoSnapshot(const QString &inFile, clsDIB &inDIB) {
    if (!QFile::exists(inFile))
        return false;
    clsDIB loaded;
    if (!loaded.CreateDIBFromFile(inFile, false, true))
        return false;
    const bool alpha = loaded.DIBhasAlpha();
    if (loaded.DIBbpp() == 32 || loaded.InfoHeader().biBitCount == 32) {
        // Already the canvas's depth: take the section as it is.
        loaded.CloneDIB(loaded, inDIB, 0xFFFFFF, false);
        inDIB.setDIBhasAlpha(alpha);
        return inDIB.DIBhDIB() != 0;
    }
    if (!inDIB.CreateBlankDIB(loaded.DIBWidth(), loaded.DIBHeight(), 32, 0xFFFFFF, false))
        return false;
    loaded.PaintFromDIBtoDIB(loaded, inDIB);
    inDIB.setDIBhasAlpha(false);
    return true;
}
