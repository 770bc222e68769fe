// Customer and job numbers of a document's header read against their cache,
// and the width rule of their names.
#include "common/PartyNumber.h"

#include <algorithm>

#include "common/TextWidth.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"
#include "platform/base/Variant.h"

using namespace vb;

PartyNumberEntry ReadPartyNumber(const QString& text, const std::vector<long>& codes, long count)
{
    PartyNumberEntry entry;
    if (Trim(text).isEmpty())
        return entry;
    if (!IsNumeric(Variant(text))) {
        entry.kind = PartyNumberEntry::Invalid;
        return entry;
    }
    entry.value = TypedNumber(text);
    if (entry.value == FreePartyNumber) {
        entry.kind = PartyNumberEntry::Free;
        return entry;
    }
    // Entry 0 is there even when the cache never held a row.
    const long last = std::min<long>(count, static_cast<long>(codes.size()) - 1);
    if (entry.value == 0) {
        entry.kind = PartyNumberEntry::Found;
        entry.index = 0;
        return entry;
    }
    for (long i = 1; i <= last; ++i) {
        if (codes[std::size_t(i)] == entry.value) {
            entry.kind = PartyNumberEntry::Found;
            entry.index = int(i);
            entry.moveOn = true;
            return entry;
        }
    }
    entry.kind = PartyNumberEntry::Unknown;
    return entry;
}

bool NameTooWide(const QString& name, int width)
{
    return TextByteWidth(name) > width;
}

QString NameTooWideMessage(const QString& what, int width)
{
    // The limit in full-width digits: 40 columns are "２０" characters.
    QString limit = QString::number(width / 2);
    for (QChar& c : limit)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return what + QStringLiteral("が長過ぎます。\r\n\r\n全角で") + limit + QStringLiteral("文字以内にして下さい。");
}
