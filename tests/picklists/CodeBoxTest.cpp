// The code box of every pick list takes any typed or pasted text, then Enter
// and the list's keys, without ending the program.
#include "tests/picklists/PickListFixture.h"
#include "tests/support/HostileTexts.h"

using namespace vb;

namespace {

class CodeBoxTest : public PickListTest {
protected:
    // The steps after a text in a list's code box: Enter, then Esc (取消),
    // which hands the list back to the host.
    std::vector<HostileStep> Steps(const std::function<Form*()>& list)
    {
        return {{"Enter",
                 [list] {
                     if (Form* f = list())
                         Press(*f, Qt::Key_Return);
                 }},
                {"Esc", [this, list] {
                     if (Form* f = list())
                         Press(*f, Qt::Key_Escape);
                     CloseFormsBut({&**menu, &*host});
                 }}};
    }

    // The list that Enter in `hostBox` opens, its code box focused.
    template <class List>
    std::function<QLineEdit*()> Focus(QLineEdit* hostBox, const char* codeBox)
    {
        return [this, hostBox, codeBox]() -> QLineEdit* {
            if (!IsShown<List>())
                OpenFrom<List>(hostBox);
            List& list = Shown<List>();
            QLineEdit* box = list.template findChild<QLineEdit*>(QString::fromLatin1(codeBox));
            Form::SetFocus(box);
            ProcessPending();
            return box;
        };
    }

    template <class List>
    static std::function<Form*()> Current()
    {
        return []() -> Form* { return IsShown<List>() ? &Shown<List>() : nullptr; };
    }
};

} // namespace

TEST_F(CodeBoxTest, NoTextInAPickListsCodeBoxEndsTheProgram)
{
    EXPECT_TRUE(TryHostileTexts(QStringLiteral("inpTokui"), Focus<inpTokui>(host->txtTokuNo, "txtTOKUcd"),
                                Steps(Current<inpTokui>())));
    Text(host->txtKana, QStringLiteral("ﾔ"));
    EXPECT_TRUE(TryHostileTexts(QStringLiteral("inpTokuiKana"), Focus<inpTokuiKana>(host->txtKana, "txtTOKUcd"),
                                Steps(Current<inpTokuiKana>())));
    EXPECT_TRUE(TryHostileTexts(QStringLiteral("inpKoji"), Focus<inpKoji>(host->txtKenNO, "txtKOJIcd"),
                                Steps(Current<inpKoji>())));
    EXPECT_TRUE(TryHostileTexts(QStringLiteral("inpTekiyo"), Focus<inpTekiyo>(host->txtTekiyo, "txtTEKIYOcd"),
                                Steps(Current<inpTekiyo>())));
    EXPECT_TRUE(TryHostileTexts(QStringLiteral("inpBikou"), Focus<inpBikou>(host->txtBikou, "txtBIKOUcd"),
                                Steps(Current<inpBikou>())));
}
