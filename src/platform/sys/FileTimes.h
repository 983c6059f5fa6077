#pragma once
// File times and folder identity. Linux keeps no settable creation time: a file's times here are
// its last access and last modification.
#include <QString>

#include <cstdint>
#include <optional>

namespace sys {

// The moment of a local calendar date and time, read by the time zone's rules at that date
// (summer time included), as seconds since 1970 UTC. Fields out of range carry into the next larger
// unit (month 13 is January of the next year, day 0 the last day of the month before). Nothing
// when the C library cannot represent it.
std::optional<int64_t> LocalTimeToEpoch(int year, int month, int day, int hour, int minute, int second);

// Sets a file's last access and last modification times (seconds since 1970 UTC); a symbolic link
// is followed to its file. False on failure.
bool SetAccessAndWriteTimes(const QString &path, int64_t epochSeconds);

// True when both paths name the same folder (same device and inode), whatever their spellings or
// links. False when either cannot be examined.
bool SameFolder(const QString &a, const QString &b);

} // namespace sys
