/*
 * Keeps the account's latest insights record, refreshes it from the service and decides when a
 * voice portrait is made. Reads go through response, which loads from the cache on an account
 * change, while refresh replaces both the cached and the loaded record. Answers arrive later, so
 * each request remembers the account and m_generation at sending and is ignored if either has
 * changed. The path to a portrait runs from generateIfDue through autoMilestone to generateVoice,
 * with m_generating holding back further automatic requests meanwhile.
 */
#include "Insights/InsightsFeed.h"

#include "Insights/CivilDay.h"
#include "Insights/InsightsPort.h"
#include "Support/Overloaded.h"
#include "VoiceProfile/VoiceMilestones.h"
#include "VoiceProfile/VoiceSample.h"

namespace zorvi {

InsightsFeed::InsightsFeed(Collaborators collaborators)
    : m_api(collaborators.api.get())
    , m_memory(std::move(collaborators.memory))
    , m_account(collaborators.account.get())
    , m_mode(collaborators.mode.get())
    , m_diagnostics(std::move(collaborators.diagnostics))
{ }

// Decided by exclusion, so modes other than these two count as keeping history. autoMilestone is
// stricter and accepts only store.
bool InsightsFeed::keepsHistory() const
{
    const auto mode = m_mode();
    return mode != LocalStorageMode::day && mode != LocalStorageMode::never;
}

std::optional<InsightsResponse> InsightsFeed::response()
{
    // Being signed out returns nothing but leaves the loaded record in place, so the same account
    // coming back needs no second read.
    const auto account = m_account();
    if (!account)
        return std::nullopt;
    // Switching accounts reads the other account's record from the cache once.
    if (m_loadedFor != account) {
        m_loaded = m_memory.response(*account);
        // Set even when the cache held nothing, so an absent record is not looked up on every
        // call.
        m_loadedFor = account;
    }
    return m_loaded;
}

void InsightsFeed::refresh(std::function<void()> completion)
{
    const auto account = m_account();
    if (!account) {
        if (completion)
            completion();
        return;
    }
    // Numbers the requests so that a late answer cannot replace a newer one. If 2 answers before
    // 1, m_refreshApplied becomes 2 and answer 1 is ignored.
    const std::int64_t sent = ++m_refreshSent;
    const std::int64_t generation = m_generation;
    // The token is tested before any member is touched, because the feed may be gone by then. The
    // completion lives in the callback itself and can still run.
    m_api->insights([this, token = m_alive.token(), sent, generation, account = *account,
                        completion = std::move(completion)](std::optional<InsightsResponse> answer) {
        // Out-of-order, reset and other-account answers change nothing; the
        // completion runs in every case.
        if (token.alive() && generation == m_generation && m_account() == account && m_refreshApplied < sent) {
            if (!answer) {
                // The loaded record stays available after a failure. m_refreshApplied is not
                // advanced, so an older request still under way may yet succeed and clear the
                // flag.
                m_failed = true;
            } else {
                m_refreshApplied = sent;
                // Reporting and saving must come before the move below, which gives the answer's
                // contents to m_loaded.
                noteMalformedDays(*answer);
                m_memory.saveResponse(*answer, account);
                m_loaded = std::move(answer);
                m_loadedFor = account;
                m_failed = false;
            }
        }
        if (completion)
            completion();
    });
}

// Logs only when the list differs from the previous record's, so repeated refreshes do not repeat
// the message. A clean record empties the remembered list, and the same days appearing later are
// logged again.
void InsightsFeed::noteMalformedDays(const InsightsResponse& record)
{
    std::vector<std::string> malformed = InsightsModel::malformedDays(record);
    if (!malformed.empty() && malformed != m_reportedMalformed)
        m_diagnostics.error(
            "insights: heat-map days that name no calendar day left out: " + std::to_string(malformed.size()));
    m_reportedMalformed = std::move(malformed);
}

InsightsModel InsightsFeed::model(const std::vector<HistoryEntry>& local, TimePoint now, const std::string& timeZoneId,
    const std::optional<TypingSpeeds>& typing, std::string_view language)
{
    const auto account = m_account();
    const bool keeps = keepsHistory();
    // A history kept for a day or not at all keeps no portrait of it either.
    // A record that cannot be unsealed is left for the sealing key's return.
    if (account && !keeps && m_memory.voice(*account))
        m_memory.removeVoice(*account);
    const auto server = response();
    // The portrait is read only while history is kept, so none reaches the model in the other
    // modes.
    const auto cached = account && keeps ? m_memory.voice(*account) : std::nullopt;
    return InsightsModel::make(server, local, now, timeZoneId, typing, cached, m_mode(), language);
}

std::optional<std::int64_t> InsightsFeed::autoMilestone(
    TimePoint now, const std::string& timeZoneId, std::string_view language)
{
    const auto account = m_account();
    // The mode and the running request are checked first, before any record is read from the
    // cache.
    if (!account || m_mode() != LocalStorageMode::store || m_generating)
        return std::nullopt;
    const auto record = response();
    if (!record)
        return std::nullopt;
    const auto reached = VoiceMilestones::reached(record->desktopWords);
    if (!reached)
        return std::nullopt;
    // A portrait made at this milestone or a later one leaves nothing to do, whatever its
    // language.
    if (const auto cached = m_memory.voice(*account); cached && cached->milestone >= *reached)
        return std::nullopt;
    const auto attempt = m_memory.attempt(*account);
    // An earlier attempt blocks only when milestone, language and local day all match; a new day,
    // another language or a further milestone allows a new one.
    if (attempt && attempt->milestone == *reached && attempt->language == language
        && attempt->day == CivilDay::of(now, timeZoneId))
        return std::nullopt;
    return reached;
}

// The completion must be callable, as it is invoked without a test for empty; it gets nothing when
// no portrait is due.
void InsightsFeed::generateIfDue(const std::vector<HistoryEntry>& local, TimePoint now, const std::string& timeZoneId,
    std::string_view language, std::function<void(std::optional<VoiceGenerateResult>)> completion)
{
    const auto account = m_account();
    const auto due = account ? autoMilestone(now, timeZoneId, language) : std::nullopt;
    if (!due) {
        completion(std::nullopt);
        return;
    }
    // Written before anything is sent, so that a failing attempt is not repeated today.
    m_memory.saveAttempt({*due, std::string(language), CivilDay::of(now, timeZoneId)}, *account);
    // generateVoice makes its own checks and may still answer noSamples without sending. The saved
    // attempt counts in that case too.
    generateVoice(local, timeZoneId, language,
        [completion = std::move(completion)](VoiceGenerateResult result) { completion(result); });
}

// Checks storage, milestone and samples in that order, and each refusal answers at once, before
// m_generating is raised.
void InsightsFeed::generateVoice(const std::vector<HistoryEntry>& local, const std::string& timeZoneId,
    std::string_view language, std::function<void(VoiceGenerateResult)> completion)
{
    const auto account = m_account();
    if (!account || !keepsHistory()) {
        completion(VoiceGenerateResult::unavailable);
        return;
    }
    const auto record = response();
    // A missing record counts as 0 words.
    const auto reached = VoiceMilestones::reached(record ? record->desktopWords : 0);
    if (!reached) {
        completion(VoiceGenerateResult::locked);
        return;
    }
    const auto request = VoiceSample::request(local, timeZoneId, language);
    if (!request) {
        completion(VoiceGenerateResult::noSamples);
        return;
    }
    const std::int64_t generation = m_generation;
    // Raised before the call, so that a callback run at once can lower it again; the other order
    // would leave it set.
    m_generating = true;
    m_api->voiceProfile(*request,
        [this, token = m_alive.token(), generation, account = *account, reached = *reached,
            language = std::string(language), completion = std::move(completion)](VoiceProfileResult result) {
            // Once the feed is gone the completion is not run, unlike in refresh.
            if (!token.alive())
                return;
            // An answer from before a reset or for another account is not saved.
            if (generation != m_generation || m_account() != account) {
                completion(VoiceGenerateResult::dropped);
                return;
            }
            // Lowered before the completion runs, so the caller can ask for the next milestone
            // from inside it.
            m_generating = false;
            completion(std::visit(Overloaded {
                                      [&](const VoiceProfileReady& ready) {
                                          // Stored with the milestone and language of the request,
                                          // not those current on arrival; autoMilestone compares
                                          // against this milestone.
                                          m_memory.saveVoice({ready.profile, reached, language}, account);
                                          return VoiceGenerateResult::made;
                                      },
                                      [](const VoiceProfileLocked&) { return VoiceGenerateResult::locked; },
                                      [](const VoiceProfileRateLimited&) { return VoiceGenerateResult::rateLimited; },
                                      [](const VoiceProfileFailed&) { return VoiceGenerateResult::failed; },
                                  },
                result));
        });
}

// Forgets what is in memory but leaves the cache in m_memory alone. The new generation turns away
// answers still under way.
void InsightsFeed::reset()
{
    ++m_generation;
    m_loaded.reset();
    m_loadedFor.reset();
    m_failed = false;
    m_generating = false;
    // With 5 sent and 3 applied this becomes 5, so the next refresh, number 6, is accepted.
    m_refreshApplied = m_refreshSent;
}

} // namespace zorvi
