/*
 * Holds the figure behind a share card as a variant of small structs, one for each kind of card.
 * The static makers wrap a figure in its struct, and tag() reduces the payload to its kind.
 * Through the defaulted comparisons two kinds are equal only when both the alternative and its
 * figure match.
 */
#pragma once

#include "Milestones/Milestone.h"
#include "ShareCards/ShareCardTag.h"

#include <cstdint>
#include <string>
#include <variant>

namespace zorvi {

// What one share card shows, with the figure it was made from.
struct ShareCardKind {
    // Words dictated this month.
    struct MonthWords {
        std::int64_t words {0};
        bool operator==(const MonthWords&) const = default;
    };
    // Minutes saved this month.
    struct Saved {
        std::int64_t minutes {0};
        bool operator==(const Saved&) const = default;
    };
    // The current streak in days.
    struct Streak {
        std::int64_t days {0};
        bool operator==(const Streak&) const = default;
    };
    // Keeps only the archetype, so two profiles that share one compare equal here.
    struct Voice {
        std::string archetype;
        bool operator==(const Voice&) const = default;
    };
    struct Reached {
        Milestone milestone;
        bool operator==(const Reached&) const = default;
    };
    using Payload = std::variant<MonthWords, Saved, Streak, Voice, Reached>;

    // A default-made kind is a month card with zero words.
    Payload payload {MonthWords {}};

    static ShareCardKind monthWords(std::int64_t words) { return {MonthWords {words}}; }
    static ShareCardKind timeSaved(std::int64_t minutes) { return {Saved {minutes}}; }
    static ShareCardKind streak(std::int64_t days) { return {Streak {days}}; }
    static ShareCardKind voiceProfile(std::string archetype) { return {Voice {std::move(archetype)}}; }
    static ShareCardKind milestone(Milestone milestone) { return {Reached {milestone}}; }

    ShareCardTag tag() const;

    bool operator==(const ShareCardKind&) const = default;
};

} // namespace zorvi
