#pragma once
// The backup and restore screens driven as a user drives them: controls
// found by name, clicks, a file clicked in the file list, a folder opened.
#include "tests/backup/BackupFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "platform/forms/FileLists.h"

class BackupScreenTest : public BackupTest {
protected:
    template <class T>
    static T* Control(const QWidget& form, const char* name)
    {
        T* c = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void Click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        vb::ProcessPending();
    }
    // Clicks the file of that name in a file list.
    static void ClickFile(vb::FileListBox* list, const QString& name)
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        vb::ProcessPending();
    }
    static QStringList Entries(QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    // Opens the folder in the screen's folder list.
    static void OpenFolder(const vb::Form& form, const QString& path)
    {
        Control<vb::DirListBox>(form, "Dir1")->Path(path);
        vb::ProcessPending();
    }
};

