/*
 * Gives Qt widgets the properties of Visual Basic controls as free functions, a getter and a
 * setter sharing one name, with distances in twips and colours as numbers with red in the low
 * byte. Values that Qt has no field for, such as the IME mode or the index of the newest entry,
 * live in dynamic properties of the widget itself. Length limits work through a validator set on
 * the line edit, which trims or refuses edits. ListIndex and Selected block Qt's signals while
 * they change a list and then raise Click themselves.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QValidator>

#include "platform/base/Cp932.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/CutToLimit.h"
#include "platform/forms/Events.h"
#include "platform/forms/MsgBox.h"

namespace vb {

namespace {

// One check shared by all boxes, empty until SetTypedTextCheck fills it. The validators read it at
// each edit, so a new check also reaches boxes set up earlier.
std::function<QString(const QString&)>& TypedTextCheck()
{
    static std::function<QString(const QString&)> check;
    return check;
}

// Keeps a box within its limit in code-page-932 bytes and, where it has one,
// its limit in characters: of a typed or pasted text only the characters that
// fit go in (whole characters, never half of one); when none fits the edit is
// refused. An edit that lost characters so is told to `told` once it has
// finished. An edit whose text the typed-text check refuses goes in not at all.
class Cp932LengthValidator : public QValidator {
public:
    Cp932LengthValidator(int maxBytes, int maxChars, QLineEdit* box)
        : QValidator(box),
          max_(maxBytes),
          maxChars_(maxChars),
          box_(box),
          shown_(box->text())
    {
        // QLineEdit validates an edit before it emits textChanged, so during validate shown_ still
        // holds the text before the edit.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }
    // Finds the inserted part by comparing the new text with shown_, then shortens only that part.
    // Example with a limit of 5 bytes: pasting three kana between the letters of "ab" gives 8
    // bytes; before is "a", after is "b", and the insert is cut to one kana (4 bytes, as two would
    // make 6). The caret goes to 1 + 1 = 2.
    State validate(QString& input, int& pos) const override
    {
        // Text set in code (the box not modified by an edit) is not limited.
        if (!box_->isModified() || (input == shown_ && Fits(input)))
            return Acceptable;
        // What the edit put in: the part of the new text between what it
        // shares with the text before at its start and at its end.
        const qsizetype common = std::min(input.size(), shown_.size());
        qsizetype head = 0;
        while (head < common && input[head] == shown_[head])
            ++head;
        // Two different characters may share a high surrogate; stepping back keeps the pair whole
        // inside the inserted part.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        qsizetype tail = 0;
        // Bounded by what head left over, so the two shared parts never overlap: "aa" becoming
        // "aaa" gives head 2, tail 0 and one inserted "a".
        while (tail < common - head && input[input.size() - 1 - tail] == shown_[shown_.size() - 1 - tail])
            ++tail;
        // The same at the other end: a tail that would start with a low surrogate gives it back to
        // the inserted part.
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString before = input.left(head);
        const QString after = input.right(tail);
        QString inserted = input.mid(head, input.size() - head - tail);
        // The check sees the inserted part alone, not the whole text, and a pure deletion is not
        // checked. An empty answer means the text is allowed.
        if (const auto& check = TypedTextCheck(); check && !inserted.isEmpty()) {
            const QString refusal = check(inserted);
            if (!refusal.isEmpty()) {
                // Told once the box has undone the edit, outside its handling.
                QMetaObject::invokeMethod(
                    const_cast<Cp932LengthValidator*>(this),
                    [refusal] { MsgBox(refusal, vbOKOnly + vbExclamation); }, Qt::QueuedConnection);
                return Invalid;
            }
        }
        if (Fits(input))
            return Acceptable;
        // Cuts from the end of the insert, a surrogate pair as one character, and leaves the text
        // on both sides of it untouched.
        while (!inserted.isEmpty() && !Fits(before + inserted + after)) {
            const qsizetype last = inserted.size() - 1;
            inserted.chop(last > 0 && inserted[last].isLowSurrogate() && inserted[last - 1].isHighSurrogate() ? 2 : 1);
        }
        TellCut();
        if (inserted.isEmpty())
            return Invalid;
        // input and pos are passed by reference: the box takes over the shortened text, with the
        // caret right behind what was kept of the insert.
        input = before + inserted + after;
        pos = int(head + inserted.size());
        return Acceptable;
    }
    // Both limits must hold, and a limit of zero or less counts as none. The byte limit is
    // measured in code page 932, the other one with Len.
    bool Fits(const QString& text) const
    {
        return (max_ <= 0 || cp932::ByteLength(text) <= max_) && (maxChars_ <= 0 || Len(text) <= maxChars_);
    }
    // Open to MaxLength and OnCutToLimit, which change the limits and the callback of a validator
    // already on its box.
    int max_;
    int maxChars_;
    std::function<void()> told_;

private:
    // Tells of a cut edit after the edit, once however often the edit is
    // checked.
    void TellCut() const
    {
        if (!told_ || tellPending_)
            return;
        tellPending_ = true;
        auto* self = const_cast<Cp932LengthValidator*>(this);
        // Queued with the validator as context, so Qt drops the call if the box and its validator
        // are destroyed first.
        QMetaObject::invokeMethod(
            self,
            [self] {
                // Cleared before the callback, so a cut made while it runs is told as well. told_
                // is tested again because OnCutToLimit may have emptied it since the call was
                // queued.
                self->tellPending_ = false;
                if (self->told_)
                    self->told_();
            },
            Qt::QueuedConnection);
    }
    const QLineEdit* box_;
    QString shown_;
    mutable bool tellPending_ = false;
};

// The palette role that stands for BackColor depends on the kind of widget: entry fields and lists
// use Base, push buttons Button, the rest Window.
QPalette::ColorRole BackRole(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return QPalette::Base;
    // Option buttons and check boxes are QAbstractButtons too, but they lie on the form's surface,
    // so they must fall through to Window.
    if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QRadioButton*>(w)
        && !qobject_cast<const QCheckBox*>(w))
        return QPalette::Button;
    return QPalette::Window;
}

// Follows BackRole, so that the text role always belongs to the background role chosen for the
// same widget.
QPalette::ColorRole ForeRole(const QWidget* w)
{
    if (BackRole(w) == QPalette::Base)
        return QPalette::Text;
    if (BackRole(w) == QPalette::Button)
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

void RaiseClick(QWidget* w)
{
    RaiseControlEvent(w, ControlEvent::Click);
}

// Carries the stored mode over to Qt. vbIMENoOp, like an unknown "off" state, is not forced: it
// leaves the attribute and the hints as they are.
void ApplyIme(QWidget* w)
{
    const int mode = IMEMode(w);
    const bool off = mode == vbIMEOff || mode == vbIMEDisable || mode == vbIMEAlpha;
    if (off) {
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        w->setInputMethodHints(w->inputMethodHints() | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    } else if (mode != vbIMENoOp) {
        w->setAttribute(Qt::WA_InputMethodEnabled, true);
        w->setInputMethodHints(w->inputMethodHints() & ~Qt::InputMethodHints(Qt::ImhLatinOnly));
    }
}

} // namespace

// ---- Units ----------------------------------------------------------------

int ToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
// A whole number of pixels converts without rounding; only the way back, in ToPixels, rounds to
// the nearest pixel.
double ToTwips(int pixels) { return double(pixels) * TwipsPerPixel; }

const ScreenObject Screen;

double ScreenObject::Width() const
{
    // Without a primary screen the size is reported as 0.
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().width()) : 0;
}

double ScreenObject::Height() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().height()) : 0;
}

// ---- Position and size ----------------------------------------------------

double Left(const QWidget* w) { return ToTwips(w->isWindow() ? w->frameGeometry().x() : w->x()); }
// A window is measured with its frame, in screen coordinates; a child control by its own rectangle
// inside its parent.
double Top(const QWidget* w) { return ToTwips(w->isWindow() ? w->frameGeometry().y() : w->y()); }
double Width(const QWidget* w) { return ToTwips(w->isWindow() ? w->frameGeometry().width() : w->width()); }
double Height(const QWidget* w) { return ToTwips(w->isWindow() ? w->frameGeometry().height() : w->height()); }

// move() takes both coordinates, so the other one is read back in the same terms and passed on
// unchanged.
void Left(QWidget* w, double twips) { w->move(ToPixels(twips), w->isWindow() ? w->frameGeometry().y() : w->y()); }
void Top(QWidget* w, double twips) { w->move(w->isWindow() ? w->frameGeometry().x() : w->x(), ToPixels(twips)); }

void Width(QWidget* w, double twips)
{
    // resize() sets the inner size, while the property means the outer one, so the frame is taken
    // off. With an outer width of 316 pixels and an inner one of 300 the frame is 16, and a
    // request for 400 resizes to 384.
    const int frame = w->isWindow() ? w->frameGeometry().width() - w->width() : 0;
    w->resize(std::max(0, ToPixels(twips) - frame), w->height());
}

void Height(QWidget* w, double twips)
{
    const int frame = w->isWindow() ? w->frameGeometry().height() - w->height() : 0;
    w->resize(w->width(), std::max(0, ToPixels(twips) - frame));
}

void Move(QWidget* w, double left, double top, double width, double height)
{
    // A negative width or height means that this size stays as it is.
    w->move(ToPixels(left), ToPixels(top));
    if (width >= 0)
        Width(w, width);
    if (height >= 0)
        Height(w, height);
}

// ---- Visibility -------------------------------------------------------------

bool Visible(const QWidget* w) { return w->isWindow() ? w->isVisible() : !w->isHidden(); }

void Visible(QWidget* w, bool visible)
{
    // SetFormVisible is tried first; a widget it reports as not handled is shown or hidden
    // directly.
    if (!SetFormVisible(w, visible))
        w->setVisible(visible);
}

// ---- Colours ------------------------------------------------------------------

QColor ToQColor(long value)
{
    // Where long has 64 bits, a negative number is sign-extended; the mask brings it back to 32.
    // So -2147483643 becomes &H80000005, whose high bit marks a system colour and whose low byte,
    // 5, picks the Base colour.
    const unsigned long v = static_cast<unsigned long>(value) & 0xFFFFFFFFul;
    if (v & 0x80000000ul) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Without the high bit the number is plain RGB with red lowest: 255 is pure red, 65280 pure
    // green.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Yields plain RGB only, so a system colour assigned to a control reads back as the colour it was
// resolved to, not as the number assigned.
long FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

long BackColor(const QWidget* w) { return FromQColor(w->palette().color(BackRole(w))); }

void BackColor(QWidget* w, long value)
{
    QPalette pal = w->palette();
    pal.setColor(BackRole(w), ToQColor(value));
    w->setPalette(pal);
    // A child widget does not paint the Window colour of its own palette unless it fills its
    // background, so the new colour would stay unseen.
    if (BackRole(w) == QPalette::Window)
        w->setAutoFillBackground(true);
}

long ForeColor(const QWidget* w) { return FromQColor(w->palette().color(ForeRole(w))); }

void ForeColor(QWidget* w, long value)
{
    // The colour holds while the control is enabled; disabled, it greys as
    // the runtime's controls do.
    QPalette pal = w->palette();
    const QColor c = ToQColor(value);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, c);
        pal.setColor(group, QPalette::Text, c);
        pal.setColor(group, QPalette::ButtonText, c);
    }
    w->setPalette(pal);
}

// ---- Caption and Text -------------------------------------------------------------

QString Caption(const QWidget* w)
{
    if (w->isWindow())
        return w->windowTitle();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w->property("vbCaption").toString();
}

void Caption(QWidget* w, const QString& caption)
{
    if (w->isWindow())
        w->setWindowTitle(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(caption);
    else
        w->setProperty("vbCaption", caption);
}

QString Text(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    // A drop-down list without a selected entry has an empty text; an editable combo returns what
    // stands in its edit field.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() ? c->currentText() : (c->currentIndex() >= 0 ? c->currentText() : QString());
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    return Caption(w);
}

void Text(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // setText also resets the modified flag, by which the validator knows text set in code and
        // lets it pass whatever its length.
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            // Compared before the text is replaced, so that Change is raised only for a real
            // difference.
            const bool changed = c->currentText() != text;
            c->setEditText(text);
            if (changed)
                RaiseControlEvent(c, ControlEvent::Change);
        } else {
            // A list that cannot be edited only takes a text it already contains, compared whole
            // and with case. Of equal entries the first is selected, and ListIndex then raises
            // Click.
            const int i = c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (i < 0)
                throw RuntimeError(383, QStringLiteral("'Text' プロパティは読み取り専用です。"));
            ListIndex(c, i);
        }
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else {
        Caption(w, text);
    }
}

// ---- Text boxes ----------------------------------------------------------------------

int MaxLength(const QLineEdit* box) { return box->property("vbMaxLength").toInt(); }

// A box on which no limit was set has no such property and reads 0, which means no limit.
int MaxCharacters(const QLineEdit* box)
{
    return box->property("vbMaxCharacters").toInt();
}

void MaxLength(QLineEdit* box, int bytes)
{
    // Changes the byte limit alone; the character limit set before is handed on.
    MaxLength(box, bytes, MaxCharacters(box));
}

void MaxLength(QLineEdit* box, int bytes, int characters)
{
    // The getters read these properties while the validator works with its own copies, so both
    // must be changed together.
    box->setProperty("vbMaxLength", bytes);
    box->setProperty("vbMaxCharacters", characters);
    // The validator class has no Q_OBJECT, so qobject_cast could not tell it apart. One found here
    // is updated in place, which keeps its callback and its record of the shown text; a validator
    // of another type is replaced below.
    auto* old = dynamic_cast<const Cp932LengthValidator*>(box->validator());
    if (old) {
        auto* limits = const_cast<Cp932LengthValidator*>(old);
        limits->max_ = bytes;
        limits->maxChars_ = characters;
        return;
    }
    box->setValidator(new Cp932LengthValidator(bytes, characters, box));
}

// Needs the validator that MaxLength or CheckTypedText puts on the box, so it must be called after
// one of them; before that it has no effect.
void OnCutToLimit(QLineEdit* box, std::function<void()> told)
{
    if (auto* limits = const_cast<Cp932LengthValidator*>(dynamic_cast<const Cp932LengthValidator*>(box->validator())))
        limits->told_ = std::move(told);
}

void SetTypedTextCheck(std::function<QString(const QString& typed)> check)
{
    // An empty function turns the check off.
    TypedTextCheck() = std::move(check);
}

void CheckTypedText(QLineEdit* box)
{
    // Limits of 0 and 0 never cut anything; the validator is there only to run the typed-text
    // check. A box that already has a validator keeps it.
    if (!box->validator())
        box->setValidator(new Cp932LengthValidator(0, 0, box));
}

bool Locked(const QLineEdit* box) { return box->isReadOnly(); }

void Locked(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    ApplyIme(box);   // setReadOnly resets the input method
}

namespace {

// The edit field of a text box or of an editable combo box.
QLineEdit* EditOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return const_cast<QLineEdit*>(e);
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->lineEdit();
    return nullptr;
}

} // namespace

int SelStart(const QWidget* w)
{
    const QLineEdit* box = EditOf(w);
    if (!box)
        return 0;
    // With a selection the answer is its left end, wherever the caret is: with characters 2 to 5
    // selected and the caret at 5 it is 2.
    return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
}

void SelStart(QWidget* w, int start)
{
    QLineEdit* box = EditOf(w);
    if (!box)
        return;
    // Setting the start drops the selection, so SelStart has to be set before SelLength. A start
    // outside the text moves to its nearest end.
    box->deselect();
    box->setCursorPosition(std::clamp(start, 0, int(box->text().size())));
}

int SelLength(const QWidget* w)
{
    const QLineEdit* box = EditOf(w);
    return box ? int(box->selectedText().size()) : 0;
}

void SelLength(QWidget* w, int length)
{
    QLineEdit* box = EditOf(w);
    if (!box)
        return;
    const int start = SelStart(box);
    // Cut to what follows the start: in a text of 5 characters with start 3, a length of 10
    // becomes 2.
    length = std::clamp(length, 0, int(box->text().size()) - start);
    if (length == 0)
        box->setCursorPosition(start);
    else
        box->setSelection(start, length);
    // There is one caret, in the box that has the focus. Qt shows one in a
    // box whose text is selected in code without the focus: it is taken
    // away as when the box loses the focus, the selection kept for when the
    // box gets the focus.
    if (length != 0 && !box->hasFocus()) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
}

QString SelText(const QWidget* w)
{
    const QLineEdit* box = EditOf(w);
    return box ? box->selectedText() : QString();
}

void SelectAll(QWidget* w)
{
    // The start goes first, since SelLength measures from the current SelStart.
    SelStart(w, 0);
    SelLength(w, int(Text(w).size()));
}

int IMEMode(const QWidget* w) { return w->property("vbIMEMode").toInt(); }

void IMEMode(QWidget* w, int mode)
{
    // Stored before ApplyIme, which reads it from here; Locked relies on the stored mode too when
    // it applies it again.
    w->setProperty("vbIMEMode", mode);
    ApplyIme(w);
}

bool InputMethodEnabled(const QWidget* w)
{
    // Puts the question an input method would ask, so the answer is the widget's present state and
    // not the stored mode.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(const_cast<QWidget*>(w), &query);
    return query.value(Qt::ImEnabled).toBool();
}

// ---- Option buttons and check boxes --------------------------------------------------

bool Value(const QRadioButton* option) { return option->isChecked(); }

void Value(QRadioButton* option, bool value)
{
    if (value) {
        // Click comes with the change only: the button already selected
        // raises nothing.
        option->setChecked(true);
        return;
    }
    if (!option->isChecked())
        return;
    // Qt refuses to uncheck the selected button of an auto-exclusive group, so exclusivity is
    // lifted for the change and then put back. Afterwards no button of the group may be selected.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

int Value(const QCheckBox* check)
{
    switch (check->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void Value(QCheckBox* check, int value)
{
    if (value == vbGrayed)
        check->setTristate(true);
    // Values other than vbChecked and vbGrayed uncheck the box.
    check->setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// ---- Combo boxes -------------------------------------------------------------------------

namespace {
void InsertItems(QComboBox* combo, int at, const QStringList& items)
{
    // Read before the insertion, which can change both the selection and the edit text.
    const int before = combo->currentIndex();
    const QString edit = combo->currentText();
    {
        QSignalBlocker block(combo);
        combo->insertItems(at, items);
        // The index of the last entry put in: two items inserted at 3 give 3 + 2 - 1 = 4.
        combo->setProperty("vbNewIndex", at + int(items.size()) - 1);
        if (before < 0) {
            // Qt selects the first entry of an empty list; the runtime does not.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(edit);
        }
    }
}
} // namespace

void AddItem(QComboBox* combo, const QString& item, int index)
{
    // An index below zero or past the end appends.
    const int at = index < 0 || index > combo->count() ? combo->count() : index;
    InsertItems(combo, at, QStringList{item});
}

void AddItems(QComboBox* combo, const QStringList& items)
{
    // An empty list must not reach InsertItems, which would record a new index although nothing
    // was added.
    if (!items.isEmpty())
        InsertItems(combo, combo->count(), items);
}

void RemoveItem(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        throw RuntimeError(5, rterr::Message(5));
    QSignalBlocker block(combo);
    combo->removeItem(index);
}

void Clear(QComboBox* combo)
{
    QSignalBlocker block(combo);
    combo->clear();
    if (combo->isEditable())
        combo->clearEditText();
    combo->setProperty("vbNewIndex", -1);
}

int ListCount(const QComboBox* combo) { return combo->count(); }

QString List(const QComboBox* combo, int index)
{
    return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

void List(QComboBox* combo, int index, const QString& item)
{
    if (index < 0)
        throw RuntimeError(5, rterr::Message(5));
    // Writing at or past the end appends one entry and leaves no gap: with 3 entries, index 7
    // creates entry 3.
    if (index >= combo->count()) {
        AddItem(combo, item);
        return;
    }
    QSignalBlocker block(combo);
    combo->setItemText(index, item);
}

long ItemData(const QComboBox* combo, int index)
{
    // Stricter than List, which answers a wrong index with an empty string. An entry that was
    // given no data reads 0.
    if (index < 0 || index >= combo->count())
        rterr::Raise(rterr::InvalidPropertyIndex);
    return combo->itemData(index, Qt::UserRole).toLongLong();
}

void ItemData(QComboBox* combo, int index, long data)
{
    if (index < 0 || index >= combo->count())
        rterr::Raise(rterr::InvalidPropertyIndex);
    combo->setItemData(index, qlonglong(data), Qt::UserRole);
}

namespace {

// The index of the entry AddItem put in last (-1 before any, and after Clear).
int NewIndexOf(const QObject* list)
{
    // The missing property must be told apart from 0, which would name the first entry.
    const QVariant v = list->property("vbNewIndex");
    return v.isValid() ? v.toInt() : -1;
}

} // namespace

int NewIndex(const QComboBox* combo) { return NewIndexOf(combo); }

int ListIndex(const QComboBox* combo) { return combo->currentIndex(); }

void ListIndex(QComboBox* combo, int index)
{
    if (index < -1 || index >= combo->count())
        rterr::Raise(rterr::InvalidPropertyValue);
    {
        // Blocked so that handlers on Qt's own signals do not run for a change made in code. Click
        // is raised after the block ends, even when the index was already the current one.
        QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
        if (index < 0 && combo->isEditable())
            combo->clearEditText();
    }
    RaiseClick(combo);
}

// ---- List boxes ----------------------------------------------------------------

namespace {

// Callers use the result without testing it, so a wrong index has to end in the error raised here
// and never in a null pointer.
QListWidgetItem* ItemAt(const QListWidget* list, int index)
{
    QListWidgetItem* item = index >= 0 && index < list->count() ? list->item(index) : nullptr;
    if (!item)
        rterr::Raise(rterr::InvalidPropertyIndex);
    return item;
}

} // namespace

void AddItem(QListWidget* list, const QString& item, int index)
{
    QSignalBlocker block(list);
    const int at = index < 0 || index > list->count() ? list->count() : index;
    list->insertItem(at, item);
    list->setProperty("vbNewIndex", at);
}

void RemoveItem(QListWidget* list, int index)
{
    if (index < 0 || index >= list->count())
        throw RuntimeError(5, rterr::Message(5));
    QSignalBlocker block(list);
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete list->takeItem(index);
}

void Clear(QListWidget* list)
{
    QSignalBlocker block(list);
    list->clear();
    list->setProperty("vbNewIndex", -1);
}

int ListCount(const QListWidget* list) { return list->count(); }

QString List(const QListWidget* list, int index)
{
    return index >= 0 && index < list->count() ? list->item(index)->text() : QString();
}

long ItemData(const QListWidget* list, int index) { return ItemAt(list, index)->data(Qt::UserRole).toLongLong(); }

void ItemData(QListWidget* list, int index, long data) { ItemAt(list, index)->setData(Qt::UserRole, qlonglong(data)); }

int NewIndex(const QListWidget* list) { return NewIndexOf(list); }

int ListIndex(const QListWidget* list) { return list->currentRow(); }

void ListIndex(QListWidget* list, int index)
{
    // -1 is allowed and leaves the list without a current row.
    if (index < -1 || index >= list->count())
        rterr::Raise(rterr::InvalidPropertyValue);
    {
        QSignalBlocker block(list);
        list->setCurrentRow(index);
    }
    RaiseClick(list);
}

bool Selected(const QListWidget* list, int index) { return ItemAt(list, index)->isSelected(); }

void Selected(QListWidget* list, int index, bool selected)
{
    // Looked up first, so a wrong index raises its error before anything changes and without a
    // Click.
    QListWidgetItem* item = ItemAt(list, index);
    {
        QSignalBlocker block(list);
        item->setSelected(selected);
    }
    RaiseClick(list);
}

} // namespace vb
