#pragma once
// Internals of the forms runtime shared by its source files.
#include "platform/forms/Form.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QComboBox;
class QEvent;

namespace vb {

class Runtime : public QObject, public EventSink {
    Q_OBJECT
public:
    static Runtime& instance();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The controls' events (Events.h) go to the procedures of their form.
    void Raise(QWidget* control, ControlEvent event) override;
    bool ShowForm(QWidget* window, bool visible) override;
    void RaiseMouse(QWidget* control, ControlEvent event, int button, int shift, float x, float y) override;
    void RaiseRowColChange(QWidget* control, const Variant& lastRow, int lastCol) override;
    void SetFocus(QWidget* control) override;

    // The form a widget belongs to (nullptr for other windows).
    static Form* formOf(const QWidget* w);
    // The control of a form that `w` is, or is part of (a combo's edit box).
    static QWidget* controlOf(const QWidget* w);

    // Activation: makes `f` the active form and raises Form_Activate when
    // another form (or none) was active.
    void activate(Form* f);
    // After the active form hid: activates the topmost form still shown.
    void postActivateTop();
    void toFront(Form* f);
    void forget(Form* f);
    void scheduleDelete(Form* f);
    void flushDeletes();
    // The runtime's focus bookkeeping for a focus move to `now`: the form's
    // LostFocus and GotFocus are queued, and run once the move has finished.
    void focusMoved(QWidget* now);
    // Runs the queued LostFocus and GotFocus events, oldest first.
    void runFocusEvents();
    // Before user input is taken: the focus events of the moves made so far
    // run first (the box left for a button runs its own checks before the
    // button's click). False when one of them now waits (a message box):
    // the input is then dropped.
    bool focusEventsBeforeInput();
    // Input that reaches a window: false when it was made while a command
    // lock that drops its input was held (CommandGuard.h).
    bool inputTaken(QObject* watched, QEvent* event);
    // The span of a lock that drops its input: from its first take to its
    // last give. `keepTyping`: the typing made meanwhile is taken all the
    // same (CommandLatch::Input::TypingKept).
    void beginDroppingInput(QWidget* window, bool keepTyping = false);
    void endDroppingInput(QWidget* window);
    void noteInput(quint64 timestamp);
    quint64 inputClock() const;

    void reportError(int number, const QString& description);
    // Hands an input event the runtime took on to its receiver, past the filter.
    void resend(QWidget* receiver, QEvent* event);

    Form* active = nullptr;
    bool ended = false;
    bool endedByError = false;
    QList<Form*> loaded;
    QList<Form*> zorder;
    QList<QPointer<Form>> doomed;
    std::map<std::type_index, Form*> registry;
    const QEvent* resending = nullptr;

    struct FocusMove {
        QPointer<Form> form;
        QPointer<QWidget> prev, next;
    };
    QList<FocusMove> focusMoves;
    // Spans of the input clock (the input events' own timestamps) during
    // which a lock that drops the input of its window was held; the newest
    // last.
    struct InputSpan {
        QPointer<QWidget> window;
        quint64 from, to;
        bool keepsTyping;
    };
    QList<InputSpan> droppedSpans;
    // The newest timestamp of input the program took, the time of the lock
    // taken after it, and the keys and buttons whose press was dropped (so
    // their release is dropped too).
    quint64 inputTime = 0;
    QElapsedTimer inputSeen;
    QList<int> droppedKeys;
    int droppedButtons = 0;
    // The edit field that a mouse press has just brought the focus into,
    // until that press comes; then the field of that press while its button
    // is held.
    QPointer<QWidget> clickedInto;
    QPointer<QWidget> clickHeld;

private:
    Runtime();
    void onFocusChanged(QWidget* old, QWidget* now);
    bool keyEvent(QWidget* receiver, Form* f, class QKeyEvent* e);
    bool composedText(QWidget* receiver, Form* f, class QInputMethodEvent* e);
    bool activatePosted_ = false;
    bool focusPosted_ = false;
};

// Brings a window to the front and activates it (the offscreen platform of
// the tests has no stacking order).
void RaiseWindow(QWidget* w);

// A text box shows its selection only while it has the focus, as the
// runtime's text boxes do: elsewhere the selection is kept but drawn
// transparent, so that the one box the user types into is the one marked.
void ShowSelection(QWidget* control, bool shown);

// Qt's editable combo makes current the entry its text names when the
// editing of the text finishes (Enter, or the focus leaving the combo or its
// window) and reports that as `activated`, the signal of a choice from its
// list; with the default insert policy Enter even adds a new text to the
// list. The runtime's combo does neither: its Click is a choice from the
// list alone, and what is typed stays out of the list. The entry the text
// names is still made current, without the signal.
void KeepEditingOutOfTheList(QComboBox* combo);

} // namespace vb
