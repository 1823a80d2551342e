/*
 * Builds the texts and the prefilled link of a certificate from a variant and an issue date. The
 * constructor settles the year and month once, from the award's month or from the calendar
 * callback, and fields() and addURL() read those, while name() goes back to the variant. Both
 * outputs take their title from name(), so the rows to copy and the form agree.
 */
#include "ShareCards/LinkedInCertification.h"

#include "Insights/CivilDay.h"
#include "ShareCards/LinkedInConfig.h"
#include "ShareCards/ShareLinks.h"
#include "Support/Overloaded.h"
#include "Text/CountText.h"

#include <array>
#include <charconv>

namespace zorvi {

namespace {

constexpr std::array<std::string_view, 12> certificateMonths {"January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

// Accepts only text that is a decimal number from end to end: "05" gives 5, while "05x", an empty
// string or an overflow gives nothing.
std::optional<std::int64_t> certificateNumber(std::string_view text)
{
    std::int64_t value {0};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

LinkedInCertification::LinkedInCertification(
    LinkedInVariant certificate, TimePoint issued, const Calendar& calendar, std::optional<std::string> organization)
    : variant(certificate)
    , organizationId(std::move(organization))
{
    // The award's month packs year and month into one number: 202505 gives 2025 and 5. The
    // calendar and `issued` play no part here.
    if (const auto* top = std::get_if<LinkedInTopUser>(&variant)) {
        issueYear = top->month / 100;
        issueMonth = top->month % 100;
        return;
    }
    // Calling an empty std::function throws, so a missing calendar counts as one that gives no
    // date, and both parts become 0.
    const CalendarDate date = calendar ? calendar(issued) : CalendarDate {};
    issueYear = date.year.value_or(0);
    issueMonth = date.month.value_or(0);
}

LinkedInCertification::Calendar LinkedInCertification::gregorian(std::string timeZoneId)
{
    return [timeZoneId = std::move(timeZoneId)](TimePoint instant) {
        const std::string day = CivilDay::of(instant, timeZoneId);
        // "2025-05-14": the month sits between the last two hyphens.
        const std::size_t monthEnd = day.rfind('-');
        // The search resumes just before the last hyphen. A hyphen at 0 is ruled out first,
        // because 0 - 1 would wrap round to npos and search the whole string again.
        const std::size_t monthStart
            = monthEnd == std::string::npos || monthEnd == 0 ? std::string::npos : day.rfind('-', monthEnd - 1);
        if (monthStart == std::string::npos || monthStart == 0)
            return CalendarDate {};
        const std::string_view text(day);
        // With hyphens at 4 and 7, "2025-05-14" yields "2025" and "05". The views point into
        // `day`, which is fine since only the parsed numbers leave the lambda.
        return CalendarDate {certificateNumber(text.substr(0, monthStart)),
            certificateNumber(text.substr(monthStart + 1, monthEnd - monthStart - 1))};
    };
}

std::string LinkedInCertification::name() const
{
    return std::visit(Overloaded {
                          [](const LinkedInTopUser& top) {
                              return "Zorvi Top user · " + monthYear(top.month / 100, top.month % 100);
                          },
                          [](const LinkedInWords& words) {
                              return "Zorvi Arabic dictation: " + CountText::number(words.lifetime) + " words dictated";
                          },
                      },
        variant);
}

std::vector<LinkedInField> LinkedInCertification::fields() const
{
    using Label = LinkedInField::FieldLabel;
    return {
        {Label::name, name()},
        {Label::organization, std::string(LinkedInConfig::organizationName)},
        {Label::issued, monthYear(issueYear, issueMonth)},
        {Label::url, std::string(LinkedInConfig::certUrl)},
    };
}

std::string LinkedInCertification::addURL() const
{
    std::string url = std::string(LinkedInConfig::host)
        + "/profile/add?startTask=CERTIFICATION_NAME&name=" + ShareLinks::encode(name()) + "&";
    // The form gets the issuer either by identifier or by name, never both.
    if (organizationId)
        url += "organizationId=" + ShareLinks::encode(*organizationId);
    else
        url += "organizationName=" + ShareLinks::encode(LinkedInConfig::organizationName);
    url += "&issueYear=" + std::to_string(issueYear) + "&issueMonth=" + std::to_string(issueMonth);
    url += "&certUrl=" + ShareLinks::encode(LinkedInConfig::certUrl);
    return url;
}

std::string LinkedInCertification::monthYear(std::int64_t year, std::int64_t month)
{
    // The range check also guards the array index, since an unknown month arrives here as 0.
    if (month >= 1 && month <= 12)
        return std::string(certificateMonths[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(year);
    return std::to_string(year);
}

} // namespace zorvi
