#pragma once
// A working database on a temporary drive for the document operations, with
// documents of every kind to work on and the stored rows read back byte for
// byte through plain SQLite.
#include <ostream>

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/Hannbai.h"
#include "db/Schema.h"
#include "tests/db/DbFixture.h"
#include "tests/support/KillHarness.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class DocOps : public DbDrive {
public:
    void SetUp() override
    {
        DbDrive::SetUp();
        copyTemplate();
        ASSERT_EQ(OpenConnection(cn, working()), 0);
    }
    void TearDown() override
    {
        if (!cn.isNothing() && cn.State() == vb::ADODB::adStateOpen)
            CloseConnection(cn);
    }

    // Document `number` of `kind` with `lines` detail rows, through the
    // program's own statements.
    void Store(const QString& kind, long number, int lines = 2, const QString& name = QStringLiteral("山田建設"))
    {
        const QString n = QString::number(number);
        cn.Execute("INSERT into " + schema::HeaderTable(kind) + "(" + schema::NumberColumn(kind)
                   + ",日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,行Ｎｏ) values ( "
                   + n + ", #2024/05/06#, 7, " + SqlText(name) + ", 3, '倉庫改修', NULL, 1, 10, 1234.5, 999, '振込' , 0 ) ");
        for (int line = 1; line <= lines; ++line)
            cn.Execute("INSERT into " + schema::DetailTable(kind) + "(" + schema::NumberColumn(kind)
                       + ",明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( " + n + ", "
                       + QString::number(line) + ", 5, '足場 " + QString::number(line) + "', 2.5, '式', 12.5, 31.25, '1' ) ");
    }

    // A 25-line document with the values that a copy through texts would
    // bend: quotes and percent signs, a blank-only remark, Null dates and
    // codes, a quantity with decimals, a free line without a code.
    void StoreAwkward(const QString& kind, long number)
    {
        const QString n = QString::number(number);
        const QString numberColumn = schema::NumberColumn(kind);
        cn.Execute("INSERT into " + schema::HeaderTable(kind) + "(" + numberColumn
                   + ",日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,"
                     "備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ５,備考５,行Ｎｏ) values ( "
                   + n + ", #2019/04/30#, 999, 'O''Brien 100%', NULL, '足場_50% ''仮設''', NULL, 2, 8, 98765.4321, "
                         "999, '振込手数料は''御社''負担', 0, ' ', NULL, '   ', 3, NULL, NULL ) ");
        for (int line = 1; line <= 25; ++line) {
            const QString l = QString::number(line);
            const QString code = line == 7 ? QStringLiteral("NULL") : line % 5 == 0 ? "998" : "5";
            cn.Execute("INSERT into " + schema::DetailTable(kind) + "(" + numberColumn
                       + ",明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( " + n + ", " + l + ", " + code
                       + ", '足場''" + l + "'' 10%', " + (line == 3 ? "0.125" : l) + ", " + (line == 4 ? "NULL" : "'ｍ'")
                       + ", 1234.5678, " + l + "0.25, " + (line % 5 == 0 ? "NULL" : "'" + QString::number(line / 5 + 1) + "'")
                       + " ) ");
        }
    }
    // Every row of a table in a fixed order, each value with its storage
    // class, so that two dumps are equal only when the rows are equal byte
    // for byte.
    QStringList Rows(const QString& table) const { return killharness::TableRows(working(), table); }
    // The rows of both tables of a kind.
    QStringList Kind(const QString& kind) const
    {
        return Rows(schema::HeaderTable(kind)) + QStringList{"--"} + Rows(schema::DetailTable(kind));
    }
    // Every document table of every kind, keyed by kind.
    QMap<QString, QStringList> AllKinds() const
    {
        QMap<QString, QStringList> all;
        for (const QString& kind : schema::DocumentKinds())
            all[kind] = Kind(kind);
        return all;
    }
    // A raw statement on the file, past the program's layer (triggers that
    // make the database refuse a write, as a full disk would).
    void Raw(const char* sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(working()).constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    vb::ADODB::Connection cn;
};
