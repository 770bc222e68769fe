#pragma once
// Plain SQLite for the benchmarks' bare twins: a file opened with
// sqlite3_open_v2 and statements prepared once, stepped and bound by hand.
// Any failure ends the benchmark program with the database's message.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace bare {

[[noreturn]] inline void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// `from` flushed to disk, renamed to `to` (replacing it), and the folder's
// entries flushed: a file put in place as the program puts its files.
inline void FlushedRename(const QString& from, const QString& to)
{
    const auto flush = [](const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            Fail("flush " + path);
        ::close(fd);
    };
    flush(from);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail("rename " + to);
    flush(QFileInfo(to).absolutePath());
}

// The working file put back to its seeded state: a fresh copy of `seeded`.
inline void FreshCopy(const QString& seeded, const QString& working)
{
    QFile::remove(working);
    if (!QFile::copy(seeded, working))
        Fail("copy " + seeded);
}

class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK)
            Fail(QString::fromUtf8(sqlite3_errmsg(db)) + ": " + sql);
    }
    Statement(sqlite3* db, const char* sql) : Statement(db, QString::fromUtf8(sql)) {}
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }

    // True while a row is there; resets the statement when done.
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st_)))
                 + QStringLiteral(" (%1): ").arg(sqlite3_extended_errcode(sqlite3_db_handle(st_)))
                 + QString::fromUtf8(sqlite3_sql(st_)));
        sqlite3_reset(st_);
        return false;
    }
    void run()
    {
        while (step()) {
        }
    }
    void text(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void null(int i) { sqlite3_bind_null(st_, i); }
    void number(int i, long long n) { sqlite3_bind_int64(st_, i, n); }
    void real(int i, double d) { sqlite3_bind_double(st_, i, d); }
    // A Currency column (whole ten-thousandths) as a number.
    double money(int i) const { return double(sqlite3_column_int64(st_, i)) / 10000.0; }
    QString column(int i) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return text ? QString::fromUtf8(text) : QString();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

class Db {
public:
    explicit Db(const QString& path, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            Fail("open " + path);
    }
    ~Db() { sqlite3_close_v2(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* db() const { return db_; }

    void exec(const QString& sql) const
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            Fail(QString::fromUtf8(message) + ": " + sql);
    }
    // Runs a statement once through a prepared statement.
    void run(const QString& sql) const { Statement(db_, sql).step(); }
    // The first column of the first row, 0 when there is none.
    long long number(const QString& sql) const
    {
        Statement st(db_, sql);
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    }
    // A statement the caller finalizes.
    sqlite3_stmt* prepare(const QString& sql) const
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            Fail(QString::fromUtf8(sqlite3_errmsg(db_)) + ": " + sql);
        return st;
    }

private:
    sqlite3* db_ = nullptr;
};

// Every row of every table of a file, in order, each value with its storage
// class: for checking that a twin leaves the file as the program does.
inline QStringList Contents(const QString& path)
{
    Db db(path, SQLITE_OPEN_READONLY);
    QStringList rows;
    QStringList tables;
    Statement names(db.db(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (names.step())
        tables << names.column(0);
    for (const QString& t : tables) {
        Statement st(db.db(), "SELECT * FROM \"" + t + "\" ORDER BY rowid");
        while (st.step()) {
            QStringList fields{t};
            for (int i = 0; i < sqlite3_column_count(st.get()); ++i)
                fields << QString::number(sqlite3_column_type(st.get(), i)) + ":" + st.column(i);
            rows << fields.join('|');
        }
    }
    return rows;
}

} // namespace bare
