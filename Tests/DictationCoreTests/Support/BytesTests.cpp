/*
 * Converts text to bytes and back without loss. The sv literal keeps the full length, where a
 * plain C string would stop at the NUL.
 */
#include "Support/Bytes.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(Bytes, TextRoundTripsEveryByteIncludingNul)
{
    using namespace std::string_view_literals;
    const std::string_view text = "a\0\xFF\x80z"sv;
    const Bytes bytes = bytesOf(text);
    EXPECT_EQ(bytes, (Bytes {'a', 0x00, 0xFF, 0x80, 'z'}));
    EXPECT_EQ(textOf(bytes), text);
    EXPECT_EQ(textOf(Bytes {}), "");
}

} // namespace
} // namespace zorvi
