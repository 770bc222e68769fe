#pragma once
// What the backup and restore screens share: their colours, the drive list
// that opens the chosen drive, and the two range lists, one entry per stored
// document of the kind with its number as the entry's data.
#include "db/Backup.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"

#include <QComboBox>

// Text colours of the title, the list labels and the status line.
constexpr long TitleGreen = 0x008000;
constexpr long LabelDarkRed = 0x000080;
constexpr long MemoRed = 0x0000C0;

// The folder list moves to the drive chosen in the drive list; a drive that
// cannot be read is said so.
void OpenChosenDrive(const vb::DriveListBox* drives, vb::DirListBox* folders);

// The drive and folder lists read again when the screen is shown: a drive
// put in or a folder made since the last showing is listed. An open folder
// that has gone since moves the folder list to the nearest folder above it
// that is still there (raising its Change).
void RefreshFolderLists(vb::DriveListBox* drives, vb::DirListBox* folders);

#include <vector>

// "No.: " + the number right-aligned in four places (a longer number
// whole) + " : 発行日 " + the issue date in the era or western form, or
// "    /  /  " without one.
QString RangeEntryText(const BackupEntry& entry);

// Empties both lists and gives each the entries, the first chosen in the
// start list and the last in the end list. Returns the count of entries.
int FillRangeLists(const vb::ControlArray<QComboBox>& lists, const std::vector<BackupEntry>& entries);

// The range the two lists choose, from their entries' data; false when a
// list has no chosen entry (none listed, or a text typed over it).
bool ChosenRange(const vb::ControlArray<QComboBox>& lists, long* from, long* to);

// The message of a range without a chosen entry.
void ShowNoRangeChosen();
