#pragma once
// Item codes typed into a line's code cell: reading the code, finding it in
// the item cache, and filling the line from the item found.
#include "common/LineBuffer.h"
#include "platform/base/Variant.h"

#include <QString>

#include <vector>

// What a code cell holds: nothing (empty or blanks: the pick list opens), a
// number (its value: "005" is 5), or anything else.
struct ItemCodeText {
    enum Kind { Blank, Number, Invalid };
    Kind kind = Blank;
    long value = 0;
};
ItemCodeText ReadItemCode(const QString& cellText);

// True when the code in the cell is the code it held when it got the focus
// (a code above 0): the line is not looked up again.
bool CodeUnchanged(const QString& focusText, const QString& cellText);

// One entry of the item cache.
struct CachedItem {
    long code = 0;
    QString text;
    QString unit;   // as the cache holds it, right-aligned in four characters
    Currency price;
};
// The lists of an item cache: entries 1 to `count`, entry 0 the empty item.
struct ItemCacheLists {
    const std::vector<long>& codes;
    const std::vector<QString>& texts;
    const std::vector<QString>& units;
    const std::vector<Currency>& prices;
    long count;
};
// The index of the first entry of the item cache with the code, searching
// entries 0 to its count; entry 0 (code 0) is there even when the cache
// never yielded a row. -1 when the code is not there.
int FindCachedItem(const ItemCacheLists& cache, long code);
// Entry `index` of the item cache; entry 0 is the empty item.
CachedItem CachedItemAt(const ItemCacheLists& cache, int index);

// The texts the code, text, unit and price cells get for an item.
struct ItemCells {
    QString code;  // "###": 5, "" for 0
    QString text;
    QString unit;  // the cache's unit as the unit combo shows it
    QString price; // PriceCellText: 1,200 or 1,200.50, "" for 0
};
// Fills line `line` from the item: code, text, unit (without its blanks) and
// unit price go into columns 1, 2, 4 and 5, from the texts the cells get, and
// the count of used lines reaches the line. Quantity and amount are left.
ItemCells EnterItem(LineBuffer& lines, int line, const CachedItem& item);
// A free-text line (999): the code and the text typed so far go into columns
// 1 and 2, and the count reaches the line.
void EnterFreeText(LineBuffer& lines, int line, const QString& text);
