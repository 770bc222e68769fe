#include "platform/ini/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cerrno>

#include <unistd.h>

#include "platform/base/SaveFile.h"
#include "platform/base/Variant.h"

namespace vb {

namespace {

QString ConfigHome()
{
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    return home;
}

// The store of one application: <config>/<app>/settings.ini.
QString StoreFile(const QString& appName)
{
    QString folder = appName;
    folder.replace(u'/', u'_');
    folder.replace(u'\\', u'_');
    return ConfigHome() + u'/' + folder + QStringLiteral("/settings.ini");
}

void CheckNames(const QString& appName, const QString& section, const QString& key)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        rterr::Raise(rterr::InvalidProcedureCall);
}

// The stored spelling of `name` among `names` without regard to case, as the
// registry matches them; `name` itself when none is stored.
QString StoredName(const QStringList& names, const QString& name)
{
    if (names.contains(name)) return name;
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return name;
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    CheckNames(appName, section, key);
    QSettings store(StoreFile(appName), QSettings::IniFormat);
    store.beginGroup(StoredName(store.childGroups(), section));
    const QString stored = StoredName(store.childKeys(), key);
    if (!store.contains(stored)) return defaultValue;
    return store.value(stored).toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value)
{
    CheckNames(appName, section, key);
    // The store is changed in a copy beside the file it replaces (the one a
    // link leads to), made with that file's mode, owner and group, and the
    // copy is put in its place when whole.
    const QString target = fileops::LinkedFile(StoreFile(appName));
    QDir().mkpath(fileops::FolderOf(target));
    int fd = -1;
    const QString work = fileops::NewWorkFile(target, &fd);
    if (work.isEmpty()) return false;
    bool copied = true;
    {
        QFile old(target);
        if (old.exists()) {
            copied = old.open(QIODevice::ReadOnly);
            const QByteArray bytes = copied ? old.readAll() : QByteArray();
            for (qsizetype done = 0; copied && done < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n < 0 && errno == EINTR) continue;
                copied = n > 0;
                done += n;
            }
        }
    }
    int cause = errno;
    ::close(fd);
    bool stored = false;
    if (copied) {
        QSettings store(work, QSettings::IniFormat);
        store.beginGroup(StoredName(store.childGroups(), section));
        store.setValue(StoredName(store.childKeys(), key), value);
        store.endGroup();
        store.sync();
        cause = errno;
        // A damaged store is read as empty and written anew (FormatError).
        stored = store.status() != QSettings::AccessError;
    }
    if (stored && fileops::PutInPlace(work, target)) return true;
    if (stored) cause = errno;
    ::unlink(QFile::encodeName(work).constData());
    errno = cause;
    return false;
}

QString SettingsFile(const QString& appName)
{
    return StoreFile(appName);
}

} // namespace vb
