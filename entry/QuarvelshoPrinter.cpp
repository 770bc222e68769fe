// The entry screen's printer frame: the print subsystem's PrinterFrame placed
// in PrinterPlace, with the form's three event procedures of its controls.
#include <QComboBox>
#include <QPushButton>

#include "entry/PrinterFrame.h"
#include "entry/Quarvelsho.h"
#include "ui_Quarvelsho.h"

void Quarvelsho::PlacePrinterFrame()
{
    printerFrame = PrinterFrame::PlaceIn(ui.PrinterPlace, QStringLiteral("Label4"));
    OnClick(printerFrame->Command2, &Quarvelsho::Command2_Click);
    OnClick(printerFrame->CmbPrinter, &Quarvelsho::CmbPrinter_Click);
    OnClick(printerFrame->Command1, &Quarvelsho::Command1_Click);
}

void Quarvelsho::Command1_Click()
{
    printerFrame->Command1_Click();
}

void Quarvelsho::Command2_Click()
{
    printerFrame->Command2_Click();
}

void Quarvelsho::CmbPrinter_Click()
{
    printerFrame->CmbPrinter_Click();
}
