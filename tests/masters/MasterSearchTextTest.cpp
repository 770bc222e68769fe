// A master's 検索 with texts that look like the placeholders of a message
// template: "%" followed by digits, half- and full-width, is searched as
// typed in every master.
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/MasterFixture.h"

using namespace vb;

namespace {

class MasterSearchTextTest : public MasterTest {
protected:
    MasterSearchTextTest() : MasterTest("備考テーブル", "備考内容") {}
};

struct SearchedMaster {
    const char* form;
    vb::Form& (*open)(MasterTest&, Qt::Key);
    Qt::Key key;
    const char* table;
    const char* code;
    const char* text;
};

TEST_F(MasterSearchTextTest, PercentAndDigitsAreSearchedAsTyped)
{
    const SearchedMaster masters[] = {
        {"SETBIK", &MasterSearchTextTest::Shown<SETBIK>, Qt::Key_F6, "備考テーブル", "Ｎｏ", "備考内容"},
        {"SETTAN", &MasterSearchTextTest::Shown<SETTAN>, Qt::Key_F5, "単位テーブル", "Ｎｏ", "単位"},
        {"SETTEK", &MasterSearchTextTest::Shown<SETTEK>, Qt::Key_F4, "摘要テーブル", "コード", "摘要"},
        {"SETKYK", &MasterSearchTextTest::Shown<SETKYK>, Qt::Key_F3, "取引先テーブル", "会社コード", "会社名"},
        {"SETKoji", &MasterSearchTextTest::Shown<SETKoji>, Qt::Key_F8, "工事テーブル", "番号", "工事名"},
    };
    // Slot 10 holds what a text with its placeholders filled in would read.
    const struct {
        long slot;
        QString stored;
        QString searched;
    } texts[] = {
        {20, QStringLiteral("割引50%2回"), QStringLiteral("50%2")},
        {21, QStringLiteral("率%1と%2"), QStringLiteral("%1と%2")},
        {22, QStringLiteral("第%１０号"), QStringLiteral("%１０")},
    };
    for (const SearchedMaster& m : masters) {
        SCOPED_TRACE(m.form);
        const QString table = QString::fromUtf8(m.table), code = QString::fromUtf8(m.code),
                      text = QString::fromUtf8(m.text);
        const auto set = [&](long slot, const QString& value) {
            DaoDb.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + text + QStringLiteral(" = ")
                          + SqlText(value) + QStringLiteral(" WHERE ") + code + QStringLiteral(" = ")
                          + QString::number(slot));
        };
        set(10, QStringLiteral("割引501回 率1と 第1０号"));
        for (const auto& t : texts)
            set(t.slot, t.stored);
        vb::Form& f = m.open(*this, m.key);
        for (const auto& t : texts) {
            SCOPED_TRACE(t.searched.toStdString());
            Search(f, t.searched);
            EXPECT_EQ(CodeLabel(f), QString::number(t.slot).rightJustified(3, u'0'));
        }
        EXPECT_TRUE(script->boxes().isEmpty());
        Press(f, Qt::Key_Escape);
    }
}

} // namespace
