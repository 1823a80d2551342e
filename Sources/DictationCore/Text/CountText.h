#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

// Counts written into user texts.
namespace CountText {

// Decimal with en_US grouping and Latin digits (1234567 gives "1,234,567"),
// whatever the user's locale.
std::string number(std::int64_t value);

// An Arabic counted phrase: 2 gives the dual form alone; otherwise the number,
// a space, and the few form when n mod 100 is 3 to 10, else the one form.
std::string arabic(std::int64_t count, std::string_view one, std::string_view two, std::string_view few);

} // namespace CountText

} // namespace zorvi
