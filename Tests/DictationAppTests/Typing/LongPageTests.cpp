// A browser's long page (a thread of thousands of paragraphs, a link in each)
// shows more accessible objects than one search for the focus may ask about
// (Targets/PageField.cpp with --paragraphs). The field or the link the
// keyboard is in must still be found, and a search through such a tree on
// another thread, or into a page that stopped answering, must not hold up
// the main thread's own short reads.
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/DesktopFieldProbe.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Output/LearningAvailability.h"
#include "Platform/Accessibility/AccessibilitySwitch.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "StoppedProgram.h"
#include "TargetField.h"
#include "Twins/InMemoryDefaults.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

// Paragraphs of the long page: with their links, more than 6,000 objects.
const QString paragraphs = QStringLiteral("3000");
// Calls long enough that the walk's bound (a few of them) is never met on a loaded machine.
constexpr std::chrono::milliseconds walkPatience {8000};

class LongPage : public testing::Test {
protected:
    // The page's window is the one the display names active, with its focus where asked.
    static bool inFront(TargetField& page, const std::string& focus)
    {
        return page.moveFocusTo(focus)
            && waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(page.pid()); });
    }

    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys};
};

// The comment box the user scrolled down to comes after thousands of
// paragraphs: the search looks on screen first, so it finds the box, and a
// paste into it lands. (The walk's time is bounded by its calls' limits: the
// search is given long ones here, so that a loaded machine finds it too; on
// the inserter's own short ones a slow machine may only miss the spacing.)
TEST_F(LongPage, TheCommentBoxAfterThousandsOfParagraphsIsFoundAndTakesTheText)
{
    TargetField page(Toolkit::page, {"--paragraphs", paragraphs, "--text", "Hello"});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "field"));

    const auto found = [] {
        const AtSpi::Call call(walkPatience);
        return AccessibleElement::focusedInActiveWindow();
    }();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value(), "Hello");

    EXPECT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(waitUntil([&] { return page.text().find("world.") != std::string::npos; })) << page.text();
}

// A focused link is where the keyboard is: it is found halfway down the page
// and nothing is pasted into it, however many objects the page holds.
TEST_F(LongPage, ALinkHalfwayDownIsTheFocusAndTakesNoText)
{
    TargetField page(Toolkit::page, {"--paragraphs", paragraphs});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "link"));

    const auto found = [] {
        const AtSpi::Call call(walkPatience);
        return AccessibleElement::focusedInActiveWindow();
    }();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->role(), "link");
}

// A browser may mark none of its windows active (or answer too late for
// them): the field found as the only one focused among its windows is
// confirmed by the next search in one round trip while the display names the
// same window, as one found in a window marked active is, not searched for
// again through thousands of objects at each look of a dictation.
TEST_F(LongPage, AFieldFoundWhereNoWindowIsMarkedActiveIsConfirmedNotSearchedAgain)
{
    TargetField page(Toolkit::page, {"--paragraphs", paragraphs, "--no-active-window", "--text", "Hello"});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "field"));
    const auto search = [] {
        const AtSpi::Call call(walkPatience);
        return AccessibleElement::focusedInActiveWindow();
    };
    const auto first = search();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->value(), "Hello");

    const std::uint64_t before = AccessibleCalls::sent();
    const auto again = search();
    EXPECT_EQ(again, first);
    EXPECT_LT(AccessibleCalls::sent() - before, 20u) << "the page was searched again";
}

// A link the keyboard is on halfway down the page is confirmed by the next
// search in one round trip, with the same answer, whether or not the page
// marks its window active: a focus that takes no text is an answer, not a
// reason to walk thousands of objects at each look of a dictation. The page
// keeps its link marked focused when the address bar takes the keys, and the
// address bar is found then.
TEST_F(LongPage, AFocusedLinkIsConfirmedNotSearchedAgainUntilTheAddressBarHasTheKeys)
{
    using Miss = AccessibleElement::Miss;
    struct Case {
        QStringList arguments;
        // What the search tells of the link: it has the keys only in a window marked active.
        Miss miss;
    };
    // The switch followed as the application follows it: asked at each search,
    // a busy machine's session bus answers after the question's time-out.
    const AccessibilitySwitch followed;
    ASSERT_TRUE(waitUntil([] { return AccessibilitySwitch::known() == std::optional(true); }));
    for (const Case& c : {Case {{}, Miss::none}, Case {{"--no-active-window"}, Miss::noActiveWindow}}) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        TargetField page(Toolkit::page, QStringList {"--paragraphs", paragraphs} + c.arguments);
        ASSERT_TRUE(page.focusedAsItSays());
        ASSERT_TRUE(inFront(page, "link"));
        const auto search = [](Miss& miss) {
            const AtSpi::Call call(walkPatience);
            return AccessibleElement::focusedInActiveWindow(
                nullptr, AccessibleElement::TextNext::no, AccessibleElement::Remembered::confirm, &miss);
        };
        Miss missed = Miss::nothingFocused;
        const auto first = search(missed);
        ASSERT_EQ(missed, c.miss);
        ASSERT_EQ(first.has_value(), c.miss == Miss::none);
        if (first) {
            ASSERT_EQ(first->role(), "link");
        }

        const std::uint64_t before = AccessibleCalls::sent();
        missed = Miss::nothingFocused;
        const auto again = search(missed);
        EXPECT_LT(AccessibleCalls::sent() - before, 20u) << "the page was searched again";
        EXPECT_EQ(again, first);
        EXPECT_EQ(missed, c.miss);

        ASSERT_TRUE(inFront(page, "address"));
        const auto address = search(missed);
        ASSERT_TRUE(address) << "the link kept marked focused was taken for the keys";
        EXPECT_NE(address->role(), "link");
        EXPECT_EQ(address->description().editable, true);
        EXPECT_EQ(missed, Miss::none);
    }
}

// After a dictation the correction watch reads the field the text was typed
// into, once a second: through the element the insertion found, never by a
// new search of the page, which a browser that marks none of its windows
// active has walked whole, thousands of calls that keep it busy while the
// user pastes, scrolls or types.
TEST_F(LongPage, TheCorrectionWatchReadsItsFieldWithoutWalkingThePage)
{
    TargetField page(Toolkit::page, {"--paragraphs", paragraphs, "--no-active-window", "--text", "Hello"});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "field"));
    // Found first on long limits, as a loaded machine needs: the inserter's
    // own short ones may run out in the walk, and its search confirms this one.
    ASSERT_TRUE([] {
        const AtSpi::Call call(walkPatience);
        return AccessibleElement::focusedInActiveWindow();
    }());
    ASSERT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(waitUntil([&] { return page.text().ends_with("world."); })) << page.text();
    ASSERT_TRUE(inserter.typedInto());

    InMemoryDefaults defaults;
    LearningAvailability availability {"learningAvailability", defaults};
    CorrectionWatcher watcher {availability, [] { return true; }, Diagnostics::silent()};
    watcher.setTypedInto([&] { return inserter.typedInto(); });
    const std::uint64_t before = AccessibleCalls::sentInProcess();
    watcher.watch("world.", {FrontmostApp::application().appId, "", std::nullopt, false});
    ASSERT_TRUE(waitUntil([&] { return watcher.isOpen(); }, 20000));
    EXPECT_EQ(watcher.lastRead(), "Hello world.");
    // Two ticks more, at most a few calls each.
    waitUntil([] { return false; }, static_cast<int>((2 * CorrectionWatcher::tickInterval).count()));
    EXPECT_TRUE(watcher.isOpen());
    EXPECT_LT(AccessibleCalls::sentInProcess() - before, 100u) << "the watch searched the page's tree";
}

// The context queue searches the long page while it stopped answering (a
// stopped process, as a browser busy laying out the page is): the main
// thread's read of another application's field is answered meanwhile, not
// after the other thread's calls ran out of time.
TEST_F(LongPage, TheMainThreadReadsAnotherFieldWhileASearchWaitsForAStoppedPage)
{
    TargetField other(Toolkit::gtk, {"--text", "Elsewhere"});
    ASSERT_TRUE(other.focused());
    const auto field = AccessibleElement::focused(static_cast<pid_t>(other.pid()));
    ASSERT_TRUE(field);

    TargetField page(Toolkit::page, {"--paragraphs", paragraphs});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "field"));
    StoppedProgram stopped(page.pid());
    ASSERT_TRUE(stopped.stopped());

    // Far longer than the main thread's read may take.
    constexpr std::chrono::milliseconds stalled {20000};
    std::atomic<bool> searching {false};
    std::atomic<bool> searched {false};
    std::thread contextQueue([&] {
        // Under way from here: the search uses the connection throughout.
        const AtSpi::Call call(stalled);
        searching = true;
        (void)AccessibleElement::focusedInActiveWindow();
        searched = true;
    });
    ASSERT_TRUE(waitUntil([&] { return searching.load(); }));

    const auto text = [&] {
        const AtSpi::Call call(std::chrono::milliseconds(5000));
        return field->value();
    }();
    EXPECT_FALSE(searched) << "the read waited for the search";
    EXPECT_EQ(text, "Elsewhere");

    stopped.resume();
    contextQueue.join();
}

// The inserter, the transforms' read of the whole field and the check of
// whether learning works search for the focused field of a page that stopped
// answering: the search waits on a
// thread of its own, and this thread's event loop turns meanwhile (the talk
// key's presses, the clipboard's requests and the indicator are served), not
// only between the search's tries.
TEST_F(LongPage, ASearchOfAStoppedPageLeavesTheEventLoopTurning)
{
    SelectionReader reader {inserter};
    DesktopFieldProbe probe {inserter, "zorvi", [] { return false; }};
    const std::vector<std::pair<const char*, std::function<void()>>> searches {
        {"typing", [&] { (void)inserter.insert("world.", InsertMode::paste); }},
        {"reading the field", [&] { (void)reader.readField(); }},
        {"checking learning", [&] { (void)probe.probeFrontmost(); }},
    };
    TargetField page(Toolkit::page, {"--paragraphs", paragraphs});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(inFront(page, "field"));
    for (const auto& [name, search] : searches) {
        SCOPED_TRACE(name);
        StoppedProgram stopped(page.pid());
        ASSERT_TRUE(stopped.stopped());
        const std::uint64_t unanswered = AccessibleCalls::unanswered();
        std::optional<std::uint64_t> unansweredWhenTurned;
        QTimer::singleShot(0, [&] { unansweredWhenTurned = AccessibleCalls::unanswered(); });
        search();

        ASSERT_TRUE(unansweredWhenTurned);
        EXPECT_EQ(*unansweredWhenTurned, unanswered) << "the event loop turned only once a call had run out of time";
        EXPECT_GT(AccessibleCalls::unanswered(), unanswered) << "the stopped page answered";
    }
}

} // namespace
} // namespace zorvi::test
