#include "masters/inpTokuiKana.h"

#include <QLineEdit>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/PickListHost.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "ui_inpTokuiKana.h"

using namespace vb;

namespace {


} // namespace

inpTokuiKana::inpTokuiKana()
    : CustomerPickList(QStringLiteral("inpTokuiKana")), controls_(std::make_unique<Ui::inpTokuiKana>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgTokui, ui.txtTOKUcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("会社コード"), QStringLiteral("フリガナ"), QStringLiteral("会社名")},
           {QStringLiteral("得意先NO"), QStringLiteral("カナ得意先名"), QStringLiteral("得意先名")});
    NumberAndText();
}

inpTokuiKana::~inpTokuiKana() = default;

void inpTokuiKana::Form_Activate()
{
    LastFormName = QStringLiteral("inpTokuiKana");
    try {
        PickListHost* opener = Opener();
        ReadKanaList(opener ? Trim(opener->KanaText()) : QString());
        ShowRecordset(KanaRecordset);
        StartOver();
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
