#pragma once

#include "Support/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One of the user's own transforms as the service stores it. Its transform id
// is "custom:" followed by `id`; its chord lives in the shortcut set, not here.
struct CustomTransform {
    std::string id;
    std::string name;
    std::optional<std::string> shortcut;
    std::string prompt;
    std::vector<std::string> samples;
    std::string createdAt;
    std::string updatedAt;

    // Fails when "id", "name" or "prompt" is not a string; the rest is read leniently.
    static CustomTransform fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const CustomTransform&) const = default;
};

} // namespace zorvi
