// The indicator panel on a real X desktop while the user types into another
// application: it must never take the focus, and clicks beside its controls
// must reach the window underneath.
#include "AppTestSupport/EventLoop.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Models/IndicatorModelObject.h"
#include "Notices/NoticeKind.h"
#include "Notices/NoticePolicy.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/X11/ActiveWindow.h"
#include "Platform/X11/X11PanelHints.h"
#include "TargetField.h"
#include "Twins/InMemoryDefaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace zorvi::app {
namespace {

// A plain X window of another client under where the indicator sits,
// counting the button presses the server delivers to it. The window manager
// leaves it alone (its click-to-focus grab would swallow presses made with
// XTest), and it is lowered beneath every other window once they are up.
class ClickCatcher {
public:
    explicit ClickCatcher(QRect area)
        : m_display(XOpenDisplay(nullptr))
        , m_area(area)
    {
        XSetWindowAttributes attributes {};
        attributes.background_pixel = WhitePixel(m_display, DefaultScreen(m_display));
        attributes.event_mask = ButtonPressMask | StructureNotifyMask;
        attributes.override_redirect = True;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), area.x(), area.y(),
            static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), 0, CopyFromParent, InputOutput,
            CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
        // Where it asks to be, not where the window manager would place it.
        XSizeHints hints {};
        hints.flags = USPosition | USSize;
        hints.x = area.x();
        hints.y = area.y();
        hints.width = area.width();
        hints.height = area.height();
        XSetWMNormalHints(m_display, m_window, &hints);
        XStoreName(m_display, m_window, "below");
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~ClickCatcher()
    {
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    ClickCatcher(const ClickCatcher&) = delete;
    ClickCatcher& operator=(const ClickCatcher&) = delete;

    // Collects the presses that arrived; answers how many in all.
    int presses()
    {
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, ButtonPressMask, &event)) {
            ++m_presses;
            m_last = QPoint(event.xbutton.x_root, event.xbutton.y_root);
        }
        return m_presses;
    }
    QPoint lastPress() const { return m_last; }
    bool covers(QPoint at) const { return m_area.contains(at); }
    // Below every other window: the indicator's and the field's.
    void lower()
    {
        XLowerWindow(m_display, m_window);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    QRect m_area;
    Window m_window {0};
    int m_presses {0};
    QPoint m_last;
};

// The panel as the application makes it, over preferences of its own.
IndicatorPanel::Setup indicatorTestSetup()
{
    return IndicatorPanel::Setup {
        .defaults = std::make_shared<InMemoryDefaults>(),
        .frames = &CharacterFrames::shared(),
        .diagnostics = Diagnostics::silent(),
    };
}

Display* indicatorTestDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// On a connection of its own, as another client's hands would.
void indicatorTestClick(QPoint at)
{
    Display* display = XOpenDisplay(nullptr);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 50);
    XTestFakeButtonEvent(display, 1, False, 100);
    XSync(display, False);
    XCloseDisplay(display);
}

void indicatorTestMove(QPoint to)
{
    Display* display = XOpenDisplay(nullptr);
    XTestFakeMotionEvent(display, -1, to.x(), to.y(), 0);
    XSync(display, False);
    XCloseDisplay(display);
}

void indicatorTestType(KeyCode code)
{
    Display* display = indicatorTestDisplay();
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// The innermost window that takes the pointer at a point, as the server
// chooses where a press goes (input regions included).
Window indicatorTestWindowAt(QPoint at)
{
    Display* display = XOpenDisplay(nullptr);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XSync(display, False);
    Window found = DefaultRootWindow(display);
    for (Window next = found; next != 0;) {
        found = next;
        Window root = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        next = 0;
        XQueryPointer(display, found, &root, &next, &rootX, &rootY, &x, &y, &mask);
    }
    XCloseDisplay(display);
    return found;
}

// With ZORVI_DESKTOP_SNAPSHOT_DIR set, the screen around the panel goes to
// that folder as "gallery-icon-desktop-<state>-en-light.png", beside the
// snapshot mode's images: the panel as it looks over a real window.
void indicatorTestScreenshot(IndicatorPanel& panel, const char* state)
{
    const QByteArray folder = qgetenv("ZORVI_DESKTOP_SNAPSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const QRect area = panel.window().geometry().adjusted(-120, -160, 120, 20);
    const QPixmap shot
        = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(shot.save(
        QDir(QString::fromLocal8Bit(folder))
            .filePath(QStringLiteral("gallery-icon-desktop-%1-en-light.png").arg(QString::fromLatin1(state)))));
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
    ClickCatcher catcher(QRect(0, 560, 1280, 240));
    test::settle(300);

    test::TargetField field(test::TargetField::Toolkit::gtk);
    ASSERT_TRUE(field.focused());

    IndicatorPanel panel(indicatorTestSetup());
    ASSERT_TRUE(test::waitUntil([&] { return panel.isOnScreen(); }));
    catcher.lower();
    test::settle(300);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "resting";

    panel.present(IndicatorState::listening());
    panel.setLevel(0.6F);
    test::settle(400);
    EXPECT_TRUE(panel.ticking()) << "the character moves while listening";
    EXPECT_TRUE(fieldKeepsFocus(field)) << "listening";
    indicatorTestScreenshot(panel, "listening");
    // While listening the panel reads the field's caret (as GTK answers, without
    // a warning) and keeps clear of it.
    const auto caret = test::answeredCaret();
    ASSERT_TRUE(caret);
    EXPECT_FALSE(panel.window().geometry().intersects(
        QRect(int(caret->x), int(caret->y), std::max(1, int(caret->width)), int(caret->height))));
    test::settle(600);
    EXPECT_EQ(field.errors().find("extents"), std::string::npos);

    // Typing while the indicator listens lands in the field.
    indicatorTestType(XKeysymToKeycode(indicatorTestDisplay(), 'a'));
    EXPECT_TRUE(field.waitForText("a"));

    panel.present(IndicatorState::processing());
    test::settle(400);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "processing";

    panel.present(IndicatorState::done(false));
    test::settle(200);
    ASSERT_TRUE(test::waitUntil([&] { return panel.model().model().state() == IndicatorState::hidden(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !panel.settling(); }));
    const Notice notice(NoticeKind::noInternet);
    ASSERT_TRUE(panel.offer(notice, NoticePolicy::always));
    EXPECT_EQ(panel.model().model().state(), IndicatorState::notice(notice));
    test::settle(400);
    EXPECT_TRUE(fieldKeepsFocus(field)) << "notice";
    indicatorTestScreenshot(panel, "notice");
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
    ASSERT_TRUE(catcher.covers(beside)) << "the catcher lies under the panel's corner";
    indicatorTestClick(beside);
    ASSERT_TRUE(test::waitUntil([&] { return catcher.presses() == 1; }));
    EXPECT_EQ(catcher.lastPress(), beside);

    // Over the character the pointer is the indicator's: the window the
    // server hands a press to there is the panel's own, and nothing falls through.
    const QPoint onCharacter(int(panel.iconCentre().x), int(panel.iconCentre().y));
    EXPECT_EQ(indicatorTestWindowAt(onCharacter), static_cast<Window>(panel.window().winId()));
    EXPECT_NE(indicatorTestWindowAt(beside), static_cast<Window>(panel.window().winId()));
    indicatorTestClick(onCharacter);
    test::settle(300);
    EXPECT_EQ(catcher.presses(), 1);
}

// The panel hears of the pointer from the server as it moves, over the
// character (its own window's events) and anywhere else (raw motion), and
// otherwise sleeps: no timer runs while it and the pointer rest.
TEST(IndicatorOnDesktopTest, theCharacterNoticesThePointerWithoutLookingForIt)
{
    ASSERT_NE(indicatorTestDisplay(), nullptr);
    indicatorTestMove(QPoint(5, 5));
    IndicatorPanel panel(indicatorTestSetup());
    ASSERT_TRUE(test::waitUntil([&] { return panel.isOnScreen(); }));
    const IndicatorModel& model = panel.model().model();
    ASSERT_TRUE(test::waitUntil([&] { return model.frame().atRest && !panel.timersRunning(); }))
        << "a resting panel under a resting pointer sleeps";
    EXPECT_FALSE(model.overIcon());

    const QPoint onCharacter(int(panel.iconCentre().x), int(panel.iconCentre().y));
    indicatorTestMove(onCharacter);
    EXPECT_TRUE(test::waitUntil([&] { return model.overIcon() && model.hovering(); })) << "entering the character";

    const QRect frame = panel.window().geometry();
    indicatorTestMove(frame.topLeft() + QPoint(3, 3));
    EXPECT_TRUE(test::waitUntil([&] { return !model.overIcon() && !model.hovering(); }))
        << "leaving it for the window's empty corner";

    // The move elsewhere asked for one look at the display, then the panel sleeps again.
    EXPECT_TRUE(test::waitUntil([&] { return !panel.timersRunning(); }));
    test::settle(300);
    EXPECT_FALSE(panel.timersRunning());

    // The open style menu closes on a press or on Escape in another client,
    // events that never reach this process's windows.
    panel.present(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    IndicatorModel& chips = panel.model().model();
    chips.toggleStyleMenu();
    ASSERT_TRUE(chips.styleButton().isOpen);
    indicatorTestClick(QPoint(5, 5));
    EXPECT_TRUE(test::waitUntil([&] { return !chips.styleButton().isOpen; })) << "a press elsewhere";
    chips.toggleStyleMenu();
    ASSERT_TRUE(chips.styleButton().isOpen);
    test::settle(100);
    Display* other = XOpenDisplay(nullptr);
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Escape), True, 0);
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Escape), False, 0);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_TRUE(test::waitUntil([&] { return !chips.styleButton().isOpen; })) << "Escape elsewhere";
}

// Without a compositor the window shows exactly its shape: how many pixels
// of the panel's window the server's shape and the window's own picture
// disagree on (painted and cut away, or unpainted and shown black).
int indicatorTestShapeMismatch(IndicatorPanel& panel, bool besideTheCharacter = false)
{
    QWidget& window = panel.window();
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (painted.size() != window.size())
        return -1;
    Display* display = XOpenDisplay(nullptr);
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles
        = XShapeGetRectangles(display, static_cast<Window>(window.winId()), ShapeBounding, &count, &ordering);
    QRegion shape;
    for (int i = 0; i < count; ++i)
        shape += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    if (rectangles != nullptr)
        XFree(rectangles);
    XCloseDisplay(display);
    // The character may move between the panel's grab and this one; beside it
    // (a card) nothing does.
    const int characterX = int(panel.iconCentre().x) - window.geometry().x();
    int mismatched = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (besideTheCharacter && std::abs(x - characterX) < 40)
                continue;
            if ((qAlpha(painted.pixel(x, y)) >= 128) != shape.contains(QPoint(x, y)))
                ++mismatched;
        }
    }
    return mismatched;
}

// Every state's picture is what shows: the character, the wave and the
// notice card whole, with their rounded ends, and nothing around them.
TEST(IndicatorOnDesktopTest, withoutACompositorTheShownShapeIsWhatThePanelPaints)
{
    ASSERT_NE(indicatorTestDisplay(), nullptr);
    ASSERT_FALSE(X11PanelHints::compositing());
    IndicatorPanel panel(IndicatorPanel::Setup {
        .defaults = std::make_shared<InMemoryDefaults>(),
        .frames = &CharacterFrames::shared(),
        .diagnostics = Diagnostics::silent(),
    });
    ASSERT_TRUE(test::waitUntil([&] { return panel.isOnScreen(); }));
    ASSERT_TRUE(test::waitUntil([&] { return panel.model().model().frame().atRest; }));
    int mismatched = -1;
    EXPECT_TRUE(test::waitUntil([&] { return (mismatched = indicatorTestShapeMismatch(panel)) == 0; }))
        << "resting: " << mismatched << " pixels";

    panel.present(IndicatorState::processing());
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return (mismatched = indicatorTestShapeMismatch(panel)) == 0; }))
        << "writing: " << mismatched << " pixels";

    panel.present(IndicatorState::done(false));
    ASSERT_TRUE(test::waitUntil([&] { return panel.model().model().state() == IndicatorState::hidden(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !panel.settling(); }));
    const Notice notice(NoticeKind::noInternet);
    ASSERT_TRUE(panel.offer(notice, NoticePolicy::always));
    test::settle(600);
    indicatorTestScreenshot(panel, "notice-without-compositor");
    EXPECT_TRUE(test::waitUntil([&] { return (mismatched = indicatorTestShapeMismatch(panel, true)) == 0; }))
        << "notice card: " << mismatched << " pixels";
}

// What the screen shows around the panel, as a compositor put it together:
// how many pixels differ from the white window beneath, outside the panel's
// own frame. The shot goes to ZORVI_DESKTOP_SNAPSHOT_DIR when set.
int indicatorTestStrayPixels(IndicatorPanel& panel, QRect area, const char* name)
{
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QByteArray folder = qgetenv("ZORVI_DESKTOP_SNAPSHOT_DIR");
    if (!folder.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("stray-%1.png").arg(name)));
    const QRect own = panel.window().isVisible() ? panel.window().geometry() : QRect();
    int stray = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!own.contains(area.topLeft() + QPoint(x, y)) && shot.pixel(x, y) != qRgb(255, 255, 255))
                ++stray;
        }
    }
    return stray;
}

// Under a compositor every window draws into a picture of its own that the
// compositor puts on screen: the panel moving, growing and hiding between
// states must leave no picture of a former state beside or over the new one
// (a copy that stays, not one frame on the way).
TEST(IndicatorOnDesktopTest, underACompositorAFormerStateLeavesNoCopyOnScreen)
{
    ASSERT_NE(indicatorTestDisplay(), nullptr);
    ClickCatcher background(QRect(0, 400, 1280, 400));
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr (scripts/install-deps installs it)";
    const auto stop = qScopeGuard([&] {
        compositor.terminate();
        compositor.waitForFinished(3000);
    });
    ASSERT_TRUE(test::waitUntil([] { return X11PanelHints::compositing(); }));
    test::settle(300);

    IndicatorPanel panel(indicatorTestSetup());
    ASSERT_TRUE(test::waitUntil([&] { return panel.isOnScreen(); }));
    background.lower();
    const QRect area = QRect(0, 400, 1280, 400);
    test::settle(500);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "0-rest") == 0; }));

    panel.present(IndicatorState::listening());
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "1-listening") == 0; }));
    panel.present(IndicatorState::processing());
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "2-processing") == 0; }));
    panel.present(IndicatorState::done(false));
    ASSERT_TRUE(test::waitUntil([&] { return panel.model().model().state() == IndicatorState::hidden(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !panel.settling(); }));
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "3-hidden") == 0; }));
    const Notice notice(NoticeKind::noInternet);
    ASSERT_TRUE(panel.offer(notice, NoticePolicy::always));
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "4-notice") == 0; }));
    panel.hideNow();
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "5-hidden-again") == 0; }));
    panel.present(IndicatorState::listening());
    test::settle(600);
    EXPECT_TRUE(test::waitUntil([&] { return indicatorTestStrayPixels(panel, area, "6-listening-again") == 0; }));
}

} // namespace
} // namespace zorvi::app
