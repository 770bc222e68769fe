// The start-up on the Windows program's working file (a Jet file): converted,
// its original kept, the status line saying so; a damaged one ends the
// start-up with one message and is left as it was.
#include "ShellFixture.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

using namespace vb;

namespace {

QByteArray JetFixture()
{
    QFile f(QStringLiteral(QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ShellTest, AJetWorkingFileIsConvertedAndTheStatusLineSaysSo)
{
    RegisterCompany();
    const QByteArray jet = JetFixture();
    ASSERT_FALSE(jet.isEmpty());
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", jet);
    // Every text the status line shows while the start-up lets events run.
    QStringList status;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        Quarvel* m = Forms::Find<Quarvel>();
        auto* panel = m ? m->findChild<QLabel*>(QStringLiteral("SSPanel4")) : nullptr;
        if (panel && m->Visible() && panel->isVisibleTo(m) && (status.isEmpty() || status.last() != panel->text()))
            status << panel->text();
    });
    sampler.start();
    const auto menu = Start();
    sampler.stop();

    EXPECT_TRUE(status.contains(
        QStringLiteral("Windows 版の見積書データベースを変換しました（元のファイル：Delbrane_jet_20240506-102030.mdb）")))
        << status.join(" | ").toStdString();
    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane_jet_20240506-102030.mdb"), jet);
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_TRUE(menu.Visible());
    // The upgrade added the program's tables; the file's own table and rows
    // came across.
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 0);
    EXPECT_EQ(Rows(QStringLiteral("DateTest")), 6);
    EXPECT_EQ(DaoDb.TableDefs(QStringLiteral("DateTest")).Fields()(QStringLiteral("ShortTextCol")).Size(), 255);
    // The file lacked the tables whose columns the upgrade widens: they came
    // from the template in this release's shape, with nothing to tell.
    EXPECT_EQ(script->boxes().size(), 0) << script->prompts().join(" | ").toStdString();
    EXPECT_EQ(DaoDb.TableDefs(QStringLiteral("工事テーブル")).Fields()(QStringLiteral("工事名")).Size(), 80);
}

TEST_F(ShellTest, ADamagedJetWorkingFileGivesOneMessageAndIsLeftAsItWas)
{
    RegisterCompany();
    const QByteArray jet = JetFixture();
    const QByteArray damaged = jet.left(jet.size() / 2);
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
    const auto menu = Start();

    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(" | ").toStdString();
    const MsgBoxScript::Box& box = script->boxes().first();
    EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
    EXPECT_EQ(box.icon(), vbCritical);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("データベースを準備できません：Windows 版のデータベース（Jet 形式）を変換できません。")))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(drive->path("QTX/QUARVEL/Delbrane.mdb")));
    EXPECT_TRUE(menu->StartupFailed());
    EXPECT_TRUE(Ended());
    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), damaged);
    EXPECT_EQ(QDir(drive->path("QTX/QUARVEL")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb", "REKI_KBN.ini", "ZEIRITU.ini"}));
}
