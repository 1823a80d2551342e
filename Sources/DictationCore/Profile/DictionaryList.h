#pragma once

#include "Profile/DictionaryFilter.h"
#include "Profile/DictionaryRow.h"
#include "Profile/DictionarySort.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The dictionary page's list: the profile's words, then its corrections,
// searched, filtered and sorted. Pure.
namespace DictionaryList {

std::vector<DictionaryRow> rows(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort,
    std::string_view search);
// The same rows in place of those `rows` held, whose storage they reuse: a
// large dictionary made again after each change costs no fresh memory.
void rows(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
    DictionaryFilter filter, DictionarySort sort, std::string_view search, std::vector<DictionaryRow>& rows);

// An empty search matches everything; otherwise the text must contain the
// search (not trimmed) when case and diacritics are ignored.
bool matches(std::string_view text, std::string_view query);

} // namespace DictionaryList

} // namespace zorvi
