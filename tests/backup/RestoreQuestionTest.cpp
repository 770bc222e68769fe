// The restore screen: its question tells what goes back besides the documents chosen:
// the masters as the backup holds them, when it was made, how many stored
// documents go with nothing of the backup in their place and how many the
// backup's replace; キャンセル leaves everything as it was.
#include <QFile>
#include <QPushButton>

#include <array>

#include "backup/FrmRestore.h"
#include "platform/forms/Controls.h"
#include "shell/Fonts.h"
#include "tests/backup/BackupScreenFixture.h"
#include "tests/support/ShownWidth.h"

using namespace vb;

namespace {

class RestoreQuestionTest : public BackupScreenTest {
protected:
    // The restore screen for `kind` on the folder of the backups.
    FormRef<FrmRestore> OpenOn(const QString& kind)
    {
        DocKind = kind;
        auto form = Forms::Get<FrmRestore>();
        form->Show();
        ProcessPending();
        OpenFolder(*form, folder);
        return form;
    }
    // The same with the backup file chosen.
    FormRef<FrmRestore> OpenOn(const QString& kind, const QString& file)
    {
        auto form = OpenOn(kind);
        ClickFile(Control<FileListBox>(*form, "File1"), QFileInfo(file).fileName());
        return form;
    }
    // The question's lines, asked by the button and answered with キャンセル.
    QStringList Ask(const Form& form, const char* button)
    {
        const qsizetype before = script->boxes().size();
        script->answer(vbCancel);
        Click(Control<QPushButton>(form, button));
        EXPECT_EQ(script->boxes().size(), before + 1);
        const auto& box = script->boxes().last();
        EXPECT_EQ(box.title, QStringLiteral("実行の確認"));
        EXPECT_EQ(box.buttons, vbOKCancel | vbInformation | vbDefaultButton2);
        return box.prompt.split(QStringLiteral("\r\n"));
    }
    static constexpr const char* MastersLine = "得意先・件名・摘要・単位・備考の登録は、このバックアップの内容に置き換"
                                               "わります（バックアップ後の登録・変更は消えます）。";
};

TEST_F(RestoreQuestionTest, QuestionNamesTheMastersTheBackupsDateAndTheDocumentsThatGo)
{
    for (long n : {1, 2, 3})
        Store(working(), QStringLiteral("見積書"), n, 1, "元");
    const QString file = Backup(QStringLiteral("見積書"), 999, 999);
    // Made after the backup: two estimates, an item and a customer.
    for (long n : {4, 5})
        Store(working(), QStringLiteral("見積書"), n, 1, "後");
    Raw(working(), "UPDATE 摘要テーブル SET 摘要 = '新しい品目' WHERE コード = 5;"
                   "UPDATE 取引先テーブル SET 会社名 = '新しい得意先' WHERE 会社コード = 5;");
    const QStringList documents = Documents(working());
    const QStringList masters = Masters(working());

    auto form = OpenOn(QStringLiteral("見積書"), file);
    auto* start = Control<QComboBox>(*form, "cmbQvarl_0");
    auto* end = Control<QComboBox>(*form, "cmbQvarl_1");
    struct Case {
        const char* button;
        int start, end;
        const char* range;
        const char* removed;
        const char* replaced;
    };
    const Case cases[] = {
        {"btnAllBack", 0, 2, "見積書Ｎｏ： 1 ～ 3 の全面リストアを実行しますか？",
         "削除されて戻らない見積書：2 件（バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：3 件（バックアップ後の変更は消えます）"},
        // A narrower range: the stored documents left out of it go as well,
        // those the backup holds (1, 3) and those made since (4, 5).
        {"btnAllBack", 1, 1, "見積書Ｎｏ： 2 ～ 2 の全面リストアを実行しますか？",
         "削除されて戻らない見積書：4 件（指定範囲外のすべてと、バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：1 件（バックアップ後の変更は消えます）"},
        {"btnPartBack", 0, 2, "見積書Ｎｏ： 1 ～ 3 の上書き更新を実行しますか？", "削除されて戻らない見積書：0 件",
         "バックアップの内容に置き換わる見積書：3 件（バックアップ後の変更は消えます）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ListIndex(start, c.start);
        ListIndex(end, c.end);
        const QStringList lines = Ask(*form, c.button);
        EXPECT_EQ(lines, (QStringList{"ファイル名：" + file, "バックアップ日時：2034/06/01 14:15", "",
                                      QString::fromUtf8(MastersLine), QString::fromUtf8(c.removed),
                                      QString::fromUtf8(c.replaced), "",
                                      QString::fromUtf8(c.range)}));
        EXPECT_TRUE(form->Visible());
    }
    EXPECT_EQ(Documents(working()), documents);
    EXPECT_EQ(Masters(working()), masters);

    // The count says what the restore then does.
    ListIndex(start, 0);
    ListIndex(end, 2);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
    EXPECT_EQ(One(working(), "SELECT group_concat(見積書Ｎｏ) FROM (SELECT 見積書Ｎｏ FROM 見積書テーブル ORDER BY 1)"),
              "1,2,3");
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 摘要テーブル WHERE 摘要 = '新しい品目'"), "0");
}

TEST_F(RestoreQuestionTest, QuestionOfAllKindsCountsEachKindAndSaysNoneWhereNoneGo)
{
    Store(working(), QStringLiteral("請書"), 1, 1, "元");
    const QString file = Backup(AllKinds, 0, 0);
    auto form = OpenOn(AllKinds, file);
    QStringList lines = Ask(*form, "btnAllBack");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], QString::fromUtf8(MastersLine));
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：0 件"));
    EXPECT_EQ(lines[5], QStringLiteral("バックアップの内容に置き換わる文書：1 件（請書 1 件）"));
    EXPECT_EQ(lines.last(), QStringLiteral("すべて の全面リストアを実行しますか？"));

    Store(working(), QStringLiteral("見積書"), 8, 1, "後");
    Store(working(), QStringLiteral("見積書"), 9, 1, "後");
    Store(working(), QStringLiteral("納品書"), 3, 1, "後");
    const QStringList documents = Documents(working());
    lines = Ask(*form, "btnAllBack");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：3 件（見積書 2 件、納品書 1 件）"));
    lines = Ask(*form, "btnPartBack");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：0 件"));
    EXPECT_EQ(lines.last(), QStringLiteral("すべて の上書き更新を実行しますか？"));
    EXPECT_EQ(Documents(working()), documents);
}

// The question's counts against what the restore then does, document by
// document, for both buttons, ranges of one kind and all kinds. Since the
// backup: a document deleted and made again under a number the backup holds
// (2), documents made (4, 6, 7) and deleted (3, 5); the backup holds the
// lines of 6 without their header.
TEST_F(RestoreQuestionTest, QuestionCountsWhatTheRestoreRemovesReplacesAndKeeps)
{
    const QString estimate = QStringLiteral("見積書");
    const QString delivery = QStringLiteral("納品書");
    for (long n : {1, 2, 3, 5})
        Store(working(), estimate, n, 2, "元");
    Store(working(), delivery, 1, 1, "元");
    const QString file = Backup(AllKinds, 0, 0);
    Raw(file, "INSERT INTO 見積明細(見積書Ｎｏ,明細行,摘要) VALUES (6,1,'行だけ')");
    const std::vector<long> estimates = {1, 2, 4, 6, 7};
    const std::vector<long> deliveries = {1, 2};
    // The stored documents as they stand before each restore, every row
    // written since the backup ("今").
    const auto storeSince = [&] {
        for (const QString& kind : {estimate, delivery})
            Raw(working(), "DELETE FROM " + schema::HeaderTable(kind) + ";DELETE FROM " + schema::DetailTable(kind));
        for (long n : estimates)
            Store(working(), estimate, n, 2, "今");
        for (long n : deliveries)
            Store(working(), delivery, n, 1, "今");
    };
    // Removed, replaced and kept among the stored documents: the header
    // gone; a row of the backup's in their place; every row as it stood.
    using Counts = std::array<long, 3>;
    const auto done = [&](const QString& kind, const std::vector<long>& numbers, int lines) {
        Counts counts{};
        for (long number : numbers) {
            const QString n = QString::number(number);
            const QString header = "FROM " + schema::HeaderTable(kind) + " WHERE " + schema::NumberColumn(kind) + " = " + n;
            const QString detail = "FROM " + schema::DetailTable(kind) + " WHERE " + schema::NumberColumn(kind) + " = " + n;
            if (One(working(), "SELECT count(*) " + header) == "0")
                ++counts[0];
            else if (One(working(), "SELECT count(*) " + header + " AND 得意先名 = '今'") == "1"
                     && One(working(), "SELECT count(*) " + detail) == QString::number(lines)
                     && One(working(), "SELECT count(*) " + detail + " AND 摘要 LIKE '今 %'") == QString::number(lines))
                ++counts[2];
            else
                ++counts[1];
        }
        return counts;
    };
    struct Case {
        const char* kind;
        const char* button;
        int start, end; // entries of the range lists: 1, 2, 3, 5
        const char* removed;
        const char* replaced;
        Counts estimates, deliveries;
    };
    const Case cases[] = {
        {"見積書", "btnAllBack", 0, 3, "削除されて戻らない見積書：3 件（バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：2 件（バックアップ後の変更は消えます）", {3, 2, 0}, {0, 0, 2}},
        {"見積書", "btnAllBack", 1, 2, "削除されて戻らない見積書：4 件（指定範囲外のすべてと、バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：1 件（バックアップ後の変更は消えます）", {4, 1, 0}, {0, 0, 2}},
        {"見積書", "btnPartBack", 0, 3, "削除されて戻らない見積書：1 件（バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：2 件（バックアップ後の変更は消えます）", {1, 2, 2}, {0, 0, 2}},
        {"見積書", "btnPartBack", 2, 3, "削除されて戻らない見積書：1 件（バックアップ後に作成したものなど）",
         "バックアップの内容に置き換わる見積書：0 件", {1, 0, 4}, {0, 0, 2}},
        {"すべて", "btnAllBack", -1, -1, "削除されて戻らない文書：4 件（見積書 3 件、納品書 1 件）",
         "バックアップの内容に置き換わる文書：3 件（見積書 2 件、納品書 1 件）", {3, 2, 0}, {1, 1, 0}},
        // The new 2 gives way to the backup's 2; the lines of 6 to the
        // backup's lines under the stored header.
        {"すべて", "btnPartBack", -1, -1, "削除されて戻らない文書：0 件",
         "バックアップの内容に置き換わる文書：4 件（見積書 3 件、納品書 1 件）", {0, 3, 2}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.button + " " + std::to_string(c.start) + "-" + std::to_string(c.end));
        storeSince();
        auto form = OpenOn(QString::fromUtf8(c.kind), file);
        if (c.start >= 0) {
            ListIndex(Control<QComboBox>(*form, "cmbQvarl_0"), c.start);
            ListIndex(Control<QComboBox>(*form, "cmbQvarl_1"), c.end);
        }
        const qsizetype before = script->boxes().size();
        script->answer(vbOK);
        Click(Control<QPushButton>(*form, c.button));
        ASSERT_EQ(script->boxes().size(), before + 2);
        const QStringList lines = script->boxes()[before].prompt.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines[3], QString::fromUtf8(MastersLine));
        EXPECT_EQ(lines[4], QString::fromUtf8(c.removed));
        EXPECT_EQ(lines[5], QString::fromUtf8(c.replaced));
        EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
        EXPECT_EQ(done(estimate, estimates, 2), c.estimates);
        EXPECT_EQ(done(delivery, deliveries, 1), c.deliveries);
    }
}

// A backup whose header rows include one without a number (as an old file
// may hold): the stored documents it lacks are counted as removed, as the
// restore of all kinds then removes them.
TEST_F(RestoreQuestionTest, DocumentWithoutANumberInTheBackupLeavesTheCountsTrue)
{
    for (long n : {1, 2})
        Store(working(), QStringLiteral("見積書"), n, 1, "元");
    const QString file = Backup(AllKinds, 0, 0);
    Raw(file, "INSERT INTO 見積書テーブル(見積書Ｎｏ,得意先名) VALUES (NULL,'番号なし')");
    Store(working(), QStringLiteral("見積書"), 3, 1, "後");

    auto form = OpenOn(AllKinds, file);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    ASSERT_EQ(script->boxes().size(), 2);
    const QStringList lines = script->boxes()[0].prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：1 件（見積書 1 件）"));
    EXPECT_EQ(lines[5], QStringLiteral("バックアップの内容に置き換わる文書：2 件（見積書 2 件）"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = 3"), "0");
    EXPECT_EQ(One(working(), "SELECT group_concat(見積書Ｎｏ) FROM (SELECT 見積書Ｎｏ FROM 見積書テーブル "
                             "WHERE 見積書Ｎｏ IS NOT NULL ORDER BY 1)"),
              "1,2");
}

// The names the program gives its backups, of every digit (the widest among
// them), in a folder of more of them than the list shows at once.
TEST_F(RestoreQuestionTest, FileListShowsEveryBackupNameWhole)
{
    SubstituteJapaneseFonts();
    QStringList names;
    for (char digit = '0'; digit <= '9'; ++digit) {
        names << "Delbrane" + QString(14, QLatin1Char(digit)) + ".mdb";
        QFile file(folder + "/" + names.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto form = OpenOn(QStringLiteral("見積書"));
    auto* files = Control<FileListBox>(*form, "File1");
    ASSERT_EQ(files->count(), names.size());
    for (const QString& name : names)
        EXPECT_LE(TextAdvance(files->font(), name), TextRoom(files)) << name.toStdString();
    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 768);
}

// The range lists show their entries whole, numbers and issue dates of
// every digit, in era years and in western years, on the smallest screen.
TEST_F(RestoreQuestionTest, RangeListsShowEveryEntryWholeInEitherYearMode)
{
    SubstituteJapaneseFonts();
    StoreEntriesOfEveryDigit(QStringLiteral("見積書"));
    const QString file = Backup(QStringLiteral("見積書"), 1, 99999);
    const bool western = UseWesternYear;
    for (bool year : {false, true}) {
        SCOPED_TRACE(year ? "western years" : "era years");
        UseWesternYear = year;
        auto form = OpenOn(QStringLiteral("見積書"), file);
        ExpectRangeEntriesShownWhole(*form);
        form->Hide();
        ProcessPending();
    }
    UseWesternYear = western;
}

} // namespace
