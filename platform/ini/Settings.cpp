#include "platform/ini/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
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
    // The store is changed in a private copy (QSettings puts a file of its
    // own in place of the file it writes, which would take neither the
    // store's group nor its link), and the result replaces the store as
    // every file the program writes does: beside the file a link leads to,
    // with that file's mode, owner and group, or those of a new file.
    const QString target = StoreFile(appName);
    QDir().mkpath(fileops::FolderOf(fileops::LinkedFile(target)));
    QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString copy = scratch.filePath(QStringLiteral("settings.ini"));
    {
        QFile old(target);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = old.readAll();
            QFile scratchCopy(copy);
            if (!scratchCopy.open(QIODevice::WriteOnly) || scratchCopy.write(bytes) != bytes.size()) return false;
        }
    }
    QByteArray stored;
    {
        QSettings store(copy, QSettings::IniFormat);
        store.beginGroup(StoredName(store.childGroups(), section));
        store.setValue(StoredName(store.childKeys(), key), value);
        store.endGroup();
        store.sync();
        // A damaged store is read as empty and written anew (FormatError).
        if (store.status() == QSettings::AccessError) return false;
        QFile written(copy);
        if (!written.open(QIODevice::ReadOnly)) return false;
        stored = written.readAll();
    }
    return fileops::WriteInPlace(target, stored);
}

QString SettingsFile(const QString& appName)
{
    return StoreFile(appName);
}

} // namespace vb
