#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace zorvi {

// Tells which local calendar day a moment falls on. Building a calendar costs
// more than the question, so it is kept until the zone changes.
class LocalDays final {
public:
    LocalDays();
    ~LocalDays();
    LocalDays(LocalDays&&) noexcept;
    LocalDays& operator=(LocalDays&&) noexcept;

    // The same number for every moment of one local day in the zone
    // `timeZoneId` (the host's zone when empty); none when ICU cannot tell.
    std::optional<std::int64_t> day(double unixSeconds, const std::string& timeZoneId);

private:
    std::optional<std::string> m_zoneId {};
    std::unique_ptr<icu::Calendar> m_calendar {};
};

} // namespace zorvi
