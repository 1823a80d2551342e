#pragma once

#include "History/LocalStorageMode.h"
#include "Insights/InsightsMemory.h"
#include "Insights/InsightsModel.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"
#include "Support/Required.h"
#include "VoiceProfile/VoiceGenerateResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

class InsightsPort;
struct HistoryEntry;

// Loads the insights of the signed-in account, keeps the latest record in
// memory and in the cache, builds the page's model and asks for a new voice
// profile when one is due. Every request is tagged when sent: an answer is
// dropped when a newer one was applied, when a reset came in between, or when
// the account changed. Main thread only; nothing is thrown out of it.
class InsightsFeed final {
public:
    struct Collaborators {
        Required<std::shared_ptr<InsightsPort>> api;
        InsightsMemory memory;
        // The signed-in account; none while signed out or not yet known.
        Required<std::function<std::optional<std::string>()>> account;
        // None while the settings are not loaded.
        Required<std::function<std::optional<LocalStorageMode>()>> mode;
        Diagnostics diagnostics {};
    };

    explicit InsightsFeed(Collaborators collaborators);

    // The record of the current account, read from the cache once per account.
    std::optional<InsightsResponse> response();
    // The completion runs exactly once: after the answer is handled, or at once without an account.
    void refresh(std::function<void()> completion);
    // `language` is "ar" or "en".
    InsightsModel model(const std::vector<HistoryEntry>& local, TimePoint now, const std::string& timeZoneId,
        const std::optional<TypingSpeeds>& typing, std::string_view language);
    // The voice milestone an automatic generation is due for: tried at most
    // once per account, milestone, language and local day.
    std::optional<std::int64_t> autoMilestone(TimePoint now, const std::string& timeZoneId, std::string_view language);
    // Nothing when no generation was due.
    void generateIfDue(const std::vector<HistoryEntry>& local, TimePoint now, const std::string& timeZoneId,
        std::string_view language, std::function<void(std::optional<VoiceGenerateResult>)> completion);
    void generateVoice(const std::vector<HistoryEntry>& local, const std::string& timeZoneId, std::string_view language,
        std::function<void(VoiceGenerateResult)> completion);
    // Forgets the record in memory and drops every answer in flight; the cache is the caller's.
    void reset();

    // The latest insights answer that was not dropped carried no record.
    bool failed() const { return m_failed; }
    // A voice-profile request is outstanding.
    bool generating() const { return m_generating; }

private:
    bool keepsHistory() const;
    void noteMalformedDays(const InsightsResponse& record);

    const std::shared_ptr<InsightsPort> m_api;
    const InsightsMemory m_memory;
    const std::function<std::optional<std::string>()> m_account;
    const std::function<std::optional<LocalStorageMode>()> m_mode;
    const Diagnostics m_diagnostics;

    std::optional<std::string> m_loadedFor {};
    std::optional<InsightsResponse> m_loaded {};
    std::int64_t m_generation {0};
    std::int64_t m_refreshSent {0};
    std::int64_t m_refreshApplied {0};
    bool m_failed {false};
    bool m_generating {false};
    // The malformed heat-map days last reported, so that one fault is logged once.
    std::vector<std::string> m_reportedMalformed {};
    AliveGuard m_alive {};
};

} // namespace zorvi
