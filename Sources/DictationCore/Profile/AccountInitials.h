#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The one or two letters of the account's avatar.
namespace AccountInitials {

// From the name's first and last words (one letter for a single word or a
// first letter outside ASCII), else from the e-mail's first character.
std::optional<std::string> make(const std::optional<std::string>& name, const std::optional<std::string>& email);

} // namespace AccountInitials

} // namespace zorvi
