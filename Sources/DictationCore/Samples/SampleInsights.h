#pragma once

#include "Insights/InsightsModel.h"
#include "Insights/InsightsResponse.h"
#include "Interface/Lang.h"
#include "Milestones/Milestone.h"
#include "ShareCards/ShareDeck.h"
#include "VoiceProfile/CachedVoiceProfile.h"

#include <cstdint>
#include <optional>

namespace zorvi::Samples {

// The service's record of the samples: `desktop` lifetime and desktop words,
// 6,420 words this month, the fixes, six kinds, a streak of 12 (longest 31)
// and a year of days (2025-10-09 to 2026-10-14) drawn from a fixed sequence,
// the last twelve never empty and the thirteenth before today empty.
InsightsResponse insightsSample(std::int64_t desktop);

// The voice profile of the language at the milestone 37,000.
CachedVoiceProfile voiceProfile(Lang lang);

// The insights page's model over the record with `desktop` words, the local
// entries given, the sample time in Cairo and the language's code.
struct InsightsModelOptions {
    std::int64_t desktop {48210};
    bool withRecord {true};
    bool withLocalEntry {true};
    bool withVoice {false};
    std::optional<LocalStorageMode> mode {LocalStorageMode::store};
};
InsightsModel insightsModel(Lang lang, const InsightsModelOptions& options = {});

// The certificate panel's model: 48,210 words, no local entries, no voice
// profile and no storage mode.
InsightsModel linkedInModel(Lang lang);

// The share sheet's deck over the sample record (48,210 words), the one local
// entry and the voice profile, for the month "2026-10".
ShareDeck shareDeck(
    Lang lang, std::optional<Milestone> milestone = std::nullopt, std::optional<std::int64_t> last30 = std::nullopt);

} // namespace zorvi::Samples
