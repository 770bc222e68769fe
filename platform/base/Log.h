#pragma once
// The program's log: a text file in its own folder (App.Path), named after
// its title ("QUARVEL.log"), one entry a failure, with what a message does
// not show the user: the database's own words and the statement it refused.
// Writing it never fails the caller (a full disk loses the entry).
#include <QString>

namespace vb {

// Appends "yyyy/MM/dd hh:mm:ss  <what>" and the details, each line indented.
void LogFailure(const QString& what, const QString& details);
// The log file's native path.
QString LogFilePath();

} // namespace vb
