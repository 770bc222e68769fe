#include "masters/inpTokui.h"

#include <QLineEdit>
#include <QRadioButton>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/PickListHost.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "ui_inpTokui.h"

using namespace vb;

namespace {

// The list of each sort option, by its index: code ascending without Null
// names, code descending without Null or blank names, kana ascending without
// Null or blank kana, kana descending without Null kana.
const QString SortQueries[4] = {
    QStringLiteral("SELECT * FROM 取引先テーブル where Not IsNull(会社名) ORDER BY 会社コード "),
    QStringLiteral("SELECT * FROM 取引先テーブル where (Not IsNull(会社名)  and trim(会社名)<>'') ORDER BY 会社コード Desc "),
    QStringLiteral("SELECT * FROM 取引先テーブル where (Not IsNull(フリガナ) and trim(フリガナ)<>'') ORDER BY フリガナ ,会社コード Asc"),
    QStringLiteral("SELECT * FROM 取引先テーブル where Not IsNull(フリガナ) ORDER BY フリガナ Desc,会社コード Asc"),
};

} // namespace

inpTokui::inpTokui()
    : CustomerPickList(QStringLiteral("inpTokui")), controls_(std::make_unique<Ui::inpTokui>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.tdgTokui, ui.txtTOKUcd, ui.scmSELECT, ui.SSCmdADD, ui.scmCANCEL, ui.Date4, ui.Msg1, ui.Msg2},
           {QStringLiteral("会社コード"), QStringLiteral("会社名")},
           {QStringLiteral("得意先NO"), QStringLiteral("得意先名")});
    NumberAndText();
    Option1 = Array<QRadioButton>(QStringLiteral("Option1"));
    IMEMode(ui.txtTokuKana, vbIMEKatakana);

    OnClick(Option1, &inpTokui::Option1_Click);
    OnKeyDown(ui.txtTokuKana, &inpTokui::txtTokuKana_KeyDown);
    OnGotFocus(ui.txtTokuKana, &inpTokui::txtTokuKana_GotFocus);
}

inpTokui::~inpTokui() = default;

void inpTokui::Form_Activate()
{
    LastFormName = QStringLiteral("inpTokui");
    try {
        MoveToFirstRow();
        Text(ui.txtTokuKana, QString());
        // Back to code order; on the first showing the list stays as loaded
        // (every slot in stored order).
        Value(Option1(0), true);
        StartOver();
    } catch (const RuntimeError&) {
        // The list stays usable with what it holds.
    }
    SortReady = true;
}

void inpTokui::Option1_Click(int Index)
{
    EnablePickInput(false);
    if (SortReady) {
        DAO::Recordset rs = DaoDb.OpenRecordset(SortQueries[Index], dbOpenDynaset);
        DoEvents();
        Data().setRecordset(rs);
        DoEvents();
        Data().Refresh();
    }
    EnablePickInput(true);
    if (List().Enabled())
        List().SetFocus();
    DoEvents();
}

void inpTokui::txtTokuKana_GotFocus()
{
    SelectAll(ui.txtTokuKana);
    Caption(ui.Msg1, QStringLiteral("カナを入力しEnterを押すと、検索されます。半角と全角は区別されます。"));
}

void inpTokui::txtTokuKana_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    QString kana;
    if (!SearchBoxEnter(ui.txtTokuKana, KeyCode, kana))
        return;
    if (kana.isEmpty()) {
        List().SetFocus();
        return;
    }
    SearchKana(kana);
}

void inpTokui::SearchKana(const QString& kana)
{
    ReadKanaList(kana);
    ShowRecordset(KanaRecordset);
    StartOver();
    // The kana order is marked without reading the list again.
    SortReady = false;
    Value(Option1(2), true);
    SortReady = true;
}

void inpTokui::EmptyCodeEntered()
{
    SetFocus(ui.txtTokuKana);
}

void inpTokui::RowChanged()
{
    SelTokuiNo = RowCode();
}

void inpTokui::SetNoChoice()
{
    if (PickListHost* opener = Opener())
        opener->EmptyTokuNo();
    ClearChoice();
}
