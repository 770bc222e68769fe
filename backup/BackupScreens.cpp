/*
 * Fills the number range and folder lists of the backup and restore screens and reads the choices
 * back. Each entry's text is for the reader, while its item data carries the document number;
 * ChosenRange takes the range from that data, so the text is not parsed. The folder functions
 * catch a RuntimeError and turn it into a message or an unchanged list.
 */
#include "backup/BackupScreens.h"

#include "common/DocumentDates.h"
#include "common/Module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"

#include <QDir>
#include <QFileInfo>

using namespace vb;

QString RangeEntryText(const BackupEntry& entry)
{
    const QString pattern = UseWesternYear ? QStringLiteral("yyyy/mm/dd") : QStringLiteral("ee/mm/dd");
    // Number 12 becomes two spaces and 12, as wide as 1234.
    return "No.: " + QString::number(entry.number).rightJustified(4, ' ') + " : 発行日 "
           + ShownDate(entry.issueDate, pattern, QStringLiteral("    /  /  "));
}

int FillRangeLists(const ControlArray<QComboBox>& lists, const std::vector<BackupEntry>& entries)
{
    for (int i = 0; i <= 1; ++i) {
        Clear(lists(i));
        int at = 0;
        for (const BackupEntry& entry : entries) {
            AddItem(lists(i), RangeEntryText(entry));
            ItemData(lists(i), at++, entry.number);
        }
    }
    const int count = static_cast<int>(entries.size());
    if (count > 0) {
        ListIndex(lists(0), 0);
        // With five entries the lists stand on 0 and 4, so the untouched range covers them all.
        ListIndex(lists(1), count - 1);
    }
    return count;
}

// On false neither from nor to is written, so the caller's values stay.
bool ChosenRange(const ControlArray<QComboBox>& lists, long* from, long* to)
{
    const int start = ListIndex(lists(0));
    const int end = ListIndex(lists(1));
    // A text typed over the entry leaves no entry chosen.
    if (start < 0 || end < 0 || lists(0)->currentText() != lists(0)->itemText(start)
        || lists(1)->currentText() != lists(1)->itemText(end))
        return false;
    *from = ItemData(lists(0), start);
    *to = ItemData(lists(1), end);
    return true;
}

void ShowNoRangeChosen()
{
    MsgBox(QStringLiteral("開始と終了の番号を一覧から選択して下さい。"), vbOKOnly | vbExclamation,
           QStringLiteral("範囲の確認"));
}

void OpenChosenDrive(const DriveListBox* drives, DirListBox* folders)
{
    try {
        folders->Path(drives->Drive());
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("ドライブを読めません。\r\n\r\n") + e.text(), vbOKOnly | vbExclamation,
               QStringLiteral("ドライブの確認"));
    }
}

void RefreshFolderLists(DriveListBox* drives, DirListBox* folders)
{
    drives->Refresh();
    QString open = folders->Path();
    // With /a/b/c and /a/b both gone, open becomes /a/b and then rests on /a.
    while (!QFileInfo(open).isDir()) {
        const QString above = QFileInfo(open).absolutePath();
        // The root is its own parent: without this test a missing root would loop forever.
        if (above == open)
            break;
        open = above;
    }
    try {
        if (open != folders->Path())
            folders->Path(open);
        else
            folders->Refresh();
    } catch (const RuntimeError&) {
        // Nothing above it is left to open: the list stays as it was.
    }
}
