#pragma once
// A temporary program drive for one test: the program's drive variable and
// XDG_CONFIG_HOME point into a fresh folder that is removed again afterwards,
// and the process works in that folder's "home" meanwhile, so that a list of
// folders opened on the current folder (the backup screen's) writes nothing
// into the build or source tree.
// A test program that another test started as its child (SharedVariable set
// to that test's folder) works in the parent's folder instead, and leaves it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    static constexpr const char* SharedVariable = "QUARVEL_SHARED_TEST_DRIVE";
    // The folder that holds the drive and the settings, for a child's
    // SharedVariable.
    QString folder() const { return folder_; }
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
    std::optional<QTemporaryDir> dir_;
    QString folder_;
    QByteArray variable_;
    QByteArray oldDrive_, oldConfig_;
    QString oldCurrent_;
    bool hadDrive_, hadConfig_;
};
