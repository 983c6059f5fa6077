#pragma once
// Whole-file reading and the one safe way to write a file: a temporary file beside the target,
// renamed over it only when every byte was written, so a failed save never loses the old file.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sys {

// Reads a whole file; nothing when it cannot be opened or is larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadFileBytes(const QString &path, int64_t maxBytes = int64_t(1) << 31);

// A file counts as read-only when no one may write it (no write permission bit), or when this user
// may not write it. Root's power to write anything does not make a read-only file writable here.
bool IsReadOnlyFile(const QString &path);

// Writes data to path through a temporary file in the same folder and an atomic rename.
// Refuses (false, target untouched) when the target exists and is read-only or is not a plain file.
bool WriteFileAtomic(const QString &path, std::span<const uint8_t> data);

// As WriteFileAtomic, the bytes handed over in pieces: produce calls its sink with each piece in
// order and returns false to give up (the target then stays as it was). For a file made as it is
// written, without a copy of it all in memory.
using ByteSink = std::function<bool(std::span<const uint8_t>)>;
bool WriteFileAtomicPieces(const QString &path, const std::function<bool(const ByteSink &)> &produce);

// When a written file is flushed to the disk before it takes its name: always (a save of what may be
// the only copy of someone's work), or only when it replaces a file (a copy made from a file that
// stays as it was: a new copy lost to a crash loses nothing else; nothing stands at the name then).
enum class Flush { Always, WhenReplacing };

// The same for a file made of head followed by the bytes of the file source from offset to its end
// (copied by the kernel where it can, without passing through memory here). Fails, target untouched,
// when source cannot be read or is shorter than offset. source may be path itself.
bool WriteFileAtomicSpliced(const QString &path, std::span<const uint8_t> head, const QString &source,
                            int64_t offset, Flush flush = Flush::Always);

// While one lives, the atomic writes of this thread (WriteFileAtomic and WriteFileAtomicPieces) to
// a name where nothing stands yet skip the flush, as Flush::WhenReplacing does: for a run that
// makes new copies of files that stay as they were (a batch conversion). A write that replaces a
// file is flushed as always.
class UnflushedNewFiles {
public:
    UnflushedNewFiles();
    ~UnflushedNewFiles();
    UnflushedNewFiles(const UnflushedNewFiles &) = delete;
    UnflushedNewFiles &operator=(const UnflushedNewFiles &) = delete;
};
// Why a file cannot be written at path now, in the system's words: the folder is missing or is not
// a folder, the target is a folder or read-only, the folder may not be written, or a trial write
// beside the target fails (a full disk, a read-only file system). Empty when nothing stands in the
// way. The trial file is removed again.
QString WriteObstacle(const QString &path);

// Why this thread's last write to path through WriteFileAtomic or WriteFileAtomicSpliced failed
// (the failing call's own error text); empty when the last write there succeeded or none was made.
QString LastWriteError(const QString &path);

// The message of a failed save: inMessage as it stands, then on a line of its own the file's name
// and the reason (WriteObstacle, else LastWriteError, else a plain "the file could not be written").
QString SaveFailedMessage(const QString &inMessage, const QString &path);
// That reason alone, for a message that names the file already.
QString SaveFailedReason(const QString &path);

// The program's private temporary folder, for files as large as a picture: created with mode 0700
// in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), on the disk; ends with "/". Empty
// when it cannot be made.
QString PrivateTempFolder();
// The program's private folder in the runtime folder ($XDG_RUNTIME_DIR, memory that a desktop
// cannot swap out), for the small files that folder is for (the single instance's socket): created
// with mode 0700; the private temporary folder where there is no runtime folder. Ends with "/";
// empty when it cannot be made.
QString PrivateRuntimeFolder();

} // namespace sys
