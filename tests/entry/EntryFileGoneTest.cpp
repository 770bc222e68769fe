// The entry screen's 登録 when the working file's folder was made read-only
// under the running program, or another file was moved onto the working
// file's name (as a synchronising tool does): each is told as what it is,
// never as a read-only file, and the file at the name stays as it is.
#include "tests/entry/EntryCommandsFixture.h"
#include "tests/support/UnwritableFolder.h"

#include <cstdio>

#include <QFile>

using namespace vb;

TEST_F(EntryCommandsTest, ASaveInAFolderMadeReadOnlyOrOnAReplacedFileIsToldAsSuch)
{
    Store(12, 3);
    Quarvelsho& f = OpenForCorrection(12);
    EnterCode(f, 1, QStringLiteral("12"));
    const QString folder = drive->path(QStringLiteral("QTX/QUARVEL"));
    const QString working = folder + QStringLiteral("/Delbrane.mdb");
    const QString failed = QStringLiteral("見積書を保存できませんでした。\r\n\r\n");
    {
        const UnwritableFolder shut(folder);
        ASSERT_TRUE(shut.made());
        ClickAnswering(Button(f, "cmdSet"), {});
    }
    EXPECT_EQ(script->prompts(),
              QStringList(failed + QStringLiteral("フォルダ ") + folder
                          + QStringLiteral(" に書き込めません（読み取り専用か、書き込みが許されていません）。")));
    EXPECT_TRUE(f.Visible());

    // A copy of the file moved onto its name.
    ASSERT_TRUE(QFile::copy(working, folder + QStringLiteral("/synced.mdb")));
    ASSERT_EQ(::rename(QFile::encodeName(folder + QStringLiteral("/synced.mdb")).constData(),
                       QFile::encodeName(working).constData()),
              0);
    const QByteArray synced = drive->readFile(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"));
    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(script->prompts(),
              QStringList(failed
                          + QStringLiteral("プログラムを起動した後で、データベースのファイルが別のファイルに置き換えられました。"
                                           "このままでは保存できません。プログラムを終了して、起動し直して下さい。")));
    EXPECT_EQ(drive->readFile(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")), synced);
    EXPECT_TRUE(f.Visible());
}
