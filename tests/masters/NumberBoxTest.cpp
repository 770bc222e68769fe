// Every number box of the five masters (the code box, the item price) takes
// any typed or pasted text, then Enter and the commands, without ending the
// program; a code past the 32-bit range is no slot.
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/MasterFixture.h"
#include "tests/support/HostileTexts.h"

using namespace vb;

namespace {

class NumberBoxTest : public MasterTest {
protected:
    NumberBoxTest() : MasterTest("備考テーブル", "備考内容") {}

    // The steps after a text in a master's box: Enter, 登録, 消去, 取消.
    std::vector<HostileStep> Steps(Form& f)
    {
        const std::vector<const QWidget*> keep{&**menu, &f};
        auto key = [&f, keep](Qt::Key k) {
            return [&f, keep, k] {
                Press(f, k);
                CloseFormsBut(keep);
            };
        };
        return {{"Enter", key(Qt::Key_Return)}, {"F9", key(Qt::Key_F9)}, {"F3", key(Qt::Key_F3)},
                {"F10", key(Qt::Key_F10)}};
    }
};

struct Master {
    const char* form;
    Form& (*open)(MasterTest&, Qt::Key);
    Qt::Key key;
};

} // namespace

TEST_F(NumberBoxTest, NoTextInAMastersCodeBoxOrPriceEndsTheProgram)
{
    const Master masters[] = {{"SETKYK", &NumberBoxTest::Shown<SETKYK>, Qt::Key_F3},
                              {"SETKoji", &NumberBoxTest::Shown<SETKoji>, Qt::Key_F8},
                              {"SETTEK", &NumberBoxTest::Shown<SETTEK>, Qt::Key_F4},
                              {"SETTAN", &NumberBoxTest::Shown<SETTAN>, Qt::Key_F5},
                              {"SETBIK", &NumberBoxTest::Shown<SETBIK>, Qt::Key_F6}};
    for (const Master& m : masters) {
        SCOPED_TRACE(m.form);
        Form& f = m.open(*this, m.key);
        const bool kept = TryHostileTexts(QString::fromLatin1(m.form) + QStringLiteral(" code"),
                                          [&f] {
                                              Form::SetFocus(CodeBox(f));
                                              ProcessPending();
                                              return CodeBox(f);
                                          },
                                          Steps(f));
        ASSERT_TRUE(kept);
        if (QLatin1String(m.form) == QLatin1String("SETTEK")) {
            QLineEdit* price = Control<QLineEdit>(f, "txtTel1");
            ASSERT_TRUE(TryHostileTexts(QStringLiteral("SETTEK price"),
                                        [&f, price] {
                                            EnterCode(f, QStringLiteral("5"));
                                            Form::SetFocus(price);
                                            ProcessPending();
                                            return price;
                                        },
                                        Steps(f)));
            // Whatever was registered is a price the box can show again.
            DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT 基本単価 FROM 摘要テーブル WHERE コード = 5"),
                                                    dbOpenSnapshot);
            const Variant stored = rs(QStringLiteral("基本単価"));
            rs.Close();
            EXPECT_TRUE(stored.isNull() || stored.type() == Variant::Type::Currency
                        || stored.type() == Variant::Type::Integer || stored.type() == Variant::Type::Double);
        }
        Press(f, Qt::Key_Escape);
        CloseFormsBut({&**menu});
    }
}

TEST_F(NumberBoxTest, ACodePastTheRangeIsNoSlotAndGetsTheRangeMessageAlone)
{
    SETBIK& f = Open<SETBIK>(Qt::Key_F6);
    const auto before = Slots();
    // The list stands on the first free slot; after the refused 消去 it is
    // shown again with that slot.
    const QString label = QStringLiteral("%1").arg(Control<Grid>(f, "dbgBik")->Columns(0).Text().toInt(), 3, 10, QLatin1Char('0'));
    for (const QString code : {QString(320, QLatin1Char('9')), QStringLiteral("1e400"), QStringLiteral("-1e400")}) {
        SCOPED_TRACE(code.left(10).toStdString());
        const auto shown = script->boxes().size();
        // Pasted past the code box's key filter, then 消去.
        Form::SetFocus(CodeBox(f));
        ProcessPending();
        CodeBox(f)->selectAll();
        QApplication::clipboard()->setText(code);
        CodeBox(f)->paste();
        Press(f, Qt::Key_F3);
        ASSERT_FALSE(Ended());
        ASSERT_EQ(script->boxes().size(), shown + 1);
        EXPECT_EQ(script->boxes().back().prompt, QStringLiteral("備考コード１～４００を入力して下さい。"));
        EXPECT_EQ(Slots(), before);
        EXPECT_EQ(CodeLabel(f), label);
    }
}

TEST_F(NumberBoxTest, ATextPastedPastItsBoxIsCutBetweenCharactersInEveryMaster)
{
    const struct {
        const char* form;
        Form& (*open)(MasterTest&, Qt::Key);
        Qt::Key key;
        const char* table;
        const char* codeField;
        const char* textField;
        int stored;  // characters 登録 keeps; 0: all
    } masters[] = {
        {"SETKYK", &NumberBoxTest::Shown<SETKYK>, Qt::Key_F3, "取引先テーブル", "会社コード", "会社名", 20},
        {"SETKoji", &NumberBoxTest::Shown<SETKoji>, Qt::Key_F8, "工事テーブル", "番号", "工事名", 0},
        {"SETTEK", &NumberBoxTest::Shown<SETTEK>, Qt::Key_F4, "摘要テーブル", "コード", "摘要", 0},
        // (The unit master refuses a unit too long rather than cut it: its
        // own test.)
        {"SETBIK", &NumberBoxTest::Shown<SETBIK>, Qt::Key_F6, "備考テーブル", "Ｎｏ", "備考内容", 0},
    };
    // A rare kanji and an emoji (each one character of two UTF-16 units,
    // one byte as its "?") after full-width text, longer than any box.
    QString pasted;
    for (int i = 0; i < 30; ++i)
        pasted += QStringLiteral("山𠮷😀");
    for (const auto& m : masters) {
        SCOPED_TRACE(m.form);
        Form& f = m.open(*this, m.key);
        EnterCode(f, QStringLiteral("3"));
        QLineEdit* box = TextBox(f);
        Form::SetFocus(box);
        ProcessPending();
        box->selectAll();
        QApplication::clipboard()->setText(pasted);
        box->paste();
        ProcessPending();
        const QString shown = Text(box);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(pasted.startsWith(shown));
        EXPECT_FALSE(shown.back().isHighSurrogate());
        EXPECT_LE(LenB(shown), MaxLength(box));
        Press(f, Qt::Key_F9);
        CloseFormsBut({&**menu, &f});
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 3")
                                                    .arg(QString::fromUtf8(m.textField), QString::fromUtf8(m.table),
                                                         QString::fromUtf8(m.codeField)),
                                                dbOpenSnapshot);
        const QString stored = rs(QString::fromUtf8(m.textField)).toText();
        rs.Close();
        EXPECT_EQ(stored, m.stored ? Left(Trim(shown), m.stored) : Trim(shown));
        Press(f, Qt::Key_Escape);
        CloseFormsBut({&**menu});
    }
}
