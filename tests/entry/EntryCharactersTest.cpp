// The characters the input method offers beside JIS X 0208 (the symbols it
// marks as platform-dependent): typed, composed or pasted into the entry
// screen's boxes and cells they are stored, shown in a face that has them and
// printed with that face embedded; a character no face of the program draws
// is refused where it is typed, naming it, and nothing of it is stored.
#include "shell/Fonts.h"
#include "tests/entry/EntryCommandsFixture.h"
#include "tests/support/DrawingFaces.h"
#include "tests/support/PrintedPages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

using namespace vb;

namespace {

// Rows of the input method's symbol lists, each short enough for one item
// text cell.
const QStringList Offered = {
    QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩"),
    QStringLiteral("⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳"),
    QStringLiteral("ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ"),
    QStringLiteral("ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ"),
    QStringLiteral("㍉㌔㌢㍍㌘㌧㌃㌶㍑㍗㌍㌦"),
    QStringLiteral("㌣㌫㍊㌻㎜㎝㎞㎎㎏㏄㎡㎥"),
    QStringLiteral("㎠㎤㎢㎦㎣㍻㍼㍽㍾㋿〝〟"),
    QStringLiteral("№㏍℡㊤㊥㊦㊧㊨㈱㈲㈹㈠"),
    QStringLiteral("≒≡∫∮∑√⊥∠∟⊿∵∩∪"),
    QStringLiteral("☏✔✗♔♞⚀⚅↺↻⇄⇅⤵"),
    QStringLiteral("₁₂ⁿ₩₫€‰′″Å℃∌"),
    QStringLiteral("㊙㊗㊟㊣⑴⒈ⓐⒶ㍱㎖㏒㏈"),
};
const QString Emoji = QStringLiteral("👍");

// The fonts pdffonts lists for a file, one line each.
QStringList PdfFonts(const QString& file)
{
    return RunTool(QStringLiteral("pdffonts"), {file}).split('\n', Qt::SkipEmptyParts).mid(2);
}

} // namespace

class EntryCharactersTest : public EntryCommandsTest {
protected:
    void SetUp() override
    {
        EntryCommandsTest::SetUp();
        // As the program starts.
        SubstituteJapaneseFonts();
        RefuseUndrawableText();
        printers::SetSystemPrintersForTests({});   // the PDF printer
    }
    void TearDown() override
    {
        vb::SetTypedTextCheck({});
        EntryCommandsTest::TearDown();
    }
    // The input method commits `text` into the box that has the focus.
    static void Commit(QWidget* box, const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(box, &commit);
        vb::ProcessPending();
    }
    static void Paste(QLineEdit* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box->paste();
        vb::ProcessPending();
    }
    // One key carrying a whole character, as the keyboard sends one outside
    // the basic plane.
    static void Key(QWidget* box, const QString& character)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
        vb::ProcessPending();
    }
    // The faces a box shows its text in lack none of its characters, and the
    // ones the IPA fonts lack are shown in the gothic face after them.
    static void ExpectDrawn(const QLineEdit* box)
    {
        const QStringList faces = FacesDrawing(box->text(), box->font());
        EXPECT_FALSE(faces.contains(QStringLiteral("<box>"))) << box->text().toStdString();
        const QStringList allowed = printers::FontFamilies(QStringLiteral("ＭＳ ゴシック"))
                                    + printers::FontFamilies(QStringLiteral("ＭＳ Ｐゴシック"));
        for (const QString& face : faces)
            EXPECT_TRUE(allowed.contains(face, Qt::CaseInsensitive))
                << face.toStdString() << " draws " << box->text().toStdString();
    }
};

TEST_F(EntryCharactersTest, InputMethodSymbolsAreStoredShownAndPrinted)
{
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* name = Box(f, "txtKenNM");
    Focus(name);
    Commit(name, Offered[6]);
    EXPECT_EQ(name->text(), Offered[6]);
    ExpectDrawn(name);

    // Typed key by key, but for the last row, pasted.
    for (int row = 0; row < Offered.size(); ++row) {
        SCOPED_TRACE(Offered[row].toStdString());
        EnterCode(f, row, QStringLiteral("5"));
        QLineEdit* cell = Cell(f, "txtTekiyo", row);
        Focus(cell);
        cell->selectAll();
        if (row + 1 < Offered.size())
            Type(cell, Offered[row]);
        else
            Paste(cell, Offered[row]);
        EXPECT_EQ(cell->text(), Offered[row]);
        ExpectDrawn(cell);
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join('\n').toStdString();

    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(Header(QStringLiteral("工事名"), 1), Offered[6]);
    for (int row = 0; row < Offered.size(); ++row)
        EXPECT_EQ(Line(row + 1, QStringLiteral("摘要"), 1), Offered[row]);

    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_TRUE(Printer().LastJob().completed);
    const QString file = Printer().LastJob().fileName;
    const QString text = RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    for (const QString& row : Offered)
        EXPECT_TRUE(text.contains(row)) << row.toStdString() << "\n" << text.toStdString();
    // Each face is embedded; a mincho text falls back to the mincho face of
    // the CJK faces and a gothic text to the gothic one.
    const QStringList fonts = PdfFonts(file);
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression(R"(\byes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)")))
            << font.toStdString();
    QSet<QString> kinds;
    for (const vb::PrintedPage& page : Printer().LastJob().pages)
        for (const vb::PrintedText& printed : page.texts)
            if (Offered.contains(printed.text))
                kinds << printed.fontName;
    ASSERT_FALSE(kinds.isEmpty());
    for (const QString& kind : kinds) {
        const QString face = kind.contains(QStringLiteral("明朝")) ? QStringLiteral("NotoSerifCJKjp")
                                                                  : QStringLiteral("NotoSansCJKjp");
        EXPECT_FALSE(fonts.filter(face).isEmpty()) << kind.toStdString() << "\n" << fonts.join('\n').toStdString();
    }
}

TEST_F(EntryCharactersTest, ACharacterNoFaceDrawsIsRefusedNamingItAndNothingIsStored)
{
    const QString refusal = QStringLiteral("「👍」（U+1F44D）は表示も印刷もできない文字のため、入力できません。");
    EXPECT_EQ(UndrawableTextMessage(Emoji), refusal);
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* name = Box(f, "txtKenNM");
    Focus(name);
    Type(name, QStringLiteral("倉庫"));
    EnterCode(f, 0, QStringLiteral("5"));
    QLineEdit* cell = Cell(f, "txtTekiyo", 0);
    Focus(cell);
    cell->end(false);

    // Typed, composed with other text or pasted: the whole edit is refused
    // and the message names the character.
    struct Entry {
        const char* how;
        QLineEdit* box;
        std::function<void(QLineEdit*)> enter;
    } entries[] = {
        {"key", cell, [](QLineEdit* b) { Key(b, Emoji); }},
        {"input method", cell, [](QLineEdit* b) { Commit(b, QStringLiteral("㎥") + Emoji); }},
        {"paste", cell, [](QLineEdit* b) { Paste(b, QStringLiteral("生コン") + Emoji + QStringLiteral("㎥")); }},
        {"input method in a header box", name, [](QLineEdit* b) { Commit(b, Emoji); }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.how);
        Focus(e.box);
        e.box->end(false);
        const QString before = e.box->text();
        NewScript();
        e.enter(e.box);
        EXPECT_EQ(e.box->text(), before);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, refusal);
        EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
    }

    NewScript();
    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(Header(QStringLiteral("工事名"), 1), QStringLiteral("倉庫"));
    EXPECT_EQ(Line(1, QStringLiteral("摘要"), 1), QStringLiteral("型枠工事"));
}
