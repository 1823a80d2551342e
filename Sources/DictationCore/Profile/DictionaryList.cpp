#include "Profile/DictionaryList.h"

#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

DictionaryRow DictionaryRow::word(const DictionaryEntry& entry)
{
    return {entry, entry.id, entry.term, std::nullopt, entry.starred, entry.imported, entry.source == "learned",
        entry.hits, entry.createdAt};
}

DictionaryRow DictionaryRow::correction(const Replacement& replacement)
{
    return {replacement, replacement.id, replacement.to, replacement.from, replacement.starred, replacement.imported,
        replacement.source == "learned", replacement.hits, replacement.createdAt};
}

namespace {

// Later `createdAt` first; equal dates by id.
bool newerFirst(const DictionaryRow& left, const DictionaryRow& right)
{
    if (left.createdAt != right.createdAt)
        return left.createdAt > right.createdAt;
    return left.id < right.id;
}

// A row's sort key for A–Z: its text case-folded (accents and widths still
// count), compared by code point.
struct Alphabetical {
    std::string folded;
    const DictionaryRow* row;
};

// The search folded once for every row it is matched against.
class Search {
public:
    explicit Search(std::string_view query)
        : m_folded(query.empty() ? std::nullopt : std::optional(Unicode::foldCaseAndMarks(query)))
    { }

    bool matches(std::string_view text) const
    {
        return !m_folded || Unicode::foldCaseAndMarks(text).find(*m_folded) != std::string::npos;
    }

private:
    std::optional<std::string> m_folded;
};

} // namespace

bool DictionaryList::matches(std::string_view text, std::string_view query)
{
    return Search(query).matches(text);
}

std::vector<DictionaryRow> DictionaryList::rows(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort, std::string_view search)
{
    // Learned items have a list of their own on the page.
    if (filter == DictionaryFilter::learned)
        return {};
    const auto kept = [filter](const DictionaryRow& row) {
        return filter == DictionaryFilter::all || (filter == DictionaryFilter::starred && row.starred)
            || (filter == DictionaryFilter::imported && row.imported);
    };
    const Search matching(search);
    std::vector<DictionaryRow> list;
    for (const DictionaryEntry& entry : dictionary) {
        if (!matching.matches(entry.term))
            continue;
        if (DictionaryRow row = DictionaryRow::word(entry); kept(row))
            list.push_back(std::move(row));
    }
    for (const Replacement& replacement : replacements) {
        if (!matching.matches(replacement.from) && !matching.matches(replacement.to))
            continue;
        if (DictionaryRow row = DictionaryRow::correction(replacement); kept(row))
            list.push_back(std::move(row));
    }

    switch (sort) {
    case DictionarySort::mostUsed:
        std::stable_sort(list.begin(), list.end(), [](const DictionaryRow& left, const DictionaryRow& right) {
            if (left.hits != right.hits)
                return left.hits > right.hits;
            return newerFirst(left, right);
        });
        break;
    case DictionarySort::newest:
        std::stable_sort(list.begin(), list.end(), newerFirst);
        break;
    case DictionarySort::az: {
        // Folding once per row, not once per comparison.
        std::vector<Alphabetical> keys;
        keys.reserve(list.size());
        for (const DictionaryRow& row : list)
            keys.push_back({Unicode::caseFold(row.text), &row});
        std::stable_sort(keys.begin(), keys.end(), [](const Alphabetical& left, const Alphabetical& right) {
            if (left.folded != right.folded)
                return left.folded < right.folded;
            return left.row->id < right.row->id;
        });
        std::vector<DictionaryRow> sorted;
        sorted.reserve(list.size());
        for (const Alphabetical& key : keys)
            sorted.push_back(*key.row);
        return sorted;
    }
    }
    return list;
}

} // namespace zorvi
