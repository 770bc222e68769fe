#pragma once
// The bare twins' layout of a printed document: the pages the print engine
// lays out for an estimate, computed from the header's columns and the
// detail rows as plain SQLite reads them, and drawn on any sink with
// NewPage, Text and Line (a BarePdf, or PageCounts to check that the twin
// draws as much as the program).
#include <QDate>
#include <QLocale>
#include <QMap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "bench/DocumentDrive.h"
#include "platform/printer/Printer.h"

namespace docbench {

constexpr int RowsPerPrintedPage = 20;

// The fixed block of every page that no document decides: the business's
// own name, address and seal texts, as the form printed them on page 1.
inline std::vector<vb::PrintedText> CompanyBlock(const vb::PrintedPage& page)
{
    std::vector<vb::PrintedText> block;
    for (const vb::PrintedText& t : page.texts)
        if (t.x >= 6900 && t.y >= 2500 && t.y < 5000)
            block.push_back(t);
    return block;
}

// What a bare layout draws on: a PDF, or a count of the texts and lines of
// each page for checking that the twin draws what the form draws.
struct PageCounts {
    std::vector<std::pair<size_t, size_t>> pages{{0, 0}};
    void NewPage() { pages.push_back({0, 0}); }
    void Text(double, double, const QString&, const QString&, double, bool, bool) { ++pages.back().first; }
    void Line(double, double, double, double, int) { ++pages.back().second; }
    double TextWidth(const QString& text, const QString&, double) { return 100.0 * text.size(); }

    // "" when every page holds as many texts and lines as the recorded one.
    QString differsFrom(const std::vector<vb::PrintedPage>& recorded) const
    {
        if (recorded.size() != pages.size())
            return QStringLiteral("the twin draws %1 pages, the program %2").arg(pages.size()).arg(recorded.size());
        for (size_t p = 0; p < pages.size(); ++p)
            if (pages[p].first != recorded[p].texts.size() || pages[p].second != recorded[p].lines.size())
                return QStringLiteral("page %1: the twin draws %2 texts and %3 lines, the program %4 and %5")
                    .arg(p + 1)
                    .arg(pages[p].first)
                    .arg(pages[p].second)
                    .arg(recorded[p].texts.size())
                    .arg(recorded[p].lines.size());
        return QString();
    }
};

// The document laid out as the print engine lays it out, from the rows read:
// each page's header (title, number, page line, dates, addressee, phrase,
// job, the amount on page 1), the company block, the ruled table with its
// labels, twenty lines a page with their figures formatted into their
// right-aligned fields and the subtotals summed, and on the last page the
// remarks and the totals with tax.
template <class Sink>
void BareLayout(Sink& out, const QMap<QString, QString>& header, const std::vector<BareRow>& rows,
                const std::vector<vb::PrintedText>& company)
{
    const QString mincho = QStringLiteral("ＭＳ 明朝"), gothic = QStringLiteral("ＭＳ ゴシック");
    const QLocale grouped(QLocale::English);
    const QChar wide(0x3000);
    const auto field = [](const QString& figure, int n) {
        return figure.size() >= n ? figure : QString(n - figure.size(), u' ') + figure;
    };
    const auto money = [&](double value) { return grouped.toString(value, 'f', 0); };
    const auto eraDate = [](const QString& stored) {
        const QDate d = QDate::fromString(stored, QStringLiteral("yyyy/MM/dd"));
        return d.isValid() ? QStringLiteral("令和%1年%2月%3日").arg(d.year() - 2018).arg(d.month()).arg(d.day())
                           : QStringLiteral("令和  年  月  日");
    };
    constexpr double Left = 800, Top = 5000, Row = 330, Offset = 82, Pad = 33;
    constexpr double Item = 4550, Qty = 1600, Unit = 800, Price = 1250, Width = 9900;
    const double columns[] = {Left, Left + Item, Left + Item + Qty, Left + Item + Qty - 150 + Unit,
                              Left + Item + Qty + Unit + Price, Left + Width};
    const auto rowY = [&](int r) { return Top + Offset + r * Row; };
    const int pageCount = int((rows.size() + RowsPerPrintedPage - 1) / RowsPerPrintedPage);

    double total = 0;
    for (const BareRow& row : rows)
        if (row[BareCode].toInt() != 998)
            total += row[BareAmount].toDouble() / 10000;
    const double tax = std::floor(total * header.value(QStringLiteral("消費税率")).toDouble() / 100);

    double subtotal = 0;
    for (int page = 1; page <= pageCount; ++page) {
        if (page > 1)
            out.NewPage();
        out.Text(3650, 900, QStringLiteral("御　　見　　積　　書"), mincho, 20, true, true);
        out.Text(9600, 1180, QStringLiteral("NO. %1").arg(header.value(QStringLiteral("見積書Ｎｏ")).toInt(), 4, 10, QLatin1Char('0')), mincho, 11, false, true);
        out.Text(8800, 1620, QStringLiteral("ﾍﾟｰｼﾞ　%1 of %2 ").arg(page, 2).arg(pageCount, 2), mincho, 11, false, true);
        out.Text(8800, 1840, eraDate(header.value(QStringLiteral("日付"))), mincho, 11, false, true);
        out.Text(800, 2060, header.value(QStringLiteral("得意先名")) + QStringLiteral("　御中"), mincho, 16, false, true);
        out.Text(800, 2720, QStringLiteral("下記のとおり御見積申し上げます。"), mincho, 11, false, true);
        out.Text(800, 3160, header.value(QStringLiteral("工事名")), gothic, 14, false, true);
        out.Text(800, 3820, QStringLiteral("有効期限") + QString(2, wide) + eraDate(header.value(QStringLiteral("有効期限"))),
                 mincho, 11, false, true);
        if (page == 1)
            out.Text(800, 4260, QStringLiteral("金額 ") + field(QChar(0x00A5) + money(total + tax), 14), mincho, 16, false,
                     true);
        for (const vb::PrintedText& t : company)
            out.Text(t.x, t.y, t.text, t.fontName, t.fontSize, t.bold, t.underline);
        for (size_t c = 0; c < std::size(columns); ++c)
            out.Line(columns[c], Top, columns[c], Top + Row, 2);
        out.Line(Left, Top, Left + Width, Top, 2);
        out.Line(Left, Top + Row, Left + Width, Top + Row, 2);
        const double heading = rowY(0);
        out.Text(Left + 2 * Pad, heading, QString(4, wide) + QStringLiteral(" 摘") + QString(9, wide) + QStringLiteral("要"),
                 gothic, 11, false, false);
        out.Text(Left + Pad + Item, heading, QStringLiteral("　 数　　量"), gothic, 11, false, false);
        out.Text(Left + Pad + Item + Qty, heading, QStringLiteral(" 単位"), gothic, 11, false, false);
        out.Text(Left + Pad + Item + Qty + Unit, heading, QStringLiteral("　単　価"), gothic, 11, false, false);
        out.Text(Left + Pad + Item + Qty + Unit + Price, heading, QStringLiteral("　金　　　額"), gothic, 11, false, false);
        for (int r = 1; r <= 29; ++r) {
            const double top = Top + r * Row, bottom = top + Row;
            out.Line(Left, bottom, Left + Width, bottom, r == 20 || r >= 26 ? 2 : 1);
            if (r >= 21 && r <= 26) {
                out.Line(Left, top, Left, bottom, 2);
                out.Line(Left + Width, top, Left + Width, bottom, 2);
            } else {
                for (size_t c = 0; c < std::size(columns); ++c)
                    out.Line(columns[c], top, columns[c], bottom, 2);
            }
            const QString g4 = QString(4, wide) + u' ';
            if (r == 21)
                out.Text(Left + 100 + Pad, rowY(r), QStringLiteral("備") + QString(3, wide) + QStringLiteral("考"), gothic,
                         11, false, false);
            else if (r == 27)
                out.Text(Left + 2 * Pad, rowY(r), g4 + QStringLiteral("合") + QString(9, wide) + QStringLiteral("計"), gothic,
                         11, false, false);
            else if (r == 28) {
                out.Text(Left + 2 * Pad, rowY(r), g4 + QStringLiteral("消　　　　費　　　　税"), gothic, 11, false, false);
                out.Text(Left + Pad + Item + Qty, rowY(r), QStringLiteral("　％"), gothic, 11, false, false);
            } else if (r == 29)
                out.Text(Left + 2 * Pad, rowY(r), g4 + QStringLiteral("税 込 み 　合 計 金 額"), gothic, 11, false, false);
        }
        const size_t first = size_t(page - 1) * RowsPerPrintedPage;
        for (size_t n = first; n < std::min(rows.size(), first + RowsPerPrintedPage); ++n) {
            const BareRow& row = rows[n];
            const double y = rowY(int(n - first) + 1);
            const bool isSubtotal = row[BareCode].toInt() == 998;
            double amount = row[BareAmount].toDouble() / 10000;
            if (isSubtotal) {
                amount = subtotal;
                subtotal = 0;
            } else {
                subtotal += amount;
            }
            if (!row[BareText].isEmpty())
                out.Text(Left + 100 + Pad, y, row[BareText], mincho, 11, false, false);
            const double quantity = row[BareQuantity].toDouble();
            if (quantity != 0)
                out.Text(Left + 100 + Item + Pad, y,
                         field(grouped.toString(quantity, 'f', quantity == std::floor(quantity) ? 0 : 1), 12), mincho,
                         11, false, false);
            const QString unit = row[BareUnit].trimmed();
            if (!unit.isEmpty())
                out.Text(Left + Item + Qty + Pad, y, unit.size() == 1 ? wide + unit + wide : unit, mincho, 11, false,
                         false);
            // A figure of 0 is printed as nothing.
            const double price = row[BarePrice].toDouble() / 10000;
            if (price != 0)
                out.Text(Left + 100 + Item + Qty + Unit + Pad, y,
                     field(price == std::floor(price) ? money(price) : grouped.toString(price, 'f', 2), 9), mincho, 11,
                     false, false);
            if (amount != 0)
                out.Text(Left + 100 + Item + Qty + Unit + Price + Pad, y, field(money(amount), 13), mincho, 11, false,
                         false);
        }
        if (page == pageCount) {
            for (int k = 1; k <= 5; ++k) {
                const QString remark = header.value(QStringLiteral("備考%1").arg(QChar(0xFF10 + k)));
                if (!remark.trimmed().isEmpty())
                    out.Text(Left + 100 + Pad, rowY(21 + k), remark, mincho, 11, false, false);
            }
        }
    }
    const double amountX = Left + 100 + Item + Qty + Unit + Price + Pad;
    out.Text(amountX, rowY(27), field(money(total), 13), mincho, 11, false, false);
    if (header.value(QStringLiteral("消費税区分")).toInt() == 1)
        out.Text(Left + 100 + Item + Pad, rowY(28),
                 field(grouped.toString(header.value(QStringLiteral("消費税率")).toDouble(), 'f', 2), 12), mincho, 11,
                 false, false);
    out.Text(amountX, rowY(28), field(money(tax), 13), mincho, 11, false, false);
    out.Text(amountX, rowY(29), field(money(total + tax), 13), mincho, 11, false, false);
}

} // namespace docbench
