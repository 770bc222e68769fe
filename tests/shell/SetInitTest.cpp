// The initial registration: every settings key written and read back, the
// tax rate, the printer list and the way Enter and Up walk the boxes.
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "platform/base/Cp932.h"
#include "platform/ini/Profile.h"
#include "print/PrinterSetting.h"
#include "shell/Fonts.h"
#include "shell/SetInit.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/InputHints.h"
#include "tests/support/ShownWidth.h"
#include "tests/support/Typing.h"

using namespace vb;

namespace {

// Every box with its key and a value to register.
struct Field {
    // Object name of the edit box, given to Control<QLineEdit>(). The tests use it as failure text
    // as well.
    const char* box;
    const char* section;
    const char* key;
    // UTF-8, converted with QString::fromUtf8 at each use. An empty string is a real value here:
    // the key has to be in the file with nothing after it.
    const char* value;
};
// The table holds the 29 text boxes kept in OwnCompanyFile; the tax rate and the printer are
// stored elsewhere and have tests of their own. The fourth account is left empty so that empty
// values are registered too. A box added to the form needs a row here, or the tests that walk this
// table pass it by.
const Field Fields[] = {
    {"txtKykNa", "自社名", "会社名", "株式会社　山田建設"},
    {"Meisyo1", "自社名", "名称1", "本社"},
    {"txtZipCode", "自社名", "郵便番号1", "123-4567"},
    {"txtAddress1", "自社名", "住所1", "東京都千代田区神田１－２－３"},
    {"txtAddress2", "自社名", "住所2", "山田ビル３階"},
    {"txtTel1", "自社名", "TEL1", "03-1234-5678"},
    {"txtTel2", "自社名", "TEL2", "03-1234-5679"},
    {"txtFax1", "自社名", "FAX1", "03-1234-5670"},
    {"Meisyo2", "自社名", "名称2", "本社工場"},
    {"txtZipCode2", "自社名", "郵便番号2", "765-4321"},
    {"txtAddress3", "自社名", "住所3", "埼玉県川口市本町４－５"},
    {"txtTel3", "自社名", "TEL3", "048-111-2222"},
    {"txtFax2", "自社名", "FAX2", "048-111-2223"},
    {"Bank_0", "取引銀行", "銀行名1", "みどり銀行"},
    {"Branch_0", "取引銀行", "支店名1", "神田支店"},
    {"Syubetu_0", "取引銀行", "種別1", "普通"},
    {"Koza_0", "取引銀行", "口座番号1", "1234567"},
    {"Bank_1", "取引銀行", "銀行名2", "あおば信金"},
    {"Branch_1", "取引銀行", "支店名2", "本店"},
    {"Syubetu_1", "取引銀行", "種別2", "当座"},
    {"Koza_1", "取引銀行", "口座番号2", "7654321"},
    {"Bank_2", "取引銀行", "銀行名3", "O'Neil Bank"},
    {"Branch_2", "取引銀行", "支店名3", "駅前"},
    {"Syubetu_2", "取引銀行", "種別3", "普通"},
    {"Koza_2", "取引銀行", "口座番号3", "0001112"},
    {"Bank_3", "取引銀行", "銀行名4", ""},
    {"Branch_3", "取引銀行", "支店名4", ""},
    {"Syubetu_3", "取引銀行", "種別4", ""},
    {"Koza_3", "取引銀行", "口座番号4", ""},
};

QString StoredValue(const Field& f)
{
    return GetPrivateProfileString(QString::fromUtf8(f.section), QString::fromUtf8(f.key), QStringLiteral("<none>"), 255,
                                   OwnCompanyFile);
}

// Gives the registration tests the two folders the form writes to, a way to show the form and a
// way to name the focused box. The drive and the message box script come from ShellTest. Nothing
// waits for the form to close: a test shows it, sends keys and checks the files while the form
// object lives on hidden.
class SetInitTest : public ShellTest {
protected:
    // The base comes first because it provides `drive`, which the next lines use. One test calls
    // TearDown() and SetUp() by hand for each of its cases, so whatever is added here must bear
    // being run more than once in a test.
    void SetUp() override
    {
        ShellTest::SetUp();
        // Folder of TAVIK.INI, the own-company and bank settings. With the folder missing, 登録 ends
        // in a message and writes nothing, as RegistrationThatCannotWriteEveryFileChangesNothing
        // shows.
        drive->mkdir("QTX/DATA");
        drive->mkdir("QTX/QUARVEL");
    }

    // Shows the form as the menu's F7 does, without waiting.
    SetInit& Open()
    {
        // The reference outlives the handle that Get returns, and tests go on using it after the
        // form was closed, even to show it again. After ResetRuntime() or a new SetUp() the tests
        // call Open() again instead of keeping the old reference.
        SetInit& form = *Forms::Get<SetInit>();
        form.Show();
        // Showing fills the boxes and sets the focus partly through queued events; they have to
        // run before a test reads either.
        ProcessPending();
        return form;
    }

    // Name of the widget that has the keyboard focus, or an empty string when there is none. It
    // asks the application and not the form, so tests that rely on it activate the window first.
    static QString Focused()
    {
        QWidget* w = QApplication::focusWidget();
        // The printer list is editable, so the focus may be reported on the line edit inside it.
        // Its parent is named instead, which lets the expected orders simply say "CmbPrinter".
        if (w && qobject_cast<QComboBox*>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
};

} // namespace

// Goes round in full: type into the boxes, register, read the file, change the file, show the form
// and read the boxes. A key that is crossed between two boxes would survive a look at the form
// alone, so the file is compared key by key.
TEST_F(SetInitTest, EveryKeyIsRegisteredAndShownAgain)
{
    SetInit& form = Open();
    // The sibling program's keys in the same file are left alone.
    WritePrivateProfileString(QStringLiteral("自社名"), QStringLiteral("MAIL1"), QStringLiteral("info@example.jp"),
                              OwnCompanyFile);
    // The file keeps the access its owner gave it.
    const QString file = drive->path(QStringLiteral("QTX/DATA/TAVIK.INI"));
    // Mode 0640 as QFile reports it to the owner. On Unix the permissions read back carry the User
    // flags of the running user beside the Owner flags, so both sets are named here; with the
    // Owner flags alone the comparison after 登録 would fail.
    const QFile::Permissions access = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                      | QFile::ReadGroup;
    // The file must exist before its permissions can be set; the MAIL1 key written just above sees
    // to that.
    ASSERT_TRUE(QFile::setPermissions(file, access));
    for (const Field& f : Fields)
        Text(Control<QLineEdit>(form, f.box), QString::fromUtf8(f.value));
    Press(form, Qt::Key_F9);
    EXPECT_FALSE(form.Visible());
    // Guards against a registration that replaces the file by a new one and lets it take default
    // permissions.
    EXPECT_EQ(QFile::permissions(file), access);

    for (const Field& f : Fields)
        EXPECT_EQ(StoredValue(f), QString::fromUtf8(f.value)) << f.key;
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("MAIL1"), 80), QStringLiteral("info@example.jp"));
    // The file is kept in code page 932, which the sibling program's keys share; UTF-8 bytes
    // slipping in would show here even if this program could read them back.
    EXPECT_TRUE(cp932::IsValid(drive->readFile("QTX/DATA/TAVIK.INI")));

    // Changed outside, shown again: every box reads the file afresh.
    for (const Field& f : Fields)
        WritePrivateProfileString(QString::fromUtf8(f.section), QString::fromUtf8(f.key),
                                  QString::fromUtf8(f.value) + QStringLiteral("X"), OwnCompanyFile);
    // This is the same form object as before, its boxes still holding the registered values. The
    // added "X" is therefore seen only if the showing reads the file. For 種別1 the result 普通X is 5
    // bytes, just what that box's read buffer lets through.
    form.Show();
    ProcessPending();
    for (const Field& f : Fields)
        EXPECT_EQ(Text(Control<QLineEdit>(form, f.box)), QString::fromUtf8(f.value) + QStringLiteral("X")) << f.box;
}

// Esc must drop both kinds of change, a text box and the printer choice. The rate is the
// exception: it is rewritten in its two-decimal form when the form is shown, before any key is
// pressed.
TEST_F(SetInitTest, EscWritesNothingButTheNormalisedRate)
{
    WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("元の名前"));
    WriteTaxRate(QStringLiteral("8"));
    SetInit& form = Open();
    EXPECT_EQ(Text(Control<QLineEdit>(form, "txtKykNa")), QStringLiteral("元の名前"));
    EXPECT_EQ(Text(Control<QLineEdit>(form, "TxtSyohiZeiritu")), QStringLiteral("8.00"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.00"));   // rewritten at the showing

    Text(Control<QLineEdit>(form, "txtKykNa"), QStringLiteral("変えた名前"));
    Text(Control<QComboBox>(form, "CmbPrinter"), QStringLiteral("Plotter"));
    Press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("元の名前"));
    // The default comes back because no printer was ever stored in this test; a stored one would
    // be returned in its place.
    EXPECT_EQ(GetPrinterSetting(QStringLiteral("<none>")), QStringLiteral("<none>"));
}

// Each case goes through the rate twice: from the file to the box at the showing, and from the box
// to the file at 登録.
TEST_F(SetInitTest, TaxRateIsShownAndRegisteredInThePattern)
{
    struct Case {
        // A null pointer leaves the file missing, and the form then starts from 10.00. It is not
        // the same as an empty text.
        const char* stored;   // nullptr: no file
        const char* shown;
        const char* typed;
        const char* registered;
    };
    // A stored text that reads as a number is brought to two decimals, with blanks, a percent sign
    // and full-width digits accepted: " 7.5%" becomes 7.50. One that does not, such as "abc" or
    // "1,5", is shown and kept as it stands. Typed rates are rounded to two decimals, so 12.345 is
    // registered as 12.35.
    const Case cases[] = {
        {nullptr, "10.00", "8", "8.00"},
        {"5", "5.00", "8", "8.00"},
        {"10", "10.00", "0", "0.00"},
        {"abc", "abc", "3.5", "3.50"},
        {" 7.5%", "7.50", "  12.345", "12.35"},
        {"1,5", "1,5", "1.5", "1.50"},
        {"１０", "10.00", "１２．５", "12.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetRuntime();
        // The previous case has left its registered rate in the file; without the removal the
        // first kind of case, no file at all, could not be told from a stored rate wherever it
        // stands in the table.
        QFile::remove(TaxRateFile());
        if (c.stored)
            WriteTaxRate(QString::fromUtf8(c.stored));
        SetInit& form = Open();
        QLineEdit* rate = Control<QLineEdit>(form, "TxtSyohiZeiritu");
        EXPECT_EQ(Text(rate), QString::fromUtf8(c.shown));
        EXPECT_EQ(ReadTaxRateText(), QString::fromUtf8(c.shown));
        // The showing itself writes the file, creating it when missing.
        EXPECT_EQ(drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")),
                  cp932::Encode(QStringLiteral("[消費税]\r\n税率=%1\r\n").arg(QString::fromUtf8(c.shown))));
        Text(rate, QString::fromUtf8(c.typed));
        // Registers with the button, where most other tests use F9, so both ways are covered.
        Click(Control<QPushButton>(form, "btnRejist"));
        EXPECT_EQ(ReadTaxRateText(), QString::fromUtf8(c.registered));
        // The box itself takes the normalised text too, not only the file: "8" typed reads 8.00
        // after 登録.
        EXPECT_EQ(Text(rate), QString::fromUtf8(c.registered));
    }
}

// Two parts: which entry the list starts on for a stored name, and what becomes of a name typed by
// hand.
TEST_F(SetInitTest, PrinterListPreselectsTheStoredPrinter)
{
    struct Case {
        const char* stored;   // nullptr: none
        int selected;
        const char* current;
        const char* registered;   // the setting after 登録
    };
    // The match is by exact spelling. "plotter" does not find "Plotter", so the list falls back to
    // the system's default printer at index 0, and 登録 then stores that printer's name over the old
    // one.
    const Case cases[] = {
        {"Plotter", 1, "Plotter", "Plotter"},
        {"plotter", 0, "Office Laser", "Office Laser"},
        {nullptr, 0, "Office Laser", "Office Laser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // The list is built once per run, so each case needs a new run, with its printers and
        // stored name in place before the form is opened.
        ResetRuntime();
        printers::SetSystemPrintersForTests({QStringLiteral("Office Laser"), QStringLiteral("Plotter")},
                                            QStringLiteral("Office Laser"));
        if (c.stored)
            SavePrinterSetting(QString::fromUtf8(c.stored));
        SetInit& form = Open();
        QComboBox* list = Control<QComboBox>(form, "CmbPrinter");
        EXPECT_EQ(ListCount(list), 3);   // the two printers and "PDF"
        EXPECT_EQ(ListIndex(list), c.selected);
        EXPECT_EQ(Printer().DeviceName(), QString::fromUtf8(c.current));
        Press(form, Qt::Key_F9);
        EXPECT_EQ(GetPrinterSetting(QString()), QString::fromUtf8(c.registered));
    }

    // A typed name is stored trimmed and as typed, never completed to an
    // entry of the list; it matches no printer, so the current one stays.
    for (const char* typed : {"  Unknown  ", "Plot", "office laser"}) {
        SCOPED_TRACE(typed);
        ResetRuntime();
        SetInit& form = Open();
        QComboBox* list = Control<QComboBox>(form, "CmbPrinter");
        Form::SetFocus(list);
        ProcessPending();
        // Giving the list the focus selects its whole text, so a single Delete empties it before
        // the name is typed.
        QTest::keyClick(list->lineEdit(), Qt::Key_Delete);
        // Typed key by key and not set in one go, since completion acts on keystrokes: "Plot" is
        // the start of "Plotter", and "office laser" differs from an entry in case alone.
        QTest::keyClicks(list->lineEdit(), QString::fromLatin1(typed));
        ProcessPending();
        Press(form, Qt::Key_F9);
        EXPECT_EQ(GetPrinterSetting(QString()), QString::fromLatin1(typed).trimmed());
        EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Office Laser"));
    }
}

// Fixes three orders that differ from each other: Enter, Up and Tab. A control added to the form
// changes the lists below and the index sums made from them.
TEST_F(SetInitTest, EnterAndUpWalkTheBoxes)
{
    SetInit& form = Open();
    // Focused() asks for the application's focus widget, which needs an active window.
    form.activateWindow();
    ProcessPending();
    EXPECT_EQ(Focused(), QStringLiteral("txtKykNa"));

    // Indexes 0 to 12 are the own-company boxes, 13 to 28 the four accounts, 29 the rate box and
    // 30 登録. The printer list is left out: Enter goes from txtFax2 straight to Bank_0.
    const QStringList enterOrder = {
        "txtKykNa", "Meisyo1", "txtZipCode", "txtAddress1", "txtAddress2", "txtTel1", "txtTel2", "txtFax1",
        "Meisyo2", "txtZipCode2", "txtAddress3", "txtTel3", "txtFax2",
        "Bank_0", "Branch_0", "Syubetu_0", "Koza_0", "Bank_1", "Branch_1", "Syubetu_1", "Koza_1",
        "Bank_2", "Branch_2", "Syubetu_2", "Koza_2", "Bank_3", "Branch_3", "Syubetu_3", "Koza_3",
        "TxtSyohiZeiritu", "btnRejist"};
    for (int i = 1; i < enterOrder.size(); ++i) {
        Press(form, Qt::Key_Return);
        // ASSERT and not EXPECT: after one wrong step every later name would be off as well and
        // bury the real fault.
        ASSERT_EQ(Focused(), enterOrder[i]) << "after Enter in " << enterOrder[i - 1].toStdString();
    }
    // Enter in the rate box did not register.
    EXPECT_TRUE(form.Visible());
    // The file was never written in this test, so an empty company name shows that the walk
    // registered nothing on its way.
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QString());

    // Up walks back from the rate box to the first box, and then to 終了.
    Form::SetFocus(Control<QLineEdit>(form, "TxtSyohiZeiritu"));
    ProcessPending();
    // Size 31 less 3 gives index 28, Koza_3, the box before the rate box. The loop presses Up
    // first and compares afterwards, so it starts one step back from the box that has the focus.
    for (int i = enterOrder.size() - 3; i >= 0; --i) {
        Press(form, Qt::Key_Up);
        ASSERT_EQ(Focused(), enterOrder[i]);
    }
    Press(form, Qt::Key_Up);
    EXPECT_EQ(Focused(), QStringLiteral("btnExit"));

    // Enter in the printer list goes to the first bank box.
    Form::SetFocus(Control<QComboBox>(form, "CmbPrinter"));
    ProcessPending();
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Focused(), QStringLiteral("Bank_0"));

    // Tab runs through the own-company boxes, the printer list, the bank
    // boxes account by account, the two buttons and the rate box last, and
    // comes round to the first box again.
    QStringList tabOrder = enterOrder.mid(0, 13);
    // Built from slices of the Enter order: 13 own-company boxes, the printer list, the 16 bank
    // boxes, the two buttons, the rate box. The first box stands again at the end, so the last Tab
    // proves that the round closes.
    tabOrder << "CmbPrinter" << enterOrder.mid(13, 16) << "btnRejist" << "btnExit" << "TxtSyohiZeiritu" << "txtKykNa";
    Form::SetFocus(Control<QWidget>(form, "txtKykNa"));
    ProcessPending();
    for (int i = 1; i < tabOrder.size(); ++i) {
        Press(form, Qt::Key_Tab);
        ASSERT_EQ(Focused(), tabOrder[i]) << "after Tab in " << tabOrder[i - 1].toStdString();
    }

    // Enter in the rate box only moves to 登録; Enter on 登録 registers.
    Text(Control<QLineEdit>(form, "txtKykNa"), QStringLiteral("山田建設"));
    Form::SetFocus(Control<QLineEdit>(form, "TxtSyohiZeiritu"));
    ProcessPending();
    Press(form, Qt::Key_Return);
    // The form still being open after the first Enter is the point of this step: that Enter only
    // moved the focus to 登録, and the second one presses it.
    EXPECT_TRUE(form.Visible());
    Press(form, Qt::Key_Return);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("山田建設"));
}

// Left from any box, by Esc or by 登録, the form shows again with the focus
// in its first box: ten Enters reach 住所3 and never 登録.
TEST_F(SetInitTest, ShownAgainTheFormStartsInItsFirstBox)
{
    SetInit& form = Open();
    // Asks the form for its own active control, so the window need not be the active one. An empty
    // name stands for no control at all.
    const auto focused = [&form] { return form.ActiveControl() ? form.ActiveControl()->objectName() : QString(); };
    // One box from each region of the form, two left by Esc and one by F9, so the focus has to
    // come back to the start from different places and by both ways of closing.
    const std::pair<const char*, Qt::Key> leaves[] = {
        {"txtAddress3", Qt::Key_Escape}, {"TxtSyohiZeiritu", Qt::Key_Escape}, {"Bank_2", Qt::Key_F9}};
    for (const auto& [left, key] : leaves) {
        SCOPED_TRACE(left);
        Form::SetFocus(Control<QWidget>(form, left));
        ProcessPending();
        Press(form, key);
        ASSERT_FALSE(form.Visible());
        form.Show();
        ProcessPending();
        EXPECT_EQ(focused(), QStringLiteral("txtKykNa"));
        // Ten steps of the Enter order lead from txtKykNa at index 0 to txtAddress3 at index 10.
        // Had the form opened in the box it was left in, the same Enters could run on to 登録 and
        // close it.
        for (int i = 0; i < 10; ++i)
            Press(form, Qt::Key_Return);
        EXPECT_EQ(focused(), QStringLiteral("txtAddress3"));
        EXPECT_TRUE(form.Visible());
    }
}

// Limits count bytes of code page 932 and not characters. A full-width character that would be cut
// in half is left out whole: 種別 takes 5 bytes, so 普通 with 4 fits and a third character would need
// 6.
TEST_F(SetInitTest, BoxesTakeNoMoreBytesThanIsKept)
{
    SetInit& form = Open();
    struct Case {
        const char* box;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"txtKykNa", "あいうえおかきくけこさしすせそたちつてとなにぬ", "あいうえおかきくけこさしすせそたちつてと"},
        {"txtZipCode", "1234567890", "123456789"},
        {"Bank_0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
        {"Syubetu_1", "普通預金口座", "普通"},
    };
    for (const Case& c : cases) {
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        Form::SetFocus(box);
        ProcessPending();
        // Typed through the box because the limit is applied to input. Going past it also brings
        // up the message that TextCutToItsBoxIsTold checks, so the script's boxes are not empty in
        // this test.
        Type(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << c.box;
    }
    Press(form, Qt::Key_F9);
    // The read buffer of 20 holds 19 bytes and an end mark, so the name as typed comes back whole;
    // a box that took one byte more would lose it here.
    EXPECT_EQ(ReadBank(QStringLiteral("銀行名1"), 20), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
}

// Every box, typed one character past what it takes, half-width and
// full-width, takes what the settings file keeps: registered and shown
// again, it shows what it showed.
TEST_F(SetInitTest, EveryBoxTakesWhatTheFileKeeps)
{
    // The first character is one byte in code page 932 and the second is two, so each box is
    // filled to its limit once by each width.
    for (const QChar character : {QChar(u'ｱ'), QChar(u'漢')}) {
        SCOPED_TRACE(QString(character).toStdString());
        SetInit& form = Open();
        std::vector<QString> shown;
        for (const Field& f : Fields) {
            QLineEdit* box = Control<QLineEdit>(form, f.box);
            // A limit of 0 would mean that the box takes everything, and the sums below would then
            // expect an empty box.
            ASSERT_GT(MaxLength(box), 0) << f.box;
            // Whole characters that fit, rounded down: a limit of 19 bytes gives 19 of the
            // one-byte character and 9 of the two-byte one, leaving a byte unused.
            const int taken = MaxLength(box) / cp932::ByteLength(QString(character));
            Form::SetFocus(box);
            ProcessPending();
            box->clear();
            Type(box, QString(taken + 1, character));
            EXPECT_EQ(box->text(), QString(taken, character)) << f.box;
            // Kept in the order of Fields, so that the same index finds the box, its key and its
            // text after the form was shown again.
            shown.push_back(box->text());
        }
        Press(form, Qt::Key_F9);
        ASSERT_FALSE(form.Visible());
        SetInit& again = Open();
        for (size_t i = 0; i < std::size(Fields); ++i) {
            EXPECT_EQ(StoredValue(Fields[i]), shown[i]) << Fields[i].key;
            EXPECT_EQ(Text(Control<QLineEdit>(again, Fields[i].box)), shown[i]) << Fields[i].box;
        }
        // Closes the form so that the next character starts from a fresh showing.
        Press(again, Qt::Key_Escape);
    }
}

// The captions are compared to the letter, with the blanks that space them out, so a change of
// spacing in the form has to be made here too.
TEST_F(SetInitTest, FormShowsItsCaptions)
{
    SetInit& form = Open();
    EXPECT_EQ(form.Caption(), QStringLiteral("初期設定"));
    struct Case {
        const char* control;
        const char* caption;
    };
    const Case cases[] = {
        {"SSPanel1", "初 期 設 定"},     {"Frame1", "自社登録"},          {"Frame2", "取引口座登録"},
        {"Frame3", "プリンタ登録"},      {"Frame8", "消費税率"},          {"Frame4", "取引口座－１"},
        {"Frame5", "取引口座－２"},      {"Frame6", "取引口座－３"},      {"Frame7", "取引口座－４"},
        {"btnRejist", "登          録 （F9）"}, {"btnExit", "終         了 （Esc）"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Caption(Control<QWidget>(form, c.control)), QString::fromUtf8(c.caption)) << c.control;
}

// The read buffer and the input limit are two different measures. The company name shows up to 79
// bytes from the file though only 40 can be typed, so filling a box from the file must not apply
// the typing limit.
TEST_F(SetInitTest, StoredValuesShowCutToTheirReadBuffer)
{
    // Values the sibling program may have written, longer than any buffer.
    struct Case {
        const char* box;
        const char* section;
        const char* key;
        // One byte goes to the end mark: a buffer of 80 shows 79 bytes, and the buffer of 種別 shows
        // 5.
        int shown;   // bytes: the buffer less one
    };
    const Case cases[] = {
        {"txtKykNa", "自社名", "会社名", 79},   {"Meisyo1", "自社名", "名称1", 19},
        {"Meisyo2", "自社名", "名称2", 19},     {"txtZipCode", "自社名", "郵便番号1", 19},
        {"txtZipCode2", "自社名", "郵便番号2", 19}, {"txtAddress1", "自社名", "住所1", 79},
        {"txtAddress3", "自社名", "住所3", 79}, {"txtTel1", "自社名", "TEL1", 29},
        {"txtTel3", "自社名", "TEL3", 29},      {"txtFax2", "自社名", "FAX2", 29},
        {"Bank_0", "取引銀行", "銀行名1", 19},  {"Branch_3", "取引銀行", "支店名4", 19},
        {"Syubetu_2", "取引銀行", "種別3", 5},  {"Koza_1", "取引銀行", "口座番号2", 19},
    };
    // Longer than the largest buffer in the table, and made of one-byte characters, so that
    // counting characters with left() is the same as counting bytes.
    const QString longValue = QString(100, QLatin1Char('9'));
    for (const Case& c : cases)
        WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), longValue, OwnCompanyFile);
    SetInit& form = Open();
    for (const Case& c : cases)
        EXPECT_EQ(Text(Control<QLineEdit>(form, c.box)), longValue.left(c.shown)) << c.box;
}

// The three parts build on each other: the name typed in the first is still in the list after Esc
// and is what F9 registers in the third.
TEST_F(SetInitTest, PrinterListTakesF9EscAndEnterLikeTheBoxes)
{
    SetInit& form = Open();
    QComboBox* list = Control<QComboBox>(form, "CmbPrinter");

    // Enter after a typed name adds nothing to the list and goes to the first bank box.
    Form::SetFocus(list);
    ProcessPending();
    Text(list, QStringLiteral("Plotter"));
    Press(form, Qt::Key_Return);
    // Still the two printers and "PDF". An editable combo box can add the typed text as an entry
    // on Enter, which must not happen here.
    EXPECT_EQ(ListCount(list), 3);
    EXPECT_EQ(Focused(), QStringLiteral("Bank_0"));

    // Esc from the list closes without storing the printer.
    Form::SetFocus(list);
    ProcessPending();
    Press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.Visible());
    // Esc closes the form but keeps the text in the list; only the stored setting is untouched.
    EXPECT_EQ(GetPrinterSetting(QStringLiteral("<none>")), QStringLiteral("<none>"));

    // F9 from the list registers it.
    form.Show();
    ProcessPending();
    Form::SetFocus(list);
    ProcessPending();
    Press(form, Qt::Key_F9);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(GetPrinterSetting(QStringLiteral("<none>")), QStringLiteral("Plotter"));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Plotter"));
}

// With the whole text selected, typing replaces the old value. The values are written before the
// form opens because an empty box has nothing to select.
TEST_F(SetInitTest, BoxReachedByEnterHasItsWholeTextSelected)
{
    WriteOwnCompany(QStringLiteral("名称1"), QStringLiteral("本社"));
    WriteBank(QStringLiteral("銀行名2"), QStringLiteral("みどり銀行"));
    SetInit& form = Open();
    form.activateWindow();
    ProcessPending();
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Control<QLineEdit>(form, "Meisyo1")->selectedText(), QStringLiteral("本社"));
    // Enter in the last box of one account leads to the first box of the next, so the selection is
    // checked across that change too.
    Form::SetFocus(Control<QLineEdit>(form, "Koza_0"));
    ProcessPending();
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Control<QLineEdit>(form, "Bank_1")->selectedText(), QStringLiteral("みどり銀行"));
    // The printer list, given the focus, selects its text too.
    Form::SetFocus(Control<QComboBox>(form, "CmbPrinter"));
    ProcessPending();
    EXPECT_EQ(Control<QComboBox>(form, "CmbPrinter")->lineEdit()->selectedText(), QStringLiteral("Office Laser"));
}

// The texts try different ways to be wrong: too large for a double, in range for a double but over
// 100, a sign without digits, hexadecimal, a comma, just past 100, below 0. Even "1e1", which
// would come to 10, is refused because of how it is written.
TEST_F(SetInitTest, RateThatIsNoNumberOrBeyondZeroToHundredIsAskedForAgainAndNothingIsWritten)
{
    WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("元の名前"));
    for (const char* typed : {"1e400", "1e300", "abc", "じゅう", "－", "．", "%5", "&H10", "99999999999999999999",
                              "100.01", "-3", "1,5", "１，５", "1e1"}) {
        SCOPED_TRACE(typed);
        WriteTaxRate(QStringLiteral("8.00"));
        SetInit& form = Open();
        // A changed company name goes along with each wrong rate. If the form wrote the company
        // file before checking the rate, the old name would be gone and the check below would show
        // it.
        Text(Control<QLineEdit>(form, "txtKykNa"), QStringLiteral("変えた名前"));
        QLineEdit* rate = Control<QLineEdit>(form, "TxtSyohiZeiritu");
        Text(rate, QString::fromUtf8(typed));
        Press(form, Qt::Key_F9);

        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("消費税率を正しく入力して下さい。"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("QUARVEL"));
        EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly + vbExclamation);
        EXPECT_TRUE(form.Visible());
        // The focus is put back in the rate box and the wrong text is left there, so the user can
        // correct it and need not type it anew.
        EXPECT_EQ(form.ActiveControl(), rate);
        EXPECT_EQ(Text(rate), QString::fromUtf8(typed));
        EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("元の名前"));
        EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.00"));
        // Closes the form without registering, so that the next pass shows it again and reads the
        // 8.00 written at the top.
        Press(form, Qt::Key_Escape);
        // The old script is destroyed before the new one is made. A plain assignment would make
        // the new one first, and for a moment two would exist. The new one starts with no boxes,
        // which the count of 1 in the next pass relies on.
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    // Such a rate written by hand is shown as it stands and left in the file.
    WriteTaxRate(QStringLiteral("1e400"));
    SetInit& form = Open();
    EXPECT_EQ(Text(Control<QLineEdit>(form, "TxtSyohiZeiritu")), QStringLiteral("1e400"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("1e400"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Registration is all or nothing: the settings file, the rate file and the printer change together
// or not at all. The first case blocks one file and the second the other, so the order in which
// they are written cannot hide a half-done registration.
TEST_F(SetInitTest, RegistrationThatCannotWriteEveryFileChangesNothing)
{
    struct Case {
        const char* trouble;
        // Makes the trouble on the drive. Plain function pointers serve because the lambdas
        // capture nothing and get the drive as an argument.
        void (*make)(const TempDrive&);
        // Takes the trouble away again, so that F9 can be tried a second time on the form that is
        // still open.
        void (*mend)(const TempDrive&);
        const char* named;   // the file the message names
    };
    const Case cases[] = {
        {"the data folder went away after the start",
         [](const TempDrive& d) { ASSERT_TRUE(QDir(d.path(QStringLiteral("QTX/DATA"))).removeRecursively()); },
         [](const TempDrive& d) { d.mkdir(QStringLiteral("QTX/DATA")); }, "QTX/DATA/TAVIK.INI"},
        {"a folder stands where the rate file should be",
         [](const TempDrive& d) {
             // A folder cannot be made while a file has its name, so the file goes first.
             QFile::remove(d.path(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")));
             d.mkdir(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"));
         },
         [](const TempDrive& d) { QDir(d.path(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"))).removeRecursively(); },
         "QTX/QUARVEL/ZEIRITU.ini"},
    };
    // A picture of both folders to compare before and after: the contents of the two files and the
    // names in each folder, where a temporary copy would show. The contents are turned to hex
    // because they are bytes of code page 932, which would not survive being read as text.
    const auto files = [this] {
        return QStringList{QString::fromLatin1(drive->readFile(QStringLiteral("QTX/DATA/TAVIK.INI")).toHex()),
                           QString::fromLatin1(drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")).toHex()),
                           QDir(drive->path(QStringLiteral("QTX/DATA"))).entryList(QDir::Files).join(u','),
                           QDir(drive->path(QStringLiteral("QTX/QUARVEL"))).entryList(QDir::Files).join(u',')};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trouble);
        // A fresh drive, settings store and printers for each case.
        TearDown();
        // Runs the SetUp of SetInitTest, so the two folders are made anew as well. References to
        // the earlier form must not be used past this point, which is why the form is opened again
        // below.
        SetUp();
        WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("元の名前"));
        WriteTaxRate(QStringLiteral("8.00"));
        SetInit& form = Open();
        // Only after the form was opened: the showing itself reads both files and rewrites the
        // rate file, so it has to find them in order.
        c.make(*drive);
        // Taken after the trouble was made, since that already changed the folders; what is
        // measured is the registration alone.
        const QStringList before = files();

        QLineEdit* name = Control<QLineEdit>(form, "txtKykNa");
        Text(name, QStringLiteral("山田建設"));
        Text(Control<QLineEdit>(form, "TxtSyohiZeiritu"), QStringLiteral("10"));
        Text(Control<QComboBox>(form, "CmbPrinter"), QStringLiteral("Plotter"));
        Press(form, Qt::Key_F9);

        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("設定ファイルに書き込めませんでした。\n") +
                                                 QDir::toNativeSeparators(drive->path(QString::fromUtf8(c.named))));
        EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly + vbExclamation);
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(Text(name), QStringLiteral("山田建設"));
        EXPECT_EQ(Text(Control<QLineEdit>(form, "TxtSyohiZeiritu")), QStringLiteral("10"));
        // Neither file changed, no copy is left beside them, and the printer
        // was neither stored nor chosen.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(GetPrinterSetting(QStringLiteral("<none>")), QStringLiteral("<none>"));
        EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Office Laser"));

        // Mended, the same registration goes through.
        c.mend(*drive);
        Press(form, Qt::Key_F9);
        // The count stands at 1 from the failed attempt, so no second message has come up.
        EXPECT_EQ(script->boxes().size(), 1);
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("山田建設"));
        // The form kept its entries through the failure: the 10 typed before it is registered now,
        // without being typed again.
        EXPECT_EQ(ReadTaxRateText(), QStringLiteral("10.00"));
        EXPECT_EQ(GetPrinterSetting(QString()), QStringLiteral("Plotter"));
        // A successful registration leaves no helper file in the folder either.
        EXPECT_EQ(QDir(drive->path(QStringLiteral("QTX/DATA"))).entryList(QDir::Files), QStringList{"TAVIK.INI"});
    }
}

// The box keeps the full-width text as it was entered; it is turned into a number only at 登録. A
// sign and a percent mark may be full-width too, and －０ is registered as 0.00 without its sign.
TEST_F(SetInitTest, FullWidthRateTypedOrPastedRegistersAsItsNumber)
{
    struct Case {
        const char* entered;
        bool pasted;   // else typed key by key, as the input method gave it
        const char* registered;
    };
    const Case cases[] = {
        {"１０", false, "10.00"},      {"＋７．５", false, "7.50"},  {"１０", true, "10.00"},
        {"　８％", true, "8.00"},       {"－０", true, "0.00"},     {"＋１２．３４５", true, "12.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        ResetRuntime();
        SetInit& form = Open();
        QLineEdit* rate = Control<QLineEdit>(form, "TxtSyohiZeiritu");
        Form::SetFocus(rate);   // selects the shown rate, which the entry replaces
        ProcessPending();
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.entered));
            QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
            ProcessPending();
        } else {
            Type(rate, QString::fromUtf8(c.entered));
        }
        // Checked before F9, so that a box which drops or changes characters on entry is not taken
        // for a fault of the number reading.
        ASSERT_EQ(Text(rate), QString::fromUtf8(c.entered));
        Press(form, Qt::Key_F9);
        EXPECT_TRUE(script->boxes().isEmpty());
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(ReadTaxRateText(), QString::fromUtf8(c.registered));
    }
}

// Pins the limit of the boxes as numbers of its own, where EveryBoxTakesWhatTheFileKeeps takes
// them from MaxLength and so would follow a wrong one.
TEST_F(SetInitTest, EveryBoxTakesItsLimitInBytes)
{
    SetInit& form = Open();
    struct Case {
        const char* box;
        // The rate box has none; its value is checked at 登録 instead.
        int limit;   // bytes; 0: none
    };
    const Case cases[] = {
        {"txtKykNa", 40},    {"Meisyo1", 14},     {"txtZipCode", 9},   {"txtAddress1", 32}, {"txtAddress2", 32},
        {"txtTel1", 14},     {"txtTel2", 14},     {"txtFax1", 14},     {"Meisyo2", 14},     {"txtZipCode2", 9},
        {"txtAddress3", 32}, {"txtTel3", 14},     {"txtFax2", 14},     {"Bank_0", 19},      {"Branch_1", 19},
        {"Syubetu_2", 5},    {"Koza_3", 19},      {"Bank_3", 19},      {"Koza_0", 19},      {"TxtSyohiZeiritu", 0},
    };
    // Longer than the largest limit: 60 bytes against 40 here, and 30 full-width characters
    // against 20 below.
    const QString digits(60, QLatin1Char('1'));
    const QString wide(30, QChar(u'漢'));
    for (const Case& c : cases) {
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        Form::SetFocus(box);
        ProcessPending();
        // Emptied first, since the limit applies to the whole text and what is already in the box
        // would take up room.
        Text(box, QString());
        Type(box, digits);
        EXPECT_EQ(box->text(), c.limit ? digits.left(c.limit) : digits) << c.box;
        Text(box, QString());
        Type(box, wide);
        // Integer division drops the odd byte: 9 gives 4 full-width characters, 19 gives 9 and 5
        // gives 2.
        EXPECT_EQ(box->text(), c.limit ? wide.left(c.limit / 2) : wide) << c.box;
    }
}

// The full-width characters a hint names are as many as its box takes, one
// more is not taken.
TEST_F(SetInitTest, EachHintNamesTheFullWidthCharactersItsBoxTakes)
{
    SetInit& form = Open();
    const std::pair<const char*, const char*> hinted[] = {
        {"Label27", "txtKykNa"},    {"Label8", "Meisyo1"},  {"Label26", "txtAddress1"},
        {"Label25", "txtAddress2"}, {"Label10", "Meisyo2"}, {"Label11", "txtAddress3"},
    };
    for (const auto& [hint, name] : hinted) {
        SCOPED_TRACE(name);
        // The number is read out of the caption the user sees, so the hint and the box cannot
        // drift apart unnoticed. A caption without such a number fails at the next line, before it
        // could pass as a limit of 0.
        const int limit = HintedFullWidth(Caption(Control<QWidget>(form, hint)));
        ASSERT_GT(limit, 0);
        QLineEdit* box = Control<QLineEdit>(form, name);
        Form::SetFocus(box);
        ProcessPending();
        Text(box, QString());
        Type(box, QString(limit + 1, QChar(u'漢')));
        EXPECT_EQ(box->text(), QString(limit, QChar(u'漢')));
    }
}

// A bank box reached by Enter names in the hint line the full-width and the
// half-width characters it takes; one more of either is not taken, and the
// line is cleared once the focus leaves the bank boxes.
TEST_F(SetInitTest, EachBankBoxNamesItsLimitInTheHintLine)
{
    SetInit& form = Open();
    form.activateWindow();
    QLabel* hintLine = Control<QLabel>(form, "HintLine");
    ASSERT_NE(hintLine, nullptr);
    // The box from which Enter leads to Bank_0. The loops below press Enter once for each box and
    // so depend on starting here and on the order bank, branch, kind, number within an account.
    Form::SetFocus(Control<QLineEdit>(form, "txtFax2"));
    ProcessPending();
    EXPECT_EQ(Caption(hintLine), QString());
    // Picks the half-width count out of the hint; the full-width one is read by HintedFullWidth().
    static const QRegularExpression halfWidth(QStringLiteral("半角(\\d+)"));
    for (int account = 0; account < 4; ++account) {
        for (const char* name : {"Bank_", "Branch_", "Syubetu_", "Koza_"}) {
            const QString box = QString::fromLatin1(name) + QString::number(account);
            SCOPED_TRACE(box.toStdString());
            Press(form, Qt::Key_Return);
            ASSERT_EQ(Focused(), box);
            // Copied before typing, so both counts come from the hint as it stood when the box was
            // reached.
            const QString hint = Caption(hintLine);
            const int wide = HintedFullWidth(hint);
            const QRegularExpressionMatch half = halfWidth.match(hint);
            ASSERT_GT(wide, 0) << hint.toStdString();
            ASSERT_TRUE(half.hasMatch()) << hint.toStdString();
            QLineEdit* edit = Control<QLineEdit>(form, box.toLatin1().constData());
            Type(edit, QString(wide + 1, QChar(u'漢')));
            EXPECT_EQ(edit->text(), QString(wide, QChar(u'漢')));
            // The two counts are tried separately because one does not follow from doubling the
            // other: 9 full-width characters go with 19 half-width ones.
            const int narrow = half.captured(1).toInt();
            Text(edit, QString());
            Type(edit, QString(narrow + 1, QLatin1Char('1')));
            EXPECT_EQ(edit->text(), QString(narrow, QLatin1Char('1')));
            // Leaves the box empty before Enter moves on, as it was found.
            Text(edit, QString());
        }
    }
    // Enter in Koza_3, the last bank box, leads to the rate box, outside the accounts.
    Press(form, Qt::Key_Return);
    ASSERT_EQ(Focused(), QStringLiteral("TxtSyohiZeiritu"));
    EXPECT_EQ(Caption(hintLine), QString());
}

// Boxes for names and addresses open the input method in hiragana; those for postal codes,
// telephone numbers, account numbers and the rate switch it off, so that digits go in directly.
TEST_F(SetInitTest, BoxesForNumbersKeepTheInputMethodOff)
{
    SetInit& form = Open();
    struct Case {
        const char* box;
        int mode;
    };
    std::vector<Case> cases = {
        {"txtKykNa", vbIMEHiragana},   {"Meisyo1", vbIMEHiragana},   {"txtZipCode", vbIMEDisable},
        {"txtAddress1", vbIMEHiragana}, {"txtAddress2", vbIMEHiragana}, {"txtTel1", vbIMEDisable},
        {"txtTel2", vbIMEDisable},      {"txtFax1", vbIMEDisable},      {"Meisyo2", vbIMEHiragana},
        {"txtZipCode2", vbIMEDisable},  {"txtAddress3", vbIMEHiragana}, {"txtTel3", vbIMEDisable},
        {"txtFax2", vbIMEDisable},      {"TxtSyohiZeiritu", vbIMEDisable},
    };
    // One row for each account, in columns bank, branch, kind and number. Only the last column
    // holds digits, so the loop below gives only it the disabled mode.
    static const char* const names[4][4] = {{"Bank_0", "Branch_0", "Syubetu_0", "Koza_0"},
                                            {"Bank_1", "Branch_1", "Syubetu_1", "Koza_1"},
                                            {"Bank_2", "Branch_2", "Syubetu_2", "Koza_2"},
                                            {"Bank_3", "Branch_3", "Syubetu_3", "Koza_3"}};
    for (const auto& account : names) {
        cases.push_back({account[0], vbIMEHiragana});
        cases.push_back({account[1], vbIMEHiragana});
        cases.push_back({account[2], vbIMEHiragana});
        cases.push_back({account[3], vbIMEDisable});
    }
    for (const Case& c : cases) {
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        EXPECT_EQ(IMEMode(box), c.mode) << c.box;
        // Checks the effect on the widget beside the stored mode: the input method is enabled for
        // every mode but vbIMEDisable.
        EXPECT_EQ(InputMethodEnabled(box), c.mode != vbIMEDisable) << c.box;
    }
}

// Building the list again at each showing would lose a name typed earlier. The list is therefore
// fixed for the run, while the lookup of a registered name uses the printers installed at that
// moment.
TEST_F(SetInitTest, PrinterListIsBuiltOncePerRun)
{
    SetInit& form = Open();
    QComboBox* list = Control<QComboBox>(form, "CmbPrinter");
    // Not an installed printer yet, so it stands in the box as typed text without an entry in the
    // list.
    Text(list, QStringLiteral("Plotter 2"));
    Press(form, Qt::Key_Escape);

    // A printer installed since, and the name typed but not registered: the
    // list stays as it was built and the typed name is still there.
    printers::SetSystemPrintersForTests({QStringLiteral("Office Laser"), QStringLiteral("Plotter"),
                                         QStringLiteral("Plotter 2")},
                                        QStringLiteral("Office Laser"));
    form.Show();
    ProcessPending();
    EXPECT_EQ(ListCount(list), 3);
    EXPECT_EQ(Text(list), QStringLiteral("Plotter 2"));
    EXPECT_EQ(GetPrinterSetting(QStringLiteral("<none>")), QStringLiteral("<none>"));

    // Registered, the typed name is stored and, being installed now, made current.
    Press(form, Qt::Key_F9);
    EXPECT_EQ(GetPrinterSetting(QString()), QStringLiteral("Plotter 2"));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Plotter 2"));
}

// PDF does not depend on the system's printers, so there is a choice even with none installed. The
// stored name finds no match and PDF takes its place, in the list at once and in the setting only
// at 登録.
TEST_F(SetInitTest, WithoutSystemPrintersTheListHoldsPdfAlone)
{
    printers::SetSystemPrintersForTests({});
    SavePrinterSetting(QStringLiteral("Office Laser"));   // since removed
    SetInit& form = Open();
    QComboBox* list = Control<QComboBox>(form, "CmbPrinter");
    EXPECT_EQ(ListCount(list), 1);
    EXPECT_EQ(Text(list), QStringLiteral("PDF"));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("PDF"));
    Press(form, Qt::Key_F9);
    EXPECT_EQ(GetPrinterSetting(QString()), QStringLiteral("PDF"));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("PDF"));
}

// The boxes show such values cut, so writing every box back would shorten data nobody touched. A
// box left as shown keeps its stored value whole; one that was changed writes what it holds.
TEST_F(SetInitTest, LongStoredValuesLeftAsShownAreNotCutByRegistering)
{
    // Values longer than the boxes' buffers, as the sibling program or an
    // earlier registration may have stored them.
    struct Case {
        const char* box;
        const char* section;
        const char* key;
        const char* stored;
        // Null and an empty string are different cases: the first leaves the box alone, the second
        // empties it, and the emptied value is registered in place of the long one.
        const char* typed;      // nullptr: left as shown
        const char* registered;
    };
    const Case cases[] = {
        {"txtKykNa", "自社名", "会社名", "株式会社山田建設工業東京本店営業部第一課資材調達係御中様宛先控え追加分の長い名前です", nullptr,
         "株式会社山田建設工業東京本店営業部第一課資材調達係御中様宛先控え追加分の長い名前です"},
        {"Bank_0", "取引銀行", "銀行名1", "東京中央信用金庫協同組合", nullptr, "東京中央信用金庫協同組合"},
        {"Syubetu_1", "取引銀行", "種別2", "普通預金口座", nullptr, "普通預金口座"},
        {"Koza_2", "取引銀行", "口座番号3", "1234567890123456789012", nullptr, "1234567890123456789012"},
        {"Branch_0", "取引銀行", "支店名1", "新宿西口駅前特別出張所", "新宿支店", "新宿支店"},
        {"Koza_3", "取引銀行", "口座番号4", "9999999999999999999999", "", ""},
    };
    for (const Case& c : cases)
        WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.stored),
                                  OwnCompanyFile);
    SetInit& form = Open();
    for (const Case& c : cases) {
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        // Makes sure that the case tests something: if the value were shown whole, registering it
        // unchanged would prove nothing.
        EXPECT_NE(Text(box), QString::fromUtf8(c.stored)) << c.box;   // shown cut
        if (c.typed)
            Text(box, QString::fromUtf8(c.typed));
    }
    Press(form, Qt::Key_F9);
    EXPECT_FALSE(form.Visible());
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString(), 255,
                                          OwnCompanyFile),
                  QString::fromUtf8(c.registered))
            << c.box;
}

// The file is in code page 932, which lacks some characters a box accepts. They are found before
// the write, because afterwards they would have turned into something else without a word.
TEST_F(SetInitTest, CharacterTheFileCannotHoldIsPointedOutBeforeWriting)
{
    WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("元の名前"));
    struct Case {
        const char* box;
        const char* typed;
    };
    // A character beyond 16 bits, one inside 16 bits that the code page lacks, and an emoji in a
    // number box; each is in a different part of the form.
    const Case cases[] = {
        {"txtKykNa", "𠮷野家"}, {"txtAddress3", "本町€ビル"}, {"Koza_3", "12345😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        SetInit& form = Open();
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        Text(box, QString::fromUtf8(c.typed));
        Press(form, Qt::Key_F9);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("登録できない文字が含まれています。"));
        EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly + vbExclamation);
        EXPECT_TRUE(form.Visible());
        // The focus goes to the box with the character, and its text stays whole so that the user
        // can see and change it.
        EXPECT_EQ(form.ActiveControl(), box);
        EXPECT_EQ(Text(box), QString::fromUtf8(c.typed));
        EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("元の名前"));
        Press(form, Qt::Key_Escape);
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    // Characters the code page has, in whichever of their spellings, and a
    // typed "?" register as they are.
    SetInit& form = Open();
    Text(Control<QLineEdit>(form, "txtKykNa"), QStringLiteral("髙﨑建設①㈱〜?"));
    Press(form, Qt::Key_F9);
    EXPECT_TRUE(script->boxes().isEmpty());
    // The wave dash typed as U+301C comes back as U+FF5E, the spelling the code page is read back
    // with. The typed "?" shows that a real question mark is not mistaken for a character that
    // failed to convert.
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("髙﨑建設①㈱～?"));
}

// Feeds each number box awkward texts and follows them with Enter and F9. What counts is that the
// program goes on and that the rate file stays readable, whatever the form made of the text.
TEST_F(SetInitTest, NoTextInANumberBoxEndsTheProgram)
{
    for (const char* name : {"TxtSyohiZeiritu", "txtZipCode", "txtTel1", "txtFax2", "Koza_0"}) {
        SCOPED_TRACE(name);
        // Gives the box to type in, found anew at each call: F9 may have closed the form after the
        // text before, and then it is opened again.
        auto focus = [this, name]() -> QLineEdit* {
            QPointer<SetInit> shown = Forms::Find<SetInit>();
            SetInit& form = shown && shown->Visible() ? *shown : Open();
            QLineEdit* box = Control<QLineEdit>(form, name);
            Form::SetFocus(box);
            ProcessPending();
            return box;
        };
        // Makes a command that presses one key. It looks the form up when it runs and does nothing
        // if the form is gone or closed, as it may be after an earlier key.
        auto key = [](Qt::Key k) {
            return [k] {
                QPointer<SetInit> shown = Forms::Find<SetInit>();
                if (shown && shown->Visible())
                    Press(*shown, k);
            };
        };
        ASSERT_TRUE(TryHostileTexts(QString::fromLatin1(name), focus, {{"Enter", key(Qt::Key_Return)}, {"F9", key(Qt::Key_F9)}}));
        // What was registered is a rate the program reads back.
        const QString rate = ReadTaxRateText();
        // Empty is allowed, as the rate may be missing; anything else has to read as a number.
        EXPECT_TRUE(rate.isEmpty() || IsNumeric(rate)) << rate.toStdString();
    }
}

// F7 from the menu, the rate box emptied (or left blank) by keys and 登録:
// the rate is asked for as a wrong one is, nothing is written and the focus
// is back in the box; a rate of 0 typed as 0 is taken.
TEST_F(SetInitTest, EmptiedRateIsAskedForAgainAndNothingIsWritten)
{
    RegisterCompany();
    // The whole file is kept byte by byte, so a change of any key would show and not only one of
    // the company name.
    const QByteArray ownCompany = drive->readFile(QStringLiteral("QTX/DATA/TAVIK.INI"));
    const auto menu = Start();
    for (const char* blank : {"", "　", "  "}) {
        SCOPED_TRACE(blank);
        Press(*menu, Qt::Key_F7);
        const auto form = Forms::Get<SetInit>();
        ASSERT_TRUE(form.Visible());
        // The form opens in the company name box, so this changes the name. It must not reach the
        // file when the rate is refused.
        Type(form->ActiveControl(), QStringLiteral("変えた名前"));
        QLineEdit* rate = Control<QLineEdit>(*form, "TxtSyohiZeiritu");
        // Works as a user would, by mouse and keys, and not by setting the text, because emptying
        // a box by hand is the path under test.
        QTest::mouseClick(rate, Qt::LeftButton);
        ProcessPending();
        ASSERT_EQ(form->ActiveControl(), rate);
        // The click may have left no selection or only part of one; Ctrl+A makes sure that Delete
        // clears the whole rate.
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(rate, Qt::Key_Delete);
        Type(rate, QString::fromUtf8(blank));
        Press(*form, Qt::Key_F9);

        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("消費税率を正しく入力して下さい。"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("QUARVEL"));
        EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly + vbExclamation);
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(form->ActiveControl(), rate);
        EXPECT_EQ(Text(rate), QString::fromUtf8(blank));
        // 5.00 is the rate from before; nothing typed in this test may replace it.
        EXPECT_EQ(drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")),
                  cp932::Encode(QStringLiteral("[消費税]\r\n税率=5.00\r\n")));
        EXPECT_EQ(drive->readFile(QStringLiteral("QTX/DATA/TAVIK.INI")), ownCompany);
        Press(*form, Qt::Key_Escape);
        ASSERT_TRUE(menu.Visible());
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    Press(*menu, Qt::Key_F7);
    const auto form = Forms::Get<SetInit>();
    QLineEdit* rate = Control<QLineEdit>(*form, "TxtSyohiZeiritu");
    QTest::mouseClick(rate, Qt::LeftButton);
    ProcessPending();
    // Typing over the selection replaces the old rate without a Delete between. The 0 is a number
    // in range, and the check must not treat it like an empty box.
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    Type(rate, QStringLiteral("0"));
    Press(*form, Qt::Key_F9);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("0.00"));
}

// A text that does not fit into its box, typed key by key, composed by the
// input method or pasted, is told: the message names the box and what it
// takes; the box keeps what went in, which 登録 then writes. A text that fits
// is not told.
TEST_F(SetInitTest, TextCutToItsBoxIsTold)
{
    // The three ways text gets into a box: key by key, as one committed string from the input
    // method, or from the clipboard. They reach the line edit by different paths, and the limit
    // has to hold and be told on each.
    enum class Entry { Typed, Composed, Pasted };
    struct Case {
        const char* box;
        const char* entered;
        Entry entry;
        const char* kept;
        // Start of the expected message; its fixed ending is added at the comparison. The message
        // names the width the box is meant for first: full-width for names, half-width for
        // numbers.
        const char* told;   // nullptr: nothing
    };
    // 支店名１ takes 19 bytes, so nine full-width characters with 18 bytes stay and the rest is
    // dropped. The postal code of 9 characters fills its box exactly and brings no message, which
    // marks the edge between fitting and cut.
    const Case cases[] = {
        {"Branch_0", "ゆうちょ銀行振替口座用です", Entry::Composed, "ゆうちょ銀行振替口", "取引口座－１の支店名は全角9文字（半角19文字）"},
        {"Bank_2", "ゆうちょ銀行振替口座用です", Entry::Typed, "ゆうちょ銀行振替口", "取引口座－３の銀行名は全角9文字（半角19文字）"},
        {"Koza_3", "12345678901234567890123", Entry::Pasted, "1234567890123456789", "取引口座－４の口座番号は半角19文字（全角9文字）"},
        {"Syubetu_1", "普通預金", Entry::Composed, "普通", "取引口座－２の口座種別は全角2文字（半角5文字）"},
        {"txtKykNa", "株式会社　東日本総合建設工業株式会社本店営業所", Entry::Pasted, "株式会社　東日本総合建設工業株式会社本店",
         "自社名は全角20文字（半角40文字）"},
        {"txtZipCode2", "123-45678", Entry::Pasted, "123-45678", nullptr},
        {"txtTel3", "048-111-2222-33", Entry::Typed, "048-111-2222-3", "ＴＥＬ３は半角14文字（全角7文字）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        SetInit& form = Open();
        QLineEdit* box = Control<QLineEdit>(form, c.box);
        Form::SetFocus(box);
        ProcessPending();
        const QString entered = QString::fromUtf8(c.entered);
        if (c.entry == Entry::Typed) {
            Type(box, entered);
        } else if (c.entry == Entry::Composed) {
            QInputMethodEvent composed;
            // A commit string without preedit text stands for a finished composition: all
            // characters arrive in one event.
            composed.setCommitString(entered);
            QApplication::sendEvent(box, &composed);
            ProcessPending();
        } else {
            QApplication::clipboard()->setText(entered);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            ProcessPending();
        }
        EXPECT_EQ(Text(box), QString::fromUtf8(c.kept));
        if (c.told) {
            ASSERT_FALSE(script->boxes().isEmpty());
            // Typing goes on after the limit is reached, so more than one message may come up;
            // each must have the same text. Their number is left open.
            for (const auto& told : script->boxes()) {
                EXPECT_EQ(told.prompt, QString::fromUtf8(c.told)
                                           + QStringLiteral("までです。\r\n入りきらない文字は入力されていません。"));
                EXPECT_EQ(told.title, QStringLiteral("QUARVEL"));
                EXPECT_EQ(told.buttons, vbOKOnly + vbExclamation);
            }
        } else {
            EXPECT_TRUE(script->boxes().isEmpty());
        }
        // The message must not cost the box its focus, so the user can go on correcting there.
        EXPECT_EQ(form.ActiveControl(), box);
        Press(form, Qt::Key_F9);
        EXPECT_FALSE(form.Visible());
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }
    // Read after all cases, so these values have also outlived the later registrations, which
    // wrote the other boxes again from the form.
    EXPECT_EQ(ReadBank(QStringLiteral("支店名1"), 20), QStringLiteral("ゆうちょ銀行振替口"));
    EXPECT_EQ(ReadBank(QStringLiteral("口座番号4"), 20), QStringLiteral("1234567890123456789"));
    EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QStringLiteral("株式会社　東日本総合建設工業株式会社本店"));
}

// Each account number box shows 19 digits, the most it takes, whole.
TEST_F(SetInitTest, AccountNumberBoxShowsItsNineteenDigitsWhole)
{
    // Called before the form is opened, so that the widths are measured in the fonts the form
    // really uses.
    SubstituteJapaneseFonts();
    SetInit& form = Open();
    for (int account = 0; account < 4; ++account) {
        auto* box = Control<QLineEdit>(form, QStringLiteral("Koza_%1").arg(account).toLatin1().constData());
        // In a proportional font the digits may differ in width, so each is tried as a row of 19;
        // that covers the widest number possible.
        for (char digit = '0'; digit <= '9'; ++digit) {
            const QString digits(19, QLatin1Char(digit));
            // Compares the width of the text with the room inside the box, where a longer text
            // would scroll and hide its start or end.
            EXPECT_LE(TextAdvance(box->font(), digits), TextRoom(box)) << account << " " << digit;
        }
    }
}
