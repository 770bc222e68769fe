// Inserting, deleting and clearing lines of the line buffer: the lines that
// move, their numbers, the count of used lines and the subtotal groups.
#include "common/LineBuffer.h"

#include <gtest/gtest.h>

namespace {

// A document typed line by line: each coded line numbered and grouped as
// item code entry does it, a 998 line made the subtotal of its group.
class LineMoves : public ::testing::Test {
protected:
    void Item(int line, double amount, long code = 5)
    {
        lines.SetCell(line, ColNumber, double(line));
        lines.AssignGroup(line, false);
        lines.SetCell(line, ColCode, static_cast<int>(code));
        lines.SetCell(line, ColText, QStringLiteral("摘要%1").arg(line));
        lines.SetCell(line, ColAmount, amount);
        lines.UseLine(line);
    }
    void Subtotal(int line)
    {
        lines.SetCell(line, ColNumber, double(line));
        const long group = lines.AssignGroup(line, true);
        lines.UseLine(line);
        ASSERT_FALSE(lines.SubtotalRefused(line, group));
        lines.SetCell(line, ColCode, static_cast<int>(SubtotalItemCode));
        lines.EnterSubtotal(line);
        lines.SumGroup(group + 1);
    }
    // Lines 1 to 6: group 1 (100, 200, subtotal), group 2 (1000, 2000, subtotal).
    void TwoGroups()
    {
        Item(1, 100);
        Item(2, 200);
        Subtotal(3);
        Item(4, 1000);
        Item(5, 2000);
        Subtotal(6);
    }
    double Amount(int line) const { return lines.Value(line, ColAmount); }
    QString Texts(int first, int last) const
    {
        QStringList texts;
        for (int line = first; line <= last; ++line)
            texts << lines.Text(line, ColText);
        return texts.join('|');
    }
    QString Groups(int first, int last) const
    {
        QStringList groups;
        for (int line = first; line <= last; ++line)
            groups << lines.Text(line, ColGroup);
        return groups.join('|');
    }

    LineBuffer lines;
};

TEST_F(LineMoves, InsertingMovesTheLinesFromTheCurrentOneDown)
{
    Item(1, 100);
    Item(2, 200);
    Item(3, 300);
    ASSERT_EQ(lines.InsertLine(1), LineBuffer::Insertion::Inserted);
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(lines.Cell(1, column), Variant(QString())) << column;
    EXPECT_EQ(Texts(2, 4), QStringLiteral("摘要1|摘要2|摘要3"));
    for (int line : {2, 3, 4})
        EXPECT_EQ(lines.Value(line, ColNumber), line);
    EXPECT_EQ(lines.LineCount(), 4);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(600));

    // After the last coded line there is nothing to move.
    EXPECT_EQ(lines.InsertLine(5), LineBuffer::Insertion::NothingToMove);
    EXPECT_EQ(lines.LineCount(), 4);
}

TEST_F(LineMoves, InsertingAndDeletingDeepInTheBufferAreInverse)
{
    for (int line = 1; line <= 180; ++line)
        Item(line, line);
    ASSERT_EQ(lines.InsertLine(150), LineBuffer::Insertion::Inserted);
    EXPECT_EQ(lines.Code(150), 0);
    EXPECT_EQ(lines.Text(151, ColText), QStringLiteral("摘要150"));
    EXPECT_EQ(lines.Text(181, ColText), QStringLiteral("摘要180"));
    EXPECT_EQ(lines.LineCount(), 181);
    lines.DeleteLine(150);
    for (int line = 149; line <= 180; ++line) {
        EXPECT_EQ(lines.Text(line, ColText), QStringLiteral("摘要%1").arg(line));
        EXPECT_EQ(lines.Value(line, ColNumber), line);
    }
    EXPECT_EQ(lines.Code(181), 0);
    EXPECT_EQ(lines.LineCount(), 180);
}

TEST_F(LineMoves, AFullBufferTakesNoLine)
{
    Item(1, 1);
    Item(200, 2);
    EXPECT_EQ(lines.InsertLine(1), LineBuffer::Insertion::Full);
    EXPECT_EQ(lines.Text(1, ColText), QStringLiteral("摘要1"));
    EXPECT_EQ(lines.Text(2, ColText), QString());
}

TEST_F(LineMoves, DeletingMovesTheLinesBelowUp)
{
    Item(1, 100);
    Item(2, 200);
    Item(3, 300);
    EXPECT_TRUE(lines.DeleteLine(2));
    EXPECT_EQ(Texts(1, 3), QStringLiteral("摘要1|摘要3|"));
    EXPECT_EQ(lines.Value(2, ColNumber), 2);
    EXPECT_EQ(lines.Text(3, ColNumber), QString());
    EXPECT_EQ(lines.LineCount(), 2);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(400));
}

TEST_F(LineMoves, DeletingAfterTheLastCodedLineKeepsEveryCodedLineCounted)
{
    Item(1, 100);
    Item(3, 300);
    Item(7, 700);
    ASSERT_EQ(lines.LineCount(), 7);
    // Lines 8 and 9 (blank) deleted: the count stays at the last coded line.
    EXPECT_FALSE(lines.DeleteLine(9));
    EXPECT_FALSE(lines.DeleteLine(8));
    EXPECT_EQ(lines.LineCount(), 7);
    EXPECT_EQ(lines.Text(7, ColText), QStringLiteral("摘要7"));
    // A blank line inside the document: the lines below move up, the
    // groups and totals stay.
    EXPECT_FALSE(lines.DeleteLine(2));
    EXPECT_EQ(lines.Text(2, ColText), QStringLiteral("摘要3"));
    EXPECT_EQ(lines.LineCount(), 6);
}

TEST_F(LineMoves, DeletingASubtotalLineJoinsItsGroupWithTheNext)
{
    TwoGroups();
    EXPECT_EQ(Amount(3), 300);
    EXPECT_EQ(Amount(6), 3000);
    EXPECT_TRUE(lines.DeleteLine(3));
    EXPECT_EQ(Groups(1, 5), QStringLiteral("1|1|1|1|1"));
    EXPECT_EQ(lines.Code(5), SubtotalItemCode);
    EXPECT_EQ(Amount(5), 3300);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(3300));

    // An item line of a group: its subtotal is summed again.
    EXPECT_TRUE(lines.DeleteLine(1));
    EXPECT_EQ(Amount(4), 3200);
    EXPECT_EQ(lines.LineCount(), 4);
}

TEST_F(LineMoves, ClearingBeforeRegroupsWhatRemains)
{
    TwoGroups();
    lines.ClearLinesBefore(4);
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(lines.Code(line), 0) << line;
        EXPECT_EQ(lines.Cell(line, ColCode), Variant(0)) << line;
        EXPECT_EQ(lines.Text(line, ColText), QString()) << line;
        EXPECT_EQ(lines.Value(line, ColNumber), line) << line;
    }
    EXPECT_EQ(Groups(1, 6), QStringLiteral("||||1|1"));
    EXPECT_EQ(Amount(6), 2000);
    EXPECT_EQ(lines.LineCount(), 6);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(2000));

    // Clearing the last coded line leaves no group to sum.
    lines.ClearLinesBefore(6);
    EXPECT_EQ(lines.FirstCodedLine(), 0);
    EXPECT_EQ(lines.Total(), Currency());
}

TEST_F(LineMoves, ClearingAfterBlanksUpToTheCountAndKeepsIt)
{
    TwoGroups();
    Item(7, 50);
    lines.ClearLinesAfter(3);
    EXPECT_EQ(Texts(1, 7), QStringLiteral("摘要1|摘要2|||||"));
    EXPECT_EQ(Groups(1, 7), QStringLiteral("1|1|||||"));
    EXPECT_EQ(lines.LineCount(), 7);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(300));
    // After the count nothing is cleared.
    Item(9, 9);
    lines.SetLineCount(8);
    lines.ClearLinesAfter(9);
    EXPECT_EQ(lines.Code(9), 5);
}

TEST_F(LineMoves, RenumberedGroupsRunFromOne)
{
    // Groups 2, 2, 5 and an ungrouped coded line before them: 0, 1, 1, 2.
    lines.SetCell(1, ColCode, 5);
    for (const auto& [line, group] : {std::pair{2, "2"}, {3, "2"}, {4, "5"}}) {
        lines.SetCell(line, ColCode, 5);
        lines.SetCell(line, ColGroup, QString::fromUtf8(group));
    }
    lines.SetCell(6, ColCode, 5);
    lines.SetCell(6, ColGroup, QStringLiteral("5"));
    lines.SetLineCount(6);
    lines.ClearLinesAfter(5);
    EXPECT_EQ(Groups(1, 6), QStringLiteral("0|1|1|2||"));
}

} // namespace
