// What the start-up's look at the working file finds, wherever the file lies:
// the file is read without a lock, so that its path goes to SQLite as a URI.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

#include "db/SqliteFile.h"
#include "tests/db/DbFixture.h"

using namespace vb;

TEST_F(DbDrive, TheWorkingFileIsJudgedInAFolderOfAnyName)
{
    struct Case {
        const char* what;
        std::function<void(const QString& file)> make;
        WorkingFileState state;
    };
    const QString source = templ();
    const Case cases[] = {
        {"the template", [&](const QString& file) { ASSERT_TRUE(QFile::copy(source, file)); },
         WorkingFileState::Usable},
        {"a database of another program",
         [&](const QString& file) {
             ASSERT_TRUE(QFile::copy(source, file));
             DAO::Database db = DAO::OpenDatabase(file);
             QStringList names;
             for (const DAO::TableDef& t : db.TableDefs().items())
                 if (t.Attributes() == 0)
                     names << t.Name();
             for (const QString& name : names)
                 db.Execute("Drop Table " + name);
             db.Execute("CREATE TABLE notes (id LONG, body TEXT(50))");
             db.Close();
         },
         WorkingFileState::Foreign},
        {"the template cut short",
         [&](const QString& file) {
             ASSERT_TRUE(QFile::copy(source, file));
             QFile cut(file);
             ASSERT_TRUE(cut.resize(cut.size() / 2));
         },
         WorkingFileState::Damaged},
    };
    for (const char* folder : {"plain", "with blank", "hash#and?mark", "per%25cent", "日本語の フォルダ"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(folder) + ": " + c.what);
            const QString file = drive.mkdir(QString::fromUtf8(folder)) + "/Delbrane.mdb";
            QFile::remove(file);
            c.make(file);
            const QByteArray before = drive.readFile(QString::fromUtf8(folder) + "/Delbrane.mdb");
            const WorkingFileCheck check = CheckWorkingFile(file);
            EXPECT_EQ(check.state, c.state) << check.cause.toStdString();
            EXPECT_EQ(check.cause.isEmpty(), c.state == WorkingFileState::Usable) << check.cause.toStdString();
            // Nothing is written, nothing left beside it.
            EXPECT_EQ(drive.readFile(QString::fromUtf8(folder) + "/Delbrane.mdb"), before);
            EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Delbrane.mdb"});
        }
    }
}
