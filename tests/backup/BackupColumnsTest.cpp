// The backup names the columns it carries itself, beside the table
// definitions: every column of a table of the backup template must go into
// the file and come back by a restore, holding what was stored, save the few
// that the backup writes otherwise on purpose (WrittenOtherwise). A column
// added to a table fails here until the backup carries it or is named there.
#include "tests/backup/BackupFixture.h"

#include <QHash>

namespace {

QString Quoted(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// The columns a backup does not carry as they are stored, with the value
// (as SQLite quotes it) that the backup file and then the restored row hold:
// a header's 行Ｎｏ (the position in the last search list), which neither
// writes, and the job's 職長番号 and 現場番号, which the backup writes as 0.
QHash<QString, QString> WrittenOtherwise()
{
    QHash<QString, QString> otherwise;
    for (const QString& kind : schema::DocumentKinds())
        otherwise.insert(schema::HeaderTable(kind) + "|行Ｎｏ", "NULL");
    otherwise.insert("工事テーブル|職長番号", "0");
    otherwise.insert("工事テーブル|現場番号", "0");
    return otherwise;
}

// A value of column `i` of its type, different in every column of a row; a
// text short enough for the narrowest column (合計フラグ, 3). Remark 5's
// number is 999, the one the restore's fix-ups keep.
QString Literal(const schema::Column& c, int i)
{
    if (c.name == schema::RemarkNumberColumn(4))
        return QStringLiteral("999");
    switch (c.type) {
    case schema::TypeText:
    case schema::TypeMemo:
        return QStringLiteral("'t%1'").arg(i);
    case schema::TypeDate:
        return QStringLiteral("'2031/01/%1'").arg(i + 1, 2, 10, QChar('0'));
    default:
        return QString::number(100 + i);
    }
}

// Every column of every table as the row of key 100 holds it in `file`,
// "table|column" → the value quoted; "(no row)" where the row is missing.
QHash<QString, QString> Values(const QString& file)
{
    QHash<QString, QString> values;
    for (const schema::Table& t : schema::BackupTables())
        for (const schema::Column& c : t.columns)
            values.insert(t.name + "|" + c.name,
                          BackupTest::One(file, "SELECT quote(" + Quoted(c.name) + ") FROM " + Quoted(t.name) + " WHERE "
                                                    + Quoted(t.columns[0].name) + " = 100"));
    return values;
}

} // namespace

TEST_F(BackupTest, EveryColumnOfTheTablesGoesOutAndComesBack)
{
    // One row in every table, its key 100, a value in every column.
    QString sql = "BEGIN;";
    for (const schema::Table& t : schema::BackupTables()) {
        QStringList names, literals;
        for (int i = 0; i < t.columns.size(); ++i) {
            names << Quoted(t.columns[i].name);
            literals << Literal(t.columns[i], i);
        }
        sql += "DELETE FROM " + Quoted(t.name) + ";INSERT INTO " + Quoted(t.name) + "(" + names.join(',') + ") VALUES ("
               + literals.join(',') + ");";
    }
    Raw(working(), sql + "COMMIT;");
    QHash<QString, QString> expected = Values(working());
    const QHash<QString, QString> otherwise = WrittenOtherwise();
    for (auto it = otherwise.begin(); it != otherwise.end(); ++it) {
        ASSERT_TRUE(expected.contains(it.key())) << it.key().toStdString() << " is no column of the schema";
        expected[it.key()] = it.value();
    }

    const QString file = Backup(AllKinds, 0, 0);
    const QHash<QString, QString> backedUp = Values(file);
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(backedUp.value(it.key()), it.value()) << "backup of " << it.key().toStdString();

    QString empty = "BEGIN;";
    for (const schema::Table& t : schema::BackupTables())
        empty += "DELETE FROM " + Quoted(t.name) + ";";
    Raw(working(), empty + "COMMIT;");
    Restore(file, AllKinds, 0, 0, RestoreReplaceAll);
    const QHash<QString, QString> restored = Values(working());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(restored.value(it.key()), it.value()) << "restore of " << it.key().toStdString();
}
