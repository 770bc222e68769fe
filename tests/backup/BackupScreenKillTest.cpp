// Kills while the real backup and restore screens run their commands: the
// backup file chosen in the lists, 全面置き換え, 上書き更新 or 実行 clicked
// and the question answered, over and over in a child.
#include "backup/FrmBackUp.h"
#include "backup/FrmRestore.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/MsgBox.h"
#include "tests/backup/BackupKillFixture.h"

#include <QPushButton>
#include <QTest>

using namespace backupkill;
using namespace vb;

namespace {

class BackupScreenKill : public BackupKill {
protected:
    void SetUp() override
    {
        BackupKill::SetUp();
        script = std::make_unique<MsgBoxScript>();
    }
    void TearDown() override
    {
        vb::ResetRuntime();
        script.reset();
        BackupKill::TearDown();
    }
    std::string Suite() const override { return "BackupScreenKill"; }

    template <class T>
    static T* Control(const QWidget& form, const char* name)
    {
        T* c = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The button clicked and its question answered OK.
    void ClickAnsweringOk(QPushButton* button) const
    {
        script->answer(vbOK);
        QTest::mouseClick(button, Qt::LeftButton);
        ProcessPending();
    }

    // The restore screen shown with the backup of version `mark` clicked in
    // its file list.
    void ChooseBackup(FrmRestore& form, const QString& mark) const
    {
        form.Show();
        ProcessPending();
        Control<DirListBox>(form, "Dir1")->Path(drive->root());
        ProcessPending();
        auto* files = Control<FileListBox>(form, "File1");
        const QList<QListWidgetItem*> found = files->findItems("Delbrane" + mark + ".mdb", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
        ProcessPending();
    }

    // Restores of the other version's backup with the restore screen's
    // button `button`.
    void ScreenRestoreRounds(const char* button)
    {
        if (!IsChild())
            MakeVersions();
        DocKind = Estimate;
        auto form = Forms::Get<FrmRestore>();
        for (int round = 0; round < Rounds(); ++round) {
            const QString mark = Version(Working()) == "VA" ? "VB" : "VA";
            ChooseBackup(*form, mark);
            auto* run = Control<QPushButton>(*form, button);
            ASSERT_TRUE(run->isEnabled());
            SayReady();
            ClickAnsweringOk(run);
            if (IsChild())
                continue;
            EXPECT_FALSE(form->Visible());
            EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
            EXPECT_EQ(Version(Working()), mark);
        }
    }

    std::unique_ptr<MsgBoxScript> script;
};

// --- the rounds, on their own or in a child ------------------------------------------

TEST_F(BackupScreenKill, ReplaceRounds)
{
    ScreenRestoreRounds("btnAllBack");
}

TEST_F(BackupScreenKill, OverwriteRounds)
{
    ScreenRestoreRounds("btnPartBack");
}

// 実行 on the backup screen into the folder, one name a second.
TEST_F(BackupScreenKill, BackupRounds)
{
    vb::SetClock({});
    DocKind = Estimate;
    auto form = Forms::Get<FrmBackUp>();
    for (int round = 0; round < Rounds(); ++round) {
        form->Show();
        ProcessPending();
        Control<DirListBox>(*form, "Dir1")->Path(folder);
        ProcessPending();
        SayReady();
        ClickAnsweringOk(Control<QPushButton>(*form, "btnSet"));
        if (IsChild())
            continue;
        EXPECT_FALSE(form->Visible());
        ASSERT_GE(script->boxes().size(), 2);
        EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("バック・アップが終了しました"));
        const QString file = script->boxes()[script->boxes().size() - 2].prompt.section(QStringLiteral("ファイル名："), 1);
        EXPECT_EQ(Version(file), "VA") << file.toStdString();
    }
}

// --- the kills ---------------------------------------------------------------------

TEST_F(BackupScreenKill, KilledWhileRestoringOnTheScreen)
{
    MakeVersions();
    KillsWhileRestoring("ReplaceRounds", "restore screen, 全面置き換え");
    KillsWhileRestoring("OverwriteRounds", "restore screen, 上書き更新");
}

TEST_F(BackupScreenKill, KilledWhileBackingUpOnTheScreen)
{
    KillsWhileBackingUp("BackupRounds", "backup screen");
}

} // namespace
