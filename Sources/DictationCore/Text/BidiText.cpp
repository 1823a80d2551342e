#include "Text/BidiText.h"

#include "Text/Unicode.h"

#include <unicode/uchar.h>

namespace zorvi::BidiText {

namespace {

bool isWordScalar(char32_t scalar)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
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

std::string stripControls(std::string_view text)
{
    std::u32string kept;
    for (char32_t scalar : Unicode::scalars(text)) {
        if (!isDirectionalControl(scalar))
            kept.push_back(scalar);
    }
    return Unicode::fromScalars(kept);
}

TextDirection naturalDirection(std::string_view text)
{
    for (char32_t scalar : Unicode::scalars(text)) {
        if ((scalar >= 0x0600 && scalar <= 0x06FF) || (scalar >= 0x0750 && scalar <= 0x077F))
            return TextDirection::rightToLeft;
        if (u_isalpha(static_cast<UChar32>(scalar)))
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
    for (std::string_view cluster : Unicode::graphemes(stripped)) {
        if (isSeparator(cluster)) {
            endPiece();
            continue;
        }
        inPiece = true;
        if (!pieceIsWord) {
            for (char32_t scalar : Unicode::scalars(cluster))
                pieceIsWord = pieceIsWord || isWordScalar(scalar);
        }
    }
    endPiece();
    return words;
}

} // namespace zorvi::BidiText
