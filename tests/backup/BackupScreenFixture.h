#pragma once
// The backup and restore screens driven as a user drives them: controls
// found by name, clicks, a file clicked in the file list, a folder opened.
#include "tests/backup/BackupFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "common/Module1.h"
#include "platform/forms/FileLists.h"
#include "tests/support/ShownWidth.h"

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
    // Documents of the kind numbered with every digit, 11111 to 99999, issued
    // on dates of every digit: the widest entries a range list shows.
    void StoreEntriesOfEveryDigit(const QString& kind)
    {
        for (int digit = 1; digit <= 9; ++digit)
            Store(working(), kind, digit * 11111, 1, "元", QStringLiteral("20%1%1/0%1/2%1").arg(digit));
    }
    // Both range lists of the form hold those nine entries, each shown whole
    // in its box, the dates in the year form UseWesternYear gives.
    static void ExpectRangeEntriesShownWhole(const vb::Form& form)
    {
        for (const char* name : {"cmbQvarl_0", "cmbQvarl_1"}) {
            auto* list = Control<QComboBox>(form, name);
            ASSERT_EQ(list->count(), 9);
            EXPECT_TRUE(list->itemText(0).startsWith(UseWesternYear ? QStringLiteral("No.: 11111 : 発行日 2011/")
                                                                    : QStringLiteral("No.: 11111 : 発行日 23/")))
                << list->itemText(0).toStdString();
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(TextAdvance(list->lineEdit()->font(), list->itemText(i)), TextRoom(list->lineEdit()))
                    << name << " " << list->itemText(i).toStdString();
        }
        EXPECT_LE(form.width(), 1024);
        EXPECT_LE(form.height(), 768);
    }
    // Opens the folder in the screen's folder list.
    static void OpenFolder(const vb::Form& form, const QString& path)
    {
        Control<vb::DirListBox>(form, "Dir1")->Path(path);
        vb::ProcessPending();
    }
};

