// Every window of the program on a screen of 1024 by 768 pixels, the smallest
// it is used on, and on a larger one, where the search screen widens: its
// frame lies inside the screen, each visible control lies inside its
// container, and no visible control covers another.
#include "ShellFixture.h"

#include "entry/Quarvelsho.h"
#include "masters/FINDDLG.h"
#include "masters/inpBikou.h"
#include "masters/inpKoji.h"
#include "masters/inpTekiyo.h"
#include "masters/inpTokui.h"
#include "masters/inpTokuiKana.h"
#include "search/DataSelect.h"
#include "tests/support/StoredDocuments.h"
#include "view/DispPrint.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

using namespace vb;

namespace {

// A control the user sees and works as one piece; every other widget (a
// frame, a panel, a label with a control on it) is looked into.
bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QMenuBar*>(w);
}

QString NameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A visible control or container of a window with the part of it that
// shows: its rectangle in the window, cut by its containers.
struct Shown {
    QWidget* widget;
    QRect rect;
};

// The controls and containers of a window that show, containers before their
// contents; a control that its container cuts away wholly does not show
// (the remark rows below a collapsed remark frame). A control that is cut
// only in part is a fault.
void Collect(QWidget& window, QWidget* parent, const QRect& clip, QList<Shown>& out, QStringList& faults)
{
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || w->isHidden())
            continue;
        const QRect rect(w->mapTo(&window, QPoint(0, 0)), w->size());
        const QRect shown = rect.intersected(clip);
        if (shown.isEmpty())
            continue;
        if (shown != rect)
            faults << QStringLiteral("%1 (%2,%3 %4x%5) cut by %6 (%7x%8)")
                          .arg(NameOf(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                          .arg(NameOf(parent)).arg(parent->width()).arg(parent->height());
        out << Shown{w, shown};
        if (!IsControl(w))
            Collect(window, w, shown, out, faults);
    }
}

bool IsAncestor(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// What does not fit in the window: the frame off the screen, controls cut
// by their containers, controls over each other.
QStringList Faults(QWidget& window)
{
    QStringList faults;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window.frameGeometry();
    if (!screen.contains(frame))
        faults << QStringLiteral("frame (%1,%2 %3x%4) off the screen")
                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    QList<Shown> controls;
    Collect(window, &window, window.rect(), controls, faults);
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            const Shown& a = controls[i];
            const Shown& b = controls[j];
            if (IsAncestor(a.widget, b.widget) || IsAncestor(b.widget, a.widget))
                continue;
            const QRect both = a.rect.intersected(b.rect);
            if (!both.isEmpty())
                faults << QStringLiteral("%1 and %2 overlap (%3x%4 at %5,%6)")
                              .arg(NameOf(a.widget), NameOf(b.widget))
                              .arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y());
        }
    return faults;
}

class ScreenFitTest : public ShellTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        screen = QGuiApplication::primaryScreen();
        before = screen->geometry();
        SetScreen(QRect(QPoint(0, 0), GetParam()));
        RegisterCompany();
        menu = std::make_unique<FormRef<Quarvel>>(Start());
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
        SetScreen(before);
    }

    void SetScreen(const QRect& geometry)
    {
        QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, geometry);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    // The window that has come up, looked at.
    void ExpectFits(const char* state)
    {
        ProcessPending();
        Form* shown = Forms::Active();
        ASSERT_NE(shown, nullptr) << state;
        EXPECT_TRUE(shown->Visible()) << state;
        const QStringList faults = Faults(*shown);
        const QString folder = qEnvironmentVariable("QUARVEL_SCREENSHOT");
        if (!folder.isEmpty())
            shown->grab().save(QDir(folder).filePath(QStringLiteral("fit-%1x%2-%3.png")
                                                         .arg(GetParam().width())
                                                         .arg(GetParam().height())
                                                         .arg(QString::fromUtf8(state).replace(u' ', u'-').remove(u','))));
        EXPECT_TRUE(faults.isEmpty()) << state << " (" << shown->Name().toStdString() << "):\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // A command run as an event of `form`, as a key or click would run it.
    static void Run(Form& form, std::function<void()> command)
    {
        RaiseEvent(&form, std::move(command));
        ProcessPending();
    }

    QScreen* screen = nullptr;
    QRect before;
    std::unique_ptr<FormRef<Quarvel>> menu;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

TEST_P(ScreenFitTest, ScreenIsTheSizeAsked)
{
    EXPECT_EQ(screen->geometry(), QRect(QPoint(0, 0), GetParam()));
    EXPECT_DOUBLE_EQ(vb::Screen.Width(), GetParam().width() * TwipsPerPixel);
}

TEST_P(ScreenFitTest, MenuToolsAndMastersFit)
{
    ExpectFits("menu");
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_F3, "customers"}, {Qt::Key_F4, "items"},    {Qt::Key_F5, "units"},   {Qt::Key_F6, "remarks"},
        {Qt::Key_F7, "registration"}, {Qt::Key_F8, "jobs"}, {Qt::Key_F10, "backup"}, {Qt::Key_F11, "restore"},
    };
    for (const auto& [key, state] : keys) {
        Press(**menu, key);
        ExpectFits(state);
        Form* shown = Forms::Active();
        if (auto* exit = shown->findChild<QPushButton*>(QStringLiteral("btnExit")))
            Click(exit);
        else
            Press(*shown, Qt::Key_Escape);
        ASSERT_TRUE((*menu)->Visible()) << state;
    }
}

TEST_P(ScreenFitTest, SearchTextDialogFits)
{
    Press(**menu, Qt::Key_F3);
    Form* master = Forms::Active();
    Run(*master, [] { Forms::Get<FINDDLG>()->GetString(); });
    ExpectFits("search text");
    Press(*Forms::Active(), Qt::Key_Escape);
}

TEST_P(ScreenFitTest, EntryScreenItsFramesAndPickListsFit)
{
    Press(**menu, Qt::Key_F1);
    const auto entry = Forms::Get<Quarvelsho>();
    ExpectFits("entry");
    Click(Control<QPushButton>(*entry, "Command2"));
    ExpectFits("entry, printer frame");
    const std::function<void()> lists[] = {
        [&] { Forms::Get<inpTokui>()->Pick(&*entry); },  [&] { Forms::Get<inpTokuiKana>()->Pick(&*entry); },
        [&] { Forms::Get<inpKoji>()->Pick(&*entry); },   [&] { Forms::Get<inpTekiyo>()->Pick(&*entry); },
        [&] { Forms::Get<inpBikou>()->Pick(&*entry); },
    };
    for (const auto& list : lists) {
        Run(*entry, list);
        ExpectFits("pick list");
        ASSERT_NE(Forms::Active(), &*entry);
        Press(*Forms::Active(), Qt::Key_Escape);
        ASSERT_EQ(Forms::Active(), &*entry);
    }
    // Enter in the fifth remark shows the button that ends the remarks.
    QWidget* lastRemark = Control<QWidget>(*entry, "txtTekiyo_24");
    Form::SetFocus(lastRemark);
    ProcessPending();
    QTest::keyClick(lastRemark, Qt::Key_Return);
    ProcessPending();
    ASSERT_TRUE(Visible(Control<QWidget>(*entry, "CmdReturn")));
    ExpectFits("entry, remark end button");
}

TEST_P(ScreenFitTest, SearchScreenAndConsolidationFit)
{
    for (long no : {1, 2, 3})
        stored::Store(stored::Doc{.number = no});
    Press(**menu, Qt::Key_F2);
    const auto search = Forms::Get<DataSelect>();
    ExpectFits("search");
    script->answer(vbOK);
    Click(Control<QPushButton>(*search, "SSCmdMatome"));
    ExpectFits("search, consolidation");
}

TEST_P(ScreenFitTest, ViewScreenAndItsFramesFit)
{
    stored::Store(stored::Doc{});
    DocKind = QStringLiteral("見積書");
    DocNo = 12;
    const auto search = Forms::Get<DataSelect>();
    Run(*search, [] { Forms::Get<DispPrint>().Show(vbModal); });
    const auto view = Forms::Get<DispPrint>();
    ExpectFits("view");
    Click(Control<QPushButton>(*view, "Command2"));
    ExpectFits("view, printer frame");
}
