#include "masters/SETKoji.h"

#include <QLineEdit>

#include "common/Module1.h"
#include "common/TextWidth.h"
#include "db/Hannbai.h"
#include "masters/MasterPattern.h"
#include "masters/SiblingImport.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "ui_SETKoji.h"

using namespace vb;

namespace {

const QString Table = QStringLiteral("工事テーブル");
const QString NameField = QStringLiteral("工事名");
constexpr int NameUnits = 80;
constexpr int NameChars = 40;

SlotTextMasterTexts JobTexts()
{
    SlotTextMasterTexts texts{
        QStringLiteral("SETKoji"),
        Table,
        NameField,
        QStringLiteral("SELECT * "),
        QStringLiteral("件名Ｎｏが選択されていません。"),
        QStringLiteral("件名No"),
        QStringLiteral("件名を一括削除してもよろしいですか？"),
        NameUnits,
        vb::dbgVertical,
        false,
        true,
    };
    texts.codeField = QStringLiteral("番号");
    texts.listQuery = QStringLiteral("SELECT * FROM 工事テーブル order by 番号 ");
    texts.rangeTest = false;
    texts.lastSlot = 500;
    texts.upCancels = false;
    texts.db = &KojiDb;
    return texts;
}

QString JobSlotQuery(long code)
{
    return QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = ") + QString::number(code);
}

// A cleared slot: a blank name and data path, no customer, no supply form.
void ClearRow(DAO::Recordset& rs)
{
    rs.Edit();
    rs.Fields(NameField).setValue(QStringLiteral(" "));
    rs.Fields(QStringLiteral("データパス")).setValue(QStringLiteral(" "));
    rs.Fields(QStringLiteral("取引先コード")).setValue(0);
    rs.Fields(QStringLiteral("支給形態")).setValue(0);
    rs.Update();
}

// Clears every row that `query` opens, all or nothing.
void ClearRows(const QString& query)
{
    WriteInTransaction(KojiDb, [&] {
        DAO::Recordset rs = KojiDb.OpenRecordset(query, dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext())
            ClearRow(rs);
        rs.Close();
    });
}

} // namespace

int JobNameFit(const QString& name)
{
    if (Len(name) <= NameChars)
        return -1;
    // Character by character: an emoji or a rare kanji (two UTF-16 units)
    // is one character, of the width its "?" has, and never cut in two.
    int units = 0;
    for (int i = 0; i < name.size();) {
        const int length = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2 : 1;
        units += TextByteWidth(name.mid(i, length));
        if (units > NameUnits)
            return i;
        i += length;
    }
    return -1;
}

SETKoji::SETKoji()
    : SlotTextMaster(JobTexts()), controls_(std::make_unique<Ui::SETKoji>()), ui(*controls_)
{
    ui.setupUi(this);
    Attach({ui.dbgKyk, ui.txtKykCd, ui.lblKakCd, ui.btnRejist, ui.btnReturn, ui.btnSerch, ui.btnDelete, ui.btnAllDelete,
            ui.btnExit},
           ui.txtKykNa, QStringLiteral("番号"), QStringLiteral("　　　　　　　　　件　名"));
    OnKeyPress(ui.txtKykNa, &SETKoji::txtKykNa_KeyPress);
    OnRowColChange(ui.TDBGrid1, &SETKoji::TDBGrid1_RowColChange);
    OnMouseDown(ui.TDBGrid1, &SETKoji::TDBGrid1_MouseDown);
    OnClick(ui.CmdRefVirelo, &SETKoji::CmdRefVirelo_Click);
    OnClick(ui.Command2, &SETKoji::Command2_Click);
}

SETKoji::~SETKoji() = default;

void SETKoji::Form_Load()
{
    KojiDb = DAO::DBEngine.Workspaces(0).OpenDatabase(AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    SlotTextMaster::Form_Load();
    ui.dbgKyk->Columns(0).Alignment(dbgCenter);
    ui.TDBGrid1->Visible(false);
}

void SETKoji::Form_Activate()
{
    ui.TDBGrid1->Visible(false);
    SlotTextMaster::Form_Activate();
}

void SETKoji::ShowNewRow()
{
    if (!ImportRunning)
        SlotTextMaster::ShowNewRow();
}

void SETKoji::NoSlotMessage()
{
    MsgBox(QStringLiteral("件名Ｎｏが選択されていません。"), vbCritical, QStringLiteral("件名Ｎｏなし"));
}

bool SETKoji::NameFits()
{
    const QString name = Trim(Text(ui.txtKykNa));
    const int kept = JobNameFit(name);
    if (kept < 0)
        return true;
    MsgBox(QStringLiteral("工事名は全角４０字以内でなければなりません。"), vbOKOnly);
    Text(ui.txtKykNa, name.left(kept));
    SelStart(ui.txtKykNa, kept);
    return false;
}

void SETKoji::txtKykNa_KeyPress(int& KeyAscii)
{
    // A name that fits is left as typed, its spaces too: 登録 trims it.
    if (!NameFits())
        KeyAscii = 0;
}

bool SETKoji::TextFits() const
{
    return JobNameFit(Trim(Text(ui.txtKykNa))) < 0;
}

bool SETKoji::AcceptText()
{
    if (!NameFits())
        return false;
    const QString name = Trim(Text(ui.txtKykNa));
    if (Len(name) > NameChars)
        Text(ui.txtKykNa, name);
    DoEvents();
    return true;
}

bool SETKoji::WriteText(long code, const QString& text)
{
    // The name goes in twice, through the slot's row and by a statement;
    // both land or neither.
    return WriteInTransaction(KojiDb, [&] {
        if (!WriteSlot(KojiDb, JobSlotQuery(code), NameField, text))
            return false;
        QString quoted = text;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        KojiDb.Execute(QStringLiteral("UPDATE 工事テーブル set 工事名 = '") + quoted + QStringLiteral("' ")
                           + QStringLiteral("WHERE 番号 = ") + QString::number(code),
                       dbFailOnError);
        return true;
    });
}

void SETKoji::ClearSlot(long code)
{
    ClearRows(JobSlotQuery(code));
}

void SETKoji::ClearAllSlots()
{
    WriteAllSlots(KojiDb, Table,
                  {Blanked(NameField), Blanked(QStringLiteral("データパス")), Zeroed(QStringLiteral("取引先コード")),
                   Zeroed(QStringLiteral("支給形態"))});
}

void SETKoji::AllDeleteDone()
{
    ui.dbgKyk->Columns(0).Alignment(dbgRight);
}

void SETKoji::CmdRefVirelo_Click()
{
    std::vector<SiblingJob> jobs;
    if (!ReadSiblingJobs(jobs))
        return;
    DoEvents();
    ++refFilling_;
    FillJobReference(KojiRefArray, jobs);
    Grid& ref = *ui.TDBGrid1;
    ref.Array(KojiRefArray);
    ref.Columns(0).Caption(QStringLiteral("番号"));
    ref.Columns(1).Caption(QStringLiteral("　　　　　　　　　　工　事　名"));
    ref.Refresh();
    DoEvents();
    ref.Bookmark(Variant(0));
    DoEvents();
    --refFilling_;
    ref.Visible(true);
}

void SETKoji::TDBGrid1_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    RefClicked = true;
}

void SETKoji::TDBGrid1_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastRow, (void)LastCol;
    if (!RefClicked || refFilling_ > 0)
        return;
    // Only the name: the slot shown stays, and F9 registers it there.
    Text(ui.txtKykNa, ui.TDBGrid1->Columns(1).Text());
    ui.TDBGrid1->MarqueeStyle(dbgHighlightRow);
}

void SETKoji::Command2_Click()
{
    std::vector<SiblingJob> jobs;
    if (!ReadSiblingJobs(jobs))
        return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(ImportRunning);
    const SiblingImportResult result = ImportSiblingJobs(KojiDb, jobs);
    // The panel as the last register left it: after a slot taken over its
    // number in the code label, the name box empty and the list on it,
    // the list's row change showing nothing ...
    if (result.taken > 0) {
        Caption(ui.lblKakCd, QString::number(result.lastCode));
        MasterSaveCode = result.lastCode;
        ReopenList();
        RefreshList(true);
        btnReturn_Click();
        UnmarkRows(*ui.dbgKyk, false);
    }
    // ... and after a name refused, its number and the part that fits.
    if (result.refusedCode > 0) {
        Caption(ui.lblKakCd, QString::number(result.refusedCode));
        MasterSaveCode = result.refusedCode;
        Text(ui.txtKykNa, result.refusedName);
        SelStart(ui.txtKykNa, int(result.refusedName.size()));
    }
}

void SETKoji::RowChangeDone()
{
    // The walk of a showing to the first free slot leaves the focus in NO=,
    // as in the other masters: a number typed then goes into the code box,
    // never into the name.
    if (Walking())
        return;
    if (ui.txtKykNa->isEnabled() && Visible(ui.txtKykNa)) {
        SetFocus(ui.txtKykNa);
        if (!Walking())
            DoEvents();
    }
}
