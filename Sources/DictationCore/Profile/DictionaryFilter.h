#pragma once

#include <array>

namespace zorvi {

// Which rows the dictionary page shows; `learned` has a list of its own.
enum class DictionaryFilter { all, starred, imported, learned };

// In the order the page offers them.
inline constexpr std::array allDictionaryFilters {
    DictionaryFilter::all, DictionaryFilter::starred, DictionaryFilter::imported, DictionaryFilter::learned};

} // namespace zorvi
