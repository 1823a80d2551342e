#pragma once

#include "ShareCards/LinkedInField.h"
#include "ShareCards/LinkedInVariant.h"
#include "Support/Clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The certificate a user can add to their professional-network profile: its
// name, issuer, issue month and address, the rows to copy by hand, and the
// link that opens the network's add-certification form filled in.
struct LinkedInCertification {
    // The year and month of an instant in the user's calendar; a component
    // the calendar does not give is absent.
    struct CalendarDate {
        std::optional<std::int64_t> year;
        std::optional<std::int64_t> month;
    };
    using Calendar = std::function<CalendarDate(TimePoint)>;

    LinkedInVariant variant;
    std::int64_t issueYear {0};
    // 1 to 12 when known, 0 when the calendar gave none.
    std::int64_t issueMonth {0};
    std::optional<std::string> organizationId;

    // A top user's certificate is issued in the month of the award; a words
    // certificate in the month of `issued` in the calendar.
    LinkedInCertification(LinkedInVariant variant, TimePoint issued, const Calendar& calendar,
        std::optional<std::string> organizationId = std::nullopt);

    // The Gregorian calendar in a time zone (an IANA id; an unknown one counts as UTC).
    static Calendar gregorian(std::string timeZoneId);

    // "Zorvi Top user · May 2025" or "Zorvi Arabic dictation: 12,345 words dictated".
    std::string name() const;
    // Name, issuing organisation, issue date and address, in that order.
    std::vector<LinkedInField> fields() const;
    // The add-certification form with every value percent-encoded.
    std::string addURL() const;

    // "May 2025"; the year alone when the month is not 1 to 12.
    static std::string monthYear(std::int64_t year, std::int64_t month);

    bool operator==(const LinkedInCertification&) const = default;
};

} // namespace zorvi
