// The issue and validity dates on the entry screen: Enter in the era and
// western boxes with the era rules and the checks, the option that switches
// between the two frames and stores the choice, and leaving a box.
#include "tests/entry/EntryDocumentFixture.h"

#include "common/Module1.h"
#include "platform/ini/Profile.h"

using namespace vb;

namespace {

class EntryDatesTest : public EntryDocumentTest {
protected:
    // Types the text into the box of the form and presses Enter there.
    void Enter(Quarvelsho& f, const QString& box, const QString& text)
    {
        QLineEdit* edit = f.findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << box.toStdString();
        Form::SetFocus(edit);
        ProcessPending();
        edit->clear();
        Type(edit, text);
        Press(f, Qt::Key_Return);
    }
    static QString FocusName(Quarvelsho& f) { return f.ActiveControl() ? f.ActiveControl()->objectName() : QString(); }
};

} // namespace

TEST_F(EntryDatesTest, EraBoxesFollowTheEraOfTheirOwnCombo)
{
    struct Case {
        const char* what;
        const char* date;   // "txtDate" or "txtKigen"
        const char* era;    // the era combo's letter
        const char* year;
        const char* month;  // nullptr: Enter in the year is refused
        const char* day;    // nullptr: Enter in the month is refused
        const char* stored; // the western date the check leaves; nullptr when refused
        const char* message;
    };
    const Case cases[] = {
        {"the last day of 平成", "txtDate", "H", "31", "04", "30", "2019/04/30", ""},
        {"平成 31 from May", "txtDate", "H", "31", "05", nullptr, nullptr, ""},
        {"平成 has no year 32", "txtDate", "H", "32", nullptr, nullptr, nullptr, ""},
        {"令和 1 before May", "txtDate", "R", "01", "04", nullptr, nullptr, ""},
        {"the first day of 令和", "txtDate", "R", "01", "05", "01", "2019/05/01", ""},
        // 平成 28 is the leap year 2016, 令和 28 (2046) is none: the combo decides.
        {"29 February of 平成 28", "txtDate", "H", "28", "02", "29", "2016/02/29", ""},
        {"29 February of 令和 28", "txtDate", "R", "28", "02", "29", nullptr, "発行日の日付が不当です。正しく入力して下さい。"},
        {"29 February of 令和 2", "txtDate", "R", "02", "02", "29", "2020/02/29", ""},
        // A validity year of 30 is 令和 30 when its combo says so.
        {"validity 令和 30", "txtKigen", "R", "30", "01", "15", "2048/01/15", ""},
        {"validity 平成 30", "txtKigen", "H", "30", "01", "15", "2018/01/15", ""},
        {"validity 30 February", "txtKigen", "H", "30", "02", "30", nullptr, "有効期限の日付が不当です。正しく入力して下さい。"},
    };
    Quarvelsho& f = OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.reset();
        script = std::make_unique<MsgBoxScript>();
        const QString prefix = QString::fromLatin1(c.date);
        const bool issue = prefix == QLatin1String("txtDate");
        // The issue date 令和 keeps the validity combo out of 平成; the
        // validity cases put the issue date in 平成.
        ListIndex(Combo(f, "CmbGenS"), issue && QLatin1String(c.era) == QLatin1String("R") ? 1 : 0);
        ListIndex(Combo(f, issue ? "CmbGenS" : "CmbGenE"), QLatin1String(c.era) == QLatin1String("H") ? 0 : 1);

        Enter(f, prefix + "Y_0", QString::fromLatin1(c.year));
        if (!c.month) {
            EXPECT_EQ(Text(Box(f, (prefix + "Y_0").toLatin1())), QString());
            EXPECT_EQ(FocusName(f), prefix + "Y_0");
            continue;
        }
        EXPECT_EQ(FocusName(f), prefix + "M_0");
        Enter(f, prefix + "M_0", QString::fromLatin1(c.month));
        if (!c.day) {
            EXPECT_EQ(Text(Box(f, (prefix + "M_0").toLatin1())), QString());
            EXPECT_EQ(FocusName(f), prefix + "M_0");
            continue;
        }
        Enter(f, prefix + "D_0", QString::fromLatin1(c.day));
        if (c.stored) {
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_EQ(issue ? IssueDate : ValidDate, QString::fromLatin1(c.stored));
            EXPECT_EQ(FocusName(f), issue ? QStringLiteral("txtKigenY_0") : QStringLiteral("cmbTax"));
        } else {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, QString::fromUtf8(c.message));
            EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKOnly);
            EXPECT_EQ(script->boxes()[0].icon(), 0);
            // The focus goes to the year box of the frame shown.
            EXPECT_EQ(FocusName(f), prefix + "Y_0");
        }
    }
}

TEST_F(EntryDatesTest, DateThatIsNoDayOfItsEraIsRefusedWithTheShortMessage)
{
    Quarvelsho& f = OpenFromMenu();
    // Typed past the month rule (pasted, or the era changed afterwards).
    ListIndex(Combo(f, "CmbGenS"), 0);
    Text(Box(f, "txtDateY_0"), QStringLiteral("31"));
    Text(Box(f, "txtDateM_0"), QStringLiteral("05"));
    Enter(f, QStringLiteral("txtDateD_0"), QStringLiteral("01"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("発行日の日付が不当です"));
    EXPECT_EQ(FocusName(f), QStringLiteral("txtDateY_0"));
    EXPECT_FALSE(f.CheckIssueDate(0, 13));
    // Never the zero date of the runtime.
    EXPECT_EQ(IssueDate, QString());

    // Empty boxes are no date, and that is accepted.
    for (const char* box : {"txtDateY_0", "txtDateM_0", "txtDateD_0"})
        Text(Box(f, box), QString());
    EXPECT_TRUE(f.CheckIssueDate(0, 13));
    EXPECT_EQ(IssueDate, QStringLiteral("0000/00/00"));
}

TEST_F(EntryDatesTest, WesternBoxesAreCheckedAsCalendarDates)
{
    Quarvelsho& f = OpenFromMenu();
    Click(Control<QRadioButton>(f, "optREKI_1"));
    EXPECT_TRUE(Visible(f.findChild<QWidget*>("frmDate_1")));
    Enter(f, QStringLiteral("txtDateY_1"), QStringLiteral("2024"));
    Enter(f, QStringLiteral("txtDateM_1"), QStringLiteral("02"));
    Enter(f, QStringLiteral("txtDateD_1"), QStringLiteral("30"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("発行日の日付が不当です。正しく入力して下さい。"));
    EXPECT_EQ(FocusName(f), QStringLiteral("txtDateY_1"));

    Enter(f, QStringLiteral("txtDateD_1"), QStringLiteral("29"));
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(IssueDate, QStringLiteral("2024/02/29"));
    EXPECT_EQ(FocusName(f), QStringLiteral("txtKigenY_1"));
}

TEST_F(EntryDatesTest, OptionSwitchesTheFramesAndConvertsTheDatesWithTheirEras)
{
    Quarvelsho& f = OpenFromMenu();
    QRadioButton* era = Control<QRadioButton>(f, "optREKI_0");
    QRadioButton* western = Control<QRadioButton>(f, "optREKI_1");
    const QString choiceFile = drive->path(QStringLiteral("QTX/QUARVEL/REKI_KBN.ini"));

    // 平成 31/04/30 is 2019/04/30; the same digits in 令和 are 2049.
    struct Case {
        int eraIndex;
        const char* western;
    };
    for (const Case& c : {Case{0, "2019/04/30"}, Case{1, "2049/04/30"}}) {
        Click(era);
        ListIndex(Combo(f, "CmbGenS"), c.eraIndex);
        Text(Box(f, "txtDateY_0"), QStringLiteral("31"));
        Text(Box(f, "txtDateM_0"), QStringLiteral("04"));
        Text(Box(f, "txtDateD_0"), QStringLiteral("30"));
        Click(western);
        EXPECT_EQ(Date(f, "txtDate", 1), QString::fromLatin1(c.western));
        EXPECT_FALSE(Visible(Combo(f, "CmbGenS")));
        EXPECT_FALSE(Visible(f.findChild<QWidget*>("frmDate_0")));
    }
    // The number box had the focus on activation: the user's click is stored.
    EXPECT_TRUE(UseWesternYear);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"), QString(), 255, choiceFile),
              QStringLiteral("西暦"));

    // Back to the era years: each date comes with the era it lies in.
    Text(Box(f, "txtDateY_1"), QStringLiteral("2019"));
    Text(Box(f, "txtDateM_1"), QStringLiteral("04"));
    Text(Box(f, "txtDateD_1"), QStringLiteral("30"));
    Text(Box(f, "txtKigenY_1"), QStringLiteral("2019"));
    Text(Box(f, "txtKigenM_1"), QStringLiteral("05"));
    Text(Box(f, "txtKigenD_1"), QStringLiteral("01"));
    Click(era);
    EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("31/04/30"));
    EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("H"));
    EXPECT_EQ(Date(f, "txtKigen", 0), QStringLiteral("01/05/01"));
    EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("R"));
    EXPECT_TRUE(Visible(Combo(f, "CmbGenS")));
    EXPECT_FALSE(UseWesternYear);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"), QString(), 255, choiceFile),
              QStringLiteral("和暦"));
    // And they are checked as the dates they are.
    EXPECT_TRUE(f.CheckIssueDate(0, 13));
    EXPECT_EQ(IssueDate, QStringLiteral("2019/04/30"));
    EXPECT_TRUE(f.CheckKigenDate(0, 13));
    EXPECT_EQ(ValidDate, QStringLiteral("2019/05/01"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryDatesTest, BoxesTakeDigitsOnlyFillOutOnLeavingAndCountAsAnEdit)
{
    Quarvelsho& f = OpenFromMenu();
    const long edits = f.Update_Count;
    QLineEdit* month = Box(f, "txtDateM_0");
    Form::SetFocus(month);
    ProcessPending();
    EXPECT_EQ(Caption(f, "lblMemo"), QStringLiteral("発行日の月を2桁で入力して下さい。"));
    month->clear();
    Type(month, QStringLiteral("a5-"));
    EXPECT_EQ(Text(month), QStringLiteral("5"));
    EXPECT_GT(f.Update_Count, edits);
    Form::SetFocus(Box(f, "txtDateD_0"));
    ProcessPending();
    EXPECT_EQ(Text(month), QStringLiteral("05"));

    Click(Control<QRadioButton>(f, "optREKI_1"));
    QLineEdit* year = Box(f, "txtKigenY_1");
    Text(year, QStringLiteral("24"));
    Form::SetFocus(year);
    ProcessPending();
    EXPECT_EQ(Caption(f, "lblMemo"), QStringLiteral("有効期限の年を4桁で入力して下さい。"));
    Form::SetFocus(Box(f, "txtKigenM_1"));
    ProcessPending();
    EXPECT_EQ(Text(year), QStringLiteral("0024"));

    // 取消 gives the edits up, and its own filling of the boxes is no edit.
    ASSERT_GT(f.Update_Count, 0);
    f.cmdCancel_Click();
    ProcessPending();
    EXPECT_EQ(f.Update_Count, 0);
}

TEST_F(EntryDatesTest, EraCombosKeepAValidityDateOutOfHeiseiAfterAReiwaIssueDate)
{
    Quarvelsho& f = OpenFromMenu();
    QComboBox* issue = Combo(f, "CmbGenS");
    QComboBox* valid = Combo(f, "CmbGenE");
    ListIndex(issue, 1);
    ListIndex(valid, 0);
    EXPECT_EQ(Text(valid), QStringLiteral("R"));
    ListIndex(issue, 0);
    ListIndex(valid, 0);
    EXPECT_EQ(Text(valid), QStringLiteral("H"));
    // Enter in the issue combo showing 令和 moves on and sets the validity era.
    ListIndex(issue, 1);
    Form::SetFocus(issue);
    ProcessPending();
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_0"));
    EXPECT_EQ(Text(valid), QStringLiteral("R"));
}
