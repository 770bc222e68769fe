#pragma once
// A file's statements and queries run through plain SQLite, as another
// program would, beside the program's own database layer.
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <sqlite3.h>

// Runs statements on a file.
inline void RunSql(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The first column of a query's rows on a file, as texts; `attached`, when
// given, is the file attached as "o".
inline QStringList Column(const QString& file, const QString& sql, const QString& attached = QString())
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (!attached.isEmpty())
        sqlite3_exec(db, ("ATTACH '" + attached.toUtf8() + "' AS o").constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << " " << sql.toStdString();
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

// The first column of a query's first row, as text.
inline QString Value(const QString& file, const QString& sql)
{
    return Column(file, sql).value(0);
}
