#include "Dictation/SpokenEnter.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

struct FindCase {
    const char* text;
    std::optional<SpokenEnter::Match> expected;
};

class SpokenEnterFind : public testing::TestWithParam<FindCase> { };

TEST_P(SpokenEnterFind, FindsTheTriggerOnlyAtTheEndOfAWord)
{
    EXPECT_EQ(SpokenEnter::find(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpokenEnterFind,
    testing::Values(FindCase {"Please send it.", SpokenEnter::Match {"Please", "send it"}},
        FindCase {"press enter", SpokenEnter::Match {"", "press enter"}},
        FindCase {"PRESS ENTER!", SpokenEnter::Match {"", "PRESS ENTER"}},
        FindCase {"Hello. Send it", SpokenEnter::Match {"Hello.", "Send it"}},
        FindCase {"Hello,  send it \n", SpokenEnter::Match {"Hello", "send it"}}, FindCase {"resend it", std::nullopt},
        FindCase {"Send it, please", std::nullopt}, FindCase {"send", std::nullopt}, FindCase {"", std::nullopt},
        // A bare alef in the dictated text matches the trigger's alef with hamza;
        // the Arabic comma before it is dropped.
        FindCase {"\u0645\u0631\u062D\u0628\u0627\u060C \u0627\u0636\u063A\u0637 \u0627\u0646\u062A\u0631",
            SpokenEnter::Match {"\u0645\u0631\u062D\u0628\u0627", "\u0627\u0636\u063A\u0637 \u0627\u0646\u062A\u0631"}},
        // "send" prefixed with "and" is one longer word.
        FindCase {"\u0648\u0627\u0628\u0639\u062A", std::nullopt},
        FindCase {"\u0627\u0628\u0639\u062A\u061F", SpokenEnter::Match {"", "\u0627\u0628\u0639\u062A"}}));

TEST(SpokenEnterFind, ComparesLettersUnderCanonicalEquivalence)
{
    // "e" followed by a combining acute accent is the same character as "é",
    // which is not the "e" of the trigger.
    EXPECT_EQ(SpokenEnter::find("press ente\u0301r"), std::nullopt);
    // Alef with hamza below written as alef plus combining hamza still folds to the bare alef.
    const auto match = SpokenEnter::find("\u0627\u0636\u063A\u0637 \u0627\u0655\u0646\u062A\u0631");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->text, "");
}

} // namespace
} // namespace zorvi
