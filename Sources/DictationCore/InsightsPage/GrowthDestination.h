#pragma once

#include "ShareCards/LinkedInVariant.h"
#include "ShareCards/ShareCardTag.h"

#include <variant>

namespace zorvi {

// Where a button of a milestone or voice-profile notice leads.
struct GrowthCarousel {
    // The share sheet opens at the first card of this kind.
    ShareCardTag start {ShareCardTag::monthWords};
    bool operator==(const GrowthCarousel&) const = default;
};
struct GrowthLinkedIn {
    // The certificate panel for this certificate.
    LinkedInVariant variant;
    bool operator==(const GrowthLinkedIn&) const = default;
};
using GrowthDestination = std::variant<GrowthCarousel, GrowthLinkedIn>;

} // namespace zorvi
