#include "Profile/DictionaryList.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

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

// The text a row shows: the word, or the corrected form.
std::string_view dictionaryRowText(const DictionaryEntry& entry)
{
    return entry.term;
}
std::string_view dictionaryRowText(const Replacement& replacement)
{
    return replacement.to;
}

// The rows in their order, worked out before any row is made. What a row
// shows and what it is sorted by are copied side by side into one buffer, in
// the profile's order: read where they lie, spread over the records and the
// heap, every comparison and every row in sorted order would wait on memory.
class DictionaryRowOrder {
public:
    // Empty again, its memory kept for the next records.
    void clear()
    {
        m_keys.clear();
        m_text.clear();
        m_sorted.clear();
    }
    void reserve(std::size_t records, std::size_t textBytes)
    {
        m_keys.reserve(records);
        m_text.reserve(textBytes);
    }
    // The text bytes `add` copies of a record, given its folded text.
    template <typename Item> static std::size_t textBytes(const Item& item, std::size_t foldedBytes)
    {
        return item.id.size() + item.createdAt.size() + dictionaryRowText(item).size() + wrongText(item).size()
            + foldedBytes;
    }
    // Records are added in the profile's order: words, then corrections.
    // `folded` is the text A–Z sorts by; empty for the other orders.
    template <typename Item> void add(const Item& item, std::string_view folded)
    {
        Key key {item.hits, static_cast<std::uint32_t>(m_text.size()), {}, std::is_same_v<Item, Replacement>,
            item.starred, item.imported, item.source == "learned"};
        const std::array<std::string_view, texts> parts {
            item.id, item.createdAt, dictionaryRowText(item), wrongText(item), folded};
        for (std::size_t part = 0; part < texts; ++part) {
            m_text += parts[part];
            key.lengths[part] = static_cast<std::uint32_t>(parts[part].size());
        }
        m_keys.push_back(key);
    }

    // Most used first, then as `byDate`.
    void byUse()
    {
        sort({Part::hitsDown, Part::dateDown, Part::idUp}, [this](const Key& left, const Key& right) {
            if (left.hits != right.hits)
                return left.hits > right.hits;
            return newerFirst(left, right);
        });
    }
    // Later dates first; equal dates by id.
    void byDate()
    {
        sort({Part::dateDown, Part::idUp},
            [this](const Key& left, const Key& right) { return newerFirst(left, right); });
    }
    // By the folded text, then by id.
    void byText()
    {
        sort({Part::foldedUp, Part::idUp}, [this](const Key& left, const Key& right) {
            if (const int alphabetical = compareDictionaryText(text(left, folded), text(right, folded));
                alphabetical != 0)
                return alphabetical < 0;
            return byId(left, right);
        });
    }

    // The rows in order, written over those `list` holds: their texts keep
    // the memory they had, so making a large dictionary's rows again asks for
    // almost none; new rows take theirs in the order they are shown.
    void write(std::vector<DictionaryRow>& list) const
    {
        write(list, [](std::uint32_t) { return true; });
    }
    // Only the rows whose key (its index in the order of `add`) is kept.
    template <typename Kept> void write(std::vector<DictionaryRow>& list, Kept&& kept) const
    {
        list.reserve(m_sorted.size());
        std::size_t made = 0;
        for (const Head& head : m_sorted) {
            if (!kept(head.key))
                continue;
            const Key& key = m_keys[head.key];
            const auto kind = key.correction ? DictionaryRow::Kind::correction : DictionaryRow::Kind::word;
            if (made == list.size()) {
                list.push_back(DictionaryRow {kind, std::string(text(key, id)), std::string(text(key, shown)),
                    key.correction ? std::optional<std::string>(std::in_place, text(key, misheard)) : std::nullopt,
                    key.starred, key.imported, key.learned, key.hits, std::string(text(key, created))});
                ++made;
                continue;
            }
            DictionaryRow& row = list[made++];
            row.kind = kind;
            row.id = text(key, id);
            row.text = text(key, shown);
            if (key.correction)
                row.wrong = text(key, misheard);
            else
                row.wrong.reset();
            row.starred = key.starred;
            row.imported = key.imported;
            row.learned = key.learned;
            row.hits = key.hits;
            row.createdAt = text(key, created);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(made), list.end());
    }

private:
    // The texts of a key, in the order they lie in the buffer.
    enum Text : std::size_t { id, created, shown, misheard, folded, texts };

    struct Key {
        std::int64_t hits;
        std::uint32_t at;
        std::array<std::uint32_t, texts> lengths;
        bool correction;
        bool starred;
        bool imported;
        // Learned from the user's own corrections.
        bool learned;
    };

    // What is sorted: the start of a key's parts laid end to end as bytes
    // that order as the key does, read as three numbers, so that almost every
    // comparison is one of numbers; where those are equal, the key decides.
    // `key` is the key's index, which is the profile's order: what decides
    // when all else is equal, so that the order is total.
    struct Head {
        std::array<std::uint64_t, 3> words;
        std::uint32_t key;
    };
    static constexpr std::size_t headBytes = 24;
    enum class Part { hitsDown, dateDown, foldedUp, idUp };

    static std::string_view wrongText(const DictionaryEntry&) { return {}; }
    static std::string_view wrongText(const Replacement& replacement) { return replacement.from; }

    std::string_view text(const Key& key, Text which) const
    {
        std::size_t at = key.at;
        for (std::size_t part = 0; part < which; ++part)
            at += key.lengths[part];
        return std::string_view(m_text).substr(at, key.lengths[which]);
    }
    static Text textOf(Part part) { return part == Part::dateDown ? created : part == Part::foldedUp ? folded : id; }
    bool newerFirst(const Key& left, const Key& right) const
    {
        if (const int dates = compareDictionaryText(text(left, created), text(right, created)); dates != 0)
            return dates > 0;
        return byId(left, right);
    }
    bool byId(const Key& left, const Key& right) const
    {
        return compareDictionaryText(text(left, id), text(right, id)) < 0;
    }

    // How a part is laid into the heads: `bytes` of it after the `skipped`
    // ones every key shares (for the use count, the distance below the most
    // used). When a part fits whole, equal bytes mean equal parts and the next
    // part may follow; otherwise the heads end with it.
    struct Layout {
        Part part;
        std::size_t skipped {0};
        std::size_t bytes {0};
        std::uint64_t highest {0};
    };
    std::vector<Layout> layout(std::initializer_list<Part> parts) const
    {
        std::vector<Layout> laid;
        std::size_t room = headBytes;
        for (const Part part : parts) {
            Layout at {part};
            bool whole = true;
            if (part == Part::hitsDown) {
                std::uint64_t lowest = ~std::uint64_t {0};
                for (const Key& key : m_keys) {
                    lowest = std::min(lowest, ordered(key.hits));
                    at.highest = std::max(at.highest, ordered(key.hits));
                }
                for (std::uint64_t range = at.highest - lowest; range != 0; range >>= 8)
                    ++at.bytes;
            } else {
                const Text which = textOf(part);
                const std::string_view sample = text(m_keys.front(), which);
                std::size_t shared = sample.size();
                std::size_t longest = 0;
                for (const Key& key : m_keys) {
                    const std::string_view other = text(key, which);
                    const std::size_t common = std::min(shared, other.size());
                    shared = static_cast<std::size_t>(
                        std::mismatch(
                            sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(common), other.begin())
                            .first
                        - sample.begin());
                    longest = std::max(longest, other.size());
                }
                // A zero byte reads as the text's end in the heads.
                for (const Key& key : m_keys)
                    whole = whole && text(key, which).substr(shared).find('\0') == std::string_view::npos;
                at.skipped = shared;
                at.bytes = std::min(longest - shared, room);
                whole = whole && longest - shared <= room;
            }
            room -= at.bytes;
            laid.push_back(at);
            if (!whole || room == 0)
                break;
        }
        return laid;
    }
    // Signed numbers as unsigned ones in the same order.
    static std::uint64_t ordered(std::int64_t value)
    {
        return static_cast<std::uint64_t>(value) ^ (std::uint64_t {1} << 63);
    }
    Head headOf(std::uint32_t index, const std::vector<Layout>& laid) const
    {
        const Key& key = m_keys[index];
        std::array<unsigned char, headBytes> bytes {};
        std::size_t at = 0;
        for (const Layout& part : laid) {
            if (part.part == Part::hitsDown) {
                const std::uint64_t below = part.highest - ordered(key.hits);
                for (std::size_t byte = part.bytes; byte > 0; --byte)
                    bytes[at++] = static_cast<unsigned char>(below >> (8 * (byte - 1)));
                continue;
            }
            // Past its end a text reads as zeros, which order it before any
            // longer text it starts; later dates come first, so theirs are flipped.
            const std::string_view value = text(key, textOf(part.part)).substr(part.skipped);
            const auto flip = static_cast<unsigned char>(part.part == Part::dateDown ? 0xFF : 0);
            for (std::size_t byte = 0; byte < part.bytes; ++byte)
                bytes[at++] = static_cast<unsigned char>(
                    (byte < value.size() ? static_cast<unsigned char>(value[byte]) : 0) ^ flip);
        }
        Head head {{}, index};
        for (std::size_t word = 0; word < head.words.size(); ++word) {
            for (std::size_t byte = 0; byte < 8; ++byte)
                head.words[word] = head.words[word] << 8 | bytes[word * 8 + byte];
        }
        return head;
    }

    template <typename Before> void sort(std::initializer_list<Part> parts, Before&& before)
    {
        m_sorted.clear();
        if (m_keys.empty())
            return;
        const std::vector<Layout> laid = layout(parts);
        m_sorted.reserve(m_keys.size());
        for (std::size_t index = 0; index < m_keys.size(); ++index)
            m_sorted.push_back(headOf(static_cast<std::uint32_t>(index), laid));
        std::size_t used = 0;
        for (const Layout& part : laid)
            used += part.bytes;
        radixSort(used);
        // Heads alike where the parts did not fit whole: their keys decide,
        // then the profile's order, which the stable sort kept among them.
        for (std::size_t from = 0; from < m_sorted.size();) {
            std::size_t to = from + 1;
            while (to < m_sorted.size() && m_sorted[to].words == m_sorted[from].words)
                ++to;
            if (to - from > 1)
                std::stable_sort(m_sorted.begin() + static_cast<std::ptrdiff_t>(from),
                    m_sorted.begin() + static_cast<std::ptrdiff_t>(to),
                    [&](const Head& left, const Head& right) { return before(m_keys[left.key], m_keys[right.key]); });
            from = to;
        }
    }

    static unsigned byteOf(const Head& head, std::size_t byte)
    {
        return static_cast<unsigned>(head.words[byte / 8] >> (56 - 8 * (byte % 8))) & 0xFF;
    }
    // Orders the heads by their first `used` bytes, equal ones kept in the
    // order they were in: one pass per byte, the last first, none for a byte
    // all heads share. No comparison decides where a head goes, so none is
    // mispredicted: a comparison sort of a large dictionary spends most of its
    // time on those.
    void radixSort(std::size_t used)
    {
        std::vector<std::array<std::uint32_t, 256>> counts(used);
        for (const Head& head : m_sorted) {
            for (std::size_t byte = 0; byte < used; ++byte)
                ++counts[byte][byteOf(head, byte)];
        }
        std::vector<Head>& moved = m_moved;
        moved.resize(m_sorted.size());
        for (std::size_t byte = used; byte-- > 0;) {
            std::array<std::uint32_t, 256>& starts = counts[byte];
            if (std::find(starts.begin(), starts.end(), m_sorted.size()) != starts.end())
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& count : starts)
                start += std::exchange(count, start);
            for (const Head& head : m_sorted)
                moved[starts[byteOf(head, byte)]++] = head;
            m_sorted.swap(moved);
        }
    }

    std::vector<Key> m_keys {};
    std::string m_text {};
    std::vector<Head> m_sorted {};
    // The radix sort's other half, kept with the order that is made again in it.
    std::vector<Head> m_moved {};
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
    // A text folded already.
    bool matchesFolded(std::string_view folded) const
    {
        return !m_folded || folded.find(*m_folded) != std::string_view::npos;
    }
    bool everything() const { return !m_folded; }
    // The folded search; empty for none.
    std::string_view folded() const { return m_folded ? std::string_view(*m_folded) : std::string_view(); }

private:
    std::optional<std::string> m_folded;
};

// What a search looks in: a word's text; a correction's misheard and corrected forms.
std::array<std::string_view, 2> searchedTexts(const DictionaryEntry& entry)
{
    return {entry.term, {}};
}
std::array<std::string_view, 2> searchedTexts(const Replacement& replacement)
{
    return {replacement.from, replacement.to};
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

namespace {

// The records a filter (and a search, when given) keeps, by their positions in the profile.
struct KeptRecords {
    std::vector<std::uint32_t> words;
    std::vector<std::uint32_t> corrections;

    KeptRecords() = default;
    KeptRecords(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
        DictionaryFilter filter, const Search& matching)
    {
        keep(dictionary, replacements, filter, matching);
    }

    // In place of the records kept before, in their storage.
    void keep(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
        DictionaryFilter filter, const Search& matching)
    {
        words.clear();
        corrections.clear();
        // Learned items have a list of their own on the page.
        if (filter == DictionaryFilter::learned)
            return;
        const auto kept = [&](const auto& item) {
            if (!keptByFilter(filter, item))
                return false;
            if (matching.everything())
                return true;
            const std::array<std::string_view, 2> texts = searchedTexts(item);
            return matching.matches(texts[0]) || (!texts[1].empty() && matching.matches(texts[1]));
        };
        words.reserve(dictionary.size());
        corrections.reserve(replacements.size());
        for (std::size_t position = 0; position < dictionary.size(); ++position)
            if (kept(dictionary[position]))
                words.push_back(static_cast<std::uint32_t>(position));
        for (std::size_t position = 0; position < replacements.size(); ++position)
            if (kept(replacements[position]))
                corrections.push_back(static_cast<std::uint32_t>(position));
    }

    std::size_t size() const { return words.size() + corrections.size(); }

    template <typename Use>
    void forEach(
        const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements, Use&& use) const
    {
        for (const std::uint32_t position : words)
            use(dictionary[position]);
        for (const std::uint32_t position : corrections)
            use(replacements[position]);
    }
};

// The kept records in the order of `sort`.
void sortRecords(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
    const KeptRecords& kept, DictionarySort sort, DictionaryRowOrder& order)
{
    const auto forEachKept = [&](auto&& use) { kept.forEach(dictionary, replacements, use); };
    // A–Z folds each text once, not once per comparison: case-folded (accents
    // and widths still count), compared by code point.
    order.clear();
    std::vector<std::string> folded;
    if (sort == DictionarySort::az) {
        folded.reserve(kept.size());
        forEachKept([&](const auto& item) { folded.push_back(Unicode::caseFold(dictionaryRowText(item))); });
    }
    std::size_t bytes = 0;
    std::size_t index = 0;
    forEachKept([&](const auto& item) {
        bytes += DictionaryRowOrder::textBytes(item, folded.empty() ? 0 : folded[index++].size());
    });
    order.reserve(kept.size(), bytes);
    index = 0;
    forEachKept([&](const auto& item) { order.add(item, folded.empty() ? std::string_view() : folded[index++]); });
    if (sort == DictionarySort::az)
        order.byText();
    else if (sort == DictionarySort::mostUsed)
        order.byUse();
    else
        order.byDate();
}

} // namespace

void DictionaryList::rows(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
    DictionaryFilter filter, DictionarySort sort, std::string_view search, std::vector<DictionaryRow>& list)
{
    // Made once, for one search: only the records it matches are sorted, and
    // no folded text is kept for the next keystroke, which an `Index` is for.
    const KeptRecords kept(dictionary, replacements, filter, Search(search));
    DictionaryRowOrder order;
    sortRecords(dictionary, replacements, kept, sort, order);
    order.write(list);
}

struct DictionaryList::Index::Sorted {
    // The records of the filter, by their positions; kept only for the next `make`.
    KeptRecords kept;
    DictionaryRowOrder order;
    // What a search looks in (`searchedTexts`), folded for case and marks,
    // end to end in the order of the keys, and where each key's two texts lie.
    std::string searched;
    struct Span {
        std::uint32_t at;
        std::uint32_t first;
        std::uint32_t second;
    };
    std::vector<Span> spans;
    // What the last call wrote: the list, its rows' keys and the folded
    // search. A search that contains the last one can only drop rows of it.
    mutable const std::vector<DictionaryRow>* written {nullptr};
    mutable std::vector<std::uint32_t> writtenKeys;
    mutable std::string writtenSearch;

    bool matches(const Search& matching, std::uint32_t key) const
    {
        const Span& span = spans[key];
        const std::string_view texts(searched);
        return matching.matchesFolded(texts.substr(span.at, span.first))
            || (span.second > 0 && matching.matchesFolded(texts.substr(span.at + span.first, span.second)));
    }
};

DictionaryList::Index::Index(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort)
    : m_sorted(std::make_unique<Sorted>())
{
    make(dictionary, replacements, filter, sort);
}

void DictionaryList::Index::make(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort)
{
    Sorted& sorted = *m_sorted;
    KeptRecords& kept = sorted.kept;
    kept.keep(dictionary, replacements, filter, Search({}));
    sorted.searched.clear();
    sorted.spans.clear();
    sorted.written = nullptr;
    sorted.writtenKeys.clear();
    sorted.writtenSearch.clear();
    // Folded now, while the page opens, so that no keystroke waits for it.
    sorted.spans.reserve(kept.size());
    std::size_t searchedBytes = 0;
    kept.forEach(dictionary, replacements, [&](const auto& item) {
        for (const std::string_view text : searchedTexts(item))
            searchedBytes += text.size();
    });
    // Folding keeps the size of most texts: one buffer, not one grown by copies.
    sorted.searched.reserve(searchedBytes);
    const auto fold = [&sorted](std::string_view text) {
        const std::size_t at = sorted.searched.size();
        Unicode::appendFoldedCaseAndMarks(text, sorted.searched);
        return static_cast<std::uint32_t>(sorted.searched.size() - at);
    };
    kept.forEach(dictionary, replacements, [&](const auto& item) {
        const std::array<std::string_view, 2> texts = searchedTexts(item);
        const auto at = static_cast<std::uint32_t>(sorted.searched.size());
        const std::uint32_t first = fold(texts[0]);
        sorted.spans.push_back({at, first, fold(texts[1])});
    });
    sortRecords(dictionary, replacements, kept, sort, sorted.order);
}

DictionaryList::Index::Index(Index&&) noexcept = default;
DictionaryList::Index& DictionaryList::Index::operator=(Index&&) noexcept = default;
DictionaryList::Index::~Index() = default;

void DictionaryList::Index::rows(std::string_view search, std::vector<DictionaryRow>& list) const
{
    const Search matching(search);
    const Sorted& sorted = *m_sorted;
    if (sorted.written == &list && list.size() == sorted.writtenKeys.size()
        && matching.folded().find(sorted.writtenSearch) != std::string_view::npos) {
        // Typing on: the rows that still match move up over those that went, and no text is copied.
        std::size_t kept = 0;
        for (std::size_t at = 0; at < list.size(); ++at) {
            const std::uint32_t key = sorted.writtenKeys[at];
            if (!sorted.matches(matching, key))
                continue;
            if (kept != at)
                list[kept] = std::move(list[at]);
            sorted.writtenKeys[kept++] = key;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
        sorted.writtenKeys.resize(kept);
    } else {
        sorted.writtenKeys.clear();
        sorted.order.write(list, [&](std::uint32_t key) {
            if (!matching.everything() && !sorted.matches(matching, key))
                return false;
            sorted.writtenKeys.push_back(key);
            return true;
        });
    }
    sorted.written = &list;
    sorted.writtenSearch = matching.folded();
}

} // namespace zorvi
