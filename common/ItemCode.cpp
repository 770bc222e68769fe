#include "common/ItemCode.h"

#include <algorithm>

#include "common/DisplayFormats.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"

using namespace vb;

ItemCodeText ReadItemCode(const QString& cellText)
{
    if (Trim(cellText).isEmpty())
        return {};
    if (!IsNumeric(Variant(cellText)))
        return {ItemCodeText::Invalid, 0};
    return {ItemCodeText::Number, WholeNumber(TypedNumber(cellText), Rounding::DropFraction)};
}

bool CodeUnchanged(const QString& focusText, const QString& cellText)
{
    const double before = TypedNumber(focusText);
    return before != 0 && before == TypedNumber(cellText);
}

int FindCachedItem(const ItemCacheLists& cache, long code)
{
    if (code == 0)
        return 0;
    const long count = std::min<long>(cache.count, static_cast<long>(cache.codes.size()) - 1);
    for (long index = 1; index <= count; ++index)
        if (cache.codes[index] == code)
            return static_cast<int>(index);
    return -1;
}

CachedItem CachedItemAt(const ItemCacheLists& cache, int index)
{
    if (index <= 0 || index >= static_cast<int>(cache.codes.size()))
        return {};
    const auto at = [index](const auto& list, auto fallback) {
        return index < static_cast<int>(list.size()) ? list[index] : fallback;
    };
    return {cache.codes[index], at(cache.texts, QString()), at(cache.units, QString()), at(cache.prices, Currency())};
}

ItemCells EnterItem(LineBuffer& lines, int line, const CachedItem& item)
{
    ItemCells cells{FormatCode(Variant(item.code)), item.text, item.unit, PriceCellText(Variant(item.price))};
    lines.UseLine(line);
    lines.SetCell(line, ColCode, CellValue(cells.code));
    lines.SetCell(line, ColText, cells.text);
    lines.SetCell(line, ColUnit, Trim(cells.unit));
    lines.SetCell(line, ColPrice, CellValue(cells.price));
    return cells;
}

void EnterFreeText(LineBuffer& lines, int line, const QString& text)
{
    lines.UseLine(line);
    lines.SetCell(line, ColCode, static_cast<int>(FreeEntryCode));
    lines.SetCell(line, ColText, text);
}
