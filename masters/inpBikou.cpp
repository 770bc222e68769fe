#include "masters/inpBikou.h"

#include <QLineEdit>

#include "common/LinePages.h"
#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/SETBIK.h"
#include "platform/forms/Grid.h"
#include "ui_inpBikou.h"

using namespace vb;

namespace {

const PickListTexts RemarkTexts{
    QStringLiteral("inpBikou"),
    QStringLiteral("備考テーブル"),
    QStringLiteral("SELECT * from 備考テーブル "),
    QStringLiteral("【Ｆ１】選　択　　 ⇒ 備考ＮＯの選択"),
    QStringLiteral("Ｎｏ"),
    QStringLiteral("この備考は見つかりませんでした"),
    true,
    true,
};

} // namespace

inpBikou::inpBikou()
    : PickList(RemarkTexts), controls_(std::make_unique<Ui::inpBikou>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgBikou, ui.txtBIKOUcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("Ｎｏ"), QStringLiteral("備考内容")}, {QStringLiteral("Ｎｏ"), QStringLiteral("備考内容")});
    NumberAndText();
    OnClick(ui.scmReturn, &inpBikou::scmReturn_Click);
}

inpBikou::~inpBikou() = default;

void inpBikou::WriteRemark(long number, const QString& text, bool withText)
{
    // Only the remark row the opener named; another index names none.
    if (BikouRowIndex < linepages::FirstRemarkRow || BikouRowIndex > linepages::LastRemarkRow)
        return;
    const long i = BikouRowIndex - linepages::FirstRemarkRow;
    BikouNo[size_t(i)] = number;
    if (withText)
        BikouText[size_t(i)] = text;
}

void inpBikou::ClearChoice()
{
    WriteRemark(0, QString(), false);
}

void inpBikou::Form_Load()
{
    PickList::Form_Load();
    ReturnCode = QStringLiteral("CANCEL");
}

void inpBikou::Form_Activate()
{
    LastFormName = QStringLiteral("inpBikou");
    try {
        MoveToFirstRow();
        StartOver();
    } catch (const RuntimeError&) {
        // The list stays usable with what it holds.
    }
    SkipRowCopy = true;
}

void inpBikou::CommandKey(int KeyCode)
{
    if (KeyCode == vbKeyF12)
        scmReturn_Click();
}

void inpBikou::RowChanged()
{
    if (!SkipRowCopy)
        Text(CodeBox(), RowText(QStringLiteral("Ｎｏ")));
    SkipRowCopy = false;
}

void inpBikou::TakeRow()
{
    WriteRemark(RowCode(), RowText(QStringLiteral("備考内容")), true);
}

void inpBikou::SetChoice()
{
    ReturnCode = QStringLiteral("SELECT");
    if (FreeEntryTyped())
        WriteRemark(FreeEntryCode, QString(), true);
    else
        TakeRow();
}

void inpBikou::SetNoChoice()
{
    ReturnCode = QStringLiteral("CANCEL");
}

void inpBikou::scmReturn_Click()
{
    ReturnCode = QStringLiteral("RETURN");
    Hide();
}

FormHandle inpBikou::MasterForm() const
{
    return Forms::Get<SETBIK>();
}

void inpBikou::ReadListAgain()
{
    // The recordset of the load, in which the remark master's writes show.
    RereadRows();
}
