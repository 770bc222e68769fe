#pragma once
// A write whose failure the caller reports: the error a refused statement
// raises ends the work with false and leaves its cause for the message.
#include <exception>

#include <QString>

#include "platform/base/Variant.h"

// Runs `work` (which returns bool); an error it raises gives false, with the
// error's text in *failure.
template <class Work>
bool TrappedWrite(QString* failure, Work&& work)
{
    try {
        return work();
    } catch (const RuntimeError& e) {
        if (failure)
            *failure = e.text();
    } catch (const std::exception& e) {
        if (failure)
            *failure = QString::fromLocal8Bit(e.what());
    }
    return false;
}
