#pragma once
// What the DAO and ADO objects share: a handle on a file's shared
// connection with the transaction levels it opened itself, and the rows of
// an open recordset with its current row and its fields found by name.
//
// Internal to the database layer.
#include <atomic>
#include <memory>

#include "platform/db/Engine.h"
#include "platform/db/JetErrors.h"
#include "platform/db/NamedCollection.h"

namespace vb::dbcore {

// Counts the layer's live objects (handles, recordsets, and the DAO table,
// field and index objects), so a test sees that none outlives its last
// reference.
struct Counted {
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
    static inline std::atomic<long> live{0};
};
inline long LiveObjects() { return Counted::live.load(); }

// A DAO database or an ADO connection: one handle on the file's shared
// connection. Closing it, or letting the last reference go, rolls back
// what it left open and closes this handle only.
class FileHandle : Counted {
public:
    explicit FileHandle(Api api) : api_(api) {}
    ~FileHandle() { own_.rollbackAll(file_.get()); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    Api api() const { return api_; }
    bool isOpen() const { return file_ != nullptr; }
    // The file of an open handle (null when closed).
    const std::shared_ptr<FileConnection>& file() const { return file_; }
    // The file; a closed handle raises.
    FileConnection& needFile() const
    {
        if (!file_)
            FailClosed(api_);
        return *file_;
    }
    void attach(std::shared_ptr<FileConnection> file) { file_ = std::move(file); }
    void close();

    // This handle's own transaction levels (BeginTrans returns the new depth).
    long beginTrans() { return own_.begin(needFile()); }
    void commitTrans() { own_.commit(needFile()); }
    void rollbackTrans() { own_.rollback(needFile()); }

private:
    Api api_;
    std::shared_ptr<FileConnection> file_;
    OwnLevels own_;                    // BeginTrans levels opened by this handle
};

// The rows of an open recordset, all read when it opens, and its current
// row: 0-based, -1 before the first (BOF), count() after the last (EOF).
class RowSet : Counted {
public:
    explicit RowSet(Api api) : api_(api) {}

    Api api() const { return api_; }
    bool isOpen() const { return open_; }
    void needOpen() const
    {
        if (!open_)
            FailClosed(api_);
    }
    // Opens on these rows; the column names are folded here, once.
    void take(Result rows);
    // Closed again, its rows let go.
    void release();

    long count() const { return static_cast<long>(result.rows.size()); }
    int fieldCount() const { return static_cast<int>(result.names.size()); }
    bool hasCurrent() const { return pos >= 0 && pos < count(); }
    bool atEnd() const { return count() == 0 || pos >= count(); }       // EOF
    bool atStart() const { return count() == 0 || pos < 0; }           // BOF
    void needCurrent() const
    {
        needOpen();
        if (!hasCurrent())
            FailNoCurrentRecord(api_);
    }
    // The field of a name or a position; 3265 when there is none.
    int fieldNamed(const QString& name) const
    {
        needOpen();
        const int at = names_.find(name);
        if (at < 0)
            FailItemNotFound(api_, name);
        return at;
    }
    int fieldAt(int index) const
    {
        needOpen();
        if (index < 0 || index >= fieldCount())
            FailItemNotFound(api_, QString::number(index));
        return index;
    }

    // The rows as read (a dynaset adds, drops and reads its rows again,
    // never its columns), and the current row.
    Result result;
    long pos = 0;

private:
    Api api_;
    bool open_ = false;
    NameIndex names_;
};

} // namespace vb::dbcore
