// Opening and closing a connection, and the messages a failure gives the
// caller to show.
#include "db/Hannbai.h"
#include "tests/db/DbFixture.h"

using namespace vb;

namespace {

using Connections = DbDrive;

TEST_F(Connections, OpenAndCloseAnExistingFileGiveNoMessage)
{
    copyTemplate();
    ADODB::Connection cn;
    QString failure = "untouched";
    ASSERT_EQ(OpenConnection(cn, "\\QTX\\QUARVEL\\Delbrane.mdb", &failure), 0);
    EXPECT_EQ(cn.State(), ADODB::adStateOpen);
    EXPECT_EQ(CloseConnection(cn, &failure), 0);
    EXPECT_TRUE(cn.isNothing());
    EXPECT_EQ(failure, "untouched");
}

TEST_F(Connections, AMissingFileGivesTheOpenMessageAndALaterCloseFails)
{
    ADODB::Connection cn;
    const QString path = "\\QTX\\QUARVEL\\Nothing.mdb";
    QString failure;
    EXPECT_EQ(OpenConnection(cn, path, &failure), -1);
    EXPECT_TRUE(failure.startsWith(QString::fromUtf8("データベースのオープンエラー：")));
    EXPECT_TRUE(failure.endsWith("\r\n\r\n(" + path + ")")) << failure.toStdString();
    // The cause is told between the two.
    EXPECT_GT(failure.size(), QString::fromUtf8("データベースのオープンエラー：\r\n\r\n()").size() + path.size());
    EXPECT_EQ(DbErrorTitle, QString::fromUtf8("データベース・エラー"));
    // Without a place for the message the result alone tells.
    EXPECT_EQ(OpenConnection(cn, path), -1);

    QString closeFailure;
    EXPECT_EQ(CloseConnection(cn, &closeFailure), -1);
    EXPECT_TRUE(closeFailure.startsWith(QString::fromUtf8("データベースのクローズエラー：")));
    EXPECT_GT(closeFailure.size(), QString::fromUtf8("データベースのクローズエラー：").size());
    EXPECT_FALSE(cn.isNothing());
    // A close of a released connection fails the same way.
    ADODB::Connection released;
    released.setNothing();
    closeFailure.clear();
    EXPECT_EQ(CloseConnection(released, &closeFailure), -1);
    EXPECT_TRUE(closeFailure.startsWith(QString::fromUtf8("データベースのクローズエラー：")));
}

TEST_F(Connections, AFileThatIsNoDatabaseDoesNotOpen)
{
    drive.writeFile("QTX/QUARVEL/Delbrane.mdb", "this is not a database");
    ADODB::Connection cn;
    QString failure;
    EXPECT_EQ(OpenConnection(cn, working(), &failure), -1);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), QByteArray("this is not a database"));
}

} // namespace
