#include "masters/inpKoji.h"

#include <QLineEdit>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/PickListHost.h"
#include "masters/SETKoji.h"
#include "platform/forms/Grid.h"
#include "ui_inpKoji.h"

using namespace vb;

namespace {

const QString JobList = QStringLiteral("SELECT * FROM 工事テーブル order by 番号 ");

const PickListTexts JobTexts{
    QStringLiteral("inpKoji"),
    QStringLiteral("工事テーブル"),
    JobList,
    QStringLiteral("【Ｆ１】選　択　　 ⇒ 件名ＮＯの選択"),
    QStringLiteral("番号"),
    QStringLiteral("この件名ＮＯは見つかりませんでした"),
    true,
    false,
};

} // namespace

inpKoji::inpKoji()
    : PickList(JobTexts), controls_(std::make_unique<Ui::inpKoji>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgKoji, ui.txtKOJIcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("番号"), QStringLiteral("工事名")}, {QStringLiteral("件名NO"), QStringLiteral("件　名")});
    NumberAndText();
}

inpKoji::~inpKoji() = default;

bool inpKoji::ListReadAtActivation() const
{
    return true;
}

void inpKoji::ClearChoice()
{
    SelKojiNo = 0;
    SelKojiName.clear();
}

void inpKoji::Form_Activate()
{
    LastFormName = QStringLiteral("inpKoji");
    try {
        OpenLookupDb();
        try {
            KojiPickRecordset = LookupDb.OpenRecordset(QStringLiteral("SELECT * from 工事テーブル order by 番号 "),
                                                       dbOpenDynaset);
        } catch (const RuntimeError&) {
            // The slots in stored order.
            KojiPickRecordset = LookupDb.OpenRecordset(QStringLiteral("SELECT * from 工事テーブル  "), dbOpenDynaset);
        }
        ShowRecordset(KojiPickRecordset);
        StartOver();
    } catch (const RuntimeError&) {
        // The list stays usable with what it holds: the load's list when
        // this showing could read none.
        if (Data().Recordset().isNothing())
            OpenLoadList();
    }
}

void inpKoji::RowChanged()
{
    SelKojiNo = RowCode();
}

void inpKoji::TakeRow()
{
    SelKojiNo = RowCode();
    SelKojiName = RowText(QStringLiteral("工事名"));
}

void inpKoji::SetNoChoice()
{
    if (PickListHost* opener = Opener())
        opener->EmptyKenNO();
    ClearChoice();
}

FormHandle inpKoji::MasterForm() const
{
    return Forms::Get<SETKoji>();
}

void inpKoji::ReadListAgain()
{
    ReadListFrom(JobList);
}
