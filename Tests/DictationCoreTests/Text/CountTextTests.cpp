/*
 * Checks the grouping of digits in numbers, negative ones included, and the choice between three
 * Arabic word forms by count.
 */
#include "Text/CountText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(CountText, NumberGroupsInTheUsStyle)
{
    EXPECT_EQ(CountText::number(0), "0");
    EXPECT_EQ(CountText::number(999), "999");
    EXPECT_EQ(CountText::number(1234567), "1,234,567");
    EXPECT_EQ(CountText::number(-4000), "-4,000");
}

TEST(CountText, ArabicPicksTheFormByTheLastTwoDigits)
{
    struct Case {
        std::int64_t count;
        std::string text;
    };
    // Remainders 3 to 10 modulo 100 take the third form, so 1005 does through its 5. Only 2 itself
    // drops the number; 102 takes the first form.
    const Case cases[] = {
        {0, "0 one"},
        {1, "1 one"},
        {2, "two"},
        {3, "3 few"},
        {10, "10 few"},
        {11, "11 one"},
        {102, "102 one"},
        {103, "103 few"},
        {110, "110 few"},
        {111, "111 one"},
        {1005, "1,005 few"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountText::arabic(c.count, "one", "two", "few"), c.text) << c.count;
}

} // namespace
} // namespace zorvi
