#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

struct Milestone;

// The wording of milestone notices, in English or Arabic.
namespace MilestoneCopy {

// The notice's title; the 30-day count is not part of it.
std::string title(const Milestone& milestone, std::optional<std::int64_t> last30, bool arabic);

} // namespace MilestoneCopy

} // namespace zorvi
