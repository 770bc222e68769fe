// The customer master on the master pattern: its list, code box and the
// input panel of a slot's eight texts, with 登録, 消去, 一括消去 and 検索.
#include "masters/SETKYK.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/CenterForm.h"
#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/FINDDLG.h"
#include "masters/MasterPattern.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "ui_SETKYK.h"

using namespace vb;

namespace {

const QString CodeField = QStringLiteral("会社コード");
const QString NameField = QStringLiteral("会社名");
// The slot's columns in the order of its boxes.
const std::array<QString, 8> SlotFields{
    QStringLiteral("フリガナ"), NameField,          QStringLiteral("郵便番号"), QStringLiteral("住所1"),
    QStringLiteral("住所2"),    QStringLiteral("TEL1"), QStringLiteral("TEL2"),     QStringLiteral("FAX")};
// Kana and name keep their first 20 characters.
constexpr int CutFields = 2;
constexpr int CutLength = 20;
const QString Blank = QStringLiteral(" ");
const QString RangeMessage = QStringLiteral("取引先コード１～４００を入力して下さい。");

bool InRange(long code)
{
    return code >= 1 && code <= 400;
}

QString SlotQuery()
{
    return QStringLiteral("SELECT [会社コード], [フリガナ], [会社名], [郵便番号], [住所1], [住所2], [TEL1], [TEL2], [FAX] ")
           + QStringLiteral("FROM 取引先テーブル ");
}

QString SlotQuery(long code)
{
    return SlotQuery() + QStringLiteral("WHERE 会社コード = ") + QString::number(code);
}

// Sets the eight columns of every row `query` opens to `values`, all or
// nothing. False, and nothing written, when it opens no row.
bool WriteRows(const QString& query, const std::array<QString, 8>& values)
{
    return InTransaction(DaoDb, [&] {
        DAO::Recordset rs = DaoDb.OpenRecordset(query, dbOpenDynaset);
        const bool found = !rs.Eof();
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            for (size_t i = 0; i < SlotFields.size(); ++i)
                rs.Fields(SlotFields[i]).setValue(values[i]);
            rs.Update();
        }
        rs.Close();
        return found;
    });
}

} // namespace

SETKYK::SETKYK() : controls_(std::make_unique<Ui::SETKYK>()), ui(*controls_)
{
    ui.setupUi(this);
    data_.setConnect(QStringLiteral("Access 2000;"));
    data_.setDatabaseName(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    data_.setRecordSource(QStringLiteral("取引先テーブル"));

    Grid& list = *ui.dbgKyk;
    list.DataSource(&data_);
    list.SetColumns({CodeField, NameField});
    list.Columns(0).Caption(QStringLiteral("NO"));
    list.Columns(1).Caption(QStringLiteral("登録取引先名"));
    list.Columns(0).Width(Width(ui.dbgKyk) * 0.14);
    list.Columns(1).Width(Width(ui.dbgKyk) * 0.80);
    list.MarqueeStyle(dbgNoMarquee);
    list.MultiSelect(dbgMultiSelectSimple);
    list.HeadLines(1.5);
    list.ScrollBars(dbgVertical);

    struct Box {
        QLineEdit* box;
        int bytes;
        int ime;
    };
    for (const Box& b : {Box{ui.txtKana, 42, vbIMEKatakana}, Box{ui.txtKykNa, 40, vbIMEHiragana},
                         Box{ui.txtZipCode, 9, vbIMEDisable}, Box{ui.txtAddress1, 32, vbIMEHiragana},
                         Box{ui.txtAddress2, 32, vbIMEHiragana}, Box{ui.txtTel1, 14, vbIMEDisable},
                         Box{ui.txtTel2, 14, vbIMEDisable}, Box{ui.txtFax, 14, vbIMEDisable}}) {
        MaxLength(b.box, b.bytes);
        IMEMode(b.box, b.ime);
        OnKeyDown(b.box, &SETKYK::Field_KeyDown);
        OnGotFocus(b.box, &SETKYK::Text_GotFocus);
    }
    IMEMode(ui.txtKykCd, vbIMEDisable);
    ui.txtKykCd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    OnRowColChange(ui.dbgKyk, &SETKYK::dbgKyk_RowColChange);
    OnGotFocus(ui.dbgKyk, &SETKYK::dbgKyk_GotFocus);
    OnLostFocus(ui.dbgKyk, &SETKYK::dbgKyk_LostFocus);
    OnMouseDown(ui.dbgKyk, &SETKYK::dbgKyk_MouseDown);
    OnKeyDown(ui.txtKykCd, &SETKYK::txtKykCd_KeyDown);
    OnKeyPress(ui.txtKykCd, &SETKYK::txtKykCd_KeyPress);
    OnGotFocus(ui.txtKykCd, &SETKYK::Text_GotFocus);
    OnClick(ui.btnRejist, &SETKYK::btnRejist_Click);
    OnClick(ui.btnReturn, &SETKYK::btnReturn_Click);
    OnClick(ui.btnSerch, &SETKYK::btnSerch_Click);
    OnClick(ui.btnDelete, &SETKYK::btnDelete_Click);
    OnClick(ui.btnAllDelete, &SETKYK::btnAllDelete_Click);
    OnClick(ui.btnExit, &SETKYK::btnExit_Click);
}

SETKYK::~SETKYK()
{
    ui.dbgKyk->DataSource(nullptr);
}

std::array<QLineEdit*, 8> SETKYK::Boxes() const
{
    return {ui.txtKana, ui.txtKykNa, ui.txtZipCode, ui.txtAddress1, ui.txtAddress2, ui.txtTel1, ui.txtTel2, ui.txtFax};
}

void SETKYK::ReopenList()
{
    ::ReopenList(data_, DaoDb, QStringLiteral("SELECT * FROM 取引先テーブル "), listReading_);
}

void SETKYK::RefreshList(bool rebind)
{
    ::RefreshList(data_, *ui.dbgKyk, rebind, listReading_);
}

void SETKYK::Form_Load()
{
    ui.dbgKyk->Columns(0).Alignment(dbgCenter);
    data_.setRecordset(DaoDb.OpenRecordset(QStringLiteral("SELECT * from 取引先テーブル "), dbOpenDynaset));
    DoEvents();
    KeyPreview(true);
    BackColor(0xC0FFC0);
    CenterForm(*this);
}

void SETKYK::showEvent(QShowEvent* event)
{
    shownNow_ = true;
    Form::showEvent(event);
}

void SETKYK::Form_Activate()
{
    LastFormName = QStringLiteral("SETKYK");
    if (!shownNow_)
        return;
    shownNow_ = false;
    MoveToFirstFreeSlot(*ui.dbgKyk, data_, 1);
    Text(ui.txtKykCd, Trim(ui.dbgKyk->Columns(0).Text()));
}

void SETKYK::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    MasterKeyDown(KeyCode,
                  {[this] { btnSerch_Click(); }, [this] { btnDelete_Click(); }, [this] { btnAllDelete_Click(); },
                   [this] { btnRejist_Click(); }, [this] { btnReturn_Click(); }, [this] { btnExit_Click(); }},
                  gridHasFocus_, *ui.dbgKyk, data_, ui.txtKykCd, CodeField);
}

void SETKYK::dbgKyk_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastCol;
    if (!MarkNewRow(*ui.dbgKyk, LastRow, ui.txtKykCd, listReading_))
        return;
    ShowCodeRecord();
}

void SETKYK::dbgKyk_GotFocus()
{
    gridHasFocus_ = true;
}

void SETKYK::dbgKyk_LostFocus()
{
    gridHasFocus_ = false;
}

void SETKYK::dbgKyk_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MasterSaveCode = 0;
}

void SETKYK::ShowCodeRecord()
{
    const long code = SlotCode(Text(ui.txtKykCd));
    if (!InRange(code)) {
        MsgBox(RangeMessage, vbOKOnly);
    } else {
        DAO::Recordset rs = DaoDb.OpenRecordset(SlotQuery(code) + QStringLiteral(" "), dbOpenDynaset);
        if (!rs.Eof()) {
            Caption(ui.lblKakCd, ThreeDigitCode(Text(ui.txtKykCd)));
            const auto boxes = Boxes();
            for (size_t i = 0; i < boxes.size(); ++i)
                Text(boxes[i], NzText(rs(SlotFields[i])));
            SelectAll(ui.txtKana);
        }
        rs.Close();
    }
    FindSlot(data_.Recordset(), CodeField, code);
}

void SETKYK::txtKykCd_KeyDown(int& KeyCode, int Shift)
{
    FilterCodeKeyDown(KeyCode, Shift);
    if (KeyCode != vbKeyReturn)
        return;
    UnmarkRows(*ui.dbgKyk, false);
    const long code = SlotCode(Text(ui.txtKykCd));
    if (FindSlot(data_.Recordset(), CodeField, code))
        ShowCodeRecord();
    SelectAll(ui.txtKykCd);
    KeyCode = 0;
    MasterSaveCode = 0;
    SetFocus(ui.txtKana);
}

void SETKYK::txtKykCd_KeyPress(int& KeyAscii)
{
    FilterCodeKeyPress(KeyAscii);
}

void SETKYK::Field_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    const auto boxes = Boxes();
    const auto at = std::find(boxes.begin(), boxes.end(), ActiveControl());
    if (at == boxes.end())
        return;
    const bool back = KeyCode == vbKeyUp || (KeyCode == vbKeyLeft && *at == ui.txtZipCode);
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        if (at + 1 != boxes.end())
            SetFocus(*(at + 1));
        else if (Visible(ui.pnlKykInput))
            SetFocus(ui.btnRejist);
    } else if (back) {
        KeyCode = 0;
        if (at == boxes.begin())
            btnReturn_Click();
        else
            SetFocus(*(at - 1));
    }
}

void SETKYK::Text_GotFocus()
{
    if (auto* box = qobject_cast<QLineEdit*>(ActiveControl()))
        SelectAll(box);
}

void SETKYK::btnRejist_Click()
{
    const long code = SlotCode(Caption(ui.lblKakCd));
    MasterSaveCode = code;
    std::array<QString, 8> values;
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        values[i] = Trim(Text(boxes[i]));
        if (int(i) < CutFields)
            values[i] = Left(values[i], CutLength);
        // No column is ever stored empty.
        if (values[i].isEmpty())
            values[i] = Blank;
    }
    // No slot shown yet (or its row gone): nothing to write.
    if (!InRange(code) || !WriteRows(SlotQuery(code), values)) {
        MsgBox(RangeMessage, vbOKOnly);
        return;
    }
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
}

void SETKYK::btnReturn_Click()
{
    for (QLineEdit* box : Boxes())
        Text(box, QString());
    SetFocus(ui.txtKykCd);
    const long code = SlotCode(Caption(ui.lblKakCd));
    UnmarkRows(*ui.dbgKyk, false);
    FindSlot(data_.Recordset(), CodeField, code);
    dbgKyk_RowColChange(Variant(), 0);
}

void SETKYK::btnSerch_Click()
{
    MasterSaveCode = 0;
    const QString text = Forms::Get<FINDDLG>()->GetString();
    if (text.isEmpty())
        return;
    DAO::Recordset rs = data_.Recordset();
    const QString kept = rs.Bookmark();
    if (!FindLike(data_, NameField, ContainsPattern(text))) {
        rs.setBookmark(kept);
        Beep();
    } else if (ui.dbgKyk->SelBookmarks().Count() > 0) {
        ui.dbgKyk->SelBookmarks().Remove(0);
    }
}

void SETKYK::btnDelete_Click()
{
    const long code = SlotCode(Text(ui.txtKykCd));
    if (!InRange(code) || !FindSlot(data_.Recordset(), CodeField, code)) {
        MasterSaveCode = 0;
        MsgBox(RangeMessage, vbOKOnly);
    } else {
        MasterSaveCode = code;
        // A Null name asks about an empty one.
        const QString name = NzText(data_.Recordset()(NameField));
        const QString question = QStringLiteral("取引先No") + QString::number(code) + Blank + name
                                 + QStringLiteral("を削除してもよろしいですか？");
        if (MsgBox(question, vbYesNo + vbQuestion, EmptyTitle()) == vbYes) {
            std::array<QString, 8> blanks;
            blanks.fill(Blank);
            WriteRows(SlotQuery(code), blanks);
            ReopenList();
        }
    }
    RefreshList(false);
    btnReturn_Click();
}

void SETKYK::btnAllDelete_Click()
{
    if (MsgBox(QStringLiteral("取引先を一括削除してもよろしいですか？"), vbYesNo + vbQuestion, EmptyTitle()) == vbYes) {
        std::array<QString, 8> blanks;
        blanks.fill(Blank);
        WriteRows(SlotQuery(), blanks);
        ReopenList();
    }
    RefreshList(false);
    btnReturn_Click();
}

void SETKYK::btnExit_Click()
{
    MasterSaveCode = 0;
    RefreshList(false);
    Hide();
}
