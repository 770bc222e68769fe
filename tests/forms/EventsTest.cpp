// The controls raise their events through the event module alone: setters
// called in code reach the installed sink, and with none installed (no form
// layer) they raise nothing and do not fail.
#include "platform/forms/Controls.h"
#include "platform/forms/Events.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vb;

namespace {

// Keeps the calls in order, with raised events and window requests apart, so a test can check
// count, control and kind. windowsAreForms is the answer ShowForm gives: true claims the window,
// false leaves it to the caller.
struct Recorder : EventSink {
    std::vector<std::pair<QWidget*, ControlEvent>> raised;
    std::vector<std::pair<QWidget*, bool>> shown;
    bool windowsAreForms = false;
    void Raise(QWidget* control, ControlEvent event) override { raised.emplace_back(control, event); }
    // Only records the request and never shows the window itself, so isVisible() in a test tells
    // whether Visible went on to show it.
    bool ShowForm(QWidget* window, bool visible) override
    {
        shown.emplace_back(window, visible);
        return windowsAreForms;
    }
};

// Each test must put the result of InstallEventSink into before, because TearDown installs that
// value again. The Recorder is a local of the test body and is gone by then, so the sink must not
// outlast the test.
class Events : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both items are in place before a test installs its sink. 丙, used below, is in neither
        // list, so only the editable combo can take it as its text.
        for (const char* item : {"甲", "乙"}) {
            AddItem(&list, QString::fromUtf8(item));
            AddItem(&dropDown, QString::fromUtf8(item));
            AddItem(&editable, QString::fromUtf8(item));
        }
        editable.setEditable(true);
    }
    void TearDown() override { InstallEventSink(before); }

    QComboBox dropDown, editable;
    QListWidget list;
    EventSink* before = nullptr;
};

TEST_F(Events, SettersRaiseThroughTheInstalledSink)
{
    Recorder recorder;
    before = InstallEventSink(&recorder);
    struct Case {
        const char* what;
        std::function<QWidget*()> set;
        ControlEvent event;
    };
    // The cases share the controls and build on each other: the second needs the 1 left by the
    // first, and Text then takes the drop-down from 乙 at 1 back to 甲 at 0.
    const Case cases[] = {
        {"ListIndex of a combo", [&] { ListIndex(&dropDown, 1); return &dropDown; }, ControlEvent::Click},
        {"the same ListIndex again", [&] { ListIndex(&dropDown, 1); return &dropDown; }, ControlEvent::Click},
        {"Text of a drop-down list", [&] { Text(&dropDown, QStringLiteral("甲")); return &dropDown; }, ControlEvent::Click},
        {"Text of an editable combo", [&] { Text(&editable, QStringLiteral("丙")); return &editable; }, ControlEvent::Change},
        {"ListIndex of a list box", [&] { ListIndex(&list, 0); return &list; }, ControlEvent::Click},
        {"Selected of a list box", [&] { Selected(&list, 1, true); return &list; }, ControlEvent::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.raised.clear();
        QWidget* control = c.set();
        // Exactly one, so a setter that raises twice fails as well as one that raises nothing. It
        // is an ASSERT because the next lines read raised[0].
        ASSERT_EQ(recorder.raised.size(), 1u);
        EXPECT_EQ(recorder.raised[0].first, control);
        EXPECT_EQ(recorder.raised[0].second, c.event);
    }
    // The same text again is no change.
    recorder.raised.clear();
    // Relies on the loop having left 丙 in the editable combo.
    Text(&editable, QStringLiteral("丙"));
    EXPECT_TRUE(recorder.raised.empty());
}

TEST_F(Events, VisibleOfAWindowAsksTheFormLayerFirst)
{
    Recorder recorder;
    before = InstallEventSink(&recorder);
    QWidget window;
    // A window the form layer takes as a form is shown by it alone.
    recorder.windowsAreForms = true;
    Visible(&window, true);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0], std::make_pair(&window, true));
    // Any other window is shown as Qt shows it.
    recorder.windowsAreForms = false;
    Visible(&window, true);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Events, WithoutAFormLayerSettersRaiseNothing)
{
    // A null sink stands for having no form layer; the one it replaces is kept for TearDown.
    before = InstallEventSink(nullptr);
    ListIndex(&dropDown, 1);
    Text(&editable, QStringLiteral("丙"));
    Selected(&list, 0, true);
    // The values are read back to show that the setters still did their work with nobody to tell.
    EXPECT_EQ(ListIndex(&dropDown), 1);
    EXPECT_EQ(Text(&editable), QStringLiteral("丙"));
    EXPECT_TRUE(Selected(&list, 0));
    QWidget window;
    Visible(&window, true);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
