#pragma once

#include "Notices/NoticeCategory.h"
#include "Support/Clock.h"

#include <optional>

namespace zorvi {

// The caps under which the notice queue shows an offered notice. Counts and gaps
// are kept per kind of notice, whatever its payload.
struct NoticePolicy {
    // Shows of the kind ever.
    std::optional<int> maxTotal {};
    // Shows within the current day of the user's calendar.
    std::optional<int> maxPerLocalDay {};
    // Shows within the last 604800 seconds.
    std::optional<int> maxPerWeek {};
    // Least time since the kind was last shown.
    std::optional<Seconds> minGap {};
    // Obeys the user's switch for its category and gives way to notices that do not.
    bool isMutable {false};
    std::optional<NoticeCategory> category {};

    static const NoticePolicy always;
    static const NoticePolicy recoverCancelled;
    static const NoticePolicy dontTap;
    static const NoticePolicy cancelledByShortcut;
    static const NoticePolicy selectedUnavailable;
    // Every milestone notice and the new-voice-profile notice.
    static const NoticePolicy milestone;

    bool operator==(const NoticePolicy&) const = default;
};

inline const NoticePolicy NoticePolicy::always {};
inline const NoticePolicy NoticePolicy::recoverCancelled {.maxTotal = 3, .maxPerLocalDay = 1};
inline const NoticePolicy NoticePolicy::dontTap {
    .maxPerLocalDay = 2,
    .isMutable = true,
    .category = NoticeCategory::suggestions,
};
inline const NoticePolicy NoticePolicy::cancelledByShortcut {
    .minGap = Seconds {60},
    .isMutable = true,
    .category = NoticeCategory::suggestions,
};
inline const NoticePolicy NoticePolicy::selectedUnavailable {.maxPerLocalDay = 1};
inline const NoticePolicy NoticePolicy::milestone {
    .maxPerLocalDay = 2,
    .isMutable = true,
    .category = NoticeCategory::milestones,
};

} // namespace zorvi
