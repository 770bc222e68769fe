/*
 * Builds the callbacks through which a print reaches the user; they capture nothing, so they hold
 * no screen.
 */
#include "entry/ScreenPrintUser.h"

#include "platform/forms/MsgBox.h"

PrintUser ScreenPrintUser()
{
    PrintUser user;
    user.tell = [](const QString& prompt, PrintNotice notice, const QString& title) {
        // Any notice but Failure gets the exclamation icon.
        const int icon = notice == PrintNotice::Failure ? vb::vbCritical : vb::vbExclamation;
        vb::MsgBox(prompt, vb::vbOKOnly | icon, title);
    };
    user.letEventsRun = [] { vb::DoEvents(); };
    return user;
}
