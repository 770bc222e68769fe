/*
 * Holds the program's shared variables in one file-local object and exposes each through a global
 * reference of the same name. Code using a name reads and writes the object's member directly, so
 * a change is seen at once everywhere. ResetModuleVariables restores the start values of them all
 * in a single assignment.
 */
#include "common/Module1.h"

namespace {

// The module variables and their values at program start.
struct ModuleVariables {
    // The initialisers in this struct are also the values a reset restores; strings without one
    // start empty. A new variable needs a member here and a reference below.
    QString AppDrive;
    QString DbPath;

    bool UseWesternYear = false;
    QString NewEraName;

    QString CreateKind;
    QString BackupKind;
    QString DocKind;
    long DocNo = 0;
    long InputDocNo = 0;
    bool AutoLoad = false;
    bool RepairFlag = false;
    bool OpenedForRepair = false;
    QString SelDocTokuiNo;
    QString SelDocTokuiName;
    QString SelDocKojiNo;
    QString SelDocKojiName;

    QString LastFormName;
    QString ReturnCode;

    QString IssueDate;
    QString IssueDateEra;
    QString ValidDate;
    QString ValidDateEra;

    long NextDocNo = 0;
    long DetailCount = 0;
    // LineBuffer sizes itself by its own constant of the same name, so changing this variable does
    // not change how many lines that buffer holds.
    long MaxLines = 200;
    long LineCount = 0;
    long PageRow = 0;
    long CodeCellIndex = 0;
    QString SavedCodeText;

    long SelTokuiNo = 0;
    QString SelTokuiName;
    long SelKojiNo = 0;
    QString SelKojiName;
    long SelTekiyoCode = 0;
    QString SelTekiyoText;
    bool GoToBikou = false;

    long BikouRowIndex = 0;
    // Six elements, so valid indexes are 0 to 5; the braces set every number to 0.
    std::array<long, 6> BikouNo{};
    std::array<QString, 6> BikouText{};

    long MasterSaveCode = 0;
    long MasterWrites = 0;
};

// The only instance; it must stand before the references that bind to its members.
ModuleVariables moduleVariables;

} // namespace

// From here on each reference is bound once, for the whole run, and takes no copy.
QString& AppDrive = moduleVariables.AppDrive;
QString& DbPath = moduleVariables.DbPath;
bool& UseWesternYear = moduleVariables.UseWesternYear;
QString& NewEraName = moduleVariables.NewEraName;
QString& CreateKind = moduleVariables.CreateKind;
QString& BackupKind = moduleVariables.BackupKind;
QString& DocKind = moduleVariables.DocKind;
long& DocNo = moduleVariables.DocNo;
long& InputDocNo = moduleVariables.InputDocNo;
bool& AutoLoad = moduleVariables.AutoLoad;
bool& RepairFlag = moduleVariables.RepairFlag;
bool& OpenedForRepair = moduleVariables.OpenedForRepair;
QString& SelDocTokuiNo = moduleVariables.SelDocTokuiNo;
QString& SelDocTokuiName = moduleVariables.SelDocTokuiName;
QString& SelDocKojiNo = moduleVariables.SelDocKojiNo;
QString& SelDocKojiName = moduleVariables.SelDocKojiName;
QString& LastFormName = moduleVariables.LastFormName;
QString& ReturnCode = moduleVariables.ReturnCode;
QString& IssueDate = moduleVariables.IssueDate;
QString& IssueDateEra = moduleVariables.IssueDateEra;
QString& ValidDate = moduleVariables.ValidDate;
QString& ValidDateEra = moduleVariables.ValidDateEra;
long& NextDocNo = moduleVariables.NextDocNo;
long& DetailCount = moduleVariables.DetailCount;
long& MaxLines = moduleVariables.MaxLines;
long& LineCount = moduleVariables.LineCount;
long& PageRow = moduleVariables.PageRow;
long& CodeCellIndex = moduleVariables.CodeCellIndex;
QString& SavedCodeText = moduleVariables.SavedCodeText;
long& SelTokuiNo = moduleVariables.SelTokuiNo;
QString& SelTokuiName = moduleVariables.SelTokuiName;
long& SelKojiNo = moduleVariables.SelKojiNo;
QString& SelKojiName = moduleVariables.SelKojiName;
long& SelTekiyoCode = moduleVariables.SelTekiyoCode;
QString& SelTekiyoText = moduleVariables.SelTekiyoText;
bool& GoToBikou = moduleVariables.GoToBikou;
long& BikouRowIndex = moduleVariables.BikouRowIndex;
std::array<long, 6>& BikouNo = moduleVariables.BikouNo;
std::array<QString, 6>& BikouText = moduleVariables.BikouText;
long& MasterSaveCode = moduleVariables.MasterSaveCode;
long& MasterWrites = moduleVariables.MasterWrites;

// Assigns new contents to the same object instead of replacing it, so the references and any
// pointers to its members stay valid. Afterwards MaxLines is 200 again, the other numbers are 0,
// the flags false and the strings empty.
void ResetModuleVariables() { moduleVariables = ModuleVariables{}; }
