#pragma once
// Small forms for the runtime's tests: every event procedure writes a line
// into the log; a test hooks in what a procedure does beyond that.
#include "platform/forms/Form.h"
#include "ui_TestForm.h"

#include <QStringList>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Lines written by the event procedures, "<form>:<event>[:<detail>]".
QStringList& EventLog();

template <int N>
class TestForm : public vb::Form {
public:
    TestForm()
    {
        ui.setupUi(this);
        setObjectName(QStringLiteral("F%1").arg(N));
        Option1 = Array<QRadioButton>(QStringLiteral("Option1"));
        OnClick(ui.cmdGo, &TestForm::cmdGo_Click);
        OnClick(ui.cmdEnd, &TestForm::cmdEnd_Click);
        OnClick(Option1, &TestForm::Option1_Click);
        OnClick(ui.chkA, &TestForm::chkA_Click);
        OnClick(ui.cmbA, &TestForm::cmbA_Click);
        OnClick(ui.lblA, &TestForm::lblA_Click);
        OnChange(ui.txtA, &TestForm::txtA_Change);
        OnClick(ui.cmbB, &TestForm::cmbB_Click);
        OnChange(ui.cmbB, &TestForm::cmbB_Change);
        OnGotFocus(ui.txtA, &TestForm::txtA_GotFocus);
        OnLostFocus(ui.txtA, &TestForm::txtA_LostFocus);
        OnGotFocus(ui.txtB, &TestForm::txtB_GotFocus);
        OnLostFocus(ui.txtB, &TestForm::txtB_LostFocus);
        OnGotFocus(ui.cmbA, &TestForm::cmbA_GotFocus);
        OnLostFocus(ui.cmbA, &TestForm::cmbA_LostFocus);
        OnKeyDown(ui.txtA, &TestForm::txtA_KeyDown);
        OnKeyPress(ui.txtA, &TestForm::txtA_KeyPress);
        OnKeyUp(ui.txtA, &TestForm::txtA_KeyUp);
        OnTimer(Timer1, &TestForm::Timer1_Timer);
        OnClick(ui.Seikyu, &TestForm::Seikyu_Click);
        OnClick(ui.Shiharai, &TestForm::Shiharai_Click);
        OnClick(ui.lstA, &TestForm::lstA_Click);
        OnChange(ui.Drive1, &TestForm::Drive1_Change);
        OnChange(ui.Dir1, &TestForm::Dir1_Change);
        OnClick(ui.File1, &TestForm::File1_Click);
    }

    Ui::TestForm ui;
    vb::ControlArray<QRadioButton> Option1;
    vb::TimerControl Timer1{this, QStringLiteral("Timer1")};

    // What the procedures do beyond writing the log.
    std::function<void()> onLoad, onActivate, onGo, onEnd, onGotFocusA, onTimer, onOption;
    std::function<void(int&, int)> onFormKeyDown, onKeyDownA;
    std::function<void(int&)> onFormKeyPress, onKeyPressA;
    std::function<void(int&, int)> onQueryUnload;

    void log(const QString& line) { EventLog() << Name() + QLatin1Char(':') + line; }
    // Binds cmdGo's click to `fn` (a procedure may rebind its own button).
    void BindGo(void (TestForm::*fn)()) { OnClick(ui.cmdGo, fn); }

    void cmdGo_Click() { log("cmdGo_Click"); if (onGo) onGo(); }
    void cmdEnd_Click() { log("cmdEnd_Click"); if (onEnd) onEnd(); }
    void Option1_Click(int Index) { log(QStringLiteral("Option1_Click:%1").arg(Index)); if (onOption) onOption(); }
    void chkA_Click() { log("chkA_Click"); }
    void cmbA_Click() { log(QStringLiteral("cmbA_Click:%1").arg(vb::ListIndex(ui.cmbA))); }
    void lblA_Click() { log("lblA_Click"); }
    void txtA_Change() { log("txtA_Change:" + ui.txtA->text()); }
    void cmbB_Click() { log("cmbB_Click:" + vb::Text(ui.cmbB)); }
    void cmbB_Change() { log("cmbB_Change:" + vb::Text(ui.cmbB)); }
    void txtA_GotFocus() { log("txtA_GotFocus"); if (onGotFocusA) onGotFocusA(); }
    void txtA_LostFocus() { log("txtA_LostFocus"); }
    void txtB_GotFocus() { log("txtB_GotFocus"); }
    void txtB_LostFocus() { log("txtB_LostFocus"); }
    void cmbA_GotFocus() { log("cmbA_GotFocus"); }
    void cmbA_LostFocus() { log("cmbA_LostFocus"); }
    void txtA_KeyDown(int& KeyCode, int Shift)
    {
        log(QStringLiteral("txtA_KeyDown:%1:%2").arg(KeyCode).arg(Shift));
        if (onKeyDownA) onKeyDownA(KeyCode, Shift);
    }
    void txtA_KeyPress(int& KeyAscii) { log(QStringLiteral("txtA_KeyPress:%1").arg(KeyAscii)); if (onKeyPressA) onKeyPressA(KeyAscii); }
    void txtA_KeyUp(int& KeyCode, int Shift) { log(QStringLiteral("txtA_KeyUp:%1:%2").arg(KeyCode).arg(Shift)); }
    void Seikyu_Click() { log("Seikyu_Click"); }
    void Shiharai_Click() { log("Shiharai_Click"); }
    void lstA_Click() { log(QStringLiteral("lstA_Click:%1").arg(vb::ListIndex(ui.lstA))); }
    // As the restore screen wires its lists.
    void Drive1_Change() { log("Drive1_Change"); ui.Dir1->Path(ui.Drive1->Drive()); }
    void Dir1_Change() { log("Dir1_Change:" + ui.Dir1->Path()); ui.File1->Path(ui.Dir1->List(ui.Dir1->ListIndex())); }
    void File1_Click() { log("File1_Click:" + ui.File1->FileName()); }
    void Timer1_Timer() { log("Timer1_Timer"); if (onTimer) onTimer(); }

protected:
    void Form_Load() override { log("Form_Load"); if (onLoad) onLoad(); }
    void Form_Activate() override { log("Form_Activate"); if (onActivate) onActivate(); }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        log(QStringLiteral("Form_KeyDown:%1:%2").arg(KeyCode).arg(Shift));
        if (onFormKeyDown) onFormKeyDown(KeyCode, Shift);
    }
    void Form_KeyPress(int& KeyAscii) override { log(QStringLiteral("Form_KeyPress:%1").arg(KeyAscii)); if (onFormKeyPress) onFormKeyPress(KeyAscii); }
    void Form_KeyUp(int& KeyCode, int Shift) override { log(QStringLiteral("Form_KeyUp:%1:%2").arg(KeyCode).arg(Shift)); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        log(QStringLiteral("Form_QueryUnload:%1").arg(UnloadMode));
        if (onQueryUnload) onQueryUnload(Cancel, UnloadMode);
    }
    void Form_Unload(int&) override { log("Form_Unload"); }
};

using FormA = TestForm<1>;
using FormB = TestForm<2>;
using FormC = TestForm<3>;
using FormD = TestForm<4>;
