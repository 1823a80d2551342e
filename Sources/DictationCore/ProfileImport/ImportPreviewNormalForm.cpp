/*
 * Builds the keys by which imported rows are compared, so that spellings differing in case,
 * punctuation or Arabic marks meet. Both public forms compose the text, drop or map single scalars
 * and pass the result through `loweredWords`; the basic form then sets an Arabic article apart
 * from a Latin word. That search has to come last, because it relies on lower-case letters and on
 * words parted by single spaces.
 */
#include "ProfileImport/ImportPreview.h"

#include "Text/Unicode.h"

#include <unicode/uchar.h>

namespace zorvi {

namespace {

// The elongation stroke, the vowel and other combining marks, and the superscript alef.
bool isImportArabicMark(char32_t scalar)
{
    return scalar == 0x0640 || (scalar >= 0x064B && scalar <= 0x065F) || scalar == 0x0670;
}

bool isLightRemoved(char32_t scalar)
{
    // The direction marks, embeddings, overrides and isolates are invisible, so two words that
    // look alike would otherwise get different keys.
    return isImportArabicMark(scalar) || scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E)
        || (scalar >= 0x2066 && scalar <= 0x2069);
}

// The letter variants, marks and digits that people write either way in a cue.
std::optional<char32_t> basicMapped(char32_t scalar)
{
    // Alef with madda or hamza and alef wasla become plain alef, teh marbuta becomes heh, and alef
    // maksura becomes yeh.
    switch (scalar) {
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671:
        return 0x0627;
    case 0x0629:
        return 0x0647;
    case 0x0649:
        return 0x064A;
    default:
        break;
    }
    if (isImportArabicMark(scalar))
        return std::nullopt;
    // Both Arabic digit ranges run in order, so the distance from their zero gives the ASCII
    // digit: 0x0663 becomes '3'.
    if (scalar >= 0x0660 && scalar <= 0x0669)
        return U'0' + (scalar - 0x0660);
    if (scalar >= 0x06F0 && scalar <= 0x06F9)
        return U'0' + (scalar - 0x06F0);
    return scalar;
}

bool isPunctuationOrSymbol(char32_t scalar)
{
    switch (u_charType(static_cast<UChar32>(scalar))) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
        return true;
    default:
        return false;
    }
}

bool isSpaceOrBreak(char32_t scalar)
{
    return Unicode::isWhitespace(scalar) || Unicode::isNewline(scalar);
}

// Lower case, punctuation and symbols as spaces, and every run of white space
// and line breaks as one space, none at the ends.
std::u32string loweredWords(const std::u32string& scalars)
{
    const std::u32string lowered = Unicode::scalars(Unicode::lowercased(Unicode::fromScalars(scalars)));
    std::u32string words;
    bool pendingSpace = false;
    for (char32_t scalar : lowered) {
        if (isSpaceOrBreak(scalar) || isPunctuationOrSymbol(scalar)) {
            // The space is noted here and written when another word character follows, which drops
            // runs at either end: "--Re: Mail!" becomes "re mail".
            pendingSpace = !words.empty();
            continue;
        }
        if (pendingSpace)
            words += U' ';
        pendingSpace = false;
        words += scalar;
    }
    return words;
}

constexpr char32_t importAlef = 0x0627;
constexpr char32_t importLam = 0x0644;

bool isArticlePrefix(char32_t scalar)
{
    // و ف ب ل ك
    return scalar == 0x0648 || scalar == 0x0641 || scalar == 0x0628 || scalar == importLam || scalar == 0x0643;
}

// The length of the article ("ال" with an optional one-letter prefix, or
// "لل") that begins at `at` and is directly followed by a Latin small letter.
std::size_t articleBeforeLatin(const std::u32string& text, std::size_t at)
{
    auto latinAt = [&](std::size_t position) {
        return position < text.size() && text[position] >= U'a' && text[position] <= U'z';
    };
    auto isAl = [&](std::size_t position) {
        return position + 1 < text.size() && text[position] == importAlef && text[position + 1] == importLam;
    };
    // Both helpers check their own bounds, so positions past the end simply do not match. The
    // prefixed form covers three scalars, the other two forms cover two.
    if (at < text.size() && isArticlePrefix(text[at]) && isAl(at + 1) && latinAt(at + 3))
        return 3;
    if (isAl(at) && latinAt(at + 2))
        return 2;
    if (at + 1 < text.size() && text[at] == importLam && text[at + 1] == importLam && latinAt(at + 2))
        return 2;
    return 0;
}

} // namespace

std::string ImportPreview::lightNormalize(std::string_view text)
{
    std::u32string kept;
    // Composing comes first: a separate hamza (0x0654) lies in the removed range, so waw followed
    // by it must become the single letter 0x0624 before marks are dropped.
    for (char32_t scalar : Unicode::scalars(Unicode::nfc(text))) {
        if (!isLightRemoved(scalar))
            kept += scalar;
    }
    return Unicode::fromScalars(loweredWords(kept));
}

std::string ImportPreview::basicNormalize(std::string_view text)
{
    std::u32string mapped;
    for (char32_t scalar : Unicode::scalars(Unicode::nfc(text))) {
        if (const auto to = basicMapped(scalar))
            mapped += *to;
    }
    const std::u32string words = loweredWords(mapped);
    std::u32string spaced;
    for (std::size_t position = 0; position < words.size();) {
        // Article letters inside a word stay untouched. After a split the next scalar follows a
        // lam and not a space, so a word is split once: "الapi" becomes "ال api".
        const bool atBoundary = position == 0 || isSpaceOrBreak(words[position - 1]);
        if (const std::size_t length = atBoundary ? articleBeforeLatin(words, position) : 0) {
            spaced.append(words, position, length);
            spaced += U' ';
            position += length;
            continue;
        }
        spaced += words[position];
        ++position;
    }
    return Unicode::fromScalars(spaced);
}

} // namespace zorvi
