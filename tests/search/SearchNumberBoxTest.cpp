// Every number box of the search screen (the number jump, the date rows and
// the typed customer and job codes) takes any typed or pasted text, then
// Enter, Tab, 検索 and 全件, without ending the program or changing a stored
// document.
#include "tests/search/SearchFixture.h"
#include "tests/support/HostileTexts.h"

using namespace vb;

TEST_F(SearchTest, NoTextInANumberBoxEndsTheProgramOrChangesADocument)
{
    // The search numbers the rows it lists (行Ｎｏ); the documents
    // themselves stay as they are.
    const long long documents = Rows(QStringLiteral("見積書テーブル"));
    const long long lines = Rows(QStringLiteral("見積明細"));
    DataSelect& f = Open();
    const std::vector<const QWidget*> keep{&**menu, &f};
    auto key = [&f, keep](Qt::Key k) {
        return [&f, keep, k] {
            Press(f, k);
            CloseFormsBut(keep);
        };
    };
    const std::vector<HostileStep> steps{
        {"Enter", key(Qt::Key_Return)}, {"Tab", key(Qt::Key_Tab)}, {"F9", key(Qt::Key_F9)}, {"F2", key(Qt::Key_F2)}};
    const char* const boxes[] = {"TxtNumber", "txtYear_0", "txtMonth_0", "txtDay_0", "txtYear_1",
                                 "txtMonth_1", "txtDay_1",  "CmbTokui",   "CmbKoji"};
    for (const char* name : boxes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TryHostileTexts(QString::fromLatin1(name),
                                    [&]() -> QLineEdit* {
                                        if (!f.isVisible())
                                            return nullptr;
                                        QWidget* control = f.findChild<QWidget*>(QString::fromLatin1(name));
                                        auto* combo = qobject_cast<QComboBox*>(control);
                                        QLineEdit* box = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
                                        if (!box || !control->isVisible() || !control->isEnabled())
                                            return nullptr;
                                        Form::SetFocus(control);
                                        ProcessPending();
                                        CloseFormsBut(keep);
                                        return box;
                                    },
                                    steps));
    }
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), documents);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), lines);
}
