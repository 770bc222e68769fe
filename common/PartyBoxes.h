#pragma once
// The customer and job boxes of the entry and view screens: the customer's
// number and name (txtTokuNo, txtTokuMei), the job's number and name
// (txtKenNO, txtKenNM), and the kana box (txtKana) shown in place of the
// customer's boxes while a customer is searched by its reading.
#include <QString>

class QLineEdit;

struct PartyBoxes {
    QLineEdit* customerNo;
    QLineEdit* customerName;
    QLineEdit* jobNo;
    QLineEdit* jobName;
    QLineEdit* kana;
};

// The input method off in the number boxes and on, in hiragana, in the name
// boxes.
void SetPartyInputModes(const PartyBoxes& boxes);
// Every box emptied, the customer's boxes shown and the kana box hidden.
void ClearPartyBoxes(const PartyBoxes& boxes);
// A document's customer and job, the numbers as FormatPartyNumber writes them.
void ShowParty(const PartyBoxes& boxes, long customerNo, const QString& customerName, long jobNo,
               const QString& jobName);
