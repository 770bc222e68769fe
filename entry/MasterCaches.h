#pragma once
// The entry screen's copies of the master tables: customers, jobs, items and
// remarks, looked up by the codes typed on the screen.
#include "platform/base/Variant.h"

#include <QString>

#include <vector>

// Every list holds its entries at indexes 1 to its count; entry 0 is always
// there (code 0, no text) and stands for nothing. A table without a row gives
// a count of 0 and the lists hold entry 0 only. A load that fails raises its
// error and leaves the cache as it was before the load.
class MasterCaches {
public:
    MasterCaches();

    // 取引先テーブル: the customers whose name holds more than blanks.
    void GetTokui(const QString& DBFileNme);
    // 工事テーブル: every job slot, cleared ones included.
    void GetKoji(const QString& DBFileNme);
    // 備考テーブル: every remark slot.
    void GetBikou(const QString& DBFileNme);
    // 摘要テーブル: every item slot, its unit right-aligned in four characters.
    void GetTekiyo(const QString& DBFileNme);

    // Customers.
    std::vector<long> TokuiCodeList;
    std::vector<QString> TokuiNameList;
    long TokuiListCount = 0;
    // Jobs, with the customer each belongs to.
    std::vector<long> KojiCodeList;
    std::vector<QString> KojiNameList;
    std::vector<long> KojiTokuiList;
    long KojiListCount = 0;
    long KojiCount = 0;
    // Remarks.
    std::vector<long> BikouCodeList;
    std::vector<QString> BikouTextList;
    long BikouListCount = 0;
    // Items: text, default unit and base price.
    std::vector<long> TekiyoCodeList;
    std::vector<QString> TekiyoTextList;
    std::vector<QString> TekiyoUnitList;
    std::vector<Currency> TekiyoPriceList;
    long TekiyoListCount = 0;
};
