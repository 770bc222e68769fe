#pragma once
// A working file of the Windows program (a Jet file) turned into this
// program's file by the start-up's compaction, its original kept beside it.
#include <QDateTime>
#include <QString>

// What the compaction did with a working file of the Windows program.
struct JetConversion {
    QString keptAs;   // the original Jet file's new path, once converted
    QString failure;  // why it could not be converted ("" when it was)
};

// True when the file at a path (Windows-style or native) is a Jet file.
bool IsJetWorkingFile(const QString& path);

// The name a working file `file` (a native path) is kept aside under, with
// the word `why`: "Delbrane_jet_20261212-141530.mdb" beside it for
// "Delbrane.mdb" converted from Jet at that time; "_2", "_3" ... follow the
// time when the name is taken.
QString KeptAsideName(const QString& file, const QString& why, const QDateTime& when);
// The name the original Jet file of `file` is kept under (why "jet").
QString KeptJetName(const QString& file, const QDateTime& when);

// Converts the Jet file `file` (a native path) through the compaction engine
// into `copyName`, keeps the original under KeptJetName and puts the copy in
// its place. Returns a CompactResult code. On failure the file is as it was,
// no new file is left and outcome->failure says why.
int ConvertJetWorkingFile(const QString& file, const QString& copyName, JetConversion* outcome);
