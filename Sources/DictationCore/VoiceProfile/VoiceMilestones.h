#pragma once

#include "History/LocalStorageMode.h"
#include "VoiceProfile/CachedVoiceProfile.h"
#include "VoiceProfile/VoiceState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvi {

// The words dictated with this desktop application at which a new voice
// profile becomes due.
namespace VoiceMilestones {

inline constexpr std::array<std::int64_t, 10> all {
    2000, 12000, 37000, 87000, 162000, 262000, 362000, 462000, 562000, 662000};
inline constexpr std::int64_t unlock = all.front();

// The largest milestone at most `words`; nothing below the first.
std::optional<std::int64_t> reached(std::int64_t words);
// The smallest milestone above `words`; nothing from the last on.
std::optional<std::int64_t> next(std::int64_t words);

// The voice card at `words` with the cached profile, the storage mode (none
// counts as keeping the history) and the interface language ("ar" or "en").
VoiceState state(std::int64_t words, const std::optional<CachedVoiceProfile>& cached,
    std::optional<LocalStorageMode> mode, std::string_view language);

} // namespace VoiceMilestones

} // namespace zorvi
