#pragma once

#include "History/LocalStorageMode.h"
#include "Insights/FixRow.h"
#include "Insights/HeatBand.h"
#include "Insights/InsightsResponse.h"
#include "Insights/KindRow.h"
#include "Insights/TypingSpeeds.h"
#include "Support/Clock.h"
#include "VoiceProfile/CachedVoiceProfile.h"
#include "VoiceProfile/VoiceState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

struct HistoryEntry;

// Every figure of the insights page at once, from the service's record, the
// local history and the cached voice profile. A value: built afresh whenever
// the page needs it, with no state and no effects.
struct InsightsModel {
    // Entries of the speed sample, and weeks of the heat map.
    static constexpr std::size_t wpmSample = 50;
    static constexpr std::size_t heatmapWeeks = 53;

    using Week = std::array<std::optional<HeatBand>, 7>;

    // Words per minute of the newest dictations; nothing below 1 or when unmeasurable.
    std::optional<std::int64_t> wpm {};
    // The share of typists faster than `wpm`, in percent; nothing without a usable baseline.
    std::optional<double> topPercent {};
    std::vector<FixRow> fixes {};
    std::int64_t total {0};
    std::int64_t desktop {0};
    std::int64_t thisMonth {0};
    // One row per kind, in the kinds' order.
    std::vector<KindRow> kinds {};
    std::int64_t streak {0};
    std::int64_t longest {0};
    // 53 weeks, oldest first, Sunday first; days after today are absent.
    std::vector<Week> heatmap {};
    VoiceState voice {VoiceHidden {}};
    // Words left to the next voice milestone; only while the card is ready.
    std::optional<std::int64_t> nextVoiceUpdateIn {};
    // Built without a record of the service.
    bool placeholder {false};

    // `local` in any order; the time zone an IANA id; `language` "ar" or "en".
    // Heat-map days that are not day strings are left out.
    static InsightsModel make(const std::optional<InsightsResponse>& server, const std::vector<HistoryEntry>& local,
        TimePoint now, const std::string& timeZoneId, const std::optional<TypingSpeeds>& typing,
        const std::optional<CachedVoiceProfile>& voice, std::optional<LocalStorageMode> mode,
        std::string_view language);

    static bool showsStreak(std::int64_t streak) { return streak > 1; }
    static bool showsLongest(std::int64_t longest) { return longest > 0; }

    // The record's heat-map days that name no calendar day.
    static std::vector<std::string> malformedDays(const InsightsResponse& record);

    bool operator==(const InsightsModel&) const = default;
};

} // namespace zorvi
