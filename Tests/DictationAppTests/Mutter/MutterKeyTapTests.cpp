#include "AppTestSupport/EventLoop.h"
#include "KeyTap/TapSink.h"
#include "Onboarding/PermissionSetup.h"
#include "Platform/Wayland/WaylandKeyTap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace zorvi::test {
namespace {

struct CountingSink final : TapSink {
    Swallow handle(const TapInput&) override
    {
        ++inputs;
        return Swallow::no;
    }
    void activated(ShortcutAction, ShortcutPhase, std::optional<std::chrono::microseconds>) override { ++activations; }
    void sourceLost() override { ++lost; }
    void desktopKeysChanged(const DesktopKeys&) override { }

    std::atomic<int> inputs {0};
    std::atomic<int> activations {0};
    std::atomic<int> lost {0};
};

// A user in the input group may read the keyboards themselves.
bool keyboardsReadable()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error)) {
        if (!entry.path().filename().string().starts_with("event"))
            continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

// GNOME 43's portal has no global shortcuts and the input devices are not
// ours to read: the talk key is heard through XWayland, from X applications
// only, and the permissions window and the log say so (they go by this name)
// rather than the tap failing without a word. (Where the test's user may
// read the keyboards, they come first.) The portal is asked without holding
// the start: its refusal ends that source, and the start that follows, as
// the application makes it, falls back.
TEST(MutterKeyTap, WithoutGlobalShortcutsTheTalkKeyFallsBackToXApplicationsAndSaysSo)
{
    WaylandKeyTap tap(Lang::en);
    CountingSink sink;
    ASSERT_TRUE(tap.permitted(TapMode::listenOnly));
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    if (tap.name() == "portal") {
        ASSERT_TRUE(waitUntil([&] { return sink.lost > 0; })) << "the portal never answered";
        tap.stop();
        ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    }
    if (keyboardsReadable()) {
        EXPECT_EQ(tap.name(), "evdev");
    } else {
        EXPECT_EQ(tap.name(), "xwayland");
        EXPECT_EQ(PermissionSetup::keySource(tap.name()), KeySource::xClientsOnly);
    }
    tap.stop();
}

} // namespace
} // namespace zorvi::test
