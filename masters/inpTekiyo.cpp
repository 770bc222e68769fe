#include "masters/inpTekiyo.h"

#include <utility>

#include <QHeaderView>
#include <QLineEdit>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/SETTEK.h"
#include "platform/forms/Grid.h"
#include "ui_inpTekiyo.h"

using namespace vb;

namespace {

// The code box takes at most three characters.
constexpr int ItemCodeBytes = 3;

const PickListTexts ItemTexts{
    QStringLiteral("inpTekiyo"),
    QStringLiteral("摘要テーブル"),
    QStringLiteral("SELECT * from 摘要テーブル "),
    QStringLiteral("【Ｆ１】選　択　　 ⇒ 摘要ＮＯの選択"),
    QStringLiteral("コード"),
    QStringLiteral("この摘要ＮＯは見つかりませんでした"),
    false,
    true,
};

} // namespace

inpTekiyo::inpTekiyo()
    : PickList(ItemTexts), controls_(std::make_unique<Ui::inpTekiyo>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgTekiyo, ui.txtTEKIYOcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("コード"), QStringLiteral("摘要")},
           {QStringLiteral("摘要NO"), QStringLiteral("摘　　　　　要")});
    NumberAndText();
    MaxLength(ui.txtTEKIYOcd, ItemCodeBytes);
    OnClick(ui.scmBiko, &inpTekiyo::scmBiko_Click);
}

inpTekiyo::~inpTekiyo() = default;

void inpTekiyo::ClearChoice()
{
    SelTekiyoCode = 0;
    SelTekiyoText.clear();
}

void inpTekiyo::Form_Load()
{
    PickList::Form_Load();
    readAtLoad_ = !Data().Recordset().isNothing();
}

void inpTekiyo::Form_Activate()
{
    LastFormName = QStringLiteral("inpTekiyo");
    try {
        // Every later showing reads the slots again: the item master may
        // have written into them meanwhile.
        if (!std::exchange(readAtLoad_, false)) {
            Data().Refresh();
            RereadRows();
        }
        MoveToFirstRow();
        StartOver();
    } catch (const RuntimeError&) {
        // The list stays usable with what it holds.
    }
}

void inpTekiyo::CommandKey(int KeyCode)
{
    if (KeyCode == vbKeyF9)
        scmBiko_Click();
}

void inpTekiyo::RowChanged()
{
    SelTekiyoCode = RowCode();
}

void inpTekiyo::TakeRow()
{
    SelTekiyoCode = RowCode();
    SelTekiyoText = RowText(QStringLiteral("摘要"));
}

void inpTekiyo::SetChoice()
{
    if (FreeEntryTyped()) {
        SelTekiyoCode = FreeEntryCode;
        SelTekiyoText = QStringLiteral(" ");
    } else {
        TakeRow();
    }
}

void inpTekiyo::SetNoChoice()
{
    ClearChoice();
    GoToBikou = false;
}

void inpTekiyo::scmBiko_Click()
{
    ClearChoice();
    GoToBikou = true;
    Hide();
}

FormHandle inpTekiyo::MasterForm() const
{
    return Forms::Get<SETTEK>();
}

void inpTekiyo::ReadListAgain()
{
    // The slots are fixed: the list keeps its rows and order and shows what
    // the item master wrote into them.
    RereadRows();
}
