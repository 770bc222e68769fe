#include "masters/FINDDLG.h"

#include <QPointer>

#include "common/CenterForm.h"
#include "common/Module1.h"
#include "ui_FINDDLG.h"

using namespace vb;

namespace {

// Bytes the search text takes at most, a full-width character counting two.
constexpr int SearchTextBytes = 20;

} // namespace

FINDDLG::FINDDLG()
    : controls_(std::make_unique<Ui::FINDDLG>()), ui(*controls_)
{
    ui.setupUi(this);
    // A fixed dialog border: a title with the close box only, and no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    KeyPreview(true);

    MaxLength(ui.txtFindMoji, SearchTextBytes);
    IMEMode(ui.txtFindMoji, vbIMEOn);

    OnClick(ui.cmdFind, &FINDDLG::cmdFind_Click);
    OnClick(ui.cmdCancel, &FINDDLG::cmdCancel_Click);
    OnKeyPress(ui.txtFindMoji, &FINDDLG::txtFindMoji_KeyPress);
}

FINDDLG::~FINDDLG() = default;

QString FINDDLG::GetString()
{
    // The window is made first, so that its frame counts in the size it is
    // centred by.
    winId();
    CenterForm(*this);
    const QPointer<FINDDLG> self(this);
    Show(vbModal);
    // Closed with its close box, the dialog has unloaded itself and gives no
    // text, as when it is cancelled.
    if (!self || Forms::Find<FINDDLG>() != this)
        return QString();
    const QString text = Text(ui.txtFindMoji);
    Unload(*this);
    return text;
}

void FINDDLG::Form_Activate()
{
    LastFormName = QStringLiteral("FINDDLG");
    if (!activated_) {
        activated_ = true;
        SetFocus(ui.txtFindMoji);
    }
}

void FINDDLG::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyF1) {
        KeyCode = 0;
        cmdFind_Click();
    } else if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        cmdCancel_Click();
    }
}

void FINDDLG::txtFindMoji_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        SetFocus(ui.cmdFind);
    }
}

// The typed text stays in the box for GetString to read.
void FINDDLG::cmdFind_Click()
{
    Hide();
}

void FINDDLG::cmdCancel_Click()
{
    Text(ui.txtFindMoji, QString());
    Hide();
}
