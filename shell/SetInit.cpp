#include "shell/SetInit.h"

#include <cerrno>
#include <vector>


#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "common/CenterForm.h"
#include "common/SettingsFiles.h"
#include "common/TaxRateBox.h"
#include "db/FailureCause.h"
#include "entry/ScreenPrintUser.h"
#include "platform/base/Cp932.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/CutToLimit.h"
#include "platform/forms/MsgBox.h"
#include "platform/ini/Profile.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"
#include "ui_SetInit.h"

using namespace vb;

namespace {

// The own-company boxes in the order they are read and written: key, the
// buffer the value is read with, the most bytes the box takes, its input
// method and its name in a message.
struct OwnCompanyField {
    const char* key;
    QLineEdit* Ui_SetInit::*box;
    long buffer;
    int limit;
    int ime;
    const char* name;
};
const OwnCompanyField OwnCompanyFields[] = {
    {"会社名", &Ui_SetInit::txtKykNa, 80, 40, vbIMEHiragana, "自社名"},
    {"名称1", &Ui_SetInit::Meisyo1, 20, 14, vbIMEHiragana, "名称１"},
    {"名称2", &Ui_SetInit::Meisyo2, 20, 14, vbIMEHiragana, "名称２"},
    {"郵便番号1", &Ui_SetInit::txtZipCode, 20, 9, vbIMEDisable, "郵便番号１"},
    {"郵便番号2", &Ui_SetInit::txtZipCode2, 20, 9, vbIMEDisable, "郵便番号２"},
    {"住所1", &Ui_SetInit::txtAddress1, 80, 32, vbIMEHiragana, "住所１"},
    {"住所2", &Ui_SetInit::txtAddress2, 80, 32, vbIMEHiragana, "住所２"},
    {"住所3", &Ui_SetInit::txtAddress3, 80, 32, vbIMEHiragana, "住所３"},
    {"TEL1", &Ui_SetInit::txtTel1, 30, 14, vbIMEDisable, "ＴＥＬ１"},
    {"TEL2", &Ui_SetInit::txtTel2, 30, 14, vbIMEDisable, "ＴＥＬ２"},
    {"TEL3", &Ui_SetInit::txtTel3, 30, 14, vbIMEDisable, "ＴＥＬ３"},
    {"FAX1", &Ui_SetInit::txtFax1, 30, 14, vbIMEDisable, "ＦＡＸ１"},
    {"FAX2", &Ui_SetInit::txtFax2, 30, 14, vbIMEDisable, "ＦＡＸ２"},
};

// A box's limit of `bytes` as the user counts it: in full-width characters
// first, or in half-width ones for a box for numbers ("半角9文字（全角4文字）").
QString LimitInCharacters(int bytes, int ime)
{
    return ime == vbIMEDisable ? QStringLiteral("半角%1文字（全角%2文字）").arg(bytes).arg(bytes / 2)
                               : QStringLiteral("全角%1文字（半角%2文字）").arg(bytes / 2).arg(bytes);
}

// The bank boxes: key prefix (account number appended), read buffer, input
// method and the hint shown while the box has the focus (%1 the full-width
// characters, %2 the half-width ones the box takes). A box takes no more than
// its buffer gives back, so what is registered is what the next showing
// displays.
struct BankField {
    const char* key;
    long buffer;
    int ime;
    const char* hint;
    const char* name;   // in a message, after the account's frame
};
const BankField BankName{"銀行名", 20, vbIMEHiragana, "銀行名は全角%1文字（半角%2文字）まで（例 みどり銀行）", "銀行名"};
const BankField BranchName{"支店名", 20, vbIMEHiragana, "支店名は全角%1文字（半角%2文字）まで（例 神田支店）", "支店名"};
const BankField AccountKind{"種別", 6, vbIMEHiragana, "口座種別は全角%1文字（半角%2文字）まで（例 普通・当座）",
                            "口座種別"};
const BankField AccountNumber{"口座番号", 20, vbIMEDisable, "口座番号は半角%2文字（全角%1文字）まで（例 1234567）",
                              "口座番号"};

// The hint of a bank box: its limit as the box counts it.
QString Hint(const BankField& field)
{
    const int bytes = int(field.buffer - 1);
    return QString::fromUtf8(field.hint).arg(bytes / 2).arg(bytes);
}

// Bytes with which a stored value is read whole, beside the cut value shown.
constexpr long WholeValueBuffer = 32768;

QString Key(const BankField& field, int account)
{
    return QString::fromUtf8(field.key) + QString::number(account);
}

// The settings files of one registration, written whole or not at all: the
// values go into a copy of each file beside it, and only when every copy
// holds all of its values do the copies take the places of the files.
class SettingsChange {
public:
    SettingsChange() = default;
    SettingsChange(const SettingsChange&) = delete;
    SettingsChange& operator=(const SettingsChange&) = delete;
    // Copies that were not put in place are removed.
    ~SettingsChange()
    {
        for (const Copy& c : copies_)
            if (!c.copy.isEmpty())
                QFile::remove(c.copy);
    }

    // The copy of `file` (a path as the settings functions take it) to write
    // into; empty when the file cannot be written: its folder is missing, or
    // it is no file or is read-only.
    QString CopyOf(const QString& file)
    {
        const QString target = paths::Resolve(file);
        const QFileInfo info(target);
        if (!info.dir().exists() || (info.exists() && (!info.isFile() || !info.isWritable())))
            return QString();
        // Beside the file a link leads to, with that file's mode, owner and group.
        const QString copy = fileops::NewWorkFile(fileops::LinkedFile(target));
        if (copy.isEmpty())
            return QString();
        copies_.push_back({target, copy});
        if (info.exists()) {
            QFile original(target);
            QFile written(copy);
            if (!original.open(QIODevice::ReadOnly) || !written.open(QIODevice::WriteOnly))
                return QString();
            const QByteArray bytes = original.readAll();
            if (written.write(bytes) != bytes.size() || !written.flush())
                return QString();
        }
        return copy;
    }

    // Puts every copy in the place of its file, each flushed to disk first
    // and its folder after it.
    // Returns the files that could not be replaced (none, as a rule: their
    // copies were just written beside them).
    QStringList PutInPlace()
    {
        QStringList failed;
        for (Copy& c : copies_) {
            if (fileops::PutInPlace(c.copy, c.target))
                c.copy.clear();
            else
                failed << c.target;
        }
        return failed;
    }

private:
    struct Copy {
        QString target;
        QString copy;
    };
    std::vector<Copy> copies_;
};

} // namespace

SetInit::SetInit()
    : controls_(std::make_unique<Ui::SetInit>()), ui(*controls_)
{
    ui.setupUi(this);
    Bank = Array<QLineEdit>(QStringLiteral("Bank"));
    Branch = Array<QLineEdit>(QStringLiteral("Branch"));
    Syubetu = Array<QLineEdit>(QStringLiteral("Syubetu"));
    Koza = Array<QLineEdit>(QStringLiteral("Koza"));
    BackColor(0xC0FFC0);

    for (const OwnCompanyField& f : OwnCompanyFields) {
        QLineEdit* box = ui.*f.box;
        MaxLength(box, f.limit);
        IMEMode(box, f.ime);
        OnGotFocus(box, &SetInit::Text_GotFocus);
        limits_[box] = QString::fromUtf8(f.name) + "は" + LimitInCharacters(f.limit, f.ime);
    }
    const std::pair<const vb::ControlArray<QLineEdit>*, const BankField*> accounts[] = {
        {&Bank, &BankName}, {&Branch, &BranchName}, {&Syubetu, &AccountKind}, {&Koza, &AccountNumber}};
    for (const auto& [boxes, field] : accounts) {
        for (auto it = boxes->Items().cbegin(); it != boxes->Items().cend(); ++it) {
            QLineEdit* box = it.value();
            MaxLength(box, int(field->buffer - 1));
            limits_[box] = "取引口座－" + QString(QChar(u'１' + it.key())) + "の" + QString::fromUtf8(field->name) + "は"
                           + LimitInCharacters(int(field->buffer - 1), field->ime);
            IMEMode(box, field->ime);
            hints_[box] = Hint(*field);
            OnGotFocus(box, &SetInit::Text_GotFocus);
            OnLostFocus(box, &SetInit::Bank_LostFocus);
        }
    }
    for (const auto& [box, limit] : limits_) {
        QLineEdit* cut = const_cast<QLineEdit*>(box);
        OnCutToLimit(cut, [this, cut] { RaiseEvent(this, [this, cut] { TellCutToLimit(cut); }); });
    }
    // The rate is a number: the input method stays off, as in the other
    // boxes for numbers.
    IMEMode(ui.TxtSyohiZeiritu, vbIMEDisable);
    OnGotFocus(ui.TxtSyohiZeiritu, &SetInit::Text_GotFocus);
    OnGotFocus(ui.CmbPrinter, &SetInit::CmbPrinter_GotFocus);

    OnKeyDown(ui.txtKykNa, &SetInit::txtKykNa_KeyDown);
    OnKeyDown(ui.Meisyo1, &SetInit::Meisyo1_KeyDown);
    OnKeyDown(ui.txtZipCode, &SetInit::txtZipCode_KeyDown);
    OnKeyDown(ui.txtAddress1, &SetInit::txtAddress1_KeyDown);
    OnKeyDown(ui.txtAddress2, &SetInit::txtAddress2_KeyDown);
    OnKeyDown(ui.txtTel1, &SetInit::txtTel1_KeyDown);
    OnKeyDown(ui.txtTel2, &SetInit::txtTel2_KeyDown);
    OnKeyDown(ui.txtFax1, &SetInit::txtFax1_KeyDown);
    OnKeyDown(ui.Meisyo2, &SetInit::Meisyo2_KeyDown);
    OnKeyDown(ui.txtZipCode2, &SetInit::txtZipCode2_KeyDown);
    OnKeyDown(ui.txtAddress3, &SetInit::txtAddress3_KeyDown);
    OnKeyDown(ui.txtTel3, &SetInit::txtTel3_KeyDown);
    OnKeyDown(ui.txtFax2, &SetInit::txtFax2_KeyDown);
    OnKeyDown(Bank, &SetInit::Bank_KeyDown);
    OnKeyDown(Branch, &SetInit::Branch_KeyDown);
    OnKeyDown(Syubetu, &SetInit::Syubetu_KeyDown);
    OnKeyDown(Koza, &SetInit::Koza_KeyDown);
    OnKeyDown(ui.TxtSyohiZeiritu, &SetInit::TxtSyohiZeiritu_KeyDown);
    OnKeyPress(ui.CmbPrinter, &SetInit::CmbPrinter_KeyPress);

    OnClick(ui.btnRejist, &SetInit::btnRejist_Click);
    OnClick(ui.btnExit, &SetInit::btnExit_Click);
}

SetInit::~SetInit() = default;

void SetInit::Form_Load()
{
    const QString saved = GetPrinterSetting(Printer().DeviceName());

    Clear(ui.CmbPrinter);
    for (const PrinterItem& p : Printers())
        AddItem(ui.CmbPrinter, p.DeviceName());

    if (ListCount(ui.CmbPrinter) > 0) {
        ListIndex(ui.CmbPrinter, 0);
        for (int i = 0; i < ListCount(ui.CmbPrinter); ++i) {
            if (List(ui.CmbPrinter, i) == saved) {
                ListIndex(ui.CmbPrinter, i);
                SelectPrinter(saved, ScreenPrintUser());
                DoEvents();
                break;
            }
        }
    }

    KeyPreview(true);
    CenterForm(*this);
}

void SetInit::Form_Activate()
{
    // Every showing starts in the first box, wherever the last one ended.
    SetFocus(ui.txtKykNa);
    for (const OwnCompanyField& f : OwnCompanyFields)
        ShowStored(ui.*f.box, ReadOwnCompany, QString::fromUtf8(f.key), f.buffer);
    for (int n = 1; n <= 4; ++n) {
        ShowStored(Bank(n - 1), ReadBank, Key(BankName, n), BankName.buffer);
        ShowStored(Branch(n - 1), ReadBank, Key(BranchName, n), BranchName.buffer);
        ShowStored(Syubetu(n - 1), ReadBank, Key(AccountKind, n), AccountKind.buffer);
        ShowStored(Koza(n - 1), ReadBank, Key(AccountNumber, n), AccountNumber.buffer);
    }

    // A stored rate whose number cannot be kept is shown as it stands, so that
    // the write below leaves it alone; registering asks for a proper one.
    const QString stored = ReadTaxRateText();
    const QString rate = FormatTaxRate(stored);
    Text(ui.TxtSyohiZeiritu, rate.isEmpty() ? stored : rate);
    WriteTaxRate(Text(ui.TxtSyohiZeiritu));
    DoEvents();
}

void SetInit::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        btnExit_Click();
    } else if (KeyCode == vbKeyF9) {
        KeyCode = 0;
        btnRejist_Click();
    }
}

void SetInit::btnRejist_Click()
{
    // The settings file holds code page 932: a typed character it has no form
    // for would be stored as "?". Such a box is pointed out before anything is
    // written.
    std::vector<QLineEdit*> boxes;
    for (const OwnCompanyField& f : OwnCompanyFields)
        boxes.push_back(ui.*f.box);
    for (int i = 0; i < 4; ++i)
        boxes.insert(boxes.end(), {Bank(i), Branch(i), Syubetu(i), Koza(i)});
    for (QLineEdit* box : boxes) {
        const QString text = ValueToWrite(box);
        if (cp932::Encode(text).count('?') != text.count(u'?')) {
            MsgBox(QStringLiteral("登録できない文字が含まれています。"), vbOKOnly + vbExclamation);
            SetFocus(box);
            return;
        }
    }

    // A rate that is no number or lies beyond 0 to 100, or an emptied box, is
    // asked for again before anything is written; the box keeps what was
    // typed. A rate of 0 is typed as 0.
    const QString typedRate = Text(ui.TxtSyohiZeiritu);
    const QString rate = TaxRateBoxTakes(typedRate) ? FormatTaxRate(typedRate) : QString();
    if (rate.isEmpty()) {
        MsgBox(QStringLiteral("消費税率を正しく入力して下さい。"), vbOKOnly + vbExclamation);
        SetFocus(ui.TxtSyohiZeiritu);
        return;
    }

    // Both settings files take every value, or neither changes: the values
    // go into copies, which replace the files only when all went in. A file
    // that cannot be written is named and the form stays open with what was
    // typed; the printer setting is stored only once the files are in place.
    SettingsChange change;
    errno = 0;
    const QString ownCompany = change.CopyOf(OwnCompanyFile);
    bool ownCompanyWritten = !ownCompany.isEmpty();
    for (const OwnCompanyField& f : OwnCompanyFields)
        ownCompanyWritten = ownCompanyWritten
                            && WritePrivateProfileString(OwnCompanySection, QString::fromUtf8(f.key),
                                                         ValueToWrite(ui.*f.box), ownCompany);
    for (int n = 1; n <= 4 && ownCompanyWritten; ++n) {
        const std::pair<const BankField*, QLineEdit*> account[] = {
            {&BankName, Bank(n - 1)}, {&BranchName, Branch(n - 1)}, {&AccountKind, Syubetu(n - 1)},
            {&AccountNumber, Koza(n - 1)}};
        for (const auto& [field, box] : account)
            ownCompanyWritten = ownCompanyWritten
                                && WritePrivateProfileString(BankSection, Key(*field, n), ValueToWrite(box), ownCompany);
    }
    // What stopped the first file that failed (a full disk is told as such).
    int cause = ownCompanyWritten ? 0 : errno;
    const QString taxRate = change.CopyOf(TaxRateFile());
    const bool rateWritten = !taxRate.isEmpty() && WritePrivateProfileString(TaxRateSection, TaxRateKey, rate, taxRate);
    if (!rateWritten && cause == 0)
        cause = errno;

    // The files that could not be written, named, with the cause.
    const auto tellUnwritten = [](QStringList files, int error) {
        for (QString& file : files)
            file = QDir::toNativeSeparators(file);
        MsgBox(FailureMessage(QStringLiteral("設定ファイルに書き込めませんでした。\n") + files.join(u'\n'),
                              FileErrorCause(error)),
               vbOKOnly + vbExclamation);
    };
    QStringList failed;
    if (!ownCompanyWritten) failed << paths::Resolve(OwnCompanyFile);
    if (!rateWritten) failed << paths::Resolve(TaxRateFile());
    if (failed.isEmpty()) {
        failed = change.PutInPlace();
        cause = errno;
    }
    if (!failed.isEmpty()) {
        tellUnwritten(failed, cause);
        return;
    }
    Text(ui.TxtSyohiZeiritu, rate);
    DoEvents();

    const QString printer = Trim(Text(ui.CmbPrinter));
    if (!printer.isEmpty()) {
        if (!SavePrinterSetting(printer)) {
            const int error = errno;
            tellUnwritten({PrinterSettingFile()}, error);
            return;
        }
        SelectPrinter(printer, ScreenPrintUser());
        DoEvents();
    }

    btnExit_Click();
}

void SetInit::btnExit_Click()
{
    Refresh();
    Hide();
}

// ---- Stored values ----------------------------------------------------------

void SetInit::ShowStored(QLineEdit* box, QString (*read)(const QString&, long), const QString& key, long buffer)
{
    const QString shown = read(key, buffer);
    Text(box, shown);
    stored_[box] = {shown, read(key, WholeValueBuffer)};
}

QString SetInit::ValueToWrite(QLineEdit* box) const
{
    // A value the sibling program (or an earlier registration) stored longer
    // than the box's buffer shows cut; registering without touching it keeps
    // the whole value instead of cutting it in the file.
    const QString text = Text(box);
    const auto it = stored_.find(box);
    return it != stored_.end() && it->second.shown == text ? it->second.whole : text;
}

// ---- Moving through the boxes --------------------------------------------

void SetInit::MoveByKey(int& KeyCode, QWidget* next, QWidget* previous)
{
    if (KeyCode == vbKeyReturn) {
        SetFocus(next);
        KeyCode = 0;
    } else if (KeyCode == vbKeyUp && previous) {
        SetFocus(previous);
        KeyCode = 0;
    }
}

void SetInit::txtKykNa_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.Meisyo1, ui.btnExit); }
void SetInit::Meisyo1_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtZipCode, ui.txtKykNa); }
void SetInit::txtZipCode_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtAddress1, ui.Meisyo1); }
void SetInit::txtAddress1_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtAddress2, ui.txtZipCode); }
void SetInit::txtAddress2_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtTel1, ui.txtAddress1); }
void SetInit::txtTel1_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtTel2, ui.txtAddress2); }
void SetInit::txtTel2_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtFax1, ui.txtTel1); }
void SetInit::txtFax1_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.Meisyo2, ui.txtTel2); }
void SetInit::Meisyo2_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtZipCode2, ui.txtFax1); }
void SetInit::txtZipCode2_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtAddress3, ui.Meisyo2); }
void SetInit::txtAddress3_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtTel3, ui.txtZipCode2); }
void SetInit::txtTel3_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, ui.txtFax2, ui.txtAddress3); }
void SetInit::txtFax2_KeyDown(int& KeyCode, int) { MoveByKey(KeyCode, Bank(0), ui.txtTel3); }

void SetInit::Bank_KeyDown(int Index, int& KeyCode, int)
{
    MoveByKey(KeyCode, Branch(Index), Index == 0 ? static_cast<QWidget*>(ui.txtFax2) : Koza(Index - 1));
}

void SetInit::Branch_KeyDown(int Index, int& KeyCode, int) { MoveByKey(KeyCode, Syubetu(Index), Bank(Index)); }
void SetInit::Syubetu_KeyDown(int Index, int& KeyCode, int) { MoveByKey(KeyCode, Koza(Index), Branch(Index)); }

void SetInit::Koza_KeyDown(int Index, int& KeyCode, int)
{
    MoveByKey(KeyCode, Index == 3 ? static_cast<QWidget*>(ui.TxtSyohiZeiritu) : Bank(Index + 1), Syubetu(Index));
}

void SetInit::TxtSyohiZeiritu_KeyDown(int& KeyCode, int)
{
    // Enter only moves to the 登録 button; it does not register.
    MoveByKey(KeyCode, ui.btnRejist, Koza(3));
}

void SetInit::CmbPrinter_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        SetFocus(Bank(0));
        KeyAscii = 0;
    }
}

void SetInit::Text_GotFocus()
{
    if (auto* box = qobject_cast<QLineEdit*>(ActiveControl())) {
        SelectAll(box);
        const auto hint = hints_.find(box);
        if (hint != hints_.end())
            Caption(ui.HintLine, hint->second);
    }
}

void SetInit::Bank_LostFocus()
{
    Caption(ui.HintLine, QString());
}

void SetInit::TellCutToLimit(QLineEdit* box)
{
    // The box keeps what went in, the most the settings file keeps.
    MsgBox(limits_.at(box) + QStringLiteral("までです。\r\n入りきらない文字は入力されていません。"),
           vbOKOnly + vbExclamation);
}

void SetInit::CmbPrinter_GotFocus()
{
    if (QLineEdit* edit = ui.CmbPrinter->lineEdit())
        edit->selectAll();
}
