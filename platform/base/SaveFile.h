#pragma once
// Files put in place by rename: the new file is flushed to disk before the
// rename and its folder after it, so that a power cut leaves the old file or
// the new one, never a torn one.
#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/base/NativePath.h"

namespace fileops {

// Flushes a file's data, or a folder's list of entries, to disk (native
// path). False when it cannot be opened or the disk refuses the flush.
bool FlushToDisk(const QString& path);

// What becomes of a file already at the place a new one is put.
enum class Existing { Replace, Keep };

// Puts the finished file `from` in place as `to` (native paths): `from` is
// flushed first, then renamed, then the folder (both folders when they
// differ) is flushed.
// With Existing::Replace the file `to` leads to is replaced (a link stays a
// link, its target gets the new file), and the new file takes its mode,
// owner and group, as far as this account may give them. With
// Existing::Keep a file (or link) already named `to` stays and nothing is
// renamed. Either way it is refused (errno EBUSY) while another process
// holds the lock of that file, and the lock this process holds moves to
// the new file (FileLock.h, RenameOver). False, with nothing renamed and
// errno telling why, when the flush or the rename fails.
bool PutInPlace(const QString& from, const QString& to, Existing existing = Existing::Replace);

// Makes a new, empty work file for `target` (native path): hidden beside the
// file `target` leads to, under a name that carries the program's file mark
// (".<name>.<mark>-work.<pid>-<n>", see RemoveLeftoverWork), with the mode,
// owner and group of that file when it exists, else the access of a new
// file (CreateNewFile). Returns its path, "" (errno
// telling why) when none can be made; *fd, when given, receives a
// descriptor open for writing, else it is closed.
QString NewWorkFile(const QString& target, int* fd = nullptr);

// A file written whole beside its target and put in place when complete.
// Until commit() succeeds the target is untouched; a file given up (or not
// committed) leaves nothing behind. With Existing::Replace it is written
// beside the file the target leads to and replaces that file as PutInPlace
// does, keeping its mode, owner and group. With Existing::Keep, commit()
// fails when a file of the target's name exists by then.
class SaveFile {
public:
    explicit SaveFile(const QString& target, Existing existing = Existing::Replace);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the new file, renames it over the target and flushes the folder.
    bool commit();
    // Drops the new file; the target stays as it was.
    void cancel();

private:
    QString target_;
    Existing existing_;
    QString work_;
    int fd_ = -1;
    bool failed_ = false;
};

// Writes `bytes` as the whole new content of the file `to` (native path)
// through a SaveFile.
bool WriteInPlace(const QString& to, const QByteArray& bytes);

// Copies the file `from` to `to` (native paths) through a SaveFile. False,
// with `to` as it was and errno telling why (ENOSPC for a full disk), when
// `from` cannot be read or the copy fails.
bool CopyInPlace(const QString& from, const QString& to, Existing existing = Existing::Replace);

// Gives the file `file` (native path) the mode, owner and group of the file
// `like`, as far as this account may; where the group cannot be given, the
// file's group gets no access. False when `like` cannot be looked at.
bool TakeAttributes(const QString& file, const QString& like);

// The file whose access every new file follows (native path, looked at
// whenever a file is made; "" for none): see CreateNewFile.
void SetAccessModel(const QString& path);

// Makes the new file `path` (native path; fails with EEXIST when there is
// one) and opens it with `flags` (O_WRONLY, O_RDWR, O_APPEND, ...). It is
// never more open to others than the file `like` when that exists (it
// takes its mode, owner and group), else than the access model (its read
// and write bits, owner and group, with read and write for its owner);
// without either it takes the umask's mode. It is made open to its owner
// alone and then given that access, and a group it cannot be given gets no
// access. The descriptor, or -1 with errno telling why.
int CreateNewFile(const QString& path, int flags, const QString& like = QString());

// Removes from `folder` (native path) the work files that an ended process
// left there (NewWorkFile's names, a process killed while it wrote): those
// of a process that is gone, or that is no longer this program, and those
// untouched for a day. Only regular files that carry the program's mark in
// a work file's place; nothing else is touched. Returns how many were
// removed.
int RemoveLeftoverWork(const QString& folder);

// Tests watch every flush: the watcher gets each flushed path (a file or a
// folder) in turn. An empty function stops watching.
void SetFlushWatcherForTests(std::function<void(const QString& path)> watcher);

} // namespace fileops
