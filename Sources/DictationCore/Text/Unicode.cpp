#include "Text/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <vector>

namespace zorvi::Unicode {

namespace {

icu::UnicodeString toUnicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isAllAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// What case mapping and folding give for ASCII, without going through UTF-16.
std::string asciiLowercased(std::string_view text)
{
    std::string lowered(text);
    for (char& byte : lowered) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    }
    return lowered;
}

// Walks the scalars of UTF-8 text, calling `visit(scalar, begin, end)` with byte offsets.
template <typename Visit> void forEachScalar(std::string_view text, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        const int32_t begin = offset;
        UChar32 scalar = 0;
        U8_NEXT(bytes, offset, length, scalar);
        if (scalar < 0)
            scalar = 0xFFFD;
        if (!visit(static_cast<char32_t>(scalar), static_cast<std::size_t>(begin), static_cast<std::size_t>(offset)))
            return;
    }
}

// ICU puts combining marks into canonical order by insertion, which is
// quadratic in the length of a run of marks: 80,000 marks of alternating
// classes took over a second. Real text stays far below this many in a row.
constexpr std::size_t longestMarkRunForIcu = 32;

int classOf(char32_t scalar, UProperty which)
{
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), which);
}

// Counted by the class each character's decomposition starts and ends with,
// so that characters made of marks (U+0F73, U+0344) count as marks.
bool hasLongMarkRun(std::string_view text)
{
    std::size_t run = 0;
    bool found = false;
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        if (classOf(scalar, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) == 0) {
            run = classOf(scalar, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS) == 0 ? 0 : 1;
        } else if (++run > longestMarkRunForIcu) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

// The canonical decomposition already in canonical order, sorted here in
// n log n, so that ICU finds nothing left to reorder.
icu::UnicodeString orderedDecomposition(std::string_view text, const icu::Normalizer2& normalizer)
{
    std::vector<UChar32> decomposed;
    decomposed.reserve(text.size());
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        icu::UnicodeString mapping;
        if (!normalizer.getDecomposition(static_cast<UChar32>(scalar), mapping)) {
            decomposed.push_back(static_cast<UChar32>(scalar));
            return true;
        }
        for (int32_t at = 0; at < mapping.length(); at = mapping.moveIndex32(at, 1))
            decomposed.push_back(mapping.char32At(at));
        return true;
    });
    const auto markClass = [](UChar32 scalar) { return u_getCombiningClass(scalar); };
    for (auto run = decomposed.begin(); run != decomposed.end();) {
        if (markClass(*run) == 0) {
            ++run;
            continue;
        }
        const auto runEnd = std::find_if(run, decomposed.end(), [&](UChar32 scalar) { return markClass(scalar) == 0; });
        std::stable_sort(run, runEnd, [&](UChar32 a, UChar32 b) { return markClass(a) < markClass(b); });
        run = runEnd;
    }
    return icu::UnicodeString::fromUTF32(decomposed.data(), static_cast<int32_t>(decomposed.size()));
}

std::string normalized(std::string_view text, const icu::Normalizer2* (*instance)(UErrorCode&))
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = instance(status);
    if (U_FAILURE(status))
        return sanitized(text);
    const icu::UnicodeString input = hasLongMarkRun(text) ? orderedDecomposition(text, *normalizer) : toUnicode(text);
    icu::UnicodeString result = normalizer->normalize(input, status);
    if (U_FAILURE(status))
        return sanitized(text);
    return toUtf8(result);
}

template <typename Keep> std::string trimmed(std::string_view text, Keep&& isTrimmed)
{
    std::size_t first = text.size();
    std::size_t last = 0;
    forEachScalar(text, [&](char32_t scalar, std::size_t begin, std::size_t end) {
        if (!isTrimmed(scalar)) {
            if (first == text.size())
                first = begin;
            last = end;
        }
        return true;
    });
    if (first == text.size())
        return {};
    return sanitized(text.substr(first, last - first));
}

// Creating a character break iterator loads its rules: each thread keeps one
// and lends it out. A walk nested inside another one's visitor finds the slot
// empty and makes its own.
class BorrowedCharacterIterator {
public:
    BorrowedCharacterIterator()
        : m_iterator(std::move(slot()))
    {
        if (!m_iterator) {
            UErrorCode status = U_ZERO_ERROR;
            m_iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                m_iterator.reset();
        }
    }

    ~BorrowedCharacterIterator()
    {
        if (!slot())
            slot() = std::move(m_iterator);
    }

    BorrowedCharacterIterator(const BorrowedCharacterIterator&) = delete;
    BorrowedCharacterIterator& operator=(const BorrowedCharacterIterator&) = delete;

    icu::BreakIterator* get() const { return m_iterator.get(); }

private:
    static std::unique_ptr<icu::BreakIterator>& slot()
    {
        thread_local std::unique_ptr<icu::BreakIterator> kept;
        return kept;
    }

    std::unique_ptr<icu::BreakIterator> m_iterator;
};

} // namespace

std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        units += scalar > 0xFFFF ? 2 : 1;
        return true;
    });
    return units;
}

std::size_t scalarCount(std::string_view text)
{
    std::size_t count = 0;
    forEachScalar(text, [&](char32_t, std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::size_t graphemeCount(std::string_view text)
{
    std::size_t count = 0;
    walkGraphemes(text, Walk::fromStart, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string prefixScalars(std::string_view text, std::size_t count)
{
    std::size_t taken = 0;
    std::size_t cut = 0;
    forEachScalar(text, [&](char32_t, std::size_t, std::size_t end) {
        if (taken == count)
            return false;
        ++taken;
        cut = end;
        return true;
    });
    return sanitized(text.substr(0, cut));
}

std::string suffixScalars(std::string_view text, std::size_t count)
{
    const std::size_t total = scalarCount(text);
    if (total <= count)
        return sanitized(text);
    std::size_t index = 0;
    std::size_t cut = text.size();
    forEachScalar(text, [&](char32_t, std::size_t begin, std::size_t) {
        if (index++ == total - count) {
            cut = begin;
            return false;
        }
        return true;
    });
    return sanitized(text.substr(cut));
}

std::string prefixUtf16(std::string_view text, std::size_t count)
{
    std::size_t units = 0;
    std::size_t cut = 0;
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t end) {
        const std::size_t width = scalar > 0xFFFF ? 2 : 1;
        if (units + width > count)
            return false;
        units += width;
        cut = end;
        return true;
    });
    return sanitized(text.substr(0, cut));
}

std::vector<std::string_view> graphemes(std::string_view text)
{
    std::vector<std::string_view> clusters;
    forEachGrapheme(text, [&](std::string_view cluster) { clusters.push_back(cluster); });
    return clusters;
}

void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit)
{
    if (text.empty())
        return;
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        walkGraphemes(text, Walk::fromStart, [&](std::string_view cluster) {
            visit(cluster);
            return true;
        });
        return;
    }
    // The whole text is segmented, so a UTF-16 copy pays: the break iterator
    // walks it several times faster than it walks UTF-8 in place.
    // A scalar takes at most as many units as it has bytes.
    icu::UnicodeString units;
    UChar* buffer = units.getBuffer(static_cast<int32_t>(text.size()));
    if (buffer == nullptr) {
        visit(text);
        return;
    }
    int32_t written = 0;
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        U16_APPEND_UNSAFE(buffer, written, static_cast<UChar32>(scalar));
        return true;
    });
    units.releaseBuffer(written);
    BorrowedCharacterIterator borrowed;
    icu::BreakIterator* iterator = borrowed.get();
    if (iterator == nullptr) {
        visit(text);
        return;
    }
    iterator->setText(units);
    // The bytes follow the units in step, scalar by scalar, so that each
    // cluster is a view into `text`; a bad sequence is one unit, as it was copied.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t byte = 0;
    int32_t unit = 0;
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        const int32_t start = byte;
        while (unit < end && byte < length) {
            UChar32 scalar = 0;
            U8_NEXT(bytes, byte, length, scalar);
            unit += scalar > 0xFFFF ? 2 : 1;
        }
        visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(byte - start)));
    }
}

void walkGraphemes(std::string_view text, Walk walk, const std::function<bool(std::string_view)>& visit)
{
    if (text.empty())
        return;
    BorrowedCharacterIterator borrowed;
    icu::BreakIterator* iterator = borrowed.get();
    // The iterator reads the UTF-8 bytes in place and reports byte offsets.
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUTextPointer utf8(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (iterator != nullptr && U_SUCCESS(status))
        iterator->setText(utf8.getAlias(), status);
    if (iterator == nullptr || U_FAILURE(status)) {
        visit(text);
        return;
    }
    const auto cluster = [&](int32_t from, int32_t to) {
        return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    if (walk == Walk::fromStart) {
        int32_t start = iterator->first();
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
            if (!visit(cluster(start, end)))
                break;
        }
    } else {
        int32_t end = iterator->last();
        for (int32_t start = iterator->previous(); start != icu::BreakIterator::DONE;
             end = start, start = iterator->previous()) {
            if (!visit(cluster(start, end)))
                break;
        }
    }
}

void walkScalars(
    std::string_view text, const std::function<bool(char32_t scalar, std::size_t begin, std::size_t end)>& visit)
{
    forEachScalar(text, visit);
}

std::u32string scalars(std::string_view text)
{
    std::u32string result;
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        result.push_back(scalar);
        return true;
    });
    return result;
}

char32_t firstScalar(std::string_view text)
{
    char32_t first = U'\0';
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        first = scalar;
        return false;
    });
    return first;
}

std::string fromScalar(char32_t scalar)
{
    std::string result;
    const auto value = static_cast<uint32_t>(scalar);
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return "\xEF\xBF\xBD";
    if (value < 0x80) {
        result.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        result.push_back(static_cast<char>(0xC0 | (value >> 6)));
        result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        result.push_back(static_cast<char>(0xE0 | (value >> 12)));
        result.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        result.push_back(static_cast<char>(0xF0 | (value >> 18)));
        result.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        result.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    return result;
}

std::string fromScalars(std::u32string_view scalarList)
{
    std::string result;
    for (char32_t scalar : scalarList)
        result += fromScalar(scalar);
    return result;
}

std::string nfc(std::string_view text)
{
    // ASCII is its own normal form.
    if (isAllAscii(text))
        return std::string(text);
    return normalized(text, &icu::Normalizer2::getNFCInstance);
}
std::string nfd(std::string_view text)
{
    return normalized(text, &icu::Normalizer2::getNFDInstance);
}

std::string caseFold(std::string_view text)
{
    icu::UnicodeString unicode = toUnicode(text);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    return toUtf8(unicode);
}

namespace {

std::string foldCaseAndMarksThroughIcu(std::string_view text)
{
    const std::u32string decomposed = scalars(nfd(text));
    std::u32string kept;
    kept.reserve(decomposed.size());
    for (const char32_t scalar : decomposed) {
        if (u_charType(static_cast<UChar32>(scalar)) != U_NON_SPACING_MARK)
            kept.push_back(scalar);
    }
    return caseFold(fromScalars(kept));
}

// Below U+0800 (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic…) a scalar
// folds on its own: its decomposition, the marks dropped from it and its case
// folding depend on nothing around it, and every scalar there that canonical
// ordering could move is a mark that is dropped. So each is folded once, into
// this table, and a text of such scalars alone is joined from it: a search
// through a large dictionary folds every word at each keystroke.
constexpr char32_t foldTableEnd = 0x800;

const std::vector<std::string>& foldTable()
{
    static const std::vector<std::string> table = [] {
        std::vector<std::string> folded(foldTableEnd);
        for (char32_t scalar = 0; scalar < foldTableEnd; ++scalar)
            folded[scalar] = foldCaseAndMarksThroughIcu(fromScalars(std::u32string(1, scalar)));
        return folded;
    }();
    return table;
}

} // namespace

std::string foldCaseAndMarks(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    appendFoldedCaseAndMarks(text, folded);
    return folded;
}

void appendFoldedCaseAndMarks(std::string_view text, std::string& out)
{
    const std::size_t start = out.size();
    // ASCII has no marks and folds to lower case: most dictionary words take this road.
    if (isAllAscii(text)) {
        out += text;
        for (std::size_t at = start; at < out.size(); ++at) {
            if (out[at] >= 'A' && out[at] <= 'Z')
                out[at] = static_cast<char>(out[at] - 'A' + 'a');
        }
        return;
    }
    const std::vector<std::string>& table = foldTable();
    bool joined = true;
    // Bytes that are not UTF-8 come as U+FFFD, past the table: ICU replaces them.
    forEachScalar(text, [&](char32_t scalar, std::size_t, std::size_t) {
        joined = scalar < foldTableEnd;
        if (joined)
            out += table[scalar];
        return joined;
    });
    if (!joined) {
        out.resize(start);
        out += foldCaseAndMarksThroughIcu(text);
    }
}

std::string lowercased(std::string_view text)
{
    if (isAllAscii(text))
        return asciiLowercased(text);
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string uppercased(std::string_view text)
{
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

bool containsCanonically(std::string_view text, std::string_view needle)
{
    return containsComposed(nfc(text), nfc(needle));
}

bool containsComposed(std::string_view composedText, std::string_view composedNeedle)
{
    if (composedNeedle.empty())
        return true;
    for (std::size_t at = composedText.find(composedNeedle); at != std::string_view::npos;
         at = composedText.find(composedNeedle, at + 1)) {
        const std::size_t end = at + composedNeedle.size();
        if (end == composedText.size() || static_cast<unsigned char>(composedText[end]) < 0x80
            || u_getCombiningClass(static_cast<UChar32>(firstScalar(composedText.substr(end)))) == 0)
            return true;
    }
    return false;
}

bool isValidUtf8(std::string_view text)
{
    bool valid = true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length && valid) {
        // Runs of ASCII, most of most texts, are passed eight bytes at a time:
        // a large history checks every text it opens.
        std::uint64_t eight = 0;
        while (length - offset >= 8) {
            std::memcpy(&eight, bytes + offset, sizeof eight);
            if ((eight & 0x8080808080808080) != 0)
                break;
            offset += 8;
        }
        if (offset == length)
            break;
        UChar32 scalar = 0;
        U8_NEXT(bytes, offset, length, scalar);
        valid = scalar >= 0;
    }
    return valid;
}

std::string sanitized(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    return fromScalars(scalars(text));
}

bool isWhitespace(char32_t scalar)
{
    return scalar == U'\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isNewline(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

std::string trimWhitespace(std::string_view text)
{
    return trimmed(text, [](char32_t scalar) { return isWhitespace(scalar); });
}

std::string trimWhitespaceAndNewlines(std::string_view text)
{
    return trimmed(text, [](char32_t scalar) { return isWhitespace(scalar) || isNewline(scalar); });
}

} // namespace zorvi::Unicode
