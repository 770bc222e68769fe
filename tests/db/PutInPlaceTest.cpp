// Every file the program puts in place by rename reaches the disk first: the
// templates and the settings files.
#include "db/Upgrade.h"
#include "tests/db/DbFixture.h"
#include "tests/support/FlushLog.h"

#include <QDir>

#include "platform/base/SaveFile.h"
#include "platform/ini/Profile.h"
#include "platform/ini/Settings.h"

using namespace vb;

namespace {

class PutInPlace : public DbDrive {};

} // namespace

TEST_F(PutInPlace, TemplatesAndSettingsFiles)
{
    const QString folder = drive.path("QTX/QUARVEL");
    struct Case {
        const char* what;
        std::function<void()> write;
        QString target;
        QString folder;
    };
    const QString configFolder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/QUARVEL";
    const Case cases[] = {
        {"template",
         [&] {
             QFile::remove(templ());
             QString error;
             ASSERT_TRUE(InstallTemplates(&error)) << error.toStdString();
         },
         templ(), folder},
        {"profile file",
         [] { WritePrivateProfileString("見積書", "暦区分", "和暦", "\\QTX\\QUARVEL\\REKI_KBN.ini"); },
         file("REKI_KBN.ini"), folder},
        {"settings store", [] { SaveSetting("QUARVEL", "プリンタ", "印刷用ドライバ名", "PDF"); },
         configFolder + "/settings.ini", configFolder},
    };
    for (const Case& c : cases) {
        FlushLog log;
        c.write();
        EXPECT_TRUE(QFileInfo(c.target).isFile()) << c.what;
        // The new file before the rename (under its working name, except for
        // the settings store, which flushes its own), the folder after it.
        ASSERT_FALSE(log.paths.isEmpty()) << c.what;
        EXPECT_EQ(log.paths.last(), c.folder) << c.what;
        if (log.paths.size() > 1)
            EXPECT_TRUE(log.paths.first().startsWith(c.folder + "/." + QFileInfo(c.target).fileName() + ".quarvel-work."))
                << c.what << " " << log.paths.first().toStdString();
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files | QDir::Hidden).filter("-work.").size(), 0) << c.what;
    }
}
