#include "Platform/Wayland/WaylandKeymap.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {
namespace {

// A layout as a compositor sends it: compiled from the machine's XKB files
// and written out whole.
std::string compositorKeymap(const char* layout, const char* variant = nullptr)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    const xkb_rule_names names {"evdev", "pc105", layout, variant, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return {};
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return text.get();
}

// Linux input key codes.
constexpr std::uint32_t keyV = 47;
constexpr std::uint32_t keyDot = 52;

struct Case {
    const char* layout;
    const char* variant;
    std::uint32_t keysym;
    std::optional<WaylandKeymap::Stroke> expected;
};

class KeymapFind : public testing::TestWithParam<Case> { };

TEST_P(KeymapFind, FindsTheKeyThatGivesTheSymbolInThatLayout)
{
    const auto keymap = WaylandKeymap::parse(compositorKeymap(GetParam().layout, GetParam().variant));
    ASSERT_TRUE(keymap);
    const std::uint32_t shift = keymap->modifierMask("Shift");
    auto expected = GetParam().expected;
    if (expected && expected->levelModifiers != 0)
        expected->levelModifiers = shift;
    EXPECT_EQ(keymap->find(GetParam().keysym), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeymapFind,
    testing::Values(Case {"us", nullptr, XKB_KEY_v, WaylandKeymap::Stroke {keyV, 0, 0}},
        // Dvorak has V where a US keyboard has the full stop.
        Case {"us", "dvorak", XKB_KEY_v, WaylandKeymap::Stroke {keyDot, 0, 0}},
        // A capital is the shifted level of the same key.
        Case {"us", nullptr, XKB_KEY_V, WaylandKeymap::Stroke {keyV, 0, 1}},
        Case {"ara", nullptr, XKB_KEY_v, std::nullopt},
        // In a second layout of the keymap when the first lacks it.
        Case {"ru,us", nullptr, XKB_KEY_v, WaylandKeymap::Stroke {keyV, 1, 0}}));

TEST(WaylandKeymap, ASpareKeyGivesAMissingSymbolAndKeepsTheLayout)
{
    const auto arabic = WaylandKeymap::parse(compositorKeymap("ara"));
    ASSERT_TRUE(arabic);
    const auto alef = arabic->find(XKB_KEY_Arabic_alef);
    ASSERT_TRUE(alef);

    const auto spare = arabic->withSpareKey(XKB_KEY_v);
    ASSERT_TRUE(spare);
    const auto v = spare->find(XKB_KEY_v);
    ASSERT_TRUE(v);
    // A key code X clients under XWayland know too.
    EXPECT_LE(v->evdevKeyCode + 8, 255U);
    EXPECT_EQ(arabic->find(XKB_KEY_v), std::nullopt) << "the original is left as it was";
    EXPECT_EQ(spare->find(XKB_KEY_V), (WaylandKeymap::Stroke {v->evdevKeyCode, 0, spare->modifierMask("Shift")}));
    EXPECT_EQ(spare->find(XKB_KEY_Arabic_alef), alef);
    EXPECT_NE(spare->modifierMask("Control"), 0U);
}

TEST(WaylandKeymap, RefusesWhatIsNoCompleteKeymap)
{
    const std::string us = compositorKeymap("us");
    ASSERT_TRUE(WaylandKeymap::parse(us));
    // The terminating zero the protocol sends is no part of the text.
    EXPECT_TRUE(WaylandKeymap::parse(us + std::string(1, '\0') + "trailing"));
    EXPECT_FALSE(WaylandKeymap::parse(""));
    // An empty element in a key's symbol list crashes the library's reader.
    std::string emptyElement = us;
    const auto symbols = emptyElement.find("{\t[");
    ASSERT_NE(symbols, std::string::npos);
    emptyElement.insert(symbols + 2, ",");
    EXPECT_FALSE(WaylandKeymap::parse(emptyElement));
    EXPECT_FALSE(WaylandKeymap::parse(us.substr(0, us.size() / 2)));
    EXPECT_FALSE(WaylandKeymap::parse(std::string(WaylandKeymap::maxTextSize + 1, ' ')));
    // A compositor's keymap is whole: nothing is read from the machine's XKB files.
    EXPECT_FALSE(WaylandKeymap::parse("xkb_keymap { xkb_keycodes { include \"evdev\" }; xkb_types { include "
                                      "\"complete\" }; xkb_compat { include \"complete\" }; xkb_symbols { include "
                                      "\"pc+us\" }; };"));
}

} // namespace
} // namespace zorvi
