/*
 * Checks encoding and strict decoding in the standard and URL alphabets. Decoding gives nullopt
 * for any text that is not an accepted encoding.
 */
#include "Support/Base64.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
        EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
    }
    // The first two six-bit groups are 62 and 63, the values for which the alphabets differ: + and
    // / against - and _. The URL form is written without padding but read with or without it.
    const Bytes high {0xFB, 0xFF, 0x00, 0x3E};
    EXPECT_EQ(Base64::encode(high), "+/8APg==");
    EXPECT_EQ(Base64::encode(high, Base64Alphabet::url), "-_8APg");
    EXPECT_EQ(Base64::decode("-_8APg", Base64Alphabet::url), high);
    EXPECT_EQ(Base64::decode("-_8APg==", Base64Alphabet::url), high);
}

TEST(Base64, RefusesAnythingButTheOneEncoding)
{
    // Zg== and Zh== would both yield the byte f; h leaves a set bit beyond it, so only the first
    // is accepted. URL padding may be absent but not partial.
    const std::pair<std::string_view, Base64Alphabet> bad[] = {
        {"Zg", Base64Alphabet::standard}, // padding missing
        {"Zg=", Base64Alphabet::standard}, // length not a multiple of four
        {"Z===", Base64Alphabet::standard},
        {"Zh==", Base64Alphabet::standard}, // stray bits after the last byte
        {"Zm9v\n", Base64Alphabet::standard},
        {"Zg==Zg==", Base64Alphabet::standard},
        {"-_8A", Base64Alphabet::standard},
        {"+/8A", Base64Alphabet::url},
        {"Z", Base64Alphabet::url},
        {"Zg=", Base64Alphabet::url},
    };
    for (const auto& [text, alphabet] : bad)
        EXPECT_EQ(Base64::decode(text, alphabet), std::nullopt) << text;
}

} // namespace
} // namespace zorvi
