#pragma once

#include "Styles/CustomTransform.h"
#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// Whether a transform is applied to each dictation before it is delivered,
// and which one: while off, the one that switching it on would apply.
struct AutoApply {
    bool enabled {false};
    std::string transformId {"polish"};

    // The one rule by which the page, the wand menu and the dictation read the
    // stored setting and the choice remembered on this machine: each counts
    // only when it names a transform that exists, so a setting naming a
    // deleted custom transform reads as off. Disabled falls back to the
    // remembered choice, else polish.
    static AutoApply of(const std::optional<std::string>& setting, const std::optional<std::string>& remembered,
        const std::vector<CustomTransform>& custom);
    // A built-in's exact raw value, or "custom:" followed by the id of one of `custom`.
    static bool names(std::string_view id, const std::vector<CustomTransform>& custom);

    // {"autoApplyTransform": id} when enabled, {"autoApplyTransform": null} when not.
    Json::object_t patch() const;

    bool operator==(const AutoApply&) const = default;
};

} // namespace zorvi
