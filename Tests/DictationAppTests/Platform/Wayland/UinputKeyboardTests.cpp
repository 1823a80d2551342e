/*
 * Checks which kernel key events a symbol turns into, without a real uinput device. Layouts are
 * compiled by xkbcommon and handed to WaylandKeymap as text. The static stroke function is then
 * compared event by event or as signed key codes, and keyboard objects are built on paths that
 * cannot work, to test what they report when no device can be made.
 */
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

// Goes through the text form because that is what WaylandKeymap parses. The result is empty if the
// machine's XKB files cannot compile the layout, so callers assert on it before use.
std::optional<WaylandKeymap> layout(const char* name, const char* variant = nullptr)
{
    // Ignores the XKB default variables of the environment, so the machine's own settings cannot
    // change the layout under test.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    const xkb_rule_names names {"evdev", "pc105", name, variant, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return std::nullopt;
    // xkbcommon allocates this text with malloc and leaves it to the caller, hence free as the
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return WaylandKeymap::parse(text.get());
}

// The keys of a stroke, in order: +code down, -code up.
std::vector<int> keysOf(const std::vector<Event>& events)
{
    // Reports are dropped, which keeps the layout cases short; ctrl+v becomes 29, 47, -47, -29.
    std::vector<int> keys;
    for (const Event& event : events)
        if (event.type == EV_KEY)
            keys.push_back(event.value != 0 ? event.code : -event.code);
    return keys;
}

TEST(UinputKeyboardStroke, EachStepOfAChordIsReportedToTheKernel)
{
    // Each key change is followed by its own report, so the modifier is seen as down before the
    // letter is pressed and as held until it is released.
    const Event report {EV_SYN, SYN_REPORT, 0};
    EXPECT_EQ(UinputKeyboard::stroke(nullptr, XKB_KEY_v, {Modifier::leftControl}),
        (std::vector<Event> {{EV_KEY, KEY_LEFTCTRL, 1}, report, {EV_KEY, KEY_V, 1}, report, {EV_KEY, KEY_V, 0}, report,
            {EV_KEY, KEY_LEFTCTRL, 0}, report}));
    EXPECT_EQ(UinputKeyboard::stroke(nullptr, XKB_KEY_Return, {}),
        (std::vector<Event> {{EV_KEY, KEY_ENTER, 1}, report, {EV_KEY, KEY_ENTER, 0}, report}));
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
        // Empty means that no stroke can be made at all, which differs from a stroke without keys.
        std::optional<std::vector<int>> expected;
    };
    // The symbol is looked up in the layout first and among a few US keys second. That second step
    // covers v and BackSpace but not the letter a, so a without a layout gives nothing.
    const std::vector<Case> cases {
        {"ctrl+v on us", &*us, XKB_KEY_v, {Modifier::leftControl},
            std::vector {KEY_LEFTCTRL, KEY_V, -KEY_V, -KEY_LEFTCTRL}},
        {"dvorak has v on the full stop's key", &*dvorak, XKB_KEY_v, {Modifier::leftControl},
            std::vector {KEY_LEFTCTRL, KEY_DOT, -KEY_DOT, -KEY_LEFTCTRL}},
        {"fr: ctrl+shift+v", &*fr, XKB_KEY_v, {Modifier::leftControl, Modifier::leftShift},
            std::vector {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_V, -KEY_V, -KEY_LEFTSHIFT, -KEY_LEFTCTRL}},
        {"a capital holds shift", &*us, XKB_KEY_V, {}, std::vector {KEY_LEFTSHIFT, KEY_V, -KEY_V, -KEY_LEFTSHIFT}},
        {"shift asked and needed is held once", &*us, XKB_KEY_V, {Modifier::leftShift},
            std::vector {KEY_LEFTSHIFT, KEY_V, -KEY_V, -KEY_LEFTSHIFT}},
        {"fr: the at sign is AltGr+0", &*fr, XKB_KEY_at, {}, std::vector {KEY_RIGHTALT, KEY_0, -KEY_0, -KEY_RIGHTALT}},
        {"ara lacks v: the US key", &*ara, XKB_KEY_v, {Modifier::leftControl},
            std::vector {KEY_LEFTCTRL, KEY_V, -KEY_V, -KEY_LEFTCTRL}},
        {"no layout known: the US key", nullptr, XKB_KEY_BackSpace, {}, std::vector {KEY_BACKSPACE, -KEY_BACKSPACE}},
        {"no key anywhere", &*us, XKB_KEY_Arabic_alef, {}, std::nullopt},
        {"no layout and no US key", nullptr, XKB_KEY_a, {}, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto stroke = UinputKeyboard::stroke(test.keymap, test.keysym, test.modifiers);
        EXPECT_EQ(stroke ? std::optional(keysOf(*stroke)) : std::nullopt, test.expected) << test.name;
    }
}

// Applications read our keys in the user's layout: a symbol it has no key for
// does not reach them, so a paste goes by a key every layout has.
TEST(UinputKeyboardStroke, ASymbolTheLayoutLacksDoesNotReachApplications)
{
    const auto us = layout("us");
    const auto ara = layout("ara");
    ASSERT_TRUE(us && ara);
    const auto injected = std::make_shared<InjectedKeys>();
    // The keyboard asks for the layout through a lambda that reads this pointer, so reassigning it
    // acts like the user switching layouts while the keyboard object stays the same.
    const WaylandKeymap* current = &*us;
    UinputKeyboard keyboard(
        injected, [&] { return current; }, "/nonexistent/uinput");
    EXPECT_TRUE(keyboard.reaches(XKB_KEY_v));
    current = &*ara;
    // A stroke for v would still be made here, by the US key, but applications would read that key
    // as an Arabic symbol. Insert is in both layouts and gets through.
    EXPECT_FALSE(keyboard.reaches(XKB_KEY_v));
    EXPECT_TRUE(keyboard.reaches(XKB_KEY_Insert));
    EXPECT_TRUE(keyboard.reaches(XKB_KEY_Arabic_alef));
    current = nullptr;
    EXPECT_TRUE(keyboard.reaches(XKB_KEY_v)) << "no layout known: as a US keyboard";
}

TEST(UinputKeyboardDevice, SaysWhyThereIsNoKeyboardAndSendsNothing)
{
    QTemporaryDir folder;
    const std::filesystem::path missing = folder.filePath(QStringLiteral("uinput")).toStdString();
    const std::filesystem::path plain = folder.filePath(QStringLiteral("plain")).toStdString();
    // Creates an empty regular file, which can be opened but does not accept uinput requests.
    std::ofstream(plain) << "";
    const auto injected = std::make_shared<InjectedKeys>();

    UinputKeyboard none(injected, {}, missing);
    EXPECT_FALSE(none.available());
    EXPECT_EQ(none.problem(), missing.string() + " does not exist (the uinput module is not loaded)");
    EXPECT_FALSE(none.pressSymbol(XKB_KEY_v, {Modifier::leftControl}));

    // A file that is no uinput device refuses to make one.
    UinputKeyboard notADevice(injected, {}, plain);
    EXPECT_FALSE(notADevice.available());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the reason after the colon is left open.
    EXPECT_EQ(notADevice.problem().rfind(plain.string() + " refused a keyboard: ", 0), 0u) << notADevice.problem();
    // Both keyboards share this record, so one check covers the failed press above and the refused
    // device.
    EXPECT_FALSE(injected->consume(KEY_V, KeyChange::press)) << "nothing was recorded as sent";
}

} // namespace
} // namespace zorvi
