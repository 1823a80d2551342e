#pragma once

#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// A custom transform as its editor holds it before saving.
struct TransformDraft {
    std::string name;
    std::string prompt;
    std::vector<std::string> samples;

    // The fields a write sends: "name" and "prompt" trimmed, and "samples".
    Json::object_t fields() const;

    // The id of the transform an add made: the only new id, else the new one
    // whose trimmed, lower-cased name is the draft's; none otherwise.
    static std::optional<std::string> addedId(const std::set<std::string>& before,
        const std::vector<std::pair<std::string, std::string>>& after, const std::string& name);

    bool operator==(const TransformDraft&) const = default;
};

} // namespace zorvi
