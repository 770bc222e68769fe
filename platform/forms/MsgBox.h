#pragma once
// The runtime's message box, DoEvents and Beep.
#include <QList>
#include <QString>

namespace vb {

enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The application's title (App.Title), as the program gave it at start
// (ProgramIdentity).
QString AppTitle();

// Shows a modal message box; an empty title gives the application's title
// (EmptyTitle() for a box whose title is really empty). Returns the
// answer (vbOK ... vbNo). Esc answers Cancel where the box has a Cancel
// button, OK on an OK-only box, and nothing on Yes/No and Abort/Retry/Ignore.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
// A title that shows as empty.
QString EmptyTitle();
// The runtime's report of an error no procedure trapped: a critical box with
// the application's title, shown even while a transaction is open (the
// program ends after it). MsgBox and DoEvents raise error 5 while one is.
void ReportErrorBox(const QString& text);
// Lets pending window events run (repaint, timers, posted work); user input
// waits until the running command has finished.
void DoEvents();
void Beep();

// The answers a box of `buttons` offers, in the order shown (vbOK, vbCancel, ...).
QList<int> MsgBoxAnswers(int buttons);
// The answer of the default button of a box of `buttons`.
int MsgBoxDefault(int buttons);

} // namespace vb

// Tests: while a MsgBoxScript exists, boxes are not shown; each is recorded
// (prompt, title as shown, buttons incl. icon bits) and answered from the
// queue (an empty queue answers the default button).
class MsgBoxScript {
public:
    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript&) = delete;
    MsgBoxScript& operator=(const MsgBoxScript&) = delete;

    // Queues the answer of the next box.
    void answer(int result);

    struct Box {
        QString prompt, title;
        int buttons;
        int icon() const { return buttons & 0x70; }
        int buttonSet() const { return buttons & 0x0F; }
    };
    const QList<Box>& boxes() const;
    // The prompts of the recorded boxes, in order.
    QStringList prompts() const;
    // Answers still queued.
    int pending() const;

    // For the runtime: the script in force, or nullptr.
    static MsgBoxScript* current();
    int take(const Box& box);

private:
    QList<int> answers_;
    QList<Box> boxes_;
    MsgBoxScript* previous_;
};
