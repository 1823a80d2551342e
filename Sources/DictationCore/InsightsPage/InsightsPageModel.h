#pragma once

#include "History/HistoryEntry.h"
#include "Insights/InsightsKind.h"
#include "Insights/InsightsMemory.h"
#include "Insights/InsightsModel.h"
#include "Insights/InsightsRefreshPacer.h"
#include "Insights/TypingSpeeds.h"
#include "Interface/Lang.h"
#include "Milestones/Milestone.h"
#include "ShareCards/ShareDeck.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Required.h"
#include "Support/TimerLimits.h"
#include "VoiceProfile/VoiceGenerateResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class HistoryStore;
class InsightsFeed;
class MilestoneAnnouncer;
class NoticePort;

// What the insights page shows and when it is fetched again: after each
// delivered dictation (at once while the page shows, else at most once a
// minute), every hour, when the page appears and when the account changes.
// Each refresh that brings a record announces its milestone and may start the
// automatic voice-profile generation. A session counter drops everything that
// a signed-out account started. Main thread only; timers are the `after` the
// application gives, their jobs held weakly.
class InsightsPageModel final {
public:
    // The newest entries of the local history, at most `limit`, delivered on the main thread.
    using ListEntries = std::function<void(int limit, std::function<void(std::vector<HistoryEntry>)>)>;

    struct Collaborators {
        Now now = systemNow();
        Required<After> after;
        // The application's own baseline ("typing-speeds.json"), when it parses.
        std::optional<TypingSpeeds> typing {};
        // An IANA id, read whenever days and hours are needed.
        std::function<std::string()> timeZone = currentTimeZoneId;
    };

    // Entries loaded for the page's figures and the voice samples.
    static constexpr int localLimit = 500;
    static constexpr Seconds hourlyInterval {3600};

    explicit InsightsPageModel(Collaborators collaborators);
    InsightsPageModel(const InsightsPageModel&) = delete;
    InsightsPageModel& operator=(const InsightsPageModel&) = delete;
    ~InsightsPageModel();

    // Raised whenever loaded data or the page's state changes, so that views redraw.
    std::function<void()> onChange;

    // Wiring, in the order the application makes it.
    void setMemory(InsightsMemory memory) { m_memory = std::move(memory); }
    // Deletes the key that seals the cache.
    void setDiscardKey(std::function<void()> discardKey) { m_discardKey = std::move(discardKey); }
    void setLanguage(std::function<Lang()> language) { m_language = std::move(language); }
    void setIsShowing(std::function<bool()> isShowing) { m_isShowing = std::move(isShowing); }
    void setFeed(std::shared_ptr<InsightsFeed> feed) { m_feed = std::move(feed); }
    void setHistory(ListEntries history) { m_history = std::move(history); }
    void setMilestones(std::shared_ptr<MilestoneAnnouncer> milestones) { m_milestones = std::move(milestones); }
    void setNotices(std::shared_ptr<NoticePort> notices) { m_notices = std::move(notices); }
    // The application's own baseline, read from its resources.
    void setTyping(std::optional<TypingSpeeds> typing) { m_typing = std::move(typing); }
    // A fixed model that replaces every computed one (the snapshots).
    void setSample(std::optional<InsightsModel> sample) { m_sample = std::move(sample); }

    // The store's list of newest entries, held weakly.
    static ListEntries entriesOf(const std::shared_ptr<HistoryStore>& store);

    int tab() const { return m_tab; }
    void setTab(int tab);
    const std::optional<InsightsKind>& hoveredKind() const { return m_hoveredKind; }
    void setHoveredKind(std::optional<InsightsKind> kind);
    // The pointer entered or left a kind's row of the page's chart. Leaving
    // clears only the kind it left, so that enter and leave events of two
    // rows may come in either order.
    void pointerEntered(InsightsKind kind);
    void pointerLeft(InsightsKind kind);
    std::int64_t revision() const { return m_revision; }
    bool generating() const { return m_generating; }
    const std::optional<VoiceGenerateResult>& voiceProblem() const { return m_voiceProblem; }
    const std::vector<HistoryEntry>& entries() const { return m_entries; }
    const std::optional<std::string>& knownAccount() const { return m_knownAccount; }
    const InsightsRefreshPacer& pacer() const { return m_pacer; }

    void startHourly();
    void refresh();
    // The page came on screen.
    void appeared();
    // After every delivered dictation.
    void dictationFinished();
    // The signed-in account is known or changed: a new id refreshes.
    void noteAccount(const std::string& account);
    // Drops work in flight and forgets everything of the account: the feed,
    // the cache and its sealing key.
    void signedOut();
    // The page's button, in the page's language.
    void generate(Lang lang);

    std::optional<std::int64_t> lifetimeWords() const;
    InsightsModel model(TimePoint now, Lang lang) const;
    // The share cards of the figures at `now`: the voice profile only while it
    // is ready, the month in the model's time zone, and a milestone (with its
    // last-30-days words) when a milestone notice asks.
    ShareDeck shareDeck(TimePoint now, Lang lang, const std::optional<Milestone>& milestone = std::nullopt,
        std::optional<std::int64_t> last30 = std::nullopt) const;

private:
    // The least wait again after a paced refresh's timer fired before its moment.
    static constexpr Seconds rearmFloor {1};

    using Finished = std::function<void(std::optional<VoiceGenerateResult>)>;
    using Body = std::function<void(const std::vector<HistoryEntry>&, Finished)>;

    void generateIfDue();
    void run(Body body);
    void loadLocal(std::function<void(const std::vector<HistoryEntry>&)> then);
    void scheduleRefresh(TimePoint moment, Seconds shortest = Seconds {0});
    void armHourly(std::int64_t generation);
    void raiseRevision();
    void changed();
    std::string languageCode(Lang lang) const;

    const Now m_now;
    const After m_after;
    std::optional<TypingSpeeds> m_typing;
    const std::function<std::string()> m_timeZone;

    int m_tab {0};
    std::optional<InsightsKind> m_hoveredKind {};
    std::int64_t m_revision {0};
    bool m_generating {false};
    std::optional<VoiceGenerateResult> m_voiceProblem {};
    std::shared_ptr<InsightsFeed> m_feed {};
    std::optional<InsightsMemory> m_memory {};
    std::function<void()> m_discardKey {[] {}};
    ListEntries m_history {};
    std::function<Lang()> m_language {[] { return Lang::en; }};
    std::function<bool()> m_isShowing {[] { return false; }};
    std::optional<InsightsModel> m_sample {};
    std::shared_ptr<MilestoneAnnouncer> m_milestones {};
    std::shared_ptr<NoticePort> m_notices {};
    std::vector<HistoryEntry> m_entries {};
    std::optional<std::string> m_knownAccount {};
    std::int64_t m_session {0};
    InsightsRefreshPacer m_pacer {};
    // A scheduled job runs only while its generation is still current: raising one cancels it.
    std::int64_t m_hourlyGeneration {0};
    std::int64_t m_dueGeneration {0};
    AliveGuard m_alive {};
};

} // namespace zorvi
