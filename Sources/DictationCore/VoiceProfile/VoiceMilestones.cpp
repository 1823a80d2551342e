/*
 * Places a word count among the milestones and derives the voice card's state from it. Both
 * searches need `all` sorted in ascending order.
 */
#include "VoiceProfile/VoiceMilestones.h"

#include <algorithm>

namespace zorvi::VoiceMilestones {

std::optional<std::int64_t> reached(std::int64_t words)
{
    // Finds the first milestone strictly above `words`, so a count of exactly 12000 stops at 37000
    // and gives 12000.
    const auto after = std::upper_bound(all.begin(), all.end(), words);
    if (after == all.begin())
        return std::nullopt;
    return *(after - 1);
}

std::optional<std::int64_t> next(std::int64_t words)
{
    const auto after = std::upper_bound(all.begin(), all.end(), words);
    if (after == all.end())
        return std::nullopt;
    return *after;
}

VoiceState state(std::int64_t words, const std::optional<CachedVoiceProfile>& cached,
    std::optional<LocalStorageMode> mode, std::string_view language)
{
    if (mode == LocalStorageMode::day || mode == LocalStorageMode::never)
        return VoiceHidden {};
    const auto milestone = reached(words);
    if (!milestone)
        return VoiceLocked {words, unlock};
    if (!cached)
        return VoiceNeedsRefresh {};
    // A cached milestone above the reached one still counts as ready; another language does not.
    if (cached->milestone >= *milestone && cached->language == language)
        return VoiceReady {cached->profile};
    return VoiceNeedsRefresh {cached->profile};
}

} // namespace zorvi::VoiceMilestones
