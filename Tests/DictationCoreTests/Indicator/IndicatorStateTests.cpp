/*
 * Checks IndicatorState as a plain value: which states count as recording, that equality covers
 * the payload as well as the case, and that a payload can be read back from the state that carries
 * it. Each state comes from a static factory and is then queried, with nothing shared between the
 * tests.
 */
#include "Indicator/IndicatorState.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(IndicatorState, RecordingStates)
{
    struct Case {
        IndicatorState state;
        bool recording;
    };
    // The case decides, not the notice inside it: timeLeft counts as recording when it is a
    // warning and not when it is a notice.
    const Case cases[] = {
        {IndicatorState::warning(NoticeKind::timeLeft), true},
        {IndicatorState::notice(NoticeKind::timeLeft), false},
        {IndicatorState::listening(), true},
        {IndicatorState::listeningLocked(), true},
        {IndicatorState::listeningLockedWarning(), true},
        {IndicatorState::command(), true},
        {IndicatorState::processing(), false},
        {IndicatorState::preview(), false},
        {IndicatorState::hidden(), false},
        {IndicatorState::done(true), false},
        {IndicatorState::snippet("sig"), false},
        {IndicatorState::learned("teh", "the"), false},
        {IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.isRecording(), c.recording) << static_cast<int>(c.state.kind());
}

// Each unequal pair differs in a single part, so a comparison that skipped that part would fail on
// its own line.
TEST(IndicatorState, ComparesCaseAndPayload)
{
    EXPECT_NE(IndicatorState::notice(NoticeKind::cancelled), IndicatorState::warning(NoticeKind::cancelled));
    EXPECT_NE(IndicatorState::notice(Notice::server("a")), IndicatorState::notice(Notice::server("b")));
    EXPECT_NE(IndicatorState::done(true), IndicatorState::done(false));
    EXPECT_NE(IndicatorState::resultChips(ResultChip::transform("polish"), ChipPhase::ready()),
        IndicatorState::resultChips(ResultChip::transform("shorten"), ChipPhase::ready()));
    EXPECT_NE(ChipPhase::rewriting(ResultChip::asSpoken()), ChipPhase::rewriting(ResultChip::transform("polish")));
    EXPECT_EQ(IndicatorState::learned("teh", "the"), IndicatorState::learned("teh", "the"));
}

TEST(IndicatorState, PayloadReaders)
{
    const auto chips = IndicatorState::resultChips(ResultChip::transform("polish"), ChipPhase::switched());
    // Asserted, not just expected, because the following lines dereference the result.
    ASSERT_TRUE(chips.chips());
    EXPECT_EQ(chips.chips()->applied.transformId(), "polish");
    EXPECT_EQ(chips.chips()->phase.kind(), ChipPhase::Kind::switched);
    // Asking for a payload that the state does not carry gives an empty result.
    EXPECT_FALSE(chips.shownNotice());
    EXPECT_TRUE(IndicatorState::done(true).quick());
    EXPECT_FALSE(IndicatorState::hidden().quick());
    ASSERT_TRUE(IndicatorState::warning(NoticeKind::timeLeft).shownNotice());
    EXPECT_EQ(IndicatorState::warning(NoticeKind::timeLeft).shownNotice()->kind(), NoticeKind::timeLeft);
}

} // namespace
} // namespace zorvi
