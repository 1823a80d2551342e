#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// A word of the user's dictionary.
struct DictionaryEntry {
    std::string id;
    std::string term;
    // "learned" marks a word learned from the user's corrections.
    std::string source;
    std::optional<std::string> learnedFrom;
    std::string createdAt;
    std::string updatedAt;
    bool starred {false};
    bool imported {false};
    std::int64_t hits {0};

    static DictionaryEntry fromJson(const Json& value);
    OrderedJson toJson() const;
    // The text of `toJson`, written straight after `out`.
    void appendJson(std::string& out) const;

    bool operator==(const DictionaryEntry&) const = default;
};

} // namespace zorvi
