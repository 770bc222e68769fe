// Find's criteria tested on a row's values: the plain ones give the answers
// their statement gives, for every kind of value a row can hold.
#include "platform/db/Engine.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

using namespace vb;
using namespace vb::dbcore;

namespace {

const QStringList kNames{QStringLiteral("備考"), QStringLiteral("メモ"), QStringLiteral("番号"), QStringLiteral("金額")};

std::vector<ColumnDef> columns()
{
    std::vector<ColumnDef> c(4);
    c[0].type = dbText;
    c[1].type = dbMemo;
    c[2].type = dbLong;
    c[3].type = dbDouble;
    for (int i = 0; i < 4; ++i)
        c[static_cast<size_t>(i)].name = kNames[i];
    return c;
}

// The values of a text column, and of a number column, rows may hold.
std::vector<Variant> texts()
{
    return {Variant(QStringLiteral("ABC")),     Variant(QStringLiteral("abc")),    Variant(QStringLiteral("aBc")),
            Variant(QStringLiteral("ａｂｃ")),  Variant(QStringLiteral("ＡＢＣ")), Variant(QStringLiteral("見積書 499")),
            Variant(QStringLiteral("みつもり")), Variant(QStringLiteral("ミツモリ")), Variant(QStringLiteral("ﾐﾂﾓﾘ")),
            Variant(QString()),                 Variant::Null(),                   Variant(),
            Variant(QStringLiteral("100%")),    Variant(QStringLiteral("a_b")),    Variant(QStringLiteral("a%b")),
            Variant(QStringLiteral("axb")),     Variant(QStringLiteral("12")),     Variant(QStringLiteral("012")),
            Variant(QStringLiteral(" 12")),     Variant(QStringLiteral("12.0")),   Variant(QStringLiteral("1#")),
            Variant(QStringLiteral("*")),       Variant(QStringLiteral("straße")), Variant(QStringLiteral("STRASSE")),
            Variant(QStringLiteral("Ä")),       Variant(QStringLiteral("ä")),      Variant(12LL),
            Variant(1.5),                       Variant(true)};
}

std::vector<Variant> numbers()
{
    return {Variant(12LL),  Variant(-12LL), Variant(120LL), Variant(0LL),  Variant(12.0), Variant(QStringLiteral("12")),
            Variant(QStringLiteral("abc")), Variant::Null(), Variant(), Variant(true)};
}

} // namespace

TEST(Criteria, PlainShapesGiveTheStatementsAnswers)
{
    TempDrive drive;
    const std::shared_ptr<FileConnection> file = CreateFile(drive.path(QStringLiteral("criteria.mdb")));
    const std::vector<ColumnDef> cols = columns();

    // The plain shapes, tested on the values.
    const QStringList plain{
        QStringLiteral("[備考] LIKE \"*abc*\""),   QStringLiteral("備考 like 'ABC'"),       QStringLiteral("[備考] LIKE \"a?c\""),
        QStringLiteral("[備考] LIKE \"*%*\""),     QStringLiteral("[備考] LIKE \"a_b\""),   QStringLiteral("[備考] LIKE \"a[%]b\""),
        QStringLiteral("[備考] LIKE \"*499*\""),   QStringLiteral("[備考] LIKE \"*ＡＢＣ\""), QStringLiteral("[備考] LIKE \"ｍ*\""),
        QStringLiteral("[備考] LIKE \"みつ*\""),    QStringLiteral("[備考] LIKE \"\""),      QStringLiteral("[備考] LIKE \"*\""),
        QStringLiteral("[備考] LIKE \"1#\""),      QStringLiteral("[備考] LIKE \"##\""),    QStringLiteral("[備考] LIKE \"[*]\""),
        QStringLiteral("[備考] LIKE \"STRASSE\""), QStringLiteral("[備考] LIKE \"ä\""),     QStringLiteral("[メモ] LIKE \"a*\""),
        QStringLiteral("[備考] = 'abc'"),          QStringLiteral("[備考] = \"ＡＢＣ\""),   QStringLiteral("[備考] = ''"),
        QStringLiteral("[備考] = '12'"),           QStringLiteral("備考 = 'ミツモリ'"),     QStringLiteral("[備考] = 'STRASSE'"),
        QStringLiteral("[備考]='Ä'"),              QStringLiteral("[メモ] = 'a_b'"),        QStringLiteral("[備考] = 'it''s'"),
        QStringLiteral("番号 = 12"),               QStringLiteral("[番号] = 012"),          QStringLiteral("[番号] = 0"),
    };
    // Near them, but through the statement.
    const QStringList other{
        QStringLiteral("[備考] = 12"),       QStringLiteral("[番号] = '12'"),      QStringLiteral("[番号] LIKE \"1*\""),
        QStringLiteral("[金額] = 12"),       QStringLiteral("[番号] = 12.0"),      QStringLiteral("[備考] <> 'abc'"),
        QStringLiteral("NOT [備考] = 'abc'"), QStringLiteral("([備考] = 'abc')"),  QStringLiteral("[備考] LIKE [メモ]"),
        QStringLiteral("[備考] = 'abc' OR [番号] = 12"),
    };

    std::vector<std::vector<Variant>> rows;
    for (const Variant& t : texts())
        for (const Variant& n : numbers())
            rows.push_back({t, t, n, n});

    for (const QString& criteria : plain + other) {
        SCOPED_TRACE(criteria.toStdString());
        const auto direct = file->prepareCriteria(criteria, kNames, cols, LikeFlavour::Dao);
        const auto statement = file->prepareCriteria(criteria, kNames, cols, LikeFlavour::Dao, true);
        EXPECT_EQ(FileConnection::testsValues(*direct), plain.contains(criteria));
        EXPECT_FALSE(FileConnection::testsValues(*statement));
        for (const auto& row : rows) {
            SCOPED_TRACE((row[0].toText() + QLatin1Char('/') + row[2].toText()).toStdString());
            EXPECT_EQ(file->matches(*direct, row), file->matches(*statement, row));
        }
    }

    // What the answers are, for a few.
    const auto answer = [&](const QString& criteria, const Variant& text, const Variant& number) {
        const auto c = file->prepareCriteria(criteria, kNames, cols, LikeFlavour::Dao);
        return file->matches(*c, {text, text, number, number});
    };
    EXPECT_TRUE(answer(QStringLiteral("[備考] LIKE \"*abc*\""), Variant(QStringLiteral("xABCx")), Variant(1LL)));
    EXPECT_FALSE(answer(QStringLiteral("[備考] LIKE \"*\""), Variant::Null(), Variant(1LL)));
    EXPECT_TRUE(answer(QStringLiteral("[備考] LIKE \"a_b\""), Variant(QStringLiteral("a_b")), Variant(1LL)));
    EXPECT_FALSE(answer(QStringLiteral("[備考] LIKE \"a_b\""), Variant(QStringLiteral("axb")), Variant(1LL)));
    EXPECT_TRUE(answer(QStringLiteral("[備考] LIKE \"*%*\""), Variant(QStringLiteral("100%")), Variant(1LL)));
    EXPECT_FALSE(answer(QStringLiteral("[備考] LIKE \"*%*\""), Variant(QStringLiteral("100")), Variant(1LL)));
    EXPECT_FALSE(answer(QStringLiteral("[備考] = 'みつもり'"), Variant(QStringLiteral("ミツモリ")), Variant(1LL)));
    EXPECT_FALSE(answer(QStringLiteral("[備考] = ''"), Variant::Null(), Variant(1LL)));
    EXPECT_TRUE(answer(QStringLiteral("[番号] = 012"), Variant::Null(), Variant(12LL)));
    EXPECT_FALSE(answer(QStringLiteral("[番号] = 12"), Variant::Null(), Variant::Null()));
}
