#include "ViewChanges/ChangeDiff.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unicode/uchar.h>
#include <unordered_map>

namespace zorvi::ChangeDiff {

namespace {

// Above this many cells of the comparison table the middle is shown as one
// replacement, which bounds the time the comparison takes.
constexpr std::uint64_t maxCells = 4'000'000;

bool isWordCharacter(UChar32 scalar)
{
    if (scalar == 0x200C || scalar == 0x200D)
        return true;
    switch (u_charType(scalar)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool isWhitespaceCharacter(UChar32 scalar)
{
    return u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE);
}

bool isNumeric(UChar32 scalar)
{
    return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isNumberSeparator(UChar32 scalar)
{
    return scalar == '.' || scalar == ',' || scalar == 0x066B || scalar == 0x066C;
}

// Appends (kind, token) pairs, merging each into the last span when the kind repeats.
class SpanBuilder {
public:
    void append(ChangeSpan::Kind kind, std::string_view token)
    {
        if (token.empty())
            return;
        if (!m_spans.empty() && m_spans.back().kind == kind)
            m_spans.back().text += token;
        else
            m_spans.push_back({kind, std::string(token)});
    }

    std::vector<ChangeSpan> take() { return std::move(m_spans); }

private:
    std::vector<ChangeSpan> m_spans {};
};

// Tokens reduced to small integers, equal exactly when canonically equivalent.
class TokenKeys {
public:
    std::vector<std::uint32_t> keys(const std::vector<std::string_view>& tokens)
    {
        std::vector<std::uint32_t> result;
        result.reserve(tokens.size());
        for (const std::string_view token : tokens) {
            // Most tokens are their own normal form and are looked up as they are.
            std::string composed = Unicode::nfc(token);
            auto found = m_ids.find(std::string_view(composed));
            if (found == m_ids.end())
                found = m_ids.emplace(std::move(composed), static_cast<std::uint32_t>(m_ids.size())).first;
            result.push_back(found->second);
        }
        return result;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> m_ids {};
};

struct Side {
    const std::vector<std::string_view>& tokens;
    const std::vector<std::uint32_t>& keys;
    std::size_t begin;
    std::size_t end;

    std::size_t size() const { return end - begin; }
    std::uint32_t key(std::size_t index) const { return keys[begin + index]; }
    std::string_view token(std::size_t index) const { return tokens[begin + index]; }
};

// Under the cell cap the shorter side has at most 2000 tokens, so every
// length of a common subsequence fits in 16 bits.
using Length = std::uint16_t;

// The comparison table: row i holds, for every j, the length of the longest
// common subsequence of x[i...] and y[j...]. Each row follows from the one
// below it, so only every `stride`-th row (about √n of them) is kept; the walk
// through the table recomputes one band of `stride` rows at a time from the
// kept row under it. Memory grows with √n·m instead of n·m, for twice the work.
class SuffixTable {
public:
    SuffixTable(const Side& x, const Side& y)
        : m_x(x)
        , m_y(y)
        , m_width(y.size() + 1)
        , m_stride(std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(std::sqrt(x.size() + 1.0)))))
        , m_kept((x.size() / m_stride + 2) * m_width, 0)
        , m_band((m_stride + 1) * m_width, 0)
    {
        std::vector<Length> below(m_width, 0);
        std::vector<Length> row(m_width, 0);
        std::copy(below.begin(), below.end(), kept(x.size()));
        for (std::size_t i = x.size(); i-- > 0;) {
            fill(i, below.data(), row.data());
            if (i % m_stride == 0)
                std::copy(row.begin(), row.end(), kept(i));
            std::swap(below, row);
        }
    }

    // Rows from `top` (a multiple of the stride) to the next kept row below it.
    void loadBand(std::size_t top)
    {
        m_top = top;
        const std::size_t bottom = std::min(top + m_stride, m_x.size());
        const Length* last = kept(bottom);
        std::copy(last, last + m_width, bandRow(bottom));
        for (std::size_t i = bottom; i-- > top;)
            fill(i, bandRow(i + 1), bandRow(i));
    }

    std::size_t bandEnd() const { return std::min(m_top + m_stride, m_x.size()); }
    std::size_t stride() const { return m_stride; }
    // Within the loaded band, `i` up to `bandEnd()`.
    Length at(std::size_t i, std::size_t j) const { return m_band[(i - m_top) * m_width + j]; }

private:
    void fill(std::size_t i, const Length* below, Length* row) const
    {
        const std::size_t m = m_y.size();
        row[m] = 0;
        for (std::size_t j = m; j-- > 0;) {
            row[j] = m_x.key(i) == m_y.key(j) ? static_cast<Length>(below[j + 1] + 1) : std::max(below[j], row[j + 1]);
        }
    }

    // Row n is kept after the last multiple of the stride.
    Length* kept(std::size_t i)
    {
        const std::size_t slot = i % m_stride == 0 ? i / m_stride : m_x.size() / m_stride + 1;
        return m_kept.data() + slot * m_width;
    }

    Length* bandRow(std::size_t i) { return m_band.data() + (i - m_top) * m_width; }

    const Side& m_x;
    const Side& m_y;
    std::size_t m_width;
    std::size_t m_stride;
    std::vector<Length> m_kept;
    std::vector<Length> m_band;
    std::size_t m_top {0};
};

void middle(const Side& x, const Side& y, SpanBuilder& out)
{
    const std::size_t n = x.size();
    const std::size_t m = y.size();
    const auto emitAll = [&](const Side& side, ChangeSpan::Kind kind) {
        for (std::size_t i = 0; i < side.size(); ++i)
            out.append(kind, side.token(i));
    };
    if (n == 0 || m == 0 || static_cast<std::uint64_t>(n) * m > maxCells) {
        emitAll(x, ChangeSpan::Kind::removed);
        emitAll(y, ChangeSpan::Kind::added);
        return;
    }

    SuffixTable table(x, y);
    std::vector<std::size_t> removed;
    std::vector<std::size_t> added;
    const auto flush = [&] {
        for (std::size_t i : removed)
            out.append(ChangeSpan::Kind::removed, x.token(i));
        for (std::size_t j : added)
            out.append(ChangeSpan::Kind::added, y.token(j));
        removed.clear();
        added.clear();
    };
    // From the start, a matching pair is kept; otherwise the step that loses
    // nothing of the longest common subsequence, a removal when both do.
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t top = 0; top < n && j < m; top += table.stride()) {
        table.loadBand(top);
        while (i < table.bandEnd() && j < m) {
            if (x.key(i) == y.key(j)) {
                flush();
                out.append(ChangeSpan::Kind::same, x.token(i));
                ++i;
                ++j;
            } else if (table.at(i + 1, j) < table.at(i, j + 1)) {
                added.push_back(j++);
            } else {
                removed.push_back(i++);
            }
        }
    }
    for (; i < n; ++i)
        removed.push_back(i);
    for (; j < m; ++j)
        added.push_back(j);
    flush();
}

// Words, whitespace runs and single other characters as views into the text,
// made in one pass over its clusters: every token is a stretch of the text.
std::vector<std::string_view> tokenViews(std::string_view text)
{
    std::vector<std::string_view> result;
    result.reserve(text.size() / 4 + 1);
    const char* const base = text.data();
    // The open word or whitespace run, as byte offsets; empty when none is open.
    std::size_t wordBegin = 0;
    std::size_t wordEnd = 0;
    bool wordEndsInNumber = false;
    std::size_t runBegin = 0;
    std::size_t runEnd = 0;
    const auto emit = [&](std::size_t begin, std::size_t end) {
        if (end > begin)
            result.push_back(text.substr(begin, end - begin));
    };
    const auto endWord = [&] {
        emit(wordBegin, wordEnd);
        wordBegin = wordEnd = 0;
        wordEndsInNumber = false;
    };
    const auto endRun = [&] {
        emit(runBegin, runEnd);
        runBegin = runEnd = 0;
    };
    const auto extend = [](std::size_t& begin, std::size_t& end, std::size_t from, std::size_t to) {
        if (end == begin)
            begin = from;
        end = to;
    };
    // Each cluster is handled once the one after it is known: a number's
    // separator stays inside only when a digit follows.
    const auto handle = [&](std::string_view character, std::optional<std::string_view> next) {
        const auto from = static_cast<std::size_t>(character.data() - base);
        const std::size_t to = from + character.size();
        const UChar32 scalar = Unicode::firstScalar(character);
        if (isWordCharacter(scalar)) {
            endRun();
            extend(wordBegin, wordEnd, from, to);
            wordEndsInNumber = isNumeric(scalar);
            return;
        }
        if (isNumberSeparator(scalar) && wordEndsInNumber && next && isNumeric(Unicode::firstScalar(*next))) {
            extend(wordBegin, wordEnd, from, to);
            wordEndsInNumber = false;
            return;
        }
        endWord();
        if (isWhitespaceCharacter(scalar)) {
            extend(runBegin, runEnd, from, to);
            return;
        }
        endRun();
        emit(from, to);
    };
    std::optional<std::string_view> held;
    Unicode::forEachGrapheme(text, [&](std::string_view cluster) {
        if (held)
            handle(*held, cluster);
        held = cluster;
    });
    if (held)
        handle(*held, std::nullopt);
    endWord();
    endRun();
    return result;
}

} // namespace

std::vector<std::string> tokens(std::string_view text)
{
    std::vector<std::string> result;
    for (const std::string_view token : tokenViews(text))
        result.emplace_back(token);
    return result;
}

std::vector<ChangeSpan> words(std::string_view original, std::string_view rewritten)
{
    const std::vector<std::string_view> a = tokenViews(original);
    const std::vector<std::string_view> b = tokenViews(rewritten);
    TokenKeys interner;
    const std::vector<std::uint32_t> aKeys = interner.keys(a);
    const std::vector<std::uint32_t> bKeys = interner.keys(b);

    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < shorter && aKeys[prefix] == bKeys[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shorter && aKeys[a.size() - 1 - suffix] == bKeys[b.size() - 1 - suffix])
        ++suffix;

    SpanBuilder out;
    for (std::size_t i = 0; i < prefix; ++i)
        out.append(ChangeSpan::Kind::same, a[i]);
    middle({a, aKeys, prefix, a.size() - suffix}, {b, bKeys, prefix, b.size() - suffix}, out);
    for (std::size_t i = a.size() - suffix; i < a.size(); ++i)
        out.append(ChangeSpan::Kind::same, a[i]);
    return out.take();
}

bool isUnchanged(std::string_view original, std::string_view rewritten)
{
    return Unicode::nfc(Unicode::trimWhitespaceAndNewlines(original))
        == Unicode::nfc(Unicode::trimWhitespaceAndNewlines(rewritten));
}

} // namespace zorvi::ChangeDiff
