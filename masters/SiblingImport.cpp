// Reading the sibling program's customers and jobs, and taking them over
// into the free slots of the customer and job masters.
#include "masters/SiblingImport.h"

#include <cmath>
#include <map>

#include "common/Module1.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "masters/MasterPattern.h"
#include "masters/SETKoji.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Ado.h"
#include "platform/db/DataControl.h"
#include "platform/db/Transaction.h"
#include "platform/forms/MsgBox.h"

using namespace vb;

namespace {

// The highest slot codes of the two masters. SiblingSlot turns down a sibling code above them, and
// JobSlots also sets the number of rows in the job reference.
constexpr long CustomerSlots = 400;
constexpr long JobSlots = 500;
const QString Blank = QStringLiteral(" ");

// The same column names serve to read the sibling's customers and to write the customer master.
// Their order is that of SiblingCustomer::texts, and StoredCustomerTexts cuts the first two by
// position, so a column moved here has to move there too.
const std::array<QString, 8> CustomerFields{
    QStringLiteral("フリガナ"), QStringLiteral("会社名"), QStringLiteral("郵便番号"), QStringLiteral("住所1"),
    QStringLiteral("住所2"),    QStringLiteral("TEL1"),   QStringLiteral("TEL2"),     QStringLiteral("FAX")};
constexpr int CustomerName = 1;

// The connection failed: the cause, then that nothing is taken over.
void ConnectionFailed(const QString& cause)
{
    MsgBox(QStringLiteral("データベースのオープンエラー：") + cause + QStringLiteral("\r\n\r\n(") + SiblingPath()
               + QStringLiteral(")"),
           vbCritical, DbErrorTitle);
    MsgBox(QStringLiteral("VIRELO.MDBへの接続処理に失敗しましたので、取り込めません。"), vbCritical,
           QStringLiteral("DB接続エラー処理"));
}

// Runs `sql` on the sibling database, only reading it, and hands every row
// to `row`. False, after the messages, when the file or the rows cannot be
// read; nothing is handed over then.
template <class Row>
bool ReadSibling(const QString& sql, Row&& row)
{
    // Declared outside the try block so that the handler can still ask for its state and close it.
    ADODB::Connection cn;
    try {
        cn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Mode=Read;Data Source=") + SiblingPath());
        ADODB::Recordset rs;
        rs.Open(sql, cn, ADODB::adOpenStatic, -1, -1);
        DoEvents();
        // Rows go out one at a time while the table is being read, so a failure halfway comes
        // after some calls of `row`. Callers therefore gather into a vector of their own and use
        // it only when the result is true.
        for (; !rs.Eof(); rs.MoveNext())
            row(rs);
        rs.Close();
        cn.Close();
        return true;
    } catch (const RuntimeError& e) {
        // When Open itself failed there is no open connection to close.
        if (cn.State() == ADODB::adStateOpen)
            cn.Close();
        ConnectionFailed(FailureCause(e));
        return false;
    }
}

// The codes of the free slots of a master table (a name that trims to
// nothing).
std::map<long, bool> FreeSlots(DAO::Database& db, const QString& sql, const QString& codeField,
                               const QString& nameField)
{
    std::map<long, bool> free;
    DAO::Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant code = rs(codeField);
        // A row without a code names no slot and is left out. Should two rows have the same code,
        // the later one decides whether the slot counts as free.
        if (!code.isNull())
            free[code.toInteger()] = Trim(NzText(rs(nameField))).isEmpty();
    }
    rs.Close();
    return free;
}

// Sets the fields of the rows whose code `values` holds, all in one
// transaction: one pass over the table's rows. A write the database refuses
// is told (ShowWriteFailure) and leaves every row as it was: false then.
bool WriteSlots(DAO::Database& db, const QString& sql, const QString& codeField, const std::vector<QString>& fields,
                const std::map<long, std::vector<QString>>& values)
{
    // With nothing to write, no transaction is begun, and this counts as success.
    if (values.empty())
        return true;
    try {
        WriteInTransaction(db, [&] {
            DAO::Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
            for (; !rs.Eof(); rs.MoveNext()) {
                const Variant code = rs(codeField);
                // A row with a Null code, or with a code that is not in `values`, is passed over
                // and keeps its contents.
                const auto it = code.isNull() ? values.end() : values.find(code.toInteger());
                if (it == values.end())
                    continue;
                rs.Edit();
                // Field i takes text i, so each vector in `values` needs at least as many texts as
                // there are fields.
                for (size_t i = 0; i < fields.size(); ++i)
                    rs.Fields(fields[i]).setValue(it->second[i]);
                rs.Update();
            }
            rs.Close();
        });
    } catch (const MasterWriteError& e) {
        // Only a MasterWriteError is told and turned into false here; another kind of exception
        // passes on to the caller.
        ShowWriteFailure(e);
        return false;
    }
    return true;
}

} // namespace

QString SiblingPath()
{
    return AppDrive + QStringLiteral("\\QTX\\DATA\\virelo.mdb");
}

long SiblingSlot(const QString& code, long lastSlot)
{
    bool isNumber = false;
    const double value = Trim(code).toDouble(&isNumber);
    // The range is tested before the cast, so the cast cannot overflow. With lastSlot 400, " 12 "
    // and "12.0" give 12, while "12.5", "0", "401" and an empty text give 0.
    if (!isNumber || value != std::floor(value) || value < 1 || value > lastSlot)
        return 0;
    return static_cast<long>(value);
}

bool ReadSiblingCustomers(std::vector<SiblingCustomer>& customers)
{
    // Filled apart from the caller's vector, which keeps its old contents when reading breaks off
    // after some rows.
    std::vector<SiblingCustomer> read;
    const bool done = ReadSibling(QStringLiteral("SELECT * from T_取引先 order by 会社コード "), [&](ADODB::Recordset& rs) {
        SiblingCustomer c;
        c.code = FieldText(rs.Fields(QStringLiteral("会社コード")));
        for (size_t i = 0; i < CustomerFields.size(); ++i)
            c.texts[i] = FieldText(rs.Fields(CustomerFields[i]));
        read.push_back(c);
    });
    if (done)
        customers = std::move(read);
    return done;
}

bool ReadSiblingJobs(std::vector<SiblingJob>& jobs)
{
    std::vector<SiblingJob> read;
    // The three texts are given in the order in which SiblingJob declares its members.
    const bool done = ReadSibling(QStringLiteral("SELECT * from 工事テーブル order by 番号 "), [&](ADODB::Recordset& rs) {
        read.push_back({FieldText(rs.Fields(QStringLiteral("番号"))), FieldText(rs.Fields(QStringLiteral("工事名"))),
                        FieldText(rs.Fields(QStringLiteral("長い工事名")))});
    });
    if (done)
        jobs = std::move(read);
    return done;
}

std::array<QString, 8> StoredCustomerTexts(const std::array<QString, 8>& typed)
{
    constexpr size_t CutFields = 2;
    std::array<QString, 8> stored;
    for (size_t i = 0; i < typed.size(); ++i) {
        // Trimmed before the cut, so leading blanks do not use up any of the 20 characters.
        stored[i] = Trim(typed[i]);
        if (i < CutFields)
            stored[i] = Left(stored[i], KanaAndNameCharacters);
        // No column is ever stored empty.
        if (stored[i].isEmpty())
            stored[i] = Blank;
    }
    return stored;
}

QString SiblingJobName(const SiblingJob& job)
{
    // Only a long name of no characters falls back to the short one; one made of blanks counts as
    // present.
    return job.longName.isEmpty() ? job.name : job.longName;
}

void FillJobReference(XArray& rows, const std::vector<SiblingJob>& jobs)
{
    rows.ReDim(0, JobSlots - 1, 0, 1);
    // Every row gets its number and an empty name first, so numbers without a sibling job still
    // appear.
    for (int r = 0; r < JobSlots; ++r) {
        rows.Value(r, 0, Variant(r + 1));
        rows.Value(r, 1, QString());
    }
    // Slot 0 means the number fits no row and the job is skipped. Job 12 goes to row 11, and of
    // two jobs with the same number the later one stays.
    for (const SiblingJob& job : jobs)
        if (const long slot = SiblingSlot(job.number, JobSlots))
            rows.Value(int(slot - 1), 1, SiblingJobName(job));
}

bool ShowSiblingTable(DataControl& data, const QString& table)
{
    try {
        // The two flags open the file shared, not exclusive, and read-only.
        DAO::Database db = DAO::OpenDatabase(SiblingPath(), false, true);
        data.setRecordset(db.OpenRecordset(table, dbOpenSnapshot));
        return true;
    } catch (const RuntimeError& e) {
        ConnectionFailed(FailureCause(e));
        return false;
    }
}

SiblingImportResult ImportSiblingCustomers(DAO::Database& db, const std::vector<SiblingCustomer>& customers)
{
    const QString table = QStringLiteral("SELECT * FROM 取引先テーブル ");
    const QString code = QStringLiteral("会社コード");
    std::map<long, bool> free = FreeSlots(db, table, code, CustomerFields[CustomerName]);
    std::map<long, std::vector<QString>> taken;
    SiblingImportResult result;
    for (const SiblingCustomer& c : customers) {
        if (Trim(c.texts[CustomerName]).isEmpty())
            continue;
        const long slot = SiblingSlot(c.code, CustomerSlots);
        // Looked up with find, because the index operator would add an unknown code to the map. A
        // code for which the master has no row is passed over like a slot in use.
        const auto it = free.find(slot);
        if (it == free.end() || !it->second)
            continue;
        // From here the slot counts as used, so the first customer wins: of the codes "5" and
        // "05", both slot 5, the second is passed over.
        it->second = false;
        const std::array<QString, 8> stored = StoredCustomerTexts(c.texts);
        taken[slot] = std::vector<QString>(stored.begin(), stored.end());
        // The last slot in the sibling's order, which need not be the highest code.
        result.lastCode = slot;
    }
    if (!WriteSlots(db, table, code, std::vector<QString>(CustomerFields.begin(), CustomerFields.end()), taken))
        taken.clear();
    // The count is the size of the map, which is why the map is emptied after a refused write: the
    // result then says 0.
    result.taken = int(taken.size());
    return result;
}

SiblingImportResult ImportSiblingJobs(DAO::Database& db, const std::vector<SiblingJob>& jobs)
{
    const QString table = QStringLiteral("SELECT * FROM 工事テーブル order by 番号 ");
    const QString number = QStringLiteral("番号");
    const QString name = QStringLiteral("工事名");
    std::map<long, bool> free = FreeSlots(db, table, number, name);
    std::map<long, std::vector<QString>> taken;
    SiblingImportResult result;
    for (const SiblingJob& job : jobs) {
        // The short name alone decides whether the job counts, even though the long name is what
        // gets stored when there is one.
        if (Trim(job.name).isEmpty())
            continue;
        const long slot = SiblingSlot(job.number, JobSlots);
        const auto it = free.find(slot);
        if (it == free.end() || !it->second)
            continue;
        const QString text = Trim(SiblingJobName(job));
        // Negative when the whole text fits; otherwise the number of leading characters that do,
        // which is the part kept in refusedName.
        const int fits = JobNameFit(text);
        if (fits >= 0) {
            // Told now, before anything is written; the slot stays free.
            MsgBox(QStringLiteral("工事名は全角４０字以内でなければなりません。"), vbOKOnly);
            // The slot is not marked as used, so a later job of the same number may still take it.
            result.refusedCode = slot;
            result.refusedName = text.left(fits);
            continue;
        }
        // A name taken afterwards wipes an earlier refusal. If job 3 is refused and job 5 taken,
        // refusedCode is 0; if job 5 is taken and job 7 refused, lastCode is 5 and refusedCode is
        // 7.
        result.refusedCode = 0;
        result.refusedName.clear();
        result.lastCode = slot;
        it->second = false;
        taken[slot] = {text};
    }
    // One field per slot here, matched by the single text put into each entry of `taken`.
    if (!WriteSlots(db, table, number, {name}, taken))
        taken.clear();
    result.taken = int(taken.size());
    return result;
}
