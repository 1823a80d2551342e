/*
 * Splits a dictated text into what was said and the trigger phrase that closes it. find cuts the
 * text into grapheme clusters, drops separators from the end and compares the tail with each
 * trigger in turn, cluster by cluster in folded form. Folding serves the comparison alone: both
 * parts of the result are joined from the unfolded clusters, so they keep the case and spelling of
 * the dictation.
 */
#include "Dictation/SpokenEnter.h"

#include "Text/Unicode.h"

#include <unicode/uchar.h>
#include <vector>

namespace zorvi::SpokenEnter {

namespace {

using Characters = std::vector<std::string_view>;

// A character counts by its first scalar, as a user-perceived character does.
bool isWhitespace(std::string_view character)
{
    return u_hasBinaryProperty(static_cast<UChar32>(Unicode::firstScalar(character)), UCHAR_WHITE_SPACE);
}

bool isPunctuation(std::string_view character)
{
    // ICU tests for the general category P here, so a symbol such as + or $ is not a separator.
    return u_ispunct(static_cast<UChar32>(Unicode::firstScalar(character)));
}

bool isSeparator(std::string_view character)
{
    return isWhitespace(character) || isPunctuation(character);
}

// Alef with madda or hamza becomes the bare alef; every other character takes
// its lower-case form when that is still one character. Clusters are put in
// composed form so that comparing them is comparing under canonical equivalence.
std::string fold(std::string_view character)
{
    std::string composed = Unicode::nfc(character);
    if (composed == "\u0622" || composed == "\u0623" || composed == "\u0625")
        return "\u0627";
    std::string lower = Unicode::nfc(Unicode::lowercased(composed));
    if (Unicode::graphemeCount(lower) == 1)
        return lower;
    return composed;
}

bool endsWith(const Characters& text, std::string_view trigger)
{
    const Characters wanted = Unicode::graphemes(trigger);
    // Without this test the unsigned offset below would wrap round for a text shorter than the
    // trigger.
    if (wanted.size() > text.size())
        return false;
    const std::size_t offset = text.size() - wanted.size();
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (fold(text[offset + index]) != fold(wanted[index]))
            return false;
    }
    return true;
}

std::string join(Characters::const_iterator begin, Characters::const_iterator end)
{
    std::string joined;
    for (auto it = begin; it != end; ++it)
        joined += *it;
    return joined;
}

} // namespace

std::optional<Match> find(std::string_view text)
{
    Characters trimmed = Unicode::graphemes(text);
    // "Press enter." has to match despite its full stop. What is dropped here appears in neither
    // part of the match.
    while (!trimmed.empty() && isSeparator(trimmed.back()))
        trimmed.pop_back();

    for (std::string_view trigger : triggers) {
        if (!endsWith(trimmed, trigger))
            continue;
        const auto n = static_cast<std::ptrdiff_t>(trimmed.size())
            - static_cast<std::ptrdiff_t>(Unicode::graphemeCount(trigger));
        // The trigger must begin a word: "suppress enter" ends in "press enter", but the p before
        // it rules the match out. With n at 0 the trigger is the whole text and nothing stands
        // before it.
        if (n > 0 && !isSeparator(trimmed[static_cast<std::size_t>(n - 1)]))
            continue;

        const std::size_t cut = static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
        auto prefixEnd = trimmed.begin() + static_cast<std::ptrdiff_t>(cut);
        // For "Hello, press enter" the cut is 7, and stepping back over the space and the comma
        // leaves "Hello". A full stop or question mark stops the loop and stays with the sentence
        // it ends.
        while (prefixEnd != trimmed.begin()) {
            const std::string_view last = *(prefixEnd - 1);
            if (!isWhitespace(last) && last != "," && last != "\u060C")
                break;
            --prefixEnd;
        }
        return Match {
            join(trimmed.begin(), prefixEnd), join(trimmed.begin() + static_cast<std::ptrdiff_t>(cut), trimmed.end())};
    }
    return std::nullopt;
}

} // namespace zorvi::SpokenEnter
