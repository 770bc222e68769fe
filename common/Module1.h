#pragma once
// Module1: the program's module-level variables, shared by every form.
//
// The database handles (DbConnection, LookupDb, DaoDb, KojiDb, WorkRecordset)
// live with the database module (db/Hannbai.h) and the profile-read buffer
// (IniBuffer, IniBufferSize, IniLength) with the settings files; everything
// else that forms hand to each other is here.
#include "platform/base/Variant.h"

#include <QString>

#include <array>

// --- program drive and files ------------------------------------------------
// The program's drive: the first two characters of the program's folder.
extern QString& AppDrive;
// AppDrive & "\QTX\QUARVEL\Delbrane.mdb", the working database.
extern QString& DbPath;

// --- dates ------------------------------------------------------------------
// True when dates are shown and entered with western years.
extern bool& UseWesternYear;
// The era that follows 平成 ("令和"), set at start-up.
extern QString& NewEraName;

// --- kinds and the document handed between screens -------------------------
// The kind of the main menu's create-and-search group.
extern QString& CreateKind;
// The kind of the main menu's backup group, or "すべて".
extern QString& BackupKind;
// The kind handed to the screen about to be shown.
extern QString& DocKind;
// The number of the document handed from screen to screen, 0 for none.
extern long& DocNo;
// The number the search screen's open and list commands took from its box.
extern long& InputDocNo;
// The hand-over flags of the search screen.
extern bool& AutoLoad;
extern bool& RepairFlag;
extern bool& OpenedForRepair;
// Customer and job of the document handed to the entry screen.
extern QString& SelDocTokuiNo;
extern QString& SelDocTokuiName;
extern QString& SelDocKojiNo;
extern QString& SelDocKojiName;

// The name of the form activated last.
extern QString& LastFormName;
// "SELECT", "CANCEL" or "RETURN": how the remark pick list ended.
extern QString& ReturnCode;

// --- dates of the open document ----------------------------------------------
extern QString& IssueDate;
extern QString& IssueDateEra;
extern QString& ValidDate;
extern QString& ValidDateEra;

// --- the document and its lines on the entry screen --------------------------
// The number proposed for a new document: the highest stored one plus one.
extern long& NextDocNo;
// Detail rows of the document opened last.
extern long& DetailCount;
// Capacity of the line buffer: ten pages of 20 lines.
extern long& MaxLines;
// The last used line of the buffer.
extern long& LineCount;
// The current row of the page shown, its index plus 1.
extern long& PageRow;
// The code cell that the entry screen's activation returns the focus to.
extern long& CodeCellIndex;
// A code cell's text as it was when the cell got the focus.
extern QString& SavedCodeText;

// --- choices of the pick lists (0 = nothing chosen) -------------------------
extern long& SelTokuiNo;
extern QString& SelTokuiName;
extern long& SelKojiNo;
extern QString& SelKojiName;
extern long& SelTekiyoCode;
extern QString& SelTekiyoText;
extern bool& GoToBikou;

// --- remarks of the open document -------------------------------------------
// The remark row the remark pick list writes (row index of the screen).
extern long& BikouRowIndex;
// Remark k at index k - 1 (indexes 0 to 5).
extern std::array<long, 6>& BikouNo;
extern std::array<QString, 6>& BikouText;

// --- master forms -----------------------------------------------------------
// The code of the slot the last 登録 or 消去 of a master form worked on.
extern long& MasterSaveCode;
// Counts the writes of the master forms and of the import into the master
// tables: a screen that keeps copies of them reads them again when it changed.
extern long& MasterWrites;

// Every module variable back to its value at program start, for a test
// that starts the program afresh in the same process.
void ResetModuleVariables();
