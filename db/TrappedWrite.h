#pragma once
// A write whose failure the caller reports: the error a refused statement
// raises ends the work with false and leaves its cause for the message.
#include <exception>

#include <QString>

#include "db/FailureCause.h"
#include "platform/base/Variant.h"

// Runs `work` (which returns bool); an error it raises gives false, with its
// cause in the user's words in *failure (FailureCause: the database's own
// words go to the log).
template <class Work>
bool TrappedWrite(QString* failure, Work&& work)
{
    try {
        return work();
    } catch (const RuntimeError& e) {
        const QString cause = FailureCause(e);
        if (failure)
            *failure = cause;
    } catch (const std::exception& e) {
        const QString cause = UnexpectedFailureCause(QString::fromLocal8Bit(e.what()));
        if (failure)
            *failure = cause;
    }
    return false;
}
