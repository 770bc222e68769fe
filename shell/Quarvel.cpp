#include "shell/Quarvel.h"

#include <cerrno>

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSessionManager>

#include "backup/FrmBackUp.h"
#include "backup/FrmRestore.h"
#include "common/CenterForm.h"
#include "common/EraDate.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "db/Backup.h"
#include "db/DocumentDeletion.h"
#include "db/FailureCause.h"
#include "db/FixData.h"
#include "db/Hannbai.h"
#include "db/JetWorkingFile.h"
#include "db/Recovery.h"
#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "db/Upgrade.h"
#include "entry/Quarvelsho.h"
#include "entry/ScreenPrintUser.h"
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "platform/base/FileLock.h"
#include "platform/base/NativePath.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/ini/Profile.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"
#include "search/DataSelect.h"
#include "shell/SetInit.h"
#include "ui_Quarvel.h"

using namespace vb;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Captions of cmdF1 and cmdF2 and their text colour, by the first group's kind.
struct KindButtons {
    const char* f1;
    const char* f2;
    long color;
};
const KindButtons KindButtonTable[] = {
    {"見 積 書 作 成　（F1）", "見 積 書 検 索　（F2）", 0x80},
    {"請 求 書 作 成　（F1）", "請 求 書 検 索　（F2）", 0xFF0000},
    {"支 払 書 作 成　（F1）", "支 払 書 検 索　（F2）", 0x8000},
    {"契 約 書 作 成　（F1）", "契 約 書 検 索　（F2）", 0x8000},
    {"請　書　作　成　（F1）", "請　書　検　索　（F2）", 0x8000},
    {"納 品 書 作 成　（F1）", "納 品 書 検 索　（F2）", 0x8000},
};

void SetPointSize(QWidget* w, double points)
{
    QFont font = w->font();
    font.setPointSizeF(points);
    w->setFont(font);
}

// Why the lock of the working file `file` could not be taken or tested
// (`error`, an errno, about `about`: the working file itself or its lock
// file), naming the folder or file that is at fault.
QString LockFailureCause(const QString& file, int error, const QString& about)
{
    const QString lock = fileops::LockFileOf(file);
    const QString folder = fileops::FolderOf(lock);
    if (about != lock) {
        switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("データベースのファイル %1 を開くことが、このアカウントには許されていません。").arg(about);
        case ENOLCK:
        case EINVAL:
        case EBADF:
        case EOPNOTSUPP:
        case ENOSYS:
            break;
        default:
            return QStringLiteral("データベースのファイル %1 を開けません（エラー番号 %2）。").arg(about).arg(error);
        }
    }
    switch (error) {
    case EACCES:
    case EPERM:
        if (QFileInfo::exists(lock))
            return QStringLiteral("ロック用のファイル %1 を開くことが、このアカウントには許されていません。").arg(lock);
        [[fallthrough]];
    case EROFS:
        return QStringLiteral("フォルダ %1 にロック用のファイルを作れません（読み取り専用か、書き込みが許されていません）。")
            .arg(folder);
    case EISDIR:
    case ELOOP:
        return QStringLiteral("ロック用のファイル %1 の名前が、ファイルでないもの（フォルダかリンク）に使われています。")
            .arg(lock);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダ %1 がありません。").arg(folder);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクがいっぱいで、フォルダ %1 にロック用のファイルを作れません。").arg(folder);
    case ENOLCK:
    case EINVAL:
    case EBADF:
    case EOPNOTSUPP:
    case ENOSYS:
        return QStringLiteral("フォルダ %1 のあるドライブはファイルのロックを扱えません。").arg(folder);
    default:
        return QStringLiteral("フォルダ %1 のロック用のファイルを使えません（エラー番号 %2）。").arg(folder).arg(error);
    }
}

// The era choice file, beside the database.
QString EraChoiceFile()
{
    return AppDrive + QStringLiteral("\\QTX\\QUARVEL\\REKI_KBN.ini");
}

bool startupFailed = false;

// Where a damaged working file was kept, for a message that stops its successor.
QString KeptAsideNote(const QString& kept)
{
    return CrLf + CrLf + QStringLiteral("壊れたデータベースは次の名前で残してあります。") + CrLf + kept;
}

} // namespace

Quarvel::~Quarvel() = default;

bool Quarvel::StartupFailed()
{
    return startupFailed;
}

QString MenuKind(int index)
{
    if (index == 99)
        return AllKinds;
    const QStringList& kinds = schema::DocumentKinds();
    return index >= 0 && index < kinds.size() ? kinds[index] : QString();
}

Quarvel::Quarvel()
    : controls_(std::make_unique<Ui::Quarvel>()), ui(*controls_), Timer1(this, QStringLiteral("Timer1"), 1000)
{
    ui.setupUi(this);
    Option1 = Array<QRadioButton>(QStringLiteral("Option1"));
    Option3 = Array<QRadioButton>(QStringLiteral("Option3"));
    KeyPreview(true);
    BackColor(0xFFFFC0);
    // The buttons and the hint line are set in 15.75 points.
    for (QWidget* w : findChildren<QPushButton*>())
        SetPointSize(w, 15.75);
    SetPointSize(ui.MSGB, 15.75);

    OnClick(ui.cmdF1, &Quarvel::cmdF1_Click);
    OnClick(ui.cmdF2, &Quarvel::cmdF2_Click);
    OnClick(ui.cmdF3, &Quarvel::cmdF3_Click);
    OnClick(ui.cmdF4, &Quarvel::cmdF4_Click);
    OnClick(ui.cmdF5, &Quarvel::cmdF5_Click);
    OnClick(ui.cmdF6, &Quarvel::cmdF6_Click);
    OnClick(ui.cmdF7, &Quarvel::cmdF7_Click);
    OnClick(ui.cmdF08, &Quarvel::cmdF08_Click);
    OnClick(ui.cmdF10, &Quarvel::cmdF10_Click);
    OnClick(ui.cmdF11, &Quarvel::cmdF11_Click);
    OnClick(ui.cmdF12, &Quarvel::cmdF12_Click);
    OnClick(ui.cmdEnd, &Quarvel::cmdEnd_Click);
    OnClick(Option1, &Quarvel::Option1_Click);
    OnClick(Option3, &Quarvel::Option3_Click);
    OnTimer(Timer1, &Quarvel::Timer1_Timer);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Quarvel::SessionEnding);
#endif

    // Until the start-up has ended only the status panel is live.
    ui.Frame0->setEnabled(false);
}

// ---- Start-up ----------------------------------------------------------------

void Quarvel::Form_Load()
{
    startupFailed = false;
    Enabled(false);

    // Every file the program makes is no more open to others than the
    // working file (before there is one, the umask decides).
    const QString workingFile = paths::Resolve(paths::ProgramDrive() + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    fileops::SetAccessModel(workingFile);

    SavePrinterState();
    SelectPrinter(GetPrinterSetting(Printer().DeviceName()), ScreenPrintUser());

    // One copy of the program per working file: a second start on it (or on
    // a link to it, hard or symbolic) ends here, having opened and changed
    // nothing.
    fileops::MkDir(fileops::FolderOf(workingFile));
    int lockError = 0;
    QString lockFault;
    const fileops::LockState lock = fileops::LockFile(workingFile, &lockError, &lockFault);
    if (lock == fileops::LockState::HeldElsewhere) {
        MsgBox(QStringLiteral("このデータベースを使うプログラムが既に起動しています。") + CrLf + CrLf + QStringLiteral("(")
                   + workingFile + QStringLiteral(")") + CrLf + CrLf
                   + QStringLiteral("起動しているプログラムをお使い下さい。こちらは終了します。"),
               vbExclamation);
        return StartupFailure(QString());
    }
    // Whether another copy works on it cannot be told: it may, so nothing is touched.
    if (lock == fileops::LockState::Unavailable) {
        MsgBox(QStringLiteral("このデータベースを使うプログラムが他に起動していないか確かめられません：")
                   + LockFailureCause(workingFile, lockError, lockFault) + CrLf + CrLf + QStringLiteral("(") + workingFile
                   + QStringLiteral(")") + CrLf + CrLf + QStringLiteral("プログラムを終了します。"),
               vbExclamation);
        return StartupFailure(QString());
    }

    NewEraName = QStringLiteral("令和");
    Timer1_Timer();

    Width(ui.SSPanel2, ScaleWidth());
    Width(ui.SSPanel3, ScaleWidth());
    Left(ui.SSPanel1, (ScaleWidth() - Width(ui.SSPanel1)) / 2);
    Left(ui.Frame0, (ScaleWidth() - Width(ui.Frame0)) / 2);
    Left(ui.MSGB, (ScaleWidth() - Width(ui.MSGB)) / 2);
    CenterForm(*this);

    vb::Caption(ui.SSPanel4, QStringLiteral("見積書データベースの準備中です"));
    Show();
    DoEvents();

    // The program's drive: its folder, so that every message names the real file.
    AppDrive = paths::ProgramDrive();
    UseWesternYear = false;
    // The program's own folder holds the era choice and the databases.
    const QString programFolder = AppDrive + QStringLiteral("\\QTX\\QUARVEL");
    if (!fileops::IsDirectory(programFolder))
        fileops::MkDir(programFolder);

    const QString era = GetPrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"),
                                                QStringLiteral("和暦"), 80, EraChoiceFile());
    WritePrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"), era, EraChoiceFile());
    UseWesternYear = era != QStringLiteral("和暦");
    // The date shown before the choice was known follows it now.
    Timer1_Timer();

    DbPath = paths::Resolve(AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    // What saves cut off by the end of an earlier run left behind (a print
    // ended while its PDF was being written, a settings file) is of no use.
    for (const QString& folder : {programFolder, AppDrive + QStringLiteral("\\QTX\\DATA"), paths::PdfFolder()})
        fileops::RemoveLeftoverWork(paths::Resolve(folder));
    QString error;
    // Every save writes beside the working file (its journal, a new copy):
    // a folder that takes no new file is refused before anything is changed.
    if (fileops::IsDirectory(programFolder) && !fileops::CanCreateFilesIn(programFolder))
        return StartupFailure(ReadOnlyFolderCause(paths::Resolve(programFolder)));
    // The templates belong to the installation; put back whichever is missing.
    if (!InstallTemplates(&error))
        return StartupFailure(error);
    if (!fileops::Exists(DbPath) && !PrepareWorkingFile(&error))
        return StartupFailure(error);
    // The start-up writes to the working file, first of all by compacting
    // it; one set read-only is not to be made writable behind the user's back.
    if (fileops::IsReadOnlyFile(DbPath))
        return StartupFailure(ReadOnlyFileCause());
    DoEvents();

    // Looked at before anything opens it to write, so that a damaged file,
    // or one of another program, is kept aside as it was found.
    WorkingFileCheck found = CheckWorkingFile(DbPath);
    if (found.state == WorkingFileState::Unknown && found.journal)
        found = CheckWorkingFileAfterPlayback(DbPath);

    // A working file behind a link is written beside the file it leads to
    // (its journal, the compacted copy): that folder too must take new files,
    // or every save would fail as if the file were read-only.
    const QString linkedFolder = fileops::FolderOf(fileops::LinkedFile(DbPath));
    if (!found.unusable() && !fileops::CanCreateFilesIn(linkedFolder))
        return StartupFailure(ReadOnlyFolderCause(linkedFolder));

    QString conversionFailure;
    StartupStop stop;
    QString keptAs;
    QString carried;
    if (found.unusable() || !PrepareDatabase(&conversionFailure, &stop)) {
        // A damaged working file need not end the program for good: kept
        // aside, it makes way for a new one.
        const NewWorkingFile fresh = OfferNewWorkingFile(stop, found, &keptAs, &carried);
        if (fresh == NewWorkingFile::Declined)
            return StartupFailure(QString());
        if (fresh == NewWorkingFile::NotDamaged || !PrepareDatabase(&conversionFailure, &stop)) {
            // Where the damaged file went is said with what stopped the new one.
            const QString kept = keptAs.isEmpty() ? QString() : KeptAsideNote(keptAs);
            if (!stop.message.isEmpty())
                MsgBox(stop.message + kept, vbCritical, DbErrorTitle);
            return StartupFailure(stop.cause.isEmpty() || !stop.message.isEmpty() ? stop.cause : stop.cause + kept);
        }
    }
    if (!keptAs.isEmpty())
        MsgBox((found.state == WorkingFileState::Foreign ? QStringLiteral("このプログラムのものでないファイルを次の名前で残しました。")
                                                          : QStringLiteral("壊れたデータベースを次の名前で残しました。"))
                   + CrLf + keptAs + CrLf + CrLf + (carried.isEmpty() ? QString() : carried + CrLf + CrLf)
                   + QStringLiteral("新しいデータベースで始めます。バックアップからデータを戻すには、メニューの「リストア」（F11）を使って下さい。"),
               vbInformation, DbErrorTitle);
    if (!conversionFailure.isEmpty())
        MsgBox(QStringLiteral("データベースの形式を新しくできませんでした：") + CrLf + conversionFailure + CrLf + CrLf
                   + QStringLiteral("データは変換前のまま使います。"),
               vbExclamation, QStringLiteral("データベース・エラー"));

    Value(Option1(0), true);
    Value(Option3(99), true);

    Enabled(true);

    const QString company = ReadOwnCompany(QStringLiteral("会社名"), 80);
    DoEvents();
    // A name of blanks only is no registered name either.
    if (Trim(company).isEmpty())
        MsgBox(QStringLiteral("まだ、自社名が登録されていません。") + CrLf + CrLf
                   + QStringLiteral("先ず『初期登録』を行って下さい。"),
               vbInformation, QStringLiteral("初期登録へ"));
}

bool Quarvel::PrepareDatabase(QString* conversionFailure, StartupStop* stop)
{
    conversionFailure->clear();
    *stop = StartupStop();
    const auto stopped = [stop](const QString& cause) {
        stop->cause = cause;
        return false;
    };
    Enabled(false);
    // The Windows program's working file (a Jet file) is converted by the
    // compaction; one that cannot be ends the start-up with one message.
    JetConversion jet;
    const int compacted = CompactDbFile(DbPath, &jet);
    if (!jet.failure.isEmpty())
        return stopped(jet.failure);
    // A compaction that failed may have met damage that the start's look
    // did not (an index that does not match its table): the file is then
    // read whole, and a damaged one goes no further.
    if (compacted != CompactOk) {
        const WorkingFileCheck judged = CheckWorkingFile(DbPath, PageCheck::Whole);
        if (judged.unusable())
            return stopped(judged.cause);
    }
    if (!jet.keptAs.isEmpty())
        vb::Caption(ui.SSPanel4, QStringLiteral("Windows 版の見積書データベースを変換しました（元のファイル：%1）")
                                     .arg(QFileInfo(jet.keptAs).fileName()));
    DoEvents();
    Enabled(true);
    DoEvents();

    const QString dataFolder = AppDrive + QStringLiteral("\\QTX\\DATA");
    if (!fileops::IsDirectory(dataFolder))
        fileops::MkDir(dataFolder);
    DoEvents();

    vb::Caption(ui.SSPanel4, QStringLiteral("見積書データベースのチェック中です"));
    DoEvents();

    // A file whose columns could not be converted stays as it was and the
    // program goes on with it; the user is told which and why once the
    // database is ready (a file that cannot be used at all ends the start-up
    // with its own single message).
    try {
        UpgradeDatabaseFiles(conversionFailure, [] { DoEvents(); });
    } catch (const RuntimeError& e) {
        return stopped(FailureCause(e));
    }

    QString openFailure;
    if (OpenConnection(DbConnection, DbPath, &openFailure) != 0) {
        stop->message = openFailure;
        return false;
    }
    DoEvents();
    try {
        FixDocumentData(DbConnection);
        DoEvents();
        LookupDb = DAO::DBEngine.Workspaces(0).OpenDatabase(DbPath);
    } catch (const RuntimeError& e) {
        return stopped(FailureCause(e));
    }

    vb::Caption(ui.SSPanel4, QStringLiteral("見積書データベースのチェックが完了しました"));
    DoEvents();
    ui.SSPanel4->setVisible(false);
    ui.Frame0->setEnabled(true);

    try {
        DaoDb = DAO::DBEngine.Workspaces(0).OpenDatabase(DbPath);
    } catch (const RuntimeError& e) {
        return stopped(FailureCause(e));
    }
    DoEvents();
    return true;
}

Quarvel::NewWorkingFile Quarvel::OfferNewWorkingFile(const StartupStop& stop, const WorkingFileCheck& found,
                                                     QString* keptAs, QString* carried)
{
    CloseDatabases();
    // Found before anything opened it, the file is as it was; after a
    // failed preparation it is looked at now.
    const bool before = found.unusable();
    const WorkingFileCheck check = before ? found : CheckWorkingFile(DbPath, PageCheck::Whole);
    if (!check.unusable())
        return NewWorkingFile::NotDamaged;
    const bool foreign = check.state == WorkingFileState::Foreign;
    QString stopped = QStringLiteral("データベースを準備できません：") + check.cause;
    if (!before)
        stopped = stop.message.isEmpty() ? QStringLiteral("データベースを準備できません：") + stop.cause : stop.message;
    // A journal beside the file was played back into it when it was opened:
    // the file is no longer quite as it was found.
    const QString unchanged = !(before ? found.playedBack : found.journal)
        ? (foreign ? QStringLiteral("このファイルは変更しません。") : QStringLiteral("壊れたファイルは変更しません。"))
        : QStringLiteral("ファイルは、中断された書き込みをその記録（ジャーナル）から戻した後のものです。これ以上は変更しません。");
    const int answer =
        MsgBox(stopped + CrLf + CrLf + QStringLiteral("(") + DbPath + QStringLiteral(")") + CrLf + CrLf
                   + (foreign ? QStringLiteral("このファイルを別の名前で残して、新しいデータベースで始めますか？")
                              : QStringLiteral("壊れたファイルを別の名前で残して、読み取れる行を新しいデータベースに移して始めますか？"))
                   + CrLf + QStringLiteral("（") + unchanged
                   + QStringLiteral("バックアップは、メニューの「リストア」（F11）で戻せます。）") + CrLf + CrLf
                   + QStringLiteral("「いいえ」を選ぶと、プログラムを終了します。"),
               vbYesNo + vbCritical, DbErrorTitle);
    if (answer != vbYes)
        return NewWorkingFile::Declined;
    *keptAs = KeepDamagedFileAside(DbPath, foreign ? QStringLiteral("foreign") : QStringLiteral("damaged"));
    QString error;
    if (keptAs->isEmpty()) {
        const int cause = errno;
        MsgBox(FailureMessage(foreign ? QStringLiteral("このファイルを別の名前で残せませんでした。ファイルはそのままです。")
                                      : QStringLiteral("壊れたファイルを別の名前で残せませんでした。ファイルはそのままです。"),
                              KeepAsideFailureCause(DbPath, cause))
                   + CrLf + CrLf + QStringLiteral("(") + DbPath + QStringLiteral(")") + CrLf + CrLf
                   + QStringLiteral("プログラムを終了します。"),
               vbCritical, DbErrorTitle);
        return NewWorkingFile::Declined;
    }
    if (!PrepareWorkingFile(&error, *keptAs)) {
        MsgBox(QStringLiteral("データベースを準備できません：") + error + KeptAsideNote(*keptAs) + CrLf + CrLf
                   + QStringLiteral("プログラムを終了します。"),
               vbCritical, DbErrorTitle);
        return NewWorkingFile::Declined;
    }
    // What SQLite can still read of a damaged file goes into the new one;
    // the kept file is only read.
    if (!foreign)
        *carried = RecoveryReport(CarryOverReadableRows(*keptAs, DbPath));
    // The start-up shows its progress again.
    ui.SSPanel4->setVisible(true);
    ui.Frame0->setEnabled(false);
    vb::Caption(ui.SSPanel4, QStringLiteral("見積書データベースの準備中です"));
    DoEvents();
    return NewWorkingFile::Made;
}

void Quarvel::StartupFailure(const QString& cause)
{
    startupFailed = true;
    if (!cause.isEmpty())
        MsgBox(QStringLiteral("データベースを準備できません：") + cause + CrLf + CrLf + QStringLiteral("(")
                   + paths::Resolve(DbPath) + QStringLiteral(")") + CrLf + CrLf
                   + QStringLiteral("プログラムを終了します。"),
               vbCritical, QStringLiteral("データベース・エラー"));
    shuttingDown_ = true;
    RestorePrinterState(ScreenPrintUser());
    CloseDatabases();
    Hide();
    End();
}

// ---- Activation, keys, option groups ---------------------------------------

void Quarvel::Form_Activate()
{
    for (int index : Option1.Indexes())
        if (Value(Option1(index)))
            CreateKind = MenuKind(index);
    DocKind = CreateKind;
    DocNo = 0;
}

void Quarvel::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    LastFormName = Name();
    if (KeyCode == vbKeyReturn)
        return;
    switch (KeyCode) {
    case vbKeyF1: cmdF1_Click(); break;
    case vbKeyF2: cmdF2_Click(); break;
    case vbKeyF3: cmdF3_Click(); break;
    case vbKeyF4: cmdF4_Click(); break;
    case vbKeyF5: cmdF5_Click(); break;
    case vbKeyF6: cmdF6_Click(); break;
    case vbKeyF7: cmdF7_Click(); break;
    case vbKeyF8: cmdF08_Click(); break;
    case vbKeyF10: cmdF10_Click(); break;
    case vbKeyF11: cmdF11_Click(); break;
    case vbKeyF12: cmdF12_Click(); break;
    case vbKeyEscape: cmdEnd_Click(); break;
    case vbKeyTab: DoEvents(); break;
    default: break;
    }
    if (KeyCode != vbKeyTab)
        KeyCode = 0;
    DoEvents();
    OpenedForRepair = false;
}

void Quarvel::Option1_Click(int Index)
{
    const KindButtons& b = KindButtonTable[Index];
    vb::Caption(ui.cmdF1, QString::fromUtf8(b.f1));
    vb::Caption(ui.cmdF2, QString::fromUtf8(b.f2));
    ForeColor(ui.cmdF1, b.color);
    ForeColor(ui.cmdF2, b.color);
    CreateKind = MenuKind(Index);
    DoEvents();
}

void Quarvel::Option3_Click(int Index)
{
    BackupKind = MenuKind(Index);
}

void Quarvel::ReadBackupKind()
{
    BackupKind.clear();
    for (int index : Option3.Indexes())
        if (Value(Option3(index)))
            BackupKind = MenuKind(index);
}

// ---- Opening the other screens -----------------------------------------------

void Quarvel::SetMenuButtonsEnabled(bool enabled)
{
    for (QWidget* b : {ui.cmdF1, ui.cmdF2, ui.cmdF3, ui.cmdF4, ui.cmdF5, ui.cmdF6, ui.cmdF10, ui.cmdF11,
                       ui.cmdF12, ui.cmdEnd})
        b->setEnabled(enabled);
}

void Quarvel::DisableMenuButtons()
{
    SetMenuButtonsEnabled(false);
}

void Quarvel::EnableMenuButtons()
{
    SetMenuButtonsEnabled(true);
}

// The hand-overs between the screens begin here, and there are four of them:
//  1. the menu to the entry screen or the search screen (ShowDocumentForm),
//     the kind in DocKind;
//  2. the search screen to the entry screen (DataSelect::scmREPAIR_Click): the
//     chosen number in DocNo, its customer and job in SelDoc…, AutoLoad,
//     RepairFlag and OpenedForRepair; the search screen shows again when the
//     entry screen hides;
//  3. the search screen to the view screen (DataSelect::scmPRINT_Click): the
//     number in DocNo, and back likewise;
//  4. the kind menu of the entry or view screen to the search screen for
//     another kind (ShowKindSearch, search/KindMenu.h), which shows the menu
//     itself when it ends.
// What they hand over lies in the module variables of common/Module1.h; the
// other screens the menu opens (ShowToolForm) hand nothing back.
void Quarvel::ShowDocumentForm(const FormHandle& form)
{
    DisableMenuButtons();
    Hide();
    form.Show(vbModal);
    DoEvents();
    // The entry screen may have handed over to the search screen, which
    // shows the menu itself when it ends.
    const DataSelect* search = Forms::Find<DataSelect>();
    if (!(search && search->Visible()))
        Show();
    EnableMenuButtons();
}

void Quarvel::ShowToolForm(const FormHandle& form)
{
    DisableMenuButtons();
    Hide();
    form.Show(vbModal);
    DoEvents();
    Show();
    EnableMenuButtons();
}

void Quarvel::cmdF1_Click()
{
    // A document of another kind never takes the place of the entry
    // screen's edits not registered yet without a question.
    if (!Quarvelsho::SettleEditsOfEntryScreen(CreateKind))
        return;
    DocKind = CreateKind;
    ShowDocumentForm(Forms::Get<Quarvelsho>());
}

void Quarvel::cmdF2_Click()
{
    DocKind = CreateKind;
    ShowDocumentForm(Forms::Get<DataSelect>());
}

void Quarvel::cmdF3_Click()
{
    ShowToolForm(Forms::Get<SETKYK>());
}

void Quarvel::cmdF4_Click()
{
    // The item master fills its unit list itself at every showing.
    ShowToolForm(Forms::Get<SETTEK>());
}

void Quarvel::cmdF5_Click()
{
    ShowToolForm(Forms::Get<SETTAN>());
}

void Quarvel::cmdF6_Click()
{
    ShowToolForm(Forms::Get<SETBIK>());
}

void Quarvel::cmdF7_Click()
{
    ShowToolForm(Forms::Get<SetInit>());
}

void Quarvel::cmdF08_Click()
{
    ShowToolForm(Forms::Get<SETKoji>());
}

void Quarvel::cmdF10_Click()
{
    ReadBackupKind();
    DocKind = BackupKind;
    ShowToolForm(Forms::Get<FrmBackUp>());
}

void Quarvel::cmdF11_Click()
{
    ReadBackupKind();
    DocKind = BackupKind;
    ShowToolForm(Forms::Get<FrmRestore>());
}

// ---- Bulk erase ------------------------------------------------------------------

void Quarvel::cmdF12_Click()
{
    ReadBackupKind();
    DocKind = BackupKind;
    if (MsgBox(DocKind + QStringLiteral("データを一括消去しますか？"),
               vbOKCancel + vbInformation + vbDefaultButton2,
               DocKind + QStringLiteral("一括消去の確認"))
        == vbOK) {
        if (DocKind != AllKinds) {
            DataAllDelete_Qvarl();
        } else {
            for (const QString& kind : schema::DocumentKinds()) {
                DocKind = kind;
                DataAllDelete_Qvarl();
            }
        }
    }
    Value(Option3(0), true);
    DoEvents();
}

void Quarvel::DataAllDelete_Qvarl()
{
    QString failure;
    DoEvents();
    // Both tables of the kind are emptied together or not at all.
    if (!EraseAllDocuments(DbConnection, DocKind, &failure)) {
        MsgBox(FailureMessage(DocKind + QStringLiteral("データは一括消去できません。"), failure), vbCritical,
               QStringLiteral("削除エラー"));
        return;
    }
    DoEvents();
    MsgBox(QStringLiteral("データ一括消去が、正常に終了しました。"), vbOKOnly, DocKind + QStringLiteral("一括消去の終了"));
}

// ---- Clock ---------------------------------------------------------------------

void Quarvel::Timer1_Timer()
{
    const QString format = UseWesternYear ? QStringLiteral("yyyy年m月d日(aaa)") : QStringLiteral("ggge年m月d日(aaa)");
    const Variant today = Date();
    QString date = FormatDateEra(today, format).toString();
    // Only a date of the new era may still come out as 平成; a real 平成
    // date keeps its era.
    if (DateDiff(QStringLiteral("d"), DateSerial(2019, 5, 1), today) >= 0)
        date.replace(QStringLiteral("平成"), NewEraName);
    vb::Caption(ui.lblDate, date);
    vb::Caption(ui.lblTime, Format(Now(), QStringLiteral("AM/PM  h:mm:ss")));
}

// ---- Shutdown --------------------------------------------------------------------

void Quarvel::CloseDatabases()
{
    QString failure;
    if (!DbConnection.isNothing() && DbConnection.State() == ADODB::adStateOpen
        && CloseConnection(DbConnection, &failure) != 0)
        MsgBox(failure, vbCritical, DbErrorTitle);
    for (DAO::Database* db : {&LookupDb, &DaoDb}) {
        if (!db->isNothing() && db->isOpen())
            db->Close();
        db->setNothing();
    }
}

void Quarvel::cmdEnd_Click()
{
    // Edits of the entry screen not registered yet are asked about first;
    // Cancel keeps the program running with them.
    if (!Quarvelsho::SettleEditsOfEntryScreen())
        return;
    shuttingDown_ = true;
    ui.cmdF1->setEnabled(false);
    ui.cmdF2->setEnabled(false);
    ui.cmdEnd->setEnabled(false);
    RestorePrinterState(ScreenPrintUser());
    CloseDatabases();
    DoEvents();
    Hide();
    DoEvents();
    End();
}

void Quarvel::SessionEnding(QSessionManager& manager)
{
    if (!Quarvelsho::EditsUnregistered() && !MasterListForm::TypedSlotShown())
        return;
    if (!manager.allowsInteraction()) {
        // A forced end: the edits are kept the safest way there is without
        // a question. A message the registration cannot help showing (the
        // database refused) leaves the session to go on.
        RaiseEvent(this, [] {
            MasterListForm::RegisterTypedSlotsUnasked();
            Quarvelsho::RegisterEditsOfEntryScreenUnasked();
        });
        return;
    }
    // The question is a command of its own, and the session manager waits
    // here until it has its answer.
    struct Answer {
        bool settled = false;
        bool finished = false;
    };
    // Finished however the command ends, an error or the program's end
    // included.
    struct Finish {
        Answer& answer;
        ~Finish() { answer.finished = true; }
    };
    const auto answer = std::make_shared<Answer>();
    RaiseEvent(this, [answer] {
        const Finish finish{*answer};
        // The master on the screen first, then the entry screen behind it.
        answer->settled = MasterListForm::SettleTypedSlotsShown() && Quarvelsho::SettleEditsOfEntryScreen();
    });
    while (!answer->finished && !Ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (answer->settled)
        manager.release();
    else
        manager.cancel();
}

void Quarvel::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing the window ends the program as 終了 does, printer and
    // database included.
    if (UnloadMode == vbFormControlMenu && !shuttingDown_) {
        Cancel = 1;
        if (ui.Frame0->isEnabled())
            cmdEnd_Click();
    }
}
