#pragma once
// One process at a time on a file: a lock that dies with the process that
// holds it (kernel locks, which the system lets go whenever the process
// ends, killed outright or by a power cut). It lies in two places:
// - on the file itself (the file a path leads to, LinkedFile): a lock of
//   one byte that the database's own locks never touch, which no deletion or
//   renaming of other files can take away; a file put in its place by the
//   holder (RenameOver) takes the lock before it takes the place;
// - on a file of its own, ".<name>.<mark>-lock" beside it, for the time the
//   file is not there yet, made readable by every account.
// The lock of the file itself also sees a copy of the previous release,
// whose lock lay on another byte.
// A start that cannot tell whether another process holds the file's lock
// takes it to be held.
#include <QString>

#include <functional>

namespace fileops {

enum class LockState {
    Held,          // this process holds the lock (again, when it held it already)
    HeldElsewhere, // another process holds it
    Unavailable,   // whether another process holds it cannot be told (see the cause)
};

// Takes the lock of the file `path` (native) leads to, without waiting.
// With Unavailable, *cause (when given) receives the errno that kept the
// lock from being taken or tested, and *causeFile the file it concerns: the
// file itself (LinkedFile) or its lock file (LockFileOf).
LockState LockFile(const QString& path, int* cause = nullptr, QString* causeFile = nullptr);

// The lock file of the file `path` leads to.
QString LockFileOf(const QString& path);

// Whether another process holds the lock of the file `path` leads to, or
// whether that cannot be told.
bool LockedElsewhere(const QString& path);

// Puts the file `from` in the place of `to` (native paths, `to` no link)
// by `rename`, which renames one to the other. Refused (errno EBUSY, nothing
// renamed) while another process holds the lock of `to`, or, when this
// process holds it, while the file there is no longer the one its lock lies
// on (something else put a file there). When this process holds it, the
// lock lies on `from` before the rename and stays on it after. False, with
// errno telling why, when nothing was renamed.
bool RenameOver(const QString& from, const QString& to, const std::function<bool()>& rename);

// Lets go of this process's lock of the file `path` leads to.
void UnlockFile(const QString& path);

} // namespace fileops
