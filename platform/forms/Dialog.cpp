#include "platform/forms/Dialog.h"

#include <QDialog>
#include <QPointer>

#include "platform/base/Variant.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Fiber.h"

namespace vb {

void CheckMayWait(const QString& wait)
{
    const QString file = FileInTransaction();
    if (file.isEmpty())
        return;
    throw RuntimeError(rterr::InvalidProcedureCall,
                       QStringLiteral("ファイル '%1' のトランザクションが開いたまま%2で待つことはできません。"
                                      "トランザクションはユーザーに何も尋ねない一つのプロシージャの中で終えてください。")
                           .arg(file, wait));
}

void WaitForDialog(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!fiber::InCommand()) {
        dialog.exec();
        return;
    }
    // The command waits for the dialog to finish, or to go; the event loop
    // goes on meanwhile (timers, repaint), the other windows blocked by it.
    fiber::Waiter* self = fiber::Current();
    QPointer<QDialog> alive(&dialog);
    const auto finished = QObject::connect(&dialog, &QDialog::finished, [self] { fiber::Wake(self); });
    const auto gone = QObject::connect(&dialog, &QObject::destroyed, [self] { fiber::Wake(self); });
    dialog.show();
    dialog.activateWindow();
    const bool woken = fiber::Wait();
    if (alive) {
        // Once this command goes on, its waiter may serve another command.
        QObject::disconnect(finished);
        QObject::disconnect(gone);
        if (!woken)
            dialog.hide();
    }
    if (!woken)
        throw fiber::EndCommand();
}

int ShowDialog(QDialog& dialog)
{
    CheckMayWait(QStringLiteral("ダイアログ"));
    QPointer<QDialog> alive(&dialog);
    WaitForDialog(dialog);
    return alive ? dialog.result() : int(QDialog::Rejected);
}

} // namespace vb
