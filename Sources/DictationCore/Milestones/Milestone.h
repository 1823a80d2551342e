#pragma once

#include "Milestones/MilestoneKind.h"
#include "Support/Json.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace zorvi {

// A milestone the service says the user reached.
struct Milestone {
    MilestoneKind kind {MilestoneKind::words};
    // Lifetime words for `words`, consecutive days for `streak`, the month as
    // year * 100 + month for `topUser`.
    std::int64_t value {0};

    // {"kind": raw value, "value": integer}
    Json toJson() const;
    // Both keys required; an unknown kind or a non-integer value gives nothing.
    static std::optional<Milestone> fromJson(const Json& value);

    bool operator==(const Milestone&) const = default;
};

} // namespace zorvi

template <> struct std::hash<zorvi::Milestone> {
    std::size_t operator()(const zorvi::Milestone& milestone) const noexcept
    {
        return std::hash<std::int64_t> {}(milestone.value) * 31 + static_cast<std::size_t>(milestone.kind);
    }
};
