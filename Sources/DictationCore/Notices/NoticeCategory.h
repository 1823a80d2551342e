#pragma once

#include "Support/Defaults.h"
#include "Support/RawEnum.h"

#include <string>

namespace zorvi {

// The groups of notices that the user can switch off.
enum class NoticeCategory {
    suggestions,
    announcements,
    milestones,
};

template <>
inline constexpr auto rawTable<NoticeCategory> = std::to_array<RawPair<NoticeCategory>>({
    {NoticeCategory::suggestions, "suggestions"},
    {NoticeCategory::announcements, "announcements"},
    {NoticeCategory::milestones, "milestones"},
});

inline constexpr auto allNoticeCategories = rawCases<NoticeCategory>();

// The preference that holds the user's switch for the category.
inline std::string settingKey(NoticeCategory category)
{
    return "notify." + toRawString(category);
}

// On unless the user stored false; anything but a Boolean under the key counts as on.
inline bool isEnabled(NoticeCategory category, const Defaults& defaults)
{
    return defaults.boolean(settingKey(category)).value_or(true);
}

inline void setEnabled(NoticeCategory category, bool enabled, Defaults& defaults)
{
    defaults.set(settingKey(category), enabled);
}

} // namespace zorvi
