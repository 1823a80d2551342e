/*
 * Checks how a microphone is chosen from the devices present, and how the settings behind that
 * choice are edited, stored and shown. MicRanking::pick works from the device list, the ranked
 * names and an optional chosen name. The picker options and the ranking rows are built from the
 * same devices and settings, and the store keeps those settings in an in-memory defaults object.
 * Ranking and choice hold names and not ids, which is why devices sharing a name appear in several
 * tests.
 */
#include "Audio/MicDevice.h"
#include "Audio/MicPickerOptions.h"
#include "Audio/MicRanking.h"
#include "Audio/MicRankingRow.h"
#include "Audio/MicSettings.h"
#include "Microphone/MicEvent.h"
#include "Microphone/UserDefaultsMicSettings.h"
#include "TestSupport/Mics.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::mic;
// Like the two helpers after it, sets a single flag, so a case differs from a plain device in one
// respect.
MicDevice builtIn(std::string name)
{
    MicDevice device = mic(std::move(name));
    device.isBuiltIn = true;
    return device;
}
MicDevice systemDefault(std::string name)
{
    MicDevice device = mic(std::move(name));
    device.isSystemDefault = true;
    return device;
}
MicDevice osVirtual(std::string name)
{
    MicDevice device = mic(std::move(name));
    device.osVirtual = true;
    return device;
}

// Gives the picked name, or nothing if no device qualifies. A name cannot tell namesakes apart, so
// the id is checked separately where that matters.
std::optional<std::string> pickedName(const std::vector<MicDevice>& devices, std::vector<std::string> order,
    std::optional<std::string> chosen = std::nullopt)
{
    const auto picked = MicRanking {std::move(order)}.pick(devices, chosen);
    return picked ? std::optional(picked->name) : std::nullopt;
}

TEST(MicRanking, PicksTheChosenThenTheRankedThenBuiltInThenDefault)
{
    // A closed lid makes the built-in microphone unusable, though it stays in the list.
    const MicDevice lidClosedBuiltIn = MicDevice::applyingLid(true, {builtIn("Built-in")}).front();
    const MicDevice unusableUsb = [] {
        MicDevice device = mic("USB", "usb-a");
        device.unusable = MicUnusable::lidClosed;
        return device;
    }();
    struct Case {
        const char* name;
        std::vector<MicDevice> devices;
        std::vector<std::string> order;
        std::optional<std::string> chosen;
        std::optional<std::string> picked;
    };
    // A chosen name may be that of a virtual device, but a ranked name is passed over if only a
    // virtual device carries it: "Krisp Microphone" is ranked, yet USB is picked. A virtual device
    // is no last resort either, as "nothing usable" shows.
    const std::vector<Case> cases {
        {"chosen virtual device", {mic("USB"), osVirtual("Aggregate")}, {"USB"}, "Aggregate", "Aggregate"},
        {"chosen absent: ranking", {mic("USB"), mic("Desk")}, {"Desk"}, "Gone", "Desk"},
        {"ranked name only a virtual carries", {mic("Krisp Microphone"), mic("USB")}, {"Krisp Microphone"}, {}, "USB"},
        {"first of two same-named ranked", {mic("USB", "a"), mic("USB", "b")}, {"USB"}, {}, "USB"},
        {"chosen skips an unusable namesake", {unusableUsb, mic("USB", "usb-b")}, {}, "USB", "USB"},
        {"built-in beats external default", {systemDefault("Headset"), builtIn("Built-in")}, {}, {}, "Built-in"},
        {"lid closed: default wins", {systemDefault("Headset"), lidClosedBuiltIn}, {}, {}, "Headset"},
        {"default beats earlier plain", {mic("Plain"), systemDefault("Default")}, {}, {}, "Default"},
        {"otherwise list order", {mic("First"), mic("Second")}, {}, {}, "First"},
        {"ranked beats built-in", {builtIn("Built-in"), mic("USB")}, {"USB"}, {}, "USB"},
        {"nothing usable", {lidClosedBuiltIn, osVirtual("Aggregate")}, {}, {}, std::nullopt},
        {"empty list", {}, {"USB"}, "USB", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickedName(c.devices, c.order, c.chosen), c.picked);
    }
    // The chosen step takes the first usable namesake, not the first listed.
    EXPECT_EQ(MicRanking {}.pick({unusableUsb, mic("USB", "usb-b")}, "USB")->id, "usb-b");
}

TEST(MicRanking, EditsTheOrder)
{
    MicRanking ranking {{"a", "b", "a"}};
    // Only "b" moves; the repeated "a" is kept, since editing does not clean the list.
    ranking.moveToTop("b");
    EXPECT_EQ(ranking.order, (std::vector<std::string> {"b", "a", "a"}));
    ranking.moveToTop("My Virtual Mic");
    // Removes both entries of "a". That "b" alone is left shows that the virtual name was never
    // taken in.
    ranking.forget("a");
    EXPECT_EQ(ranking.order, std::vector<std::string> {"b"});

    // Position 10 is past the end: without "b" the list is a, c, and "b" goes to its end.
    EXPECT_EQ(MicRanking::moving("b", 10, {"a", "b", "c"}), (std::vector<std::string> {"a", "c", "b"}));
    EXPECT_EQ(MicRanking::moving("c", 0, {"a", "b", "c"}), (std::vector<std::string> {"c", "a", "b"}));
    // Drops repeats as well as virtual devices, which are known by a part of the name in either
    // letter case.
    EXPECT_EQ(MicRanking::cleaned({"a", "x BLACKHOLE 2ch", "a"}), std::vector<std::string> {"a"});
    EXPECT_TRUE(MicDevice(mic("LoopBack Audio")).isVirtual());
    EXPECT_FALSE(MicDevice(mic("Studio")).isVirtual());
}

TEST(MicRanking, InitialSettingsRankTheFirstPhysicalSystemDefault)
{
    // USB is no default and Virtual Cable is virtual, so Headset is the first to qualify; Other
    // comes too late.
    EXPECT_EQ(MicSettings::initial(
                  {mic("USB"), systemDefault("Virtual Cable"), systemDefault("Headset"), systemDefault("Other")}),
        (MicSettings {MicRanking {{"Headset"}}}));
    EXPECT_EQ(MicSettings::initial({mic("USB")}), MicSettings {});
}

TEST(MicEvent, ReportsDisconnectionsBeforeConnectionsOncePerName)
{
    // Compared by name: two devices called B vanish and two called C appear, giving one event
    // each, while A gives none.
    const auto events = MicEvent::diff({mic("A"), mic("B"), mic("B", "b2")}, {mic("C"), mic("A"), mic("C", "c2")});
    EXPECT_EQ(events, (std::vector<MicEvent> {{MicEvent::Kind::disconnected, "B"}, {MicEvent::Kind::connected, "C"}}));
}

TEST(MicPreferences, ReadMalformedValuesLeniently)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    UserDefaultsMicSettings store(defaults);
    EXPECT_EQ(store.load(), std::nullopt);

    // The number is skipped and the second "a" kept. The empty chosen name reads as no choice.
    defaults->set("mic.order", DefaultsArray {"a", 3, "b", "a"});
    defaults->set("mic.chosenName", "");
    EXPECT_EQ(store.load(), (MicSettings {MicRanking {{"a", "b", "a"}}}));
    // A value of the wrong type gives an empty ranking without spoiling the chosen name beside it.
    defaults->set("mic.order", "not an array");
    defaults->set("mic.chosenName", "USB");
    EXPECT_EQ(store.load(), (MicSettings {MicRanking {}, "USB"}));

    store.save(MicSettings {MicRanking {{"x"}}});
    // The key is removed when there is no choice; left in place, "USB" would return at the next
    // load.
    EXPECT_FALSE(defaults->contains("mic.chosenName"));
    EXPECT_EQ(store.load(), (MicSettings {MicRanking {{"x"}}}));

    UserDefaultsMicAsked asked(defaults);
    EXPECT_TRUE(asked.load().empty());
    asked.save({"1", "2"});
    EXPECT_EQ(asked.load(), (std::vector<std::string> {"1", "2"}));
}

TEST(MicPickerOptions, SplitsPhysicalFromVirtualAndFollowsTheRanking)
{
    const auto devices = MicDevice::applyingLid(
        true, {mic("USB", "u1"), builtIn("Built-in"), osVirtual("Aggregate"), mic("USB", "u2"), mic("Headset")});
    // Headset leads as the ranked one and the absent "Gone" gets no row. The two USB devices share
    // one row, and the built-in microphone stays listed with the reason it cannot be used.
    const MicPickerOptions ranked = MicPickerOptions::make(devices, MicSettings {MicRanking {{"Headset", "Gone"}}});
    EXPECT_EQ(ranked,
        (MicPickerOptions {
            true, "Headset", {{"Headset"}, {"USB"}, {"Built-in", MicUnusable::lidClosed}}, {{"Aggregate"}}}));
    EXPECT_FALSE(ranked.physical.back().enabled());

    const MicPickerOptions chosenVirtual = MicPickerOptions::make(devices, MicSettings {MicRanking {}, "Aggregate"});
    EXPECT_FALSE(chosenVirtual.autoDetectSelected);
    EXPECT_EQ(chosenVirtual.inUse, "Aggregate");
    // The third field marks the row the user has chosen.
    EXPECT_EQ(chosenVirtual.other, (std::vector<MicPickerRow> {{"Aggregate", std::nullopt, true}}));
    EXPECT_EQ(chosenVirtual.physical.front().name, "USB");

    EXPECT_EQ(MicPickerOptions::make({}, MicSettings {}).inUse, std::nullopt);
}

TEST(MicRankingRow, ListsRankedNamesThenUnrankedPhysicalDevices)
{
    const auto devices
        = MicDevice::applyingLid(true, {osVirtual("Aggregate"), builtIn("Built-in"), mic("USB"), mic("Desk")});
    // A ranked name keeps its row while its device is absent, so "Gone" is listed as not
    // connected. The virtual names are left out, and the unranked Built-in and Desk follow in
    // device order.
    const auto rows = MicRankingRow::rows(devices, MicSettings {MicRanking {{"Gone", "USB", "Virtual Thing"}}});
    EXPECT_EQ(rows,
        (std::vector<MicRankingRow> {
            {"Gone", false}, {"USB", true}, {"Built-in", true, MicUnusable::lidClosed}, {"Desk", true}}));
}

} // namespace
} // namespace zorvi
