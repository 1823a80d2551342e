#include "Adapters/Typing/LastTextReplacer.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/ActiveWindow.h"
#include "TargetField.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesPanel.h"
#include "ViewChangesWindow/ViewChangesWindow.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace zorvi::test {
namespace {

using app::ViewChangesWindow;

std::optional<pid_t> activePid()
{
    const std::optional<ActiveWindow> active = ActiveWindow::current();
    return active ? active->pid : std::nullopt;
}

// A polished dictation in another application's field, shown in View Changes
// over that field. Meanwhile the user looked at a third window and came back
// to View Changes, then pressed Return on the keyboard: the focus goes to the
// field the text came from, not to the window the window manager would pick.
TEST(ViewChangesOnTheDesktop, AcceptPutsTheRewriteInTheFieldTheUserCameFromAndGivesItTheFocusBack)
{
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    LastTextReplacer replacer(inserter);
    PhysicalKeyboard keyboard;
    ASSERT_TRUE(keyboard.ready());

    TargetField field(TargetField::Toolkit::qt, {"--text", "Dear Sam,"});
    ASSERT_TRUE(field.focused());
    ASSERT_EQ(inserter.insert("see you tmrw", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(field.waitForText("Dear Sam, see you tmrw")) << field.text();
    replacer.remember("see you tmrw");
    const pid_t fieldPid = static_cast<pid_t>(field.pid());
    ASSERT_TRUE(waitUntil([&] { return activePid() == fieldPid; }));

    ViewChangesWindow window;
    std::vector<ViewChangesAction> heard;
    std::optional<ReplaceOutcome> replaced;
    std::optional<pid_t> activeWhenActing;
    window.onAction = [&](const ViewChangesAction& action) {
        heard.push_back(action);
        activeWhenActing = activePid();
        if (std::holds_alternative<ViewChangesAction::Accept>(action.value))
            replaced = replacer.replaceLast("See you tomorrow.");
    };
    window.show({ViewChangesState::Ready {
        ViewChanges("see you tmrw", "See you tomorrow.", {ViewChanges::Origin::Transform {"polish"}}, {})}});

    // The window comes up with the keyboard focus and remembers where the user was.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<ActiveWindow> active = ActiveWindow::current();
        return window.panel().isVisible() && active && active->windowId == window.panel().winId();
    })) << "the View Changes window did not become active";
    ASSERT_TRUE(window.previousApp());
    EXPECT_EQ(window.previousApp()->pid, fieldPid);

    TargetField other(TargetField::Toolkit::gtk, {"--text", "elsewhere"});
    ASSERT_TRUE(other.focusedAsItSays());
    const pid_t otherPid = static_cast<pid_t>(other.pid());
    ASSERT_TRUE(waitUntil([&] { return activePid() == otherPid; }));
    window.panel().activateWindow();
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<ActiveWindow> active = ActiveWindow::current();
        return active && active->windowId == window.panel().winId();
    })) << "the View Changes window did not become active again";

    keyboard.tap(KEY_ENTER);
    ASSERT_TRUE(waitUntil([&] { return replaced.has_value(); }));
    EXPECT_EQ(heard, std::vector<ViewChangesAction> {{ViewChangesAction::Accept {}}});
    // The field's window had the focus back before the text changed there.
    EXPECT_EQ(activeWhenActing, fieldPid);
    EXPECT_FALSE(window.panel().isVisible());
    EXPECT_EQ(*replaced, ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("Dear Sam, See you tomorrow.")) << field.text();
    EXPECT_EQ(other.text(), "elsewhere");
    EXPECT_EQ(activePid(), fieldPid);
    EXPECT_TRUE(AccessibleElement::focused(fieldPid).has_value());

    // The owner hides the window: the focus stays where it is.
    window.show({});
    settle(300);
    EXPECT_EQ(activePid(), fieldPid);
    EXPECT_FALSE(window.previousApp());
}

} // namespace
} // namespace zorvi::test
