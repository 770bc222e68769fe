#include "search/KindMenu.h"

#include "common/Module1.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "search/DataSelect.h"

using namespace vb;

void ShowKindSearch(Form& screen, const QString& kind, const std::function<void()>& leave)
{
    if (MsgBox(kind + QStringLiteral("データを表示しますか？"), vbOKCancel + vbInformation, QStringLiteral("確認")) != vbOK)
        return;
    OpenKindSearch(screen, kind, leave);
}

void OpenKindSearch(Form& screen, const QString& kind, const std::function<void()>& leave)
{
    if (leave)
        leave();
    DocKind = kind;
    screen.Hide();
    Forms::Get<DataSelect>().Show();
}
