// The entry screen's writes on a disk that is full when they commit: each is
// told with its own message and the cause, nothing of it lands, and the
// screen goes on (the same write lands once there is room).
#include "tests/entry/EntryCommandsFixture.h"
#include "tests/support/FullDisk.h"

#include <QFile>

#include <functional>

#include "platform/base/Log.h"
#include "platform/db/Transaction.h"

using namespace vb;

TEST_F(EntryCommandsTest, EveryWriteRefusedAtItsCommitIsToldAndTheScreenGoesOn)
{
    Store(12, 3);
    Quarvelsho& f = OpenForCorrection(12);
    // Line 2 becomes 諸経費.
    EnterCode(f, 1, QStringLiteral("12"));
    struct Case {
        const char* what;
        std::function<void()> run;
        QString message;
        QString title;
    };
    const Case cases[] = {
        {"登録", [&] { ClickAnswering(Button(f, "cmdSet"), {}); }, QStringLiteral("見積書を保存できませんでした。"),
         QStringLiteral("データベース・エラー")},
        {"印刷", [&] { ClickAnswering(Button(f, "cmdPrint"), {vbYes}); },
         QStringLiteral("明細データの一時退避処理に失敗しましたので、印刷を中止します。"), QStringLiteral("明細退避エラー")},
        {"No削除", [&] { ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK}); },
         QStringLiteral("この見積書Noのデータは削除できません。"), QStringLiteral("削除エラー")},
        {"一括消去",
         [&] {
             NewScript();
             script->answer(vbOK);
             RaiseEvent(&f, [&f] { f.AllDelete_Click(); });
             ProcessPending();
         },
         QStringLiteral("見積書データは一括消去できません。"), QStringLiteral("削除エラー")},
    };
    const int jobs = PrintJobs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")));
            c.run();
            EXPECT_GT(full.refused(), 0);
        }
        const QString expected = c.message + "\r\n\r\nディスクの空き容量が足りません。";
        ASSERT_TRUE(script->prompts().contains(expected)) << script->prompts().join('|').toStdString();
        const auto& box = script->boxes()[script->prompts().indexOf(expected)];
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.icon(), vbCritical);
        EXPECT_FALSE(Ended());
        EXPECT_EQ(FileInTransaction(), QString());
        // The stored document is as it was; the edits stay on screen.
        EXPECT_EQ(Header(QStringLiteral("得意先名")), QStringLiteral("山田建設"));
        EXPECT_EQ(LineRows(), 3);
        EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("足場 2"));
        EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("諸経費"));
        EXPECT_TRUE(f.Visible());
    }
    EXPECT_EQ(PrintJobs(), jobs);
    // What SQLite said is in the log, not in a box.
    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("database or disk is full"));
    for (const QString& prompt : script->prompts())
        EXPECT_FALSE(prompt.contains("disk is full")) << prompt.toStdString();

    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("諸経費"));
}
