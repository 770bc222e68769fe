// Qt's own texts in Japanese: the right-click menu of a text box on the
// initial registration, as the program loads Qt's translations at start.
#include "ShellFixture.h"

#include "shell/QtJapanese.h"
#include "shell/SetInit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>

#include <memory>

using namespace vb;

TEST_F(ShellTest, TextBoxContextMenuIsJapanese)
{
    drive->mkdir("QTX/DATA");
    drive->mkdir("QTX/QUARVEL");
    const std::unique_ptr<QTranslator> japanese(LoadQtJapanese());
    ASSERT_NE(japanese, nullptr) << "qtbase_ja.qm is not in Qt's translations folder (package qt6-translations-l10n)";

    SetInit& form = *Forms::Get<SetInit>();
    form.Show();
    ProcessPending();
    QLineEdit* box = Control<QLineEdit>(form, "txtKykNa");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->setText(QStringLiteral("株式会社　山田建設"));
    box->selectAll();
    // The right button's menu, as the window system asks for it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &click);
    ProcessPending();

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    ProcessPending();
    EXPECT_EQ(texts, QStringList({QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                                  QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                                  QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                                  QStringLiteral("すべてを選択")}));
}
