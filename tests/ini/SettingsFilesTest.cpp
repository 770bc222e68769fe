#include "common/SettingsFiles.h"
#include "common/TaxRule.h"
#include "platform/base/Cp932.h"
#include "platform/conv/Conversions.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

namespace {

// The keys of the own-company and bank sections with the sizes the
// registration screen reads them with.
struct KeySize {
    const char* key;
    long size;
};
const KeySize OwnCompanyKeys[] = {
    {"会社名", 80}, {"名称1", 20}, {"名称2", 20}, {"郵便番号1", 20}, {"郵便番号2", 20},
    {"住所1", 80}, {"住所2", 80}, {"住所3", 80}, {"TEL1", 30}, {"TEL2", 30},
    {"TEL3", 30}, {"FAX1", 30}, {"FAX2", 30},
};

QStringList BankKeys()
{
    QStringList keys;
    for (int n = 1; n <= 4; ++n)
        for (const char* k : {"銀行名", "支店名", "種別", "口座番号"}) keys << QString(k) + QString::number(n);
    return keys;
}

} // namespace

TEST(SettingsFiles, NoFileReadsEmptyTextsAndTheDefaultRate)
{
    TempDrive drive;
    for (const KeySize& k : OwnCompanyKeys) EXPECT_EQ(ReadOwnCompany(k.key, k.size), QString()) << k.key;
    for (const QString& k : BankKeys()) EXPECT_EQ(ReadBank(k, 20), QString()) << k.toStdString();
    // A new installation taxes at the rate in force since 2019-10-01.
    EXPECT_EQ(ReadTaxRateText(), QString("10.00"));
    EXPECT_EQ(IniBufferSize, IniBufferLength);
    EXPECT_EQ(IniLength, 5);

    // Without the data folder nothing is written and nothing is created.
    WriteOwnCompany("会社名", "山田建設");
    EXPECT_EQ(ReadOwnCompany("会社名", 80), QString());
    EXPECT_TRUE(drive.readFile("QTX/DATA/TAVIK.INI").isEmpty());
}

TEST(SettingsFiles, OwnCompanyAndBankValuesRoundTripAndAreCut)
{
    TempDrive drive;
    drive.writeFile("QTX/DATA/TAVIK.INI", cp932::Encode("[自社名]\r\nMAIL1=a@b.jp\r\n[他社]\r\n会社名=別\r\n"));
    WriteOwnCompany("会社名", QString(41, QChar(u'株'))); // 82 bytes
    WriteOwnCompany("名称1", "本社");
    WriteOwnCompany("名称2", "");
    WriteBank("種別1", "普通預金口座");                // 12 bytes
    WriteBank("銀行名1", "abcdefghijklmnopqrstuvwxyz");

    EXPECT_EQ(ReadOwnCompany("会社名", 80), QString(39, QChar(u'株'))); // 79 bytes: 39 characters
    EXPECT_EQ(ReadOwnCompany("名称1", 20), QString("本社"));
    EXPECT_EQ(ReadOwnCompany("名称2", 20), QString()); // empty reads as missing
    EXPECT_EQ(ReadBank("種別1", 6), QString("普通"));  // 5 bytes: 2 characters
    EXPECT_EQ(ReadBank("銀行名1", 20), QString("abcdefghijklmnopqrs"));
    // The sibling program's keys and sections survive.
    EXPECT_EQ(ReadOwnCompany("MAIL1", 80), QString("a@b.jp"));
    EXPECT_TRUE(drive.readFile("QTX/DATA/TAVIK.INI").contains(cp932::Encode("[他社]\r\n会社名=別\r\n")));
}

TEST(SettingsFiles, TaxRateFileLiesInTheProgramFolder)
{
    TempDrive drive;
    drive.mkdir("QTX/QUARVEL");
    WriteTaxRate("8.00");
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/ZEIRITU.ini"), cp932::Encode("[消費税]\r\n税率=8.00\r\n"));
    EXPECT_EQ(ReadTaxRateText(), QString("8.00"));
    EXPECT_EQ(IniBuffer.left(IniLength), QString("8.00"));

    // A stored or typed rate reads whole, full-width forms as half-width
    // ones, to two decimals; a text that is no rate within 0 to 100 gives
    // none, and no rate text.
    struct Case {
        const char* text;
        std::optional<double> rate;
        const char* shown;
    } cases[] = {
        {"10", 10, "10.00"},         {"  8.5%", 8.5, "8.50"},    {"５", 5, "5.00"},
        {"１０．５", 10.5, "10.50"}, {"　８％", 8, "8.00"},      {" 10 ", 10, "10.00"},
        {"10.005", 10.01, "10.01"},  {"10.00499", 10, "10.00"},  {".5", 0.5, "0.50"},
        {"5.", 5, "5.00"},           {"", 0, "0.00"},            {"-0", 0, "0.00"},
        {"100", 100, "100.00"},      {"100.004", 100, "100.00"}, {"0,5", std::nullopt, ""},
        {"1,000", std::nullopt, ""}, {"abc", std::nullopt, ""},  {"-1", std::nullopt, ""},
        {"101", std::nullopt, ""},   {"100.005", std::nullopt, ""}, {"1e1", std::nullopt, ""},
        {"10abc", std::nullopt, ""}, {".", std::nullopt, ""},    {"%", std::nullopt, ""},
        {"1e400", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        drive.writeFile("QTX/QUARVEL/ZEIRITU.ini", cp932::Encode(QString("[消費税]\r\n税率=%1\r\n").arg(c.text)));
        const QString text = ReadTaxRateText();
        EXPECT_EQ(TypedTaxRate(text), c.rate);
        EXPECT_EQ(TaxRateInRange(text), c.rate.has_value());
        EXPECT_EQ(TaxRateOf(text), c.rate.value_or(0));
        EXPECT_EQ(FormatTaxRate(text), QString::fromUtf8(c.shown));
    }
    // No length of text overflows the reading.
    EXPECT_EQ(FormatTaxRate(QString(300, u'0') + "8"), QString("8.00"));
    EXPECT_EQ(FormatTaxRate(QString(300, u'9')), QString());
}
