#pragma once
// A folder in which no file can be made, for the superuser too, while the
// guard lives.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, no file can be made in the folder, for the superuser too:
// the file system's immutable flag where the account may set it (root on
// ext4, xfs, btrfs), else the folder's mode, which an ordinary account meets.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder) : name_(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            way_ = chmod(name_.constData(), 0555) == 0 ? Way::Mode : Way::None;
            return;
        }
        const int fd = ::open(name_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                way_ = Way::Immutable;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~UnwritableFolder()
    {
        if (way_ == Way::Mode)
            chmod(name_.constData(), 0755);
        if (way_ != Way::Immutable)
            return;
        const int fd = ::open(name_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool made() const { return way_ != Way::None; }

private:
    enum class Way { None, Mode, Immutable };
    QByteArray name_;
    Way way_ = Way::None;
};

