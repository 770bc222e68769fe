// A backup holds the working file's documents: it is no more open to other
// accounts than the working file, from the moment it is made to its end.
#include "backup/FrmBackUp.h"
#include "tests/backup/BackupScreenFixture.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace vb;

namespace {

struct Attributes {
    mode_t mode = 0;
    gid_t group = 0;
    QString file;
};

// Looks at the files a backup is writing into whenever the screen paints its
// progress text, that is between the steps of the backup.
class WorkWatcher : public QObject {
public:
    explicit WorkWatcher(QString folder) : folder_(std::move(folder)) {}
    std::vector<Attributes> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QString& name : QDir(folder_).entryList({"~Delbrane*"}, QDir::Files | QDir::Hidden)) {
                struct stat st {};
                if (::stat(QFile::encodeName(folder_ + "/" + name).constData(), &st) == 0)
                    seen.push_back({st.st_mode & 07777, st.st_gid, name});
            }
        return false;
    }

private:
    QString folder_;
};

} // namespace

TEST_F(BackupScreenTest, ABackupTakesTheWorkingFilesModeAndGroupFromItsFirstByte)
{
    const bool root = ::geteuid() == 0;
    const mode_t umaskBefore = ::umask(022);
    struct RestoreUmask {
        mode_t mask;
        ~RestoreUmask() { ::umask(mask); }
    } restoreUmask{umaskBefore};
    Store(working(), QStringLiteral("見積書"), 1, 30, "得意先");
    struct Case {
        mode_t mode;
        bool ownGroup; // the working file's group another than the account's
    };
    for (const Case c : {Case{0600, false}, Case{0640, true}, Case{0660, true}}) {
        SCOPED_TRACE(c.mode);
        if (c.ownGroup && !root)
            continue;
        const gid_t group = c.ownGroup ? 12345 : ::getegid();
        ASSERT_EQ(::chown(QFile::encodeName(working()).constData(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(working()).constData(), c.mode), 0);
        for (const QString& name : FolderFiles())
            QFile::remove(folder + "/" + name);

        ResetRuntime();
        script = std::make_unique<MsgBoxScript>();
        DocKind = QStringLiteral("見積書");
        auto form = Forms::Get<FrmBackUp>();
        form->Show();
        ProcessPending();
        OpenFolder(*form, folder);
        WorkWatcher watcher(folder);
        Control<QLabel>(*form, "lblMemo")->installEventFilter(&watcher);
        script->answer(vbOK);
        Click(Control<QPushButton>(*form, "btnSet"));
        ASSERT_EQ(script->boxes().last().prompt, QStringLiteral("バック・アップが終了しました"));

        // Every step of the backup found its file as closed as the working file.
        ASSERT_FALSE(watcher.seen.empty());
        for (const Attributes& a : watcher.seen) {
            EXPECT_EQ(a.mode, c.mode) << a.file.toStdString();
            EXPECT_EQ(a.group, group) << a.file.toStdString();
        }
        const QString file = folder + "/Delbrane20340601141530.mdb";
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(One(file, "SELECT count(*) FROM 見積明細"), "30");
    }
}
