#include "masters/SETTAN.h"

#include "masters/UnitList.h"
#include "platform/forms/Grid.h"
#include "ui_SETTAN.h"

namespace {

const SlotTextMasterTexts UnitTexts{
    QStringLiteral("SETTAN"),
    QStringLiteral("単位テーブル"),
    QStringLiteral("単位"),
    QStringLiteral("SELECT [Ｎｏ], [単位] "),
    QStringLiteral("単位コード１～４００を入力して下さい。"),
    QStringLiteral("単位No"),
    QStringLiteral("単位を一括削除してもよろしいですか？"),
    0, // no cut: a unit too long is refused with its message

    vb::dbgVertical,
    false,
    true,
};

} // namespace

SETTAN::SETTAN()
    : SlotTextMaster(UnitTexts), controls_(std::make_unique<Ui::SETTAN>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.dbgTan, ui.txtKykCd, ui.lblKakCd, ui.btnRejist, ui.btnReturn, ui.btnSerch, ui.btnDelete, ui.btnAllDelete,
            ui.btnExit},
           ui.txtKykNa, QStringLiteral("NO"), QStringLiteral("単　　　位"));
    RefuseLongUnits(ui.txtKykNa);
}

SETTAN::~SETTAN() = default;

bool SETTAN::TextFits() const
{
    return UnitFits(vb::Text(ui.txtKykNa));
}

bool SETTAN::AcceptText()
{
    // A unit that came in longer than a unit may be (a stored one of an
    // earlier version) is not stored cut.
    if (TextFits())
        return true;
    ShowUnitTooLong();
    vb::Form::SetFocus(ui.txtKykNa);
    return false;
}
