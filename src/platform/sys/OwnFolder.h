#pragma once
// Folders of one running process inside a private folder, which other processes of the same user
// can tell from those of processes that have ended. Each holds a lock file, "instance.lock", that
// its owner keeps locked (flock) for its whole life; the system lets the lock go when the owner
// ends in any way, a crash or a kill too, so whatever a process that died left in its folder can be
// found and removed by the next one, and never what a running one keeps there.
#include <QString>

namespace sys {

// This process's folder inside inBase (a private folder), named inStem, the process number, "-" and
// six characters of its own, mode 0700, its lock held until the process ends. Made at the first
// call for inBase and inStem and given again at later ones; removed with everything in it when the
// process ends normally (or by RemoveFoldersOfEndedOwners when it does not). Ends with "/"; empty
// when it cannot be made.
QString OwnFolder(const QString &inBase, const QString &inStem);

// Removes the folders inside inBase whose names start with inStem and whose lock no process holds
// (its owner has ended, or it has none), with everything in them; a folder whose owner still runs
// stays. Returns how many went.
int RemoveFoldersOfEndedOwners(const QString &inBase, const QString &inStem);

} // namespace sys
