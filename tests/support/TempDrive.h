#pragma once
// A temporary program drive for one test: the program's drive variable and
// XDG_CONFIG_HOME point into a fresh folder that is removed again afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    // The drive folder (without a trailing slash).
    QString root() const;
    // root() + "/" + relative, with '/' separators.
    QString path(const QString& relative) const;
    // Creates the folder root()/relative with its parents; returns its path.
    QString mkdir(const QString& relative) const;
    // Writes bytes to root()/relative, creating folders; returns the path.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray variable_;
    QByteArray oldDrive_, oldConfig_;
    bool hadDrive_, hadConfig_;
};
