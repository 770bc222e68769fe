// The hints above the masters' boxes: the full-width characters a hint names
// are as many as its box takes and typing puts through it into the slot, one
// more is not; nor is one half-width character more than the slot keeps.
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

// A box with a hint above it, on the master of that name (EveryMaster), the
// column of the slot that its text goes into, and the half-width characters
// it takes.
struct HintedBox {
    const char* form;
    const char* hint;
    const char* box;
    const char* column;
    int halfWidth;
};

const ListedMaster& MasterNamed(const char* form)
{
    for (const ListedMaster& m : EveryMaster()) {
        if (std::string_view(m.form) == form)
            return m;
    }
    throw std::invalid_argument(form);
}

QString ShownText(QWidget* box)
{
    const auto* combo = qobject_cast<QComboBox*>(box);
    return combo ? combo->currentText() : qobject_cast<QLineEdit*>(box)->text();
}

// Typing one character more than the box takes, full-width (as many as its
// hint names) and half-width, leaves what it takes, and 登録 stores exactly
// what the box shows.
TEST_F(InputHintTest, EachHintNamesTheFullWidthCharactersItsBoxStores)
{
    const HintedBox cases[] = {
        {"SETBIK", "Label27", "txtKykNa", "備考内容", 40}, {"SETTAN", "Label27", "txtKykNa", "単位", 6},
        {"SETTEK", "Label27", "txtKykNa", "摘要", 40},     {"SETTEK", "Label26", "CmbTani", "初期単位", 6},
        {"SETKYK", "Label12", "txtKana", "フリガナ", 20},  {"SETKYK", "Label13", "txtKykNa", "会社名", 20},
        {"SETKYK", "Label15", "txtAddress1", "住所1", 32}, {"SETKYK", "Label16", "txtAddress2", "住所2", 32},
        {"SETKoji", "Label27", "txtKykNa", "工事名", 80},
    };
    for (const HintedBox& c : cases) {
        const ListedMaster& master = MasterNamed(c.form);
        for (const QChar character : {QChar(u'漢'), QChar(u'ｱ')}) {
            SCOPED_TRACE(std::string(c.form) + " " + c.box + " " + QString(character).toStdString());
            vb::Form& f = master.open(*this, master.key);
            const int hinted = HintedFullWidth(Control<QLabel>(f, c.hint)->text());
            ASSERT_GT(hinted, 0) << Control<QLabel>(f, c.hint)->text().toStdString();
            const int taken = character == QChar(u'漢') ? hinted : c.halfWidth;
            EnterCode(f, QStringLiteral("5"));
            QWidget* box = Control<QWidget>(f, c.box);
            Form::SetFocus(box);
            ProcessPending();
            if (auto* combo = qobject_cast<QComboBox*>(box))
                combo->clearEditText();
            else
                qobject_cast<QLineEdit*>(box)->clear();
            Type(box, QString(taken + 1, character));
            // The box takes no more than 登録 keeps.
            const QString shown = ShownText(box);
            EXPECT_EQ(shown, QString(taken, character));
            Press(f, Qt::Key_F9);
            const QString column = QString::fromUtf8(c.column);
            DAO::Recordset rs =
                DaoDb.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 5")
                                        .arg(column, QString::fromUtf8(master.table), QString::fromUtf8(master.code)),
                                    dbOpenSnapshot);
            EXPECT_EQ(NzText(rs(column)), shown);
            rs.Close();
            Press(f, Qt::Key_Escape);
        }
    }
}

} // namespace
