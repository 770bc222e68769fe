// A print to the built-in PDF printer on a full disk: the message names the
// folder the file could not be written into and the lack of space, no part
// of the file is left, and the next print on a disk with room goes through.
#include "tests/view/ViewFixture.h"

#include "print/PrintOutput.h"
#include "tests/support/SmallDisk.h"

#include <QDir>

using namespace vb;

TEST_F(ViewTest, APdfOnAFullDiskIsToldWithTheFolderAndTheLackOfSpace)
{
    SetPrinter(Printers()(Printers().Count() - 1));
    ASSERT_TRUE(Printer().IsPdf());
    const QString folder = drive->mkdir(QStringLiteral("QTX/PDF"));
    Doc doc;
    doc.rows = Lines(21);
    Store(doc);
    DispPrint& f = Open(doc.kind, doc.number);
    {
        const SmallDisk disk(folder);
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk can be mounted here: " << disk.why().toStdString();
        Print(f);
        ASSERT_EQ(script->boxes().size(), 2);
        EXPECT_EQ(script->boxes()[1].prompt, PrintFailedMessage + QStringLiteral("\n\nPDF ファイルを ") + folder
                                                 + QStringLiteral(" に保存できません。\r\n\r\nディスクの空き容量が足りません。"));
        EXPECT_EQ(script->boxes()[1].buttons, vbOKOnly | vbCritical);
        EXPECT_FALSE(Printer().LastJob().completed);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{".filler"});
    }
    NewScript();
    Print(f);
    ASSERT_TRUE(Printer().LastJob().completed);
    EXPECT_EQ(QFileInfo(Printer().LastJob().fileName).path(), folder);
}
