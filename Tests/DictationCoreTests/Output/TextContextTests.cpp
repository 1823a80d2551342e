/*
 * Checks that a context describes itself by lengths, without its text.
 */
#include "Output/TextContext.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(TextContext, DescriptionCountsScalarsAndHidesText)
{
    // The emoji's four bytes count as one, making 4.
    const TextContext context {"Hi \xF0\x9F\x91\x8B", "", "\xD9\x85\xD8\xB1"};
    EXPECT_EQ(context.description(), "TextContext(before: 4, after: 0, selection: 2)");
    EXPECT_FALSE(context.isEmpty());
    EXPECT_TRUE(TextContext {}.isEmpty());
}

} // namespace
} // namespace zorvi
