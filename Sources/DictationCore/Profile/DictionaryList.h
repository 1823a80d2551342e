#pragma once

#include "Profile/DictionaryFilter.h"
#include "Profile/DictionaryRow.h"
#include "Profile/DictionarySort.h"

#include <memory>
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

// The rows of one filter and order, sorted and folded for searching once:
// what the user types then only picks among them, so that a keystroke costs
// a pass over folded texts, not a fold of every record and a sort. It holds
// copies of what it shows: it is made again whenever the records, the
// filter or the order change.
class Index {
public:
    Index(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
        DictionaryFilter filter, DictionarySort sort);
    Index(Index&&) noexcept;
    Index& operator=(Index&&) noexcept;
    ~Index();

    // Made again for these records, filter and order, in the memory it holds:
    // the application hands every large block back once freed, and a large
    // dictionary made in fresh memory waits on every page of it.
    void make(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
        DictionaryFilter filter, DictionarySort sort);

    // The rows that match `search`, in order, written over those `rows` held.
    // Given back the list it wrote last, unchanged, and a search that
    // contains the last one, it only drops the rows that no longer match.
    void rows(std::string_view search, std::vector<DictionaryRow>& rows) const;

private:
    struct Sorted;
    std::unique_ptr<Sorted> m_sorted;
};

} // namespace DictionaryList

} // namespace zorvi
