#pragma once

#include "Insights/TypingSpeeds.h"
#include "Milestones/Milestone.h"
#include "Support/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The user's usage statistics as the service computes them.
struct InsightsResponse {
    // A correction counter; the model knows "wordsCorrected" and "dictionaryFixes".
    struct Fix {
        std::string id {};
        std::int64_t count {0};
        bool operator==(const Fix&) const = default;
    };
    // Use per kind of application ("personal", "work", "email", ...).
    struct KindUse {
        std::string kind {};
        std::int64_t dictations {0};
        std::int64_t words {0};
        bool operator==(const KindUse&) const = default;
    };
    // In days.
    struct Streak {
        std::int64_t current {0};
        std::int64_t longest {0};
        bool operator==(const Streak&) const = default;
    };
    // Words of one calendar day ("2025-05-14").
    struct Day {
        std::string day {};
        std::int64_t words {0};
        bool operator==(const Day&) const = default;
    };

    std::int64_t lifetimeWords {0};
    std::int64_t desktopWords {0};
    std::int64_t monthWords {0};
    std::vector<Fix> fixes {};
    std::vector<KindUse> kinds {};
    Streak streak {};
    std::vector<Day> heatmap {};
    std::optional<TypingSpeeds> typingSpeeds {};
    std::optional<std::int64_t> last30Words {};
    // A milestone the service reports as reached.
    std::optional<Milestone> milestone {};

    static const InsightsResponse empty;

    // The counts, lists and streak are required; an incomplete "typingSpeeds"
    // fails the record; "last30Words" and "milestone" read as absent when they
    // are unreadable or negative. Throws JsonDecodeError.
    static InsightsResponse fromJson(const Json& value);
    // The optional keys are written only when present.
    Json toJson() const;

    bool operator==(const InsightsResponse&) const = default;
};

inline const InsightsResponse InsightsResponse::empty {};

} // namespace zorvi
