#pragma once

#include <array>

namespace zorvi {

// The order of the dictionary page's rows.
enum class DictionarySort { mostUsed, newest, az };

// In the order the page offers them.
inline constexpr std::array allDictionarySorts {DictionarySort::mostUsed, DictionarySort::newest, DictionarySort::az};

} // namespace zorvi
