// The real `zorvi` program on a private headless mutter with GNOME's portal,
// started by a user who named Qt's Wayland platform (QT_QPA_PLATFORM=wayland)
// while a native Qt field had the keyboard. mutter offers no layer surfaces,
// and gives the keyboard to each window it manages as it maps it: the field
// must keep the keyboard through the start and through a dictation, which
// lands in it. The talk key is the desktop's binding of
// "zorvi --action=hands-free", as on GNOME 43. Seen from outside the program:
// the field, the program's log, the stand-in service's test hooks and the
// program's own windows on the accessibility bus.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AppTree.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Mutter/PortalDialog.h"
#include "Mutter/SeatKeyboard.h"
#include "Typing/TargetField.h"
#include "Wayland/GnomeTyping.h"

#include "Platform/Accessibility/AccessibilityBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zorvi::test {
namespace {

// A program of the user's, started under the Wayland platform.
template <typename Program, typename... Arguments> std::unique_ptr<Program> startedOnWayland(Arguments&&... arguments)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    auto program = std::make_unique<Program>(std::forward<Arguments>(arguments)...);
    qputenv("QT_QPA_PLATFORM", platform);
    return program;
}

// evdev's left Alt and F4: mutter's own key for closing the focused window.
constexpr unsigned leftAlt = 56;
constexpr unsigned f4 = 62;

// A focused native field, then Zorvi started beside it under the Wayland
// platform, GNOME's question about typing answered.
class MutterNamedWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(seat.ready()) << "mutter gave the seat no keyboard: " << seat.problem().toStdString();
        // The user let Zorvi read fields (the accessibility bus may still be starting).
        ASSERT_TRUE(waitUntil([] { return AccessibilityBus::switchOn(); }, 30000));
        field = startedOnWayland<TargetField>(TargetField::Toolkit::qt);
        ASSERT_TRUE(field->focusedAsItSays());
        app = startedOnWayland<RunningZorvi>();
        // GNOME asks about typing at every start, in a window of its own that
        // takes the keyboard; once answered, mutter gives it back to the window
        // that had it before.
        std::string typingProblem;
        ASSERT_TRUE(GnomeTyping::allow(*app, typingProblem)) << typingProblem << app->output();
        ASSERT_TRUE(app->ready()) << app->output();
    }

    // A spoken hands-free dictation, started and ended by the desktop's
    // binding; the service's transcript of it, which `landed` checks. Where
    // GNOME's back end crashed meanwhile, typing is allowed again and the
    // dictation made again, once `ready` says the keyboard is where the
    // dictation wants it.
    void dictateHandsFree(
        std::string& transcript,
        const std::function<bool(const std::string&)>& landed = [](const std::string&) { return true; },
        const std::function<bool()>& ready = [] { return true; })
    {
        std::string problem;
        const auto dictate = [&](std::string& why) {
            if (!waitUntil(ready)) {
                why = "the keyboard did not come back where the dictation wants it; " + app->output();
                return false;
            }
            app->post(QStringLiteral("/test/reset"), {});
            app->post(QStringLiteral("/test/record"), {});
            noticesBefore = app->notices().size();
            const Speech::Playing speech;
            if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})
                || !waitUntil([&] { return app->dictations().size() == 1; })) {
                why = "no dictation started; " + app->whatHappened(noticesBefore);
                return false;
            }
            // The indicator would show the dictation here.
            settle(1500);
            if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})) {
                why = "the second press was not handed over; " + app->whatHappened(noticesBefore);
                return false;
            }
            const auto dictation = app->answered();
            if (!dictation || dictation->answer != "result") {
                why = "the service gave no result; " + app->whatHappened(noticesBefore);
                return false;
            }
            transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
            if (!landed(transcript)) {
                why = "the dictation did not land; " + app->whatHappened(noticesBefore);
                return false;
            }
            return true;
        };
        ASSERT_TRUE(GnomeTyping::despiteBackEndCrashes(*app, dictate, problem)) << problem;
    }

    SeatKeyboard seat;
    std::unique_ptr<TargetField> field;
    std::unique_ptr<RunningZorvi> app;
    std::size_t noticesBefore {0};
};

TEST_F(MutterNamedWayland, TheFieldKeepsTheKeyboardThroughTheStartAndADictation)
{
    // mutter would focus a window of ours as it maps it: give it the time to.
    settle(1500);
    // Zorvi opens its permissions window at start while GNOME hears its talk
    // key in X applications only; the user closes it with mutter's key.
    if (app->logged("window: permissions window requested")) {
        ASSERT_TRUE(seat.press({leftAlt, f4})) << seat.problem().toStdString();
    }
    EXPECT_TRUE(field->activeAgain()) << "the keyboard did not come back to the field; " << app->output();
    settle(1500);
    EXPECT_TRUE(app->logged("indicator: not shown")) << app->output();

    std::string transcript;
    int deactivationsBefore = field->deactivations();
    dictateHandsFree(
        transcript, [&](const std::string& text) { return field->waitForText(text); },
        [&] {
            deactivationsBefore = field->deactivations();
            return field->active();
        });
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(field->waitForText(transcript))
        << "the field holds: " << field->text() << "; " << app->whatHappened(noticesBefore);
    ASSERT_TRUE(app->settled()) << app->output();
    EXPECT_TRUE(app->noticesSince(noticesBefore).empty()) << app->whatHappened(noticesBefore);
    EXPECT_EQ(field->deactivations(), deactivationsBefore)
        << "the field lost the keyboard during the dictation; " << app->whatHappened(noticesBefore);
}

// A window of Zorvi's own that holds the keyboard (its main window, opened by
// a second start) opens with no field focused: the dictation is not lost
// there, it stays on the clipboard with a notice. With its search field
// focused, a dictation is typed there, and the clipboard is not touched.
TEST_F(MutterNamedWayland, ADictationInAWindowOfZorvisGoesIntoItsFocusedFieldOrStaysOnTheClipboard)
{
    ASSERT_TRUE(RunningZorvi::hand({}));
    ASSERT_TRUE(waitUntil([&] { return field->deactivations() > 0; })) << app->output();
    settle(1500);
    const AppTree tree(app->processId());
    const auto search = tree.find("Search your dictations", 60000, "text");
    ASSERT_TRUE(search) << app->output();
    ASSERT_FALSE(search->focused()) << "the main window opened with its search field focused";

    std::string transcript;
    dictateHandsFree(transcript);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(app->settled()) << app->output();
    EXPECT_EQ(app->noticesSince(noticesBefore), std::vector<std::string> {"copiedPressCmdV"})
        << app->whatHappened(noticesBefore);
    EXPECT_TRUE(waitUntil([&] { return OtherClient::readClipboard() == transcript; }))
        << "the clipboard holds: " << OtherClient::readClipboard();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(search->text(), "");

    ASSERT_TRUE(waitUntil([&] {
        if (!search->focused())
            search->focus();
        return search->focused();
    })) << "the search field never got the keyboard; "
        << app->output();
    std::string typed;
    dictateHandsFree(
        typed, [&](const std::string& text) { return waitUntil([&] { return search->text() == text; }); },
        [&] {
            if (!search->focused())
                search->focus();
            return search->focused();
        });
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitUntil([&] { return search->text() == typed; }))
        << "the search field holds: " << search->text() << "; " << app->whatHappened(noticesBefore);
    ASSERT_TRUE(app->settled()) << app->output();
    settle(1500);
    EXPECT_TRUE(app->noticesSince(noticesBefore).empty()) << app->whatHappened(noticesBefore);
    EXPECT_EQ(OtherClient::readClipboard(), transcript) << "the clipboard was touched";
    EXPECT_EQ(field->text(), "");
}

} // namespace
} // namespace zorvi::test
