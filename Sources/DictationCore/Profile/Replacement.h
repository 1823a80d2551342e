#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <string>

namespace zorvi {

// A correction: `from` is replaced by `to` in dictated text.
struct Replacement {
    std::string id;
    std::string from;
    std::string to;
    std::string source;
    std::string createdAt;
    std::string updatedAt;
    bool starred {false};
    bool imported {false};
    std::int64_t hits {0};

    static Replacement fromJson(const Json& value);
    OrderedJson toJson() const;
    // The text of `toJson`, written straight after `out`.
    void appendJson(std::string& out) const;

    bool operator==(const Replacement&) const = default;
};

} // namespace zorvi
