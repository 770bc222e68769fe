// Native paths: folders and the ends of symbolic links.
#include "platform/base/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace fileops {

QString FolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString LinkedFile(const QString& path)
{
    QString file = path;
    // Links that point at each other would never end; after 40 hops the path reached so far is
    // used.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), target.size());
        // readlink does not report a cut target, so one that fills all 4096 bytes counts as unread
        // and the link itself is kept.
        if (n <= 0 || n >= target.size())
            break;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        file = next.startsWith(u'/') ? next : FolderOf(file) + u'/' + next;
    }
    // Only the folder must exist, not the file. A link "/a/b/l" to "../c" gives "/a/b/../c" above
    // and, with no links among the folders, "/a/c" here.
    const QString folder = QFileInfo(FolderOf(file)).canonicalFilePath();
    if (folder.isEmpty())
        return file;
    const QString name = file.mid(file.lastIndexOf(u'/') + 1);
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace fileops
