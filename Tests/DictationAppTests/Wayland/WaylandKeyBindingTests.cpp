#include "AppTestSupport/EventLoop.h"
#include "KeeperKeyboard.h"

#include "KeyTap/HeldInput.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Launch/CommandLine.h"
#include "Shell/SingleInstance.h"
#include "Twins/ScriptedKeyTap.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zorvi::test {
namespace {

// evdev codes of the keys the bindings below use.
constexpr int menuKey = 127;
constexpr int leftShift = 42;

using A = ShortcutAction;
using P = ShortcutPhase;

// The lines the README gives sway users, with this build's program.
std::vector<std::string> swayBindings()
{
    const std::string zorvi = ZORVI_EXECUTABLE;
    return {
        "bindsym --no-repeat Menu exec " + zorvi + " --action=talk-down",
        "bindsym --release Menu exec " + zorvi + " --action=talk-up",
        "bindsym --no-repeat Shift+Menu exec " + zorvi + " --action=hands-free",
    };
}

bool swaymsg(const std::string& command)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), {QString::fromStdString(command)});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// The running application's end of a later start: its single instance, and
// the talk actions handed to it going to its hotkey monitor as the shell
// sends them, over a key tap that sees no key held (XWayland's, say).
class SwayKeyBinding : public testing::Test {
protected:
    SwayKeyBinding()
    {
        tap.setHeld(HeldInput {});
        monitor.setCallbacks({.onHits
            = [this](const std::vector<ShortcutHit>& reported, const std::set<Modifier>&) { append(hits, reported); }});
        instance.onArguments = [this](const std::vector<std::string>& arguments) {
            const CommandLine::Request request = CommandLine::request(arguments);
            if (const auto* action = std::get_if<CommandLine::DesktopAction>(&request))
                for (const ShortcutHit& hit : CommandLine::talkHits(action->name))
                    monitor.activated(hit.action, hit.phase, std::nullopt);
        };
    }

    static void append(std::vector<ShortcutHit>& to, const std::vector<ShortcutHit>& more)
    {
        to.insert(to.end(), more.begin(), more.end());
    }

    // Each binding runs two new processes (the compositor's shell, then
    // ours), which a loaded machine kept off the processor for more than a
    // minute: three minutes at most.
    bool hitsReach(std::size_t count)
    {
        return waitUntil([&] { return hits.size() >= count; }, 180000);
    }

    ScriptedKeyTap tap;
    HotkeyMonitor monitor {tap, std::make_shared<InjectedKeys>(), [](std::function<void()> work) {
                               QMetaObject::invokeMethod(
                                   QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
                           }};
    app::SingleInstance instance;
    std::vector<ShortcutHit> hits;
};

TEST_F(SwayKeyBinding, TheBoundKeyHeldTalksOnceUntilItsReleaseAndWithShiftGoesHandsFree)
{
    KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    ASSERT_EQ(instance.claim({"zorvi"}), app::SingleInstance::Role::primary);
    for (const std::string& line : swayBindings())
        ASSERT_TRUE(swaymsg(line)) << line;

    ASSERT_TRUE(keyboard.press(menuKey));
    ASSERT_TRUE(hitsReach(1));
    // Held past the compositor's repeat delay: still the one press.
    settle(1500);
    EXPECT_TRUE(monitor.isHeld(A::pushToTalk)) << "the tap sees no key, the binding's press holds";
    ASSERT_TRUE(keyboard.release(menuKey));
    ASSERT_TRUE(hitsReach(2));
    EXPECT_FALSE(monitor.isHeld(A::pushToTalk));

    ASSERT_TRUE(keyboard.press(leftShift));
    ASSERT_TRUE(keyboard.press(menuKey));
    ASSERT_TRUE(keyboard.release(menuKey));
    ASSERT_TRUE(keyboard.release(leftShift));
    ASSERT_TRUE(hitsReach(4));
    settle(1000);
    EXPECT_EQ(hits,
        (std::vector {ShortcutHit {A::pushToTalk, P::down}, ShortcutHit {A::pushToTalk, P::up},
            ShortcutHit {A::handsFree, P::down}, ShortcutHit {A::handsFree, P::up}}));
    // The keyboard leaves cleanly: under a leak checker, anything it kept
    // past its connection would end it with a failing status.
    EXPECT_TRUE(keyboard.finish());
}

} // namespace
} // namespace zorvi::test
