#pragma once
// The sibling program's database "\QTX\DATA\virelo.mdb" as the tests make it:
// an SQLite file with the customer table T_取引先 and the job table
// 工事テーブル, rows given as texts (an absent value is Null).
#include "platform/db/Dao.h"
#include "tests/support/TempDrive.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sibling {

using Value = std::optional<QString>;

inline QString Literal(const Value& v)
{
    if (!v)
        return QStringLiteral("NULL");
    QString quoted = *v;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The file on the test's drive (its folder made when missing).
inline QString Create(TempDrive& drive)
{
    drive.mkdir(QStringLiteral("QTX/DATA"));
    const QString path = drive.path(QStringLiteral("QTX/DATA/virelo.mdb"));
    vb::DAO::Database db = vb::DAO::CreateDatabase(path);
    // The codes as texts: a sibling may hold codes that are no slot number.
    db.Execute(QStringLiteral("CREATE TABLE T_取引先 (会社コード TEXT(10), 会社名 TEXT(80), フリガナ TEXT(80), "
                              "郵便番号 TEXT(10), 住所1 TEXT(80), 住所2 TEXT(80), TEL1 TEXT(20), TEL2 TEXT(20), "
                              "FAX TEXT(20))"));
    db.Execute(QStringLiteral("CREATE TABLE 工事テーブル (番号 LONG, 工事名 TEXT(80), 長い工事名 TEXT(255))"));
    db.Close();
    return path;
}

// A customer: code, name, kana, postal code, address lines, telephones, fax.
inline void AddCustomer(const QString& path, const std::vector<Value>& values)
{
    QStringList literals;
    for (const Value& v : values)
        literals << Literal(v);
    while (literals.size() < 9)
        literals << QStringLiteral("NULL");
    vb::DAO::Database db = vb::DAO::OpenDatabase(path);
    db.Execute(QStringLiteral("INSERT INTO T_取引先 (会社コード, 会社名, フリガナ, 郵便番号, 住所1, 住所2, TEL1, TEL2, FAX) "
                              "VALUES (%1)").arg(literals.join(QStringLiteral(", "))),
               vb::dbFailOnError);
    db.Close();
}

inline void AddJob(const QString& path, long number, const Value& name, const Value& longName)
{
    vb::DAO::Database db = vb::DAO::OpenDatabase(path);
    db.Execute(QStringLiteral("INSERT INTO 工事テーブル VALUES (%1, %2, %3)").arg(number).arg(Literal(name), Literal(longName)),
               vb::dbFailOnError);
    db.Close();
}

} // namespace sibling
