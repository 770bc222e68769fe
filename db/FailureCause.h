#pragma once
// What a command tells the user when the database refused its work: its own
// message and, after a blank line, the cause in the user's words
// ("ディスクの空き容量が足りません。", "ファイルが壊れています。", …). What the
// database itself said and the statement it refused go to the program's log
// (platform/base/Log.h), never into the message.
#include <QString>

#include "platform/base/Variant.h"

// The cause of `error` for a message; writes the error's details to the log.
QString FailureCause(const RuntimeError& error);
// The cause of a failure that is no RuntimeError (its own text is for the
// log only).
QString UnexpectedFailureCause(const QString& what);
// The cause of a file that may not be written (read-only).
QString ReadOnlyFileCause();
// The cause of a folder in which no file may be made, naming it.
QString ReadOnlyFolderCause(const QString& folder);
// The cause of a file operation that failed with the system's error number
// `error` (errno), when it has one of its own for the user ("" otherwise):
// a disk without room.
QString FileErrorCause(int error);
// `message`, a blank line, and the cause of `error`.
QString FailureMessage(const QString& message, const RuntimeError& error);
// `message`, a blank line, and a cause given already; `message` alone
// without one.
QString FailureMessage(const QString& message, const QString& cause);
