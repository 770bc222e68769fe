// A program folder in which no file can be made is refused at the start,
// naming the folder, before any file is changed.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "ShellFixture.h"
#include "tests/support/UnwritableFolder.h"

using namespace vb;

namespace {

// Every file below a folder with its bytes.
QMap<QString, QByteArray> FilesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        files.insert(it.filePath(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// The one message of a start refused because `folder` takes no new file.
void ExpectRefusalNaming(const MsgBoxScript& boxes, const QString& folder)
{
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
    const MsgBoxScript::Box& box = boxes.boxes().first();
    EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
    EXPECT_EQ(box.icon(), vbCritical);
    EXPECT_EQ(box.buttonSet(), vbOKOnly);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("データベースを準備できません：フォルダ ") + folder +
                                      " に書き込めません"))
        << box.prompt.toStdString();
}

} // namespace

TEST_F(ShellTest, AProgramFolderThatTakesNoNewFileIsRefusedAndNothingChanges)
{
    UsedWorkingFile();
    const QString folder = drive->path("QTX/QUARVEL");
    // The work files of a save go beside the working file: without the
    // templates, and with them.
    for (const bool templates : {true, false}) {
        SCOPED_TRACE(templates ? "templates there" : "templates missing");
        if (!templates)
            for (const char* name : {"DelbraneORG.mdb", "DelbraneORGB.mdb"})
                QFile::remove(folder + "/" + QString::fromLatin1(name));
        const QMap<QString, QByteArray> before = FilesBelow(drive->root());
        MsgBoxScript boxes;
        {
            const UnwritableFolder locked(folder);
            if (!locked.made())
                GTEST_SKIP() << "no way to make a folder unwritable for this account here";
            const auto menu = Start();
            ExpectRefusalNaming(boxes, folder);
            EXPECT_TRUE(menu->StartupFailed());
            EXPECT_TRUE(Ended());
        }
        EXPECT_EQ(FilesBelow(drive->root()), before);
        ResetRuntime();
        CloseHandles();
    }
    // Writable again, the folder starts as before.
    MsgBoxScript boxes;
    const auto menu = Start();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
}

TEST_F(ShellTest, ADamagedFileThatCannotBeKeptAsideIsToldWithItsCauseAndFolder)
{
    QByteArray damaged = UsedWorkingFile();
    damaged.truncate(damaged.size() / 2);
    // The working file links into a shared folder that takes no new file.
    const QString target = drive->writeFile("shared/Delbrane.mdb", damaged);
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    QFile::remove(working);
    ASSERT_TRUE(QFile::link(target, working));
    const QString shared = drive->path("shared");
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    {
        const UnwritableFolder locked(shared);
        if (!locked.made())
            GTEST_SKIP() << "no way to make a folder unwritable for this account here";
        const auto menu = Start();
        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
        const QString told = boxes.boxes()[1].prompt;
        EXPECT_TRUE(told.startsWith(QStringLiteral("壊れたファイルを別の名前で残せませんでした。ファイルはそのままです。")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("フォルダ ") + shared + QStringLiteral(" に書き込めません")))
            << told.toStdString();
        EXPECT_TRUE(menu->StartupFailed());
    }
    EXPECT_EQ(drive->readFile("shared/Delbrane.mdb"), damaged);
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"Delbrane.mdb"});
}

TEST_F(ShellTest, AWorkingFileLinkedIntoAFolderThatTakesNoNewFileIsRefusedAndNothingChanges)
{
    const QByteArray sound = UsedWorkingFile();
    // The working file links into a shared folder in which its journal and
    // its compacted copy could not be made.
    const QString target = drive->writeFile("shared/Delbrane.mdb", sound);
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    QFile::remove(working);
    ASSERT_TRUE(QFile::link(target, working));
    const QString shared = drive->path("shared");
    const QMap<QString, QByteArray> before = FilesBelow(drive->root());
    MsgBoxScript boxes;
    {
        const UnwritableFolder locked(shared);
        if (!locked.made())
            GTEST_SKIP() << "no way to make a folder unwritable for this account here";
        const auto menu = Start();
        ExpectRefusalNaming(boxes, shared);
        EXPECT_TRUE(menu->StartupFailed());
        EXPECT_TRUE(Ended());
    }
    EXPECT_EQ(FilesBelow(drive->root()), before);
    EXPECT_TRUE(QFileInfo(working).isSymLink());
}
