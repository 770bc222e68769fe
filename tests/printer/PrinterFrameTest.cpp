// The printer frame on a printing screen, driven with clicks and keys: what
// the screen's load shows, picking a printer from the list, "ＯＫ" with a
// typed, emptied or unknown name, and the frame placed apart.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "entry/PrinterFrame.h"
#include "entry/ScreenPrintUser.h"
#include "platform/forms/Form.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"
#include "tests/support/TempDrive.h"

using vb::Printer;

namespace {

// A printing screen as far as its printer frame goes.
class PrintingScreen : public vb::Form {
public:
    PrintingScreen()
    {
        setObjectName(QStringLiteral("Quarvelsho"));
        setWindowTitle(QStringLiteral("見積書作成プログラム"));
        vb::Move(this, 0, 0, 9000, 4000);
        printerFrame = new PrinterFrame(QStringLiteral("Label4"), this);
        vb::Move(printerFrame, 300, 300);
        OnClick(printerFrame->Command2, &PrintingScreen::Command2_Click);
        OnClick(printerFrame->CmbPrinter, &PrintingScreen::CmbPrinter_Click);
        OnClick(printerFrame->Command1, &PrintingScreen::Command1_Click);
    }

    void Command2_Click() { printerFrame->Command2_Click(); }
    void CmbPrinter_Click() { printerFrame->CmbPrinter_Click(); }
    void Command1_Click() { printerFrame->Command1_Click(); }

    PrinterFrame* printerFrame;

protected:
    void Form_Load() override { printerFrame->FillPrinterFrame(); }
};

class PrinterFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::ResetRuntime();
        drive = std::make_unique<TempDrive>();
        printers::SetSystemPrintersForTests({"Canon LBP", "EPSON PX", "事務所 複合機"}, "EPSON PX");
    }
    void TearDown() override
    {
        vb::ResetRuntime();
        printers::ResetForTests();
        drive.reset();
    }

    PrinterFrame& Open()
    {
        auto screen = vb::Forms::Get<PrintingScreen>();
        screen->Show();
        vb::ProcessPending();
        return *screen->printerFrame;
    }

    static void Click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        vb::ProcessPending();
    }

    // Drops the list down and picks the entry `steps` below the first.
    static void Pick(QComboBox* combo, int steps)
    {
        vb::Form::SetFocus(combo);
        vb::ProcessPending();
        combo->showPopup();
        vb::ProcessPending();
        QWidget* list = QApplication::focusWidget();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        vb::ProcessPending();
    }

    // Replaces the combo's text as typed.
    static void Type(QComboBox* combo, const QString& text)
    {
        vb::Form::SetFocus(combo);
        vb::ProcessPending();
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), text);
        vb::ProcessPending();
    }

    static QStringList Entries(const QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < vb::ListCount(combo); ++i) entries << vb::List(combo, i);
        return entries;
    }

    std::unique_ptr<TempDrive> drive;
};

} // namespace

TEST_F(PrinterFrameTest, LoadShowsTheStoredNameAndListsThePrintersWithoutApplyingOne)
{
    struct Case {
        QString stored; // empty: nothing stored
        QString shown;
    } cases[] = {
        {QString(), "EPSON PX"},                 // the current printer
        {"Canon LBP", "Canon LBP"},              // shown, not made current
        {"Removed printer", "Removed printer"},  // a printer no longer there
    };
    for (const Case& c : cases) {
        SetUp();
        if (!c.stored.isEmpty()) SavePrinterSetting(c.stored);
        PrinterFrame& frame = Open();
        EXPECT_EQ(vb::Text(frame.CmbPrinter), c.shown);
        EXPECT_EQ(frame.Label22->text(), c.shown);
        EXPECT_EQ(Entries(frame.CmbPrinter), (QStringList{"Canon LBP", "EPSON PX", "事務所 複合機", "PDF"}));
        EXPECT_EQ(vb::ListIndex(frame.CmbPrinter), -1);
        EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
        EXPECT_FALSE(vb::Visible(frame.Frame3));
        EXPECT_TRUE(vb::Visible(frame.Command2));
        EXPECT_EQ(frame.Frame3->title(), QString("プリンタ変更"));
        EXPECT_EQ(frame.Caption->objectName(), QString("Label4"));
        EXPECT_EQ(frame.Caption->text(), QString("出力先プリンタ"));
        EXPECT_EQ(frame.Command1->text(), QString("ＯＫ"));
        EXPECT_EQ(frame.Command2->text(), QString("プリンタの変更"));
        EXPECT_TRUE(frame.ChosenPrinterName.isEmpty());
        TearDown();
    }
}

TEST_F(PrinterFrameTest, PickingAnEntrySwitchesAndStoresAtOnceAndOkClosesTheFrame)
{
    PrinterFrame& frame = Open();
    Click(frame.Command2);
    EXPECT_TRUE(vb::Visible(frame.Frame3));

    Pick(frame.CmbPrinter, 2); // 事務所 複合機
    EXPECT_EQ(Printer().DeviceName(), QString("事務所 複合機"));
    EXPECT_EQ(GetPrinterSetting("none"), QString("事務所 複合機"));
    EXPECT_EQ(frame.Label22->text(), QString("事務所 複合機"));
    EXPECT_EQ(frame.ChosenPrinterName, QString("事務所 複合機"));
    EXPECT_TRUE(vb::Visible(frame.Frame3)) << "the frame stays open until ＯＫ";

    Pick(frame.CmbPrinter, 3); // the built-in PDF printer
    EXPECT_TRUE(Printer().IsPdf());
    Click(frame.Command1);
    EXPECT_FALSE(vb::Visible(frame.Frame3));
    EXPECT_TRUE(Printer().IsPdf());
    EXPECT_EQ(GetPrinterSetting("none"), QString("PDF"));
    EXPECT_EQ(frame.Label22->text(), QString("PDF"));
}

TEST_F(PrinterFrameTest, OkWithATypedEmptiedOrUnknownName)
{
    PrinterFrame& frame = Open();
    Click(frame.Command2);
    Pick(frame.CmbPrinter, 0); // Canon LBP
    ASSERT_EQ(Printer().DeviceName(), QString("Canon LBP"));

    // A name typed with blanks around it: stored trimmed, shown as typed,
    // applied only as it stands, so it matches no printer.
    Type(frame.CmbPrinter, " EPSON PX ");
    Click(frame.Command1);
    EXPECT_EQ(GetPrinterSetting("none"), QString("EPSON PX"));
    EXPECT_EQ(frame.Label22->text(), QString(" EPSON PX "));
    EXPECT_EQ(Printer().DeviceName(), QString("Canon LBP"));

    // The exact name is applied.
    Click(frame.Command2);
    Type(frame.CmbPrinter, "EPSON PX");
    Click(frame.Command1);
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));

    // Letter case matters.
    Click(frame.Command2);
    Type(frame.CmbPrinter, "canon lbp");
    Click(frame.Command1);
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    EXPECT_EQ(frame.Label22->text(), QString("canon lbp"));

    // An emptied text stores an empty name; Label22 and the printer stay as
    // the last choice left them, and the empty name matches nothing later.
    Click(frame.Command2);
    Type(frame.CmbPrinter, "");
    Click(frame.Command1);
    EXPECT_EQ(GetPrinterSetting("none"), QString());
    EXPECT_EQ(frame.Label22->text(), QString("canon lbp"));
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    SelectPrinter(GetPrinterSetting(Printer().DeviceName()), ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
}

TEST_F(PrinterFrameTest, EmptiedBeforeAnyChoiceKeepsTheCurrentPrinter)
{
    PrinterFrame& frame = Open();
    Click(frame.Command2);
    Type(frame.CmbPrinter, "   ");
    Click(frame.Command1);
    EXPECT_EQ(GetPrinterSetting("none"), QString());
    EXPECT_EQ(frame.Label22->text(), QString("EPSON PX"));
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    EXPECT_TRUE(frame.ChosenPrinterName.isEmpty());
}
