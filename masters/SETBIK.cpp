#include "masters/SETBIK.h"

#include "platform/forms/Grid.h"
#include "ui_SETBIK.h"

namespace {

const SlotTextMasterTexts RemarkTexts{
    QStringLiteral("SETBIK"),
    QStringLiteral("備考テーブル"),
    QStringLiteral("備考内容"),
    QStringLiteral("SELECT [Ｎｏ],  [備考内容] "),
    QStringLiteral("備考コード１～４００を入力して下さい。"),
    QStringLiteral("備考No"),
    QStringLiteral("備考を一括削除してもよろしいですか？"),
    40,
    // The two columns fit the list: a horizontal scroll bar only if they
    // ever did not.
    vb::dbgAutomatic,
    true,
    false,
};

} // namespace

SETBIK::SETBIK()
    : SlotTextMaster(RemarkTexts), controls_(std::make_unique<Ui::SETBIK>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.dbgBik, ui.txtKykCd, ui.lblKakCd, ui.btnRejist, ui.btnReturn, ui.btnSerch, ui.btnDelete, ui.btnAllDelete,
            ui.btnExit},
           ui.txtKykNa, QStringLiteral("NO"), QStringLiteral("備　　　考"));
}

SETBIK::~SETBIK() = default;
