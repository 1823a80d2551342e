/*
 * Holds the state of the insights page and decides when its figures are fetched again. Refreshes
 * come from the page appearing, an hourly timer, a paced timer after dictations and a newly seen
 * account; each completed refresh raises the revision and may start a voice profile. Asynchronous
 * answers carry the session number they began with, and signing out raises that number, so late
 * answers for the previous account are ignored. Timers are replaced in the same way, through
 * generation counters.
 */
#include "InsightsPage/InsightsPageModel.h"

#include "History/HistoryEntry.h"
#include "HistoryStore/HistoryStore.h"
#include "Insights/InsightsFeed.h"
#include "InsightsPage/MilestoneAnnouncer.h"
#include "Notices/NoticePort.h"
#include "Support/Overloaded.h"

#include <algorithm>

namespace zorvi {

InsightsPageModel::InsightsPageModel(Collaborators collaborators)
    : m_now(std::move(collaborators.now))
    , m_after(collaborators.after.get())
    , m_typing(std::move(collaborators.typing))
    , m_timeZone(std::move(collaborators.timeZone))
{ }

InsightsPageModel::~InsightsPageModel() = default;

// Captures a weak pointer, so the returned function does not keep the store alive.
InsightsPageModel::ListEntries InsightsPageModel::entriesOf(const std::shared_ptr<HistoryStore>& store)
{
    return [weak = std::weak_ptr<HistoryStore>(store)](
               int limit, std::function<void(std::vector<HistoryEntry>)> completion) {
        // A store that is gone has nothing to list; the caller still hears so.
        if (const auto store = weak.lock())
            store->listAsync(std::nullopt, limit, std::nullopt, std::move(completion));
        else
            completion({});
    };
}

void InsightsPageModel::setTab(int tab)
{
    m_tab = tab;
    changed();
}

void InsightsPageModel::setHoveredKind(std::optional<InsightsKind> kind)
{
    m_hoveredKind = kind;
    changed();
}

void InsightsPageModel::pointerEntered(InsightsKind kind)
{
    if (m_hoveredKind != kind)
        setHoveredKind(kind);
}

void InsightsPageModel::pointerLeft(InsightsKind kind)
{
    // When the pointer moves between neighbours, the new kind may be entered before the old one is
    // left; the late leave must not clear the new hover.
    if (m_hoveredKind == kind)
        setHoveredKind(std::nullopt);
}

std::string InsightsPageModel::languageCode(Lang lang) const
{
    return lang == Lang::ar ? "ar" : "en";
}

void InsightsPageModel::changed()
{
    if (onChange)
        onChange();
}

void InsightsPageModel::raiseRevision()
{
    // Raised before `changed`, so that a listener reading the revision sees the new number.
    ++m_revision;
    changed();
}

void InsightsPageModel::startHourly()
{
    // The new generation ends an earlier chain of timers at its next firing, so repeated calls
    // leave one chain running.
    armHourly(++m_hourlyGeneration);
}

void InsightsPageModel::armHourly(std::int64_t generation)
{
    m_after(hourlyInterval, m_alive.weakly([this, generation] {
        if (generation != m_hourlyGeneration)
            return;
        refresh();
        armHourly(generation);
    }));
}

void InsightsPageModel::scheduleRefresh(TimePoint moment, Seconds shortest)
{
    // The latest schedule wins: a timer armed earlier finds another generation and does nothing.
    const std::int64_t generation = ++m_dueGeneration;
    // Never beyond the pacing gap, so that a clock set back cannot push the refresh far away.
    const Seconds delay = std::clamp(
        Seconds(secondsBetween(m_now(), moment)), shortest, Seconds(InsightsRefreshPacer::afterDictationGap));
    m_after(TimerLimits::clamp(delay), m_alive.weakly([this, generation] {
        if (generation != m_dueGeneration)
            return;
        if (m_pacer.due(m_now()))
            refresh();
        // Timers may fire a little early, and not by the clock `now` reads:
        // wait for the rest, at least a second so that the waiting ends.
        else if (m_pacer.dueAt)
            scheduleRefresh(*m_pacer.dueAt, rearmFloor);
    }));
}

void InsightsPageModel::refresh()
{
    if (!m_feed)
        return;
    // The pacer is told when the request starts, not when the answer arrives, and the raised
    // generation retires a pending paced timer that this refresh makes needless.
    m_pacer.refreshed(m_now());
    ++m_dueGeneration;
    const std::int64_t session = m_session;
    m_feed->refresh(m_alive.weakly([this, session] {
        if (session != m_session)
            return;
        // Raised after a failed refresh too, so the page can show the failure; milestones are told
        // only of a successful one.
        raiseRevision();
        if (!m_feed->failed() && m_milestones)
            m_milestones->arrived(m_feed->response());
        generateIfDue();
    }));
}

void InsightsPageModel::appeared()
{
    loadLocal(nullptr);
    refresh();
}

// `then` runs after the entries are stored and the revision is raised. It is not called when there
// is no history source or the session has changed meanwhile, so a caller that needs an answer must
// allow for both.
void InsightsPageModel::loadLocal(std::function<void(const std::vector<HistoryEntry>&)> then)
{
    if (!m_history)
        return;
    const std::int64_t session = m_session;
    m_history(localLimit, m_alive.weakly([this, session, then = std::move(then)](std::vector<HistoryEntry> entries) {
        if (session != m_session)
            return;
        m_entries = std::move(entries);
        raiseRevision();
        if (then)
            then(m_entries);
    }));
}

void InsightsPageModel::dictationFinished()
{
    // Asked once, so that the local reload and the pacer act on the same answer.
    const bool showing = m_isShowing();
    if (showing)
        loadLocal(nullptr);
    std::visit(Overloaded {
                   [this](const InsightsRefreshPacer::At& at) { scheduleRefresh(at.moment); },
                   [this](const InsightsRefreshPacer::Now&) { refresh(); },
                   [](const InsightsRefreshPacer::AlreadyDue&) {},
               },
        m_pacer.dictationFinished(m_now(), showing));
}

void InsightsPageModel::noteAccount(const std::string& account)
{
    // Repeated reports of the same account cost no request; `signedOut` forgets the account, so
    // signing in to it again does refresh.
    if (m_knownAccount == account)
        return;
    m_knownAccount = account;
    refresh();
}

void InsightsPageModel::generateIfDue()
{
    if (!m_feed || m_generating)
        return;
    // Asked before `run`, which would otherwise show the generating state and erase the last
    // problem after every refresh, even with nothing due.
    if (!m_feed->autoMilestone(m_now(), m_timeZone(), languageCode(m_language())))
        return;
    run([this](const std::vector<HistoryEntry>& entries, Finished finished) {
        m_feed->generateIfDue(entries, m_now(), m_timeZone(), languageCode(m_language()), std::move(finished));
    });
}

void InsightsPageModel::generate(Lang lang)
{
    if (!m_feed || m_generating)
        return;
    // The language code is fixed at the request, so a language change while the entries load does
    // not affect it.
    run([this, code = languageCode(lang)](const std::vector<HistoryEntry>& entries, Finished finished) {
        m_feed->generateVoice(entries, m_timeZone(), code,
            [finished = std::move(finished)](VoiceGenerateResult result) { finished(result); });
    });
}

// Marks a generation as running, loads fresh entries, then hands them to `body` with the callback
// that ends it. Callers check `m_generating` first, which keeps two from overlapping.
void InsightsPageModel::run(Body body)
{
    const std::int64_t session = m_session;
    m_generating = true;
    m_voiceProblem.reset();
    changed();
    Finished finished = m_alive.weakly([this, session](std::optional<VoiceGenerateResult> result) {
        if (session != m_session || result == VoiceGenerateResult::dropped)
            return;
        m_generating = false;
        // An empty result means that nothing was generated: the running mark goes, with neither a
        // problem nor a notice.
        if (result) {
            m_voiceProblem = result == VoiceGenerateResult::made ? std::nullopt : result;
            if (result == VoiceGenerateResult::made && m_notices)
                m_notices->offer(NoticeKind::voiceProfileUpdated, NoticePolicy::milestone);
        }
        raiseRevision();
    });
    // If the user signs out during the load, `body` never runs; `signedOut` has by then cleared
    // `m_generating` itself.
    if (m_history)
        loadLocal([body = std::move(body), finished = std::move(finished)](
                      const std::vector<HistoryEntry>& entries) { body(entries, finished); });
    else
        body({}, std::move(finished));
}

void InsightsPageModel::signedOut()
{
    // Comes first, so that an answer set off by the resets below already counts as belonging to an
    // old session.
    ++m_session;
    if (m_milestones)
        m_milestones->signedOut();
    m_pacer.reset();
    // Retires the paced timer, which was armed for the previous account's dictations.
    ++m_dueGeneration;
    if (m_feed)
        m_feed->reset();
    if (m_memory)
        m_memory->clearAll();
    m_discardKey();
    m_knownAccount.reset();
    m_entries.clear();
    m_voiceProblem.reset();
    m_generating = false;
    m_tab = 0;
    raiseRevision();
}

// Nothing means the total is not known, which differs from a known total of 0. A sample takes
// precedence over the feed, and a placeholder sample has no total to tell.
std::optional<std::int64_t> InsightsPageModel::lifetimeWords() const
{
    if (m_sample)
        return m_sample->placeholder ? std::nullopt : std::optional(m_sample->total);
    if (!m_feed)
        return std::nullopt;
    const auto record = m_feed->response();
    return record ? std::optional(record->lifetimeWords) : std::nullopt;
}

// A sample is returned as it stands, whatever `now` and `lang` are. Without a feed the model is
// still made, just with no record and no entries.
InsightsModel InsightsPageModel::model(TimePoint now, Lang lang) const
{
    if (m_sample)
        return *m_sample;
    if (m_feed)
        return m_feed->model(m_entries, now, m_timeZone(), m_typing, languageCode(lang));
    return InsightsModel::make(
        std::nullopt, {}, now, m_timeZone(), m_typing, std::nullopt, std::nullopt, languageCode(lang));
}

} // namespace zorvi

namespace zorvi {

ShareDeck InsightsPageModel::shareDeck(
    TimePoint now, Lang lang, const std::optional<Milestone>& milestone, std::optional<std::int64_t> last30) const
{
    // The figures and the deck's month share one `now`, so a deck made around midnight at a
    // month's end cannot mix two months.
    const InsightsModel figures = model(now, lang);
    // A profile that only stands as the previous one of an update is not shared.
    const auto* ready = std::get_if<VoiceReady>(&figures.voice);
    return ShareDeck::make(figures, figures.thisMonth, ready ? std::optional(ready->profile) : std::nullopt,
        lang == Lang::ar, ShareDeck::month(now, m_timeZone()), milestone, last30);
}

} // namespace zorvi
