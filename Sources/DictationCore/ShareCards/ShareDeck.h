#pragma once

#include "Milestones/Milestone.h"
#include "ShareCards/ShareCard.h"
#include "ShareCards/ShareCardTag.h"
#include "Support/Clock.h"
#include "VoiceProfile/VoiceProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

struct InsightsModel;

// The share cards of a month, in the order a share sheet shows them: a
// milestone just reached, the words of the month, the time they saved, the
// streak and the voice profile, each only when it has something to show.
// Built afresh from the figures of the moment; no state, no effects.
struct ShareDeck {
    // The product's address, posted with every card.
    static constexpr std::string_view shareLink = "https://zorvi.app";

    // At most one card of each kind.
    std::vector<ShareCard> cards;

    // `monthWords` = words of this month; `voice` = the profile to show while
    // the model's voice card is ready (the model's own when none);
    // `month` = the month key ("2025-05") of the file names; the milestone and
    // the words of the last 30 days come from a milestone notice.
    static ShareDeck make(const InsightsModel& model, std::int64_t monthWords, const std::optional<VoiceProfile>& voice,
        bool arabic, std::string_view month, const std::optional<Milestone>& milestone = std::nullopt,
        std::optional<std::int64_t> last30 = std::nullopt);

    // The first card is a milestone's: the sheet takes its milestone title.
    bool ledByMilestone() const;
    // The position of the first card with the tag.
    std::optional<std::size_t> index(ShareCardTag tag) const;
    bool empty() const { return cards.empty(); }

    // The calendar month of the instant in the time zone (an IANA id), as
    // year, hyphen and two-digit month: "2025-05".
    static std::string month(TimePoint instant, const std::string& timeZoneId);

    bool operator==(const ShareDeck&) const = default;
};

} // namespace zorvi
