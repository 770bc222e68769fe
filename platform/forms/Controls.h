#pragma once
// Properties of controls with the runtime's units and behaviour, on plain Qt
// widgets: positions and sizes in twips, colours as &HBBGGRR& values, text
// length limits in code-page-932 bytes, the input method mode, and values,
// list indexes and texts whose setting in code raises the control's event
// as the Windows runtime does.
//
// Controls are the widgets of a form's .ui file:
//   text box     QLineEdit            label        QLabel
//   command/3-D  QPushButton          frame        QGroupBox (caption = title)
//   option       QRadioButton         3-D panel    QFrame or QLabel
//   check box    QCheckBox            combo box    QComboBox
// Everything Qt already does as the runtime does (setEnabled, setFocus on a
// visible form, setText of a label) is used directly; the functions here are
// for the properties where the runtime differs.
#include <functional>

#include <QColor>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace vb {

// ---- Units ------------------------------------------------------------
// 15 twips a pixel (96 dots an inch).
constexpr int TwipsPerPixel = 15;
// Twips to pixels, rounded to the nearest pixel.
int ToPixels(double twips);
double ToTwips(int pixels);

// The screen (Screen.Width, Screen.Height, in twips).
struct ScreenObject {
    double Width() const;
    double Height() const;
    int TwipsPerPixelX() const { return TwipsPerPixel; }
    int TwipsPerPixelY() const { return TwipsPerPixel; }
};
extern const ScreenObject Screen;

// ---- Position and size in twips (of a control, relative to its container,
// or of a form, on the screen, border included) --------------------------
double Left(const QWidget* w);
double Top(const QWidget* w);
double Width(const QWidget* w);
double Height(const QWidget* w);
void Left(QWidget* w, double twips);
void Top(QWidget* w, double twips);
void Width(QWidget* w, double twips);
void Height(QWidget* w, double twips);
// Move left, top and, when not negative, width and height.
void Move(QWidget* w, double left, double top, double width = -1, double height = -1);

// ---- Visibility ----------------------------------------------------------
// The control's own Visible property: true for a shown control of a hidden
// form (QWidget::isVisible would say false).
bool Visible(const QWidget* w);
void Visible(QWidget* w, bool visible);

// ---- Colours ---------------------------------------------------------------
// Colour values as the runtime holds them: &HBBGGRR& (red in the low byte);
// &H800000nn& are the system colours (nn the Windows colour index).
QColor ToQColor(long value);
long FromQColor(const QColor& color);
constexpr long RGB(int r, int g, int b) { return long(r & 0xFF) | long(g & 0xFF) << 8 | long(b & 0xFF) << 16; }
enum : long {
    vbBlack = 0x000000, vbRed = 0x0000FF, vbGreen = 0x00FF00, vbYellow = 0x00FFFF,
    vbBlue = 0xFF0000, vbMagenta = 0xFF00FF, vbCyan = 0xFFFF00, vbWhite = 0xFFFFFF,
    vbButtonFace = 0x8000000FL, vbWindowBackground = 0x80000005L, vbWindowText = 0x80000008L,
    vbButtonText = 0x80000012L, vbHighlight = 0x8000000DL, vbHighlightText = 0x8000000EL,
    vbGrayText = 0x80000011L
};
// BackColor and ForeColor of a form or control (background of a text or combo
// box is its edit area). A disabled control shows its text grey whatever its
// ForeColor.
long BackColor(const QWidget* w);
void BackColor(QWidget* w, long value);
long ForeColor(const QWidget* w);
void ForeColor(QWidget* w, long value);

// ---- Caption and Text --------------------------------------------------------
// Caption of a label, button, frame (group box), panel or form.
QString Caption(const QWidget* w);
void Caption(QWidget* w, const QString& caption);
// Text of a text box or combo box (raises Change on a text box when it
// differs; on a drop-down list combo selects the equal entry and raises Click,
// error 383 when there is none).
QString Text(const QWidget* w);
void Text(QWidget* w, const QString& text);

// ---- Text boxes ------------------------------------------------------------
// MaxLength in code-page-932 bytes (a full-width character counts two); 0 is
// no limit. A box whose text is kept in a number of characters takes a limit
// in characters beside it (MaxCharacters, as Len counts them; 0 is none,
// which the two-argument form keeps as it is): a text goes in as far as both
// limits let it. Of a typed, pasted or composed text only the whole
// characters that fit go in, as many as fit; when none does the edit is
// refused. Text set in code is not limited.
int MaxLength(const QLineEdit* box);
int MaxCharacters(const QLineEdit* box);
void MaxLength(QLineEdit* box, int bytes);
void MaxLength(QLineEdit* box, int bytes, int characters);
// The check of what a user's edit puts into a text box (typed, pasted,
// dropped or committed by the input method), before the limits: a message
// refuses the edit, the box keeps its text and the message is shown (with
// the exclamation icon) once the edit is over; an empty text lets it in.
// Text set in code is not checked. It holds for every text box of a form and
// the edit box of each editable combo (CheckTypedText); an empty function
// removes it.
void SetTypedTextCheck(std::function<QString(const QString& typed)> check);
// Puts `box` under the check (a form does so for its boxes as it loads).
void CheckTypedText(QLineEdit* box);
// Locked: the text cannot be edited but can be selected and copied.
bool Locked(const QLineEdit* box);
void Locked(QLineEdit* box, bool locked);
// Selection in characters, in a text box or in the text of a combo box (a
// drop-down list has none: 0 and the empty text, setting does nothing).
int SelStart(const QWidget* box);
void SelStart(QWidget* box, int start);
int SelLength(const QWidget* box);
void SelLength(QWidget* box, int length);
QString SelText(const QWidget* box);
// SelStart = 0, SelLength = Len(Text).
void SelectAll(QWidget* box);

// Input method modes (IMEMode).
enum : int {
    vbIMENoOp = 0, vbIMEOn = 1, vbIMEOff = 2, vbIMEDisable = 3,
    vbIMEHiragana = 4, vbIMEKatakana = 5, vbIMEKatakanaHalf = 6, vbIMEAlphaFull = 7, vbIMEAlpha = 8
};
// vbIMEOff, vbIMEDisable and vbIMEAlpha keep the input method off in the
// control (number and date boxes); the other modes leave it to the user.
int IMEMode(const QWidget* w);
void IMEMode(QWidget* w, int mode);
// True when the input method can be used in the control.
bool InputMethodEnabled(const QWidget* w);

// ---- Option buttons and check boxes -------------------------------------------
// An option button's Value; setting True raises its Click, even when it is
// already selected (the other buttons of its group are cleared).
bool Value(const QRadioButton* option);
void Value(QRadioButton* option, bool value);
// A check box's Value: vbUnchecked, vbChecked or vbGrayed; a change raises Click.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
int Value(const QCheckBox* check);
void Value(QCheckBox* check, int value);

// ---- Combo boxes ---------------------------------------------------------------
// A new combo shows no entry (ListIndex -1) until one is chosen; adding
// entries selects none and raises nothing.
void AddItem(QComboBox* combo, const QString& item, int index = -1);
// The items added at the end in one go, as AddItem one by one would.
void AddItems(QComboBox* combo, const QStringList& items);
void RemoveItem(QComboBox* combo, int index);
// Empties the list (and the text); raises nothing.
void Clear(QComboBox* combo);
int ListCount(const QComboBox* combo);
QString List(const QComboBox* combo, int index);
void List(QComboBox* combo, int index, const QString& item);
// ItemData of an entry (a Long).
long ItemData(const QComboBox* combo, int index);
void ItemData(QComboBox* combo, int index, long data);
// Index of the entry added last (NewIndex), -1 when none.
int NewIndex(const QComboBox* combo);
// ListIndex: -1 for no entry. Setting it raises the combo's Click, even when
// the index does not change; -1 empties the text.
int ListIndex(const QComboBox* combo);
void ListIndex(QComboBox* combo, int index);

// ---- List boxes ----------------------------------------------------------------
// The same list functions on a list box (QListWidget; MultiSelect is its
// selection mode: single, multi or extended). Adding, removing and clearing
// raise nothing; setting ListIndex or Selected raises Click, as a choice of
// the user's does. A tab in an entry's text shows as a column gap.
void AddItem(QListWidget* list, const QString& item, int index = -1);
void RemoveItem(QListWidget* list, int index);
void Clear(QListWidget* list);
int ListCount(const QListWidget* list);
QString List(const QListWidget* list, int index);
long ItemData(const QListWidget* list, int index);
void ItemData(QListWidget* list, int index, long data);
int NewIndex(const QListWidget* list);
int ListIndex(const QListWidget* list);
void ListIndex(QListWidget* list, int index);
// Selected(i) of a list box; error 381 for an index outside the list.
bool Selected(const QListWidget* list, int index);
void Selected(QListWidget* list, int index, bool selected);

} // namespace vb
