#include "Profile/DictionaryList.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zorvi {

DictionaryRow DictionaryRow::word(const DictionaryEntry& entry)
{
    return {DictionaryRow::Kind::word, entry.id, entry.term, std::nullopt, entry.starred, entry.imported,
        entry.source == "learned", entry.hits, entry.createdAt};
}

DictionaryRow DictionaryRow::correction(const Replacement& replacement)
{
    return {DictionaryRow::Kind::correction, replacement.id, replacement.to, replacement.from, replacement.starred,
        replacement.imported, replacement.source == "learned", replacement.hits, replacement.createdAt};
}

namespace {

// Orders bytes as `std::string_view::compare` does, eight at a time and
// without a library call: sorting a large dictionary compares texts millions of times.
int compareDictionaryText(std::string_view left, std::string_view right)
{
    const std::size_t common = std::min(left.size(), right.size());
    std::size_t at = 0;
    for (; at + 8 <= common; at += 8) {
        std::uint64_t leftWord = 0;
        std::uint64_t rightWord = 0;
        std::memcpy(&leftWord, left.data() + at, 8);
        std::memcpy(&rightWord, right.data() + at, 8);
        if (leftWord != rightWord) {
            if constexpr (std::endian::native == std::endian::little) {
                leftWord = __builtin_bswap64(leftWord);
                rightWord = __builtin_bswap64(rightWord);
            }
            return leftWord < rightWord ? -1 : 1;
        }
    }
    for (; at < common; ++at) {
        const auto leftByte = static_cast<unsigned char>(left[at]);
        const auto rightByte = static_cast<unsigned char>(right[at]);
        if (leftByte != rightByte)
            return leftByte < rightByte ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

// The order of the rows, worked out on small keys before any row is made:
// what a key compares is copied side by side into one buffer, since comparing
// it where it lies, spread over the records, waits on memory at every step.
class DictionaryRowOrder {
public:
    // The first text is the date, or for A–Z the case-folded text; the second is the id.
    void add(std::int64_t hits, std::uint32_t position, std::string_view first, std::string_view second)
    {
        const auto at = static_cast<std::uint32_t>(m_text.size());
        m_text += first;
        m_text += second;
        m_keys.push_back(
            {hits, {headOf(first, 0), headOf(first, 8), headOf(first, 16)}, {headOf(second, 0), headOf(second, 8)},
                position, at, static_cast<std::uint32_t>(first.size()), static_cast<std::uint32_t>(second.size())});
    }
    void reserve(std::size_t keys, std::size_t textBytes)
    {
        m_keys.reserve(keys);
        m_text.reserve(textBytes);
    }

    // Most used first, then as `newerFirst`.
    void byUse()
    {
        sort([this](const Key& left, const Key& right) {
            if (left.hits != right.hits)
                return left.hits > right.hits;
            return newerFirst(left, right);
        });
    }
    // Later dates first; equal dates by id.
    void byDate()
    {
        sort([this](const Key& left, const Key& right) { return newerFirst(left, right); });
    }
    // By the folded text, then by id.
    void byText()
    {
        sort([this](const Key& left, const Key& right) {
            if (const int texts = compareFirst(left, right); texts != 0)
                return texts < 0;
            return byId(left, right);
        });
    }

    template <typename Visit> void forEach(Visit&& visit) const
    {
        for (const Key& key : m_keys)
            visit(key.position);
    }

private:
    struct Key {
        std::int64_t hits;
        // The first bytes of each text as numbers that order as the bytes do:
        // most comparisons end there, and a date as the service writes it
        // ("2026-10-01T09:00:00.000Z") fits whole.
        std::array<std::uint64_t, 3> firstHead;
        std::array<std::uint64_t, 2> secondHead;
        // Words first, then corrections, each in the profile's order: what
        // decides when every other key is equal, so that the order is total.
        std::uint32_t position;
        std::uint32_t text;
        std::uint32_t firstLength;
        std::uint32_t secondLength;
    };

    // Eight bytes of the text from `from` on, zeros past its end, most significant first.
    static std::uint64_t headOf(std::string_view text, std::size_t from)
    {
        std::uint64_t head = 0;
        for (std::size_t at = from; at < std::min(text.size(), from + 8); ++at)
            head |= std::uint64_t {static_cast<unsigned char>(text[at])} << (56 - 8 * (at - from));
        return head;
    }
    // As `compareDictionaryText` of the whole texts, from their heads where
    // those tell them apart or both texts fit in them; texts equal in their
    // heads differ at most by trailing zeros there, so the shorter comes first.
    template <std::size_t Words>
    static int compareHeads(const std::array<std::uint64_t, Words>& left, std::uint32_t leftLength,
        const std::array<std::uint64_t, Words>& right, std::uint32_t rightLength, std::string_view leftText,
        std::string_view rightText)
    {
        for (std::size_t word = 0; word < Words; ++word) {
            if (left[word] != right[word])
                return left[word] < right[word] ? -1 : 1;
        }
        if (leftLength <= Words * 8 && rightLength <= Words * 8)
            return leftLength == rightLength ? 0 : (leftLength < rightLength ? -1 : 1);
        return compareDictionaryText(leftText, rightText);
    }

    std::string_view first(const Key& key) const { return std::string_view(m_text).substr(key.text, key.firstLength); }
    std::string_view second(const Key& key) const
    {
        return std::string_view(m_text).substr(key.text + key.firstLength, key.secondLength);
    }
    int compareFirst(const Key& left, const Key& right) const
    {
        return compareHeads(
            left.firstHead, left.firstLength, right.firstHead, right.firstLength, first(left), first(right));
    }
    bool newerFirst(const Key& left, const Key& right) const
    {
        if (const int dates = compareFirst(left, right); dates != 0)
            return dates > 0;
        return byId(left, right);
    }
    bool byId(const Key& left, const Key& right) const
    {
        if (const int ids = compareHeads(
                left.secondHead, left.secondLength, right.secondHead, right.secondLength, second(left), second(right));
            ids != 0)
            return ids < 0;
        return left.position < right.position;
    }
    template <typename Before> void sort(Before&& before) { std::sort(m_keys.begin(), m_keys.end(), before); }

    std::vector<Key> m_keys {};
    std::string m_text {};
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

// The text a row shows: the word, or the corrected form.
std::string_view dictionaryRowText(const DictionaryEntry& entry)
{
    return entry.term;
}
std::string_view dictionaryRowText(const Replacement& replacement)
{
    return replacement.to;
}

// The row of `DictionaryRow::word` or `correction`, written into a row made before.
void rewriteDictionaryRow(DictionaryRow& row, const DictionaryEntry& entry)
{
    row.kind = DictionaryRow::Kind::word;
    row.id = entry.id;
    row.text = entry.term;
    row.wrong.reset();
    row.starred = entry.starred;
    row.imported = entry.imported;
    row.learned = entry.source == "learned";
    row.hits = entry.hits;
    row.createdAt = entry.createdAt;
}
void rewriteDictionaryRow(DictionaryRow& row, const Replacement& replacement)
{
    row.kind = DictionaryRow::Kind::correction;
    row.id = replacement.id;
    row.text = replacement.to;
    row.wrong = replacement.from;
    row.starred = replacement.starred;
    row.imported = replacement.imported;
    row.learned = replacement.source == "learned";
    row.hits = replacement.hits;
    row.createdAt = replacement.createdAt;
}

template <typename Item> bool keptByFilter(DictionaryFilter filter, const Item& item)
{
    return filter == DictionaryFilter::all || (filter == DictionaryFilter::starred && item.starred)
        || (filter == DictionaryFilter::imported && item.imported);
}

} // namespace

bool DictionaryList::matches(std::string_view text, std::string_view query)
{
    return Search(query).matches(text);
}

std::vector<DictionaryRow> DictionaryList::rows(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort, std::string_view search)
{
    std::vector<DictionaryRow> list;
    rows(dictionary, replacements, filter, sort, search, list);
    return list;
}

void DictionaryList::rows(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
    DictionaryFilter filter, DictionarySort sort, std::string_view search, std::vector<DictionaryRow>& list)
{
    // Learned items have a list of their own on the page.
    if (filter == DictionaryFilter::learned) {
        list.clear();
        return;
    }
    const Search matching(search);
    std::vector<std::uint32_t> kept;
    kept.reserve(dictionary.size() + replacements.size());
    for (std::size_t position = 0; position < dictionary.size(); ++position) {
        const DictionaryEntry& entry = dictionary[position];
        if (keptByFilter(filter, entry) && matching.matches(entry.term))
            kept.push_back(static_cast<std::uint32_t>(position));
    }
    for (std::size_t position = 0; position < replacements.size(); ++position) {
        const Replacement& replacement = replacements[position];
        if (keptByFilter(filter, replacement)
            && (matching.matches(replacement.from) || matching.matches(replacement.to)))
            kept.push_back(static_cast<std::uint32_t>(dictionary.size() + position));
    }
    const auto visit = [&](std::uint32_t position, auto&& use) {
        if (position < dictionary.size())
            use(dictionary[position]);
        else
            use(replacements[position - dictionary.size()]);
    };

    DictionaryRowOrder order;
    if (sort == DictionarySort::az) {
        // Folding once per row, not once per comparison: the text case-folded
        // (accents and widths still count), compared by code point.
        std::vector<std::string> folded;
        folded.reserve(kept.size());
        std::size_t bytes = 0;
        for (const std::uint32_t position : kept) {
            visit(position, [&](const auto& item) {
                folded.push_back(Unicode::caseFold(dictionaryRowText(item)));
                bytes += folded.back().size() + item.id.size();
            });
        }
        order.reserve(kept.size(), bytes);
        for (std::size_t index = 0; index < kept.size(); ++index)
            visit(kept[index], [&](const auto& item) { order.add(item.hits, kept[index], folded[index], item.id); });
        order.byText();
    } else {
        std::size_t bytes = 0;
        for (const std::uint32_t position : kept)
            visit(position, [&](const auto& item) { bytes += item.createdAt.size() + item.id.size(); });
        order.reserve(kept.size(), bytes);
        for (const std::uint32_t position : kept)
            visit(position, [&](const auto& item) { order.add(item.hits, position, item.createdAt, item.id); });
        if (sort == DictionarySort::mostUsed)
            order.byUse();
        else
            order.byDate();
    }

    // Rows the list already holds are written over, their texts in the memory
    // they had: making a large dictionary's rows again then asks for almost none.
    list.reserve(kept.size());
    std::size_t made = 0;
    order.forEach([&](std::uint32_t position) {
        if (made == list.size()) {
            if (position < dictionary.size())
                list.push_back(DictionaryRow::word(dictionary[position]));
            else
                list.push_back(DictionaryRow::correction(replacements[position - dictionary.size()]));
        } else if (position < dictionary.size()) {
            rewriteDictionaryRow(list[made], dictionary[position]);
        } else {
            rewriteDictionaryRow(list[made], replacements[position - dictionary.size()]);
        }
        ++made;
    });
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(made), list.end());
}

} // namespace zorvi
