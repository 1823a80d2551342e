// Dictation through the real `zorvi` program on a private headless mutter
// with GNOME's desktop portal, as a GNOME 43 user dictates: that portal has
// no global shortcuts, so the user bound "zorvi --action=hands-free" to a key
// in the desktop's keyboard settings, which runs it at each press. The user
// presses it in a native Wayland application, speaks (espeak-ng into the
// virtual microphone), presses it again, and the text appears in the field
// through the portal's remote desktop, which the user allowed in GNOME's
// "Remote desktop" window when the program started. Seen from outside the
// program: the field, the clipboard, the program's log and the stand-in
// service's test hooks. A keyring holds the history's key, and the user let
// Zorvi read fields. The layout is the one Mutter/with-mutter.sh gave mutter.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Mutter/PortalDialog.h"
#include "Mutter/SeatKeyboard.h"
#include "Typing/TargetField.h"
#include "Wayland/ClientLayout.h"
#include "Wayland/GnomeTyping.h"

#include "Adapters/Typing/TextInserter.h"
#include "Platform/Accessibility/AccessibilityBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zorvi::test {
namespace {

// The user's copy is an X application's (xclip): mutter hands it to Wayland
// clients and to Zorvi alike, and it needs no window of its own.
namespace ClipboardClient = OtherClient;

// One program for every test, started as the desktop entry starts it under
// Wayland (its windows on XWayland): it and its portal session take seconds
// to start, and GNOME asks about typing at every start.
class MutterApplication final : public testing::Environment {
public:
    void SetUp() override
    {
        // The user's keyboard, without which the headless seat has none and no window the focus.
        seat = std::make_unique<SeatKeyboard>();
        ASSERT_TRUE(seat->ready()) << "mutter gave the seat no keyboard: " << seat->problem().toStdString();
        layout = qEnvironmentVariable("ZORVI_MUTTER_LAYOUT", QStringLiteral("us")).toStdString();
        ASSERT_TRUE(ClientLayout::shows(layout)) << "mutter hands clients another layout than " << layout;
        // The user let Zorvi read fields, so that it sees the text arrive
        // (the accessibility bus may still be starting).
        ASSERT_TRUE(waitUntil([] { return AccessibilityBus::switchOn(); }, 30000));
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<RunningZorvi>();
        qputenv("QT_QPA_PLATFORM", platform);
        // The user allows typing as GNOME asks, in the window it shows at the program's start.
        std::string typingProblem;
        ASSERT_TRUE(GnomeTyping::allow(*app, typingProblem)) << typingProblem << app->output();
        ASSERT_TRUE(app->ready()) << app->output();
    }
    void TearDown() override
    {
        app.reset();
        seat.reset();
    }

    static inline std::unique_ptr<SeatKeyboard> seat;
    static inline std::unique_ptr<RunningZorvi> app;
    static inline std::string layout;
};

[[maybe_unused]] testing::Environment* const mutterApplication
    = testing::AddGlobalTestEnvironment(new MutterApplication);

RunningZorvi& app()
{
    return *MutterApplication::app;
}

// The program types through the portal and holds the clipboard through
// mutter's own remote desktop, and, hearing the talk key from X applications
// only, tells the user which command to bind instead.
TEST(MutterZorvi, TypesThroughTheRemoteDesktopAndNamesTheCommandToBind)
{
    EXPECT_TRUE(app().logged("typing: keys through portal remote desktop, clipboard through mutter remote desktop"))
        << app().output();
    EXPECT_TRUE(app().logged("hotkey tap: this Wayland desktop lets only X applications' keys be heard"))
        << app().output();
    EXPECT_TRUE(app().logged("zorvi --action=hands-free")) << app().output();
}

class MutterDictation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app().settled()) << app().output();
        restart();
    }

    // The stand-in and the notices counted afresh, as for each try of a step.
    void restart()
    {
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
        m_noticesBefore = app().notices().size();
    }

    std::vector<std::string> notices() { return app().noticesSince(m_noticesBefore); }

    std::string whatHappened() { return app().whatHappened(m_noticesBefore); }

private:
    std::size_t m_noticesBefore {0};
};

// The desktop's key binding runs the command once at each press: the first
// starts a dictation that goes on after it (hands-free), the second ends it,
// and the spoken dictation lands in the native Qt field, with the user's
// clipboard theirs again afterwards. Under a layout without V the paste is
// Shift+Insert, which the field takes as one.
TEST_F(MutterDictation, TheHandsFreeBindingStartsAndEndsADictationTypedIntoANativeField)
{
    const ClipboardClient::Copy users("the user's own copy");
    ASSERT_TRUE(waitUntil([] { return ClipboardClient::readClipboard() == "the user's own copy"; }))
        << "the user's copy did not reach the clipboard: " << ClipboardClient::readClipboard();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    TargetField field(TargetField::Toolkit::qt);
    qputenv("QT_QPA_PLATFORM", platform);
    ASSERT_TRUE(field.focusedAsItSays());
    const Speech::Playing speech;

    std::optional<RunningZorvi::Dictation> dictation;
    std::string transcript;
    int deactivations = 0;
    const auto dictate = [&](std::string& problem) {
        // GNOME's window, shown again after its back end crashed, had the keyboard meanwhile.
        if (!waitUntil([&] { return field.active(); })) {
            problem = "the field did not get the keyboard back; " + whatHappened();
            return false;
        }
        deactivations = field.deactivations();
        restart();
        if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})
            || !waitUntil([] { return app().dictations().size() == 1; })) {
            problem = "no dictation started; " + whatHappened();
            return false;
        }
        settle(1500);
        if (app().receivedTypes() != std::vector<std::string> {"start"}) {
            problem = "the key's press is over, yet still listening hands-free; " + whatHappened();
            return false;
        }
        if (!RunningZorvi::hand({QStringLiteral("--action=hands-free")})) {
            problem = "the second press was not handed over; " + whatHappened();
            return false;
        }
        dictation = app().answered();
        if (!dictation || dictation->answer != "result") {
            problem = "the service gave no result; " + whatHappened();
            return false;
        }
        transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
        if (!field.waitForText(transcript)) {
            problem = "the field holds: " + field.text() + "; " + whatHappened();
            return false;
        }
        return true;
    };
    std::string problem;
    ASSERT_TRUE(GnomeTyping::despiteBackEndCrashes(app(), dictate, problem)) << problem;

    EXPECT_GT(Speech::paragraph().locate(app().audio(dictation->id)).receivedRms, 300)
        << "the speech reached the service";
    EXPECT_TRUE(waitUntil([] { return ClipboardClient::readClipboard() == "the user's own copy"; }))
        << "the clipboard holds: " << ClipboardClient::readClipboard();
    ASSERT_TRUE(app().settled()) << app().output();
    // The field fetches the text from the program through mutter only as it
    // pastes, and answers no read until it has it: the program reads it
    // while serving that fetch, so it sees the text arrive and says nothing.
    EXPECT_TRUE(notices().empty()) << whatHappened();
    EXPECT_EQ(app().dictations().size(), 1U) << whatHappened();
    // The indicator, an X window that no compositor focuses, showed over the
    // field without taking its keyboard.
    EXPECT_EQ(field.deactivations(), deactivations) << "the field lost the keyboard; " << whatHappened();
}

// GNOME's back end ends, and its portal hangs (a stopped process) as the
// program asks again. Each press of the binding is heard while the request
// waits: its notice says that GNOME stopped the typing and is asking again,
// and the second press's comes before the program gives the request up. Once
// the portal answers, GNOME's window comes and typing is allowed again.
TEST_F(MutterDictation, PressesAreHeardWhileAHungPortalIsAskedAgain)
{
    const std::string failedLine = "typing: the desktop did not make a remote desktop session";
    const std::size_t failuresBefore = app().output().size();
    ASSERT_TRUE(PortalDialog::endBackEnd()) << "GNOME's portal back end could not be ended";
    ASSERT_TRUE(waitUntil([] { return !GnomeTyping::typingAllowed(app()); }))
        << "the end of the session went unnoticed; " << app().output();
    ASSERT_TRUE(PortalDialog::ensureBackEnd());
    GnomeTyping::servedByTheRunningBackEnd();
    {
        const PortalDialog::StuckPortal hung;
        ASSERT_TRUE(hung.stuck());
        ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=hands-free")}));
        ASSERT_TRUE(waitUntil([&] { return notices().size() == 1; })) << whatHappened();
        ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=hands-free")}));
        ASSERT_TRUE(waitUntil([&] { return notices().size() == 2; })) << whatHappened();
        EXPECT_EQ(notices(), (std::vector<std::string> {"gnomeTypingStopped", "gnomeTypingStopped"})) << whatHappened();
        EXPECT_EQ(app().output().find(failedLine, failuresBefore), std::string::npos)
            << "the second press was heard only once the request was given up; " << whatHappened();
        EXPECT_TRUE(app().dictations().empty()) << whatHappened();
    }
    std::string problem;
    EXPECT_TRUE(GnomeTyping::despiteBackEndCrashes(
        app(),
        [](std::string& why) {
            if (PortalDialog::allowRemoteInteraction(PortalDialog::restartedShowMs)
                && waitUntil([] { return GnomeTyping::typingAllowed(app()); }))
                return true;
            why = "GNOME's window was not answered again:\n" + PortalDialog::describe();
            return false;
        },
        problem))
        << problem << app().output();
}

} // namespace
} // namespace zorvi::test
