// The indicator panel on a real X desktop while the user types into another
// application: it must never take the focus, and clicks beside its controls
// must reach the window underneath.
#include "AppTestSupport/EventLoop.h"
#include "IndicatorPanel/CharacterFrames.h"
#include "IndicatorPanel/IndicatorModelObject.h"
#include "IndicatorPanel/IndicatorPanel.h"
#include "Notices/NoticeKind.h"
#include "Notices/NoticePolicy.h"
#include "Platform/AccessibleElement.h"
#include "Platform/ActiveWindow.h"
#include "TargetField.h"
#include "Twins/InMemoryDefaults.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zorvi::app {
namespace {

// A window of our own under where the indicator sits, counting the presses it gets.
class ClickCatcher final : public QWidget {
public:
    int presses {0};
    QPoint lastPress;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        lastPress = event->globalPosition().toPoint();
    }
};

Display* indicatorTestDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

void indicatorTestClick(QPoint at)
{
    Display* display = indicatorTestDisplay();
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

void indicatorTestType(KeyCode code)
{
    Display* display = indicatorTestDisplay();
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// Whether the field's application is the active window and its field has the
// accessibility focus.
::testing::AssertionResult fieldKeepsFocus(const test::TargetField& field)
{
    const auto pid = static_cast<pid_t>(field.pid());
    const std::optional<ActiveWindow> active = ActiveWindow::current();
    if (!active || active->pid != pid)
        return ::testing::AssertionFailure() << "the active window is " << (active ? active->title : "none");
    if (!AccessibleElement::focused(pid))
        return ::testing::AssertionFailure() << "the field lost the accessibility focus";
    return ::testing::AssertionSuccess();
}

TEST(IndicatorOnDesktopTest, theFieldKeepsTheFocusAndClicksBesideTheCharacterFallThrough)
{
    ASSERT_NE(indicatorTestDisplay(), nullptr);
    // The catcher covers the bottom of the screen, where the indicator sits; it
    // shows first so that the field's window is the one activated last.
    ClickCatcher catcher;
    catcher.setWindowTitle(QStringLiteral("below"));
    catcher.setGeometry(0, 560, 1280, 240);
    catcher.show();
    ASSERT_TRUE(test::waitUntil([&] { return catcher.isVisible(); }));
    test::settle(300);

    test::TargetField field(test::TargetField::Toolkit::gtk);
    ASSERT_TRUE(field.focused());

    IndicatorPanel panel(IndicatorPanel::Setup {
        .defaults = std::make_shared<InMemoryDefaults>(),
        .frames = &CharacterFrames::shared(),
        .now = systemNow(),
        .after = {},
        .desktop = IndicatorDesktop::live(),
        .diagnostics = Diagnostics::silent(),
    });
    ASSERT_TRUE(test::waitUntil([&] { return panel.isOnScreen(); }));
    test::settle(300);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "resting";

    panel.present(IndicatorState::listening());
    panel.setLevel(0.6F);
    test::settle(400);
    EXPECT_TRUE(panel.ticking()) << "the character moves while listening";
    EXPECT_TRUE(fieldKeepsFocus(field)) << "listening";

    // Typing while the indicator listens lands in the field.
    indicatorTestType(XKeysymToKeycode(indicatorTestDisplay(), 'a'));
    EXPECT_TRUE(field.waitForText("a"));

    panel.present(IndicatorState::processing());
    test::settle(400);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "processing";

    panel.present(IndicatorState::done(false));
    test::settle(200);
    ASSERT_TRUE(test::waitUntil([&] { return panel.model().model().state() == IndicatorState::hidden(); }, 3000));
    ASSERT_TRUE(test::waitUntil([&] { return !panel.settling(); }, 3000));
    const Notice notice(NoticeKind::noInternet);
    ASSERT_TRUE(panel.offer(notice, NoticePolicy::always));
    EXPECT_EQ(panel.model().model().state(), IndicatorState::notice(notice));
    test::settle(400);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "notice";
    panel.hideNow();
    test::settle(400);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "hidden again";

    indicatorTestType(XKeysymToKeycode(indicatorTestDisplay(), 'b'));
    EXPECT_TRUE(field.waitForText("ab"));

    // A click inside the indicator's window but outside its character and
    // controls goes to the window underneath.
    ASSERT_TRUE(panel.isOnScreen());
    const QRect frame = panel.window().geometry();
    const QPoint beside = frame.topLeft() + QPoint(3, 3);
    ASSERT_TRUE(catcher.geometry().contains(beside)) << "the catcher lies under the panel's corner";
    indicatorTestClick(beside);
    ASSERT_TRUE(test::waitUntil([&] { return catcher.presses == 1; }, 5000));
    EXPECT_EQ(catcher.lastPress, beside);

    // A click on the character itself stays with the indicator.
    int starts = 0;
    panel.onStartHandsFree = [&] { ++starts; };
    const QPoint onCharacter(int(panel.iconCentre().x), int(panel.iconCentre().y));
    indicatorTestClick(onCharacter);
    EXPECT_TRUE(test::waitUntil([&] { return starts == 1; }, 5000));
    test::settle(200);
    EXPECT_EQ(catcher.presses, 1);
}

} // namespace
} // namespace zorvi::app
