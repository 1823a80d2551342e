#pragma once

#include "Support/Json.h"

#include <string>

namespace zorvi {

// A variant spelling (`from`) and the spelling it becomes (`to`).
struct SpellingPair {
    std::string from;
    std::string to;

    static SpellingPair fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const SpellingPair&) const = default;
};

} // namespace zorvi
