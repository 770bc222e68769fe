#pragma once
// The issue and validity dates of a document: the date texts the entry
// screen keeps ("yyyy/mm/dd", and the era text "ee/mm/dd" that always travels
// with its era letter), the boxes they are typed in, the checks of a typed
// date, and the one function that turns a date text into its shown or
// printed form.
#include <QDate>
#include <QString>

// The year, month and day boxes of one date in one frame (era or western).
struct DateBoxes {
    QString year;
    QString month;
    QString day;
};

// An era date: the letter of its era ("H", "R", ...) and its era text
// "ee/mm/dd". The digits alone never decide the era.
struct EraDate {
    QString letter;
    QString text;
};

// --- the texts of the boxes ----------------------------------------------------
// The western text of the boxes: each read as a number, a blank box as 0,
// "0000/00/00" when all are empty; nothing is checked ("2019/05/01").
QString WesternDateText(const DateBoxes& boxes);
// The era text of the boxes, "00/00/00" when all are empty ("01/05/01").
QString EraDateText(const DateBoxes& boxes);
// The boxes that show a western or era text (first four or two characters,
// the month, the last two); an empty text empties them.
DateBoxes WesternBoxesOf(const QString& westernText);
DateBoxes EraBoxesOf(const QString& eraText);

// A date box as it is left: the western year in four digits, an era year,
// month or day in two ("7" is "07"); an empty box stays empty.
QString FilledDateBox(const QString& box, int digits);

// The four date texts of a document as the entry screen's date boxes hold
// them: the western texts of the western frame ("0000/00/00" when empty) and
// the era texts of the era frame ("00/00/00" when empty) with the letters of
// their era combos. The print engine reads them for its page header.
struct DocumentDateTexts {
    QString issue;
    EraDate issueEra;
    QString valid;
    EraDate validEra;
};

// True for the texts that mean "no date": empty or blank, "0000/00/00",
// "00/00/00" and "1001/01/01".
bool IsNoDate(const QString& text);

// --- reading a date --------------------------------------------------------------
struct DateReading {
    enum State { None, Valid, Invalid };
    State state = None;
    QDate date;
    // "yyyy/mm/dd" of a valid date, "" otherwise.
    QString western() const;
};
// A western text "yyyy/mm/dd": None for the no-date texts, Valid for a day of
// the calendar, Invalid for anything else.
DateReading ReadWesternDate(const QString& text);
// An era text in the era of its letter: None for the no-date texts, Valid
// when the day exists and lies inside that era (R01/05/01 is 2019-05-01),
// Invalid otherwise (H31/05/01, R01/04/30, a 29 February of a common year).
DateReading ReadEraDate(const EraDate& date);

// The letter of the era a date lies in: "H" before 2019-05-01, "R" from then
// on, and the older eras' letters before 1989-01-08. The era combos are set
// from it when a stored document is shown.
QString EraLetterOf(const QDate& date);
// The era date of a western text ("2019/04/30" is H 31/04/30); an empty text
// and letter for no date or a text that is none.
EraDate ToEraDate(const QString& westernText);
// The western text of an era date; "" for no date or one that does not exist
// in its era.
QString ToWesternDate(const EraDate& date);

// The one reading of a stored or typed date text into its shown or printed
// form: the text is a western date ("yyyy/mm/dd", or the text of a date
// column) or, when `eraLetter` is given, an era text of that era. The date is
// formatted with `pattern` (FormatDateEra's tokens: "yyyy/mm/dd", "ee/mm/dd",
// "ggge年m月d日", "yyyy年m月d日", ...). `blank` for the no-date texts and any
// text that is no date. Never raises.
QString ShownDate(const QString& text, const QString& pattern, const QString& blank = QString(),
                  const QString& eraLetter = QString());

// The dates of a new document: the day given and one calendar month later
// (the last day of that month when the day does not exist in it), as
// "yyyy/mm/dd".
struct NewDocumentDates {
    QString issue;
    QString valid;
};
NewDocumentDates DatesOfNewDocument(const QDate& today);

// --- Enter in the era boxes ---------------------------------------------------------
// The year typed cannot be in the era: 平成 has no year 32 or later.
bool EraYearRefused(const QString& letter, const QString& yearText);
// The month typed cannot be in the era's year: 平成 31 ended in April, 令和 1
// began in May.
bool EraMonthRefused(const QString& letter, const QString& yearText, const QString& monthText);

// --- the checks of a typed date (Enter in a day box, and 登録) ---------------------
enum class DocumentDate { Issue, Validity };

struct DateCheck {
    bool accepted = false;
    // The message to show (with OK only, no icon or title), "" for none.
    QString message;
    // The date to store: "yyyy/mm/dd", or "" for no date (also when refused).
    QString western;
};

// Checks the date typed in frame `frame` (0 the era frame, 1 the western
// frame). Nothing typed is accepted as no date. A text that is no day of the
// calendar is refused with message A ("…の日付が不当です。正しく入力して下さい。");
// an era date that is a day of the calendar but not of its era (the letter of
// its own era combo) with message B ("…の日付が不当です"). Accepted, the focus
// goes on (issue: the validity year box; validity: the tax class); refused,
// it goes to the year box of the frame shown.
DateCheck CheckDate(DocumentDate which, int frame, const DateBoxes& boxes, const QString& eraLetter);
