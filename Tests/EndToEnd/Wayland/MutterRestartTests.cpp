// The real `zorvi` program started twice, as at two logins, while the user's
// native Wayland field has the keyboard, on a private headless mutter with
// GNOME's desktop portal. GNOME asks about typing at each start ("Remote
// desktop"); once the user has answered, the keyboard is the field's again:
// no window of Zorvi's asks for what GNOME gives by itself (typing) or what
// this desktop gives no one outside the input group (keys beyond X
// applications). Then a dictation lands in the field, started and ended by
// the key the user bound to "zorvi --action=hands-free". A keyring holds the
// history's key, and the user let Zorvi read fields.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Mutter/PortalDialog.h"
#include "Mutter/SeatKeyboard.h"
#include "Typing/TargetField.h"
#include "Wayland/GnomeTyping.h"

#include "Platform/Accessibility/AccessibilityBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zorvi::test {
namespace {

// Zorvi as the desktop entry starts it under Wayland: its windows on XWayland.
std::unique_ptr<RunningZorvi> startZorvi()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    auto app = std::make_unique<RunningZorvi>();
    qputenv("QT_QPA_PLATFORM", platform);
    return app;
}

// Hands-free through the user's key binding, spoken into the virtual
// microphone; true once the text is in the field after what it held.
bool dictateInto(RunningZorvi& app, TargetField& field, std::string& problem)
{
    app.post(QStringLiteral("/test/reset"), {});
    app.post(QStringLiteral("/test/record"), {});
    const std::size_t noticesBefore = app.notices().size();
    const std::string before = field.text();
    const Speech::Playing speech;
    if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})
        || !waitUntil([&] { return app.dictations().size() == 1; })) {
        problem = "no dictation started; " + app.whatHappened(noticesBefore);
        return false;
    }
    settle(1500);
    if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})) {
        problem = "the second press was not handed over; " + app.whatHappened(noticesBefore);
        return false;
    }
    const auto dictation = app.answered();
    if (!dictation || dictation->answer != "result") {
        problem = "the service gave no result; " + app.whatHappened(noticesBefore);
        return false;
    }
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    const bool landed = waitUntil([&] {
        const std::string now = field.text();
        return now.size() > before.size() && now.compare(0, before.size(), before) == 0
            && now.find(transcript, before.size()) != std::string::npos;
    });
    if (!landed || !app.settled() || !app.noticesSince(noticesBefore).empty()) {
        problem = "the field holds \"" + field.text() + "\"; " + app.whatHappened(noticesBefore);
        return false;
    }
    return true;
}

TEST(MutterRestart, NoStartTakesTheKeyboardFromTheUsersFieldAndADictationLandsAfterEach)
{
    // The user's keyboard, without which the headless seat has none and no window the focus.
    const SeatKeyboard seat;
    ASSERT_TRUE(seat.ready()) << "mutter gave the seat no keyboard: " << seat.problem().toStdString();
    // The accessibility bus may still be starting.
    ASSERT_TRUE(waitUntil([] { return AccessibilityBus::switchOn(); }, 30000));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    TargetField field(TargetField::Toolkit::qt);
    qputenv("QT_QPA_PLATFORM", platform);
    ASSERT_TRUE(field.focusedAsItSays());

    for (const int start : {1, 2}) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::unique_ptr<RunningZorvi> app = startZorvi();
        // The user allows typing in the window GNOME shows, which has the keyboard meanwhile.
        std::string typingProblem;
        ASSERT_TRUE(GnomeTyping::allow(*app, typingProblem)) << typingProblem << app->output();
        ASSERT_TRUE(app->ready()) << app->output();
        ASSERT_TRUE(waitUntil([&] { return field.active(); }))
            << "the field did not get the keyboard back after GNOME's window; " << app->output();
        EXPECT_FALSE(app->logged("window: permissions window requested")) << app->output();
        int deactivations = field.deactivations();

        ASSERT_TRUE(app->settled()) << app->output();
        std::string problem;
        EXPECT_TRUE(GnomeTyping::despiteBackEndCrashes(
            *app,
            [&](std::string& why) {
                // GNOME's window, shown again after its back end crashed, had the keyboard meanwhile.
                if (!waitUntil([&] { return field.active(); })) {
                    why = "the field did not get the keyboard back; " + app->output();
                    return false;
                }
                deactivations = std::max(deactivations, field.deactivations());
                return dictateInto(*app, field, why);
            },
            problem))
            << problem;
        EXPECT_TRUE(field.active());
        EXPECT_EQ(field.deactivations(), deactivations) << "the field lost the keyboard; " << app->output();
    }
}

} // namespace
} // namespace zorvi::test
