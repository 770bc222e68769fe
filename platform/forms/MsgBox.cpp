#include "platform/forms/MsgBox.h"

#include "platform/base/ProgramIdentity.h"
#include "platform/forms/Dialog.h"
#include "platform/forms/Fiber.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace {

MsgBoxScript* g_script = nullptr;

// A private marker for "really empty"; it never reaches the screen.
const QString kEmptyTitleMarker = QStringLiteral("\uFFFF<empty title>\uFFFF");

QString ButtonText(int answer)
{
    switch (answer) {
    case vb::vbOK: return QStringLiteral("OK");
    case vb::vbCancel: return QStringLiteral("キャンセル");
    case vb::vbAbort: return QStringLiteral("中止(&A)");
    case vb::vbRetry: return QStringLiteral("再試行(&R)");
    case vb::vbIgnore: return QStringLiteral("無視(&I)");
    case vb::vbYes: return QStringLiteral("はい(&Y)");
    case vb::vbNo: return QStringLiteral("いいえ(&N)");
    }
    return QString();
}

// The answer Esc gives, or 0 when Esc does nothing.
int EscapeAnswer(int buttons)
{
    const QList<int> answers = vb::MsgBoxAnswers(buttons);
    if (answers.contains(vb::vbCancel))
        return vb::vbCancel;
    if (answers.size() == 1)
        return answers.first();
    return 0;
}

// Keeps Esc from closing a box that has no Cancel answer.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
            return static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
        return false;
    }
};

} // namespace

namespace vb {

QString AppTitle() { return Identity().title; }

QString EmptyTitle() { return kEmptyTitleMarker; }

QList<int> MsgBoxAnswers(int buttons)
{
    switch (buttons & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MsgBoxDefault(int buttons)
{
    const QList<int> answers = MsgBoxAnswers(buttons);
    const int index = (buttons & 0xF00) >> 8;
    return index < answers.size() ? answers[index] : answers.first();
}

int ShowMessageBox(const QString& prompt, int buttons, const QString& shownTitle);

namespace {

int AskUser(const QString& prompt, int buttons, const QString& title)
{
    const QString shown = title == kEmptyTitleMarker ? QString() : title.isEmpty() ? AppTitle() : title;
    if (MsgBoxScript* script = MsgBoxScript::current())
        return script->take({prompt, shown, buttons});
    return ShowMessageBox(prompt, buttons, shown);
}

} // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    CheckMayWait(QStringLiteral("メッセージ ボックス"));
    return AskUser(prompt, buttons, title);
}

void ReportErrorBox(const QString& text)
{
    AskUser(text, vbCritical, QString());
}

// Builds the box; the caller shows it (modal loop or suspended command).
QMessageBox* BuildMessageBox(const QString& prompt, int buttons, const QString& shownTitle,
                             QHash<QAbstractButton*, int>* answerOf)
{
    auto* box = new QMessageBox();
    box->setWindowTitle(shownTitle.isEmpty() ? QStringLiteral(" ") : shownTitle);
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    switch (buttons & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const int def = MsgBoxDefault(buttons);
    const int esc = EscapeAnswer(buttons);
    for (int answer : MsgBoxAnswers(buttons)) {
        QPushButton* b = box->addButton(ButtonText(answer), QMessageBox::AcceptRole);
        answerOf->insert(b, answer);
        if (answer == def)
            box->setDefaultButton(b);
        if (answer == esc)
            box->setEscapeButton(b);
    }
    if (esc == 0) {
        // Yes/No and Abort/Retry/Ignore: neither Esc nor the close box answers.
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
        box->installEventFilter(new NoEscape(box));
    }
    return box;
}

int ShowMessageBox(const QString& prompt, int buttons, const QString& shownTitle)
{
    QHash<QAbstractButton*, int> answerOf;
    QPointer<QMessageBox> box = BuildMessageBox(prompt, buttons, shownTitle, &answerOf);
    try {
        WaitForDialog(*box);
    } catch (const fiber::EndCommand&) {
        delete box;
        throw;
    }
    int answer = 0;
    if (box) {
        answer = answerOf.value(box->clickedButton(), 0);
        box->hide();
        box->deleteLater();
    }
    return answer ? answer : MsgBoxDefault(buttons);
}

void DoEvents()
{
    CheckMayWait(QStringLiteral("DoEvents"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Input held back here stays in the window system's queue, and the event
    // loop looks at that queue again only when it is woken: it is woken once
    // the command leaves the thread's stack, so that keys and clicks typed
    // meanwhile are taken once the command has ended instead of waiting for
    // the next event from the window system.
    fiber::WakeLoopWhenLeft();
}

void Beep() { QApplication::beep(); }

} // namespace vb

MsgBoxScript::MsgBoxScript() : previous_(g_script) { g_script = this; }

// Scripts may end in any order (a test replacing its script makes the new
// one before the old one goes): the ending script is taken out of the chain
// wherever it stands, so the newest living script stays in force.
MsgBoxScript::~MsgBoxScript()
{
    if (g_script == this) {
        g_script = previous_;
        return;
    }
    for (MsgBoxScript* s = g_script; s; s = s->previous_)
        if (s->previous_ == this) {
            s->previous_ = previous_;
            return;
        }
}

void MsgBoxScript::answer(int result) { answers_.append(result); }

const QList<MsgBoxScript::Box>& MsgBoxScript::boxes() const { return boxes_; }

QStringList MsgBoxScript::prompts() const
{
    QStringList list;
    for (const Box& b : boxes_)
        list << b.prompt;
    return list;
}

int MsgBoxScript::pending() const { return int(answers_.size()); }

MsgBoxScript* MsgBoxScript::current() { return g_script; }

int MsgBoxScript::take(const Box& box)
{
    boxes_.append(box);
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return vb::MsgBoxDefault(box.buttons);
}
