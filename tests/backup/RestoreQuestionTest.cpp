// The restore screen: its question tells what goes back besides the documents chosen:
// the masters as the backup holds them, when it was made, and how many
// stored documents go with nothing of the backup in their place; キャンセル
// leaves everything as it was.
#include <QFile>
#include <QPushButton>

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
        EXPECT_EQ(box.buttons, vbOKCancel | vbInformation);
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
    };
    const Case cases[] = {
        {"btnAllBack", 0, 2, "見積書Ｎｏ： 1 ～ 3 の全面リストアを実行しますか？",
         "削除されて戻らない見積書：2 件（バックアップ後に作成したものなど）"},
        // A narrower range: the stored documents left out of it go as well.
        {"btnAllBack", 1, 1, "見積書Ｎｏ： 2 ～ 2 の全面リストアを実行しますか？",
         "削除されて戻らない見積書：4 件（バックアップ後に作成したものなど）"},
        {"btnPartBack", 0, 2, "見積書Ｎｏ： 1 ～ 3 の上書き更新を実行しますか？", "削除されて戻らない見積書：0 件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ListIndex(start, c.start);
        ListIndex(end, c.end);
        const QStringList lines = Ask(*form, c.button);
        EXPECT_EQ(lines, (QStringList{"ファイル名：" + file, "バックアップ日時：2034/06/01 14:15", "",
                                      QString::fromUtf8(MastersLine), QString::fromUtf8(c.removed), "",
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
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[3], QString::fromUtf8(MastersLine));
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：0 件"));
    EXPECT_EQ(lines.last(), QStringLiteral("すべて の全面リストアを実行しますか？"));

    Store(working(), QStringLiteral("見積書"), 8, 1, "後");
    Store(working(), QStringLiteral("見積書"), 9, 1, "後");
    Store(working(), QStringLiteral("納品書"), 3, 1, "後");
    const QStringList documents = Documents(working());
    lines = Ask(*form, "btnAllBack");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：3 件（見積書 2 件、納品書 1 件）"));
    lines = Ask(*form, "btnPartBack");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], QStringLiteral("削除されて戻らない文書：0 件"));
    EXPECT_EQ(lines.last(), QStringLiteral("すべて の上書き更新を実行しますか？"));
    EXPECT_EQ(Documents(working()), documents);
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
    for (int digit = 1; digit <= 9; ++digit)
        Store(working(), QStringLiteral("見積書"), digit * 11111, 1, "元",
              QStringLiteral("20%1%1/0%1/2%1").arg(digit));
    const QString file = Backup(QStringLiteral("見積書"), 1, 99999);
    const bool western = UseWesternYear;
    for (bool year : {false, true}) {
        SCOPED_TRACE(year ? "western years" : "era years");
        UseWesternYear = year;
        auto form = OpenOn(QStringLiteral("見積書"), file);
        for (const char* name : {"cmbQvarl_0", "cmbQvarl_1"}) {
            auto* list = Control<QComboBox>(*form, name);
            ASSERT_EQ(list->count(), 9);
            EXPECT_TRUE(list->itemText(0).startsWith(year ? QStringLiteral("No.: 11111 : 発行日 2011/")
                                                          : QStringLiteral("No.: 11111 : 発行日 23/")))
                << list->itemText(0).toStdString();
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(TextAdvance(list->lineEdit()->font(), list->itemText(i)), TextRoom(list->lineEdit()))
                    << name << " " << list->itemText(i).toStdString();
        }
        EXPECT_LE(form->width(), 1024);
        EXPECT_LE(form->height(), 768);
        form->Hide();
        ProcessPending();
    }
    UseWesternYear = western;
}

} // namespace
