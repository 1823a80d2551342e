#pragma once

#include "Styles/RichCheck.h"
#include "Styles/RichFields.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace zorvi {

struct RichDoc;

// The rules a snippet's content must pass before it is saved.
namespace RichSnippet {

// The most UTF-16 units of a snippet's content (of its markdown when formatted).
inline constexpr std::size_t maxLength = 4000;

RichCheck check(std::string_view markdown);
// What to save for the document, or the verdict that forbids saving it.
std::variant<RichFields, RichCheck> fields(const RichDoc& doc);

} // namespace RichSnippet

} // namespace zorvi
