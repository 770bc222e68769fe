/*
 * Each load runs one query on a connection of its own, gathers the columns in local vectors and
 * moves them into the members after the last row. A failed open or query therefore leaves the old
 * lists whole. The lists of one table run parallel, so a row must be pushed to all of them or to
 * none.
 */
#include "entry/MasterCaches.h"

#include "db/Hannbai.h"
#include "masters/UnitList.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/MsgBox.h"

#include <functional>

using namespace vb;

namespace {

// Opens a connection of its own on the file, runs the query and hands every
// row to `row`, its values in the order of the query's columns, one row at a
// time; the connection is closed again whatever happens. An open that fails
// raises its message as the error's text.
void ReadTable(const QString& path, const QString& query, const std::function<void(const std::vector<Variant>&)>& row)
{
    ADODB::Connection cn;
    QString failure;
    // This check stands before the try block because a connection that did not open takes no
    // close.
    if (OpenConnection(cn, path, &failure) != 0)
        throw RuntimeError(3024, failure);
    try {
        cn.EachRow(query, row);
        // Events handled here still see the old lists, since the caller replaces them after this
        // function returns.
        DoEvents();
    } catch (...) {
        // An error raised by the row callback comes through here too, not just one from the query.
        CloseConnection(cn);
        throw;
    }
    CloseConnection(cn);
}

long CodeOf(const Variant& value)
{
    // Text that does not begin with a number gives 0, the code that entry 0 also carries.
    return long(Val(FieldText(value)));
}

} // namespace

MasterCaches::MasterCaches()
    : TokuiCodeList(1, 0), TokuiNameList(1), KojiCodeList(1, 0), KojiNameList(1), KojiTokuiList(1, 0),
      BikouCodeList(1, 0), BikouTextList(1), TekiyoCodeList(1, 0), TekiyoTextList(1), TekiyoUnitList(1),
      TekiyoPriceList(1)
{
}

void MasterCaches::GetTokui(const QString& DBFileNme)
{
    // The one starting element puts the first row at index 1; three kept rows give a size of 4 and
    // a count of 3.
    std::vector<long> codes(1, 0);
    std::vector<QString> names(1);
    ReadTable(DBFileNme, QStringLiteral("SELECT 会社コード, 会社名 from 取引先テーブル order by 会社コード "), [&](const std::vector<Variant>& rs) {
        const QString name = FieldText(rs[1]);
        // A cleared slot holds one blank.
        if (Trim(name).isEmpty())
            return;
        // Skipped customers leave no gap, so an index is not a code: codes 1, 2 and 3 with a blank
        // name at 2 give {0, 1, 3}.
        codes.push_back(CodeOf(rs[0]));
        names.push_back(name);
    });
    TokuiCodeList = std::move(codes);
    TokuiNameList = std::move(names);
    TokuiListCount = long(TokuiCodeList.size()) - 1;
}

void MasterCaches::GetKoji(const QString& DBFileNme)
{
    std::vector<long> codes(1, 0);
    std::vector<QString> names(1);
    std::vector<long> customers(1, 0);
    ReadTable(DBFileNme, QStringLiteral("SELECT 番号, 工事名, 取引先コード from 工事テーブル order by 番号 "), [&](const std::vector<Variant>& rs) {
        // A job with a blank name is kept as well, with its code and customer at the same index.
        codes.push_back(CodeOf(rs[0]));
        names.push_back(FieldText(rs[1]));
        customers.push_back(CodeOf(rs[2]));
    });
    KojiCodeList = std::move(codes);
    KojiNameList = std::move(names);
    KojiTokuiList = std::move(customers);
    KojiListCount = long(KojiCodeList.size()) - 1;
    KojiCount = KojiListCount;
}

void MasterCaches::GetBikou(const QString& DBFileNme)
{
    std::vector<long> codes(1, 0);
    std::vector<QString> texts(1);
    ReadTable(DBFileNme, QStringLiteral("SELECT Ｎｏ, 備考内容 from 備考テーブル order by Ｎｏ "), [&](const std::vector<Variant>& rs) {
        codes.push_back(CodeOf(rs[0]));
        texts.push_back(FieldText(rs[1]));
    });
    BikouCodeList = std::move(codes);
    BikouTextList = std::move(texts);
    BikouListCount = long(BikouCodeList.size()) - 1;
}

void MasterCaches::GetTekiyo(const QString& DBFileNme)
{
    std::vector<long> codes(1, 0);
    std::vector<QString> texts(1);
    std::vector<QString> units(1);
    std::vector<Currency> prices(1);
    ReadTable(DBFileNme, QStringLiteral("SELECT コード, 摘要, 初期単位, 基本単価 from 摘要テーブル order by コード "), [&](const std::vector<Variant>& rs) {
        codes.push_back(CodeOf(rs[0]));
        texts.push_back(FieldText(rs[1]));
        // A Null unit stays empty; an empty one shows as four blanks.
        const Variant& unit = rs[2];
        units.push_back(unit.isNull() ? QString() : RightAlignUnit(FieldText(unit)));
        const Variant& price = rs[3];
        // A Null price is pushed as zero rather than skipped, or the later prices would move up
        // one row against their codes.
        prices.push_back(price.isNull() ? Currency() : price.toCurrency());
    });
    TekiyoCodeList = std::move(codes);
    TekiyoTextList = std::move(texts);
    TekiyoUnitList = std::move(units);
    TekiyoPriceList = std::move(prices);
    TekiyoListCount = long(TekiyoCodeList.size()) - 1;
}
