#pragma once
// What the program tells the platform about itself at start: its title, the
// environment variable naming its drive, and its folders on that drive.
#include <QString>

namespace vb {

struct ProgramIdentity {
    // App.Title: the title of message boxes that name none.
    QString title;
    // The environment variable that names the program's drive; without it
    // (or when it is empty) the drive is the user's home folder.
    QString driveVariable;
    // The program's own folder (App.Path), a path on its drive ("\DIR\SUB").
    QString programFolder;
    // The folder the built-in PDF printer writes its files into, a path on
    // the program's drive.
    QString pdfFolder;
    // The mark in the names of the program's own work and lock files
    // (".<file>.<mark>-work.<pid>-<n>", ".<file>.<mark>-lock"), which no
    // user's file carries; without it, the title in small letters.
    QString fileMark;
};

// Given by the program first thing at start (and by every test program's
// main), before any other part of the platform runs.
void SetProgramIdentity(const ProgramIdentity& identity);
// The identity given; the program stops with a message when none was given.
const ProgramIdentity& Identity();
// The identity's file mark, or its title in small letters when it gives none.
QString FileMark();

} // namespace vb
