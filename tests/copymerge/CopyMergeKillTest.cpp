// The program killed (SIGKILL) at random moments while it copies a 200-line
// estimate into an invoice and while it merges three estimates into a new
// one, each command run over and over (and its result deleted again) in a
// child: after every kill the file passes PRAGMA integrity_check, the new
// document is wholly there or wholly absent, and the sources are untouched.
#include <iostream>

#include "db/DocumentCopy.h"
#include "db/DocumentDeletion.h"
#include "tests/copymerge/CopyMergeFixture.h"

namespace {

using namespace vb;

constexpr int Kills = 20;
const QString Estimate = QStringLiteral("見積書");
const QString Invoice = QStringLiteral("請求書");

class CopyMergeKilled : public CopyMerge {
public:
    // `loop` is handed a connection of its own, while `check` takes none and reads the stored file
    // by its path. Whatever a test stores through `cn` must therefore be saved before this call,
    // which closes `cn` first.
    void KillWhile(const std::function<void(ADODB::Connection&)>& loop, const std::function<void()>& check)
    {
        CloseConnection(cn);
        killharness::KillLooping(Kills, working(), loop, check, 60);
    }
    // Tally of outcomes under "whole" and "absent". It is only printed at the end; no expectation
    // depends on how the kills divide.
    QMap<QString, int> seen;
};

TEST_F(CopyMergeKilled, WhileCopying)
{
    killharness::SaveMarked(cn, Estimate, 1, QStringLiteral("VA"));
    // Taken before the first kill, so each later check compares the estimate with its untouched
    // state.
    const killharness::StoredDocument source = killharness::Stored(working(), Estimate, 1);
    KillWhile(
        [](ADODB::Connection& own) {
            // The copy goes to the fixed number 2 and is deleted again, which frees that number
            // for the next round. A kill can thus land in the deletion as well as in the copy.
            CopyDocument(own, Estimate, 1, Invoice, 2, QStringLiteral("2024/07/01"));
            DeleteStoredDocument(own, Invoice, 2);
        },
        [&] {
            // An empty mark is taken as no invoice at all, and "VA" as a copy carrying the
            // source's own mark. Any other value fails the expectation.
            const QString mark = killharness::WholeMark(working(), Invoice, 2);
            EXPECT_TRUE(mark.isEmpty() || mark == QStringLiteral("VA")) << mark.toStdString();
            const killharness::StoredDocument now = killharness::Stored(working(), Estimate, 1);
            EXPECT_EQ(now.header, source.header);
            EXPECT_EQ(now.lines, source.lines);
            ++seen[mark.isEmpty() ? QStringLiteral("absent") : QStringLiteral("whole")];
        });
    std::cout << "copy: " << seen.value(QStringLiteral("whole")) << " whole, " << seen.value(QStringLiteral("absent"))
              << " absent of " << Kills << " kills\n";
}

TEST_F(CopyMergeKilled, WhileMerging)
{
    const QStringList marks = {QStringLiteral("VA"), QStringLiteral("VB"), QStringLiteral("VC")};
    for (int i = 0; i < 3; ++i)
        killharness::SaveMarked(cn, Estimate, i + 1, marks[i], 60);
    std::vector<killharness::StoredDocument> sources;
    // Document `number` lands at index `number - 1`, which the comparison in the check relies on.
    for (long number = 1; number <= 3; ++number)
        sources.push_back(killharness::Stored(working(), Estimate, number));
    // Every source holds the same total, kept as its count of 1/10000.
    const long long total = Column(sources[0].header[0], 9).mid(2).toLongLong() * 3;
    KillWhile(
        [](ADODB::Connection& own) {
            MergeDocuments(own, Estimate, {1, 2, 3}, 4, QStringLiteral("2024/07/01"));
            DeleteStoredDocument(own, Estimate, 4);
        },
        [&] {
            const killharness::StoredDocument merged = killharness::Stored(working(), Estimate, 4);
            if (merged.header.isEmpty()) {
                // Lines left without their header would mean that only part of a merge or of a
                // deletion had reached the file.
                EXPECT_TRUE(merged.lines.isEmpty()) << merged.lines.size() << " lines without their header";
                ++seen[QStringLiteral("absent")];
            } else {
                // A failed ASSERT leaves only this lambda: the rest of this check, its tally and
                // the source comparison are skipped.
                ASSERT_EQ(merged.header.size(), 1);
                EXPECT_EQ(Column(merged.header[0], 9), "1:" + QString::number(total));
                // Three sources of 60 lines each; the loop below indexes up to 179, so the size
                // must hold first.
                ASSERT_EQ(merged.lines.size(), 180);
                for (int line = 1; line <= 180; ++line) {
                    const QString& row = merged.lines[line - 1];
                    EXPECT_EQ(Column(row, 1), "1:" + QString::number(line));
                    EXPECT_EQ(Column(row, 3), "3:" + marks[(line - 1) / 60] + QStringLiteral(" 行%1").arg((line - 1) % 60 + 1));
                }
                ++seen[QStringLiteral("whole")];
            }
            // Runs for both outcomes, since an absent merge must leave its sources alone too.
            for (long number = 1; number <= 3; ++number) {
                const killharness::StoredDocument now = killharness::Stored(working(), Estimate, number);
                EXPECT_EQ(now.header, sources[number - 1].header);
                EXPECT_EQ(now.lines, sources[number - 1].lines);
            }
        });
    std::cout << "merge: " << seen.value(QStringLiteral("whole")) << " whole, " << seen.value(QStringLiteral("absent"))
              << " absent of " << Kills << " kills\n";
}

} // namespace
