// The search-text dialog as a master form's 検索 uses it: the text it gives
// back for each way of ending it, the byte limit of its box, and that every
// call starts afresh.
#include "common/Module1.h"
#include "masters/FINDDLG.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/Typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

using namespace vb;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A master form reduced to its 検索 button: the button's command asks for a
// text and keeps what it was given.
class Asker : public Form {
public:
    Asker()
    {
        setObjectName(QStringLiteral("Asker"));
        btnSerch = new QPushButton(QStringLiteral("検索"), this);
        btnSerch->setObjectName(QStringLiteral("btnSerch"));
        OnClick(btnSerch, &Asker::btnSerch_Click);
    }

    void btnSerch_Click() { answer = Forms::Get<FINDDLG>()->GetString(); }

    QPushButton* btnSerch;
    std::optional<QString> answer;
};

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntime();
        script = std::make_unique<MsgBoxScript>();
        LastFormName = QStringLiteral("SETBIK");
        asker = Forms::Get<Asker>();
        asker.Show();
        ProcessPending();
    }

    void TearDown() override
    {
        EXPECT_TRUE(script->boxes().isEmpty());
        ResetRuntime();
        script.reset();
    }

    // Clicks 検索 on the asking form; the dialog comes up while the command
    // waits for it.
    FINDDLG& Ask()
    {
        asker->answer.reset();
        Click(asker->btnSerch);
        const QPointer<FINDDLG> dialog = Forms::Find<FINDDLG>();
        if (!dialog || !dialog->Visible())
            throw std::runtime_error("the search-text dialog is not shown");
        return *dialog;
    }

    static void Press(Form& form, Qt::Key key)
    {
        QTest::keyClick(form.ActiveControl() ? form.ActiveControl() : &form, key);
        ProcessPending();
    }

    static void Click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ProcessPending();
    }

    template <class T>
    static T* Control(const QWidget& form, const char* name)
    {
        T* c = form.findChild<T*>(QString::fromLatin1(name));
        if (!c)
            throw std::runtime_error(name);
        return c;
    }

    static QLineEdit* Box(const FINDDLG& dialog) { return Control<QLineEdit>(dialog, "txtFindMoji"); }

    std::unique_ptr<MsgBoxScript> script;
    FormRef<Asker> asker;
};

TEST_F(FindDialogTest, ComesUpCentredAndModalWithTheFocusInTheBox)
{
    FINDDLG& dialog = Ask();
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Forms::Active(), &dialog);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("検索"));
    EXPECT_EQ(Control<QLabel>(dialog, "Label1")->text(), QStringLiteral("検索文字列"));
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdFind")->text(), QStringLiteral("検索(F1)"));
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("終了(ESC)"));
    // A fixed border: the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Centred with its frame, although it was centred before its first
    // showing: within the rounding to a pixel.
    ASSERT_GT(dialog.frameGeometry().width(), dialog.width());
    EXPECT_NEAR(dialog.Left(), (Screen.Width() - dialog.Width()) / 2, TwipsPerPixel);
    EXPECT_NEAR(dialog.Top(), (Screen.Height() - dialog.Height()) / 2, TwipsPerPixel);

    EXPECT_EQ(dialog.ActiveControl(), Box(dialog));
    EXPECT_EQ(QApplication::focusWidget(), Box(dialog));
    EXPECT_TRUE(Text(Box(dialog)).isEmpty());
    EXPECT_EQ(IMEMode(Box(dialog)), vbIMEOn);
    EXPECT_TRUE(InputMethodEnabled(Box(dialog)));
    EXPECT_EQ(LastFormName, QStringLiteral("FINDDLG"));
    // The asking command waits for the dialog.
    EXPECT_FALSE(asker->answer.has_value());
    Press(dialog, Qt::Key_Escape);
}

TEST_F(FindDialogTest, GivesTheTypedTextOrNothingByTheWayItEnds)
{
    const QString typed = QStringLiteral(" 足場 ab");
    struct Case {
        const char* name;
        std::function<void(FINDDLG&)> end;
        QString answer;
    };
    const Case cases[] = {
        {"F1", [](FINDDLG& d) { Press(d, Qt::Key_F1); }, typed},
        {"検索 clicked", [](FINDDLG& d) { Click(Control<QPushButton>(d, "cmdFind")); }, typed},
        {"Enter, then Enter on 検索",
         [](FINDDLG& d) {
             Press(d, Qt::Key_Return);
             // Enter only moves to the button; the dialog is still up.
             ASSERT_EQ(d.ActiveControl(), Control<QPushButton>(d, "cmdFind"));
             ASSERT_TRUE(d.Visible());
             ASSERT_EQ(Text(Box(d)), QStringLiteral(" 足場 ab"));
             Press(d, Qt::Key_Return);
         },
         typed},
        {"F1 with the focus on 終了",
         [](FINDDLG& d) {
             Press(d, Qt::Key_Tab);
             Press(d, Qt::Key_Tab);
             ASSERT_EQ(d.ActiveControl(), Control<QPushButton>(d, "cmdCancel"));
             Press(d, Qt::Key_F1);
         },
         typed},
        {"Esc", [](FINDDLG& d) { Press(d, Qt::Key_Escape); }, QString()},
        {"終了 clicked", [](FINDDLG& d) { Click(Control<QPushButton>(d, "cmdCancel")); }, QString()},
        {"Esc with the focus on 検索",
         [](FINDDLG& d) {
             Press(d, Qt::Key_Return);
             Press(d, Qt::Key_Escape);
         },
         QString()},
        {"close box",
         [](FINDDLG& d) {
             d.close();
             ProcessPending();
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FINDDLG& dialog = Ask();
        Type(Box(dialog), typed);
        c.end(dialog);
        ASSERT_TRUE(asker->answer.has_value());
        EXPECT_EQ(*asker->answer, c.answer);
        // Nothing of the dialog is left once the command has its answer.
        EXPECT_EQ(Forms::Find<FINDDLG>(), nullptr);
        EXPECT_TRUE(asker.Visible());
        EXPECT_EQ(Forms::Active(), &*asker);
    }
}

TEST_F(FindDialogTest, TheBoxTakesTwentyBytesAFullWidthCharacterCountingTwo)
{
    struct Case {
        const char* name;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {"eleven full-width", QStringLiteral("あいうえおかきくけこさ"), QStringLiteral("あいうえおかきくけこ")},
        {"twenty-one half-width", QStringLiteral("abcdefghij0123456789z"), QStringLiteral("abcdefghij0123456789")},
        // 19 bytes: a full-width character no longer fits, a half-width one does.
        {"mixed", QStringLiteral("abcあいうえおかきくけd"), QStringLiteral("abcあいうえおかきくd")},
        {"half-width katakana take one byte", QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ"),
         QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FINDDLG& dialog = Ask();
        Type(Box(dialog), c.typed);
        EXPECT_EQ(Text(Box(dialog)), c.kept);
        Press(dialog, Qt::Key_F1);
        ASSERT_TRUE(asker->answer.has_value());
        EXPECT_EQ(*asker->answer, c.kept);
    }
}

TEST_F(FindDialogTest, EveryCallStartsWithAnEmptyBox)
{
    FINDDLG& first = Ask();
    Type(Box(first), QStringLiteral("足場"));
    Press(first, Qt::Key_Return);
    Press(first, Qt::Key_Return);
    ASSERT_EQ(asker->answer, QStringLiteral("足場"));

    // The last dialog ended with the focus on 検索; the next one has its
    // focus in an empty box again, and gives back only what is typed now.
    FINDDLG& second = Ask();
    EXPECT_TRUE(Text(Box(second)).isEmpty());
    EXPECT_EQ(second.ActiveControl(), Box(second));
    Type(Box(second), QStringLiteral("枠"));
    Press(second, Qt::Key_F1);
    EXPECT_EQ(asker->answer, QStringLiteral("枠"));

    // A cancelled or closed dialog leaves nothing behind either.
    FINDDLG& third = Ask();
    Type(Box(third), QStringLiteral("型枠"));
    third.close();
    ProcessPending();
    EXPECT_EQ(asker->answer, QString());
    FINDDLG& fourth = Ask();
    EXPECT_TRUE(Text(Box(fourth)).isEmpty());
    Press(fourth, Qt::Key_F1);
    EXPECT_EQ(asker->answer, QString());
}

} // namespace
