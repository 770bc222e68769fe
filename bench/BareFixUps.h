#pragma once
// The start-up's data fix-ups as the bare twins run them on plain SQLite:
// dates moved by text arithmetic on the stored "yyyy/mm/dd" form (the
// benchmarks' documents hold no leap days), the fifth remark's number
// re-linked as the program's own statement links it. The caller holds the
// transaction.
#include <QString>
#include <QStringList>

#include "bench/BareSqlite.h"

namespace bare {

inline void FixUps(Db& db, int year)
{
    const QStringList kinds = {"見積書", "請求書", "支払書"};
    const auto quoted = [](const QString& name) { return '"' + name + '"'; };
    const auto moved = [&](const QString& column, int years) {
        return quoted(column) + " = printf('%04d', substr(" + quoted(column) + ", 1, 4) + (" + QString::number(years)
               + ")) || substr(" + quoted(column) + ", 5)";
    };
    for (const QString& kind : kinds)
        db.run("UPDATE " + quoted(kind + "テーブル") + " SET " + moved("日付", 100) + ", " + moved("有効期限", 100)
               + " WHERE 日付 < '1991/01/01'");
    // Three passes per table: a row moves back by 12, 24 or 36 years.
    for (const QString& kind : {"見積書", "請求書", "支払書", "見積書", "見積書", "請求書", "請求書", "支払書", "支払書"})
        db.run("UPDATE " + quoted(kind + "テーブル") + " SET " + moved("日付", -12) + ", " + moved("有効期限", -12)
               + " WHERE 日付 >= '" + QString::number(year + 2) + "/01/01'");
    for (const QString& kind : kinds)
        db.run("UPDATE " + quoted(kind + "テーブル") + " SET 備考Ｎｏ５ = NULL WHERE NOT 備考Ｎｏ５ = 999");
    for (const QString& kind : kinds) {
        const QString t = quoted(kind + "テーブル"), n = quoted(kind + "Ｎｏ");
        db.run("WITH remark AS (SELECT 備考内容 AS t, Ｎｏ AS no, min(rowid) FROM 備考テーブル GROUP BY 備考内容), "
               "found AS (SELECT h.rowid AS id, h." + n + " AS n, remark.no AS no FROM " + t + " AS h JOIN remark "
               "ON remark.t = h.備考５ WHERE h." + n + " IS NOT NULL AND remark.no IS NOT NULL), winner AS (SELECT n, no "
               "FROM (SELECT n, no, row_number() OVER (PARTITION BY n ORDER BY id DESC) AS k FROM found) WHERE k = 1) "
               "UPDATE " + t + " SET 備考Ｎｏ５ = winner.no FROM winner WHERE " + t + "." + n + " = winner.n");
    }
}

} // namespace bare
