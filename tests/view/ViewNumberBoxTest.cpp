// Every number box and number cell of the view screen takes any typed or
// pasted text, then Enter, Tab, the page buttons and 印刷, without ending
// the program and without writing to the database.
#include "tests/support/HostileTexts.h"
#include "tests/view/ViewFixture.h"

using namespace vb;

// Stores one document, opens it on the view screen and compares the database hash before and after
// a long run of input. Each box name goes to TryHostileTexts with a callback that brings the box
// into reach and five steps that act on the typed text. Every step and every approach to a box
// ends by closing the forms outside a keep list, so one try doesn't block the next.
TEST_F(ViewTest, NoTextInANumberBoxOrCellEndsTheProgramOrIsStored)
{
    Doc doc;
    doc.rows = Lines(25);
    Store(doc);
    // Taken after Store, so the test's own document is part of the baseline.
    const QByteArray before = DatabaseHash();
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    const std::vector<const QWidget*> keep{&**menu, vb::Forms::Find<DataSelect>().data(), &f};
    // The inner lambda outlives this call, so it copies the key and the keep list; only the screen
    // is held by reference.
    auto key = [&f, keep](Qt::Key k) {
        return [&f, keep, k] {
            Press(f, k);
            CloseFormsBut(keep);
        };
    };
    auto click = [&f, keep](const char* name) {
        return [&f, keep, name] {
            Click(Button(f, name));
            CloseFormsBut(keep);
        };
    };
    const std::vector<HostileStep> steps{{"Enter", key(Qt::Key_Return)},
                                         {"Tab", key(Qt::Key_Tab)},
                                         {"次頁", click("cmdAtoPage")},
                                         {"前頁", click("cmdMaePage")},
                                         {"印刷", click("cmdPrint")}};
    // On a date box the suffix picks the frame, 0 era and 1 western; on a cell it is the row
    // counted from 0, so txtSuryo_1 is in the second row.
    const char* const boxes[] = {"txtTokuNo",   "txtKenNO",   "txtTax",      "txtDateY_0",   "txtDateM_0",
                                 "txtDateD_0",  "txtKigenY_0", "txtKigenM_0", "txtKigenD_0", "txtDateY_1",
                                 "txtDateD_1",  "txtKigenY_1", "txtTekCD_1",  "txtSuryo_1",  "txtTanka_1",
                                 "txtKingaku_1", "txtTekCD_20", "txtQvarNo"};
    for (const char* name : boxes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TryHostileTexts(QString::fromLatin1(name),
                                    [&]() -> QLineEdit* {
                                        const QString boxName = QString::fromLatin1(name);
                                        QLineEdit* box = f.findChild<QLineEdit*>(boxName);
                                        // 終了 hides the screen, and a hidden screen has no box to
                                        // type into.
                                        if (!f.isVisible())
                                            return nullptr;
                                        // The western date boxes, the remark rows and the
                                        // number box are reached as the user reaches them.
                                        if (boxName.startsWith(QLatin1String("txtDate")) || boxName.startsWith(QLatin1String("txtKigen")))
                                            Click(Control<QRadioButton>(f, boxName.endsWith(QLatin1String("_1")) ? "optREKI_1" : "optREKI_0"));
                                        if (boxName == QLatin1String("txtTekCD_20"))
                                            Click(Button(f, "cmdBikou"));
                                        // 取消 empties the screen and enables the number box again.
                                        if (boxName == QLatin1String("txtQvarNo") && !box->isEnabled())
                                            Click(Button(f, "cmdCancel"));
                                        if (!box->isVisible() || !box->isEnabled())
                                            return nullptr;
                                        FocusOn(box);
                                        // Leaving the previous box runs its focus handlers, so a
                                        // form they open is closed before typing starts.
                                        CloseFormsBut(keep);
                                        return box;
                                    },
                                    steps));
    }
    // Compared once after the last box, so a failure here doesn't name the box that wrote.
    EXPECT_EQ(DatabaseHash(), before);
}
