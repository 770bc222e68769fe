/*
 * Checks how paths rooted on the program's drive become native ones, and when the file statements
 * that take such paths succeed or refuse. Each test works in temporary folders whose entries it
 * makes first. The drive and the folders come from an identity shared by the whole process, which
 * one test swaps and then restores.
 */
#include "platform/base/Paths.h"
#include "platform/base/ProgramIdentity.h"
#include "tests/support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, DriveRootedPathsResolveWithoutRegardToCase)
{
    TempDrive drive;
    drive.writeFile("QTX/QUARVEL/Delbrane.mdb", "x");
    EXPECT_EQ(paths::Resolve("\\QTX\\Quarvel\\DELBRANE.MDB"), drive.path("QTX/QUARVEL/Delbrane.mdb"));
    EXPECT_EQ(paths::Resolve("C:\\qtx\\quarvel\\delbrane.mdb"), drive.path("QTX/QUARVEL/Delbrane.mdb"));
    // A missing component keeps the spelling given.
    EXPECT_EQ(paths::Resolve("\\QTX\\DATA\\TAVIK.INI"), drive.path("QTX/DATA/TAVIK.INI"));
    EXPECT_EQ(paths::AppPath(), drive.path("QTX/QUARVEL"));
    // A native path built on the drive resolves the same way.
    EXPECT_EQ(paths::Resolve(drive.root() + "\\qtx\\QUARVEL\\delbrane.mdb"), drive.path("QTX/QUARVEL/Delbrane.mdb"));
    // A path spelled as it exists comes back as it is, steps back included.
    EXPECT_EQ(paths::Resolve("\\QTX\\QUARVEL\\..\\QUARVEL\\Delbrane.mdb"), drive.path("QTX/QUARVEL/../QUARVEL/Delbrane.mdb"));
    EXPECT_EQ(paths::Resolve("\\qtx\\QUARVEL\\..\\quarvel\\Delbrane.mdb"), drive.path("QTX/QUARVEL/../QUARVEL/Delbrane.mdb"));
    // Whether the resolved entry is there, however it was spelled.
    bool exists = false;
    paths::Resolve("\\QTX\\QUARVEL\\Delbrane.mdb", &exists);
    EXPECT_TRUE(exists);
    // Cleared again so that the true below can only come from the second call.
    exists = false;
    paths::Resolve("\\qtx\\quarvel\\DELBRANE.MDB", &exists);
    EXPECT_TRUE(exists);
    // The flag is still true from the call above, so false here shows that Resolve also writes it
    // for a missing entry.
    paths::Resolve("\\QTX\\QUARVEL\\DelbraneORG.mdb", &exists);
    EXPECT_FALSE(exists);
    paths::Resolve("\\QTX\\DATA\\TAVIK.INI", &exists);
    EXPECT_FALSE(exists);
}

TEST(Paths, TheDriveAndFoldersAreThoseTheProgramGave)
{
    // The identity outlasts this test, so the one in force is kept and put back before the checks;
    // later tests in the same process would otherwise run under OTHER.
    const vb::ProgramIdentity program = vb::Identity();
    QTemporaryDir other;
    qputenv("OTHER_PROGRAM_DRIVE", QFile::encodeName(other.path() + "/"));
    // Only Tools/Prog is made: \TOOLS\PROG comes back spelled as on disk, while Out, which does
    // not exist, keeps the spelling given.
    QDir(other.path()).mkpath("Tools/Prog");
    vb::SetProgramIdentity({QStringLiteral("OTHER"), QStringLiteral("OTHER_PROGRAM_DRIVE"), QStringLiteral("\\TOOLS\\PROG"),
                            QStringLiteral("\\Tools\\Out")});
    const QString drive = paths::ProgramDrive(), app = paths::AppPath(), pdf = paths::PdfFolder();
    // Without its variable the drive is the home folder.
    qunsetenv("OTHER_PROGRAM_DRIVE");
    const QString home = paths::ProgramDrive();
    vb::SetProgramIdentity(program);
    EXPECT_EQ(drive, other.path());
    EXPECT_EQ(app, other.path() + "/Tools/Prog");
    EXPECT_EQ(pdf, other.path() + "/Tools/Out");
    EXPECT_EQ(home, QDir::homePath());
}

TEST(Paths, FileStatements)
{
    TempDrive drive;
    drive.writeFile("QTX/A.txt", "abc");
    EXPECT_EQ(fileops::Dir("\\qtx\\a.TXT"), QString("A.txt"));
    EXPECT_EQ(fileops::Dir("\\QTX\\missing.txt"), QString());
    EXPECT_TRUE(fileops::FileCopy("\\QTX\\A.txt", "\\QTX\\B.txt"));
    EXPECT_EQ(drive.readFile("QTX/B.txt"), QByteArray("abc"));
    // B.txt holds abc from the copy above, and a copy without a source must leave it so.
    EXPECT_FALSE(fileops::FileCopy("\\QTX\\none.txt", "\\QTX\\B.txt"));
    EXPECT_EQ(drive.readFile("QTX/B.txt"), QByteArray("abc"));
    EXPECT_FALSE(fileops::Name("\\QTX\\A.txt", "\\QTX\\B.txt")); // target exists
    EXPECT_TRUE(fileops::Kill("\\QTX\\B.txt"));
    EXPECT_FALSE(fileops::Kill("\\QTX\\B.txt"));
    // The refused Name above left A.txt in place and C.txt is free, so this rename goes through.
    EXPECT_TRUE(fileops::Name("\\QTX\\A.txt", "\\QTX\\C.txt"));
    EXPECT_TRUE(fileops::MkDir("\\QTX\\DATA"));
    EXPECT_TRUE(fileops::IsDirectory("\\qtx\\data"));
}
