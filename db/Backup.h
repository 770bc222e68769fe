#pragma once
// Backup files: the five master tables and the documents of a kind in a
// number range (or of all six kinds) copied into a new file made from the
// backup template, and their restore into the working database. Values go
// from table to table inside the database, never through statement text.
#include "platform/db/Ado.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The range 999 to 999 stands for every document of the kind.
constexpr long AllDocumentsBound = 999;
// The kind word of a backup or restore of all six kinds.
inline const QString AllKinds = QStringLiteral("すべて");

// Shows a progress text ("工事テーブルのバック・アップ中・・・").
using BackupProgress = std::function<void(const QString& text)>;

// "Delbrane" + yyyyMMddHHmmss + ".mdb" in `folder` (a native path).
QString BackupFileName(const QString& folder, const QDateTime& when);

// Makes the backup file `fileName` (a native path) from the backup template
// `templatePath` and the working database open on `working`: the documents
// of `kind` numbered from `from` to `to` (every one of them for 999 to 999;
// all six kinds, whole, for "すべて"), then the five master tables. The
// file is written beside its name and put in place only when it is whole;
// on failure no file of the backup's name is left, the working database is
// untouched, and false comes back with the reason in *failure.
bool MakeBackupFile(vb::ADODB::Connection& working, const QString& templatePath, const QString& kind, long from,
                    long to, const QString& fileName, QString* failure, const BackupProgress& progress = {});

// The name a backup is written under until it is whole, beside its own:
// "~" + its file name + ".part" (SQLite's journal adds "-journal").
QString UnfinishedBackupPath(const QString& fileName);
// Removes from `folder` what backups that never ended (killed, or stopped by
// a power cut) left there: their files under the unfinished name and the
// journals of those files. A file that a backup of another program is
// writing still is left alone.
void RemoveUnfinishedBackups(const QString& folder);

// 全面置き換え (every stored document of the kind removed first) or 上書き更新
// (only what the restored documents replace).
enum RestoreMode : int { RestoreReplaceAll = 0, RestoreOverwrite = 1 };

// True for the working database and its two templates, which are never a
// restore's source.
bool IsProgramDatabase(const QString& path);

// One entry of a range list: a header row of a backup file.
struct BackupEntry {
    long number = 0;
    QString issueDate; // 日付 as stored, "" for none
};
// The header rows of `kind` in the backup file, by ascending number. Raises
// the database's error when the file or its table cannot be read.
std::vector<BackupEntry> BackupEntries(const QString& path, const QString& kind);
// The same, read through an open connection (the working database's).
std::vector<BackupEntry> BackupEntries(vb::ADODB::Connection& cn, const QString& kind);

// Restores from the backup file `path` into the working database open on
// `working`: the documents of `kind` from `from` to `to` (999 to 999 every
// one; "すべて" all six kinds whole), then the five master tables with the
// long job names and the fixed customer and job slots, then the data
// fix-ups, all in one transaction. The file is checked to be a backup first;
// a Jet file is read through a converted copy that is removed afterwards
// and is never written. False with the reason in *failure, the working
// database then exactly as it was.
bool RestoreBackupFile(vb::ADODB::Connection& working, const QString& path, const QString& kind, long from, long to,
                       RestoreMode mode, QString* failure, const BackupProgress& progress = {});

// What a restore does to the stored documents (header rows) of one kind:
// those it removes with no document of the backup in their place, those
// whose rows the backup's document of the same number replaces, and those
// it leaves as they are.
struct RestoreEffect {
    QString kind;
    long removed = 0;
    long replaced = 0;
    long kept = 0;
};
// What RestoreBackupFile with the same arguments would do, kind by kind,
// counted by the very conditions the restore deletes and copies by; nothing
// is written. False with the reason in *failure when the file cannot be
// read as a backup.
bool RestoreEffects(vb::ADODB::Connection& working, const QString& path, const QString& kind, long from, long to,
                    RestoreMode mode, std::vector<RestoreEffect>* effects, QString* failure = nullptr);

// "(" and "（" become "（", ")" and "）" become "）"; every other character
// stays.
QString FullWidthParens(const QString& text);
// A job name longer than 19 characters, as the restore stores it: its
// parentheses made full-width, then cut after the last whole character
// that fits the job name's 80 columns.
QString RestoredLongJobName(const QString& name);
