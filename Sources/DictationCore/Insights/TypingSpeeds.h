#pragma once

#include "Support/Json.h"

#include <string>

namespace zorvi {

// A baseline of people's typing speeds: a normal distribution in words per minute.
struct TypingSpeeds {
    // Where the figures come from.
    std::string source {};
    double meanWpm {0};
    double sdWpm {0};

    // All three keys required; the values are taken as they are. Throws JsonDecodeError.
    static TypingSpeeds fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const TypingSpeeds&) const = default;
};

} // namespace zorvi
