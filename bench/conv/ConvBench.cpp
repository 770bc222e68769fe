// The conversions that the print and the line grid run for every cell, each
// beside its bare twin; a table of the ratios follows the run.
// - Layer: the runtime's conversions (Format with "###,###", FormatDateEra
//   with "ggge年m月d日", CDateEra of an era text, TextByteWidth, Val).
// - Bare: the same result computed with plain Qt for the one case measured:
//   the figure rounded and grouped by QLocale; the era found from its
//   first day and the text composed; the era text scanned for its name and
//   three numbers and turned into a QDate; the code-page-932 width counted
//   character by character (one byte for ASCII and half-width kana); the
//   leading number read with its blanks dropped.
#include <cmath>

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

struct Era {
    const char16_t* name;
    QDate first;
};
const Era Eras[] = {{u"令和", QDate(2019, 5, 1)}, {u"平成", QDate(1989, 1, 8)}, {u"昭和", QDate(1926, 12, 25)},
                    {u"大正", QDate(1912, 7, 30)}, {u"明治", QDate(1868, 1, 25)}};

// Every iteration does `work` once.
template <class Work>
void Measure(benchmark::State& state, Work work)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(work());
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
    // Half to even, as the layer rounds; nothing for 0.
    Measure(state, [&] {
        const double whole = std::nearbyint(Amount);
        return whole == 0 ? QString() : grouped.toString(whole, 'f', 0);
    });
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
    Measure(state, [] {
        for (const Era& era : Eras)
            if (Day >= era.first)
                return QString::fromUtf16(era.name) + QString::number(Day.year() - era.first.year() + 1) + u'年'
                       + QString::number(Day.month()) + u'月' + QString::number(Day.day()) + u'日';
        return QString();
    });
}
BENCHMARK(FormatDateEra_Bare);

void CDateEra_Layer(benchmark::State& state)
{
    Measure(state, [] { return CDateEra(EraText); });
}
BENCHMARK(CDateEra_Layer);

void CDateEra_Bare(benchmark::State& state)
{
    // The era's name, then year, month and day.
    Measure(state, [] {
        for (const Era& era : Eras) {
            const QString name = QString::fromUtf16(era.name);
            if (!EraText.startsWith(name))
                continue;
            int numbers[3] = {0, 0, 0}, n = 0;
            for (qsizetype i = name.size(); i < EraText.size() && n < 3; ++i) {
                if (EraText[i].isDigit())
                    numbers[n] = numbers[n] * 10 + EraText[i].digitValue();
                else
                    ++n;
            }
            return QDate(era.first.year() + numbers[0] - 1, numbers[1], numbers[2]);
        }
        return QDate();
    });
}
BENCHMARK(CDateEra_Bare);

void TextByteWidth_Layer(benchmark::State& state)
{
    Measure(state, [] { return TextByteWidth(Name); });
}
BENCHMARK(TextByteWidth_Layer);

void TextByteWidth_Bare(benchmark::State& state)
{
    Measure(state, [] {
        int width = 0;
        for (const QChar c : Name)
            width += c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
        return width;
    });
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
    Measure(state, [] {
        QByteArray figure;
        for (const QChar c : Typed) {
            if (c == u' ')
                continue;
            if (!c.isDigit() && c != u'.')
                break;
            figure += char(c.unicode());
        }
        return figure.toDouble();
    });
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
