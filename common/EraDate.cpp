#include "common/EraDate.h"

#include <optional>

#include "platform/conv/Conversions.h"

using namespace vb;

namespace {

const QString kGannen = QString::fromUtf8("元年");
const QString kYear1 = QString::fromUtf8("1年");
const QString kYear01 = QString::fromUtf8("01年");
// Stand-ins for the era names while a text is read (明治 .. 令和).
const QString kPlaceholders = QString::fromUtf8("αβγδε");

// The era of an era character: a placeholder, a kanji or a letter of either case.
int EraIndexOfChar(const QString& c)
{
    const auto& eras = JapaneseEra();
    for (int i = 0; i < static_cast<int>(eras.size()); ++i) {
        if (c == kPlaceholders.mid(i, 1) || c == eras[i].kanji || c == eras[i].letter || c == eras[i].letter.toLower())
            return i + 1;
    }
    return 0;
}

bool LikeAny(const QString& text, const char* const* patterns)
{
    for (const char* const* p = patterns; *p; ++p)
        if (Like(text, QString::fromUtf8(*p))) return true;
    return false;
}

} // namespace

const std::array<EraEntry, 5>& JapaneseEra()
{
    static const std::array<EraEntry, 5> eras = {{
        {QString::fromUtf8("明治"), QString::fromUtf8("明"), "M", QDate(1868, 10, 23), QDate(1912, 7, 29), 1867, 1868},
        {QString::fromUtf8("大正"), QString::fromUtf8("大"), "T", QDate(1912, 7, 30), QDate(1926, 12, 24), 1911, 1912},
        {QString::fromUtf8("昭和"), QString::fromUtf8("昭"), "S", QDate(1926, 12, 25), QDate(1989, 1, 7), 1925, 1926},
        {QString::fromUtf8("平成"), QString::fromUtf8("平"), "H", QDate(1989, 1, 8), QDate(2019, 4, 30), 1988, 1989},
        {QString::fromUtf8("令和"), QString::fromUtf8("令"), "R", QDate(2019, 5, 1), QDate(9999, 12, 31), 2018, 2019},
    }};
    return eras;
}

QString GannenToNumber(const QString& text, const QString& eraName, const QString& kanji, const QString& letter)
{
    QString s = text;
    for (const QString& prefix : {eraName, kanji, letter.toUpper(), letter.toLower()})
        if (!prefix.isEmpty()) s.replace(prefix + kGannen, prefix + kYear1);
    return s;
}

QString NumberToGannen(const QString& text, const QString& eraName, const QString& kanji, const QString& letter)
{
    QString s = text;
    for (const QString& prefix : {eraName, kanji, letter}) {
        if (prefix.isEmpty()) continue;
        s.replace(prefix + kYear01, prefix + kGannen);
        s.replace(prefix + kYear1, prefix + kGannen);
    }
    return s;
}

QString ConvertGannen(bool gannen, const QDate& date, const QString& text)
{
    for (const auto& era : JapaneseEra()) {
        if (!gannen) {
            if (date.year() == era.firstYear) return GannenToNumber(text, era.name, era.kanji, era.letter);
        } else if (date >= era.firstDay && date <= QDate(era.firstYear, 12, 31)) {
            return NumberToGannen(text, era.name, era.kanji, era.letter);
        }
    }
    return text;
}

namespace {

// The format with "rr" as "gggee" and "r" as "ee", in either case.
QString EraTokens(const QString& format)
{
    QString f = format;
    for (const char* rr : {"rr", "rR", "Rr", "RR"}) f.replace(QString::fromLatin1(rr), "gggee");
    f.replace("r", "ee");
    f.replace("R", "ee");
    return f;
}

// The same, remembered for the last formats: the screens and prints write
// every date of a list with one format.
QString EraTokensOf(const QString& format)
{
    struct Entry {
        bool used = false;
        QString format, tokens;
    };
    constexpr int kEntries = 8;
    thread_local Entry entries[kEntries];
    thread_local int next = 0;
    for (const Entry& e : entries)
        if (e.used && e.format == format) return e.tokens;
    Entry& e = entries[next];
    next = (next + 1) % kEntries;
    e.used = true;
    e.format = format;
    e.tokens = EraTokens(format);
    return e.tokens;
}

} // namespace

Variant FormatDateEra(const Variant& date, const QString& format, bool gannen)
{
    // The argument is taken as a date before anything is formatted; a value
    // that is no date raises to the caller.
    Variant d = date.isDate() ? date : date.isString() ? CDate(date) : Variant::FromSerial(date.toDouble());
    const QString f = EraTokensOf(format);
    QString text;
    try {
        text = Format(d, f);
    } catch (const RuntimeError&) {
        return Variant(0);
    }
    return ConvertGannen(gannen, d.toDate(), text);
}

QString EraYearToWestern(const QString& eraChar, const QString& yearDigits, const QString& rest, int& eraIndex)
{
    int index = EraIndexOfChar(eraChar);
    if (index == 0) return QString();
    QString r = rest;
    r.replace(".", "/");
    int year = CLng(Variant(yearDigits)) + JapaneseEra()[index - 1].offset;
    eraIndex = index;
    return QString::number(year) + r;
}

QString EraLetterDateToWestern(const QString& text)
{
    if (text.isEmpty()) return text;
    QString letter = text.left(1);
    bool pointed = text.mid(1, 1) == ".";
    QString year = pointed ? Mid(text, 3, 2) : Mid(text, 2, 2);
    QString rest = pointed ? Mid(text, 5, 6) : Mid(text, 4, 6);
    for (const auto& era : JapaneseEra()) {
        if (letter == era.letter || letter == era.letter.toLower())
            return QString::number(CLng(Variant(year)) + era.offset) + rest;
    }
    return text;
}

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Up to `most` ASCII digits from `i`; the count read (0 when none).
int ReadDigits(const QString& text, qsizetype& i, int most, int& value)
{
    int n = 0;
    value = 0;
    while (i < text.size() && IsDigit(text[i]) && n < most + 1) {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
        ++n;
    }
    return n;
}

// The era written at the start of a text: its name, its one character, its
// letter in either case, or the name's stand-in; 0 when none. `length` is
// the characters it takes, `gannen` whether 元年 may follow it.
int LeadingEra(const QString& text, int& length, bool& gannen)
{
    if (text.isEmpty())
        return 0;
    const auto& eras = JapaneseEra();
    const QChar c = text[0];
    // A name is compared whole only where its first character matches.
    for (int i = 0; i < static_cast<int>(eras.size()); ++i) {
        if (c == eras[i].name[0] && text.startsWith(eras[i].name)) {
            length = eras[i].name.size();
            gannen = true;
            return i + 1;
        }
    }
    for (int i = 0; i < static_cast<int>(eras.size()); ++i) {
        if (c == eras[i].kanji[0] || c == eras[i].letter[0] || c == eras[i].letter[0].toLower()) {
            length = 1;
            gannen = true;
            return i + 1;
        }
        if (c == kPlaceholders[i]) {
            length = 1;
            gannen = false;
            return i + 1;
        }
    }
    return 0;
}

// The date of the plainest era and western texts ("平成31年4月30日",
// "H31/4/30", "2019-04-30"), read directly: the era (or a four-digit
// year), one or two digits for the era year (or 元年), then one or two digits
// each for the month and the day, separated by 年 月 日 or by one of / . -
// twice. Nothing when the text has any other shape: the general reading
// below decides it.
std::optional<Variant> PlainDate(const QString& text, bool strict)
{
    int length = 0;
    bool gannenAllowed = false;
    const int eraIndex = LeadingEra(text, length, gannenAllowed);
    qsizetype i = eraIndex ? length : 0;
    int year = 0, yearDigits = 0;
    const QChar kYear(0x5E74), kMonth(0x6708), kDay(0x65E5), kGan(0x5143); // 年 月 日 元
    if (eraIndex && gannenAllowed && i + 1 < text.size() && text[i] == kGan && text[i + 1] == kYear) {
        year = 1;
        yearDigits = 1;
        ++i;
    } else {
        yearDigits = ReadDigits(text, i, eraIndex ? 2 : 4, year);
        if (eraIndex ? (yearDigits < 1 || yearDigits > 2) : yearDigits != 4)
            return std::nullopt;
    }
    if (i >= text.size())
        return std::nullopt;
    const QChar sep = text[i++];
    const bool written = sep == kYear;
    if (!written && sep != u'/' && sep != u'.' && sep != u'-')
        return std::nullopt;
    int month = 0, day = 0;
    const int monthDigits = ReadDigits(text, i, 2, month);
    if (monthDigits < 1 || monthDigits > 2 || i >= text.size() || text[i++] != (written ? kMonth : sep))
        return std::nullopt;
    const int dayDigits = ReadDigits(text, i, 2, day);
    if (dayDigits < 1 || dayDigits > 2)
        return std::nullopt;
    if (written && (i >= text.size() || text[i++] != kDay))
        return std::nullopt;
    if (i != text.size())
        return std::nullopt;
    if (eraIndex) {
        // The era year 0 (or 00) is no year.
        if (year == 0)
            return Variant(0);
        year += JapaneseEra()[eraIndex - 1].offset;
    } else if (year < 100) {
        return Variant(0);
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return Variant(0);
    if (strict && eraIndex != 0) {
        const EraEntry& era = JapaneseEra()[eraIndex - 1];
        if (date < era.firstDay || date > era.lastDay) return Variant(0);
    }
    return Variant::FromDate(date);
}

} // namespace

Variant CDateEra(const QString& text, bool strict)
{
    if (auto plain = PlainDate(text, strict))
        return *plain;

    static const char* const oneDigit[] = {"#年#*月#*日", "#/#*/#*", "#.#*.#*", "#-#*-#*", nullptr};
    static const char* const twoDigit[] = {"##年#*月#*日", "##/#*/#*", "##.#*.#*", "##-#*-#*", nullptr};
    static const char* const western[] = {"####年#*月#*日", "####/#*/#*", "####.#*.#*", "####-#*-#*", nullptr};

    const auto& eras = JapaneseEra();
    QString s = text;
    for (const auto& era : eras) s = GannenToNumber(s, era.name, era.kanji, era.letter);
    for (int i = 0; i < static_cast<int>(eras.size()); ++i) s.replace(eras[i].name, kPlaceholders.mid(i, 1));

    int eraIndex = 0;
    QString westernText;
    QString first = s.left(1);
    QString rest = s.mid(1);
    bool eraChar = !first.isEmpty() && EraIndexOfChar(first) != 0;
    if (eraChar && LikeAny(rest, oneDigit)) {
        if (rest.left(1) == "0") return Variant(0);
        westernText = EraYearToWestern(first, rest.left(1), rest.mid(1), eraIndex);
    } else if (eraChar && LikeAny(rest, twoDigit)) {
        if (rest.left(2) == "00") return Variant(0);
        westernText = EraYearToWestern(first, rest.left(2), rest.mid(2), eraIndex);
    } else if (LikeAny(text, western)) {
        westernText = text;
        westernText.replace(".", "/");
    } else {
        return Variant(0);
    }
    if (!IsDate(westernText)) return Variant(0);
    Variant date = CDate(westernText);
    if (strict && eraIndex != 0) {
        const EraEntry& era = eras[eraIndex - 1];
        QDate d = date.toDate();
        if (d < era.firstDay || d > era.lastDay) return Variant(0);
    }
    return date;
}

Variant ParseEraShortDate(const QString& text)
{
    QString t = Trim(text);
    if (t == "00/00/00") return Variant::FromDate(QDate(1001, 1, 1));
    QString yy = t.left(2);
    QString letter = (yy > "28" && yy < "32") ? "H" : "R";
    QString western;
    try {
        western = EraLetterDateToWestern(letter + Mid(t, 1, 2) + "/" + Mid(t, 4, 2) + "/" + Mid(t, 7, 2));
    } catch (const RuntimeError&) {
        // The year is no number: the text is read as it stands below.
    }
    if (!western.isEmpty() && IsDate(western)) return CDate(western);
    // An era text whose day does not exist (令和4年2月29日) is no date: read
    // again as a western text, its digits would name another day (2004/02/29).
    if (Like(t, "##/##/##")) rterr::Raise(rterr::TypeMismatch);
    return CDate(t);
}

QString ToEraShortDate(const QString& text)
{
    QString t = Trim(text);
    if (!IsDate(t)) return t;
    Variant date = CDateEra(t, false);
    // A text that the era reading rejects (such as a two-digit western year)
    // stays as it is rather than becoming the era form of the zero date.
    if (!date.isDate()) return t;
    Variant era = FormatDateEra(date, "ee/mm/dd");
    // A date before the first era has no era year: the no-date form.
    if (!era.isString()) return "00/00/00";
    return era.toString();
}
