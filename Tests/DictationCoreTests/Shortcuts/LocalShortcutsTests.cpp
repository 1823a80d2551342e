/*
 * Checks how the shortcut set is loaded from local defaults, migrated, repaired and written.
 * LocalShortcuts::load uses stored data when it can read it, and otherwise builds a set from the
 * older single-key settings or the factory set and stores that. When no older talk key exists it
 * also leaves a mark, and adoptProfileKeys may then replace the untouched defaults once. The last
 * tests cover the JSON form of a set and the stored tap mode.
 */
#include "Chords.h"
#include "Shortcuts/LocalShortcuts.h"
#include "Shortcuts/TapMode.h"
#include "Support/Json.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;

// Each test gets its own in-memory store. The helpers write and read below the loader, so a test
// can tell what was stored from what load returned.
class StoredShortcuts : public testing::Test {
protected:
    InMemoryDefaults defaults;

    // Stores bytes, not a string, because the loader takes only data under this key. A string
    // there counts as unreadable.
    void store(std::string_view text) { defaults.set(LocalShortcuts::key, bytesOf(text)); }
    std::optional<Json> stored() const
    {
        const std::optional<Bytes> data = defaults.data(LocalShortcuts::key);
        return data ? parseJson(textOf(*data)) : std::nullopt;
    }
    // A mark that was never written reads the same as one that was cleared.
    bool awaiting() const { return defaults.boolean(LocalShortcuts::awaitingProfileKey).value_or(false); }
};

struct LegacyCase {
    std::optional<std::string> hotkey;
    std::optional<std::string> commandKey;
    std::vector<KeyChord> talk;
    std::vector<KeyChord> handsFree;
    std::vector<KeyChord> command;
};

TEST_F(StoredShortcuts, AFirstLaunchMigratesTheLegacyKeysAndStoresThem)
{
    // With right-control and right-option, talk is right Control, command is right Alt and
    // hands-free is both together. When both settings name the same key, talk keeps it and command
    // gets none. The talk setting "off" still gives right Alt, so there is no set without a talk
    // key here.
    const std::vector<LegacyCase> cases {
        {"right-control", "right-option", {chord({M::rightControl})}, {chord({M::rightControl, M::rightAlt})},
            {chord({M::rightAlt})}},
        {"right-command", std::nullopt, {chord({M::rightSuper})}, {}, {}},
        {"right-option", "right-option", {chord({M::rightAlt})}, {chord({M::rightAlt, M::rightControl})}, {}},
        {"off", "right-command", {chord({M::rightAlt})}, {chord({M::rightAlt, M::rightControl})},
            {chord({M::rightSuper})}},
    };
    for (const LegacyCase& legacy : cases) {
        // Needed for each case: load would otherwise return the set that the pass before it stored
        // and not look at the older keys.
        defaults.removeAll();
        defaults.set(LocalShortcuts::legacyHotkeyKey, *legacy.hotkey);
        if (legacy.commandKey)
            defaults.set(LocalShortcuts::legacyCommandKeyKey, *legacy.commandKey);
        const ShortcutSet set = LocalShortcuts::load(defaults);
        EXPECT_EQ(set.chords(A::pushToTalk), legacy.talk) << *legacy.hotkey;
        EXPECT_EQ(set.chords(A::handsFree), legacy.handsFree) << *legacy.hotkey;
        EXPECT_EQ(set.chords(A::command), legacy.command) << *legacy.hotkey;
        EXPECT_EQ(set.chords(A::pasteLast), ShortcutSet::defaults().chords(A::pasteLast));
        EXPECT_EQ(stored(), Json(set.toJson())) << "stored at once";
        EXPECT_FALSE(awaiting());
        EXPECT_EQ(LocalShortcuts::adoptProfileKeys("right-control", "off", defaults), std::nullopt)
            << "a legacy hotkey wins over later profiles";
    }
}

TEST_F(StoredShortcuts, WithoutALegacyHotkeyTheDefaultsAwaitTheProfileOnce)
{
    EXPECT_EQ(LocalShortcuts::load(defaults), ShortcutSet::defaults());
    EXPECT_TRUE(awaiting());
    // No set is returned because the profile's keys give the defaults that are already stored, but
    // the one chance is used up.
    EXPECT_EQ(LocalShortcuts::adoptProfileKeys("right-option", "off", defaults), std::nullopt) << "same as defaults";
    EXPECT_FALSE(awaiting()) << "cleared all the same";

    defaults.removeAll();
    // Wiping the store removed the mark too, so this load has to set it again before a profile can
    // be adopted.
    LocalShortcuts::load(defaults);
    const std::optional<ShortcutSet> adopted
        = LocalShortcuts::adoptProfileKeys("right-control", "right-command", defaults);
    ASSERT_TRUE(adopted.has_value());
    EXPECT_EQ(*adopted, LocalShortcuts::migrated("right-control", "right-command"));
    EXPECT_EQ(LocalShortcuts::load(defaults), *adopted);
    // The mark is gone after the first adoption, so a second profile with other keys changes
    // nothing.
    EXPECT_EQ(LocalShortcuts::adoptProfileKeys("right-command", "off", defaults), std::nullopt);
}

TEST_F(StoredShortcuts, AChangedLocalSetIsNeverReplacedByTheProfile)
{
    defaults.set(LocalShortcuts::legacyCommandKeyKey, "right-command");
    const ShortcutSet local = LocalShortcuts::load(defaults);
    EXPECT_TRUE(awaiting()) << "the command key alone does not settle the talk key";
    EXPECT_EQ(local.chords(A::command), std::vector {chord({M::rightSuper})});
    // The mark is set, but the older command key made the local set differ from the defaults, and
    // a set that differs is kept.
    EXPECT_EQ(LocalShortcuts::adoptProfileKeys("right-control", "off", defaults), std::nullopt);
    EXPECT_FALSE(awaiting());
    EXPECT_EQ(LocalShortcuts::load(defaults), local);

    defaults.removeAll();
    LocalShortcuts::load(defaults);
    ShortcutSet chosen = ShortcutSet::defaults();
    chosen.bindings[A::command] = {chord({M::rightShift})};
    // Saving the user's own choice clears the mark at once, so a profile that arrives later finds
    // nothing to settle.
    LocalShortcuts::saveChosen(chosen, defaults);
    EXPECT_FALSE(awaiting());
    EXPECT_EQ(LocalShortcuts::adoptProfileKeys("right-control", "off", defaults), std::nullopt);
    EXPECT_EQ(LocalShortcuts::load(defaults), chosen);
}

// The factory hands-free chord changed from Right Alt + Space; a set stored
// before (or chosen so) stays as it is, and one that lacks the action gets
// today's chord.
TEST_F(StoredShortcuts, AStoredHandsFreeChordIsKeptAndAMissingOneTakesTodaysDefault)
{
    ShortcutSet earlier = ShortcutSet::defaults();
    earlier.bindings[A::handsFree] = {chord({M::rightAlt}, KeyCode::space)};
    store(dumpJson(earlier.toJson()));
    EXPECT_EQ(LocalShortcuts::load(defaults), earlier);

    Json withoutHandsFree = earlier.toJson();
    // Takes the action out altogether. Only a missing entry gets the default; an empty list would
    // mean that the user wants no chord.
    withoutHandsFree["bindings"].erase("handsFree");
    store(dumpJson(withoutHandsFree));
    EXPECT_EQ(LocalShortcuts::load(defaults).chords(A::handsFree), std::vector {chord({M::rightAlt, M::rightControl})});
}

TEST_F(StoredShortcuts, ReadableDataIsRepairedInMemoryOnly)
{
    // Left Alt alone is dropped from the talk list and right Alt stays. Cancel is not a list, so
    // it takes its default. The copy chord with an unknown modifier goes as a whole, and the
    // second one remains. The customTransform and launch entries are ignored, since custom chords
    // have a place of their own.
    const std::string text
        = R"({"bindings": {"pushToTalk": [{"modifiers": ["leftOption"]}, {"modifiers": ["rightOption"]}],
        "cancel": 5, "copyLast": [{"modifiers": ["leftShift", "thumb"], "keyCode": 30}, {"modifiers": ["rightShift"], "keyCode": 30}],
        "customTransform": [{"modifiers": ["rightShift"], "keyCode": 44}], "launch": []}})";
    store(text);
    const ShortcutSet set = LocalShortcuts::load(defaults);
    ShortcutSet expected = ShortcutSet::defaults();
    expected.bindings[A::copyLast] = {chord({M::rightShift}, keyA)};
    EXPECT_EQ(set, expected);
    // The stored text must stay byte for byte the same, so entries this program cannot read are
    // not lost by loading.
    EXPECT_EQ(textOf(*defaults.data(LocalShortcuts::key)), text) << "not written back";
}

TEST_F(StoredShortcuts, ListsAreCutToTheirCapacity)
{
    ShortcutSet set;
    // Six chords are stored and the first four are kept, so the last one left is digit 4. Cancel
    // has room for one and keeps plain Escape.
    for (int key : {KeyCode::digit1, KeyCode::digit2, KeyCode::digit3, KeyCode::digit4, KeyCode::digit5, keyA})
        set.bindings[A::transform1].push_back(chord({M::rightShift}, key));
    set.bindings[A::cancel] = {chord({}, KeyCode::escape), chord({M::leftControl}, KeyCode::escape)};
    store(dumpJson(set.toJson()));
    const ShortcutSet loaded = LocalShortcuts::load(defaults);
    EXPECT_EQ(loaded.chords(A::transform1).size(), 4u);
    EXPECT_EQ(loaded.chords(A::transform1).back(), chord({M::rightShift}, KeyCode::digit4));
    EXPECT_EQ(loaded.chords(A::cancel), std::vector {chord({}, KeyCode::escape)});
}

TEST_F(StoredShortcuts, UnreadableDataIsReplacedByTheDefaultsAndWritten)
{
    // These cannot be repaired, because there is no object under "bindings" to start from. Unlike
    // a repair, the defaults are written back, and no profile is awaited.
    for (std::string_view text : {R"({"custom": {}})", "not json", R"({"bindings": []})", R"([1])", ""}) {
        store(text);
        EXPECT_EQ(LocalShortcuts::load(defaults), ShortcutSet::defaults()) << text;
        EXPECT_EQ(stored(), Json(ShortcutSet::defaults().toJson())) << text;
        EXPECT_FALSE(awaiting());
    }
    defaults.set(LocalShortcuts::key, "a string, not data");
    EXPECT_EQ(LocalShortcuts::load(defaults), ShortcutSet::defaults());
    EXPECT_EQ(stored(), Json(ShortcutSet::defaults().toJson()));
}

TEST_F(StoredShortcuts, CustomBindingsSurviveAndUnreadableOnesAreDropped)
{
    // Each bad entry falls alone: t2 has its key code as text, t3 a fractional mouse button, and
    // t4 nothing but Caps Lock. The empty bindings object is enough to make the data readable.
    store(R"({"bindings": {}, "custom": {"t1": {"modifiers": ["rightShift"], "keyCode": 44},
        "t2": {"modifiers": ["rightShift"], "keyCode": "44"}, "t3": {"keyCode": 2, "mouseButton": 4.5},
        "t4": {"modifiers": ["capsLock"]}}})");
    EXPECT_EQ(LocalShortcuts::load(defaults).custom,
        (std::map<std::string, KeyChord> {{"t1", chord({M::rightShift}, keyZ)}}));
    // A list where an object is expected gives no custom chords, and the rest still loads.
    store(R"({"bindings": {}, "custom": [1]})");
    EXPECT_TRUE(LocalShortcuts::load(defaults).custom.empty());
}

TEST(ShortcutSetJson, WritesEveryActionWithModifiersInCapOrder)
{
    ShortcutSet set = ShortcutSet::defaults();
    // An action without an entry is still written, as an empty list, so that reading it back does
    // not bring its default chord in.
    set.bindings.erase(A::viewChanges);
    set.custom["t1"] = chord({M::rightSuper, M::leftShift}, std::nullopt, 4);
    const OrderedJson json = set.toJson();
    // The eight single actions and the five numbered transforms. The custom transform action is
    // left out, as its chords are written under "custom".
    EXPECT_EQ(json["bindings"].size(), 13u);
    EXPECT_EQ(json["bindings"]["viewChanges"], OrderedJson::array());
    EXPECT_EQ(json["bindings"]["pushToTalk"], OrderedJson::parse(R"([{"modifiers": ["rightOption"]}])"));
    EXPECT_EQ(json["bindings"]["cancel"], OrderedJson::parse(R"([{"modifiers": [], "keyCode": 1}])"));
    EXPECT_EQ(
        json["custom"]["t1"], OrderedJson::parse(R"({"modifiers": ["leftShift", "rightCommand"], "mouseButton": 4})"));

    const std::optional<ShortcutSet> back = ShortcutSet::fromJson(Json::parse(dumpJson(json)));
    ASSERT_TRUE(back.has_value());
    // The erased action comes back as present but empty, so the expected set needs the same entry
    // before the two are compared.
    set.bindings[A::viewChanges] = {};
    EXPECT_EQ(*back, set);
}

TEST(TapModes, OnlyATrueBooleanMakesTheTapActive)
{
    InMemoryDefaults defaults;
    EXPECT_EQ(TapModes::stored(defaults), TapMode::listenOnly);
    // The number 1 must not pass for true; anything but a stored true boolean leaves the tap
    // listening only.
    defaults.set(TapModes::key, 1);
    EXPECT_EQ(TapModes::stored(defaults), TapMode::listenOnly);
    defaults.set(TapModes::key, true);
    EXPECT_EQ(TapModes::stored(defaults), TapMode::active);
}

} // namespace
} // namespace zorvi
