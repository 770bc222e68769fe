#pragma once
// Every master form: the menu key that shows it, its list, and its table's
// code and text columns.
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/MasterFixture.h"

#include <vector>

struct ListedMaster {
    const char* form;
    vb::Form& (*open)(MasterTest&, Qt::Key);
    Qt::Key key;
    const char* list;
    const char* table;
    const char* code;
    const char* text;
};

// The text column of slot `code` of the master's table.
inline Variant StoredSlotText(const ListedMaster& c, long code)
{
    vb::DAO::Recordset rs = DaoDb.OpenRecordset(
        QStringLiteral("SELECT %1 AS t FROM %2 WHERE %3 = %4")
            .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.table), QString::fromUtf8(c.code))
            .arg(code),
        vb::dbOpenSnapshot);
    const Variant v = rs(QStringLiteral("t"));
    rs.Close();
    return v;
}

// The masters in the order of the menu's keys F6, F5, F4, F3, F8.
inline const std::vector<ListedMaster>& EveryMaster()
{
    static const std::vector<ListedMaster> masters{
        {"SETBIK", &MasterTest::Shown<SETBIK>, Qt::Key_F6, "dbgBik", "備考テーブル", "Ｎｏ", "備考内容"},
        {"SETTAN", &MasterTest::Shown<SETTAN>, Qt::Key_F5, "dbgTan", "単位テーブル", "Ｎｏ", "単位"},
        {"SETTEK", &MasterTest::Shown<SETTEK>, Qt::Key_F4, "dbgTek", "摘要テーブル", "コード", "摘要"},
        {"SETKYK", &MasterTest::Shown<SETKYK>, Qt::Key_F3, "dbgKyk", "取引先テーブル", "会社コード", "会社名"},
        {"SETKoji", &MasterTest::Shown<SETKoji>, Qt::Key_F8, "dbgKyk", "工事テーブル", "番号", "工事名"},
    };
    return masters;
}
