// Lines whose header row is gone (a document the keep-aside of a damaged
// file could not carry whole): the next number of their kind lies past them,
// and a copy, a merge or a save under their number is refused with the file
// left as it was.
#include <functional>

#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "db/DocumentStore.h"
#include "tests/copymerge/CopyMergeFixture.h"

namespace {

const QString Estimate = QStringLiteral("見積書");
const QString Invoice = QStringLiteral("請求書");

TEST_F(CopyMerge, ANumberHeldByLinesOfALostHeaderIsNeverTakenByANewDocument)
{
    vb::InTransaction(cn, [&] {
        Store(Estimate, 12, 3);
        Store(Estimate, 13, 2);
        Store(Estimate, 30, 4);
        Store(Invoice, 5, 1);
        Store(Invoice, 20, 2);
    });
    cn.Execute(QStringLiteral("DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = 30"));
    cn.Execute(QStringLiteral("DELETE FROM 請求書テーブル WHERE 請求書Ｎｏ = 20"));
    EXPECT_EQ(NextDocumentNumber(cn, Estimate).number, 31);
    EXPECT_EQ(NextDocumentNumber(cn, Invoice).number, 21);
    EXPECT_TRUE(HasLinesWithoutHeader(cn, Invoice, 20));
    EXPECT_FALSE(HasLinesWithoutHeader(cn, Invoice, 5));
    EXPECT_FALSE(HasLinesWithoutHeader(cn, Invoice, 21));

    const auto saved = [this](const QString& kind, long number) {
        DocumentToSave d;
        d.kind = kind;
        d.number = number;
        LineBuffer lines;
        lines.SetCell(1, ColCode, 5);
        lines.SetCell(1, ColText, QStringLiteral("足場"));
        lines.SetLineCount(1);
        try {
            SaveDocument(cn, d, lines);
        } catch (const RuntimeError& e) {
            return e.text();
        }
        return QString();
    };
    struct Case {
        const char* what;
        QString kind;
        long number;
        std::function<QString()> run; // the refusal it tells
    };
    const Case cases[] = {
        {"a copy into the kind", Invoice, 20,
         [this] {
             QString failure;
             EXPECT_FALSE(CopyDocument(cn, Estimate, 12, Invoice, 20, "2024/07/01", &failure));
             return failure;
         }},
        {"a merge", Estimate, 30,
         [this] {
             QString failure;
             EXPECT_FALSE(MergeDocuments(cn, Estimate, {12, 13}, 30, "2024/07/01", nullptr, &failure));
             return failure;
         }},
        {"a save of a new document", Estimate, 30, [&] { return saved(Estimate, 30); }},
        {"a save into another kind", Invoice, 20, [&] { return saved(Invoice, 20); }},
    };
    const QMap<QString, QStringList> before = AllKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), LinesWithoutHeaderMessage(c.kind, c.number));
        EXPECT_EQ(AllKinds(), before);
    }
    EXPECT_EQ(LinesWithoutHeaderMessage(Invoice, 20),
              QStringLiteral("請求書Ｎｏ 20 は使えません。\r\n\r\nこのＮｏには請求書の明細だけが残り、得意先や日付などが失われています。"));
    // A number of its own is taken as before.
    EXPECT_TRUE(CopyDocument(cn, Estimate, 12, Invoice, 21, "2024/07/01"));
    EXPECT_EQ(LinesOf(Invoice, 21), Renumbered(LinesOf(Estimate, 12), 21));
}

} // namespace
