#pragma once

#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zorvi {

// One correction the user made to inserted text: the words before and after it.
struct CorrectionPair {
    std::string from {};
    std::string to {};

    Json toJson() const { return Json {{"from", from}, {"to", to}}; }

    bool operator==(const CorrectionPair&) const = default;
};

} // namespace zorvi
