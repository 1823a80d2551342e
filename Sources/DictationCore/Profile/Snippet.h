#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// Text inserted when its cue is spoken; `rich` holds the formatted form as snippet markdown.
struct Snippet {
    std::string id;
    std::string cue;
    std::string text;
    std::optional<std::string> rich;
    std::string createdAt;
    std::string updatedAt;
    bool starred {false};
    bool imported {false};
    std::int64_t hits {0};

    static Snippet fromJson(const Json& value);
    OrderedJson toJson() const;
    // The text of `toJson`, written straight after `out`.
    void appendJson(std::string& out) const;

    bool operator==(const Snippet&) const = default;
};

} // namespace zorvi
