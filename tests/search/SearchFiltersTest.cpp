// The customer, job and issue-date filters of the search screen: the lists,
// their orders, the date rows in era and western years and the searches
// they run.
#include <functional>

#include "search/SearchRules.h"
#include "tests/search/SearchFixture.h"

using namespace vb;

namespace {

QStringList Entries(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < ListCount(combo); ++i)
        out << List(combo, i);
    return out;
}

} // namespace

TEST_F(SearchTest, CustomerListInFourOrdersAndItsCodes)
{
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    EXPECT_EQ(Entries(customers), (QStringList{"", "  1:山田建設", "  3:アオキ工務店", "  5:ｶﾄｳ建設", "  7:ABC商会", "999:"}));
    Click(Control<QRadioButton>(f, "Option2_1"));
    EXPECT_EQ(Entries(customers), (QStringList{"", "  7:ABC商会", "  5:ｶﾄｳ建設", "  3:アオキ工務店", "  1:山田建設", "999:"}));
    // By kana: アオキ, エービーシー, カトウ, ヤマダケンセツ.
    Click(Control<QRadioButton>(f, "Option2_2"));
    EXPECT_EQ(Entries(customers), (QStringList{"", "  3:アオキ工務店", "  7:ABC商会", "  5:ｶﾄｳ建設", "  1:山田建設", "999:"}));
    Click(Control<QRadioButton>(f, "Option2_3"));
    EXPECT_EQ(Entries(customers), (QStringList{"", "  1:山田建設", "  5:ｶﾄｳ建設", "  7:ABC商会", "  3:アオキ工務店", "999:"}));
    QComboBox* jobs = Combo(f, "CmbKoji");
    EXPECT_EQ(Entries(jobs), (QStringList{"", "  1:駅前改修", "  2:ALC工事", "  3:ビル改装", "  4:橋梁補修", "999:"}));
}

TEST_F(SearchTest, ChoosingACustomerOrAJobSearchesWithoutADateRange)
{
    DataSelect& f = Open();
    TypeDateRow(f, 0, "6", "4", "1");
    QComboBox* customers = Combo(f, "CmbTokui");
    ListIndex(customers, 1);   // 山田建設
    ProcessPending();
    EXPECT_EQ(Numbers(f), (QStringList{"2", "5"}));
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")), (QStringList{"", "  1:駅前改修", "  3:ビル改装"}));
    EXPECT_TRUE(DateBox(f, "txtYear", 0)->text().isEmpty());
    EXPECT_EQ(f.SearchDates[0], QStringLiteral("0000/00/00"));
    EXPECT_EQ(f.LastSearchRequest().customerCode, 1);
    EXPECT_EQ(f.LastSearchRequest().customerName, QStringLiteral("山田建設"));

    ListIndex(Combo(f, "CmbKoji"), 2);   // ビル改装
    ProcessPending();
    EXPECT_EQ(Numbers(f), QStringList{"5"});
    EXPECT_EQ(f.LastSearchRequest().jobCode, 3);

    // The blank entry lists every customer and job again.
    ListIndex(customers, 0);
    ProcessPending();
    EXPECT_EQ(Numbers(f).size(), 5);
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")).last(), QStringLiteral("999:"));

    // Enter on a typed code searches that customer and moves on to 工事名.
    Form::SetFocus(customers);
    ProcessPending();
    customers->setEditText(QStringLiteral("3"));
    QTest::keyClick(customers, Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(Numbers(f), QStringList{"1"});
    EXPECT_EQ(f.ActiveControl(), Combo(f, "CmbKoji"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// A customer's entry typed into 得意先 (through the input method) and left:
// the box takes that customer and 工事名 lists its jobs, but no search runs,
// and the date range typed before stays.
TEST_F(SearchTest, ACustomersEntryTypedAndLeftRunsNoSearch)
{
    DataSelect& f = Open();
    TypeDateRow(f, 0, "6", "4", "1");
    QComboBox* customers = Combo(f, "CmbTokui");
    Form::SetFocus(customers);
    ProcessPending();
    const auto dateRow = [&] {
        return QStringList{DateBox(f, "txtYear", 0)->text(), DateBox(f, "txtMonth", 0)->text(),
                           DateBox(f, "txtDay", 0)->text()};
    };
    const QStringList typedRange = dateRow();
    ASSERT_EQ(typedRange, (QStringList{"06", "04", "01"}));
    const QStringList before = Numbers(f);
    const DocumentListRequest request = f.LastSearchRequest();
    customers->lineEdit()->clear();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("  1:山田建設"));
    QCoreApplication::sendEvent(customers->lineEdit(), &typed);
    ProcessPending();
    QTest::keyClick(customers, Qt::Key_Tab);
    ProcessPending();
    EXPECT_NE(f.ActiveControl(), customers);
    EXPECT_EQ(dateRow(), typedRange);
    EXPECT_EQ(Numbers(f), before);
    EXPECT_EQ(f.LastSearchRequest().customerCode, request.customerCode);
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")), (QStringList{"", "  1:駅前改修", "  3:ビル改装"}));
    EXPECT_EQ(Text(customers), QStringLiteral("  1:山田建設"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Another customer typed over the one chosen, then 検索 (F9, or its
// button), a sort button or Enter in 工事名: each lists the documents of the
// customer the box shows, as Enter in the box does.
TEST_F(SearchTest, TheCommandsSearchTheCustomerTheBoxShows)
{
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    const struct {
        const char* how;
        std::function<void()> search;
    } commands[] = {
        {"F9", [&] { Press(f, Qt::Key_F9); }},
        {"検索", [&] { Click(Button(f, "scmSELECT")); }},
        {"a sort button",
         [&] {
             QRadioButton* order = Control<QRadioButton>(f, "Option1_1");
             Click(Value(order) ? Control<QRadioButton>(f, "Option1_2") : order);
         }},
        {"Enter in 工事名",
         [&] {
             Form::SetFocus(Combo(f, "CmbKoji"));
             ProcessPending();
             QTest::keyClick(Combo(f, "CmbKoji"), Qt::Key_Return);
             ProcessPending();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.how);
        // 山田建設 chosen, アオキ工務店 typed over it, and the reverse.
        const struct {
            int chosen;
            const char* typed;
            long code;
            QStringList numbers;
        } ways[] = {{1, "3:アオキ工務店", 3, {"1"}}, {2, "1:山田建設", 1, {"2", "5"}}};
        for (const auto& w : ways) {
            ListIndex(customers, w.chosen);
            ProcessPending();
            Form::SetFocus(customers);
            ProcessPending();
            QTest::keyClick(customers, Qt::Key_A, Qt::ControlModifier);
            QInputMethodEvent typed;
            typed.setCommitString(QString::fromUtf8(w.typed));
            QCoreApplication::sendEvent(customers->lineEdit(), &typed);
            QTest::keyClick(customers, Qt::Key_Tab);
            ProcessPending();
            c.search();
            EXPECT_EQ(Text(customers), QStringLiteral("  ") + QString::fromUtf8(w.typed));
            QStringList numbers = Numbers(f);
            numbers.sort();
            EXPECT_EQ(numbers, w.numbers) << w.typed;
            EXPECT_EQ(f.LastSearchRequest().customerCode, w.code);
        }
    }
    EXPECT_TRUE(script->boxes().isEmpty());
}

// What is typed into 得意先 and searched with F9: a text naming one customer
// (its code, the start of its name or kana, Latin letters in either case or
// width) lists that customer's documents, the box reads its entry and
// 工事名 its jobs; a text naming none or several is refused with a message
// and the box reads again the customer listed.
TEST_F(SearchTest, ATypedCustomerIsTheOneSearchedOrRefused)
{
    SetCustomer(2, QStringLiteral("イトウケンセツ"), QStringLiteral("Ito Kensetsu"));
    SetCustomer(4, QStringLiteral("イトウコウムテン"), QStringLiteral("伊藤工務店"));
    SetJob(5, QStringLiteral("倉庫新築"), 2);
    StoreDoc(QStringLiteral("見積書"), 6, QStringLiteral("2024/07/01"), 2, 5, 100);
    StoreDoc(QStringLiteral("見積書"), 7, QStringLiteral("2024/07/02"), 4, 0, 100);
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    const auto typeInto = [&](const QString& text) {
        Form::SetFocus(customers);
        ProcessPending();
        QTest::keyClick(customers, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(customers, Qt::Key_Delete);
        bool latin = true;
        for (const QChar c : text)
            latin = latin && c.unicode() < 128;
        if (latin) {
            QTest::keyClicks(customers, text);
        } else {
            // Through the input method, as kana and kanji come.
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QCoreApplication::sendEvent(customers->lineEdit(), &typed);
        }
        ProcessPending();
    };
    const QString none = QStringLiteral("入力された得意先は、登録されていません。\r\n一覧から選択して下さい。");
    const QString several = QStringLiteral("入力された得意先に当てはまる取引先が、複数あります。\r\n一覧から選択して下さい。");
    const struct {
        const char* typed;
        const char* entry;   // the box after F9
        QStringList numbers; // the list after F9
        QStringList jobs;    // 工事名 after F9
        QString refusal;     // "" when taken
    } cases[] = {
        {"3", "  3:アオキ工務店", {"1"}, {"", "  4:橋梁補修"}, ""},
        {" 3:アオキ", "  3:アオキ工務店", {"1"}, {"", "  4:橋梁補修"}, ""},
        {"Ito", "  2:Ito Kensetsu", {"6"}, {"", "  5:倉庫新築"}, ""},
        {"ito k", "  2:Ito Kensetsu", {"6"}, {"", "  5:倉庫新築"}, ""},
        {"伊藤", "  4:伊藤工務店", {"7"}, {""}, ""},
        {"イトウコ", "  4:伊藤工務店", {"7"}, {""}, ""},
        {"ＡＢＣ", "  7:ABC商会", {"3"}, {"", "  2:ALC工事"}, ""},
        {"アオキ工務店", "  3:アオキ工務店", {"1"}, {"", "  4:橋梁補修"}, ""},
        // Naming none: the box and the list stay on 山田建設.
        {"佐藤", "  1:山田建設", {"2", "5"}, {"", "  1:駅前改修", "  3:ビル改装"}, none},
        {"9", "  1:山田建設", {"2", "5"}, {"", "  1:駅前改修", "  3:ビル改装"}, none},
        {"1:アオキ", "  1:山田建設", {"2", "5"}, {"", "  1:駅前改修", "  3:ビル改装"}, none},
        {"5'%_*[", "  1:山田建設", {"2", "5"}, {"", "  1:駅前改修", "  3:ビル改装"}, none},
        // Naming several: イトウケンセツ and イトウコウムテン.
        {"イトウ", "  1:山田建設", {"2", "5"}, {"", "  1:駅前改修", "  3:ビル改装"}, several},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ListIndex(customers, 1);   // 山田建設 chosen and listed
        ProcessPending();
        ASSERT_EQ(Numbers(f), (QStringList{"2", "5"}));
        NewScript();
        typeInto(typed);
        Press(f, Qt::Key_F9);
        EXPECT_EQ(Text(customers), QString::fromUtf8(c.entry));
        EXPECT_EQ(Numbers(f), c.numbers);
        EXPECT_EQ(Entries(Combo(f, "CmbKoji")), c.jobs);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_EQ(f.LastSearchRequest().customerCode, Text(customers).section(u':', 0, 0).toLong());
        } else {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, c.refusal);
            EXPECT_EQ(script->boxes()[0].title, QStringLiteral("得意先エラー"));
            EXPECT_EQ(f.LastSearchRequest().customerCode, 1);
        }
    }
    // The blank box lists every customer again, as the blank entry does.
    typeInto(QString());
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Numbers(f).size(), 7);
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")).last(), QStringLiteral("999:"));
}

// A customer typed and searched stays in the box and the list while the
// user goes round the screen with Tab (the customer order buttons, the sort
// buttons, the number box left as it was) and changes the customer order.
TEST_F(SearchTest, ATypedCustomerStaysUntilTheUserChangesIt)
{
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    Form::SetFocus(customers);
    ProcessPending();
    QTest::keyClicks(customers, QStringLiteral("3"));
    Press(f, Qt::Key_F9);
    const QString entry = Text(customers);
    const QStringList jobs{"", "  4:橋梁補修"};
    EXPECT_EQ(entry, QStringLiteral("  3:アオキ工務店"));
    ASSERT_EQ(Numbers(f), QStringList{"1"});
    ASSERT_EQ(f.ActiveControl(), ResultGrid(f));
    // Round the screen, past the number box, back to 得意先 and on to 工事名.
    bool passedNumberBox = false;
    bool passedCustomerOrder = false;
    for (int i = 0; i < 80 && !(passedCustomerOrder && f.ActiveControl() == Combo(f, "CmbKoji")); ++i) {
        QWidget* from = f.ActiveControl();
        QTest::keyClick(from, Qt::Key_Tab);
        ProcessPending();
        passedNumberBox = passedNumberBox || from == Box(f, "TxtNumber");
        passedCustomerOrder = passedCustomerOrder || from->objectName().startsWith(QLatin1String("Option2"));
        ASSERT_EQ(Text(customers), entry) << "after Tab from " << from->objectName().toStdString();
        ASSERT_EQ(Numbers(f), QStringList{"1"}) << "after Tab from " << from->objectName().toStdString();
    }
    EXPECT_TRUE(passedNumberBox);
    EXPECT_TRUE(passedCustomerOrder);
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")), jobs);
    EXPECT_TRUE(script->boxes().isEmpty());

    // Another customer order keeps the customer; F9 and the sort buttons
    // search it.
    Click(Control<QRadioButton>(f, "Option2_3"));
    EXPECT_EQ(Text(customers), entry);
    Click(Control<QRadioButton>(f, "Option1_1"));
    EXPECT_EQ(Numbers(f), QStringList{"1"});
    EXPECT_EQ(f.LastSearchRequest().customerCode, 3);
    EXPECT_EQ(Entries(Combo(f, "CmbKoji")), jobs);

    // A number of another customer's document typed into the number box is
    // found among every customer's documents, as before.
    QLineEdit* number = Box(f, "TxtNumber");
    Form::SetFocus(number);
    ProcessPending();
    number->setText(QStringLiteral("2"));
    QTest::keyClick(number, Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(f.GridColumnText(1), QStringLiteral("2"));
    EXPECT_EQ(Numbers(f).size(), 5);
    EXPECT_TRUE(Text(customers).isEmpty());
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(SearchTest, DateRangeInEraAndWesternYears)
{
    DataSelect& f = Open();
    // 令和 6/4/1 to 6/5/10 through the boxes and F9.
    ListIndex(Combo(f, "CmbGenS"), 1);
    ProcessPending();
    EXPECT_EQ(ListIndex(Combo(f, "CmbGenE")), 1);
    TypeDateRow(f, 0, "6", "4", "1");
    TypeDateRow(f, 1, "6", "5", "10");
    Click(Button(f, "scmSELECT"));
    EXPECT_EQ(f.SearchDates[0], QStringLiteral("2024/04/01"));
    EXPECT_EQ(f.SearchDates[1], QStringLiteral("2024/05/10"));
    EXPECT_EQ(Numbers(f), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(f.LastSearchRequest().periodStart, QStringLiteral("2024/04/01"));
    EXPECT_EQ(f.LastSearchRequest().periodEnd, QStringLiteral("2024/05/10"));

    // A start alone is one day, copied into the end row.
    TypeDateRow(f, 1, "", "", "");
    TypeDateRow(f, 0, "6", "5", "10");
    Click(Button(f, "scmSELECT"));
    EXPECT_EQ(Numbers(f), (QStringList{"2", "4"}));
    EXPECT_EQ(DateBox(f, "txtDay", 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(f.SearchDates[1], QStringLiteral("2024/05/10"));
    EXPECT_TRUE(script->boxes().isEmpty());

    // An end without a start, a start after the end: refused.
    TypeDateRow(f, 0, "", "", "");
    TypeDateRow(f, 1, "6", "5", "10");
    NewScript();
    f.scmSELECT_Click();
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("日付の範囲が不正です"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("日付範囲の確認"));
    EXPECT_EQ(Numbers(f), (QStringList{"2", "4"}));
    // The activation repeats the search of the filters on screen, never an
    // earlier statement: the lone end is no range.
    f.SearchDocuments(0, 0, QString(), BlankNoDate(f.SearchDates[1]));
    EXPECT_EQ(Numbers(f).size(), 5);

    // An invalid date: the row's title, the year box gets the focus.
    TypeDateRow(f, 0, "6", "2", "30");
    NewScript();
    f.scmSELECT_Click();
    ProcessPending();
    ASSERT_GE(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("日付が不当です。正しく入力して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("開始・発行日"));
    EXPECT_EQ(f.ActiveControl(), DateBox(f, "txtYear", 0));
}

TEST_F(SearchTest, RangeEraListsStartAtTodaysEraAndKeepTheEraOfATypedDate)
{
    SetNow(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    DataSelect& f = Open();
    for (const char* era : {"CmbGenS", "CmbGenE", "cmbGenC"})
        EXPECT_EQ(Text(Combo(f, era)), QStringLiteral("令和")) << era;

    // "06年05月10日" typed as it stands is this era's year 6.
    TypeDateRow(f, 0, "6", "5", "10");
    Click(Button(f, "scmSELECT"));
    EXPECT_EQ(f.SearchDates[0], QStringLiteral("2024/05/10"));
    EXPECT_EQ(Numbers(f), (QStringList{"2", "4"}));

    // Another kind and back: the dates stay typed and keep their era, so F9
    // finds the same; 平成 chosen for a typed end stays too.
    ListIndex(Combo(f, "CmbGenE"), 0);
    TypeDateRow(f, 1, "31", "4", "30");
    for (const char* kind : {"scmSeikyu", "scmQuarvel"}) {
        NewScript();
        script->answer(vbOK);
        Click(Button(f, kind));
        EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("令和")) << kind;
        EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("平成")) << kind;
    }
    ListIndex(Combo(f, "CmbGenE"), 1);
    TypeDateRow(f, 1, "", "", "");
    Click(Button(f, "scmSELECT"));
    EXPECT_EQ(f.SearchDates[0], QStringLiteral("2024/05/10"));
    EXPECT_EQ(Numbers(f), (QStringList{"2", "4"}));

    // Rows left empty start at today's era again at the next showing: 平成
    // on a day of 平成.
    TypeDateRow(f, 0, "", "", "");
    TypeDateRow(f, 1, "", "", "");
    ListIndex(Combo(f, "CmbGenS"), 0);
    SetNow(QDateTime(QDate(2019, 4, 30), QTime(9, 0)));
    NewScript();
    script->answer(vbOK);
    Click(Button(f, "scmSeikyu"));
    EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("平成"));
    EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("平成"));
}

TEST_F(SearchTest, WesternYearsOfTwoAndFourDigits)
{
    UseWesternYear = true;
    DataSelect& f = Open();
    EXPECT_EQ(Label(f, "Label2"), QStringLiteral("西暦"));
    EXPECT_FALSE(vb::Visible(Combo(f, "CmbGenS")));
    EXPECT_EQ(Column(f, 2)[0], QStringLiteral("24年04月01日"));
    struct Case {
        const char* year;
        const char* date;
    } cases[] = {{"24", "2024/05/10"}, {"2024", "2024/05/10"}};
    for (const Case& c : cases) {
        TypeDateRow(f, 0, c.year, "5", "10");
        TypeDateRow(f, 1, "", "", "");
        Click(Button(f, "scmSELECT"));
        EXPECT_EQ(f.SearchDates[0], QString::fromUtf8(c.date)) << c.year;
        EXPECT_EQ(Numbers(f), (QStringList{"2", "4"})) << c.year;
    }
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(SearchTest, DateBoxesKeepTheEraLimitsOnEnter)
{
    DataSelect& f = Open();
    // 平成 ended in its 31st year.
    ListIndex(Combo(f, "CmbGenS"), 0);
    QLineEdit* year = DateBox(f, "txtYear", 0);
    Form::SetFocus(year);
    ProcessPending();
    Type(year, QStringLiteral("32"));
    QTest::keyClick(year, Qt::Key_Return);
    ProcessPending();
    EXPECT_TRUE(year->text().isEmpty());
    EXPECT_EQ(f.ActiveControl(), year);
    Type(year, QStringLiteral("5"));
    QTest::keyClick(year, Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(f.ActiveControl(), DateBox(f, "txtMonth", 0));
    EXPECT_EQ(year->text(), QStringLiteral("05"));
}
