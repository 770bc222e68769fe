// A master's 検索 with texts that look like the placeholders of a message
// template: "%" followed by digits, half- and full-width, is searched as
// typed in every master.
#include "tests/masters/EveryMaster.h"

using namespace vb;

namespace {

class MasterSearchTextTest : public MasterTest {
protected:
    MasterSearchTextTest() : MasterTest("備考テーブル", "備考内容") {}
};

TEST_F(MasterSearchTextTest, PercentAndDigitsAreSearchedAsTyped)
{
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
    for (const ListedMaster& m : EveryMaster()) {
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
