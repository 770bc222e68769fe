#pragma once
// Where a command waits for the user: showing a Qt dialog from a command, and
// the rule every wait keeps (no transaction open on any file).
#include <QString>

class QDialog;

namespace vb {

// Shows a Qt dialog (a file or print dialog, or any other QDialog) modally and
// returns its result (QDialog::Accepted, QDialog::Rejected, or what done()
// was given). From a command the command waits for it as for a message box,
// while the event loop goes on; the screens never call the dialog's exec(),
// which a command may not run. A dialog deleted meanwhile gives Rejected.
int ShowDialog(QDialog& dialog);

// Shows `dialog` application-modal and waits until it finishes: as a waiting
// command within one, in an event loop of its own outside. Ends the command
// (End) when the wait is cancelled, the dialog hidden.
void WaitForDialog(QDialog& dialog);

// Raises error 5 when a transaction is open on a file: a command keeps its
// transactions inside one procedure that asks the user nothing and lets no
// events run. `wait` names the wait in the message.
void CheckMayWait(const QString& wait);

} // namespace vb
