/*
 * Drives one insights page model against scripted collaborators and a hand-moved clock, so pacing,
 * hourly refreshes and voice generation run without real waiting. A refresh becomes a numbered
 * call that stays open until the test answers it; that answer may lead to a milestone claim and a
 * history read, and the read in turn to a voice request. Tests answer these steps one by one, in
 * order or too late, then read the counters, notices and page state. The last test works on a real
 * history store over an in-memory backend.
 */
#include "History/HistoryEntry.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "Insights/InsightsFeed.h"
#include "InsightsPage/InsightsPageModel.h"
#include "InsightsPage/MilestoneAnnouncer.h"
#include "StandIns/NoAudioEncoder.h"
#include "Support/IsoDate.h"
#include "TestSupport/HistoryEntries.h"
#include "TestSupport/ScriptedInsights.h"
#include "Twins/InMemoryHistoryBackend.h"
#include "Twins/InMemoryNotices.h"

#include <gtest/gtest.h>
#include <map>

namespace zorvi {
namespace {

// Ten in the morning in UTC, the zone the page is given: the next local day begins fourteen hours
// on.
const TimePoint pageStart = *IsoDate::parse("2025-05-14T10:00:00Z");
const VoiceProfile pageProfile {"The Explainer", "so basically", "gonna", "mornings"};

// One clock for the model's `now` and its timers: moving it on runs every job
// that falls due on the way, each at its own moment. Its timers may be made
// to fire early by a share of their delay, as coarse timers do.
class PageClock {
public:
    TimePoint now() const { return m_now; }
    // The returned function keeps a pointer to this clock, so the clock must outlive whatever
    // holds it. With a share of 0.05, a delay of 50 seconds comes due after 47.5.
    After after()
    {
        return [this](Seconds delay, std::function<void()> work) {
            const Seconds fired = delay * (1 - m_early);
            m_jobs.emplace(
                std::pair(m_now + std::chrono::duration_cast<TimePoint::duration>(fired), m_next++), std::move(work));
        };
    }
    void fireEarlyBy(double share) { m_early = share; }
    void advance(Seconds span)
    {
        const TimePoint until = m_now + std::chrono::duration_cast<TimePoint::duration>(span);
        // The first job is looked up afresh each round, so a job that schedules another within the
        // span has that one run too, in the order of their moments.
        while (!m_jobs.empty() && m_jobs.begin()->first.first <= until) {
            // Taken out of the map before it runs: the job may add new jobs, and its function
            // stays alive in the extracted node meanwhile.
            auto job = m_jobs.extract(m_jobs.begin());
            // The clock shows the job's own moment while the job runs, so a delay it asks for
            // counts from there and not from the end of the span.
            m_now = job.key().first;
            job.mapped()();
        }
        m_now = until;
    }

private:
    TimePoint m_now {pageStart};
    double m_early {0};
    // Second part of the key: jobs due at the same moment stay separate entries and run in the
    // order they were scheduled.
    long m_next {0};
    std::map<std::pair<TimePoint, long>, std::function<void()>> m_jobs;
};

// Puts the same count in the lifetime and desktop totals, as for a user who dictates on the
// desktop alone.
InsightsResponse desktopRecord(std::int64_t desktopWords, std::optional<Milestone> milestone = std::nullopt)
{
    InsightsResponse record;
    record.lifetimeWords = desktopWords;
    record.desktopWords = desktopWords;
    record.milestone = milestone;
    return record;
}

class InsightsPageModelTest : public ::testing::Test {
protected:
    // The hourly timer starts here, at clock time zero of every test, so hourly refreshes fall on
    // multiples of 3600 seconds however the test refreshes in between.
    InsightsPageModelTest()
    {
        m_page.onChange = [this] { ++m_changes; };
        m_page.setMemory(m_cache.memory);
        m_page.setDiscardKey([this] { m_cache.key->discard(); });
        m_page.setLanguage([] { return Lang::en; });
        m_page.setIsShowing([this] { return m_showing; });
        m_page.setFeed(m_feed);
        m_page.setHistory([this](int limit, std::function<void(std::vector<HistoryEntry>)> completion) {
            // Checked on every read, so a test in which the page asks for another number of
            // entries fails.
            EXPECT_EQ(limit, 500);
            m_historyReads.push_back(std::move(completion));
        });
        m_page.startHourly();
        m_page.setMilestones(m_milestones);
        m_page.setNotices(m_notices);
    }

    // Delivers the history's pending reads with one dictation.
    void deliverHistory()
    {
        // The list is emptied first: a read that a completion asks for goes into the new list and
        // waits for the next delivery, instead of growing the list being walked.
        auto reads = std::exchange(m_historyReads, {});
        for (auto& read : reads)
            read({fixtures::historyEntry("e1", pageStart)});
    }

    // Declared before the page, whose initializer already asks it for timers. Members are
    // destroyed in reverse order, so the page also goes first, while the clock, feed and notices
    // it uses still exist.
    PageClock m_clock;
    std::shared_ptr<fixtures::ScriptedInsights> m_api = std::make_shared<fixtures::ScriptedInsights>();
    fixtures::InsightsCache m_cache;
    // What the feed takes as the signed-in account. Telling the page of another account with
    // noteAccount does not change it.
    std::optional<std::string> m_account {"u1"};
    std::shared_ptr<InsightsFeed> m_feed = std::make_shared<InsightsFeed>(InsightsFeed::Collaborators {
        .api = m_api,
        .memory = m_cache.memory,
        .account = [this] { return m_account; },
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .diagnostics = Diagnostics::silent(),
    });
    std::shared_ptr<InMemoryNotices> m_notices = std::make_shared<InMemoryNotices>();
    std::vector<Milestone> m_claims;
    // Holds the completions at the same index as their milestones in m_claims. A claim stays under
    // way until the test calls its completion.
    std::vector<MilestoneClaim::Completion> m_claimAnswers;
    std::shared_ptr<MilestoneAnnouncer> m_milestones = std::make_shared<MilestoneAnnouncer>(
        m_notices, [this](const Milestone& milestone, MilestoneClaim::Completion completion) {
            m_claims.push_back(milestone);
            m_claimAnswers.push_back(std::move(completion));
        });
    std::vector<std::function<void(std::vector<HistoryEntry>)>> m_historyReads;
    // Read through a function each time the page asks, so a test can set it at any point after
    // construction.
    bool m_showing {false};
    int m_changes {0};
    InsightsPageModel m_page {InsightsPageModel::Collaborators {
        .now = [this] { return m_clock.now(); },
        .after = m_clock.after(),
        .typing = TypingSpeeds {"survey", 40, 12},
        .timeZone = [] { return std::string("UTC"); },
    }};
};

// Calls are counted when they are made, answered or not, so only the first needs an answer here.
TEST_F(InsightsPageModelTest, DictationsAwayFromThePageRefreshAtMostOnceAMinute)
{
    m_page.refresh();
    m_api->answerInsights(0, desktopRecord(100));
    m_clock.advance(Seconds(100));
    m_page.dictationFinished();
    EXPECT_EQ(m_api->insightsCalls(), 2U) << "a minute has passed: at once";
    // The last refresh was at second 100. Dictations at 110 and 120 share one paced refresh due at
    // 160: at 159 the count is still 2, and at 160 it becomes 3.
    m_clock.advance(Seconds(10));
    m_page.dictationFinished();
    m_clock.advance(Seconds(10));
    m_page.dictationFinished();
    EXPECT_EQ(m_api->insightsCalls(), 2U);
    m_clock.advance(Seconds(39));
    EXPECT_EQ(m_api->insightsCalls(), 2U);
    m_clock.advance(Seconds(1));
    EXPECT_EQ(m_api->insightsCalls(), 3U) << "the paced refresh, one minute after the last";
    // This dictation comes at 161, one second after the refresh at 160, so its refresh waits until
    // 220. Moving on to 281 passes that moment and adds a single call.
    m_clock.advance(Seconds(1));
    m_page.dictationFinished();
    m_clock.advance(Seconds(120));
    EXPECT_EQ(m_api->insightsCalls(), 4U);
    EXPECT_TRUE(m_historyReads.empty()) << "entries are reloaded only while the page shows";
}

// A timer may fire before its moment (a coarse timer by up to a twentieth of
// its delay): the paced refresh still comes, never before its minute is up.
TEST_F(InsightsPageModelTest, APacedRefreshComesWhenItsTimerFiresEarly)
{
    m_clock.fireEarlyBy(0.05);
    m_page.refresh();
    m_clock.advance(Seconds(10));
    // The minute ends at second 60, 50 seconds from here. A timer for that delay goes off after
    // 47.5, at 57.5, so the check at 59 comes after an early firing that must not refresh yet.
    m_page.dictationFinished();
    m_clock.advance(Seconds(49));
    EXPECT_EQ(m_api->insightsCalls(), 1U) << "not before a minute after the last refresh";
    m_clock.advance(Seconds(2));
    EXPECT_EQ(m_api->insightsCalls(), 2U) << "the paced refresh came although its timer fired early";
    // No due moment may be left once the paced refresh has run; the two dictations below then
    // share a new one.
    EXPECT_FALSE(m_page.pacer().dueAt);

    m_clock.advance(Seconds(10));
    m_page.dictationFinished();
    m_page.dictationFinished();
    m_clock.advance(Seconds(55));
    EXPECT_EQ(m_api->insightsCalls(), 3U) << "later dictations are paced again";
}

TEST_F(InsightsPageModelTest, EveryDictationRefreshesWhileThePageShows)
{
    m_showing = true;
    m_page.refresh();
    m_clock.advance(Seconds(1));
    m_page.dictationFinished();
    m_page.dictationFinished();
    EXPECT_EQ(m_api->insightsCalls(), 3U);
    // Two reads for three refreshes: the plain refresh did not read the history, the dictations
    // did.
    EXPECT_EQ(m_historyReads.size(), 2U);
    deliverHistory();
    // Both reads deliver the same entry. A size of 1 shows that a delivered list replaces the one
    // before it and is not appended.
    EXPECT_EQ(m_page.entries().size(), 1U);
}

TEST_F(InsightsPageModelTest, ARefreshOfAnyCauseCancelsTheScheduledOne)
{
    m_page.refresh();
    m_clock.advance(Seconds(10));
    m_page.dictationFinished();
    EXPECT_TRUE(m_page.pacer().dueAt);
    // The paced refresh was due at second 60. The page appears at 30 and refreshes at once, and at
    // 90 the count is still 2.
    m_clock.advance(Seconds(20));
    m_page.appeared();
    EXPECT_EQ(m_api->insightsCalls(), 2U);
    m_clock.advance(Seconds(60));
    EXPECT_EQ(m_api->insightsCalls(), 2U) << "the paced refresh was dropped";

    // 90 seconds have gone by, so this lands exactly on 3600. The refresh at 30 did not push the
    // hourly one back.
    m_clock.advance(Seconds(3600 - 90));
    EXPECT_EQ(m_api->insightsCalls(), 3U) << "hourly";
    m_clock.advance(Seconds(3600));
    EXPECT_EQ(m_api->insightsCalls(), 4U);
    // The page knew no account until now, so the first call counts as a change and refreshes; the
    // second brings the same account and does not.
    m_page.noteAccount("u1");
    m_page.noteAccount("u1");
    EXPECT_EQ(m_api->insightsCalls(), 5U) << "only a new account refreshes";
}

TEST_F(InsightsPageModelTest, ARefreshAnnouncesItsMilestoneAndStartsTheDueProfile)
{
    const Milestone fiveThousand {MilestoneKind::words, 5000};
    m_page.refresh();
    // Read after the refresh was started, so the one step checked below belongs to its answer
    // alone.
    const std::int64_t before = m_page.revision();
    m_api->answerInsights(0, desktopRecord(15000, fiveThousand));
    EXPECT_EQ(m_page.revision(), before + 1);
    EXPECT_EQ(m_claims, std::vector<Milestone> {fiveThousand});
    EXPECT_TRUE(m_page.generating()) << "milestone 12000 has no profile yet";
    // The voice request is sent only after the history has come in, because the entries are its
    // samples. Generating is already true while that read is pending.
    deliverHistory();
    ASSERT_EQ(m_api->voiceCalls(), 1U);

    // The claim is granted before the profile arrives, which fixes the order of the two notices
    // expected below.
    m_claimAnswers[0](true);
    m_api->answerVoice(0, VoiceProfileReady {pageProfile});
    EXPECT_FALSE(m_page.generating());
    EXPECT_EQ(m_page.voiceProblem(), std::nullopt);
    EXPECT_EQ(
        m_notices->offered(), (std::vector<Notice> {Notice::milestone(fiveThousand), NoticeKind::voiceProfileUpdated}));
    EXPECT_EQ(m_page.model(m_clock.now(), Lang::en).voice, VoiceState(VoiceReady {pageProfile}));
    EXPECT_EQ(m_page.lifetimeWords(), 15000);

    // A failed refresh is not announced.
    m_page.refresh();
    // An empty answer stands for a request that failed.
    m_api->answerInsights(1, std::nullopt);
    EXPECT_EQ(m_claims.size(), 1U);
}

// A failing automatic generation backs off until the next local day, however
// often the insights refresh.
TEST_F(InsightsPageModelTest, AFailedAutomaticProfileWaitsForTheNextDay)
{
    m_page.refresh();
    m_api->answerInsights(0, desktopRecord(15000));
    deliverHistory();
    m_api->answerVoice(0, VoiceProfileRateLimited {});
    EXPECT_EQ(m_page.voiceProblem(), VoiceGenerateResult::rateLimited);
    EXPECT_TRUE(m_notices->offers().empty());

    // Each hour brings one refresh, whose index equals the loop counter, and each answer again
    // reports enough words for a profile. The clock goes from 10:00 to 15:00, still the same day,
    // so no second voice request is made.
    for (std::size_t call = 1; call <= 5; ++call) {
        m_clock.advance(Seconds(3600));
        m_api->answerInsights(call, desktopRecord(15000));
    }
    EXPECT_EQ(m_api->voiceCalls(), 1U);
    m_clock.advance(Seconds(3600 * 9)); // past midnight
    // The nine hours add calls 6 to 14, which stay open. Only the last, made at 00:00 of the next
    // day, is answered, and that answer starts the new attempt.
    m_api->answerInsights(m_api->insightsCalls() - 1, desktopRecord(15000));
    deliverHistory();
    EXPECT_EQ(m_api->voiceCalls(), 2U);
}

TEST_F(InsightsPageModelTest, AManualGenerationWaitsForTheOneRunning)
{
    m_page.refresh();
    m_api->answerInsights(0, desktopRecord(15000));
    EXPECT_TRUE(m_page.generating());
    // Dropped and not queued: once the running generation fails, its problem stays set until
    // generate is called again. The automatic one took its language from the page's setting, hence
    // "en".
    m_page.generate(Lang::ar);
    deliverHistory();
    EXPECT_EQ(m_api->voiceCalls(), 1U);
    EXPECT_EQ(m_api->requests[0].language, "en");
    m_api->answerVoice(0, VoiceProfileFailed {});
    EXPECT_EQ(m_page.voiceProblem(), VoiceGenerateResult::failed);

    m_page.generate(Lang::ar);
    EXPECT_EQ(m_page.voiceProblem(), std::nullopt) << "a new generation clears the last problem";
    deliverHistory();
    ASSERT_EQ(m_api->voiceCalls(), 2U);
    EXPECT_EQ(m_api->requests[1].language, "ar") << "the page's language";
}

TEST_F(InsightsPageModelTest, WithoutAHistoryAManualGenerationHasNothingToSample)
{
    m_page.setHistory(nullptr);
    // The record goes straight into the cache, so the page has its word count without a refresh.
    m_cache.memory.saveResponse(desktopRecord(15000), "u1");
    // With no history function there is no read to wait for, so the result must be there as soon
    // as the call returns.
    m_page.generate(Lang::en);
    EXPECT_EQ(m_page.voiceProblem(), VoiceGenerateResult::noSamples);
    EXPECT_FALSE(m_page.generating());
}

TEST_F(InsightsPageModelTest, SignOutDropsWorkInFlightAndForgetsTheAccount)
{
    m_page.refresh();
    m_api->answerInsights(0, desktopRecord(15000, Milestone {MilestoneKind::streak, 7}));
    // Gives the cache a stored profile besides the response, so that clearing it has both to
    // remove.
    m_cache.memory.saveVoice({pageProfile, 2000, "en"}, "u1");
    // A new account refreshes, which leaves insights call 1 open. At sign-out that call, the
    // history read of the automatic generation and the milestone claim are all under way.
    m_page.noteAccount("u2");
    m_page.setTab(2);
    const int claims = static_cast<int>(m_claims.size());

    m_page.signedOut();
    EXPECT_EQ(m_page.tab(), 0);
    EXPECT_FALSE(m_page.generating());
    EXPECT_EQ(m_page.knownAccount(), std::nullopt);
    EXPECT_TRUE(m_cache.defaults->keys().empty()) << "the cache is cleared";
    EXPECT_TRUE(m_cache.keychain->items.empty()) << "and its sealing key deleted";
    EXPECT_FALSE(m_milestones->isClaiming());

    const std::int64_t revision = m_page.revision();
    // The three late answers come in turn. None may change the revision, start a claim, offer a
    // notice or send a voice request, or the signed-out account would show up again.
    m_api->answerInsights(1, desktopRecord(20000, Milestone {MilestoneKind::words, 5000}));
    deliverHistory();
    m_claimAnswers[0](true);
    EXPECT_EQ(m_page.revision(), revision);
    EXPECT_EQ(static_cast<int>(m_claims.size()), claims);
    EXPECT_TRUE(m_notices->offers().empty());
    EXPECT_EQ(m_page.lifetimeWords(), std::nullopt);
    EXPECT_EQ(m_api->voiceCalls(), 0U);
}

TEST_F(InsightsPageModelTest, ASampleModelReplacesEveryComputedOne)
{
    const InsightsModel computed = m_page.model(m_clock.now(), Lang::en);
    EXPECT_TRUE(computed.placeholder);
    InsightsModel sample = computed;
    sample.placeholder = false;
    sample.total = 12345;
    m_page.setSample(sample);
    // Asked in another language than the one the sample was made in, and still returned unchanged.
    // The lifetime count is also taken from the sample's total.
    EXPECT_EQ(m_page.model(m_clock.now(), Lang::ar), sample);
    EXPECT_EQ(m_page.lifetimeWords(), 12345);
}

TEST_F(InsightsPageModelTest, LeavingAKindClearsOnlyThatKindWhateverOrderTheEventsCome)
{
    m_page.pointerEntered(InsightsKind::work);
    // The next row's enter before the first row's leave.
    m_page.pointerEntered(InsightsKind::email);
    // The hovered kind is already email, so the late leave of work is ignored. Clearing on any
    // leave would lose the highlight when the pointer moves between rows.
    m_page.pointerLeft(InsightsKind::work);
    EXPECT_EQ(m_page.hoveredKind(), InsightsKind::email);
    m_page.pointerLeft(InsightsKind::email);
    EXPECT_EQ(m_page.hoveredKind(), std::nullopt);
}

TEST_F(InsightsPageModelTest, TheShareDeckTakesOnlyAReadyProfileAndTheMilestoneAsked)
{
    InsightsModel sample = m_page.model(m_clock.now(), Lang::en);
    sample.placeholder = false;
    sample.voice = VoiceNeedsRefresh {pageProfile};
    m_page.setSample(sample);
    EXPECT_TRUE(m_page.shareDeck(m_clock.now(), Lang::en).empty()) << "an earlier profile is not shared";

    sample.voice = VoiceReady {pageProfile};
    m_page.setSample(sample);
    const ShareDeck voice = m_page.shareDeck(m_clock.now(), Lang::en);
    ASSERT_EQ(voice.cards.size(), 1U);
    EXPECT_EQ(voice.cards[0].kind.tag(), ShareCardTag::voiceProfile);

    // The milestone adds a card ahead of the voice profile's, which makes two. The sample still
    // holds the ready profile.
    const ShareDeck milestone = m_page.shareDeck(m_clock.now(), Lang::en, Milestone {MilestoneKind::words, 1000}, 420);
    ASSERT_EQ(milestone.cards.size(), 2U);
    EXPECT_TRUE(milestone.ledByMilestone());
}

TEST(InsightsPageModelHistory, EntriesComeFromTheHistoryStoreWhileItLasts)
{
    auto backend = std::make_shared<InMemoryHistoryBackend>();
    backend->write(fixtures::historyEntry("e1", pageStart), std::nullopt);
    auto queue = std::make_shared<InlineHistoryQueue>();
    auto store = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .encoder = std::make_shared<NoAudioEncoder>(),
        .io = queue,
        .encodeQueue = queue,
    });
    store->start();
    const InsightsPageModel::ListEntries entries = InsightsPageModel::entriesOf(store);
    std::vector<std::vector<HistoryEntry>> lists;
    entries(500, [&](std::vector<HistoryEntry> list) { lists.push_back(std::move(list)); });
    // Drops the test's only reference, so the list function must not own the store. The backend is
    // still alive and holds e1, which makes the empty second list proof that the store is gone.
    store.reset();
    entries(500, [&](std::vector<HistoryEntry> list) { lists.push_back(std::move(list)); });
    ASSERT_EQ(lists.size(), 2U) << "a store that is gone still answers";
    ASSERT_EQ(lists[0].size(), 1U);
    EXPECT_EQ(lists[0][0].id, "e1");
    EXPECT_TRUE(lists[1].empty());
}

} // namespace
} // namespace zorvi
