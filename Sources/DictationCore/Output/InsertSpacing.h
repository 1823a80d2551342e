#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Decides whether dictated text needs one space in front so that it does not
// stick to the word before the cursor, without doubling spaces or pulling
// punctuation and brackets away from what they belong to.
namespace InsertSpacing {

// The text to insert, unchanged or with one U+0020 in front.
std::string joined(std::string_view text, std::optional<std::string_view> after);

// After one of these characters no space is added.
bool isOpening(std::string_view character);
// Before one of these characters no space is added.
bool isAttaching(std::string_view character);

} // namespace InsertSpacing

} // namespace zorvi
