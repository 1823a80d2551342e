#include "Output/InsertSpacing.h"
#include "Output/LastTyped.h"

#include <gtest/gtest.h>

#include <cctype>

namespace zorvi {
namespace {

const TimePoint start = fromUnixSeconds(1'800'000'000);

struct RecallCase {
    const char* name;
    LastTyped::Place typedAt;
    LastTyped::Place askedAt;
    double secondsLater;
    std::optional<std::string> expected;
};

class LastTypedRecall : public testing::TestWithParam<RecallCase> { };

TEST_P(LastTypedRecall, StandsForTheTextBeforeTheCursorOnlyInTheSamePlaceMomentsLater)
{
    const RecallCase& c = GetParam();
    LastTyped last;
    last.typed(c.typedAt, "Recording of 3143 ms.", start);
    EXPECT_EQ(last.before(c.askedAt, start + std::chrono::duration_cast<TimePoint::duration>(Seconds(c.secondsLater))),
        c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LastTypedRecall,
    testing::Values(RecallCase {"same window, no field known", {"0x7", ""}, {"0x7", ""}, 2, "ms."},
        RecallCase {"same window and field", {"0x7", "a"}, {"0x7", "a"}, 2, "ms."},
        RecallCase {"field known only now", {"0x7", ""}, {"0x7", "a"}, 2, "ms."},
        RecallCase {"another field of the window", {"0x7", "a"}, {"0x7", "b"}, 2, std::nullopt},
        RecallCase {"another window", {"0x7", ""}, {"0x8", ""}, 2, std::nullopt},
        RecallCase {"no window now", {"0x7", ""}, {"", ""}, 2, std::nullopt},
        RecallCase {"at the end of the moment", {"0x7", ""}, {"0x7", ""}, 45, "ms."},
        RecallCase {"after the moment", {"0x7", ""}, {"0x7", ""}, 46, std::nullopt},
        RecallCase {"clock set back", {"0x7", ""}, {"0x7", ""}, -5, std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& character : name)
            if (!std::isalnum(static_cast<unsigned char>(character)))
                character = '_';
        return name;
    });

TEST(LastTyped, SpacesTheNextDictationAfterOurOwnAndForgetsTextThatMayNotHaveLanded)
{
    LastTyped last;
    const LastTyped::Place window {"0x2a00003", ""};
    last.typed(window, "Recording of 3143 ms.", start);
    EXPECT_EQ(InsertSpacing::joined("Recording of 3176 ms.", last.before(window, start + std::chrono::seconds(3))),
        " Recording of 3176 ms.");

    // Text ending in a space or a line break needs none in front of the next.
    last.typed(window, "Dear Ana,\n", start);
    EXPECT_EQ(InsertSpacing::joined("thanks", last.before(window, start)), "thanks");

    last.forget();
    EXPECT_EQ(last.before(window, start), std::nullopt);
    last.typed(window, "text", start);
    last.typed({"", ""}, "elsewhere", start);
    EXPECT_EQ(last.before(window, start), std::nullopt);
}

} // namespace
} // namespace zorvi
