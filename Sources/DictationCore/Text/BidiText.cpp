#include "Text/BidiText.h"

#include "Text/Unicode.h"

#include <unicode/uchar.h>

namespace zorvi::BidiText {

namespace {

constexpr char32_t replacementCharacter {0xFFFD};

bool isWordScalar(char32_t scalar)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

bool hasWordScalar(std::string_view cluster)
{
    bool found = false;
    Unicode::walkScalars(cluster, [&found](char32_t scalar, std::size_t, std::size_t) {
        found = isWordScalar(scalar);
        return !found;
    });
    return found;
}

// A character separates words when its first scalar is white space, so a
// combining mark on a space goes with the space.
bool isSeparator(std::string_view cluster)
{
    return u_isUWhiteSpace(static_cast<UChar32>(Unicode::firstScalar(cluster)));
}

} // namespace

bool isDirectionalControl(char32_t scalar)
{
    return scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E)
        || (scalar >= 0x2066 && scalar <= 0x2069);
}

std::string isolate(std::string_view text)
{
    return std::string(fsi) + std::string(text) + std::string(pdi);
}

std::string isolateLTR(std::string_view text)
{
    return std::string(lri) + std::string(text) + std::string(pdi);
}

std::string isolateRTL(std::string_view text)
{
    return std::string(rli) + std::string(text) + std::string(pdi);
}

std::string stripControls(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    Unicode::walkScalars(text, [&](char32_t scalar, std::size_t begin, std::size_t end) {
        // A bad sequence is read as U+FFFD and written as one.
        if (scalar == replacementCharacter)
            kept += Unicode::fromScalar(scalar);
        else if (!isDirectionalControl(scalar))
            kept.append(text.substr(begin, end - begin));
        return true;
    });
    return kept;
}

TextDirection naturalDirection(std::string_view text)
{
    for (char32_t scalar : Unicode::scalars(text)) {
        if ((scalar >= 0x0600 && scalar <= 0x06FF) || (scalar >= 0x0750 && scalar <= 0x077F))
            return TextDirection::rightToLeft;
        // A combining mark counts as the letter it would join, as in the
        // history's paragraphs: a mark outside the Arabic blocks reads left to right.
        if ((U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0)
            return TextDirection::leftToRight;
    }
    return TextDirection::leftToRight;
}

std::int64_t wordCount(std::string_view text)
{
    const std::string stripped = stripControls(text);
    std::int64_t words = 0;
    bool inPiece = false;
    bool pieceIsWord = false;
    auto endPiece = [&] {
        if (inPiece && pieceIsWord)
            ++words;
        inPiece = pieceIsWord = false;
    };
    Unicode::walkGraphemes(stripped, Unicode::Walk::fromStart, [&](std::string_view cluster) {
        if (isSeparator(cluster)) {
            endPiece();
            return true;
        }
        inPiece = true;
        if (!pieceIsWord)
            pieceIsWord = hasWordScalar(cluster);
        return true;
    });
    endPiece();
    return words;
}

} // namespace zorvi::BidiText
