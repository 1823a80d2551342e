/*
 * Checks how a LinkedIn certificate is built from either a top-user award or a count of dictated
 * words, and how it reads as shown fields and as an add-to-profile link. The award carries its own
 * year and month, while a words certificate is dated by passing the given time point through an
 * injected calendar, so the tests supply either a real time zone or a fixed answer. The last test
 * covers the word count from which the certificate is offered at all.
 */
#include "ShareCards/LinkedInCertification.h"
#include "ShareCards/LinkedInRow.h"
#include "Support/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using testing::HasSubstr;
using testing::Not;

// One hour before midnight UTC on the last day of a month, so a zone only slightly ahead of UTC
// already falls in the next month.
const TimePoint certificateDay = std::chrono::sys_days {std::chrono::year {2026} / 3 / 31} + std::chrono::hours {23};

// Ignores the time point it is handed. Passing nullopt for a part lets a test reach the fallback
// for a calendar that cannot supply a year or month.
LinkedInCertification::Calendar fixedCalendar(std::optional<std::int64_t> year, std::optional<std::int64_t> month)
{
    return [year, month](TimePoint) { return LinkedInCertification::CalendarDate {year, month}; };
}

// Keeps the order of fields(), so index 2 is the issue date in the tests below.
std::vector<std::string> values(const LinkedInCertification& certificate)
{
    std::vector<std::string> shown;
    for (const LinkedInField& field : certificate.fields())
        shown.push_back(field.value);
    return shown;
}

TEST(LinkedInCertification, TopUserIsIssuedInTheMonthOfTheAward)
{
    const LinkedInCertification certificate(
        LinkedInTopUser {202505}, certificateDay, LinkedInCertification::gregorian("UTC"));
    // 202505 splits into 2025 and 5 (202505 % 100). The March 2026 day passed beside it must leave
    // no trace in the result.
    EXPECT_EQ(certificate.issueYear, 2025);
    EXPECT_EQ(certificate.issueMonth, 5);
    EXPECT_EQ(certificate.name(), "Zorvi Top user · May 2025");
    EXPECT_EQ(values(certificate),
        (std::vector<std::string> {"Zorvi Top user · May 2025", "Zorvi", "May 2025", "https://zorvi.app"}));
    std::vector<LinkedInField::FieldLabel> labels;
    for (const LinkedInField& field : certificate.fields())
        labels.push_back(field.label);
    using Label = LinkedInField::FieldLabel;
    EXPECT_EQ(labels, (std::vector {Label::name, Label::organization, Label::issued, Label::url}));
    // The middle dot is two bytes in UTF-8, hence %C2%B7, and spaces travel as %20 rather than as
    // a plus sign.
    EXPECT_EQ(certificate.addURL(),
        "https://www.linkedin.com/profile/add?startTask=CERTIFICATION_NAME"
        "&name=Zorvi%20Top%20user%20%C2%B7%20May%202025&organizationName=Zorvi"
        "&issueYear=2025&issueMonth=5&certUrl=https%3A%2F%2Fzorvi.app");
}

TEST(LinkedInCertification, AMonthThatNamesNoMonthShowsTheYearAloneButTravelsRaw)
{
    // These give months 13 and 0, just outside 1 to 12 on either side. The readable text drops the
    // month, but the link still carries the raw number.
    for (const std::int64_t month : {202513, 202500}) {
        // An empty calendar is enough because the award already holds its month.
        const LinkedInCertification certificate(LinkedInTopUser {month}, certificateDay, {});
        EXPECT_EQ(certificate.name(), "Zorvi Top user · 2025");
        EXPECT_EQ(values(certificate)[2], "2025");
        EXPECT_THAT(certificate.addURL(), HasSubstr("&issueYear=2025&issueMonth=" + std::to_string(month % 100) + "&"));
    }
    EXPECT_EQ(LinkedInCertification::monthYear(2025, 12), "December 2025");
    EXPECT_EQ(LinkedInCertification::monthYear(2025, 1), "January 2025");
    EXPECT_EQ(LinkedInCertification::monthYear(2025, -1), "2025");
}

TEST(LinkedInCertification, WordsCertificateIsIssuedInTheMonthItIsShownInTheUsersZone)
{
    const LinkedInCertification utc(LinkedInWords {12345}, certificateDay, LinkedInCertification::gregorian("UTC"));
    EXPECT_EQ(utc.issueYear, 2026);
    EXPECT_EQ(utc.issueMonth, 3);
    EXPECT_EQ(utc.name(), "Zorvi Arabic dictation: 12,345 words dictated");
    EXPECT_THAT(utc.addURL(), HasSubstr("&name=Zorvi%20Arabic%20dictation%3A%2012%2C345%20words%20dictated&"));
    EXPECT_THAT(utc.addURL(), HasSubstr("&issueYear=2026&issueMonth=3&"));

    // 23:00 UTC on 31 March is already April in Cairo.
    const LinkedInCertification cairo(
        LinkedInWords {12345}, certificateDay, LinkedInCertification::gregorian("Africa/Cairo"));
    EXPECT_EQ(cairo.issueMonth, 4);
    EXPECT_EQ(values(cairo)[2], "April 2026");
}

TEST(LinkedInCertification, ACalendarWithoutAMonthGivesMonthZero)
{
    // A missing month becomes 0, which the shown date treats as no month, leaving "2026". The link
    // keeps issueMonth=0 instead of leaving the item out.
    const LinkedInCertification certificate(LinkedInWords {5000}, certificateDay, fixedCalendar(2026, std::nullopt));
    EXPECT_EQ(certificate.issueMonth, 0);
    EXPECT_EQ(values(certificate)[2], "2026");
    EXPECT_THAT(certificate.addURL(), HasSubstr("&issueMonth=0&"));
    const LinkedInCertification nothing(
        LinkedInWords {5000}, certificateDay, fixedCalendar(std::nullopt, std::nullopt));
    EXPECT_EQ(nothing.issueYear, 0);
    EXPECT_EQ(nothing.issueMonth, 0);
}

TEST(LinkedInCertification, OrganisationByIdentifierReplacesTheName)
{
    const LinkedInCertification byName(LinkedInWords {1000}, certificateDay, fixedCalendar(2026, 3));
    EXPECT_THAT(byName.addURL(), HasSubstr("&organizationName=Zorvi&"));
    // The identifier is stored raw and encoded only in the link: the slash becomes %2F and ü its
    // two UTF-8 bytes, %C3%BC.
    const LinkedInCertification byId(LinkedInWords {1000}, certificateDay, fixedCalendar(2026, 3), "12 34/ü");
    EXPECT_THAT(byId.addURL(), HasSubstr("&organizationId=12%2034%2F%C3%BC&"));
    EXPECT_THAT(byId.addURL(), Not(HasSubstr("organizationName")));
    EXPECT_EQ(byId.organizationId, "12 34/ü");
    EXPECT_NE(byName, byId);

    // Every value reads back exactly from the link.
    const std::optional<Url::Parts> parts = Url::split(byId.addURL());
    ASSERT_TRUE(parts && parts->query);
    const auto items = Url::queryItems(*parts->query);
    ASSERT_TRUE(items);
    // The six items are startTask, name, organizationId, issueYear, issueMonth and certUrl, so
    // index 2 is the organisation and 5 the certificate address.
    ASSERT_EQ(items->size(), 6U);
    EXPECT_EQ((*items)[1].value, byId.name());
    EXPECT_EQ((*items)[2].value, "12 34/ü");
    EXPECT_EQ((*items)[5].value, "https://zorvi.app");
}

TEST(LinkedInRow, OfferedFromAThousandLifetimeWords)
{
    // An unknown lifetime count is treated like one below the threshold: 999 still gives nothing,
    // 1000 is the first to qualify.
    EXPECT_EQ(LinkedInRow::variant(std::nullopt), std::nullopt);
    EXPECT_EQ(LinkedInRow::variant(0), std::nullopt);
    EXPECT_EQ(LinkedInRow::variant(999), std::nullopt);
    EXPECT_EQ(LinkedInRow::variant(1000), (LinkedInVariant {LinkedInWords {1000}}));
    EXPECT_EQ(LinkedInRow::variant(250000), (LinkedInVariant {LinkedInWords {250000}}));
}

} // namespace
} // namespace zorvi
