#pragma once
// The sibling program's database "\QTX\DATA\virelo.mdb", only ever read: its
// customers and job names, and what the customer and job masters take over
// from it into free slots of the same code, each import in one transaction.
#include <array>
#include <vector>

#include <QString>

#include "platform/base/XArray.h"
#include "platform/db/Dao.h"

namespace vb {
class DataControl;
}

// The sibling database on the program's drive.
QString SiblingPath();

// The slot a sibling code names: its whole-number value from 1 to lastSlot,
// 0 for a code outside the slots or for a text that is no whole number.
long SiblingSlot(const QString& code, long lastSlot);

// A customer of the sibling's T_取引先: its 会社コード and its eight texts in
// the order of the customer master's boxes (フリガナ, 会社名, 郵便番号, 住所1,
// 住所2, TEL1, TEL2, FAX), Null read as "".
struct SiblingCustomer {
    QString code;
    std::array<QString, 8> texts;
};

// A job of the sibling's 工事テーブル: 番号, 工事名 and 長い工事名.
struct SiblingJob {
    QString number;
    QString name;
    QString longName;
};

// Every row of the sibling table in the order of its code. False, after the
// two messages of a failed connection, when the file is missing, locked or
// cannot be read, or has not the table or a column read.
bool ReadSiblingCustomers(std::vector<SiblingCustomer>& customers);
bool ReadSiblingJobs(std::vector<SiblingJob>& jobs);

// The characters of a customer's kana and name that 登録 keeps.
constexpr int KanaAndNameCharacters = 20;

// The eight texts of a customer slot as 登録 stores them: trimmed, kana and
// name cut to KanaAndNameCharacters, an empty text stored as one blank.
std::array<QString, 8> StoredCustomerTexts(const std::array<QString, 8>& typed);

// The name a sibling job is taken over with: its long name unless that is
// empty, else its short name.
QString SiblingJobName(const SiblingJob& job);

// Rows 0 to 499 of the job-name reference: the number r + 1 and the name of
// the sibling's job of that number, "" when it has none.
void FillJobReference(vb::XArray& rows, const std::vector<SiblingJob>& jobs);

// Gives `data` the rows of the sibling table `table` as the file holds them
// now, only reading it. False, after the two messages of a failed
// connection, when it cannot be read.
bool ShowSiblingTable(vb::DataControl& data, const QString& table);

// The outcome of an import: how many slots were filled and the code of the
// last one (0 when none); a slot whose name was refused after it, and the
// part of that name that fits, which the name box then shows.
struct SiblingImportResult {
    int taken = 0;
    long lastCode = 0;
    long refusedCode = 0;
    QString refusedName;
};

// Fills every free slot of 取引先テーブル (a name that trims to nothing)
// with the sibling customer of its code, in the sibling's order, as 登録
// stores a slot. A customer without a name, with a code of no slot or of a
// slot in use is passed over. All of it lands or none: a write the database
// refuses is told with the master write message and nothing is taken over.
SiblingImportResult ImportSiblingCustomers(vb::DAO::Database& db, const std::vector<SiblingCustomer>& customers);

// Likewise the job names into 工事テーブル's free slots: a job whose short
// name is blank is passed over; a name wider than 80 width units gets the
// register command's message, before anything is written, and leaves its
// slot free.
SiblingImportResult ImportSiblingJobs(vb::DAO::Database& db, const std::vector<SiblingJob>& jobs);
