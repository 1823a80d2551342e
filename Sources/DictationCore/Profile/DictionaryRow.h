#pragma once

#include "Profile/DictionaryEntry.h"
#include "Profile/Replacement.h"

#include <string>
#include <variant>

namespace zorvi {

// One row of the dictionary page: a word or a correction.
struct DictionaryRow {
    std::variant<DictionaryEntry, Replacement> kind;
    std::string id;
    bool starred {false};

    bool operator==(const DictionaryRow&) const = default;
};

} // namespace zorvi
