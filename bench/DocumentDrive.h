#pragma once
// The benchmark drive of the document screens with its stored 200-line
// estimate, and the bare twins' plain SQLite: prepared statements that read a
// document's rows as texts and write them back in one transaction.
#include "bench/BareSqlite.h"
#include "db/Hannbai.h"
#include "db/Schema.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace docbench {

constexpr int Lines = 200;
constexpr int Number = 12;
constexpr int RetypedLine = 150;

[[noreturn]] inline void Fatal(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// --- plain SQLite ------------------------------------------------------------------

using bare::Statement;
using Bare = bare::Db;

// A detail row as its columns' texts: 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価,
// 金額 (both in ten-thousandths) and 合計フラグ.
using BareRow = std::array<QString, 8>;
enum BareColumn { BareLine, BareCode, BareText, BareQuantity, BareUnit, BarePrice, BareAmount, BareGroup };

// The header row of estimate `Number` and its detail rows in line order, read
// by two prepared statements.
class BareReader {
public:
    explicit BareReader(Bare& db)
        : header_(db.db(), "SELECT * FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          details_(db.db(), "SELECT 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 "
                            "WHERE 見積書Ｎｏ = ?1 ORDER BY 明細行")
    {
    }
    // The header's columns by name and the rows.
    void read(QMap<QString, QString>& header, std::vector<BareRow>& rows)
    {
        header.clear();
        header_.number(1, Number);
        while (header_.step())
            for (int i = 0; i < sqlite3_column_count(header_.get()); ++i)
                header[QString::fromUtf8(sqlite3_column_name(header_.get(), i))] = header_.column(i);
        rows.clear();
        details_.number(1, Number);
        while (details_.step()) {
            BareRow row;
            for (int i = 0; i < 8; ++i)
                row[i] = details_.column(i);
            rows.push_back(row);
        }
    }

private:
    Statement header_;
    Statement details_;
};

// The header values the bare save stores.
struct BareHeader {
    QString issueDate = QStringLiteral("2024/05/06");
    long customerNo = 7;
    QString customerName = QStringLiteral("山田建設");
    long jobNo = 3;
    QString jobName = QStringLiteral("倉庫改修");
    QString validDate = QStringLiteral("2024/06/06");
    int taxClass = 1;
    double taxRate = 10;
    long remarkNo = 3;
    QString remarkText = QStringLiteral("雨天順延");
};

// Stores estimate `Number` as the document store does: whether its header
// exists, the header updated with the total, the old lines deleted and the
// rows inserted, in one transaction.
class BareWriter {
public:
    explicit BareWriter(Bare& db)
        : db_(db), exists_(db.db(), "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          header_(db.db(), "UPDATE 見積書テーブル SET 日付 = ?2, 得意先Ｎｏ = ?3, 得意先名 = ?4, 工事Ｎｏ = ?5, "
                           "工事名 = ?6, 有効期限 = ?7, 消費税区分 = ?8, 消費税率 = ?9, 合計金額 = ?10, "
                           "備考Ｎｏ１ = ?11, 備考１ = ?12 WHERE 見積書Ｎｏ = ?1"),
          erase_(db.db(), "DELETE FROM 見積明細 WHERE 見積書Ｎｏ = ?1"),
          insert_(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
    {
    }

    void write(const BareHeader& h, const std::vector<BareRow>& rows)
    {
        db_.exec("BEGIN");
        exists_.number(1, Number);
        exists_.run();
        double total = 0;
        for (const BareRow& row : rows)
            if (row[BareCode].toInt() != 998)
                total += row[BareAmount].toDouble() / 10000;
        header_.number(1, Number);
        header_.text(2, h.issueDate);
        header_.number(3, h.customerNo);
        header_.text(4, h.customerName);
        header_.number(5, h.jobNo);
        header_.text(6, h.jobName);
        header_.text(7, h.validDate);
        header_.number(8, h.taxClass);
        header_.real(9, h.taxRate);
        header_.number(10, std::llround((total + std::round(total * h.taxRate / 100)) * 10000));
        header_.number(11, h.remarkNo);
        header_.text(12, h.remarkText);
        header_.run();
        erase_.number(1, Number);
        erase_.run();
        int n = 0;
        for (const BareRow& row : rows) {
            insert_.number(1, Number);
            insert_.number(2, ++n);
            insert_.number(3, row[BareCode].toLongLong());
            insert_.text(4, row[BareText]);
            insert_.real(5, row[BareQuantity].toDouble());
            if (row[BareUnit].isEmpty())
                insert_.null(6);
            else
                insert_.text(6, row[BareUnit]);
            insert_.number(7, row[BarePrice].toLongLong());
            insert_.number(8, row[BareAmount].toLongLong());
            insert_.text(9, row[BareGroup]);
            insert_.run();
        }
        db_.exec("COMMIT");
    }

private:
    Bare& db_;
    Statement exists_;
    Statement header_;
    Statement erase_;
    Statement insert_;
};

// --- the drive ----------------------------------------------------------------------

// A fresh program drive whose working file holds estimate 12: ten groups of
// 19 items and their subtotal line. Currency columns hold counts of
// ten-thousandths, as the database layer keeps them.
struct Drive {
    QTemporaryDir dir;
    QString working;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        QString error;
        if (!InstallTemplates(&error))
            Fatal("templates: " + error);
        const QString folder = dir.path() + "/QTX/QUARVEL";
        working = folder + "/Delbrane.mdb";
        if (!QFile::copy(folder + "/DelbraneORG.mdb", working))
            Fatal("working file");
        Seed();
    }

    void Seed() const
    {
        Bare db(working);
        db.exec("BEGIN");
        db.exec("INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 有効期限, 消費税区分, "
                "消費税率, 合計金額, 備考Ｎｏ１, 備考１) VALUES (12, '2024/05/06', 7, '山田建設', 3, '倉庫改修', "
                "'2024/06/06', 1, 10, 0, 3, '雨天順延')");
        Statement line(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                                "VALUES (12, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        double groupSum = 0;
        for (int n = 1; n <= Lines; ++n) {
            const bool subtotal = n % 20 == 0;
            const double quantity = subtotal ? 0 : 2.5;
            const double price = subtotal ? 0 : 1234 + n;
            const double amount = subtotal ? groupSum : std::round(quantity * price);
            groupSum = subtotal ? 0 : groupSum + amount;
            line.number(1, n);
            line.number(2, subtotal ? 998 : 5);
            line.text(3, subtotal ? QStringLiteral("小計") : QStringLiteral("鉄筋工事 D13"));
            line.real(4, quantity);
            if (subtotal)
                line.null(5);
            else
                line.text(5, QStringLiteral("ｔ"));
            line.number(6, std::llround(price * 10000));
            line.number(7, std::llround(amount * 10000));
            line.text(8, QString::number((n - 1) / 20 + 1));
            line.run();
        }
        db.exec("COMMIT");
    }
};

inline Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

// The total of the stored estimate's lines without its subtotal lines, in yen.
inline double StoredTotal()
{
    Bare db(TheDrive().working);
    Statement sum(db.db(), "SELECT sum(CASE WHEN 摘要Ｃｄ = 998 THEN 0 ELSE 金額 END) FROM 見積明細 WHERE 見積書Ｎｏ = 12");
    if (!sum.step())
        Fatal("no lines");
    const double total = sum.money(0);
    sum.run();
    return total;
}

} // namespace docbench
