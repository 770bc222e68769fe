// The conversions that the print and the line grid run for every cell, each
// beside its bare twin; a table of the ratios follows the run.
// - Layer: the runtime's conversions (Format with "###,###", FormatDateEra
//   with "ggge年m月d日", CDateEra of an era text, TextByteWidth, Val).
// - Bare: the same result by the same rules, written with plain Qt and the C
//   library for the one case measured:
//   - Format: the figure's 15 significant digits (printf), rounded half away
//     from zero on them, grouped by QLocale, nothing for 0;
//   - FormatDateEra: the date of the serial the value holds, its era from the
//     same era table (明治 from 1868-10-23, reaching back to 1868-01-01), the
//     era year, month and day composed;
//   - CDateEra: the era found by its name, its one character or its letter
//     in either case, 元年 read as 1, one or two digits of era year, month and
//     day separated by 年月日 or twice by one of / . -, a year 0 refused, the
//     day checked by QDate (a western four-digit year the same way);
//   - TextByteWidth: each character's code-page-932 width from a table that
//     iconv filled before the measuring (two bytes for a double-byte
//     character, one for ASCII, half-width kana and characters outside the
//     code page, a pair of surrogates one);
//   - Val: blanks (space, tab, line feed, return) dropped anywhere, a "&"
//     number noticed, a sign, digits, a point and an exponent read into bytes
//     and converted by strtod.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <iconv.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QString>

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "common/EraDate.h"
#include "common/TextWidth.h"
#include "platform/conv/Conversions.h"

namespace {

// Newest first. 明治 reaches back to the start of 1868.
struct Era {
    const char16_t* name;
    char16_t kanji;
    char16_t letter;
    QDate first;
    QDate last;
    int offset;   // western year = era year + offset
};
const Era Eras[] = {{u"令和", u'令', u'R', QDate(2019, 5, 1), QDate(9999, 12, 31), 2018},
                    {u"平成", u'平', u'H', QDate(1989, 1, 8), QDate(2019, 4, 30), 1988},
                    {u"昭和", u'昭', u'S', QDate(1926, 12, 25), QDate(1989, 1, 7), 1925},
                    {u"大正", u'大', u'T', QDate(1912, 7, 30), QDate(1926, 12, 24), 1911},
                    {u"明治", u'明', u'M', QDate(1868, 1, 1), QDate(1912, 7, 29), 1867}};
const QDate Epoch(1899, 12, 30);

// Every iteration does `work` once.
template <class Work>
void Measure(benchmark::State& state, Work work)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(work());
}

// A twin that gives another result than the layer measures nothing.
template <class T>
bool Agree(benchmark::State& state, const T& bare, const T& layer)
{
    if (bare == layer)
        return true;
    state.SkipWithError("the twin's result differs from the layer's");
    return false;
}

const double Amount = 1234567.5;
const QDate Day(2020, 1, 23);
const QString EraText = QString::fromUtf8("平成31年4月30日");
const QString Name = QString::fromUtf8("株式会社　見積書テスト工事 ABC-123 第２工区");
const QString Typed = QStringLiteral("  1 234.5abc");

void FormatAmount_Layer(benchmark::State& state)
{
    Measure(state, [] { return vb::Format(Amount, "###,###"); });
}
BENCHMARK(FormatAmount_Layer);

void FormatAmount_Bare(benchmark::State& state)
{
    const QLocale grouped(QLocale::English);
    // Half away from zero on the 15 significant digits; nothing for 0.
    const auto work = [&] {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.14e", std::fabs(Amount));
        const int wholeDigits = std::atoi(std::strchr(digits, 'e') + 1) + 1;
        long long whole = 0;
        bool up = false;
        for (int k = 0, taken = 0; digits[k] != 'e'; ++k) {
            if (digits[k] == '.')
                continue;
            if (taken++ < wholeDigits)
                whole = whole * 10 + (digits[k] - '0');
            else {
                up = digits[k] >= '5';
                break;
            }
        }
        for (int k = 15; k < wholeDigits; ++k)
            whole *= 10;
        whole += up;
        return whole == 0 ? QString() : grouped.toString(Amount < 0 ? -whole : whole);
    };
    if (Agree(state, work(), vb::Format(Amount, "###,###")))
        Measure(state, work);
}
BENCHMARK(FormatAmount_Bare);

void FormatDateEra_Layer(benchmark::State& state)
{
    const Variant d = Variant::FromDate(Day);
    const QString f = QString::fromUtf8("ggge年m月d日");
    Measure(state, [&] { return FormatDateEra(d, f); });
}
BENCHMARK(FormatDateEra_Layer);

void FormatDateEra_Bare(benchmark::State& state)
{
    const double serial = Variant::FromDate(Day).serial();
    const auto work = [serial] {
        const QDate day = Epoch.addDays(qint64(serial));
        for (const Era& era : Eras)
            if (day >= era.first)
                return QString::fromUtf16(era.name) + QString::number(day.year() - era.offset) + u'年'
                       + QString::number(day.month()) + u'月' + QString::number(day.day()) + u'日';
        return QString();
    };
    if (Agree(state, work(), FormatDateEra(Variant::FromDate(Day), QString::fromUtf8("ggge年m月d日")).toString()))
        Measure(state, work);
}
BENCHMARK(FormatDateEra_Bare);

void CDateEra_Layer(benchmark::State& state)
{
    Measure(state, [] { return CDateEra(EraText); });
}
BENCHMARK(CDateEra_Layer);

// Up to `most` + 1 digits from `i`: how many were read.
int Digits(const QString& text, qsizetype& i, int most, int& value)
{
    int n = 0;
    for (value = 0; i < text.size() && n <= most && text[i] >= u'0' && text[i] <= u'9'; ++i, ++n)
        value = value * 10 + (text[i].unicode() - u'0');
    return n;
}

void CDateEra_Bare(benchmark::State& state)
{
    const auto work = []() -> QDate {
        const QString& text = EraText;
        const Era* era = nullptr;
        qsizetype i = 0;
        for (const Era& e : Eras) {
            const QStringView name(e.name);
            if (text.startsWith(name)) {
                era = &e;
                i = name.size();
                break;
            }
        }
        if (!era && !text.isEmpty())
            for (const Era& e : Eras)
                if (text[0] == e.kanji || text[0] == e.letter || text[0] == QChar(e.letter).toLower()) {
                    era = &e;
                    i = 1;
                    break;
                }
        int year = 0, month = 0, day = 0;
        if (era && i + 1 < text.size() && text[i] == u'元' && text[i + 1] == u'年') {
            year = 1;
            ++i;
        } else {
            const int n = Digits(text, i, era ? 2 : 4, year);
            if (era ? n < 1 || n > 2 : n != 4)
                return QDate();
        }
        if (i >= text.size())
            return QDate();
        const QChar sep = text[i++];
        const bool written = sep == u'年';
        if (!written && sep != u'/' && sep != u'.' && sep != u'-')
            return QDate();
        int n = Digits(text, i, 2, month);
        if (n < 1 || n > 2 || i >= text.size() || text[i++] != (written ? QChar(u'月') : sep))
            return QDate();
        n = Digits(text, i, 2, day);
        if (n < 1 || n > 2 || (written && (i >= text.size() || text[i++] != u'日')) || i != text.size())
            return QDate();
        if (era ? year == 0 : year < 100)
            return QDate();
        return QDate(era ? year + era->offset : year, month, day);
    };
    if (Agree(state, work(), CDateEra(EraText).toDate()))
        Measure(state, work);
}
BENCHMARK(CDateEra_Bare);

void TextByteWidth_Layer(benchmark::State& state)
{
    Measure(state, [] { return TextByteWidth(Name); });
}
BENCHMARK(TextByteWidth_Layer);

void TextByteWidth_Bare(benchmark::State& state)
{
    // Each character of the basic plane as iconv writes it in code page 932:
    // one byte, two, or none (outside the code page: its "?" is one).
    static unsigned char widths[0x10000];
    if (!widths[u'A']) {
        iconv_t cd = iconv_open("CP932", "UTF-16LE");
        for (unsigned c = 0; c < 0x10000; ++c) {
            char16_t in = char16_t(c);
            char out[8];
            char* src = reinterpret_cast<char*>(&in);
            char* dst = out;
            size_t srcLeft = 2, dstLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const bool done = c < 0xD800 || c > 0xDFFF ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) : false;
            widths[c] = done && dst - out == 2 ? 2 : 1;
        }
        iconv_close(cd);
    }
    const auto work = [] {
        int width = 0;
        for (qsizetype i = 0; i < Name.size(); ++i) {
            const char16_t c = Name[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < Name.size() && Name[i + 1].isLowSurrogate()) {
                ++width;
                ++i;
            } else {
                width += widths[c];
            }
        }
        return width;
    };
    if (Agree(state, work(), TextByteWidth(Name)))
        Measure(state, work);
}
BENCHMARK(TextByteWidth_Bare);

void Val_Layer(benchmark::State& state)
{
    Measure(state, [] { return vb::Val(Typed); });
}
BENCHMARK(Val_Layer);

void Val_Bare(benchmark::State& state)
{
    // Blanks dropped, the figure read up to the first other character.
    const auto work = [] {
        char figure[64];
        int n = 0;
        bool point = false, exponent = false, any = false;
        for (const QChar c : Typed) {
            const char16_t u = c.unicode();
            if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r')
                continue;
            if (u == u'&')
                return 0.0;   // a hexadecimal or octal number: not in this case
            const bool digit = u >= u'0' && u <= u'9';
            const bool sign = (u == u'-' || u == u'+') && (n == 0 || figure[n - 1] == 'e');
            const bool dot = u == u'.' && !point && !exponent;
            const bool e = (u == u'e' || u == u'E' || u == u'd' || u == u'D') && any && !exponent;
            if (!(digit || sign || dot || e) || n >= 62)
                break;
            any |= digit;
            point |= dot;
            exponent |= e;
            figure[n++] = e ? 'e' : char(u);
        }
        figure[n] = 0;
        return std::strtod(figure, nullptr);
    };
    if (Agree(state, work(), vb::Val(Typed)))
        Measure(state, work);
}
BENCHMARK(Val_Bare);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
