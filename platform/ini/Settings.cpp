#include "platform/ini/Settings.h"

#include "platform/base/SaveFile.h"
#include "platform/base/Variant.h"

#include <QDir>
#include <QSettings>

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

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value)
{
    CheckNames(appName, section, key);
    QSettings store(StoreFile(appName), QSettings::IniFormat);
    store.beginGroup(StoredName(store.childGroups(), section));
    store.setValue(StoredName(store.childKeys(), key), value);
    store.endGroup();
    // The store writes a new file, flushes it and renames it over the old
    // one; the rename reaches the disk once the folder is flushed as well.
    store.sync();
    if (store.status() == QSettings::NoError)
        fileops::FlushToDisk(fileops::FolderOf(store.fileName()));
}

} // namespace vb
