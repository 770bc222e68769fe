#pragma once
// Forms as the Windows runtime runs them, over Qt Widgets.
//
// A form is a class derived from vb::Form that lays out its controls from a
// Qt Designer file (AUTOUIC's ui_<Name>.h, top-level widget class QWidget, the
// object names being the controls' names; element i of a control array is
// named "<Array>_<i>") and wires the controls' events to its event procedures
// in its constructor:
//
//   // SetInit.h: the generated ui_SetInit.h stays private to the form's .cpp
//   namespace Ui { class SetInit; }
//   class SetInit : public vb::Form {
//       Q_OBJECT
//   public:
//       SetInit();
//       ~SetInit() override;
//       void btnRejist_Click();
//   protected:
//       void Form_Load() override;          // once, on first showing or reference
//       void Form_Activate() override;      // on every showing and return
//       void Form_KeyDown(int& KeyCode, int Shift) override;   // with KeyPreview
//   private:
//       std::unique_ptr<Ui::SetInit> controls_;
//       Ui::SetInit& ui;
//       vb::ControlArray<QLineEdit> Bank;
//       void Bank_GotFocus(int Index);
//       void txtKykNa_KeyDown(int& KeyCode, int Shift);
//   };
//
//   // SetInit.cpp
//   SetInit::SetInit() : controls_(std::make_unique<Ui::SetInit>()), ui(*controls_)
//   {
//       ui.setupUi(this);
//       Bank = Array<QLineEdit>("Bank");
//       OnClick(ui.btnRejist, &SetInit::btnRejist_Click);
//       OnGotFocus(Bank, &SetInit::Bank_GotFocus);      // (int Index)
//       OnKeyDown(ui.txtKykNa, &SetInit::txtKykNa_KeyDown);
//   }
//
//   vb::Forms::Get<SetInit>().Show(vb::vbModal);   // loads it when needed
//   auto setInit = vb::Forms::Get<SetInit>();       // a reference to keep
//   setInit->ui.txtKykNa->setText(...);            // the form's own members
//
// A timer is a member `vb::TimerControl Timer1{this, "Timer1", 1000};` wired
// with OnTimer(Timer1, &Form::Timer1_Timer). Composed (input method) text
// reaches KeyPress one character at a time, KeyAscii being the character's
// Unicode value. Inside a form, Left/Width/... of a control are members
// (Left(ui.x)); Left of a text is there too.
//
// Rules the runtime keeps:
// - Referring to a form through Forms::Get loads it once (Form_Load); Unload
//   ends it, and the next reference loads a new one. Forms::Get gives a
//   reference (FormRef) that looks the form up on every use, as the form's
//   name does in the Windows runtime: used after Unload it loads the form
//   again, and it never refers to an ended form. After End no form loads
//   again: a reference then gives a form that is not loaded and shows nothing.
// - Form_Activate runs on every showing and when the user returns to the form
//   from another of the program's forms (a modal form hiding, a click on it);
//   never after a message box or any window that is not one of the forms.
// - Show(vbModal) returns when the form hides (or unloads), once the event
//   procedure that hid it has ended. Event procedures run as commands that
//   can wait (in a modal Show or a message box) while the event loop goes
//   on; waiting commands go on in the order the runtime's nested procedures
//   return: when a modally shown form B hides itself and shows C modally,
//   B's Show(C) returns when C hides, and the Show(B) of B's shower returns
//   after that procedure of B has ended (by then B may be shown again).
//   Other forms take no input while a modal form is up, and user input never
//   enters a command that has not ended (a waiting modal Show or message box
//   excepted, as in the runtime); a click on a form's close box during a
//   running command is taken in once that command has ended. Tests drive
//   this with clicks and keys: the click returns while the command it
//   started waits.
// - With KeyPreview the form sees each key first: Form_KeyDown (KeyCode,
//   Shift), then the control's KeyDown; then for a key with a character
//   Form_KeyPress (KeyAscii), then the control's KeyPress; then the control
//   handles the key. A handler that sets KeyCode or KeyAscii to 0 consumes
//   the key (nothing further runs for it); a changed KeyAscii is the character
//   the control receives. On release: Form_KeyUp, then the control's KeyUp.
//   Tab (and Shift+Tab) has no KeyPress: it is no character, and moves the
//   focus unless a key-down handler consumes it. When none of its controls
//   has the focus, the form's own key procedures get the keys, with or
//   without KeyPreview. Ctrl+A selects the whole text of a text box (or of a
//   combo box's edit field): the key-down procedures see it (65 with
//   vbCtrlMask) but cannot keep it from the box, and it has no KeyPress.
// - A mouse press that brings the focus into a text box selects its whole
//   text, as Tab does, before GotFocus runs; the press then leaves the box
//   the selection it has (GotFocus may have set another). A click into the
//   box that has the focus places the caret.
// - GotFocus and LostFocus run for focus moves inside a form (and for the
//   first focus of a form that is shown), not when the focus goes to or comes
//   back from another window (message box, other form, drop-down list); they
//   run after the focus move has finished, so a handler can move the focus or
//   open a dialog.
// - Setting a value, text or list index in code raises Click or Change
//   (Controls.h); the event procedures run before the setter returns.
// - An error (exception) that leaves an event procedure, also one raised by
//   a value set in code, goes to no caller: it is shown as the runtime shows
//   an untrapped error ("実行時エラー 'n':") and the program ends (End). An
//   event procedure called directly as a procedure passes its errors to its
//   caller as any function does.
#include "platform/base/Variant.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Events.h"
#include "platform/forms/MsgBox.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <utility>

class QAction;
class QEventLoop;
class QTimer;

namespace vb {

enum : int { vbModeless = 0, vbModal = 1 };

// Key codes (KeyCode of KeyDown and KeyUp).
enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyClear = 12, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKey1, vbKey2, vbKey3, vbKey4, vbKey5, vbKey6, vbKey7, vbKey8, vbKey9,
    vbKeyA = 65, vbKeyB, vbKeyC, vbKeyD, vbKeyE, vbKeyF, vbKeyG, vbKeyH, vbKeyI, vbKeyJ, vbKeyK, vbKeyL, vbKeyM,
    vbKeyN, vbKeyO, vbKeyP, vbKeyQ, vbKeyR, vbKeyS, vbKeyT, vbKeyU, vbKeyV, vbKeyW, vbKeyX, vbKeyY, vbKeyZ,
    vbKeyNumpad0 = 96, vbKeyNumpad1, vbKeyNumpad2, vbKeyNumpad3, vbKeyNumpad4, vbKeyNumpad5, vbKeyNumpad6,
    vbKeyNumpad7, vbKeyNumpad8, vbKeyNumpad9, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySeparator = 108,
    vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 0x70, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11, vbKeyF12
};
// Shift argument bits.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Button argument bits of the mouse events.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
// UnloadMode of Form_QueryUnload.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// The elements of a control array, by index (indexes need not be contiguous:
// Option3(0) .. Option3(5) and Option3(99)).
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    explicit ControlArray(const QMap<int, T*>& items) : items_(items) {}
    // Element `index`; runtime error 340 when there is none.
    T* operator()(int index) const;
    T* operator[](int index) const { return (*this)(index); }
    bool Exists(int index) const { return items_.contains(index); }
    int Count() const { return int(items_.size()); }
    int LBound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
    int UBound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
    QList<int> Indexes() const { return items_.keys(); }
    // The index of `control` (or of the element that contains it), -1 if none.
    int IndexOf(const QObject* control) const;
    const QMap<int, T*>& Items() const { return items_; }

private:
    QMap<int, T*> items_;
};

class Form;
void RaiseEvent(Form* form, std::function<void()> procedure);
// Left of a text (platform/conv).
QString Left(const QString& text, int length);

// The runtime's Timer control: Tick raises the Timer event every Interval
// milliseconds while Enabled and Interval > 0 and the form is loaded.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(Form* owner, const QString& name = QString(), int interval = 0);
    ~Timer() override;
    int Interval() const;
    void Interval(int milliseconds);
    bool Enabled() const;
    void Enabled(bool enabled);
    // For the runtime and tests: raises the Timer event now.
    void Tick();

private:
    friend class Form;
    void update();
    Form* owner_;
    QTimer* timer_;
    bool enabled_ = true;
    bool running_ = false;
    int interval_ = 0;
    std::function<void()> handler_;
};
// The same class under a name that the runtime's Timer function (seconds
// since midnight, platform/conv) does not hide.
using TimerControl = class Timer;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The form's name (its object name, as set by its .ui file).
    QString Name() const { return objectName(); }

    // ---- Life cycle ---------------------------------------------------------
    // Loads the form when needed, shows it and activates it. vbModal: returns
    // when the form hides; runtime error 400 when it is already shown.
    void Show(int modal = vbModeless);
    // Hides the form; a modal Show of it returns.
    void Hide();
    bool Visible() const;
    void Visible(bool visible);
    bool IsLoaded() const { return loaded_; }
    // True while the form is shown modally.
    bool IsModal() const { return modalShown_; }

    // ---- Properties (twips, the runtime's units) ------------------------
    QString Caption() const { return windowTitle(); }
    void Caption(const QString& caption) { setWindowTitle(caption); }
    bool Enabled() const { return isEnabled(); }
    void Enabled(bool enabled) { setEnabled(enabled); }
    bool KeyPreview() const { return keyPreview_; }
    void KeyPreview(bool on) { keyPreview_ = on; }
    double Left() const { return vb::Left(this); }
    double Top() const { return vb::Top(this); }
    double Width() const { return vb::Width(this); }
    double Height() const { return vb::Height(this); }
    void Left(double twips) { vb::Left(this, twips); }
    void Top(double twips) { vb::Top(this, twips); }
    void Width(double twips) { vb::Width(this, twips); }
    void Height(double twips) { vb::Height(this, twips); }
    void Move(double left, double top, double width = -1, double height = -1) { vb::Move(this, left, top, width, height); }
    // Client area in twips.
    double ScaleWidth() const { return ToTwips(width()); }
    double ScaleHeight() const { return ToTwips(height()); }
    long BackColor() const { return vb::BackColor(this); }
    void BackColor(long value) { vb::BackColor(this, value); }
    // The control that has (or last had) the focus on this form.
    QWidget* ActiveControl() const;
    // Gives the form the focus (activates it).
    void SetFocus();
    // Repaints now.
    void Refresh();

    // The same properties of a control, so that the form's code can write
    // Left(ui.SSPanel1, (Width() - Width(ui.SSPanel1)) / 2).
    static double Left(const QWidget* w) { return vb::Left(w); }
    static double Top(const QWidget* w) { return vb::Top(w); }
    static double Width(const QWidget* w) { return vb::Width(w); }
    static double Height(const QWidget* w) { return vb::Height(w); }
    static void Left(QWidget* w, double t) { vb::Left(w, t); }
    static void Top(QWidget* w, double t) { vb::Top(w, t); }
    static void Width(QWidget* w, double t) { vb::Width(w, t); }
    static void Height(QWidget* w, double t) { vb::Height(w, t); }
    static void Move(QWidget* w, double l, double t, double wd = -1, double h = -1) { vb::Move(w, l, t, wd, h); }
    static bool Visible(const QWidget* w) { return vb::Visible(w); }
    static void Visible(QWidget* w, bool v) { vb::Visible(w, v); }
    static QString Caption(const QWidget* w) { return vb::Caption(w); }
    static void Caption(QWidget* w, const QString& c) { vb::Caption(w, c); }
    // Left of a text (hidden here by Left of a control otherwise).
    static QString Left(const QString& text, int length) { return vb::Left(text, length); }
    static long BackColor(const QWidget* w) { return vb::BackColor(w); }
    static void BackColor(QWidget* w, long v) { vb::BackColor(w, v); }
    // Moves the focus to a control of this form (SetFocus of a control):
    // shows the focus move as the runtime does, GotFocus and LostFocus included.
    static void SetFocus(QWidget* control);

protected:
    // ---- Event procedures of the form (override those the form has) -------
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    // UnloadMode: vbFormControlMenu (close box), vbFormCode (Unload), ...
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }

    // ---- Wiring of control events (in the constructor, after setupUi) ----
    // Click: buttons when pressed (Enter or Space on a focused button too),
    // option buttons when selected, check boxes when their value changes,
    // combos when an entry is chosen from the list (by mouse or keys in the
    // list dropped down, by the arrow and paging keys on the closed combo;
    // never for a typed text that names an entry, left or entered), labels
    // and panels when clicked.
    template <class F> void OnClick(QWidget* c, void (F::*fn)()) { bind(c, Ev::Click, fn); }
    // Click of a menu item (an action of the form's menu bar), chosen by the
    // user with the mouse or the keyboard. Caption, Enabled, Visible and
    // Checked are the action's text, enabled, visible and checked.
    template <class F> void OnClick(QAction* item, void (F::*fn)()) { bindMenu(item, [this, fn] { (static_cast<F*>(this)->*fn)(); }); }
    template <class F> void OnDblClick(QWidget* c, void (F::*fn)()) { bind(c, Ev::DblClick, fn); }
    // Change: the text of a text box or of a combo's edit part changed.
    template <class F> void OnChange(QWidget* c, void (F::*fn)()) { bind(c, Ev::Change, fn); }
    template <class F> void OnGotFocus(QWidget* c, void (F::*fn)()) { bind(c, Ev::GotFocus, fn); }
    template <class F> void OnLostFocus(QWidget* c, void (F::*fn)()) { bind(c, Ev::LostFocus, fn); }
    template <class F> void OnKeyDown(QWidget* c, void (F::*fn)(int&, int)) { bindKey(c, Ev::KeyDown, fn); }
    template <class F> void OnKeyUp(QWidget* c, void (F::*fn)(int&, int)) { bindKey(c, Ev::KeyUp, fn); }
    template <class F> void OnKeyPress(QWidget* c, void (F::*fn)(int&)) { bindPress(c, fn); }
    // Mouse events: Button and Shift bits, X and Y in twips in the control.
    template <class F> void OnMouseDown(QWidget* c, void (F::*fn)(int, int, float, float)) { bindMouse(c, Ev::MouseDown, fn); }
    template <class F> void OnMouseUp(QWidget* c, void (F::*fn)(int, int, float, float)) { bindMouse(c, Ev::MouseUp, fn); }
    // RowColChange of a grid (Grid.h): the bookmark of the row left and the
    // column left, for moves of the user and of the code alike.
    template <class F> void OnRowColChange(QWidget* c, void (F::*fn)(const Variant&, int))
    {
        handlers(c).rowColChange = [this, fn](const Variant& lastRow, int lastCol) { (static_cast<F*>(this)->*fn)(lastRow, lastCol); };
    }
    // The same for every element of a control array; the procedure gets the
    // element's index first.
    template <class T, class F> void OnClick(const ControlArray<T>& a, void (F::*fn)(int)) { bindAll(a, Ev::Click, fn); }
    template <class T, class F> void OnDblClick(const ControlArray<T>& a, void (F::*fn)(int)) { bindAll(a, Ev::DblClick, fn); }
    template <class T, class F> void OnChange(const ControlArray<T>& a, void (F::*fn)(int)) { bindAll(a, Ev::Change, fn); }
    template <class T, class F> void OnGotFocus(const ControlArray<T>& a, void (F::*fn)(int)) { bindAll(a, Ev::GotFocus, fn); }
    template <class T, class F> void OnLostFocus(const ControlArray<T>& a, void (F::*fn)(int)) { bindAll(a, Ev::LostFocus, fn); }
    template <class T, class F> void OnKeyDown(const ControlArray<T>& a, void (F::*fn)(int, int&, int)) { bindAllKey(a, Ev::KeyDown, fn); }
    template <class T, class F> void OnKeyUp(const ControlArray<T>& a, void (F::*fn)(int, int&, int)) { bindAllKey(a, Ev::KeyUp, fn); }
    template <class T, class F> void OnKeyPress(const ControlArray<T>& a, void (F::*fn)(int, int&));
    template <class T, class F> void OnMouseDown(const ControlArray<T>& a, void (F::*fn)(int, int, int, float, float)) { bindAllMouse(a, Ev::MouseDown, fn); }
    template <class T, class F> void OnMouseUp(const ControlArray<T>& a, void (F::*fn)(int, int, int, float, float)) { bindAllMouse(a, Ev::MouseUp, fn); }
    // Timer event of a timer of this form.
    template <class F> void OnTimer(class Timer& t, void (F::*fn)()) { t.handler_ = [this, fn] { (static_cast<F*>(this)->*fn)(); }; }

    // The elements of the control array `name`: the children named
    // "<name>_<index>" of type T.
    template <class T> ControlArray<T> Array(const QString& name) const;

    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

public:
    // ---- For the runtime --------------------------------------------------
    using Ev = ControlEvent;
    // A procedure without arguments is shared, so that raising it holds it
    // without copying it: it stays alive while it runs even when it unloads
    // its form or replaces its own handler. Forms and their commands live on
    // the program's own thread only, so the count is a plain one.
    class Procedure {
    public:
        Procedure() noexcept = default;
        explicit Procedure(std::function<void()> fn) : node_(new Node{1, std::move(fn)}) {}
        Procedure(const Procedure& other) noexcept : node_(other.node_) { if (node_) ++node_->refs; }
        Procedure(Procedure&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
        Procedure& operator=(Procedure other) noexcept
        {
            std::swap(node_, other.node_);
            return *this;
        }
        ~Procedure()
        {
            if (node_ && --node_->refs == 0)
                delete node_;
        }
        explicit operator bool() const noexcept { return node_ != nullptr; }
        void operator()() const { node_->fn(); }

    private:
        struct Node {
            int refs;
            const std::function<void()> fn;
        };
        Node* node_ = nullptr;
    };
    struct Handlers {
        Procedure click, dblClick, change, gotFocus, lostFocus;
        std::function<void(int&, int)> keyDown, keyUp;
        std::function<void(int&)> keyPress;
        std::function<void(int, int, float, float)> mouseDown, mouseUp;
        std::function<void(const Variant&, int)> rowColChange;
    };
    // The handlers of a control (or of the control that contains `w`), or nullptr.
    const Handlers* HandlersOf(const QWidget* w, QWidget** control = nullptr) const;
    // Raises an event of a control now (as the runtime does when code sets a
    // value); nothing when the control has no procedure for it.
    void Raise(QWidget* control, Ev ev);

private:
    friend class Runtime;
    friend class Forms;
    friend class Timer;
    friend void Unload(Form& form);
    friend void End();
    friend void ResetRuntime();
    friend void RaiseEvent(Form* form, std::function<void()> procedure);

    // Runs `procedure` as RaiseEvent does.
    template <class P> static void RunCommand(P procedure);
    QList<QWidget*> childrenNamed(const QString& prefix) const;
    Handlers& handlers(QWidget* c);
    void hookControl(QWidget* c, Ev ev);
    template <class F> void bind(QWidget* c, Ev ev, void (F::*fn)());
    template <class F> void bindKey(QWidget* c, Ev ev, void (F::*fn)(int&, int));
    template <class F> void bindPress(QWidget* c, void (F::*fn)(int&));
    template <class F> void bindMouse(QWidget* c, Ev ev, void (F::*fn)(int, int, float, float));
    template <class T, class F> void bindAll(const ControlArray<T>& a, Ev ev, void (F::*fn)(int));
    template <class T, class F> void bindAllKey(const ControlArray<T>& a, Ev ev, void (F::*fn)(int, int&, int));
    template <class T, class F> void bindAllMouse(const ControlArray<T>& a, Ev ev, void (F::*fn)(int, int, int, float, float));
    void setHandler(QWidget* c, Ev ev, std::function<void()> fn);
    // The slot of `ev` among a control's procedures without arguments, or
    // nullptr for the events with arguments.
    static Procedure* slotOf(Handlers& h, Ev ev);
    // Runs the procedure in `slot` as a command, unless the form is not
    // loaded or the slot is empty.
    void raiseSlot(const Procedure& slot);
    void bindMenu(QAction* item, std::function<void()> fn);
    // Form_QueryUnload and Form_Unload with `mode`; unless cancelled, the form ends.
    static void RunUnload(Form* form, int mode);

    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool keyPreview_ = false;
    bool modalShown_ = false;
    bool activatePending_ = false;
    QList<void*> waiters_;        // commands waiting in Show(vbModal)
    QList<QEventLoop*> loops_;    // modal loops of Show(vbModal) outside a command
    QPointer<QWidget> focusControl_;
    std::map<const QWidget*, Handlers> handlers_;
};

template <class T> class FormRef;

// The program's forms (the runtime's Forms collection and its auto-loading
// form names).
class Forms {
public:
    // The form of class T, loaded now when it is not (Form_Load), as a
    // reference that loads it again whenever it is used after an Unload.
    template <class T> static FormRef<T> Get();
    // The loaded form of class T, or null (does not load it); null also once
    // that form has ended.
    template <class T> static QPointer<T> Find();
    template <class T> static bool IsLoaded() { return Find<T>() != nullptr; }
    // Every loaded form, in the order of loading (as they are now).
    static QList<Form*> Loaded();
    // The form that is active (last activated), or null.
    static QPointer<Form> Active();

private:
    friend class Form;
    friend class FormHandle;
    template <class> friend class FormRef;
    friend class Runtime;
    friend void Unload(Form& form);
    template <class T> static Form& instance();
    static Form* find(std::type_index type);
    static void add(std::type_index type, Form* form);
    static void load(Form* form);
};

// A reference to one of the program's forms by its class, as the form's name
// is in the Windows runtime: every use refers to the form loaded now and
// loads it (Form_Load) when it is not loaded, also after an Unload. It holds
// no form, so it cannot dangle. FormRef<T> gives the members of the form's
// class through ->; a function that shows any form takes a FormHandle.
class FormHandle {
public:
    // The form, loaded when needed; the pointer is for the statement at hand
    // (keep the reference, not the pointer).
    Form* operator->() const { return &load_(); }
    Form& operator*() const { return load_(); }
    // True when the form is loaded now (asking loads nothing).
    bool IsLoaded() const { return Forms::find(type_) != nullptr; }

    void Show(int modal = vbModeless) const { load_().Show(modal); }
    void Hide() const { load_().Hide(); }
    bool Visible() const { return load_().Visible(); }
    void Visible(bool visible) const { load_().Visible(visible); }
    QString Name() const { return load_().Name(); }
    QString Caption() const { return load_().Caption(); }
    void Caption(const QString& caption) const { load_().Caption(caption); }
    bool Enabled() const { return load_().Enabled(); }
    void Enabled(bool enabled) const { load_().Enabled(enabled); }
    void SetFocus() const { load_().SetFocus(); }
    QWidget* ActiveControl() const { return load_().ActiveControl(); }

protected:
    FormHandle(std::type_index type, Form& (*load)()) : type_(type), load_(load) {}

private:
    std::type_index type_;
    Form& (*load_)();
};

template <class T>
class FormRef : public FormHandle {
public:
    FormRef() : FormHandle(std::type_index(typeid(T)), &Forms::instance<T>) {}
    T* operator->() const { return static_cast<T*>(FormHandle::operator->()); }
    T& operator*() const { return static_cast<T&>(FormHandle::operator*()); }
};

// Unload: Form_QueryUnload (vbFormCode) and Form_Unload run; unless one of
// them cancels, the form hides and ends (a later Forms::Get loads a new one).
void Unload(Form& form);
// Unload of a form by its reference: nothing when it is not loaded.
void Unload(const FormHandle& form);
// End: ends the program at once: every form ends without its unload events,
// waiting Show calls and message boxes end, the event loop quits. Inside an
// event procedure End does not return (the procedure ends). Tests see it
// through Ended(); the test process goes on.
void End();
bool Ended();
// True when the program ended through an untrapped error (End after the
// runtime's error message), so that it can report a failure on exit.
bool EndedByError();
// Quits the program's event loop (when the last form has ended, or at End);
// nothing in tests, which run no loop of their own.
void QuitProgram();

// For tests: unloads every form without events, ends the commands still
// waiting and clears Ended(), so that the next test starts afresh.
void ResetRuntime();
// For tests: lets everything the runtime has queued run (focus events,
// activations, commands that can go on), user input excepted.
void ProcessPending();

// Runs `procedure` as an event procedure of `form`: as a command of its own
// when no event procedure is running, else at once within the running one.
// Unhandled errors are shown and end the program.
void RaiseEvent(Form* form, std::function<void()> procedure);

// ---- Template definitions ------------------------------------------------

[[noreturn]] void RaiseNoElement(int index);

template <class T>
T* ControlArray<T>::operator()(int index) const
{
    auto it = items_.constFind(index);
    if (it == items_.constEnd())
        RaiseNoElement(index);
    return it.value();
}

template <class T>
int ControlArray<T>::IndexOf(const QObject* control) const
{
    for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
        for (const QObject* o = control; o; o = o->parent())
            if (o == it.value())
                return it.key();
    return -1;
}

template <class T>
ControlArray<T> Form::Array(const QString& name) const
{
    QMap<int, T*> items;
    for (QWidget* w : childrenNamed(name + QLatin1Char('_'))) {
        bool ok = false;
        const int index = w->objectName().mid(name.size() + 1).toInt(&ok);
        if (T* t = qobject_cast<T*>(w); ok && t)
            items.insert(index, t);
    }
    return ControlArray<T>(items);
}

template <class F>
void Form::bind(QWidget* c, Ev ev, void (F::*fn)())
{
    setHandler(c, ev, [this, fn] { (static_cast<F*>(this)->*fn)(); });
}

template <class F>
void Form::bindKey(QWidget* c, Ev ev, void (F::*fn)(int&, int))
{
    auto h = [this, fn](int& k, int s) { (static_cast<F*>(this)->*fn)(k, s); };
    (ev == Ev::KeyDown ? handlers(c).keyDown : handlers(c).keyUp) = h;
    hookControl(c, ev);
}

template <class F>
void Form::bindPress(QWidget* c, void (F::*fn)(int&))
{
    handlers(c).keyPress = [this, fn](int& k) { (static_cast<F*>(this)->*fn)(k); };
    hookControl(c, Ev::KeyPress);
}

template <class F>
void Form::bindMouse(QWidget* c, Ev ev, void (F::*fn)(int, int, float, float))
{
    auto h = [this, fn](int b, int s, float x, float y) { (static_cast<F*>(this)->*fn)(b, s, x, y); };
    (ev == Ev::MouseDown ? handlers(c).mouseDown : handlers(c).mouseUp) = h;
    hookControl(c, ev);
}

template <class T, class F>
void Form::bindAll(const ControlArray<T>& a, Ev ev, void (F::*fn)(int))
{
    for (auto it = a.Items().constBegin(); it != a.Items().constEnd(); ++it) {
        const int index = it.key();
        setHandler(it.value(), ev, [this, fn, index] { (static_cast<F*>(this)->*fn)(index); });
    }
}

template <class T, class F>
void Form::bindAllKey(const ControlArray<T>& a, Ev ev, void (F::*fn)(int, int&, int))
{
    for (auto it = a.Items().constBegin(); it != a.Items().constEnd(); ++it) {
        const int index = it.key();
        auto h = [this, fn, index](int& k, int s) { (static_cast<F*>(this)->*fn)(index, k, s); };
        (ev == Ev::KeyDown ? handlers(it.value()).keyDown : handlers(it.value()).keyUp) = h;
        hookControl(it.value(), ev);
    }
}

template <class T, class F>
void Form::OnKeyPress(const ControlArray<T>& a, void (F::*fn)(int, int&))
{
    for (auto it = a.Items().constBegin(); it != a.Items().constEnd(); ++it) {
        const int index = it.key();
        handlers(it.value()).keyPress = [this, fn, index](int& k) { (static_cast<F*>(this)->*fn)(index, k); };
        hookControl(it.value(), Ev::KeyPress);
    }
}

template <class T, class F>
void Form::bindAllMouse(const ControlArray<T>& a, Ev ev, void (F::*fn)(int, int, int, float, float))
{
    for (auto it = a.Items().constBegin(); it != a.Items().constEnd(); ++it) {
        const int index = it.key();
        auto h = [this, fn, index](int b, int s, float x, float y) { (static_cast<F*>(this)->*fn)(index, b, s, x, y); };
        (ev == Ev::MouseDown ? handlers(it.value()).mouseDown : handlers(it.value()).mouseUp) = h;
        hookControl(it.value(), ev);
    }
}

template <class T>
Form& Forms::instance()
{
    static_assert(std::is_base_of_v<Form, T>, "a form reference needs a form class");
    if (Form* f = find(std::type_index(typeid(T))))
        return *f;
    T* form = new T();
    add(std::type_index(typeid(T)), form);
    load(form);
    return *form;
}

template <class T>
FormRef<T> Forms::Get()
{
    FormRef<T> form;
    instance<T>();
    return form;
}

template <class T>
QPointer<T> Forms::Find()
{
    return static_cast<T*>(find(std::type_index(typeid(T))));
}

} // namespace vb
