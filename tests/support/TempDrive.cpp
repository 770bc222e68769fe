/*
 * Redirects the process's environment and current folder in the constructor and puts them back in
 * the destructor; the file helpers build their paths from the folder chosen in between. The
 * environment is process-wide, so guards that overlap must end in reverse order.
 */
#include "tests/support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/ProgramIdentity.h"

TempDrive::TempDrive()
    : variable_(vb::Identity().driveVariable.toLocal8Bit()),
      hadDrive_(qEnvironmentVariableIsSet(variable_.constData())),
      hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    oldDrive_ = qgetenv(variable_.constData());
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    folder_ = qEnvironmentVariable(SharedVariable);
    if (folder_.isEmpty()) {
        // Made only without a shared folder, so a child has no QTemporaryDir whose end would
        // delete the parent's files.
        dir_.emplace();
        folder_ = dir_->path();
    }
    QDir(folder_).mkpath("drive");
    QDir(folder_).mkpath("config");
    qputenv(variable_.constData(), QFile::encodeName(folder_ + "/drive"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_ + "/config"));
    QDir(folder_).mkpath("home");
    oldCurrent_ = QDir::currentPath();
    QDir::setCurrent(folder_ + "/home");
}

TempDrive::~TempDrive()
{
    // Leaves "home" before dir_, destroyed after this body, removes it.
    QDir::setCurrent(oldCurrent_);
    // The flag tells a variable set to empty from one that was unset.
    if (hadDrive_) qputenv(variable_.constData(), oldDrive_); else qunsetenv(variable_.constData());
    if (hadConfig_) qputenv("XDG_CONFIG_HOME", oldConfig_); else qunsetenv("XDG_CONFIG_HOME");
}

QString TempDrive::root() const { return folder_ + "/drive"; }

QString TempDrive::path(const QString& relative) const { return root() + "/" + relative; }

QString TempDrive::mkdir(const QString& relative) const
{
    QDir(root()).mkpath(relative);
    return path(relative);
}

QString TempDrive::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    // The path is returned even when opening fails.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

QByteArray TempDrive::readFile(const QString& relative) const
{
    QFile f(path(relative));
    // A missing file and an empty one both read as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
