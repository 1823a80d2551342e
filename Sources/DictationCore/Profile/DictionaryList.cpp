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

// The records a filter (and a search, when given) keeps, by their positions in the profile.
struct KeptRecords {
    // Every record, without a list of their positions: that of a large
    // dictionary would be memory to fault in for nothing.
    bool every {false};
    std::size_t everyWord {0};
    std::size_t everyCorrection {0};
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
        every = filter == DictionaryFilter::all && matching.everything();
        everyWord = every ? dictionary.size() : 0;
        everyCorrection = every ? replacements.size() : 0;
        // Learned items have a list of their own on the page.
        if (filter == DictionaryFilter::learned || every)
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

    std::size_t wordCount() const { return every ? everyWord : words.size(); }
    std::size_t size() const { return every ? everyWord + everyCorrection : words.size() + corrections.size(); }
    // The profile's position of the word or correction a key names.
    std::uint32_t word(std::uint32_t key) const { return every ? key : words[key]; }
    std::uint32_t correction(std::uint32_t key) const
    {
        const auto at = static_cast<std::uint32_t>(key - wordCount());
        return every ? at : corrections[at];
    }
};

// The fields of a kept record that the order reads.
struct RecordFields {
    std::string_view id;
    std::string_view createdAt;
    // The word, or the corrected form.
    std::string_view text;
    std::int64_t hits;
};

// The kept records by key: their place among them, words first, then
// corrections, which is the profile's order.
class KeptView {
public:
    KeptView(const std::vector<DictionaryEntry>& dictionary, const std::vector<Replacement>& replacements,
        const KeptRecords& kept)
        : m_dictionary(dictionary)
        , m_replacements(replacements)
        , m_kept(kept)
    { }

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_kept.size()); }

    template <typename Use> decltype(auto) visit(std::uint32_t key, Use&& use) const
    {
        if (key < m_kept.wordCount())
            return use(m_dictionary[m_kept.word(key)]);
        return use(m_replacements[m_kept.correction(key)]);
    }
    template <typename Use> void forEach(Use&& use) const
    {
        for (std::uint32_t key = 0; key < size(); ++key)
            visit(key, use);
    }
    RecordFields fields(std::uint32_t key) const
    {
        return visit(key, [](const auto& item) {
            return RecordFields {item.id, item.createdAt, dictionaryRowText(item), item.hits};
        });
    }
    DictionaryRow row(std::uint32_t key) const
    {
        return visit(key, [](const auto& item) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Replacement>)
                return DictionaryRow::correction(item);
            else
                return DictionaryRow::word(item);
        });
    }

private:
    const std::vector<DictionaryEntry>& m_dictionary;
    const std::vector<Replacement>& m_replacements;
    const KeptRecords& m_kept;
};

// The kept records in the order the page shows them, as their keys. Each
// record is read where it lies; only the A–Z order keeps texts of its own,
// folded for case, end to end in one buffer.
class DictionaryRowOrder {
public:
    // Made again for these records, in the memory it holds.
    void sort(const KeptView& records, DictionarySort sort)
    {
        m_folded.clear();
        m_foldedEnds.clear();
        if (sort == DictionarySort::az) {
            // Folded once each, not once per comparison: case-folded (accents
            // and widths still count), compared by code point.
            m_foldedEnds.reserve(records.size());
            records.forEach([this](const auto& item) {
                m_folded += Unicode::caseFold(dictionaryRowText(item));
                m_foldedEnds.push_back(static_cast<std::uint32_t>(m_folded.size()));
            });
            return order(records, {Part::foldedUp, Part::idUp}, [&](std::uint32_t left, std::uint32_t right) {
                if (const int alphabetical = compareDictionaryText(folded(left), folded(right)); alphabetical != 0)
                    return alphabetical < 0;
                return byId(records.fields(left), records.fields(right));
            });
        }
        if (sort == DictionarySort::mostUsed) {
            // Most used first, then as by date.
            return order(records, {Part::hitsDown, Part::dateDown, Part::idUp},
                [&](std::uint32_t left, std::uint32_t right) {
                    const RecordFields leftFields = records.fields(left);
                    const RecordFields rightFields = records.fields(right);
                    if (leftFields.hits != rightFields.hits)
                        return leftFields.hits > rightFields.hits;
                    return newerFirst(leftFields, rightFields);
                });
        }
        // Later dates first; equal dates by id.
        order(records, {Part::dateDown, Part::idUp}, [&](std::uint32_t left, std::uint32_t right) {
            return newerFirst(records.fields(left), records.fields(right));
        });
    }

    std::size_t size() const { return m_sorted.size(); }
    // The key of the record at this place in the order.
    std::uint32_t keyAt(std::size_t place) const { return m_sorted[place]; }

private:
    // What the keys are sorted by: each record's head, the start of its
    // parts laid end to end as bytes that order as the record does; where two
    // heads are equal, the records decide, then the key, which is the
    // profile's order, so that the order is total. At most this many bytes.
    static constexpr std::size_t headBytes = 24;
    enum class Part { hitsDown, dateDown, foldedUp, idUp };

    std::string_view folded(std::uint32_t key) const
    {
        const std::uint32_t from = key == 0 ? 0 : m_foldedEnds[key - 1];
        return std::string_view(m_folded).substr(from, m_foldedEnds[key] - from);
    }
    std::string_view textOf(const KeptView& records, std::uint32_t key, Part part) const
    {
        if (part == Part::foldedUp)
            return folded(key);
        const RecordFields fields = records.fields(key);
        return part == Part::dateDown ? fields.createdAt : fields.id;
    }
    static bool newerFirst(const RecordFields& left, const RecordFields& right)
    {
        if (const int dates = compareDictionaryText(left.createdAt, right.createdAt); dates != 0)
            return dates > 0;
        return byId(left, right);
    }
    static bool byId(const RecordFields& left, const RecordFields& right)
    {
        return compareDictionaryText(left.id, right.id) < 0;
    }

    // How a part is laid into the heads: `bytes` of it after the `skipped`
    // ones every record shares (for the use count, the distance below the
    // most used). When a part fits whole, equal bytes mean equal parts and the
    // next part may follow; otherwise the heads end with it.
    struct Layout {
        Part part;
        std::size_t skipped {0};
        std::size_t bytes {0};
        std::uint64_t highest {0};
    };
    std::vector<Layout> layout(const KeptView& records, std::initializer_list<Part> parts) const
    {
        std::vector<Layout> laid;
        std::size_t room = headBytes;
        for (const Part part : parts) {
            Layout at {part};
            bool whole = true;
            if (part == Part::hitsDown) {
                std::uint64_t lowest = ~std::uint64_t {0};
                for (std::uint32_t key = 0; key < records.size(); ++key) {
                    const std::uint64_t hits = ordered(records.fields(key).hits);
                    lowest = std::min(lowest, hits);
                    at.highest = std::max(at.highest, hits);
                }
                for (std::uint64_t range = at.highest - lowest; range != 0; range >>= 8)
                    ++at.bytes;
            } else {
                const std::string_view sample = textOf(records, 0, part);
                std::size_t shared = sample.size();
                std::size_t longest = 0;
                for (std::uint32_t key = 0; key < records.size(); ++key) {
                    const std::string_view other = textOf(records, key, part);
                    const std::size_t common = std::min(shared, other.size());
                    shared = static_cast<std::size_t>(
                        std::mismatch(
                            sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(common), other.begin())
                            .first
                        - sample.begin());
                    longest = std::max(longest, other.size());
                }
                // A zero byte reads as the text's end in the heads.
                for (std::uint32_t key = 0; key < records.size() && whole; ++key)
                    whole = textOf(records, key, part).substr(shared).find('\0') == std::string_view::npos;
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
    // Lays the key's head into `head`, `used` bytes long.
    void writeHead(const KeptView& records, std::uint32_t key, const std::vector<Layout>& laid, unsigned char* head) const
    {
        std::size_t at = 0;
        for (const Layout& part : laid) {
            if (part.part == Part::hitsDown) {
                const std::uint64_t below = part.highest - ordered(records.fields(key).hits);
                for (std::size_t byte = part.bytes; byte > 0; --byte)
                    head[at++] = static_cast<unsigned char>(below >> (8 * (byte - 1)));
                continue;
            }
            // Past its end a text reads as zeros, which order it before any
            // longer text it starts; later dates come first, so theirs are flipped.
            const std::string_view value = textOf(records, key, part.part).substr(part.skipped);
            const auto flip = static_cast<unsigned char>(part.part == Part::dateDown ? 0xFF : 0);
            for (std::size_t byte = 0; byte < part.bytes; ++byte)
                head[at++] = static_cast<unsigned char>(
                    (byte < value.size() ? static_cast<unsigned char>(value[byte]) : 0) ^ flip);
        }
    }

    template <typename Before> void order(const KeptView& records, std::initializer_list<Part> parts, Before&& before)
    {
        m_sorted.clear();
        if (records.size() == 0)
            return;
        const std::vector<Layout> laid = layout(records, parts);
        std::size_t used = 0;
        for (const Layout& part : laid)
            used += part.bytes;
        m_heads.resize(records.size() * used);
        m_sorted.resize(records.size());
        for (std::uint32_t key = 0; key < records.size(); ++key) {
            writeHead(records, key, laid, m_heads.data() + key * used);
            m_sorted[key] = key;
        }
        radixSort(used);
        // Heads alike where the parts did not fit whole: the records decide,
        // then the profile's order, which the stable sort kept among them.
        const auto head = [&](std::uint32_t key) {
            return std::string_view(reinterpret_cast<const char*>(m_heads.data()) + key * used, used);
        };
        for (std::size_t from = 0; from < m_sorted.size();) {
            std::size_t to = from + 1;
            while (to < m_sorted.size() && head(m_sorted[to]) == head(m_sorted[from]))
                ++to;
            if (to - from > 1)
                std::stable_sort(m_sorted.begin() + static_cast<std::ptrdiff_t>(from),
                    m_sorted.begin() + static_cast<std::ptrdiff_t>(to), before);
            from = to;
        }
    }

    // Orders the keys by their heads' `used` bytes, equal ones kept in the
    // order they were in: one pass per byte, the last first, none for a byte
    // all heads share. No comparison decides where a key goes, so none is
    // mispredicted: a comparison sort of a large dictionary spends most of its
    // time on those. The keys move, their heads stay in the keys' order: a
    // large dictionary sorted in less fresh memory is shown sooner.
    void radixSort(std::size_t used)
    {
        std::vector<std::array<std::uint32_t, 256>> counts(used);
        for (std::size_t key = 0; key < m_sorted.size(); ++key) {
            const unsigned char* head = m_heads.data() + key * used;
            for (std::size_t byte = 0; byte < used; ++byte)
                ++counts[byte][head[byte]];
        }
        std::vector<std::uint32_t>& moved = m_moved;
        moved.resize(m_sorted.size());
        for (std::size_t byte = used; byte-- > 0;) {
            std::array<std::uint32_t, 256>& starts = counts[byte];
            if (std::find(starts.begin(), starts.end(), m_sorted.size()) != starts.end())
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& count : starts)
                start += std::exchange(count, start);
            for (const std::uint32_t key : m_sorted)
                moved[starts[m_heads[key * used + byte]]++] = key;
            m_sorted.swap(moved);
        }
    }

    // The keys in order.
    std::vector<std::uint32_t> m_sorted {};
    // Each key's head, in the keys' order.
    std::vector<unsigned char> m_heads {};
    // The radix sort's other half, kept with the order that is made again in it.
    std::vector<std::uint32_t> m_moved {};
    std::string m_folded {};
    std::vector<std::uint32_t> m_foldedEnds {};
};

} // namespace

bool DictionaryList::matches(std::string_view text, std::string_view query)
{
    return Search(query).matches(text);
}

std::vector<DictionaryRow> DictionaryList::rows(const std::vector<DictionaryEntry>& dictionary,
    const std::vector<Replacement>& replacements, DictionaryFilter filter, DictionarySort sort, std::string_view search)
{
    // Made once, for one search: only the records it matches are sorted, and
    // no folded text is kept for the next keystroke, which an `Index` is for.
    const KeptRecords kept(dictionary, replacements, filter, Search(search));
    const KeptView records(dictionary, replacements, kept);
    DictionaryRowOrder order;
    order.sort(records, sort);
    std::vector<DictionaryRow> list;
    list.reserve(order.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        list.push_back(records.row(order.keyAt(place)));
    return list;
}

struct DictionaryList::Index::Sorted {
    const std::vector<DictionaryEntry>* dictionary {nullptr};
    const std::vector<Replacement>* replacements {nullptr};
    // The records of the filter, by their positions in the profile.
    KeptRecords kept;
    DictionaryRowOrder order;
    // What a search looks in (`searchedTexts`), folded for case and marks,
    // end to end in the order of the keys, and where each key's two texts
    // end: the first starts where the key before ended.
    std::string searched;
    std::vector<std::array<std::uint32_t, 2>> ends;
    // The rows written last and their folded search. A search that contains
    // it can only drop rows of them.
    mutable const Rows* written {nullptr};
    mutable std::string writtenSearch;

    KeptView records() const { return {*dictionary, *replacements, kept}; }

    bool matches(const Search& matching, std::uint32_t key) const
    {
        const std::uint32_t at = key == 0 ? 0 : ends[key - 1][1];
        const auto [first, second] = ends[key];
        const std::string_view texts(searched);
        return matching.matchesFolded(texts.substr(at, first - at))
            || (second > first && matching.matchesFolded(texts.substr(first, second - first)));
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
    sorted.dictionary = &dictionary;
    sorted.replacements = &replacements;
    sorted.kept.keep(dictionary, replacements, filter, Search({}));
    sorted.searched.clear();
    sorted.ends.clear();
    sorted.written = nullptr;
    sorted.writtenSearch.clear();
    const KeptView records = sorted.records();
    // Folded now, while the page opens, so that no keystroke waits for it.
    sorted.ends.reserve(records.size());
    std::size_t searchedBytes = 0;
    records.forEach([&](const auto& item) {
        for (const std::string_view text : searchedTexts(item))
            searchedBytes += text.size();
    });
    // Folding keeps the size of most texts: one buffer, not one grown by copies.
    sorted.searched.reserve(searchedBytes);
    const auto fold = [&sorted](std::string_view text) {
        Unicode::appendFoldedCaseAndMarks(text, sorted.searched);
        return static_cast<std::uint32_t>(sorted.searched.size());
    };
    records.forEach([&](const auto& item) {
        const std::array<std::string_view, 2> texts = searchedTexts(item);
        const std::uint32_t first = fold(texts[0]);
        sorted.ends.push_back({first, fold(texts[1])});
    });
    sorted.order.sort(records, sort);
}

DictionaryList::Index::Index(Index&&) noexcept = default;
DictionaryList::Index& DictionaryList::Index::operator=(Index&&) noexcept = default;
DictionaryList::Index::~Index() = default;

void DictionaryList::Index::rows(std::string_view search, Rows& list) const
{
    const Search matching(search);
    const Sorted& sorted = *m_sorted;
    std::vector<std::uint32_t>& keys = list.m_keys;
    if (sorted.written == &list && list.m_sorted == &sorted
        && matching.folded().find(sorted.writtenSearch) != std::string_view::npos) {
        // Typing on: the rows that still match move up over those that went.
        std::erase_if(keys, [&](std::uint32_t key) { return !sorted.matches(matching, key); });
    } else {
        keys.clear();
        if (matching.everything())
            keys.reserve(sorted.order.size());
        for (std::size_t place = 0; place < sorted.order.size(); ++place) {
            const std::uint32_t key = sorted.order.keyAt(place);
            if (matching.everything() || sorted.matches(matching, key))
                keys.push_back(key);
        }
    }
    list.m_sorted = &sorted;
    sorted.written = &list;
    sorted.writtenSearch = matching.folded();
}

DictionaryRow DictionaryList::Rows::operator[](std::size_t at) const
{
    return m_sorted->records().row(m_keys[at]);
}

std::vector<DictionaryRow> DictionaryList::Rows::all() const
{
    std::vector<DictionaryRow> rows;
    rows.reserve(m_keys.size());
    for (std::size_t at = 0; at < m_keys.size(); ++at)
        rows.push_back((*this)[at]);
    return rows;
}

void DictionaryList::Rows::clear()
{
    m_sorted = nullptr;
    m_keys.clear();
}

} // namespace zorvi
