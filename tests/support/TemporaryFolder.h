#pragma once
// Points the temporary folder (TMPDIR) of everything the test starts at
// another path for one scope, and puts back what was there.
#include <QByteArray>
#include <QFile>
#include <QString>

class TemporaryFolderAs {
public:
    explicit TemporaryFolderAs(const QString& path) : before_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderAs()
    {
        if (before_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", before_);
    }
    TemporaryFolderAs(const TemporaryFolderAs&) = delete;
    TemporaryFolderAs& operator=(const TemporaryFolderAs&) = delete;

private:
    QByteArray before_;
};
