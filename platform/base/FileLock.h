#pragma once
// One process at a time on a file: a lock that dies with the process that
// holds it (a kernel lock, which the system lets go whenever the process
// ends, killed outright or by a power cut). It lies on a file of its own
// that nothing replaces, ".<name>.<mark>-lock" beside the file a path leads
// to (LinkedFile), so that a file renamed over the locked one stays locked
// and every link that leads to the same file finds the same lock.
#include <QString>

namespace fileops {

enum class LockState {
    Held,          // this process holds the lock (again, when it held it already)
    HeldElsewhere, // another process holds it
    Unavailable,   // no lock file can be made there (a folder missing or not writable)
};

// Takes the lock of the file `path` (native) leads to, without waiting.
LockState LockFile(const QString& path);

// Whether another process holds the lock of the file `path` leads to.
bool LockedElsewhere(const QString& path);

// Lets go of this process's lock of the file `path` leads to.
void UnlockFile(const QString& path);

} // namespace fileops
