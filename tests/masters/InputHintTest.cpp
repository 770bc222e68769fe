// The hints above the masters' boxes: the full-width characters a hint names
// are as many as its box takes and typing puts through it into the slot, one
// more is not.
#include "db/Hannbai.h"
#include "tests/masters/EveryMaster.h"
#include "tests/support/InputHints.h"

#include <QComboBox>

#include <stdexcept>
#include <string_view>

using namespace vb;

namespace {

class InputHintTest : public MasterTest {
protected:
    InputHintTest() : MasterTest("備考テーブル", "備考内容") {}
};

// A box with a hint above it, on the master of that name (EveryMaster), and
// the column of the slot that its text goes into.
struct HintedBox {
    const char* form;
    const char* hint;
    const char* box;
    const char* column;
};

const ListedMaster& MasterNamed(const char* form)
{
    for (const ListedMaster& m : EveryMaster()) {
        if (std::string_view(m.form) == form)
            return m;
    }
    throw std::invalid_argument(form);
}

TEST_F(InputHintTest, EachHintNamesTheFullWidthCharactersItsBoxStores)
{
    const HintedBox cases[] = {
        {"SETBIK", "Label27", "txtKykNa", "備考内容"},
        {"SETTAN", "Label27", "txtKykNa", "単位"},
        {"SETTEK", "Label27", "txtKykNa", "摘要"},
        {"SETTEK", "Label26", "CmbTani", "初期単位"},
        {"SETKYK", "Label12", "txtKana", "フリガナ"},
        {"SETKYK", "Label13", "txtKykNa", "会社名"},
        {"SETKYK", "Label15", "txtAddress1", "住所1"},
        {"SETKYK", "Label16", "txtAddress2", "住所2"},
        {"SETKoji", "Label27", "txtKykNa", "工事名"},
    };
    for (const HintedBox& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.box);
        const ListedMaster& master = MasterNamed(c.form);
        vb::Form& f = master.open(*this, master.key);
        const int hinted = HintedFullWidth(Control<QLabel>(f, c.hint)->text());
        ASSERT_GT(hinted, 0) << Control<QLabel>(f, c.hint)->text().toStdString();
        EnterCode(f, QStringLiteral("5"));
        QWidget* box = Control<QWidget>(f, c.box);
        Form::SetFocus(box);
        ProcessPending();
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->clearEditText();
        else
            qobject_cast<QLineEdit*>(box)->clear();
        Type(box, QString(hinted + 1, QChar(u'漢')));
        // The box takes no more than 登録 keeps.
        const auto* combo = qobject_cast<QComboBox*>(box);
        EXPECT_EQ(combo ? combo->currentText() : qobject_cast<QLineEdit*>(box)->text(), QString(hinted, QChar(u'漢')));
        Press(f, Qt::Key_F9);
        const QString column = QString::fromUtf8(c.column);
        DAO::Recordset rs =
            DaoDb.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 5")
                                    .arg(column, QString::fromUtf8(master.table), QString::fromUtf8(master.code)),
                                dbOpenSnapshot);
        EXPECT_EQ(NzText(rs(column)), QString(hinted, QChar(u'漢')));
        rs.Close();
        Press(f, Qt::Key_Escape);
    }
}

} // namespace
