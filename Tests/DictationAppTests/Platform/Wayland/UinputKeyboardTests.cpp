#include "Platform/Wayland/UinputKeyboard.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/WaylandKeymap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <fstream>
#include <memory>

namespace zorvi {
namespace {

using Event = UinputKeyboard::Event;

std::optional<WaylandKeymap> layout(const char* name, const char* variant = nullptr)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    const xkb_rule_names names {"evdev", "pc105", name, variant, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return WaylandKeymap::parse(text.get());
}

// One stroke of `key` with `held` down around it, as the kernel takes it.
std::vector<Event> strokeOf(std::uint16_t key, std::vector<std::uint16_t> held = {})
{
    const Event report {EV_SYN, SYN_REPORT, 0};
    std::vector<Event> events;
    for (const std::uint16_t code : held)
        events.push_back({EV_KEY, code, 1});
    if (!held.empty())
        events.push_back(report);
    events.insert(events.end(), {{EV_KEY, key, 1}, report, {EV_KEY, key, 0}, report});
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        events.push_back({EV_KEY, *code, 0});
    if (!held.empty())
        events.push_back(report);
    return events;
}

// The kernel keyboard's keys go through the compositor's layout: each symbol
// by the key that gives it there, its level keys held with the user's.
TEST(UinputKeyboardStroke, PressesTheKeyThatGivesTheSymbolInTheUsersLayout)
{
    const auto us = layout("us");
    const auto dvorak = layout("us", "dvorak");
    const auto fr = layout("fr");
    const auto ara = layout("ara");
    ASSERT_TRUE(us && dvorak && fr && ara);
    struct Case {
        const char* name;
        const WaylandKeymap* keymap;
        std::uint32_t keysym;
        std::set<Modifier> modifiers;
        std::optional<std::vector<Event>> expected;
    };
    const std::vector<Case> cases {
        {"ctrl+v on us", &*us, XKB_KEY_v, {Modifier::leftControl}, strokeOf(KEY_V, {KEY_LEFTCTRL})},
        {"dvorak has v on the full stop's key", &*dvorak, XKB_KEY_v, {Modifier::leftControl},
            strokeOf(KEY_DOT, {KEY_LEFTCTRL})},
        {"fr: ctrl+shift+v", &*fr, XKB_KEY_v, {Modifier::leftControl, Modifier::leftShift},
            strokeOf(KEY_V, {KEY_LEFTCTRL, KEY_LEFTSHIFT})},
        {"a capital holds shift", &*us, XKB_KEY_V, {}, strokeOf(KEY_V, {KEY_LEFTSHIFT})},
        {"shift asked and needed is held once", &*us, XKB_KEY_V, {Modifier::leftShift},
            strokeOf(KEY_V, {KEY_LEFTSHIFT})},
        {"fr: the euro sign is AltGr+E", &*fr, XKB_KEY_EuroSign, {}, strokeOf(KEY_E, {KEY_RIGHTALT})},
        {"ara lacks v: the US key", &*ara, XKB_KEY_v, {Modifier::leftControl}, strokeOf(KEY_V, {KEY_LEFTCTRL})},
        {"no layout known: the US key", nullptr, XKB_KEY_Return, {}, strokeOf(KEY_ENTER)},
        {"no key anywhere", &*us, XKB_KEY_Arabic_alef, {}, std::nullopt},
        {"no layout and no US key", nullptr, XKB_KEY_a, {}, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(UinputKeyboard::stroke(test.keymap, test.keysym, test.modifiers), test.expected) << test.name;
}

TEST(UinputKeyboardDevice, SaysWhyThereIsNoKeyboardAndSendsNothing)
{
    QTemporaryDir folder;
    const std::filesystem::path missing = folder.filePath(QStringLiteral("uinput")).toStdString();
    const std::filesystem::path plain = folder.filePath(QStringLiteral("plain")).toStdString();
    std::ofstream(plain) << "";
    const auto injected = std::make_shared<InjectedKeys>();

    UinputKeyboard none(injected, {}, missing);
    EXPECT_FALSE(none.available());
    EXPECT_EQ(none.problem(), missing.string() + " does not exist (the uinput module is not loaded)");
    EXPECT_FALSE(none.pressSymbol(XKB_KEY_v, {Modifier::leftControl}));

    // A file that is no uinput device refuses to make one.
    UinputKeyboard notADevice(injected, {}, plain);
    EXPECT_FALSE(notADevice.available());
    EXPECT_EQ(notADevice.problem().rfind(plain.string() + " refused a keyboard: ", 0), 0u) << notADevice.problem();
    EXPECT_FALSE(injected->consume(KEY_V, KeyChange::press)) << "nothing was recorded as sent";
}

} // namespace
} // namespace zorvi
