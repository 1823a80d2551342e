// Typing trusts only the window that has the keyboard. A browser keeps its
// page's focus marked on the accessibility bus while its address bar has the
// keys, while its window is behind another and while it is minimised; the
// page target does the same (Targets/PageField.cpp). Nothing such a page
// keeps focused may refuse a dictation, nor make one that landed elsewhere
// pass for a miss.
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Output/LearningAvailability.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/ActiveWindow.h"
#include "TargetField.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

class FocusTrust : public testing::Test {
protected:
    // The page's window is the one the display names active, with its focus where asked.
    static bool pageInFront(TargetField& page, const std::string& focus)
    {
        return page.moveFocusTo(focus)
            && waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(page.pid()); });
    }

    // Whether a line of the inserter's log since the last call holds `fragment`.
    bool logged(const std::string& fragment)
    {
        const bool found = std::any_of(lines.begin(), lines.end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
        lines.clear();
        return found;
    }

    std::vector<std::string> lines;
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {
        clipboard, keys, Diagnostics([this](DiagnosticLevel, std::string_view line) { lines.emplace_back(line); })};
};

// An application that the accessibility bus does not reach (one that never
// joined it, one whose window names no process) in front of a page that keeps
// its body or its text area marked focused, even minimised: the text goes to
// the window in front, unread, without a refusal or a warning, and the user's
// clipboard comes back.
TEST_F(FocusTrust, AWindowTheBusCannotReadGetsTheTextWhateverAPageBehindKeepsFocused)
{
    struct Behind {
        std::string focus;
        bool minimised;
    };
    struct Front {
        QStringList arguments;
        // Why the log says it read no field.
        std::string why;
    };
    const std::vector<Behind> pages {{"page", false}, {"field", false}, {"page", true}};
    const std::vector<Front> fronts {
        {{"--off-bus"}, "no application on the accessibility bus"}, {{"--off-bus", "--no-pid"}, "names no process"}};
    for (const Behind& behind : pages) {
        for (const auto& [front, why] : fronts) {
            SCOPED_TRACE(behind.focus + (behind.minimised ? " minimised" : "") + " behind "
                + front.join(QLatin1Char(' ')).toStdString());
            // X hands a closed program's window ids to the next: our last
            // text in the window before must not space this one.
            inserter.keysPressed();
            const OtherClient::Copy users("the user's own copy");
            TargetField page(Toolkit::page);
            ASSERT_TRUE(page.focusedAsItSays());
            ASSERT_TRUE(pageInFront(page, behind.focus));
            if (behind.minimised)
                page.minimize();
            TargetField field(Toolkit::gtk, front);
            ASSERT_TRUE(field.focusedAsItSays());
            ASSERT_TRUE(waitUntil([&] {
                const auto active = ActiveWindow::current();
                return active && active->pid != std::optional<pid_t>(static_cast<pid_t>(page.pid()));
            }));

            lines.clear();
            EXPECT_EQ(inserter.insert("words for the front", InsertMode::paste), InsertOutcome::inserted);
            EXPECT_TRUE(logged(why)) << "the log says why no field was read";
            EXPECT_TRUE(field.waitForText("words for the front")) << field.text();
            EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
            EXPECT_FALSE(inserter.pendingSaved());
            EXPECT_EQ(page.text(), "");
            EXPECT_EQ(page.pasted(), std::vector<std::string> {});
        }
    }
}

// The address bar has the keys while the page keeps its own focus marked: the
// page's document after a dictation refused there, then its text area after
// a dictation that landed there. The address bar takes both dictations and
// neither is taken for a miss.
TEST_F(FocusTrust, TheAddressBarTakesADictationWhileThePageKeepsItsFocusMarked)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField page(Toolkit::page);
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(pageInFront(page, "page"));
    EXPECT_EQ(inserter.insert("for no field", InsertMode::paste), InsertOutcome::failed)
        << "the page's own document with nothing focused in it takes no text";
    EXPECT_EQ(keys.pastes(), 0);

    ASSERT_TRUE(pageInFront(page, "address"));
    EXPECT_EQ(inserter.insert("first", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(page.waitForText("address=first")) << page.text();

    ASSERT_TRUE(pageInFront(page, "field"));
    EXPECT_EQ(inserter.insert("Into the page.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(page.waitForText("field=Into the page.")) << page.text();

    ASSERT_TRUE(pageInFront(page, "address"));
    EXPECT_EQ(inserter.insert("second", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(page.waitForText("address=first second")) << page.text();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
    EXPECT_FALSE(inserter.pendingSaved());
    EXPECT_EQ(page.pasted(), std::vector<std::string> {});
}

// Elements a page focused on purpose take the paste through the page's own
// script (a group, a plain focusable element), their own text untouched, or
// show it (an editable section). None is refused or taken for a miss, and the
// user's clipboard comes back after each: the fetch tells that the paste
// arrived where the element's text cannot.
TEST_F(FocusTrust, ElementsAPageFocusedOnPurposeGetThePaste)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField page(Toolkit::page);
    ASSERT_TRUE(page.focusedAsItSays());
    std::vector<std::string> expected;
    for (const char* element : {"group", "plain"}) {
        SCOPED_TRACE(element);
        ASSERT_TRUE(pageInFront(page, element));
        const std::string said = std::string("drawn on the ") + element;
        EXPECT_EQ(inserter.insert(said, InsertMode::paste), InsertOutcome::inserted);
        expected.push_back(said);
        EXPECT_TRUE(waitUntil([&] { return page.pasted().size() >= expected.size(); }));
        EXPECT_EQ(page.pasted(), expected);
        EXPECT_FALSE(inserter.watchingFetch()) << "the fetch was seen before the insertion returned";
        EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
    }
    ASSERT_TRUE(pageInFront(page, "editable"));
    EXPECT_EQ(inserter.insert("Written.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(page.waitForText("editable=Written.")) << page.text();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
    EXPECT_FALSE(inserter.pendingSaved());
    EXPECT_EQ(page.pasted(), expected);
}

// A browser marks none of its windows active until a client asks about them,
// though the display names its window active. A text area focused in the one
// window that holds a focused field has the keys: it is read, so the text is
// spaced after it. Where two windows hold one, neither tells where the keys
// go: neither is read, nor is the paste judged by the one behind.
TEST_F(FocusTrust, WhereNoWindowIsMarkedActiveTheOnlyFocusedFieldIsRead)
{
    struct Case {
        QStringList arguments;
        std::string text;
        // Why the log says it read no field; empty where it read one.
        std::string why;
    };
    const std::vector<Case> cases {{{"--no-active-window"}, "field=Hello world.", ""},
        {{"--no-active-window", "--hidden-field"}, "field=Helloworld.", "none of its windows active"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        inserter.keysPressed();
        TargetField page(Toolkit::page, c.arguments + QStringList {"--text", "Hello"});
        ASSERT_TRUE(page.focusedAsItSays());
        ASSERT_TRUE(pageInFront(page, "field"));
        lines.clear();
        EXPECT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(page.waitForText(c.text)) << page.text();
        if (c.why.empty())
            EXPECT_FALSE(logged("no field to read"));
        else
            EXPECT_TRUE(logged(c.why)) << "the log says why no field was read";
    }
}

// After a dictation the correction watch asks the field it typed into
// whether it still has the focus; a page keeps its field marked focused
// behind another window, and the window in front moving on ends the watch
// all the same.
TEST_F(FocusTrust, AnotherWindowInFrontEndsTheCorrectionWatchThoughThePageKeepsItsFieldMarked)
{
    TargetField page(Toolkit::page, {"--text", "Please send the"});
    ASSERT_TRUE(page.focusedAsItSays());
    ASSERT_TRUE(pageInFront(page, "field"));
    ASSERT_EQ(inserter.insert("quick report.", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(page.waitForText("field=Please send the quick report.")) << page.text();
    InMemoryDefaults defaults;
    LearningAvailability availability {"learningAvailability", defaults};
    CorrectionWatcher watcher {availability, [] { return true; }, Diagnostics::silent()};
    watcher.setTypedInto([&] { return inserter.typedInto(); });
    // The watch's time never runs out here: only the window in front can end it.
    watcher.setNow([] { return std::chrono::steady_clock::time_point {}; });
    watcher.watch("quick report.", {FrontmostApp::application().appId, "", std::nullopt, false});
    ASSERT_TRUE(waitUntil([&] { return watcher.isOpen(); }));

    TargetField other(Toolkit::qt, {"--title", "another window"});
    ASSERT_TRUE(other.frontmost());
    EXPECT_TRUE(waitUntil([&] { return !watcher.isOpen(); }));
}

// Some toolkits mark a field's containers focused along with the field, and
// other elements beside them; a spreadsheet marks its table focused and
// editable, though it has no text, around the cell being edited: the field
// itself is found, read and watched.
TEST_F(FocusTrust, AFieldIsFoundBelowTheContainersMarkedFocusedWithIt)
{
    for (const char* container : {"--editor", "--sheet"}) {
        SCOPED_TRACE(container);
        inserter.keysPressed();
        TargetField editor(Toolkit::page, {container, "--text", "First."});
        ASSERT_TRUE(editor.focusedAsItSays());
        ASSERT_TRUE(pageInFront(editor, "field"));
        EXPECT_EQ(inserter.insert("second", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(editor.waitForText("field=First. second")) << editor.text();
    }
}

} // namespace
} // namespace zorvi::test
