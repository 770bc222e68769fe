// The search screen shows whole what its boxes and lists hold, at its own
// size within a screen of 1024 × 768: a four-digit year in every year box in
// the western mode, the longest job name in the consolidation list.
#include <QListWidget>
#include <QTest>

#include "shell/Fonts.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/ShownWidth.h"

using namespace vb;

TEST_F(SearchTest, YearBoxesShowFourDigitsInTheWesternMode)
{
    SubstituteJapaneseFonts();
    for (const bool western : {true, false}) {
        SCOPED_TRACE(western ? "西暦" : "和暦");
        UseWesternYear = western;
        DataSelect& f = Open();
        const QString year = western ? QStringLiteral("2026") : QStringLiteral("99");
        for (int row = 0; row < 3; ++row) {
            QLineEdit* box = DateBox(f, "txtYear", row);
            Form::SetFocus(box);
            ProcessPending();
            box->clear();
            Type(box, year);
            EXPECT_EQ(box->text(), year) << row;
            for (const QChar digit : QStringLiteral("0123456789"))
                EXPECT_LE(TextAdvance(box->font(), QString(year.size(), digit)) + 1, TextRoom(box)) << row;
            // Beside the era list or its caption, never over it, nor over
            // the 年 after it.
            const QWidget* era = western ? static_cast<QWidget*>(Control<QLabel>(f, row == 2 ? "Label13" : "Label2"))
                                         : Combo(f, row == 0   ? "CmbGenS"
                                                    : row == 1 ? "CmbGenE"
                                                               : "cmbGenC");
            if (row != 1 || !western)
                EXPECT_LE(era->geometry().right(), box->geometry().left()) << row;
            EXPECT_LE(box->geometry().right(),
                      Control<QLabel>(f, QStringLiteral("LabelY%1").arg(row).toLatin1().constData())->geometry().left())
                << row;
        }
        EXPECT_LE(f.width(), 1024);
        EXPECT_LE(f.height(), 768);
        Press(f, Qt::Key_Escape);
    }
}

// The longest job name the job master keeps (40 full-width characters) with
// the widest total the list's amount field shows, picked into the list.
TEST_F(SearchTest, ConsolidationListShowsTheLongestJobNameWhole)
{
    SubstituteJapaneseFonts();
    const QString longest(40, QChar(u'鬱'));
    DbConnection.Execute(
        QStringLiteral("UPDATE 見積書テーブル SET 工事名 = %1, 合計金額 = 9999999999 WHERE 見積書Ｎｏ = 2")
            .arg(SqlText(longest)));
    DataSelect& f = Open();
    script->answer(vbOK);
    Press(f, Qt::Key_F4);
    Grid* grid = ResultGrid(f);
    const int row = int(Numbers(f).indexOf(QStringLiteral("2")));
    ASSERT_GE(row, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    ProcessPending();
    auto* list = Control<QListWidget>(f, "LstMatome");
    ASSERT_EQ(ListCount(list), 1);
    const QString item = List(list, 0);
    ASSERT_TRUE(item.endsWith(longest)) << item.toStdString();
    // With the room of the scroll bar that a longer list shows.
    EXPECT_LE(TextAdvance(list->font(), item),
              TextRoom(list) - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    // The frame lies inside the screen and over none of the command buttons.
    const QWidget* frame = Control<QWidget>(f, "FrmMatome");
    EXPECT_TRUE(f.rect().contains(frame->geometry()));
    for (const char* name : {"scmREPAIR", "scmDELETE", "SSCmdMatome", "scmCANCEL"})
        EXPECT_FALSE(frame->geometry().intersects(Button(f, name)->geometry())) << name;
    EXPECT_LE(f.width(), 1024);
    EXPECT_LE(f.height(), 768);
}
