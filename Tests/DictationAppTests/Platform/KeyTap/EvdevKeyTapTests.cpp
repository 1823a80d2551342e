/*
 * Checks the step from kernel input events to the app's own input, the choice of events the relay
 * passes on, and a tap that finds no usable device. The first two are plain functions over
 * input_event values, so no real keyboard is needed. The tap takes its device folder and uinput
 * path as arguments, which lets the last test point both into a temporary folder.
 */
#include "Platform/KeyTap/EvdevKeyTap.h"

#include "Platform/KeyTap/EvdevEvents.h"
#include "Shortcuts/KeyCode.h"

#include <QTemporaryDir>
#include <fstream>
#include <gmock/gmock.h>

namespace zorvi {
namespace {

// The kernel's time of every event here, and the stamp it gives.
constexpr timeval eventTime {.tv_sec = 1700, .tv_usec = 250'000};
// 1700 seconds and 250,000 microseconds as one count: 1700 * 1,000,000 + 250,000.
constexpr std::chrono::microseconds stamp {1'700'250'000};

// For EV_KEY the kernel uses the value 1 for a press, 0 for a release and 2 for autorepeat.
input_event keyEvent(int code, int value)
{
    return {.time = eventTime, .type = EV_KEY, .code = static_cast<std::uint16_t>(code), .value = value};
}

TEST(EvdevEvents, KeysKeepTheirCodesAndMouseButtonsCountFromZeroStampedWithTheKernelsTime)
{
    struct Case {
        input_event event;
        std::optional<TapInput> expected;
    };
    using K = TapInput::Kind;
    // Mouse buttons are numbered by their distance from BTN_LEFT (0x110): BTN_MIDDLE is 0x112 and
    // gives 2, BTN_TASK is 0x117 and gives 7. BTN_JOYSTICK (0x120) and BTN_TOUCH (0x14a) lie
    // beyond the mouse range and give nothing, as do movement and the wheel.
    const std::vector<Case> cases {
        {keyEvent(KEY_RIGHTALT, 1), TapInput {K::key, KeyCode::rightAlt, KeyChange::press, stamp}},
        {keyEvent(KEY_RIGHTALT, 0), TapInput {K::key, KeyCode::rightAlt, KeyChange::release, stamp}},
        {keyEvent(KEY_SPACE, 2), TapInput {K::key, KeyCode::space, KeyChange::repeat, stamp}},
        {keyEvent(KEY_FN, 1), TapInput {K::key, KeyCode::fn, KeyChange::press, stamp}},
        {keyEvent(BTN_LEFT, 1), TapInput {K::button, 0, KeyChange::press, stamp}},
        {keyEvent(BTN_MIDDLE, 1), TapInput {K::button, 2, KeyChange::press, stamp}},
        {keyEvent(BTN_SIDE, 0), TapInput {K::button, 3, KeyChange::release, stamp}},
        {keyEvent(BTN_EXTRA, 1), TapInput {K::button, 4, KeyChange::press, stamp}},
        {keyEvent(BTN_TASK, 1), TapInput {K::button, 7, KeyChange::press, stamp}},
        {keyEvent(BTN_JOYSTICK, 1), std::nullopt},
        {keyEvent(BTN_TOUCH, 1), std::nullopt},
        {keyEvent(KEY_RESERVED, 1), std::nullopt},
        {{.time = {}, .type = EV_REL, .code = REL_X, .value = 1}, std::nullopt},
        {{.time = {}, .type = EV_REL, .code = REL_WHEEL, .value = -1}, std::nullopt},
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(EvdevEvents::inputOf(cases[index].event), cases[index].expected) << "case " << index;
}

TEST(EvdevEvents, TheRelayLeavesOutOnlySwallowedKeysAndButtons)
{
    EXPECT_FALSE(EvdevEvents::passesOn(keyEvent(KEY_SPACE, 1), Swallow::yes));
    EXPECT_FALSE(EvdevEvents::passesOn(keyEvent(BTN_MIDDLE, 0), Swallow::yes));
    EXPECT_TRUE(EvdevEvents::passesOn(keyEvent(KEY_SPACE, 1), Swallow::no));
    // A SYN_REPORT ends each group of events, and readers act on a group only once it arrives, so
    // it must pass even while a key is swallowed.
    EXPECT_TRUE(EvdevEvents::passesOn({.time = {}, .type = EV_SYN, .code = SYN_REPORT, .value = 0}, Swallow::yes));
    EXPECT_TRUE(EvdevEvents::passesOn({.time = {}, .type = EV_MSC, .code = MSC_SCAN, .value = 57}, Swallow::yes));
}

TEST(EvdevKeyTap, WithoutReadableInputDevicesNothingStartsAndNothingIsPermitted)
{
    QTemporaryDir input;
    ASSERT_TRUE(input.isValid());
    // Not a device: libevdev refuses it as the kernel would.
    std::ofstream(input.filePath("event0").toStdString()) << "not a device";
    // No uinput file exists at this path, so the active mode has nothing to write to either.
    EvdevKeyTap tap(input.path().toStdString(), input.filePath("uinput").toStdString());

    // The tap needs a sink to start with; this one does nothing and swallows nothing.
    struct NoSink final : TapSink {
        Swallow handle(const TapInput&) override { return Swallow::no; }
        void activated(ShortcutAction, ShortcutPhase, std::optional<std::chrono::microseconds>) override { }
        void sourceLost() override { }
        void desktopKeysChanged(const DesktopKeys&) override { }
    } sink;
    for (TapMode mode : {TapMode::listenOnly, TapMode::active}) {
        EXPECT_FALSE(tap.permitted(mode));
        EXPECT_FALSE(tap.start(mode, sink));
    }
    // A start that failed must not leave keys or buttons counted as held.
    EXPECT_EQ(tap.held(), HeldInput {});
}

} // namespace
} // namespace zorvi
