#pragma once

#include "Interface/K.h"

#include <string_view>

namespace zorvi {

// One row of a text table's list: the key and its text in the table's language.
struct TextRow {
    K key;
    std::string_view text;
};

} // namespace zorvi
