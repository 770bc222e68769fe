#pragma once
// A disk that is full, for SQLite's files in one folder, while the object
// lives. Every test program runs SQLite through a thin file layer of its own
// (installed by the shared main before any file opens), which passes every
// call through unless a FullDisk refuses it:
//
// - FullDisk(folder): nothing written to a database file of the folder
//   lands. Its journal still grows, so a command's statements run and the
//   failure comes where the file itself is written: at the commit. Writing
//   back the bytes a file already holds (a rollback playing its journal
//   back) and shortening a file go through, so the file stays as it was.
// - FullDisk(folder, freeBytes): a real full disk: any file of the folder,
//   journals included, may grow by freeBytes in all; a write that would
//   grow it further fails. Overwriting and shortening go through.
//
// A refused write fails as a full disk does (SQLITE_FULL).
#include <QString>

class FullDisk {
public:
    explicit FullDisk(const QString& folder);
    FullDisk(const QString& folder, long long freeBytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // How many writes were refused so far.
    int refused() const;
};

// Puts the file layer in place as SQLite's default; once, before any file opens.
void InstallFullDiskLayer();
