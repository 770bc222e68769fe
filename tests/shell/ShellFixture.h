#pragma once
// A fresh program drive, scripted message boxes, a fixed clock and a known
// set of printers for each test of the main menu and the initial
// registration; the forms are driven with keys and clicks as a user would.
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "shell/Quarvel.h"
#include "tests/support/TempDrive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::ResetRuntime();
        ResetModuleVariables();
        drive = std::make_unique<TempDrive>();
        script = std::make_unique<MsgBoxScript>();
        printers::SetSystemPrintersForTests({QStringLiteral("Office Laser"), QStringLiteral("Plotter")},
                                            QStringLiteral("Office Laser"));
        SetNow(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
    }

    void TearDown() override
    {
        vb::ResetRuntime();
        CloseHandles();
        vb::SetClock({});
        printers::ResetForTests();
        script.reset();
        drive.reset();
    }

    static void SetNow(const QDateTime& now)
    {
        vb::SetClock([now] { return now; });
    }

    static void CloseHandles()
    {
        if (!DbConnection.isNothing() && DbConnection.State() == vb::ADODB::adStateOpen)
            DbConnection.Close();
        DbConnection.setNothing();
        WorkRecordset.setNothing();
        for (vb::DAO::Database* db : {&LookupDb, &DaoDb, &KojiDb}) {
            if (!db->isNothing() && db->isOpen())
                db->Close();
            db->setNothing();
        }
    }

    // The own-company name is registered, so that no reminder comes up.
    void RegisterCompany() const
    {
        drive->mkdir(QStringLiteral("QTX/DATA"));
        WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("山田建設"));
        drive->mkdir(QStringLiteral("QTX/QUARVEL"));
        // An installation registered while the rate was 5 %: the figures of
        // the tests are worked out at that rate.
        WriteTaxRate(QStringLiteral("5.00"));
    }

    // A working database with documents, as the program left it at its end;
    // its bytes.
    QByteArray UsedWorkingFile();

    // Starts the program: loading the menu runs the start-up.
    static vb::FormRef<Quarvel> Start()
    {
        const auto menu = vb::Forms::Get<Quarvel>();
        vb::ProcessPending();
        return menu;
    }

    // A key pressed on the form (the control that has its focus).
    static void Press(vb::Form& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = form.ActiveControl() ? form.ActiveControl() : &form;
        QTest::keyClick(target, key, modifiers);
        vb::ProcessPending();
    }

    static void Click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        vb::ProcessPending();
    }

    template <class T>
    static T* Control(const QWidget& form, const char* name)
    {
        T* c = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Rows of a table of the working database.
    static long long Rows(const QString& table)
    {
        vb::ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT count(*) AS n FROM ") + table);
        return rs(QStringLiteral("n")).toInteger();
    }

    std::unique_ptr<TempDrive> drive;
    std::unique_ptr<MsgBoxScript> script;
};
