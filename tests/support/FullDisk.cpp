/*
 * Puts a file system of its own between SQLite and the default one, and lets a test make writes in
 * one folder fail as if the disk were full. Open wraps the real file in a File that remembers its
 * folder and whether it is a database; Write then asks Allowed, which weighs the call against the
 * one shared Refusal. The other calls go on to the real file system, except the page-mapping pair.
 * A FullDisk object fills in the Refusal when it is made and clears it when it goes, while the
 * layer itself stays registered.
 */
#include "tests/support/FullDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstring>
#include <new>

namespace {

// The state of the disk that is full now, shared by every file the layer has opened. There is one
// for the whole process, so a second FullDisk replaces the first's settings, and the end of either
// clears them.
struct Refusal {
    bool active = false;
    QString folder;          // canonical, without a trailing slash
    bool budgeted = false;   // false: database files refuse every change
    // What is left to grow by, read only when budgeted. Growth takes from it; truncating or
    // deleting a file gives nothing back.
    long long freeBytes = 0;
    int refused = 0;
};

Refusal& refusal()
{
    static Refusal r;
    return r;
}

sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;

// SQLite allocates this struct and sees only its start, so base must stay the first member for the
// casts from sqlite3_file* to hold.
struct File {
    sqlite3_file base;
    // The real file system's file, in a block of its own because its size is known only at run
    // time. Open allocates it and Close frees it.
    sqlite3_file* inner;
    char folder[1024];   // the file's canonical folder, "" for a temporary file
    bool database;       // a main or attached database file, not a journal
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

// Only files directly in the folder match, since the paths are compared whole: with /tmp/a full, a
// file in /tmp/a/b still writes freely.
bool InFullFolder(const File* f)
{
    const Refusal& r = refusal();
    return r.active && f->folder[0] != '\0' && QString::fromUtf8(f->folder) == r.folder;
}

// Whether the write may land.
bool Allowed(File* f, const void* data, int amount, sqlite3_int64 offset)
{
    if (!InFullFolder(f))
        return true;
    Refusal& r = refusal();
    sqlite3_int64 size = 0;
    // A size that can't be read refuses the write, in either mode.
    if (f->inner->pMethods->xFileSize(f->inner, &size) != SQLITE_OK)
        return false;
    if (r.budgeted) {
        // Only bytes past the present end count. With a size of 4096, writing 4096 bytes at offset
        // 2048 grows the file by 2048, and at offset 0 by nothing.
        const sqlite3_int64 growth = offset + amount > size ? offset + amount - size : 0;
        if (growth > r.freeBytes)
            return false;
        r.freeBytes -= growth;
        return true;
    }
    if (!f->database)
        return true;
    // Past this test the whole range lies inside the file, so the read below can't come up short
    // for want of bytes.
    if (offset + amount > size)
        return false;
    QByteArray held(amount, '\0');
    if (f->inner->pMethods->xRead(f->inner, held.data(), amount, offset) != SQLITE_OK)
        return false;
    // The same bytes may land again, which lets a rollback restore pages that never changed; one
    // differing byte refuses the whole write.
    return std::memcmp(held.constData(), data, static_cast<size_t>(amount)) == 0;
}

int Close(sqlite3_file* f)
{
    sqlite3_file* inner = Inner(f);
    const int rc = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    sqlite3_free(inner);
    return rc;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return Inner(f)->pMethods->xRead(Inner(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    File* file = reinterpret_cast<File*>(f);
    // A refused write never reaches the real file, so nothing of it lands, not even a part.
    if (!Allowed(file, data, amount, offset)) {
        ++refusal().refused;
        return SQLITE_FULL;
    }
    return file->inner->pMethods->xWrite(file->inner, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Inner(f)->pMethods->xTruncate(Inner(f), size); }
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // Pages are never mapped: every change goes through Write.
    (void)f, (void)offset, (void)amount;
    *out = nullptr;
    // A null page with SQLITE_OK tells SQLite that no mapping is to be had, and it reads through
    // Read instead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    (void)f, (void)offset, (void)page;
    return SQLITE_OK;
}

// Version 3 promises SQLite the shared-memory calls and the Fetch pair, so all of them must be
// filled in, in the order sqlite3_io_methods declares them.
const sqlite3_io_methods methods = {3,         Close,    Read,     Write,     Truncate,  Sync,     FileSize,
                                    Lock,      Unlock,   CheckReservedLock,    FileControl,        SectorSize,
                                    DeviceCharacteristics, ShmMap, ShmLock,   ShmBarrier, ShmUnmap, Fetch,
                                    Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls Close after a failed open only if this is set. It stays null until all has
    // succeeded, so the failing paths free inner themselves.
    file->base.pMethods = nullptr;
    file->inner = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!file->inner)
        return SQLITE_NOMEM;
    std::memset(file->inner, 0, static_cast<size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->inner);
        file->inner = nullptr;
        return rc;
    }
    file->folder[0] = '\0';
    if (name) {
        // The canonical path makes a folder reached through a link equal to the one Begin stored,
        // which is resolved the same way.
        const QByteArray folder = QFileInfo(QString::fromUtf8(name)).absoluteDir().canonicalPath().toUtf8();
        // The copy takes the closing zero too, so 1023 bytes is the longest path that fits; a
        // longer one leaves the folder empty, and such a file is never refused.
        if (folder.size() < int(sizeof file->folder))
            std::memcpy(file->folder, folder.constData(), static_cast<size_t>(folder.size()) + 1);
    }
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->base.pMethods = &methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return real->xFullPathname(real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { real->xDlError(real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int Sleep(sqlite3_vfs*, int micro) { return real->xSleep(real, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return real->xGetLastError(real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

} // namespace

void InstallFullDiskLayer()
{
    // A second run would find this layer as the default and take it for the real one, and each
    // call would then forward to itself without end.
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    layer = sqlite3_vfs{};
    layer.iVersion = 2;
    // SQLite reserves this many bytes for each file it opens, which is where Open builds its File.
    layer.szOsFile = static_cast<int>(sizeof(File));
    layer.mxPathname = real->mxPathname;
    layer.zName = "quarvel-test-disk";
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPathname;
    layer.xDlOpen = DlOpen;
    layer.xDlError = DlError;
    layer.xDlSym = DlSym;
    layer.xDlClose = DlClose;
    layer.xRandomness = Randomness;
    layer.xSleep = Sleep;
    layer.xCurrentTime = CurrentTime;
    layer.xGetLastError = GetLastError;
    layer.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes the layer the default, so connections that name no file system go through it;
    // those already open keep the one they have.
    sqlite3_vfs_register(&layer, 1);
}

namespace {
void Begin(const QString& folder, bool budgeted, long long freeBytes)
{
    InstallFullDiskLayer();
    Refusal& r = refusal();
    r.active = true;
    // The folder must exist already: canonicalPath gives an empty string for a missing one, and
    // then no file matches.
    r.folder = QDir(folder).canonicalPath();
    r.budgeted = budgeted;
    r.freeBytes = freeBytes;
    r.refused = 0;
}
} // namespace

FullDisk::FullDisk(const QString& folder) { Begin(folder, false, 0); }

FullDisk::FullDisk(const QString& folder, long long freeBytes) { Begin(folder, true, freeBytes); }

// Takes the refusal away for files still open as well, since Allowed looks at the shared state on
// each write.
FullDisk::~FullDisk() { refusal() = Refusal(); }

int FullDisk::refused() const { return refusal().refused; }
