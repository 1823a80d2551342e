#pragma once

#include <string_view>

namespace zorvi {

// The word the user types before the account can be deleted.
namespace DeleteConfirmation {

inline constexpr std::string_view word = "DELETE";

// Exactly the word, case-sensitive, once blanks and line breaks around it are trimmed.
bool isConfirmed(std::string_view typed);

} // namespace DeleteConfirmation

} // namespace zorvi
