#pragma once
// A temporary program drive with the templates installed, and small helpers
// to run statements on a database file and read values back.
#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "platform/base/Variant.h"
#include "platform/db/Dao.h"
#include "tests/support/TempDrive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QString>
#include <gtest/gtest.h>

class DbDrive : public ::testing::Test {
public:
    // The templates are written once per test program and copied into each
    // test's drive.
    void SetUp() override
    {
        drive.mkdir("QTX/QUARVEL");
        const QString cache = cachedTemplates();
        ASSERT_FALSE(cache.isEmpty());
        for (const char* name : {"DelbraneORG.mdb", "DelbraneORGB.mdb"})
            ASSERT_TRUE(QFile::copy(cache + "/" + name, file(name)));
    }

    static QString cachedTemplates()
    {
        static QTemporaryDir dir;
        static const QString folder = [] {
            const QByteArray drive = qgetenv("QUARVEL_DRIVE");
            qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
            QString error;
            const bool ok = InstallTemplates(&error);
            qputenv("QUARVEL_DRIVE", drive);
            return ok ? dir.path() + "/QTX/QUARVEL" : QString();
        }();
        return folder;
    }

    // Native paths of the program's files.
    QString file(const QString& name) const { return drive.path("QTX/QUARVEL/" + name); }
    QString working() const { return file("Delbrane.mdb"); }
    QString templ() const { return file("DelbraneORG.mdb"); }

    // A working database copied from the template.
    void copyTemplate() const { ASSERT_TRUE(QFile::copy(templ(), working())); }

    // The stamp of a file's shape, and the file as an older release left it:
    // without a stamp, so that the upgrade probes it.
    static int stamp(const QString& path) { return SchemaStampOf(path); }
    static void unstamp(const QString& path)
    {
        SqliteFile file(path, true);
        ASSERT_TRUE(file.setStamp(0)) << file.error().toStdString();
    }

    static void exec(const QString& path, const QString& sql, int options = vb::dbFailOnError)
    {
        vb::DAO::Database db = vb::DAO::OpenDatabase(path);
        db.Execute(sql, options);
        db.Close();
    }
    // The first column of the first row of a SELECT (Empty when no row).
    static Variant value(const QString& path, const QString& sql)
    {
        vb::DAO::Database db = vb::DAO::OpenDatabase(path);
        vb::DAO::Recordset rs = db.OpenRecordset(sql, vb::dbOpenSnapshot);
        Variant v;
        if (!rs.Eof())
            v = rs.Fields(0).Value();
        rs.Close();
        db.Close();
        return v;
    }
    static long count(const QString& path, const QString& sql)
    {
        vb::DAO::Database db = vb::DAO::OpenDatabase(path);
        vb::DAO::Recordset rs = db.OpenRecordset(sql, vb::dbOpenSnapshot);
        const long n = rs.RecordCount();
        rs.Close();
        db.Close();
        return n;
    }
    // Field type and size of a column as DAO reports them.
    static std::pair<int, long> column(const QString& path, const QString& table, const QString& name)
    {
        vb::DAO::Database db = vb::DAO::OpenDatabase(path);
        vb::DAO::Field f = db.TableDefs(table).Fields()(name);
        std::pair<int, long> r{f.Type(), f.Size()};
        db.Close();
        return r;
    }

    TempDrive drive;
};
