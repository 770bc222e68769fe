#pragma once
// A working database on a temporary drive with documents and masters to back
// up and restore, the program's handles open on it, scripted message boxes
// and a fixed clock; files are read back row by row through plain SQLite.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "common/Module1.h"
#include "db/Backup.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "tests/db/DbFixture.h"
#include "tests/support/KillHarness.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class BackupTest : public DbDrive {
public:
    void SetUp() override
    {
        vb::ResetRuntime();
        ResetModuleVariables();
        DbDrive::SetUp();
        copyTemplate();
        ASSERT_EQ(OpenConnection(DbConnection, working()), 0);
        script = std::make_unique<MsgBoxScript>();
        vb::SetClock([] { return QDateTime(QDate(2034, 6, 1), QTime(14, 15, 30)); });
        folder = drive.mkdir("backups");
    }
    void TearDown() override
    {
        vb::ResetRuntime();
        if (!DbConnection.isNothing() && DbConnection.State() == vb::ADODB::adStateOpen)
            CloseConnection(DbConnection);
        DbConnection.setNothing();
        WorkRecordset.setNothing();
        vb::SetClock({});
        script.reset();
    }

    // Statements on a file past the program's layer.
    static void Raw(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " " << sql.toStdString();
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Document `number` of `kind`: its customer name is `mark`, each line's
    // text begins with it; dates, numbers and texts that come back as they
    // went out.
    void Store(const QString& file, const QString& kind, long number, int lines, const QString& mark,
               const QString& date = QStringLiteral("2035/04/01"))
    {
        const QString n = QString::number(number);
        QString sql = "INSERT INTO " + schema::HeaderTable(kind) + "(" + schema::NumberColumn(kind)
                      + ",日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,"
                        "備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) VALUES ("
                      + n + ",'" + date + "',7,'" + QString(mark).replace("'", "''")
                      + "',3,'倉庫（改修）','2029/12/31',1,10,1234.5,2,'振込',3,'現金',4,'手形',5,'小切手',999,'以上');";
        for (int line = 1; line <= lines; ++line)
            sql += "INSERT INTO " + schema::DetailTable(kind) + "(" + schema::NumberColumn(kind)
                   + ",明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) VALUES (" + n + "," + QString::number(line)
                   + ",5,'" + QString(mark).replace("'", "''") + " " + QString::number(line) + "',2.5,'式',12.5,31.25,'1');";
        Raw(file, "BEGIN;" + sql + "COMMIT;");
    }

    QStringList Rows(const QString& file, const QString& table) const { return killharness::TableRows(file, table); }
    // Both tables of every kind, and the five masters.
    QStringList Documents(const QString& file) const
    {
        QStringList all;
        for (const QString& kind : schema::DocumentKinds())
            all << Rows(file, schema::HeaderTable(kind)) << "--" << Rows(file, schema::DetailTable(kind)) << "==";
        return all;
    }
    QStringList Masters(const QString& file) const
    {
        QStringList all;
        for (const char* t : {"工事テーブル", "取引先テーブル", "単位テーブル", "摘要テーブル", "備考テーブル"})
            all << Rows(file, QString::fromUtf8(t)) << "==";
        return all;
    }
    // The one value a query gives on a file (its text, "NULL" for Null).
    static QString One(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QString value = QStringLiteral("(no row)");
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                        ? QStringLiteral("NULL")
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList FolderFiles() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // A backup of the working database into the folder.
    QString Backup(const QString& kind, long from, long to)
    {
        const QString name = BackupFileName(folder, QDateTime(QDate(2034, 6, 1), QTime(14, 15, 30)));
        QString failure;
        EXPECT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), kind, from, to, name, &failure))
            << failure.toStdString();
        return name;
    }
    void Restore(const QString& file, const QString& kind, long from, long to, RestoreMode mode)
    {
        QString failure;
        EXPECT_TRUE(RestoreBackupFile(DbConnection, file, kind, from, to, mode, &failure)) << failure.toStdString();
    }

    std::unique_ptr<MsgBoxScript> script;
    QString folder;
};
