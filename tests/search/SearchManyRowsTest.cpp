// The search screen on a list far longer than the rows a recordset holds
// read at a time: every row shown and numbered in its order, and never more
// than one result held, and that one a few rows at a time.
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/WindowInput.h"

using namespace vb;

namespace {

constexpr long Documents = 2005;

// 行Ｎｏ of every stored estimate, by number: as `order` numbers them.
QStringList RowNumbersIn(const std::function<long(long)>& place)
{
    QStringList out;
    for (long n = 1; n <= Documents; ++n)
        out << QStringLiteral("%1=%2").arg(n).arg(place(n));
    return out;
}

// The 2000 estimates past the fixture's five: customer 1, job 1, one date.
void StoreManyEstimates()
{
    InTransaction(DbConnection, [&] {
        for (long n = 6; n <= Documents; ++n)
            DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, "
                                                "工事名, 合計金額) VALUES (%1, #2023/02/01#, 1, '山田建設', 1, '駅前改修', %2)")
                                     .arg(n)
                                     .arg(n * 100));
    });
}

// The rows of a table.
long RowsOf(const QString& table)
{
    vb::ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT Count(*) AS n FROM ") + table);
    const long n = FieldText(rs.Fields(QStringLiteral("n"))).toLong();
    rs.Close();
    return n;
}

} // namespace

TEST_F(SearchTest, ALongListIsShownAndNumberedHoldingOneResultAFewRowsAtATime)
{
    StoreManyEstimates();
    const long heldBefore = DAO::RowsHeld();
    DAO::ResetPeakRowsHeld();
    DataSelect& f = Open();
    // The load's list, the customer list, the first activation's two
    // searches: no result is ever held whole.
    EXPECT_LT(DAO::PeakRowsHeld() - heldBefore, Documents);
    EXPECT_EQ(f.ResultCount, Documents);
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("見積書")), RowNumbersIn([](long n) { return n; }));

    // Descending: the result on screen is let go before the new one is
    // read, so a search never holds more rows than the screen held before.
    const long heldOnScreen = DAO::RowsHeld();
    DAO::ResetPeakRowsHeld();
    Click(Control<QRadioButton>(f, "Option1_1"));
    EXPECT_LE(DAO::PeakRowsHeld(), heldOnScreen);
    // Every row shown in that order, every 行Ｎｏ written anew.
    const QStringList shown = Numbers(f);
    ASSERT_EQ(shown.size(), Documents);
    EXPECT_EQ(shown.first(), QString::number(Documents));
    EXPECT_EQ(shown[1000], QString::number(Documents - 1000));
    EXPECT_EQ(shown.last(), QStringLiteral("1"));
    EXPECT_EQ(Column(f, 0).last(), QString::number(Documents));
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("見積書")), RowNumbersIn([](long n) { return Documents + 1 - n; }));
    EXPECT_LT(DAO::RowsHeld() - heldBefore, Documents);

    // ▽ stands on the last row, far beyond the rows read first; the number
    // box follows the grid's row.
    Click(Control<QPushButton>(f, "Command1_0"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("1"));
    Click(Control<QPushButton>(f, "Command1_1"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QString::number(Documents));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Every change of the list a user makes lets the result on screen go before
// it reads the next one: none holds more rows at its highest than the screen
// held before it, though each result is four times the rows read at once.
// 全件 reads the customer and job lists anew first, beside the result still
// on screen, and one list at a time.
TEST_F(SearchTest, EveryChangeOfTheListHoldsOneResultAtATime)
{
    StoreManyEstimates();
    DataSelect& f = Open();
    struct Change {
        const char* what;
        std::function<void()> act;
        long customer;   // of the search it ran
        bool range;
    };
    const Change changes[] = {
        {"customer chosen", [&] { ListIndex(Combo(f, "CmbTokui"), 1); }, 1, false},
        {"job chosen", [&] { ListIndex(Combo(f, "CmbKoji"), 1); }, 1, false},
        {"sort button", [&] { Click(Control<QRadioButton>(f, "Option1_3")); }, 1, false},
        {"range typed and searched",
         [&] {
             TypeDateRow(f, 0, QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1"));
             Click(Button(f, "scmSELECT"));
         },
         1, true},
        {"全件", [&] { Click(Button(f, "scmALL")); }, 0, false},
    };
    const long listRows = std::max(RowsOf(QStringLiteral("取引先テーブル")), RowsOf(QStringLiteral("工事テーブル")));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ProcessPending();
        const long heldOnScreen = DAO::RowsHeld();
        DAO::ResetPeakRowsHeld();
        c.act();
        ProcessPending();
        EXPECT_LE(DAO::PeakRowsHeld(), heldOnScreen + (std::string(c.what) == "全件" ? listRows : 0));
        EXPECT_GE(f.ResultCount, Documents - 5);
        EXPECT_EQ(f.LastSearchRequest().customerCode, c.customer);
        EXPECT_EQ(f.LastSearchRequest().periodStart.isEmpty(), !c.range);
    }
    EXPECT_EQ(f.ResultCount, Documents);
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Type-ahead: Enter in the job list searches the long list, and the user
// types on while it runs. What was typed reaches the date boxes after the
// search, in its order, from the start year on, where the Enter puts the
// focus; the function keys and Esc typed meanwhile do nothing (no search,
// no question). The same every time.
TEST_F(SearchTest, KeysTypedWhileTheJobListsEnterSearchesFillTheDateRowsAfterIt)
{
    StoreManyEstimates();
    DataSelect& f = Open();
    struct Case {
        const char* keys;         // typed while the search runs
        const char* start;        // the start row's boxes afterwards
        const char* end;          // the end row's
        const char* dates;        // the range read
    };
    const Case cases[] = {
        {"6 Return 1 Return 2 Return 6 Return 3 Return 4 Return F9", "06/01/02", "06/03/04", "2024/01/02-2024/03/04"},
        // Backspace edits; the end row left empty takes the start.
        {"7 Back 6 Return 1 Return Esc 2 Return F12 Return Return Return F2", "06/01/02", "06/01/02",
         "2024/01/02-2024/01/02"},
    };
    auto key = [](const QString& name) -> std::pair<Qt::Key, QString> {
        if (name == QLatin1String("Return"))
            return {Qt::Key_Return, QStringLiteral("\r")};
        if (name == QLatin1String("Back"))
            return {Qt::Key_Backspace, QStringLiteral("\b")};
        if (name == QLatin1String("Esc"))
            return {Qt::Key_Escape, QStringLiteral("\x1b")};
        if (name.startsWith(QLatin1Char('F')))
            return {Qt::Key(Qt::Key_F1 + name.mid(1).toInt() - 1), QString()};
        return {Qt::Key(Qt::Key_0 + name.toInt()), name};
    };
    auto row = [&f](int r) {
        return QStringList{Text(DateBox(f, "txtYear", r)), Text(DateBox(f, "txtMonth", r)),
                           Text(DateBox(f, "txtDay", r))}
            .join(QLatin1Char('/'))
            .toStdString();
    };
    QComboBox* jobs = Combo(f, "CmbKoji");
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, round %2").arg(QLatin1String(c.keys)).arg(round).toStdString());
            NewScript();
            QTest::mouseClick(jobs->lineEdit(), Qt::LeftButton);
            ProcessPending();
            ASSERT_EQ(f.ActiveControl(), jobs);
            const auto typing = WhenLocked(f, [&f, &c, key] {
                for (const QString& name : QString::fromLatin1(c.keys).split(QLatin1Char(' '))) {
                    const auto [k, text] = key(name);
                    WindowKey(f, k, text);
                }
                // The search goes on a while after the last key.
                QThread::msleep(5);
            });
            AfterTheLastCommand();
            WindowKey(f, Qt::Key_Return, QStringLiteral("\r"));
            DeliverInput();
            *typing = false;
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_FALSE(f.ButtonsLocked());
            // The search was the Enter's, over the whole list.
            EXPECT_EQ(f.ResultCount, Documents);
            EXPECT_TRUE(f.LastSearchRequest().periodStart.isEmpty());
            EXPECT_EQ(row(0), c.start);
            EXPECT_EQ(row(1), c.end);
            EXPECT_EQ(f.ActiveControl(), Button(f, "scmSELECT"));
            EXPECT_EQ((f.SearchDates[0] + QLatin1Char('-') + f.SearchDates[1]).toStdString(), c.dates);
            // F9 now searches that range.
            AfterTheLastCommand();
            Press(f, Qt::Key_F9);
            EXPECT_EQ((f.LastSearchRequest().periodStart + QLatin1Char('-') + f.LastSearchRequest().periodEnd).toStdString(),
                      c.dates);
            EXPECT_EQ(f.ResultCount, 0);
            EXPECT_TRUE(script->boxes().isEmpty());
        }
    }
}
