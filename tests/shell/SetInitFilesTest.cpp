// The files the initial registration writes: on a full disk the message
// names the file that could not be written and the lack of space, and
// nothing is lost; the printer choice's file keeps its mode, owner, group
// and link.
#include "ShellFixture.h"

#include "platform/ini/Profile.h"
#include "print/PrinterSetting.h"
#include "shell/SetInit.h"
#include "tests/support/SmallDisk.h"

#include <QComboBox>
#include <QLineEdit>

#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

TEST_F(ShellTest, RegistrationOnAFullDiskNamesTheFileAndTheLackOfSpace)
{
    struct Case {
        const char* full;   // the folder whose disk is full, on the drive
        bool settingsStore; // the settings store's folder instead
        const char* named;  // the file the message names, in that folder
    };
    const Case cases[] = {
        {"QTX/DATA", false, "TAVIK.INI"},
        {"QTX/QUARVEL", false, "ZEIRITU.ini"},
        {"", true, "settings.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        TearDown();
        SetUp();
        drive->mkdir("QTX/DATA");
        drive->mkdir("QTX/QUARVEL");
        WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("元の名前"));
        WriteTaxRate(QStringLiteral("8.00"));
        ASSERT_TRUE(SavePrinterSetting(QStringLiteral("Office Laser")));
        const QString folder = c.settingsStore ? QFileInfo(PrinterSettingFile()).path() : drive->path(c.full);
        const QString file = folder + "/" + c.named;
        SetInit& form = *Forms::Get<SetInit>();
        form.Show();
        ProcessPending();

        const SmallDisk disk(folder);
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk can be mounted here: " << disk.why().toStdString();
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ASSERT_FALSE(before.isEmpty());
        Text(Control<QLineEdit>(form, "txtKykNa"), QStringLiteral("山田建設"));
        Text(Control<QLineEdit>(form, "TxtSyohiZeiritu"), QStringLiteral("10"));
        Text(Control<QComboBox>(form, "CmbPrinter"), QStringLiteral("Plotter"));
        Press(form, Qt::Key_F9);

        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("設定ファイルに書き込めませんでした。\n") + file
                                                 + QStringLiteral("\r\n\r\nディスクの空き容量が足りません。"));
        EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly + vbExclamation);
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(Text(Control<QLineEdit>(form, "txtKykNa")), QStringLiteral("山田建設"));
        // The file that could not be written is as it was, with no copy left beside it.
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{".filler", QString::fromUtf8(c.named)}));
        EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Office Laser"));
    }
}

TEST_F(ShellTest, ThePrinterChoiceKeepsItsFilesModeOwnerAndGroupAndItsLink)
{
    const bool root = ::geteuid() == 0;
    drive->mkdir("QTX/DATA");
    drive->mkdir("QTX/QUARVEL");
    WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("山田建設"));
    ASSERT_TRUE(SavePrinterSetting(QStringLiteral("Office Laser")));
    // The store's file is a link to a file elsewhere, open to its owner and
    // a group alone.
    const QString store = PrinterSettingFile();
    const QString real = drive->mkdir("shared") + "/printer.ini";
    ASSERT_TRUE(QFile::rename(store, real));
    ASSERT_TRUE(QFile::link(real, store));
    const gid_t group = root ? 12345 : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(real).constData(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);

    SetInit& form = *Forms::Get<SetInit>();
    form.Show();
    ProcessPending();
    Text(Control<QComboBox>(form, "CmbPrinter"), QStringLiteral("Plotter"));
    Press(form, Qt::Key_F9);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_FALSE(form.Visible());

    EXPECT_EQ(QFileInfo(store).symLinkTarget(), real);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(GetPrinterSetting(QString()), QStringLiteral("Plotter"));
    EXPECT_EQ(QDir(QFileInfo(real).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"printer.ini"});
}
