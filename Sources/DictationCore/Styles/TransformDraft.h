#pragma once

#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zorvi {

// A custom transform as its editor holds it before saving.
struct TransformDraft {
    std::string name;
    std::string prompt;
    std::vector<std::string> samples;

    // The samples trimmed, the empty ones dropped, in their order.
    std::vector<std::string> sentSamples() const;
    // The fields a write sends: "name" and "prompt" trimmed, and the sent samples.
    Json::object_t fields() const;

    bool operator==(const TransformDraft&) const = default;
};

} // namespace zorvi
