#pragma once

#include "Profile/DictionaryFilter.h"
#include "Profile/DictionaryRow.h"
#include "Profile/DictionarySort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The dictionary page's list: the profile's words, then its corrections,
// searched, filtered and sorted.
namespace DictionaryList {

std::vector<DictionaryRow> rows(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort,
    std::string_view search);

// An empty search matches everything; otherwise the text must contain the
// search (not trimmed) when case and diacritics are ignored.
bool matches(std::string_view text, std::string_view query);

class Rows;

// The rows of one filter and order, sorted and folded for searching once:
// what the user types then only picks among them, so that a keystroke costs
// a pass over folded texts, not a fold of every record and a sort. It keeps
// no copy of the records: it reads them where they lie, so they must stay
// unchanged, where they are, until it is made again or goes.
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

    // The rows that match `search`, in order, in place of those `rows` held.
    // Given back the rows it wrote last and a search that contains the last
    // one, it only drops the rows that no longer match.
    void rows(std::string_view search, Rows& rows) const;

private:
    friend class Rows;
    struct Sorted;
    std::unique_ptr<Sorted> m_sorted;
};

// The rows an index wrote, in order. A row is made from its record when it is
// read, so that a list of a hundred thousand words costs the rows shown, not
// a copy of the dictionary. Read while the index and its records are unchanged.
class Rows {
public:
    std::size_t size() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }
    DictionaryRow operator[](std::size_t at) const;
    // Every row, made now.
    std::vector<DictionaryRow> all() const;
    // No rows, and none of an index.
    void clear();

private:
    friend class Index;
    const Index::Sorted* m_sorted {nullptr};
    // Each row's record, by its place among the records the index keeps.
    std::vector<std::uint32_t> m_keys;
};

} // namespace DictionaryList

} // namespace zorvi
