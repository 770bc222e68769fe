#pragma once
// A small disk of its own (a tmpfs) mounted over a folder while it lives:
// the folder's files are put back on it, then it is filled up to `room`
// free bytes, so that every file write the program makes there meets a
// real full disk. Mounting needs the right to mount; a test skips where
// mounted() is false (why() tells).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <utility>
#include <vector>

class SmallDisk {
public:
    explicit SmallDisk(const QString& folder, qint64 room = 0) : folder_(folder)
    {
        std::vector<std::pair<QString, QByteArray>> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                files.emplace_back(QDir(folder).relativeFilePath(path), f.readAll());
        }
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m") != 0) {
            why_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
        for (const auto& [relative, bytes] : files) {
            const QString path = folder + "/" + relative;
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                why_ = "cannot put back " + path;
        }
        const QString filler = folder + "/.filler";
        {
            QFile fill(filler);
            fill.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        if (room > 0)
            QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - room));
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_ && why_.isEmpty(); }
    QString why() const { return why_; }

private:
    QString folder_;
    bool mounted_ = false;
    QString why_;
};
