#pragma once
// The program's drive and Windows-style paths on Linux.
//
// The program's drive is the folder named by the program's drive variable
// (ProgramIdentity), else the user's home folder; it is also the "current
// drive". A path that begins with a
// backslash ("\QTX\DATA\TAVIK.INI") or with a drive letter ("C:\QTX\...") lies
// on that drive. Every component of a path is matched against the existing
// entries without regard to case, as Windows does; components that do not
// exist keep the spelling given.
#include <QString>

namespace paths {

// The program's drive folder, without a trailing slash.
QString ProgramDrive();
// The program's own folder (App.Path): its program folder on the drive.
QString AppPath();
// The folder the built-in PDF printer writes into, on the drive.
QString PdfFolder();
// A Windows-style or native path as a native path, resolved without regard
// to case. Backslashes become slashes. *exists, when given, tells whether
// the resolved path names an existing entry.
QString Resolve(const QString& path, bool* exists = nullptr);

} // namespace paths

// The runtime's file statements, on resolved paths.
namespace fileops {

// Dir(path): the file name (without folder) when the file exists, else "".
QString Dir(const QString& path);
bool Exists(const QString& path);
bool IsDirectory(const QString& path);
// Whether a file is read-only, as the read-only attribute makes it on
// Windows: its mode lets nobody write it, or this user may not. (The mode
// decides for the superuser too, who may write any file.)
bool IsReadOnlyFile(const QString& path);
// Whether a new file can be made in the folder: its mode lets this user
// write it, and a file made there (unnamed where the file system allows,
// else under a name of its own, removed at once) is let through, which also
// tells a read-only mount or a folder the superuser may not change. A
// failure other than a refusal (a full disk) does not say no.
bool CanCreateFilesIn(const QString& folder);
// FileCopy: replaces the target; false when the source is missing or the
// copy fails (the target is then left as it was). The copy is flushed to
// disk before it takes the target's place.
bool FileCopy(const QString& source, const QString& target);
// Kill: deletes a file; false when it does not exist or cannot be deleted.
bool Kill(const QString& path);
// Name old As new: renames; false when the target exists or the rename fails.
// The file is flushed to disk before the rename and its folder after it.
bool Name(const QString& oldPath, const QString& newPath);
// MkDir: creates one folder (and missing parents); false on failure.
bool MkDir(const QString& path);

} // namespace fileops
