// What each master form shows after 一括消去 on a full table: the list read
// anew with every cleared text, standing on the slot of the code label with
// that row alone marked and in view, and the code box on the same slot.
#include "masters/MasterPattern.h"
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/EveryMaster.h"

using namespace vb;

namespace {

class BulkClearListTest : public MasterTest {
protected:
    BulkClearListTest() : MasterTest("備考テーブル", "備考内容") {}

    // The texts of the list's second column as it shows them, code by code.
    static std::map<long, QString> ListedTexts(const Grid& list)
    {
        std::map<long, QString> texts;
        const QAbstractItemModel& model = *list.model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts[model.index(row, 0).data().toString().toLong()] = model.index(row, 1).data().toString();
        return texts;
    }

    // The stored texts of the table's text column, Null as "".
    static std::map<long, QString> StoredTexts(const QString& table, const QString& code, const QString& text)
    {
        std::map<long, QString> texts;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3").arg(code, text, table),
                                                dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            texts[rs(code).toInteger()] = NzText(rs(text));
        rs.Close();
        return texts;
    }
};

struct FullMaster {
    ListedMaster master;
    size_t rows;
    const char* kept;  // the rows 一括消去 keeps, or ""
};

TEST_F(BulkClearListTest, TheListShowsTheClearedTableOnTheLabelsSlotMarkedAlone)
{
    const std::vector<ListedMaster>& m = EveryMaster();
    const FullMaster cases[] = {
        {m[0], 400, ""}, {m[1], 400, ""}, {m[2], 402, "コード >= 998"}, {m[3], 400, ""}, {m[4], 500, ""},
    };
    for (const FullMaster& c : cases) {
        SCOPED_TRACE(c.master.form);
        const QString table = QString::fromUtf8(c.master.table), code = QString::fromUtf8(c.master.code),
                      text = QString::fromUtf8(c.master.text);
        DaoDb.Execute(QStringLiteral("UPDATE %1 SET %2 = '第' & %3 & '工区'").arg(table, text, code)
                      + (*c.kept ? QStringLiteral(" WHERE NOT (%1)").arg(QString::fromUtf8(c.kept)) : QString()));
        vb::Form& f = c.master.open(*this, c.master.key);
        auto* list = Control<Grid>(f, c.master.list);
        ASSERT_EQ(ListedTexts(*list), StoredTexts(table, code, text));
        const QString shownBefore = CodeLabel(f);

        script->answer(vbYes);
        Press(f, Qt::Key_F5);
        const auto stored = StoredTexts(table, code, text);
        ASSERT_EQ(stored.size(), c.rows);
        EXPECT_EQ(ListedTexts(*list), stored);
        for (const auto& [slot, stored_text] : stored)
            if (!*c.kept || slot < 998)
                ASSERT_EQ(stored_text, QStringLiteral(" ")) << slot;

        // The slot shown before stays shown, its row current, marked alone
        // and in view, its code in the code box.
        EXPECT_EQ(CodeLabel(f), shownBefore);
        EXPECT_EQ(SlotCode(list->Columns(0).Text()), SlotCode(shownBefore));
        EXPECT_EQ(SlotCode(Text(CodeBox(f))), SlotCode(shownBefore));
        ASSERT_EQ(list->SelBookmarks().Count(), 1);
        EXPECT_EQ(list->SelBookmarks().Item(0), list->Bookmark());
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        Press(f, Qt::Key_Escape);
    }
}

} // namespace
