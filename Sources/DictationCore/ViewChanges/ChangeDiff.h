#pragma once

#include "ViewChanges/ChangeSpan.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The word-level comparison of a text and its rewrite, shown side by side
// after a transform or a spoken command. Arabic and English are tokenised
// alike: letters with their marks, numbers with inner separators, and
// zero-width joiners stay inside one word.
namespace ChangeDiff {

// Words, whitespace runs and single other characters, in order; joined they
// give the text back byte for byte.
std::vector<std::string> tokens(std::string_view text);

// The diff in reading order. Within each changed stretch the removed run
// comes before the added one; tokens compare by canonical equivalence.
std::vector<ChangeSpan> words(std::string_view original, std::string_view rewritten);

// The two texts are the same once whitespace and line breaks are trimmed from both ends.
bool isUnchanged(std::string_view original, std::string_view rewritten);

} // namespace ChangeDiff

} // namespace zorvi
