/*
 * Tells which transform runs by itself by asking AutoApply::of with no remembered choice, so the
 * loaded and the cached path follow one rule.
 */
#include "Styles/AutoApplyChoice.h"

#include "Styles/AutoApply.h"

namespace zorvi::AutoApplyChoice {

std::optional<std::string> current(
    const std::optional<std::string>& setting, const std::vector<CustomTransform>& custom)
{
    const AutoApply choice = AutoApply::of(setting, std::nullopt, custom);
    if (!choice.enabled)
        return std::nullopt;
    return choice.transformId;
}

std::optional<std::string> offline(
    const std::optional<std::string>& cachedSetting, const std::vector<std::string>& cachedCustomIds)
{
    std::vector<CustomTransform> custom;
    // Only the id is filled in, because the existence check compares nothing else.
    for (const std::string& id : cachedCustomIds) {
        CustomTransform transform;
        transform.id = id;
        custom.push_back(std::move(transform));
    }
    return current(cachedSetting, custom);
}

} // namespace zorvi::AutoApplyChoice
