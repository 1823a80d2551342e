/*
 * Splits inserted and current text into words, aligns the two lists by edit distance and reads the
 * alignment in one of two ways: as a yes or no on whether the insertion still stands, or as pairs
 * of changed words. Both entry points take the same path: words, the mayMatch gate, align, then
 * the share of Equal steps. Words are compared by their norm, while pairs are built from raw, so
 * they keep the letter case of the texts. No state is kept between calls.
 */
#include "Output/CorrectionExtractor.h"

#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <unicode/uchar.h>

namespace zorvi::CorrectionExtractor {

namespace {

bool isEdge(char32_t scalar)
{
    switch (scalar) {
    case U'\u060C': // Arabic comma
    case U'\u061B': // Arabic semicolon
    case U'\u061F': // Arabic question mark
    case U'\u00AB':
    case U'\u00BB':
        return true;
    default:
        break;
    }
    // The category masks take in symbols as well as punctuation, so "C++" is trimmed to "C" and a
    // lone "+" to nothing.
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_P_MASK | U_GC_S_MASK)) != 0 || Unicode::isWhitespace(scalar) || Unicode::isNewline(scalar);
}

bool isSeparator(char32_t scalar)
{
    return Unicode::isWhitespace(scalar) || Unicode::isNewline(scalar);
}

bool isArabicMark(char32_t scalar)
{
    return scalar == U'\u0640' || (scalar >= U'\u064B' && scalar <= U'\u065F') || scalar == U'\u0670';
}

std::u32string_view trimmedEdges(std::u32string_view scalars)
{
    while (!scalars.empty() && isEdge(scalars.front()))
        scalars.remove_prefix(1);
    while (!scalars.empty() && isEdge(scalars.back()))
        scalars.remove_suffix(1);
    return scalars;
}

// At least half the inserted words must be found unchanged, and no more
// can be found than the field has: a field with fewer than half as many
// words can never pass, so it is not aligned at all.
bool mayMatch(std::size_t insertedCount, std::size_t fieldCount)
{
    return insertedCount > 0 && fieldCount > 0 && fieldCount <= maxFieldWords && 2 * fieldCount >= insertedCount;
}

std::size_t equalCount(const std::vector<Op>& steps)
{
    return static_cast<std::size_t>(
        std::count_if(steps.begin(), steps.end(), [](const Op& op) { return std::holds_alternative<Equal>(op); }));
}

std::string joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces) {
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

} // namespace

std::string normalize(std::string_view text)
{
    // Composing has to come before the mark filter: alef followed by a combining madda becomes one
    // letter, which the filter keeps. Filtered first, the madda would be lost and two different
    // letters would compare equal.
    const std::string composed = Unicode::nfc(BidiText::stripControls(text));
    std::u32string kept;
    for (char32_t scalar : Unicode::scalars(Unicode::lowercased(composed))) {
        if (!isArabicMark(scalar))
            kept.push_back(scalar);
    }
    // Trimming comes last because a tatweel or vowel mark at an end is no edge scalar itself and
    // would shield punctuation next to it.
    return Unicode::fromScalars(trimmedEdges(std::u32string_view(kept)));
}

std::vector<Word> words(std::string_view text)
{
    const std::u32string scalars = Unicode::scalars(BidiText::stripControls(text));
    std::vector<Word> result;
    std::size_t start = 0;
    // Runs one index past the last scalar, so that a word ending with the text is closed by the
    // same code as the others.
    for (std::size_t index = 0; index <= scalars.size(); ++index) {
        if (index < scalars.size() && !isSeparator(scalars[index]))
            continue;
        if (index > start) {
            const std::u32string_view piece(scalars.data() + start, index - start);
            std::string raw = Unicode::fromScalars(trimmedEdges(piece));
            std::string norm = normalize(raw);
            // A piece of punctuation alone gives no word: "well - done" yields two. The indexes in
            // an Op therefore count kept words, not pieces between spaces.
            if (!norm.empty())
                result.push_back(Word {std::move(raw), std::move(norm)});
        }
        start = index + 1;
    }
    return result;
}

// Fills a table of least edit costs, picks the field position where the insertion ends, then walks
// back to collect the steps. For inserted "b" and field "a b c" the last row is 1, 1, 0, 1, so the
// end is 2 and the only step is Equal {0, 1}.
std::vector<Op> align(const std::vector<Word>& inserted, const std::vector<Word>& field)
{
    const std::size_t n = inserted.size();
    const std::size_t m = field.size();
    const std::size_t width = m + 1;
    // Row 0 stays zero, which is what makes field words before the insertion free. The mayMatch
    // gate in both callers bounds the size: at most 2000 field words and twice as many inserted
    // ones, about 8 million cells or 32 MB.
    std::vector<std::uint32_t> cells((n + 1) * width, 0);
    auto at = [&](std::size_t i, std::size_t k) -> std::uint32_t& { return cells[i * width + k]; };
    auto same = [&](std::size_t i, std::size_t k) { return inserted[i - 1].norm == field[k - 1].norm; };

    for (std::size_t i = 1; i <= n; ++i) {
        // With no field words to match, each inserted word costs one deletion.
        at(i, 0) = static_cast<std::uint32_t>(i);
        for (std::size_t k = 1; k <= m; ++k) {
            const std::uint32_t diagonal = at(i - 1, k - 1) + (same(i, k) ? 0 : 1);
            at(i, k) = std::min({diagonal, at(i - 1, k) + 1, at(i, k - 1) + 1});
        }
    }

    // The inserted text may end anywhere in the field; at the field's end
    // when that is as good as anywhere, else as early as possible.
    std::uint32_t least = at(n, m);
    for (std::size_t k = 0; k < m; ++k)
        least = std::min(least, at(n, k));
    std::size_t end = m;
    if (at(n, m) != least) {
        end = 0;
        while (at(n, end) != least)
            ++end;
    }

    std::vector<Op> steps;
    std::size_t i = n;
    std::size_t k = end;
    // Stops once every inserted word is used up; field words still left at that point are the text
    // before the insertion and get no step.
    while (i > 0) {
        if (k > 0) {
            const bool equal = same(i, k);
            // The first inserted word only ever replaces the field's first
            // word: elsewhere a new word is read as text before the insertion.
            const bool diagonalAllowed = equal || !(i == 1 && k > 1);
            if (diagonalAllowed && at(i, k) == at(i - 1, k - 1) + (equal ? 0 : 1)) {
                if (equal)
                    steps.emplace_back(Equal {i - 1, k - 1});
                else
                    steps.emplace_back(Sub {i - 1, k - 1});
                --i;
                --k;
                continue;
            }
        }
        // This also takes over when the diagonal was refused above: in row 1 an unequal word costs
        // 1 either way, since row 0 is all zeros, so a deletion always fits there. The else branch
        // is then reached only when the cost came from the left.
        if (k == 0 || at(i, k) == at(i - 1, k) + 1) {
            steps.emplace_back(Del {i - 1});
            --i;
        } else {
            steps.emplace_back(Ins {k - 1});
            --k;
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

bool isInsertionPresent(std::string_view inserted, std::string_view current)
{
    const std::vector<Word> insertedWords = words(inserted);
    const std::vector<Word> fieldWords = words(current);
    if (!mayMatch(insertedWords.size(), fieldWords.size()))
        return false;
    const auto steps = align(insertedWords, fieldWords);
    // Field words added inside the insertion do not lower this share. Of five inserted words,
    // three unchanged give 0.6 and pass, two give 0.4 and fail.
    return static_cast<double>(equalCount(steps)) / static_cast<double>(insertedWords.size()) >= minPresentShare;
}

std::vector<CorrectionPair> extract(std::string_view inserted, std::string_view current)
{
    const std::vector<Word> insertedWords = words(inserted);
    const std::vector<Word> fieldWords = words(current);
    if (!mayMatch(insertedWords.size(), fieldWords.size()))
        return {};
    const auto steps = align(insertedWords, fieldWords);
    const auto n = static_cast<double>(insertedWords.size());
    const auto equal = static_cast<double>(equalCount(steps));
    const auto changed = static_cast<double>(std::count_if(steps.begin(), steps.end(),
        [](const Op& op) { return std::holds_alternative<Sub>(op) || std::holds_alternative<Del>(op); }));
    // Each inserted word is one Equal, Sub or Del, so the two shares add up to 1. Of five words,
    // two changed give 0.4 and still pass; three do not.
    if (equal / n < minPresentShare || changed / n > maxChangedShare)
        return {};

    std::vector<CorrectionPair> pairs;
    std::vector<std::string> from;
    std::vector<std::string> to;
    // Ends a run of changed words. A run with an empty side, a pure deletion or addition, gives no
    // pair, and one longer than maxWords on either side is dropped whole, not cut. "send it to Jon
    // today" against "send it to John Smith today" gives "Jon" to "John Smith".
    auto close = [&] {
        const auto fits = [](const std::vector<std::string>& side) { return !side.empty() && side.size() <= maxWords; };
        if (fits(from) && fits(to)) {
            CorrectionPair pair {joined(from), joined(to)};
            // The same change made in several places is reported once.
            if (normalize(pair.from) != normalize(pair.to)
                && std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
                pairs.push_back(std::move(pair));
        }
        from.clear();
        to.clear();
    };
    for (const Op& op : steps) {
        if (std::holds_alternative<Equal>(op)) {
            close();
        } else if (const auto* sub = std::get_if<Sub>(&op)) {
            from.push_back(insertedWords[sub->i].raw);
            to.push_back(fieldWords[sub->j].raw);
        } else if (const auto* del = std::get_if<Del>(&op)) {
            from.push_back(insertedWords[del->i].raw);
        } else {
            to.push_back(fieldWords[std::get<Ins>(op).j].raw);
        }
    }
    // A run that reaches the last step has no Equal after it to close it.
    close();
    return pairs;
}

} // namespace zorvi::CorrectionExtractor
