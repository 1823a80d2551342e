/*
 * Turns the stored setting and the remembered choice into one on/off state with a transform id,
 * and that state back into a settings patch. Both inputs pass the same existence check, so an id
 * that names nothing falls through to the next source.
 */
#include "Styles/AutoApply.h"

#include "Styles/BuiltinTransform.h"

#include <algorithm>

namespace zorvi {

namespace {

constexpr std::string_view autoApplyCustomPrefix = "custom:";
constexpr std::string_view autoApplyKey = "autoApplyTransform";

} // namespace

bool AutoApply::names(std::string_view id, const std::vector<CustomTransform>& custom)
{
    if (fromRaw<BuiltinTransform>(id))
        return true;
    // The bare prefix "custom:" names nothing, even if a custom transform had an empty id.
    if (id.size() <= autoApplyCustomPrefix.size() || !id.starts_with(autoApplyCustomPrefix))
        return false;
    const std::string_view bare = id.substr(autoApplyCustomPrefix.size());
    return std::any_of(
        custom.begin(), custom.end(), [bare](const CustomTransform& transform) { return transform.id == bare; });
}

AutoApply AutoApply::of(const std::optional<std::string>& setting, const std::optional<std::string>& remembered,
    const std::vector<CustomTransform>& custom)
{
    if (setting && names(*setting, custom))
        return {true, *setting};
    if (remembered && names(*remembered, custom))
        return {false, *remembered};
    return {false, toRawString(BuiltinTransform::polish)};
}

Json::object_t AutoApply::patch() const
{
    if (enabled)
        return {{std::string(autoApplyKey), transformId}};
    return {{std::string(autoApplyKey), nullptr}};
}

} // namespace zorvi
