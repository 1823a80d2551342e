#pragma once

#include "Styles/CustomTransform.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The transform the dictation applies by itself to each result, if any: the
// stored setting when it names a transform that exists and auto-apply is on.
namespace AutoApplyChoice {

// With a loaded profile: its setting and its custom transforms.
std::optional<std::string> current(
    const std::optional<std::string>& setting, const std::vector<CustomTransform>& custom);
// Before the profile loads: the cached setting and the cached custom transforms' ids.
std::optional<std::string> offline(
    const std::optional<std::string>& cachedSetting, const std::vector<std::string>& cachedCustomIds);

} // namespace AutoApplyChoice

} // namespace zorvi
