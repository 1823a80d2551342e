#pragma once

#include "Profile/DictionaryEntry.h"
#include "Profile/Replacement.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// One row of the dictionary page: a word or a correction, with the fields the
// page shows and sorts by copied out of it. The record itself stays in the
// profile: a large dictionary's rows would otherwise hold a second copy of it.
struct DictionaryRow {
    enum class Kind { word, correction };

    Kind kind {Kind::word};
    std::string id;
    // The word, or the corrected form of a correction.
    std::string text;
    // The misheard form of a correction; none for a word.
    std::optional<std::string> wrong;
    bool starred {false};
    bool imported {false};
    // Learned from the user's own corrections.
    bool learned {false};
    std::int64_t hits {0};
    // As the service sent it; compared as text, never parsed.
    std::string createdAt;

    static DictionaryRow word(const DictionaryEntry& entry);
    static DictionaryRow correction(const Replacement& replacement);

    bool operator==(const DictionaryRow&) const = default;
};

} // namespace zorvi
