/*
 * Runs the view-changes window against a fake desktop, so that focus requests, stacking and
 * refusals can be set up and recorded. A state given to the window arrives later through the event
 * loop, which is why the fixture settles after showing one. Actions go through the model's filter
 * to the window, which either passes them on at once or hides the panel, gives the focus back to
 * the previous application and acts after a delay. The fake's call list also takes in the actions,
 * so one sequence shows what came before what.
 */
#include "AppTestSupport/EventLoop.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesPanel.h"
#include "ViewChangesWindow/ViewChangesWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zorvi::test {
namespace {

using app::DesktopFocus;
using app::FocusTarget;
using app::ViewChangesWindow;

// A desktop whose active window the test sets and which records what the
// window asks of it, in order.
struct FakeDesktop {
    // The application the user came from; its id prints in decimal, so the calls read "request
    // 27262979".
    std::optional<FocusTarget> active {FocusTarget {.windowId = 0x1a00003, .pid = 4242}};
    bool targetExists {true};
    bool requestGranted {true};
    bool applicationActive {true};
    // Requests the window manager overrides (handing the focus elsewhere) before one holds.
    int requestsOverridden {0};
    std::vector<std::string> calls;

    // Every callback captures this, so the fake has to outlive the window and keep its address.
    DesktopFocus focus()
    {
        return {
            .active = [this] { return active; },
            .exists = [this](const FocusTarget&) { return targetExists; },
            .requestActive =
                [this](const FocusTarget& target) {
                    calls.push_back("request " + std::to_string(target.windowId));
                    // With requestsOverridden at 1 the first request compares 1 <= 0, leaves
                    // active alone and lowers the count to 0; the second compares 0 <= 0 and makes
                    // the target active. A refused request does not touch the count.
                    if (requestGranted && requestsOverridden-- <= 0)
                        active = target;
                    // An overridden request still reports success, so the result alone does not
                    // tell whether the target became active.
                    return requestGranted;
                },
            .focusDirectly =
                [this](const FocusTarget& target) {
                    calls.push_back("focus " + std::to_string(target.windowId));
                    return true;
                },
            .takeFocus = [this](QWidget&) { calls.push_back("take focus"); },
            .keepAbove = [this](QWidget&, bool above) { calls.push_back(above ? "above" : "normal"); },
            .applicationActive = [this] { return applicationActive; },
        };
    }
};

ViewChanges windowChangedText()
{
    return ViewChanges("send it tmrw", "Send it tomorrow.", {ViewChanges::Origin::Transform {"polish"}}, {});
}

ViewChangesState readyWith(ViewChanges changes)
{
    return {ViewChangesState::Ready {std::move(changes)}};
}

const ViewChangesState windowWorking {ViewChangesState::Working {{ViewChanges::Origin::Transform {"polish"}}}};
const ViewChangesState windowHidden {};

class ViewChangesWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each action is recorded twice: heard keeps its value, and the shared call list keeps its
        // place among the focus calls.
        window->onAction = [this](const ViewChangesAction& action) {
            heard.push_back(action);
            desktop.calls.push_back("action");
        };
    }

    // Shows a state and lets it arrive, as the engine's call does.
    void show(const ViewChangesState& state)
    {
        window->show(state);
        settle(30);
    }

    // The calls that matter when the focus is given back, in order. "take focus" stays out because
    // the match is on the start of the string, and so do "above" and "normal".
    std::vector<std::string> handBacks() const
    {
        std::vector<std::string> result;
        for (const std::string& call : desktop.calls)
            if (call.starts_with("request") || call.starts_with("focus") || call == "action")
                result.push_back(call);
        return result;
    }

    // Declared before window, whose callbacks point into it, so that it is destroyed after it.
    FakeDesktop desktop;
    std::unique_ptr<ViewChangesWindow> window {std::make_unique<ViewChangesWindow>(desktop.focus())};
    std::vector<ViewChangesAction> heard;
};

TEST_F(ViewChangesWindowTest, AStateArrivesAfterTheCallersWorkAndBringsThePanelUp)
{
    // Calls the window directly, not the fixture's helper, to see that nothing has happened before
    // the event loop runs.
    window->show(windowWorking);
    EXPECT_FALSE(window->panel().isVisible());
    settle(30);
    EXPECT_TRUE(window->panel().isVisible());
    EXPECT_EQ(window->model().state(), windowWorking);
    EXPECT_EQ(window->previousApp(), desktop.active);
    // It asks for the focus and floats above the other windows.
    ASSERT_FALSE(desktop.calls.empty());
    EXPECT_EQ(desktop.calls.front(), "take focus");
    EXPECT_EQ(desktop.calls.back(), "above");
}

TEST_F(ViewChangesWindowTest, AcceptHidesHandsTheFocusBackThenActsLater)
{
    show(readyWith(windowChangedText()));
    QElapsedTimer clock;
    clock.start();
    // The panel is gone when act() returns, but the owner hears nothing until the delay has
    // passed.
    window->model().act({ViewChangesAction::Accept {}});

    EXPECT_FALSE(window->panel().isVisible());
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 2000));
    // Five milliseconds of slack, as a timer can fire slightly ahead of the measured time.
    EXPECT_GE(clock.elapsed(), ViewChangesWindow::actDelay.count() - 5);
    EXPECT_EQ(heard, std::vector<ViewChangesAction> {{ViewChangesAction::Accept {}}});
    EXPECT_EQ(handBacks(), (std::vector<std::string> {"request " + std::to_string(0x1a00003), "action"}));
    // The model keeps its state until the owner shows the next one.
    EXPECT_EQ(window->model().state(), readyWith(windowChangedText()));
}

TEST_F(ViewChangesWindowTest, AsksAgainWhenTheWindowManagerHandsTheFocusElsewhere)
{
    show(readyWith(windowChangedText()));
    // Our window went, and the window manager gave the focus to another application's.
    desktop.active = FocusTarget {.windowId = 9, .pid = 5};
    desktop.requestsOverridden = 1;
    window->model().act({ViewChangesAction::Accept {}});
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 2000));
    const std::string request = "request " + std::to_string(0x1a00003);
    // The first request is overridden, so the focus is asked for once more, and the action comes
    // after both.
    EXPECT_EQ(handBacks(), (std::vector<std::string> {request, request, "action"}));
    EXPECT_EQ(desktop.active->windowId, 0x1a00003U);
}

TEST_F(ViewChangesWindowTest, UndoWhileTheWindowIsAwayDoesNothing)
{
    show(readyWith(windowChangedText()));
    // Hides the widget itself, so the model is still ready and its filter lets both actions
    // through; the window has to drop them.
    window->panel().hide();
    window->model().act({ViewChangesAction::Undo {}});
    window->model().act({ViewChangesAction::Accept {}});
    settle(300);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(handBacks().empty());
}

TEST_F(ViewChangesWindowTest, ARefusedRequestFallsBackToFocusingTheWindowAndAGoneOneIsLeftAlone)
{
    show(readyWith(windowChangedText()));
    desktop.requestGranted = false;
    window->model().act({ViewChangesAction::Undo {}});
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 2000));
    const std::string id = std::to_string(0x1a00003);
    EXPECT_EQ(handBacks(), (std::vector<std::string> {"request " + id, "focus " + id, "action"}));

    desktop.calls.clear();
    heard.clear();
    // Separates the two rounds, so that the next result brings the panel up afresh. The panel is
    // already hidden here, so this adds no hand-back.
    show(windowHidden);
    show(readyWith(windowChangedText()));
    // requestGranted is still false, but with the target gone neither a request nor the direct
    // focus is tried, and the action goes out all the same.
    desktop.targetExists = false;
    window->model().act({ViewChangesAction::Accept {}});
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 2000));
    EXPECT_EQ(handBacks(), std::vector<std::string> {"action"});
}

TEST_F(ViewChangesWindowTest, CopyRetryAndTransformGoAtOnceAndTheWindowStays)
{
    show(readyWith(windowChangedText()));
    window->model().act({ViewChangesAction::Copy {}});
    window->model().act({ViewChangesAction::Transform {"list"}});
    EXPECT_EQ(heard,
        (std::vector<ViewChangesAction> {{ViewChangesAction::Copy {}}, {ViewChangesAction::Transform {"list"}}}));
    EXPECT_TRUE(window->panel().isVisible());
    EXPECT_EQ(handBacks(), (std::vector<std::string> {"action", "action"}));
}

TEST_F(ViewChangesWindowTest, KeysReachTheFilterThroughThePanel)
{
    show(windowWorking);
    // Ctrl+C while windowWorking is taken and dropped.
    QTest::keyClick(&window->panel(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(heard.empty());
    show(readyWith(windowChangedText()));
    QTest::keyClick(&window->panel(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(heard, std::vector<ViewChangesAction> {{ViewChangesAction::Copy {}}});
    QTest::keyClick(&window->panel(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(heard.back(), ViewChangesAction {ViewChangesAction::Close {}});
    // Close told the owner and left the panel and its result in place, so Return still has
    // something to accept. Accept is delayed, hence the wait for a third entry after copy and
    // close.
    QTest::keyClick(&window->panel(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3; }, 2000));
    EXPECT_EQ(heard.back(), ViewChangesAction {ViewChangesAction::Accept {}});
}

TEST_F(ViewChangesWindowTest, TheCloseButtonGoesThroughTheFilterAndNeverClosesThePanel)
{
    show(windowWorking);
    // The close is turned into a Close action; hiding the panel is left to whoever handles it.
    window->panel().close();
    EXPECT_TRUE(window->panel().isVisible());
    EXPECT_EQ(heard, std::vector<ViewChangesAction> {{ViewChangesAction::Close {}}});
}

// The application's quit closes every window first and stops when one refuses:
// a panel that refuses its close button kept the tray's Quit and a SIGTERM
// from ending the program.
TEST_F(ViewChangesWindowTest, TheApplicationQuitsWhileThePanelIsUpOrWasShown)
{
    for (const bool up : {true, false}) {
        show(windowWorking);
        if (!up)
            show(windowHidden);
        heard.clear();
        // Posted, because a quit before exec() has started its loop would be lost.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        // Only if the quit was refused.
        QTimer refused;
        refused.setSingleShot(true);
        // A refused quit would leave exec() running; after ten seconds this ends it with 7, so the
        // comparison with 0 fails instead of hanging.
        QObject::connect(&refused, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        refused.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << (up ? "up" : "shown before");
        EXPECT_TRUE(heard.empty()) << "a quit is no close of the user's";
    }
}

TEST_F(ViewChangesWindowTest, ConfigureClosesPastTheFilterThenTellsTheOwner)
{
    bool configured = false;
    window->onConfigure = [&] {
        configured = true;
        EXPECT_EQ(heard, std::vector<ViewChangesAction> {{ViewChangesAction::Close {}}});
    };
    // No state was shown, so the model is hidden, where its filter would stop a Close. The owner
    // hears it regardless, and before onConfigure runs.
    window->model().configure();
    EXPECT_TRUE(configured);
}

TEST_F(ViewChangesWindowTest, AVerdictLastsAsLongAsItsResult)
{
    show(readyWith(windowChangedText()));
    window->model().pressGood();
    // An equal result shown again keeps the verdict, and so do the working and failed states after
    // it; a result with other texts clears it.
    show(readyWith(windowChangedText()));
    EXPECT_EQ(window->model().feedback(), std::optional(true));
    show(windowWorking);
    show(ViewChangesState {ViewChangesState::Failed {"x"}});
    EXPECT_EQ(window->model().feedback(), std::optional(true));
    show(readyWith(ViewChanges("other", "Other.", {ViewChanges::Origin::Transform {"polish"}}, {})));
    EXPECT_EQ(window->model().feedback(), std::nullopt);
}

TEST_F(ViewChangesWindowTest, AStateShownWhileUpMovesNothingAndTakesNoFocus)
{
    show(windowWorking);
    const QRect frame = window->panel().geometry();
    desktop.calls.clear();
    // Another window is active now, but the application still counts as active, so the panel is
    // not brought up again and the earlier target stays.
    desktop.active = FocusTarget {.windowId = 77, .pid = 99};
    show(readyWith(windowChangedText()));
    EXPECT_EQ(window->panel().geometry(), frame);
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(window->previousApp()->windowId, 0x1a00003U);
}

// The shortcut pressed in another application, where the panel sits behind its
// windows, did nothing: the result shown, asked for again, comes up.
TEST_F(ViewChangesWindowTest, TheResultAskedForAgainFromAnotherApplicationComesUp)
{
    show(readyWith(windowChangedText()));
    desktop.calls.clear();
    show(readyWith(windowChangedText()));
    EXPECT_TRUE(desktop.calls.empty()) << "already in front";

    // From here the application is inactive, and the same result that did nothing above must take
    // the focus, rise, and note window 77 as the new one to return to.
    desktop.applicationActive = false;
    desktop.active = FocusTarget {.windowId = 77, .pid = 99};
    show(readyWith(windowChangedText()));
    EXPECT_EQ(desktop.calls, (std::vector<std::string> {"take focus", "above"}));
    EXPECT_EQ(window->previousApp()->windowId, 77U);
    EXPECT_TRUE(window->panel().isVisible());
}

TEST_F(ViewChangesWindowTest, OurOwnWindowIsNeverThePreviousApplication)
{
    show(windowWorking);
    show(windowHidden);
    EXPECT_FALSE(window->previousApp());

    desktop.active = FocusTarget {.windowId = 0x1a00003, .pid = 4242};
    show(windowWorking);
    // Hides the widget without showing the hidden state, which would clear the previous
    // application as checked above.
    window->panel().hide();
    // The user came from our settings window: the earlier application is kept.
    desktop.active = FocusTarget {.windowId = 5, .pid = getpid()};
    show(readyWith(windowChangedText()));
    EXPECT_EQ(window->previousApp(), (FocusTarget {.windowId = 0x1a00003, .pid = 4242}));
}

TEST_F(ViewChangesWindowTest, HidingGivesTheFocusBackOnlyFromAnActiveVisibleWindow)
{
    show(windowWorking);
    show(windowHidden);
    EXPECT_FALSE(window->panel().isVisible());
    EXPECT_EQ(handBacks(), std::vector<std::string> {"request " + std::to_string(0x1a00003)});

    desktop.calls.clear();
    show(windowWorking);
    desktop.applicationActive = false;
    show(windowHidden);
    // Shown twice: the first time the application is inactive, the second time the panel is
    // already hidden as well.
    show(windowHidden);
    EXPECT_TRUE(handBacks().empty());
}

TEST_F(ViewChangesWindowTest, LeavingTheApplicationLowersThePanelAndActivatingItRaisesIt)
{
    show(windowWorking);
    desktop.calls.clear();
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window->panel(), &activate);
    EXPECT_EQ(desktop.calls, (std::vector<std::string> {"normal", "above"}));
}

TEST_F(ViewChangesWindowTest, ADeferredAcceptOfAGoneWindowIsDropped)
{
    show(readyWith(windowChangedText()));
    window->model().act({ViewChangesAction::Accept {}});
    // Destroys the window while the accept is still waiting; the pending action must go with it.
    window.reset();
    settle(300);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ViewChangesWindowTest, GoesBesideAnotherWindowOfTheApplicationRatherThanOverIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(screen.x(), screen.y(), 300, screen.height());
    main.show();
    show(windowWorking);
    // Frames, with whatever the window system adds around the content.
    const QRect frame = window->panel().frameGeometry();
    // QRect::right() is the last column inside, so one more is the first free one.
    const int mainRight = main.frameGeometry().right() + 1;
    EXPECT_EQ(frame.left(), mainRight + 16);
    // On a screen 800 wide starting at 0, with no frame, main ends at 300 and 800 - 300 - 16
    // leaves 484; from a width of 936 on the cap of 620 holds.
    EXPECT_EQ(window->panel().width(), std::min(620, screen.right() + 1 - mainRight - 16));
    EXPECT_EQ(window->panel().height(), 460);
    // Still centred from top to bottom.
    EXPECT_EQ(frame.top(), screen.y() + (screen.height() - 460) / 2);
    EXPECT_EQ(window->model().width(), window->panel().width());
}

TEST_F(ViewChangesWindowTest, TheTitleFollowsTheLanguage)
{
    window->setLang(Lang::ar);
    settle(30);
    EXPECT_EQ(window->model().lang(), Lang::ar);
    EXPECT_EQ(window->panel().windowTitle(), QStringLiteral("عرض التغييرات"));
}

TEST(ViewChangesWindowSize, AsksForAtMost620AndLeaves16OnEachSide)
{
    // Sixteen on both sides takes 32 off: 500 gives 468, 652 gives 620 exactly, and 1440 would
    // give 1408 but is capped.
    EXPECT_EQ(ViewChangesWindow::requestedSize(500), QSize(468, 460));
    EXPECT_EQ(ViewChangesWindow::requestedSize(1440), QSize(620, 460));
    EXPECT_EQ(ViewChangesWindow::requestedSize(652), QSize(620, 460));
}

TEST_F(ViewChangesWindowTest, ThePanelTakesTheWidthItIsPlacedAt)
{
    show(windowWorking);
    EXPECT_EQ(window->model().width(), window->panel().width());
    EXPECT_LE(window->panel().width(), 620);
}

} // namespace
} // namespace zorvi::test
