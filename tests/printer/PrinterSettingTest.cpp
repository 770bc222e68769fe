#include "entry/ScreenPrintUser.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

using vb::Printer;

TEST(PrinterSetting, SelectPrinterTakesOnlyAnExactName)
{
    struct Case {
        QString name;
        QString current;
    } cases[] = {
        {"Canon LBP", "Canon LBP"},
        {"PDF", "PDF"},
        {"canon lbp", "EPSON PX"},   // letter case differs
        {" Canon LBP", "EPSON PX"},  // blanks are not trimmed
        {"Canon LBP ", "EPSON PX"},
        {"Canon", "EPSON PX"},
        {"", "EPSON PX"},
        {"Removed printer", "EPSON PX"},
    };
    for (const Case& c : cases) {
        printers::SetSystemPrintersForTests({"Canon LBP", "EPSON PX"}, "EPSON PX");
        Printer().SetOrientation(vb::orientation::Landscape);
        SelectPrinter(c.name, ScreenPrintUser());
        EXPECT_EQ(Printer().DeviceName(), c.current) << c.name.toStdString();
        // Staying on the same printer leaves its page alone.
        if (c.current == "EPSON PX") EXPECT_EQ(Printer().Orientation(), vb::orientation::Landscape);
    }
}

TEST(PrinterSetting, StartUpSelectsTheStoredPrinter)
{
    TempDrive drive;
    printers::SetSystemPrintersForTests({"Canon LBP", "EPSON PX"}, "EPSON PX");

    // Without a stored name the current printer is the default: nothing changes.
    SavePrinterState();
    SelectPrinter(GetPrinterSetting(Printer().DeviceName()), ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    EXPECT_EQ(SavedPrinterState.DeviceName, QString("EPSON PX"));

    SavePrinterSetting("Canon LBP");
    EXPECT_EQ(GetPrinterSetting("x"), QString("Canon LBP"));
    SelectPrinter(GetPrinterSetting(Printer().DeviceName()), ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("Canon LBP"));

    // A stored name that differs in case, or an empty one, matches nothing.
    for (const QString& stored : {QString("canon lbp"), QString()}) {
        printers::SetSystemPrintersForTests({"Canon LBP", "EPSON PX"}, "EPSON PX");
        SavePrinterSetting(stored);
        SelectPrinter(GetPrinterSetting(Printer().DeviceName()), ScreenPrintUser());
        EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX")) << stored.toStdString();
    }
}

TEST(PrinterSetting, RestorePrinterStatePutsBackPrinterPaperAndOrientation)
{
    printers::SetSystemPrintersForTests({"Canon LBP", "EPSON PX"}, "EPSON PX");
    Printer().SetPaperSize(vb::papersize::B4);
    Printer().SetOrientation(vb::orientation::Landscape);
    SavePrinterState();
    EXPECT_EQ(SavedPrinterState.PaperSize, vb::papersize::B4);
    EXPECT_EQ(SavedPrinterState.Width, 20636);
    EXPECT_EQ(SavedPrinterState.Height, 14570);
    EXPECT_EQ(SavedPrinterState.Orientation, vb::orientation::Landscape);

    SelectPrinter("Canon LBP", ScreenPrintUser());
    Printer().SetPaperSize(vb::papersize::A3);
    RestorePrinterState(ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    EXPECT_EQ(Printer().PaperSize(), vb::papersize::B4);
    EXPECT_EQ(Printer().Orientation(), vb::orientation::Landscape);
    EXPECT_EQ(Printer().Width(), 20636);

    // The remembered printer was removed: the current one gets the paper and
    // orientation all the same.
    printers::SetSystemPrintersForTests({"Canon LBP"});
    RestorePrinterState(ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("Canon LBP"));
    EXPECT_EQ(Printer().PaperSize(), vb::papersize::B4);
    EXPECT_EQ(Printer().Orientation(), vb::orientation::Landscape);
}

TEST(PrinterSetting, UserDefinedPaperGetsItsWidthAndHeightBack)
{
    for (int orientation : {vb::orientation::Portrait, vb::orientation::Landscape}) {
        printers::SetSystemPrintersForTests({"Label printer", "EPSON PX"}, "Label printer");
        Printer().SetOrientation(orientation);
        Printer().SetWidth(5000);
        Printer().SetHeight(8000);
        SavePrinterState();
        EXPECT_EQ(SavedPrinterState.PaperSize, 256);

        SelectPrinter("EPSON PX", ScreenPrintUser());
        RestorePrinterState(ScreenPrintUser());
        EXPECT_EQ(Printer().DeviceName(), QString("Label printer"));
        EXPECT_EQ(Printer().PaperSize(), 256) << orientation;
        EXPECT_EQ(Printer().Orientation(), orientation);
        EXPECT_EQ(Printer().Width(), 5000) << orientation;
        EXPECT_EQ(Printer().Height(), 8000) << orientation;
    }
}

TEST(PrinterSetting, RestoreWithoutASavedStateEndsNormally)
{
    printers::SetSystemPrintersForTests({"EPSON PX"});
    SavedPrinterState = PrinterState{}; // empty name, zeros
    RestorePrinterState(ScreenPrintUser());
    EXPECT_EQ(Printer().DeviceName(), QString("EPSON PX"));
    EXPECT_EQ(Printer().PaperSize(), vb::papersize::A4);
    EXPECT_EQ(Printer().Orientation(), vb::orientation::Portrait);
}
