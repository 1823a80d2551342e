/*
 * Drives the insights feed against a scripted service, whose answers a test releases by request
 * number, in whatever order it needs. The feed asks for a record or a voice profile, keeps
 * accepted answers in a per-account cache and builds its model from there. Account and storage
 * mode can change while a request is under way, so an answer is checked against the present state
 * before it is kept. Voice generation also depends on desktop words, language, local history and,
 * when automatic, on the day of the last attempt.
 */
#include "History/HistoryEntry.h"
#include "Insights/InsightsFeed.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/IsoDate.h"
#include "TestSupport/HistoryEntries.h"
#include "TestSupport/ScriptedInsights.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Ten in the morning UTC leaves fourteen hours until the next UTC day, which the once-a-day test
// counts on.
const TimePoint feedNow = *IsoDate::parse("2025-05-14T10:00:00Z");
const VoiceProfile feedProfile {"The Explainer", "so basically", "gonna", "mornings"};

// Desktop words default to 0, so a test that needs a voice milestone must pass them explicitly.
InsightsResponse recordOf(std::int64_t lifetime, std::int64_t desktop = 0)
{
    InsightsResponse record;
    record.lifetimeWords = lifetime;
    record.desktopWords = desktop;
    return record;
}

class InsightsFeedTest : public ::testing::Test {
protected:
    // Built on first use, so a test can fill the cache or set the account first. Account and mode
    // are passed as callbacks that read the fixture's fields at each call, which lets a test
    // change them later without rebuilding the feed.
    InsightsFeed& feed()
    {
        if (!m_feed)
            m_feed = std::make_unique<InsightsFeed>(InsightsFeed::Collaborators {
                .api = m_api,
                .memory = m_cache.memory,
                .account = [this] { return m_account; },
                .mode = [this] { return m_mode; },
                .diagnostics = m_log.diagnostics(),
            });
        return *m_feed;
    }

    // Refreshes, counting the completions that ran.
    void refresh()
    {
        feed().refresh([this] { ++m_refreshed; });
    }

    // One delivered dictation: enough for a sample.
    std::vector<HistoryEntry> local() const { return {fixtures::historyEntry("e1", feedNow)}; }

    std::shared_ptr<fixtures::ScriptedInsights> m_api = std::make_shared<fixtures::ScriptedInsights>();
    fixtures::InsightsCache m_cache;
    std::optional<std::string> m_account {"u1"};
    std::optional<LocalStorageMode> m_mode {LocalStorageMode::store};
    CapturedDiagnostics m_log;
    // Declared after the collaborators it is built from, so it is destroyed before them.
    std::unique_ptr<InsightsFeed> m_feed;
    int m_refreshed {0};
};

TEST_F(InsightsFeedTest, AnswersThatArriveOutOfOrderAreDropped)
{
    refresh();
    refresh();
    // The newer request is answered first; the older answer must then overwrite neither the feed's
    // record nor the cached one.
    m_api->answerInsights(1, recordOf(200));
    m_api->answerInsights(0, recordOf(100));
    EXPECT_EQ(feed().response(), recordOf(200));
    EXPECT_EQ(m_cache.memory.response("u1"), recordOf(200));
    EXPECT_FALSE(feed().failed());
    EXPECT_EQ(m_refreshed, 2) << "every completion runs once, dropped or not";
}

TEST_F(InsightsFeedTest, AFailedRefreshKeepsTheLastRecord)
{
    refresh();
    m_api->answerInsights(0, recordOf(100));
    refresh();
    m_api->answerInsights(1, std::nullopt);
    // Failure is a flag beside the record, not a replacement for it, so callers can still show the
    // last figures.
    EXPECT_TRUE(feed().failed());
    EXPECT_EQ(feed().response(), recordOf(100));
    EXPECT_EQ(m_cache.memory.response("u1"), recordOf(100));

    // An empty answer does not count as applied: an older request that then
    // brings a record still lands.
    refresh();
    refresh();
    m_api->answerInsights(3, std::nullopt);
    EXPECT_TRUE(feed().failed());
    m_api->answerInsights(2, recordOf(300));
    EXPECT_FALSE(feed().failed());
    EXPECT_EQ(feed().response(), recordOf(300));
}

TEST_F(InsightsFeedTest, ResetAndAnotherAccountDropWhatIsInFlight)
{
    // 5000 desktop words are enough to unlock the voice profile, so generateVoice really sends a
    // request that reset can then overtake.
    m_cache.memory.saveResponse(recordOf(5000, 5000), "u1");
    refresh();
    std::optional<VoiceGenerateResult> generated;
    feed().generateVoice(local(), "UTC", "en", [&](VoiceGenerateResult result) { generated = result; });
    ASSERT_EQ(m_api->voiceCalls(), 1U);
    EXPECT_TRUE(feed().generating());
    feed().reset();
    EXPECT_FALSE(feed().generating());
    // Answers that arrive after the reset still run their completions, so no caller is left
    // waiting, but nothing from them is stored.
    m_api->answerInsights(0, recordOf(100));
    m_api->answerVoice(0, VoiceProfileReady {feedProfile});
    EXPECT_EQ(generated, VoiceGenerateResult::dropped);
    EXPECT_EQ(m_refreshed, 1);
    EXPECT_EQ(m_cache.memory.voice("u1"), std::nullopt);
    EXPECT_EQ(feed().response(), recordOf(5000, 5000)) << "the cache is the caller's to clear";

    refresh();
    // The request went out for u1 and is answered under u2. It must be saved for neither: u2 stays
    // empty and u1 keeps its 5000.
    m_account = "u2";
    m_api->answerInsights(1, recordOf(100));
    EXPECT_EQ(feed().response(), std::nullopt);
    EXPECT_EQ(m_cache.memory.response("u2"), std::nullopt);
    m_account = "u1";
    EXPECT_EQ(feed().response(), recordOf(5000, 5000)) << "switching back reads the cache again";

    m_account.reset();
    refresh();
    EXPECT_EQ(m_refreshed, 3) << "without an account the completion runs at once";
    // Still two calls: the refresh without an account completed without asking the service.
    EXPECT_EQ(m_api->insightsCalls(), 2U);
}

TEST_F(InsightsFeedTest, AHistoryKeptForADayHoldsNoVoiceProfile)
{
    m_cache.memory.saveResponse(recordOf(20000, 15000), "u1");
    m_cache.memory.saveVoice({feedProfile, 12000, "en"}, "u1");
    m_mode = LocalStorageMode::never;
    // Asking for the model under this mode does more than hide the profile: the cached copy is
    // gone afterwards, so returning to store asks for a new one instead of bringing the old one
    // back.
    EXPECT_EQ(feed().model(local(), feedNow, "UTC", std::nullopt, "en").voice, VoiceState(VoiceHidden {}));
    EXPECT_EQ(m_cache.memory.voice("u1"), std::nullopt);
    m_mode = LocalStorageMode::store;
    EXPECT_EQ(feed().model(local(), feedNow, "UTC", std::nullopt, "en").voice, VoiceState(VoiceNeedsRefresh {}));

    std::optional<VoiceGenerateResult> generated;
    m_mode = LocalStorageMode::day;
    feed().generateVoice(local(), "UTC", "en", [&](VoiceGenerateResult result) { generated = result; });
    EXPECT_EQ(generated, VoiceGenerateResult::unavailable);
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), std::nullopt);
}

TEST_F(InsightsFeedTest, VoiceMilestonesCountDesktopWordsOnly)
{
    // The lifetime total is far higher, but 1999 desktop words reach no milestone, so the feed
    // refuses by itself without calling the service.
    m_cache.memory.saveResponse(recordOf(50000, 1999), "u1");
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), std::nullopt);
    std::optional<VoiceGenerateResult> generated;
    feed().generateVoice(local(), "UTC", "en", [&](VoiceGenerateResult result) { generated = result; });
    EXPECT_EQ(generated, VoiceGenerateResult::locked);
    EXPECT_EQ(m_api->voiceCalls(), 0U);
}

TEST_F(InsightsFeedTest, AnAutomaticGenerationIsTriedOncePerMilestoneLanguageAndDay)
{
    m_cache.memory.saveResponse(recordOf(20000, 15000), "u1");
    // The milestone is the highest one reached, not the word count: 15000 gives 12000. Asking does
    // not use up the day's attempt, so generateIfDue below still finds it due.
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), 12000);
    // Two layers of optional: the outer one tells whether the callback ran, the inner one is empty
    // when nothing was due.
    std::optional<std::optional<VoiceGenerateResult>> generated;
    feed().generateIfDue(
        local(), feedNow, "UTC", "en", [&](std::optional<VoiceGenerateResult> result) { generated = result; });
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), std::nullopt) << "not while it runs";
    m_api->answerVoice(0, VoiceProfileFailed {});
    EXPECT_EQ(generated, std::optional(VoiceGenerateResult::failed));

    // The failed attempt still counts for the day. From 10:00, 13 hours later is 23:00 the same
    // day and 14 hours later is midnight; in Dubai, four hours ahead, 23:00 UTC is already 03:00
    // on the 15th.
    EXPECT_EQ(feed().autoMilestone(feedNow + std::chrono::hours(13), "UTC", "en"), std::nullopt) << "later today";
    EXPECT_EQ(feed().autoMilestone(feedNow + std::chrono::hours(14), "UTC", "en"), 12000) << "tomorrow";
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "ar"), 12000) << "another language";
    EXPECT_EQ(feed().autoMilestone(feedNow + std::chrono::hours(13), "Asia/Dubai", "en"), 12000)
        << "already tomorrow in the user's zone";

    generated.reset();
    feed().generateIfDue(
        local(), feedNow, "UTC", "en", [&](std::optional<VoiceGenerateResult> result) { generated = result; });
    ASSERT_TRUE(generated.has_value());
    EXPECT_EQ(*generated, std::nullopt) << "nothing due";

    m_mode.reset();
    // Arabic was still due a moment ago, so the empty result comes from the missing mode and not
    // from a used attempt.
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "ar"), std::nullopt) << "not before the settings load";
}

TEST_F(InsightsFeedTest, ANewMilestoneIsDueOverAnOlderProfile)
{
    m_cache.memory.saveResponse(recordOf(40000, 37000), "u1");
    m_cache.memory.saveVoice({feedProfile, 12000, "en"}, "u1");
    // A count equal to the milestone has reached it. The profile made at 12000 does not hold back
    // the new one; a profile stored for 37000 does.
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), 37000);
    m_cache.memory.saveVoice({feedProfile, 37000, "en"}, "u1");
    EXPECT_EQ(feed().autoMilestone(feedNow, "UTC", "en"), std::nullopt);
}

TEST_F(InsightsFeedTest, AMadeProfileIsCachedForTheMilestoneAndLanguage)
{
    m_cache.memory.saveResponse(recordOf(20000, 15000), "u1");
    std::vector<VoiceGenerateResult> results;
    const auto generate = [&] {
        feed().generateVoice(local(), "UTC", "ar", [&](VoiceGenerateResult result) { results.push_back(result); });
    };
    generate();
    ASSERT_EQ(m_api->requests.size(), 1U);
    EXPECT_EQ(m_api->requests[0].language, "ar");
    m_api->answerVoice(0, VoiceProfileReady {feedProfile});
    // The profile is filed under milestone 12000, not the 15000 words at hand, so later words do
    // not make it stale before the next milestone.
    EXPECT_EQ(m_cache.memory.voice("u1"), (CachedVoiceProfile {feedProfile, 12000, "ar"}));
    EXPECT_EQ(feed().model(local(), feedNow, "UTC", std::nullopt, "ar").voice, VoiceState(VoiceReady {feedProfile}));

    // A direct request goes out even though a profile for this milestone and language is cached;
    // only the automatic path checks whether one is due.
    generate();
    m_api->answerVoice(1, VoiceProfileLocked {});
    generate();
    m_api->answerVoice(2, VoiceProfileRateLimited {});
    EXPECT_EQ(results,
        (std::vector {VoiceGenerateResult::made, VoiceGenerateResult::locked, VoiceGenerateResult::rateLimited}));
    EXPECT_EQ(m_cache.memory.voice("u1"), (CachedVoiceProfile {feedProfile, 12000, "ar"}))
        << "a refusal keeps the previous profile";

    // With no local history there is nothing to send, and the result arrives at once without a
    // scripted answer.
    feed().generateVoice({}, "UTC", "ar", [&](VoiceGenerateResult result) { results.push_back(result); });
    EXPECT_EQ(results.back(), VoiceGenerateResult::noSamples);
    m_account.reset();
    generate();
    EXPECT_EQ(results.back(), VoiceGenerateResult::unavailable);
}

TEST_F(InsightsFeedTest, AProfileMadeWhileTheKeyringIsLockedIsShownAsStillToMake)
{
    m_cache.memory.saveResponse(recordOf(20000, 15000), "u1");
    // Set after the record is cached, so the failure hits the saving of the profile.
    m_cache.keychain->failWith = 1;
    std::optional<VoiceGenerateResult> generated;
    feed().generateVoice(local(), "UTC", "en", [&](VoiceGenerateResult result) { generated = result; });
    m_api->answerVoice(0, VoiceProfileReady {feedProfile});
    // The result tells what the service delivered, while the model reads what the cache kept. Here
    // the two differ, and a caller must not take made as proof that a profile can be shown.
    EXPECT_EQ(generated, VoiceGenerateResult::made);
    EXPECT_EQ(feed().model(local(), feedNow, "UTC", std::nullopt, "en").voice, VoiceState(VoiceNeedsRefresh {}));
}

// A day string that names no day is left out of the figures and logged once,
// not once per refresh.
TEST_F(InsightsFeedTest, MalformedHeatMapDaysAreLoggedOnce)
{
    InsightsResponse record = recordOf(100);
    record.heatmap = {{"2025-05-14", 300}, {"not a day", 900}};
    // Three refreshes bring the same bad day, yet one log line is expected. It gives the number of
    // days left out, not their text.
    for (std::size_t call = 0; call < 3; ++call) {
        refresh();
        m_api->answerInsights(call, record);
    }
    EXPECT_EQ(
        m_log.texts(), std::vector<std::string> {"insights: heat-map days that name no calendar day left out: 1"});
    EXPECT_EQ(feed().response(), record) << "the record is kept as the service sent it";
    // Column 52 is the current week and row 3 is Wednesday, counting from Sunday as 0; 14 May 2025
    // is a Wednesday.
    EXPECT_EQ(feed().model({}, feedNow, "UTC", std::nullopt, "en").heatmap[52][3], HeatBand::mid);
}

} // namespace
} // namespace zorvi
