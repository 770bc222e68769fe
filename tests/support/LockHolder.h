#pragma once
// Another process that holds a file's lock (platform/base/FileLock.h), as a
// first copy of the program holds its working file's.
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include "platform/base/FileLock.h"

namespace lockholder {

// Ends a holder outright, as kill -9 does.
inline void Kill(pid_t holder)
{
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// A child process that runs `hold` and, when it says it holds what it is
// to hold, waits until it is killed; else -1.
inline pid_t WaitingChild(const std::function<bool()>& hold)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char said = hold() ? 1 : 0;
        if (::write(ready[1], &said, 1) != 1)
            _exit(2);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    const bool held = ::read(ready[0], &said, 1) == 1 && said == 1;
    ::close(ready[0]);
    if (!held && child > 0) {
        Kill(child);
        return -1;
    }
    return child;
}

// A child process that holds the lock of `file` until it is killed;
// `prepare` runs in it first.
inline pid_t HoldingChild(const QString& file, const std::function<void()>& prepare = {})
{
    return WaitingChild([&] {
        if (prepare)
            prepare();
        return fileops::LockFile(file) == fileops::LockState::Held;
    });
}

} // namespace lockholder
