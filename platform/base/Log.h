#pragma once
// The program's log: a text file in its own folder (App.Path), named after
// its title (title + ".log"), one entry a failure, with what a message does
// not show the user: the database's own words and the statement it refused.
// Writing it never fails the caller (a full disk loses the entry). It stays
// bounded: an entry that would take it past LogFileLimit first moves it to
// title + ".log.1", in place of the older one.
#include <QString>
#include <QtGlobal>

namespace vb {

inline constexpr qint64 LogFileLimit = 1024 * 1024;

// Appends "yyyy/MM/dd hh:mm:ss  <what>" and the details, each line indented.
void LogFailure(const QString& what, const QString& details);
// The log file's native path; the older entries lie beside it, in
// LogFilePath() + ".1".
QString LogFilePath();

} // namespace vb
