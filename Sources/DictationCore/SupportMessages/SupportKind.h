#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// What kind of message the user writes to the service's support.
enum class SupportKind {
    support,
    feedback,
};

template <>
inline constexpr auto rawTable<SupportKind> = std::to_array<RawPair<SupportKind>>({
    {SupportKind::support, "support"},
    {SupportKind::feedback, "feedback"},
});

} // namespace zorvi
