// The dates of a document: the era rules of the boxes, the checks of a typed
// date, the switch between era and western years and the one shown form of a
// date text.
#include "common/DocumentDates.h"

#include <gtest/gtest.h>

namespace {

// The A texts answer boxes that form no calendar date at all, such as month 13 or 29 February
// 2021. The B texts answer a real date that lies outside the era chosen, such as 平成31/05/01.
const QString IssueA = QStringLiteral("発行日の日付が不当です。正しく入力して下さい。");
const QString IssueB = QStringLiteral("発行日の日付が不当です");
const QString ValidA = QStringLiteral("有効期限の日付が不当です。正しく入力して下さい。");
const QString ValidB = QStringLiteral("有効期限の日付が不当です");

// The order of the initialisers must follow the field order of DateBoxes: year, month, day.
DateBoxes Boxes(const char* year, const char* month, const char* day)
{
    return {QString::fromUtf8(year), QString::fromUtf8(month), QString::fromUtf8(day)};
}

TEST(DocumentDates, EraBoxesRefuseYearsAndMonthsOutsideTheEra)
{
    // 平成 ended in its year 31, so 32 is the first year refused. The same number passes for 令和,
    // because the limit belongs to the letter and not to the box.
    EXPECT_TRUE(EraYearRefused("H", "32"));
    EXPECT_TRUE(EraYearRefused("H", "45"));
    EXPECT_FALSE(EraYearRefused("H", "31"));
    EXPECT_FALSE(EraYearRefused("R", "32"));

    struct Case {
        const char* letter;
        const char* year;
        const char* month;
        bool refused;
    };
    // The change of era fell between 30 April and 1 May 2019, which is both 平成31 and 令和1. So 平成31
    // takes months up to 4 and 令和1 takes months from 5. The neighbouring years 平成30 and 令和2 take
    // months on either side. "01" must count as the same year as "1".
    const Case cases[] = {
        {"H", "31", "4", false}, {"H", "31", "5", true},  {"H", "31", "12", true}, {"H", "30", "5", false},
        {"R", "1", "4", true},   {"R", "01", "04", true}, {"R", "1", "5", false},  {"R", "2", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EraMonthRefused(c.letter, c.year, c.month), c.refused) << c.letter << c.year << "/" << c.month;
}

TEST(DocumentDates, ATypedDateIsCheckedInTheEraOfItsOwnCombo)
{
    struct Case {
        DocumentDate which;
        // Frame 0 reads the year box as a year of the letter's era, frame 1 as a western year with
        // four digits.
        int frame;
        DateBoxes boxes;
        const char* letter;
        bool accepted;
        QString message;
        // Empty both for a refused date and for three empty boxes, so the accepted flag has to be
        // compared as well to tell the two apart.
        const char* stored;
    };
    using D = DocumentDate;
    // 平成 year n is 1988 + n and 令和 year n is 2018 + n, so 30/01/01 is 2018 under H and 2048 under
    // R. The day must first exist in that western year and then fall inside the era, and the
    // message shows which of the two failed. Three empty boxes mean no date and pass, while a year
    // without month and day is refused.
    const Case cases[] = {
        {D::Issue, 0, Boxes("31", "04", "30"), "H", true, {}, "2019/04/30"},
        {D::Issue, 0, Boxes("1", "5", "1"), "R", true, {}, "2019/05/01"},
        {D::Issue, 0, Boxes("31", "05", "01"), "H", false, IssueB, ""},   // after 平成
        {D::Issue, 0, Boxes("01", "04", "30"), "R", false, IssueB, ""},   // before 令和
        {D::Issue, 0, Boxes("01", "01", "07"), "H", false, IssueB, ""},   // 1989-01-07 is 昭和
        {D::Issue, 0, Boxes("28", "02", "29"), "H", true, {}, "2016/02/29"}, // not 2046 (no 29 Feb)
        {D::Issue, 0, Boxes("04", "02", "29"), "H", true, {}, "1992/02/29"},
        {D::Issue, 0, Boxes("02", "02", "29"), "R", true, {}, "2020/02/29"},
        {D::Issue, 0, Boxes("03", "02", "29"), "R", false, IssueA, ""},   // 2021 has no 29 Feb
        {D::Issue, 0, Boxes("05", "13", "01"), "R", false, IssueA, ""},
        {D::Issue, 0, Boxes("05", "", ""), "R", false, IssueA, ""},
        {D::Issue, 0, Boxes("", "", ""), "R", true, {}, ""},              // no date
        {D::Issue, 1, Boxes("2019", "5", "1"), "R", true, {}, "2019/05/01"},
        {D::Issue, 1, Boxes("2019", "02", "30"), "R", false, IssueA, ""},
        {D::Issue, 1, Boxes("19", "05", "01"), "R", false, IssueA, ""},   // no four-digit year
        {D::Issue, 1, Boxes("", "", ""), "H", true, {}, ""},
        {D::Validity, 0, Boxes("30", "01", "01"), "H", true, {}, "2018/01/01"}, // not 2048
        {D::Validity, 0, Boxes("30", "01", "01"), "R", true, {}, "2048/01/01"},
        {D::Validity, 0, Boxes("31", "05", "01"), "H", false, ValidB, ""},
        {D::Validity, 0, Boxes("02", "02", "30"), "R", false, ValidA, ""},
        {D::Validity, 1, Boxes("2024", "02", "30"), "R", false, ValidA, ""},
    };
    for (const Case& c : cases) {
        // Message and stored text are compared for accepted dates too, so an accepted date must
        // come with an empty message.
        const DateCheck check = CheckDate(c.which, c.frame, c.boxes, QString::fromUtf8(c.letter));
        const QString what = c.boxes.year + "/" + c.boxes.month + "/" + c.boxes.day + " " + c.letter;
        EXPECT_EQ(check.accepted, c.accepted) << what.toStdString();
        EXPECT_EQ(check.message, c.message) << what.toStdString();
        EXPECT_EQ(check.western, QString::fromUtf8(c.stored)) << what.toStdString();
    }
}

TEST(DocumentDates, SwitchingBetweenEraAndWesternYearsKeepsTheDay)
{
    // 西暦 chosen: the era text is read in the era of its letter.
    EXPECT_EQ(ToWesternDate({"H", "31/04/30"}), "2019/04/30");
    // The letter alone decides the year: 2018 + 31 = 2049, although the same digits under H gave
    // 2019.
    EXPECT_EQ(ToWesternDate({"R", "31/04/30"}), "2049/04/30");
    // Zeros are the text of empty boxes and give no date. A day that does not exist gives the same
    // empty text and is not moved on into the next month.
    EXPECT_EQ(ToWesternDate({"R", "00/00/00"}), "");
    EXPECT_EQ(ToWesternDate({"H", "31/02/30"}), "");
    // 和暦 chosen: the era text comes with the letter of its era.
    struct Case {
        const char* western;
        const char* letter;
        const char* era;
    };
    // The rows sit on the edges of the eras: 1989/01/07 is the last day of 昭和 (1925 + 64) and
    // 2019/04/30 the last of 平成. The last three rows are ways of writing no date, and they get
    // neither a letter nor a text.
    const Case cases[] = {
        {"2019/05/01", "R", "01/05/01"},
        {"2019/04/30", "H", "31/04/30"},
        {"2016/05/01", "H", "28/05/01"},
        {"1989/01/07", "S", "64/01/07"},
        {"", "", ""},
        {"0000/00/00", "", ""},
        {"1001/01/01", "", ""},
    };
    for (const Case& c : cases) {
        const EraDate era = ToEraDate(QString::fromUtf8(c.western));
        EXPECT_EQ(era.letter, QString::fromUtf8(c.letter)) << c.western;
        EXPECT_EQ(era.text, QString::fromUtf8(c.era)) << c.western;
        // The way back is checked just for real dates, since a placeholder such as 1001/01/01 has
        // no era text it could be rebuilt from.
        if (!era.text.isEmpty())
            EXPECT_EQ(ToWesternDate(era), QString::fromUtf8(c.western)) << c.western;
    }
    EXPECT_EQ(EraLetterOf(QDate(2019, 4, 30)), "H");
    EXPECT_EQ(EraLetterOf(QDate(2019, 5, 1)), "R");
}

TEST(DocumentDates, BoxesAndTheirTexts)
{
    EXPECT_EQ(WesternDateText(Boxes("2019", "5", "1")), "2019/05/01");
    // Empty boxes turn into zeros, which IsNoDate below recognises, so "nothing typed" survives
    // the step from boxes to text.
    EXPECT_EQ(WesternDateText(Boxes("", "", "")), "0000/00/00");
    EXPECT_EQ(EraDateText(Boxes("1", "5", "1")), "01/05/01");
    EXPECT_EQ(EraDateText(Boxes("", "", "")), "00/00/00");
    const DateBoxes western = WesternBoxesOf("2019/05/01");
    EXPECT_EQ(western.year, "2019");
    EXPECT_EQ(western.month, "05");
    EXPECT_EQ(western.day, "01");
    // The blanks around the text must not end up in the year or day box, where they would count as
    // typed characters.
    const DateBoxes era = EraBoxesOf(" 31/04/30 ");
    EXPECT_EQ(era.year, "31");
    EXPECT_EQ(era.month, "04");
    EXPECT_EQ(era.day, "30");
    EXPECT_TRUE(WesternBoxesOf("").year.isEmpty());
    for (const char* none : {"", "  ", "0000/00/00", "00/00/00", "1001/01/01"})
        EXPECT_TRUE(IsNoDate(none)) << none;
    EXPECT_FALSE(IsNoDate("2019/05/01"));
}

TEST(DocumentDates, OneFunctionShowsEveryDateText)
{
    const QString blank = QStringLiteral("  年  月  日");
    struct Case {
        const char* text;
        // An empty letter marks the text as a western date; with a letter the text is read as a
        // year of that era.
        const char* letter;
        const char* pattern;
        const char* shown;
    };
    // In the patterns "e" shows the era year without a leading zero and "ee" pads it to two
    // digits. A time after the date is dropped, and a text that is no date, or a day outside its
    // letter's era, shows the blank form.
    const Case cases[] = {
        {"2019/05/01", "", "yyyy/mm/dd", "2019/05/01"},
        {"2019/05/01", "", "ggge年m月d日", "令和1年5月1日"},
        {"2019/04/30", "", "ggge年m月d日", "平成31年4月30日"},
        {"2019/05/01", "", "yyyy年m月d日", "2019年5月1日"},
        {"2019/05/01", "", "ee/mm/dd", "01/05/01"},
        {"2019/05/01 10:30:00", "", "yyyy/mm/dd", "2019/05/01"},
        {"2019/5/1", "", "yyyy/mm/dd", "2019/05/01"},
        {"31/04/30", "H", "yyyy/mm/dd", "2019/04/30"},
        {"01/05/01", "R", "ggge年m月d日", "令和1年5月1日"},
        {"31/05/01", "H", "yyyy/mm/dd", "  年  月  日"},
        {"", "", "yyyy/mm/dd", "  年  月  日"},
        {"0000/00/00", "", "yyyy/mm/dd", "  年  月  日"},
        {"00/00/00", "R", "yyyy/mm/dd", "  年  月  日"},
        {"1001/01/01", "", "yyyy/mm/dd", "  年  月  日"},
        {"2019/02/30", "", "yyyy/mm/dd", "  年  月  日"},
        {"abc", "", "yyyy/mm/dd", "  年  月  日"},
        {"#", "", "yyyy/mm/dd", "  年  月  日"},
        {"1800/01/01", "", "ggge年m月d日", "  年  月  日"}, // before the first era
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownDate(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), blank, QString::fromUtf8(c.letter)),
                  QString::fromUtf8(c.shown))
            << c.text << " " << c.pattern;
    // Without a blank form passed in, no date shows as an empty text.
    EXPECT_EQ(ShownDate("", "yyyy/mm/dd"), "");
}

TEST(DocumentDates, ANewDocumentIsValidForOneMonth)
{
    // One month after 31 January would be 31 February, so the day is cut back to the last one of
    // the month, the 29th in 2024. The December date shows that the year moves on as well.
    const NewDocumentDates dates = DatesOfNewDocument(QDate(2024, 1, 31));
    EXPECT_EQ(dates.issue, "2024/01/31");
    EXPECT_EQ(dates.valid, "2024/02/29");
    EXPECT_EQ(DatesOfNewDocument(QDate(2023, 12, 15)).valid, "2024/01/15");
}

} // namespace
