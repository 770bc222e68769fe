#include "masters/inpTokuiKana.h"

#include <QLineEdit>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/PickListHost.h"
#include "masters/SETKYK.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "ui_inpTokuiKana.h"

using namespace vb;

namespace {

const PickListTexts KanaTexts{
    QStringLiteral("inpTokuiKana"),
    QStringLiteral("取引先テーブル"),
    QStringLiteral("【Ｆ１】選　択　　 ⇒ 得意先ＮＯの選択"),
    QStringLiteral("会社コード"),
    QStringLiteral("この得意先ＮＯは見つかりませんでした"),
    true,
    false,
};

} // namespace

inpTokuiKana::inpTokuiKana()
    : PickList(KanaTexts), controls_(std::make_unique<Ui::inpTokuiKana>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgTokui, ui.txtTOKUcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("会社コード"), QStringLiteral("フリガナ"), QStringLiteral("会社名")},
           {QStringLiteral("得意先NO"), QStringLiteral("カナ得意先名"), QStringLiteral("得意先名")});
}

inpTokuiKana::~inpTokuiKana() = default;

void inpTokuiKana::Form_Load()
{
    PickList::Form_Load();
    SelTokuiNo = 0;
    SelTokuiName.clear();
    Data().setRecordset(DaoDb.OpenRecordset(QStringLiteral("SELECT * from 取引先テーブル "), dbOpenDynaset));
    DoEvents();
}

void inpTokuiKana::Form_Activate()
{
    LastFormName = QStringLiteral("inpTokuiKana");
    try {
        PickListHost* opener = Opener();
        ReadKanaList(opener ? Trim(opener->KanaText()) : QString());
        ShowRecordset(KanaRecordset);
        Text(CodeBox(), QString());
        SelTokuiNo = 0;
        SelTokuiName.clear();
        SetFocus(CodeBox());
    } catch (const RuntimeError&) {
        // The list stays usable with what it holds.
    }
}

void inpTokuiKana::RowChanged()
{
    if (RowText(QStringLiteral("会社コード")).isEmpty())
        return;
    TakeRow();
}

void inpTokuiKana::TakeRow()
{
    SelTokuiNo = RowCode();
    SelTokuiName = RowText(QStringLiteral("会社名"));
}

void inpTokuiKana::SetChoice()
{
    TakeRow();
}

void inpTokuiKana::SetNoChoice()
{
    SelTokuiNo = 0;
    SelTokuiName.clear();
}

FormHandle inpTokuiKana::MasterForm() const
{
    return Forms::Get<SETKYK>();
}

void inpTokuiKana::ReadListAgain()
{
    ReadListFrom(QStringLiteral("SELECT * FROM 取引先テーブル "));
}
