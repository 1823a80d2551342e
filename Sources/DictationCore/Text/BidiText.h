#pragma once

#include "Text/TextDirection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

// Keeps left-to-right and right-to-left pieces from reordering their surroundings,
// and counts words the one way the whole system counts them.
namespace BidiText {

// First strong isolate, left-to-right isolate, right-to-left isolate and pop
// directional isolate.
inline constexpr std::string_view fsi = "\u2068";
inline constexpr std::string_view lri = "\u2066";
inline constexpr std::string_view rli = "\u2067";
inline constexpr std::string_view pdi = "\u2069";

// The marks, embeddings, overrides and isolates; joiners and the Arabic letter
// mark are not among them.
bool isDirectionalControl(char32_t scalar);

// The piece takes the direction of its own first strong character.
std::string isolate(std::string_view text);
// The piece is laid out left to right whatever it holds.
std::string isolateLTR(std::string_view text);
// The piece is laid out right to left whatever it holds.
std::string isolateRTL(std::string_view text);
std::string stripControls(std::string_view text);

// Right to left when the first letter or combining mark is Arabic script
// (U+0600–U+06FF, U+0750–U+077F); left to right when it is any other letter
// or mark (so a stray U+0301 before Arabic reads left to right), or there is none.
TextDirection naturalDirection(std::string_view text);

// Runs of non-space characters holding at least one letter, mark or decimal digit.
std::int64_t wordCount(std::string_view text);

} // namespace BidiText

} // namespace zorvi
