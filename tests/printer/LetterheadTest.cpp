// The own-company block and the bank-account block against the recorded
// page: lines, positions, sizes and the spreading of each text over its field.
#include <QDir>

#include <gtest/gtest.h>

#include "common/SettingsFiles.h"
#include "platform/base/Variant.h"
#include "platform/printer/Printer.h"
#include "print/PrtGinkou.h"
#include "print/PrtJisya.h"
#include "tests/support/TempDrive.h"

using vb::Printer;

namespace {

// A text as the page shows it: characters printed one by one at rising x on
// one height make one run.
struct TextRun {
    QString text;
    double x = 0, end = 0, y = 0;
    QString font;
    double size = 0;
    bool bold = false;
};

double EndOf(const vb::PrintedText& t)
{
    vb::PrinterObject& p = Printer();
    p.SetFontName(t.fontName);
    p.SetFontSize(t.fontSize);
    p.SetFontBold(t.bold);
    return t.x + p.TextWidth(t.text);
}

std::vector<TextRun> Runs(const vb::PrintedPage& page)
{
    std::vector<TextRun> runs;
    bool joinable = false;
    for (const vb::PrintedText& t : page.texts) {
        const bool single = t.text.size() == 1;
        if (joinable && single && t.y == runs.back().y && t.x > runs.back().x && t.fontName == runs.back().font &&
            t.fontSize == runs.back().size) {
            runs.back().text += t.text;
            runs.back().end = EndOf(t);
        } else {
            runs.push_back(TextRun{t.text, t.x, EndOf(t), t.y, t.fontName, t.fontSize, t.bold});
        }
        joinable = single;
    }
    return runs;
}

class Letterhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        printers::SetSystemPrintersForTests({"Canon LBP"});
        drive.mkdir("QTX/DATA");
    }
    void TearDown() override { Printer().KillDoc(); }

    static void Company(std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [key, value] : values) ASSERT_TRUE(WriteOwnCompany(QString::fromUtf8(key), value));
    }
    static void Accounts(int mask)
    {
        for (int n = 1; n <= 4; ++n) {
            const bool set = mask & (1 << (n - 1));
            WriteBank(QStringLiteral("銀行名%1").arg(n), set ? QStringLiteral("銀行%1").arg(n) : QString());
            WriteBank(QStringLiteral("支店名%1").arg(n), set ? QStringLiteral("支店%1").arg(n) : QString());
            WriteBank(QStringLiteral("種別%1").arg(n), set ? QStringLiteral("普通") : QString());
            WriteBank(QStringLiteral("口座番号%1").arg(n), set ? QString(7, QChar('0' + n)) : QString());
        }
    }

    // The document's call of the block, on a page of its own.
    static vb::PrintedPage CompanyPage(const QString& nameBold = "2")
    {
        Printer().KillDoc();
        Printer().Line(0, 0, 0, 0); // the job is open, as on a document page
        PrintJisya(7000, 2800, "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ 明朝", nameBold, 0, 5);
        vb::PrintedPage page = Printer().LastJob().pages.back();
        page.lines.erase(page.lines.begin());
        Printer().KillDoc();
        return page;
    }
    static vb::PrintedPage BankPage()
    {
        Printer().KillDoc();
        PrintBankAccounts(800, 14982.5, 10700, 231, "ＭＳ ゴシック", "ＭＳ 明朝", 2);
        vb::PrintedPage page = Printer().LastJob().open ? Printer().LastJob().pages.back() : vb::PrintedPage{};
        Printer().KillDoc();
        return page;
    }

    TempDrive drive;
};

void ExpectRun(const TextRun& run, const QString& text, double x, double end, double y, double size)
{
    SCOPED_TRACE(run.text.toStdString());
    EXPECT_EQ(run.text, text);
    EXPECT_NEAR(run.x, x, 1e-6);
    EXPECT_NEAR(run.end, end, 1e-6);
    EXPECT_NEAR(run.y, y, 1e-6);
    EXPECT_EQ(run.size, size);
}

} // namespace

TEST_F(Letterhead, TwoLocationsLineByLine)
{
    Company({{"会社名", "株式会社　山田鉄筋工業"}, {"名称1", "本社"}, {"名称2", "工場"},
             {"郵便番号1", "123-4567"}, {"住所1", "大阪府大阪市北区梅田１－２－３"}, {"住所2", "山田ビル２階"},
             {"TEL1", "06-1234-5678"}, {"FAX1", "06-1234-5679"}, {"郵便番号2", "567-8901"},
             {"住所3", "大阪府茨木市中穂積１－１"}, {"TEL3", "072-123-4567"}, {"FAX2", "072-123-4568"}});
    const std::vector<TextRun> runs = Runs(CompanyPage());
    // Ten lines: the block starts 180 twips higher; each line follows the one
    // before by its size in points × 20 and the leading of 5.
    ASSERT_EQ(runs.size(), 17u);
    ExpectRun(runs[0], "株式会社　山田鉄筋工業", 7000, 10600, 2620, 14);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].font, QString("ＭＳ ゴシック"));
    ExpectRun(runs[1], "〒123-4567", 7000, 8000, 2905, 10);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].font, QString("ＭＳ 明朝"));
    ExpectRun(runs[2], "大阪府大阪市北区梅田１－２－３", 7600, 10600, 3110, 10);
    ExpectRun(runs[3], "本社", 7000, 7400, 3110, 10);
    ExpectRun(runs[4], "山田ビル２階", 7600, 10600, 3315, 10); // the size of the line before
    ExpectRun(runs[5], "　　　　", 7000, 7560, 3315, 7);       // 7 points is the first that fits in 600
    ExpectRun(runs[6], "TEL", 8050, 8350, 3520, 10);
    ExpectRun(runs[7], "06-1234-5678", 8500, 10550, 3520, 10);
    ExpectRun(runs[8], "FAX", 8050, 8350, 3725, 10);
    ExpectRun(runs[9], "06-1234-5679", 8500, 10550, 3725, 10);
    ExpectRun(runs[10], "〒567-8901", 7000, 8000, 3930, 10);
    ExpectRun(runs[11], "大阪府茨木市中穂積１－１", 7600, 10600, 4135, 12);
    ExpectRun(runs[12], "工場", 7000, 7480, 4135, 12);
    ExpectRun(runs[13], "TEL", 8050, 8350, 4380, 10);
    ExpectRun(runs[14], "072-123-4567", 8500, 10550, 4380, 10);
    // Telephone and fax lines leave the size as it was: 12.
    ExpectRun(runs[15], "FAX", 8050, 8350, 4625, 10);
    ExpectRun(runs[16], "072-123-4568", 8500, 10550, 4625, 10);
}

TEST_F(Letterhead, MoreThanNineLinesStartHigher)
{
    const char* keys[] = {"住所1", "住所2", "住所3", "TEL1", "TEL2", "TEL3", "FAX1", "FAX2", "郵便番号1", "郵便番号2", "MAIL1"};
    // Counted values (besides the name) → the name line's y.
    const std::pair<int, double> cases[] = {{0, 2800}, {8, 2800}, {9, 2620}, {11, 2260}};
    for (const auto& [count, y] : cases) {
        QFile::remove(drive.path("QTX/DATA/TAVIK.INI"));
        Company({{"会社名", "山田鉄筋"}});
        for (int i = 0; i < count; ++i) ASSERT_TRUE(WriteOwnCompany(keys[i], "1"));
        const std::vector<TextRun> runs = Runs(CompanyPage());
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].y, y) << count;
    }
}

TEST_F(Letterhead, LabelsAloneMissingLinesAndTheSizeCarriedOver)
{
    // 名称2 without 住所3: the label alone on its line, at size 12 (an empty
    // address fits at once), which the next line's step takes.
    Company({{"会社名", "山田鉄筋"}, {"名称2", "工場"}, {"TEL3", "072-123-4567"}});
    std::vector<TextRun> runs = Runs(CompanyPage());
    ASSERT_EQ(runs.size(), 4u);
    ExpectRun(runs[0], "山田鉄筋", 7000, 10600, 2800, 14); // a label is set: the full width
    ExpectRun(runs[1], "工場", 7000, 7480, 3085, 12);
    ExpectRun(runs[2], "TEL", 8050, 8350, 3085 + 245, 10);

    // 住所2 without 住所1 takes the postal code's size, or the name's
    // without one, with the four-space label.
    QFile::remove(drive.path("QTX/DATA/TAVIK.INI"));
    Company({{"会社名", "山田鉄筋"}, {"郵便番号1", "123-4567"}, {"住所2", "山田ビル"}});
    runs = Runs(CompanyPage());
    ASSERT_EQ(runs.size(), 4u);
    ExpectRun(runs[1], "〒123-4567", 7600, 8600, 3085, 10); // no label set: indented
    ExpectRun(runs[2], "山田ビル", 7600, 10600, 3290, 10);
    EXPECT_EQ(runs[3].text, QString("　　　　"));
    ExpectRun(runs[0], "山田鉄筋", 7600, 10600, 2800, 14); // no label: 600 in, 3000 wide

    QFile::remove(drive.path("QTX/DATA/TAVIK.INI"));
    Company({{"会社名", "山田鉄筋"}, {"住所2", "山田ビル"}});
    runs = Runs(CompanyPage());
    ASSERT_EQ(runs.size(), 3u);
    ExpectRun(runs[1], "山田ビル", 7600, 10600, 3085, 14);
}

TEST_F(Letterhead, ShortWideCutAndMailValues)
{
    // 40 kanji are 80 bytes, of which 79 are read. Wider than the field at
    // the smallest size, 7 points, the text is printed at 6 and cut where it
    // would run past the field's end, "…" marking the cut; the number of the
    // telephone takes the size at which it fits.
    const QString wide = QString(40, QChar(0x6F22)); // 漢
    Company({{"会社名", wide}, {"住所1", "X"}, {"TEL1", QString(35, QChar('9'))}, {"MAIL1", "info@yamada.example"}});
    const std::vector<TextRun> runs = Runs(CompanyPage());
    ASSERT_EQ(runs.size(), 5u);
    ExpectRun(runs[0], QString(24, QChar(0x6F22)) + QStringLiteral("…"), 7600, 10600, 2800, 6);
    // One character stands at its field's start.
    EXPECT_EQ(runs[1].text, QString("X"));
    EXPECT_EQ(runs[1].x, 7600);
    EXPECT_EQ(runs[1].size, 12);
    EXPECT_EQ(runs[1].y, 2800 + 125);
    ExpectRun(runs[2], "TEL", 8050, 8350, 3170, 10);
    ExpectRun(runs[3], QString(29, QChar('9')), 8500, 10550, 3170, 7);
    // The e-mail line follows by the size alone, without the leading.
    ExpectRun(runs[4], "E-mail:info@yamada.example", 7000, 10600, 3170 + 240, 10);
}

TEST_F(Letterhead, NameWeightAndAnEmptyFile)
{
    Company({{"会社名", "山田鉄筋"}});
    EXPECT_TRUE(Runs(CompanyPage("2"))[0].bold);
    EXPECT_TRUE(Runs(CompanyPage("True"))[0].bold);
    EXPECT_FALSE(Runs(CompanyPage("0"))[0].bold);
    EXPECT_FALSE(Runs(CompanyPage("False"))[0].bold);
    try {
        CompanyPage("bold");
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }

    QFile::remove(drive.path("QTX/DATA/TAVIK.INI"));
    const vb::PrintedPage page = CompanyPage();
    EXPECT_TRUE(page.texts.empty());
    EXPECT_TRUE(page.lines.empty());
}

TEST_F(Letterhead, BankBlockRowsAndColumnsFromTheAccountsSet)
{
    // Title 取引銀行 at 10 points: 800 twips wide, so the left column starts
    // at 800 + 900; the right one at 800 + 10700 / 2.
    struct Line {
        int account;
        double x, y;
    };
    struct Case {
        int mask; // bit n - 1: account n set
        int rows;
        std::vector<Line> lines;
    } cases[] = {
        {0b0001, 1, {{1, 1700, 15032.5}}},
        {0b0011, 1, {{1, 1700, 15032.5}, {2, 6150, 15032.5}}},
        {0b0111, 2, {{1, 1700, 15032.5}, {2, 6150, 15032.5}, {3, 1700, 15263.5}}},
        {0b1111, 2, {{1, 1700, 15032.5}, {2, 6150, 15032.5}, {3, 1700, 15263.5}, {4, 6150, 15263.5}}},
        // Account 4 without 3 is inside a frame of two rows.
        {0b1001, 2, {{1, 1700, 15032.5}, {4, 6150, 15263.5}}},
        // Account 2 alone gets its frame and title and the frame's columns.
        {0b0010, 1, {{2, 6150, 15032.5}}},
        {0b0100, 2, {{3, 1700, 15263.5}}},
        {0b0000, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Accounts(c.mask);
        const vb::PrintedPage page = BankPage();
        if (c.rows == 0) {
            EXPECT_TRUE(page.texts.empty());
            EXPECT_TRUE(page.lines.empty());
            continue;
        }
        const double bottom = 14982.5 + c.rows * 231 + 30;
        ASSERT_EQ(page.lines.size(), 4u);
        const double expected[4][4] = {{800, 14982.5, 10700, 14982.5}, {800, bottom, 10700, bottom},
                                       {800, 14982.5, 800, bottom}, {10700, 14982.5, 10700, bottom}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.lines[i].x1, expected[i][0]);
            EXPECT_EQ(page.lines[i].y1, expected[i][1]);
            EXPECT_EQ(page.lines[i].x2, expected[i][2]);
            EXPECT_EQ(page.lines[i].y2, expected[i][3]);
            EXPECT_EQ(page.lines[i].width, 2);
        }
        ASSERT_EQ(page.texts.size(), c.lines.size() + 1);
        const vb::PrintedText& title = page.texts[0];
        EXPECT_EQ(title.text, QString("取引銀行"));
        EXPECT_EQ(title.x, 850);
        EXPECT_EQ(title.y, 15032.5);
        EXPECT_EQ(title.fontName, QString("ＭＳ ゴシック"));
        EXPECT_EQ(title.fontSize, 10);
        EXPECT_TRUE(title.bold);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const vb::PrintedText& t = page.texts[i + 1];
            const int n = c.lines[i].account;
            EXPECT_EQ(t.text, QStringLiteral("銀行%1  支店%1  普通  %2").arg(n).arg(QString(7, QChar('0' + n))));
            EXPECT_NEAR(t.x, c.lines[i].x, 1e-6) << n;
            EXPECT_EQ(t.y, c.lines[i].y) << n;
            EXPECT_EQ(t.fontName, QString("ＭＳ 明朝"));
            EXPECT_EQ(t.fontSize, 9);
            EXPECT_FALSE(t.bold);
        }
    }
}

TEST_F(Letterhead, BankFieldsTrimmedAndCutAtTheirBuffers)
{
    Accounts(0);
    // A blank and 13 kanji are 27 bytes: 19 are read, which end after the
    // ninth kanji; the type's 5 bytes end after 普通. No branch: its place
    // stays between the blanks.
    WriteBank("銀行名1", " 大阪中央信用金庫本店営業部");
    WriteBank("種別1", "普通預金");
    WriteBank("口座番号1", "1234567 ");
    WriteBank("口座番号2", "7654321");
    const vb::PrintedPage page = BankPage();
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[1].text, QString("大阪中央信用金庫本    普通  1234567"));
    // An account with only its number: three pairs of blanks before it.
    EXPECT_EQ(page.texts[2].text, QString("      7654321"));
}
