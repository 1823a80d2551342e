/*
 * Checks the release-notes card from its JSON source to the moment it is shown. Text is loaded
 * into entries, one is picked by comparing the last version seen with the running one, and a
 * tracker holds that pick until the application is idle. The last-seen version in the defaults
 * store links one launch to the next: it is written when nothing is due or once the card has been
 * shown, and left alone after a skip or a damaged list. The closing test puts the shipped resource
 * through the same loader.
 */
#include "Support/CapturedDiagnostics.h"
#include "Support/FileContents.h"
#include "Support/Json.h"
#include "Twins/InMemoryDefaults.h"
#include "Updates/AppVersion.h"
#include "Updates/WhatsNew.h"
#include "Updates/WhatsNewTracker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

const char* const whatsNewTwoEntries = R"([
    {"version": "1.4", "en": ["Faster start", "Arabic fixes"], "ar": ["بدء أسرع", "إصلاحات للعربية"]},
    {"version": "1.3", "en": ["Old"], "ar": ["قديم"]}
])";

// The same text fills both languages, so a caller passes a line only to tell apart two entries of
// equal version.
WhatsNewEntry whatsNewEntry(const std::string& version, const std::string& line = "line")
{
    return {version, {line}, {line}};
}

TEST(WhatsNew, DecodesOnlyAnArrayOfCompleteEntries)
{
    const auto entries = WhatsNew::decode(whatsNewTwoEntries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].version, "1.4");
    EXPECT_EQ(entries[0].lines(Lang::en), (std::vector<std::string> {"Faster start", "Arabic fixes"}));
    EXPECT_EQ(entries[0].lines(Lang::ar)[0], "بدء أسرع");
    // An empty array is a valid list, not a failure. Only load can tell the two apart, since
    // decode gives an empty list for both.
    EXPECT_TRUE(WhatsNew::load("[]"));

    // One entry that lacks a key or holds a wrong type fails the whole list.
    for (const char* broken : {
             R"([{"version":"1.4","en":["a"],"ar":["b"]},{"version":"1.3","en":["a"]}])",
             R"([{"version":1.4,"en":["a"],"ar":["b"]}])",
             R"([{"version":"1.4","en":"a","ar":["b"]}])",
             R"([{"version":"1.4","en":["a", 2],"ar":["b"]}])",
             R"([{"version":"1.4","en":["a"],"ar":["b"]}, "1.3"])",
             R"({"version":"1.4","en":["a"],"ar":["b"]})",
             "not json",
             "",
         }) {
        EXPECT_FALSE(WhatsNew::load(broken)) << broken;
        EXPECT_TRUE(WhatsNew::decode(broken).empty()) << broken;
    }
}

// The card shows every line at once: a list longer or wider than it can
// hold is refused whole, as a damaged one is.
TEST(WhatsNew, LinesBeyondTheCardsBoundsFailTheList)
{
    // Only the English lines vary. The Arabic side stays at one short line, so a refusal can come
    // only from the English list.
    const auto withLines = [](const std::vector<std::string>& en) {
        Json entry {{"version", "1.4"}, {"en", en}, {"ar", Json::array({"سطر"})}};
        return Json::array({entry}).dump();
    };
    // The letter takes two bytes in UTF-8, so this line has twice maxLineScalars bytes. Accepting
    // it proves that the limit counts scalars, not bytes.
    std::string arabicLine;
    for (std::size_t i = 0; i < WhatsNew::maxLineScalars; ++i)
        arabicLine += "ي";
    const std::vector<std::string> most(WhatsNew::maxLines, arabicLine);
    const auto loaded = WhatsNew::load(withLines(most));
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)[0].lines(Lang::en), most);

    // One line too many, with every line still within its own width limit.
    std::vector<std::string> tooMany = most;
    tooMany.push_back("one more");
    EXPECT_FALSE(WhatsNew::load(withLines(tooMany)));
    // One scalar too many on a single line; the two checks after it go far past the width and the
    // line count.
    EXPECT_FALSE(WhatsNew::load(withLines({arabicLine + "ي"})));
    EXPECT_FALSE(WhatsNew::load(withLines({std::string(1'000'000, 'a')})));
    EXPECT_FALSE(WhatsNew::load(withLines(std::vector<std::string>(20'000, "a"))));
}

TEST(WhatsNew, DueOnlyForTheRunningVersionAfterAnOlderOne)
{
    const std::vector<WhatsNewEntry> entries {whatsNewEntry("1.4"), whatsNewEntry("1.3"), whatsNewEntry("0.3")};
    EXPECT_EQ(WhatsNew::shouldShow("1.3", "1.4", entries), whatsNewEntry("1.4"));
    EXPECT_EQ(WhatsNew::shouldShow("1.4", "1.4", entries), std::nullopt);
    // A downgrade: 2.0 was seen and 1.9 runs, so nothing is announced.
    EXPECT_EQ(WhatsNew::shouldShow("2.0", "1.9", entries), std::nullopt);
    EXPECT_EQ(WhatsNew::shouldShow(std::nullopt, "1.4", entries), std::nullopt);
    // Missing parts count as zero, so the running 0.3.0 matches the entry written as 0.3.
    EXPECT_EQ(WhatsNew::shouldShow("0.2.0", "0.3.0", entries), whatsNewEntry("0.3"));
    // There must be an entry for the running version itself. The 1.4 entry lies between 1.3 and
    // 1.5, yet it is not offered in its place.
    EXPECT_EQ(WhatsNew::shouldShow("1.3", "1.5", entries), std::nullopt);
    EXPECT_EQ(WhatsNew::shouldShow("garbage", "1.4", entries), std::nullopt);
    EXPECT_EQ(WhatsNew::shouldShow("1.3", "1.4-beta", entries), std::nullopt);
    // Unparsable entries are skipped; of two equal versions the first wins.
    EXPECT_EQ(WhatsNew::shouldShow("1.3", "1.4",
                  {whatsNewEntry("v1.4"), whatsNewEntry("1.4", "first"), whatsNewEntry("1.4.0", "second")}),
        whatsNewEntry("1.4", "first"));

    // A stored version wins. Without one, a prior install counts as 0.2.0 and can still be shown a
    // card, while a new install has no last version and so gets none.
    EXPECT_EQ(WhatsNew::effectiveLastSeen("1.1", true), "1.1");
    EXPECT_EQ(WhatsNew::effectiveLastSeen(std::nullopt, true), "0.2.0");
    EXPECT_EQ(WhatsNew::effectiveLastSeen(std::nullopt, false), std::nullopt);
}

// One store and one tracker serve a whole test, so repeated launch() calls see what earlier ones
// recorded, and show() acts on the outcome of the latest.
class WhatsNewTrackerTest : public ::testing::Test {
protected:
    WhatsNewTracker::Outcome launch(std::optional<std::string> current, std::optional<std::string> resource,
        bool priorInstall = true, bool bundle = true)
    {
        return tracker.check({bundle, std::move(current), std::move(resource), priorInstall});
    }
    std::optional<std::string> lastSeen() const { return defaults.string(WhatsNewTracker::lastSeenKey); }
    bool show(bool idle = true, bool inTheWay = false)
    {
        // The parameter hides the member of the same name, so the list must be reached through
        // this.
        return tracker.showIfIdle(idle, inTheWay, [this](const WhatsNewEntry& shown) { this->shown.push_back(shown); });
    }

    InMemoryDefaults defaults;
    CapturedDiagnostics log;
    // Must stay below defaults and log: members are built in order of declaration, and the tracker
    // is built from both.
    WhatsNewTracker tracker {defaults, log.diagnostics()};
    std::vector<WhatsNewEntry> shown;
};

TEST_F(WhatsNewTrackerTest, ADueEntryWaitsForIdleAndRecordsTheApplicationsVersion)
{
    defaults.set(WhatsNewTracker::lastSeenKey, "1.3");
    EXPECT_EQ(launch("1.4.0", whatsNewTwoEntries), WhatsNewTracker::Outcome::due);
    EXPECT_TRUE(log.contains("update: whats-new due 1.4.0"));
    // Being due writes nothing yet. If the application quit before the card appeared, the next
    // launch would still find 1.3 and offer it again.
    EXPECT_EQ(lastSeen(), "1.3");

    // Being busy and having something in the way each hold the card back, and neither attempt uses
    // it up.
    EXPECT_FALSE(show(false));
    EXPECT_FALSE(show(true, true));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(lastSeen(), "1.3");

    EXPECT_TRUE(show());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].version, "1.4");
    // The application's own version text, not the entry's.
    EXPECT_EQ(lastSeen(), "1.4.0");
    EXPECT_TRUE(log.contains("update: whats-new shown 1.4.0"));
    // Showing consumes the pending entry, so a second idle moment brings no second card.
    EXPECT_FALSE(show());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(WhatsNewTrackerTest, NotDueRecordsTheVersion)
{
    struct Case {
        std::optional<std::string> stored;
        bool priorInstall;
        const char* current;
        WhatsNewTracker::Outcome outcome;
    };
    // In order: already seen, new install, downgrade, and a prior install with no stored version.
    // The last counts as 0.2.0, which is older than 0.3.0, so its card is due. The downgrade also
    // lowers the stored 2.0 to 1.9.
    const Case cases[] = {
        {"1.4", true, "1.4", WhatsNewTracker::Outcome::notDue},
        {std::nullopt, false, "1.4", WhatsNewTracker::Outcome::notDue},
        {"2.0", true, "1.9", WhatsNewTracker::Outcome::notDue},
        {std::nullopt, true, "0.3.0", WhatsNewTracker::Outcome::due},
    };
    const char* const resource = R"([{"version":"1.4","en":["a"],"ar":["b"]},{"version":"0.3","en":["a"],"ar":["b"]}])";
    for (const Case& c : cases) {
        // A new store and tracker for each case, so that no recorded version leaks into the next
        // one.
        InMemoryDefaults store;
        store.setOrRemove(
            WhatsNewTracker::lastSeenKey, c.stored ? std::optional<DefaultsValue>(*c.stored) : std::nullopt);
        WhatsNewTracker fresh(store, Diagnostics::silent());
        EXPECT_EQ(fresh.check({true, c.current, resource, c.priorInstall}), c.outcome) << c.current;
        if (c.outcome == WhatsNewTracker::Outcome::notDue) {
            EXPECT_EQ(store.string(WhatsNewTracker::lastSeenKey), c.current);
        }
    }
}

TEST_F(WhatsNewTrackerTest, OutsideABundleOrWithAnOddVersionNothingHappens)
{
    EXPECT_EQ(launch("1.4", whatsNewTwoEntries, true, false), WhatsNewTracker::Outcome::skipped);
    EXPECT_EQ(launch("1.4-beta", whatsNewTwoEntries), WhatsNewTracker::Outcome::skipped);
    EXPECT_EQ(launch("v1.4", whatsNewTwoEntries), WhatsNewTracker::Outcome::skipped);
    EXPECT_EQ(launch(std::nullopt, whatsNewTwoEntries), WhatsNewTracker::Outcome::skipped);
    // A skip leaves neither a stored version nor a log line.
    EXPECT_EQ(lastSeen(), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

// A damaged resource must not record the version as seen: the card of this
// release would otherwise never come, even once the resource is mended.
TEST_F(WhatsNewTrackerTest, ADamagedListKeepsTheVersionUnseenUntilItIsMended)
{
    defaults.set(WhatsNewTracker::lastSeenKey, "1.3");
    // The incomplete entry is the old 1.2, not the one for the running version. It still fails the
    // list, because loading accepts all entries or none.
    const char* const oldEntryWithoutArabic = R"([
        {"version": "1.4", "en": ["New"], "ar": ["جديد"]},
        {"version": "1.2", "en": ["Old"]}
    ])";
    EXPECT_EQ(launch("1.4", oldEntryWithoutArabic), WhatsNewTracker::Outcome::listFailed);
    EXPECT_EQ(lastSeen(), "1.3");
    EXPECT_TRUE(log.contains("update: whats-new list damaged"));
    // The failed launch left nothing pending, so even an idle application shows no card.
    EXPECT_FALSE(show());

    // A missing resource is handled like a damaged one.
    EXPECT_EQ(launch("1.4", std::nullopt), WhatsNewTracker::Outcome::listFailed);
    EXPECT_EQ(lastSeen(), "1.3");

    // The next release mends the resource: the card comes.
    EXPECT_EQ(launch("1.4", whatsNewTwoEntries), WhatsNewTracker::Outcome::due);
    EXPECT_TRUE(show());
    EXPECT_EQ(shown.at(0).en.at(0), "Faster start");
    EXPECT_EQ(lastSeen(), "1.4");
}

} // namespace
} // namespace zorvi

namespace zorvi {
namespace {

// A damaged resource would silently drop a release's card: the shipped one must load.
TEST(WhatsNew, TheShippedResourceLoadsWithBothLanguagesForEveryEntry)
{
    const auto text = FileContents::read(std::filesystem::path(ZORVI_RESOURCES_DIR) / "WhatsNew.json");
    ASSERT_TRUE(text);
    const auto entries = WhatsNew::load(*text);
    ASSERT_TRUE(entries);
    ASSERT_FALSE(entries->empty());
    for (const WhatsNewEntry& entry : *entries) {
        // An entry whose version does not parse is skipped when the card is chosen, so its card
        // would be lost without any load failure.
        EXPECT_TRUE(AppVersion::parse(entry.version)) << entry.version;
        // Loading accepts a different number of lines per language, as the bounds test above
        // relies on, so equal counts have to be checked here.
        EXPECT_EQ(entry.en.size(), entry.ar.size()) << entry.version;
        EXPECT_FALSE(entry.en.empty()) << entry.version;
    }
}

} // namespace
} // namespace zorvi
