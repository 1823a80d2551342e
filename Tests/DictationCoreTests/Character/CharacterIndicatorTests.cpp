/*
 * Drives the animated character through its states with chosen times and sound levels, and checks
 * the frame that comes back. A model keeps its state between update calls: the smoothed level, the
 * time of the last tick, and the animation that is running or has played. For that reason the
 * order of calls and the gaps between them matter as much as the arguments. Listening follows the
 * level, writing loops by time, and the done and oops animations play once before the character
 * rests.
 */
#include "Character/CharacterIndicator.h"
#include "TestSupport/FixedMoments.h"

#include <gtest/gtest.h>
#include <limits>

namespace zorvi {
namespace {

// Builds numbered frame names, so named("l", 3) gives l0, l1, l2 and the number in an expected
// image is its frame index.
std::vector<std::string> named(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

CharacterManifest sampleManifest(std::int64_t fps = 12)
{
    return {named("l", 8), named("w", 4), named("d", 10), named("o", 5), fps, std::nullopt};
}

using fixtures::after;
using fixtures::afterNanoseconds;
using fixtures::noon;

const IndicatorState listening = IndicatorState::listening();
const IndicatorState hiddenIndicator = IndicatorState::hidden();
const IndicatorState done = IndicatorState::done(false);
const IndicatorState processing = IndicatorState::processing();

TEST(CharacterIndicator, RestsDimmedOnTheFirstMouthFrame)
{
    CharacterIndicator model(sampleManifest());
    // The full level passed here has no effect, because a hidden indicator does not follow the
    // sound.
    const IndicatorFrame frame = model.update(hiddenIndicator, 1, noon);
    EXPECT_EQ(frame.image, "l0");
    EXPECT_TRUE(frame.atRest);
    EXPECT_DOUBLE_EQ(frame.opacity, 0.55);
    EXPECT_EQ(frame.size, (Size {60, 35}));
    EXPECT_EQ(frame.imageRect, model.manifest().imageRect("listening", {60, 35}));
    EXPECT_TRUE(frame.wave.empty());
    EXPECT_FALSE(frame.dots.has_value());
    EXPECT_EQ(frame.lift, 0);
}

TEST(CharacterIndicator, MouthStartsClosedAndMovesAtMostThreeFrames)
{
    CharacterIndicator model(sampleManifest());
    // Loud ticks before listening do not carry into it: entering resets the level.
    model.update(hiddenIndicator, 1, noon);
    model.update(hiddenIndicator, 1, after(0.2));
    std::vector<std::string> images;
    // The first listening tick shows the closed mouth. Ticks a quarter second apart at full level
    // then climb by three frames, 0, 3, 6, and stop at the last frame, 7, instead of 9.
    for (double t : {0.4, 0.65, 0.9, 1.15})
        images.push_back(model.update(listening, 1, after(t)).image);
    EXPECT_EQ(images, (std::vector<std::string> {"l0", "l3", "l6", "l7"}));
}

TEST(CharacterIndicator, WaveFollowsTheSmoothedLevel)
{
    // Just under the 0.02 threshold, so it counts as silence: the bars stay at their floor of 0.1
    // and the character is not stretched.
    CharacterIndicator quiet(sampleManifest());
    quiet.update(listening, 0.019F, noon);
    IndicatorFrame frame = quiet.update(listening, 0.019F, after(5));
    EXPECT_EQ(frame.wave, (std::vector<float>(5, 0.1F)));
    EXPECT_EQ(frame.scaleY, 1);

    CharacterIndicator half(sampleManifest());
    // Thirteen ticks over three seconds let the smoothed level settle at 0.5 before the frame is
    // checked.
    for (int tick = 0; tick <= 12; ++tick)
        frame = half.update(listening, 0.5F, after(0.25 * tick));
    // The bars are symmetric around the middle one, which stands at the level itself; its
    // neighbours reach 0.8 and 0.55 of it.
    const float expected[] = {0.275F, 0.4F, 0.5F, 0.4F, 0.275F};
    ASSERT_EQ(frame.wave.size(), 5U);
    for (std::size_t bar = 0; bar < 5; ++bar)
        EXPECT_NEAR(frame.wave[bar], expected[bar], 1e-6) << bar;
    // Stretch and lift use the level rescaled so that 0.02 becomes 0 and 1 stays 1, here about
    // 0.49. The bars and the mouth use the plain 0.5; the rescaled value would give 0.49 x 7 =
    // 3.43 and the frame l3.
    const double level = (0.5 - 0.02) / 0.98;
    EXPECT_NEAR(frame.scaleX, 1 - 0.04 * level, 1e-6);
    EXPECT_NEAR(frame.scaleY, 1 + 0.08 * level, 1e-6);
    EXPECT_NEAR(frame.lift, 2 * level, 1e-6);
    // Half the level picks the middle mouth frame: 0.5 x 7 = 3.5 rounds away from zero.
    EXPECT_EQ(frame.image, "l4");
}

TEST(CharacterIndicator, UnusableLevelsAreSilenceAndLongGapsCountAsAQuarterSecond)
{
    // Infinity counts as silence, not as the loudest level, and NaN must not get into the smoothed
    // level, where it would spoil later ticks.
    for (const float level : {-1.0F, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        CharacterIndicator model(sampleManifest());
        model.update(listening, 1, noon);
        model.update(listening, level, after(0.25));
        EXPECT_EQ(model.update(listening, level, after(0.5)).wave, (std::vector<float>(5, 0.1F))) << level;
    }

    // Both models get the same level after gaps of 0.25 and 30 seconds. Equal frames show that the
    // smoothing step is capped, so a long pause between ticks does not make the mouth jump.
    CharacterIndicator quarter(sampleManifest());
    CharacterIndicator long_(sampleManifest());
    quarter.update(listening, 0, noon);
    long_.update(listening, 0, noon);
    EXPECT_EQ(quarter.update(listening, 0.8F, after(0.25)), long_.update(listening, 0.8F, after(30)));
}

TEST(CharacterIndicator, WarningKeepsTheMouthRunning)
{
    CharacterIndicator model(sampleManifest());
    CharacterIndicator plain(sampleManifest());
    for (double t : {0.0, 0.25, 0.5}) {
        model.update(listening, 1, after(t));
        plain.update(listening, 1, after(t));
    }
    // Moving from listening to a warning must not reset the level, so the whole frame equals that
    // of a model that stayed in listening; a reset would show l0 instead of l7.
    const IndicatorFrame warned = model.update(IndicatorState::warning(NoticeKind::timeLeft), 1, after(0.75));
    EXPECT_EQ(warned, plain.update(listening, 1, after(0.75)));
    EXPECT_EQ(warned.image, "l7");
}

TEST(CharacterIndicator, WritingLoopsByTimeWithDots)
{
    struct Case {
        std::int64_t nanoseconds;
        std::string image;
        int dots;
    };
    // Frame boundaries fall on k / 12 s; the dots step every 0.3 s.
    const Case cases[] = {
        {0, "w0", 0},
        {83'333'333, "w1", 0},
        {299'999'999, "w3", 0},
        {300'000'000, "w3", 1},
        {333'333'334, "w0", 1},
        {650'000'000, "w3", 2},
        {950'000'000, "w3", 0},
    };
    // Rewriting a result chip shows the same writing animation as processing.
    for (const IndicatorState& state : {processing,
             IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::asSpoken()))}) {
        // A new model per state, so the loop starts at noon in both rounds.
        CharacterIndicator model(sampleManifest());
        for (const auto& c : cases) {
            const IndicatorFrame frame = model.update(state, 0, afterNanoseconds(c.nanoseconds));
            EXPECT_EQ(frame.image, c.image) << c.nanoseconds;
            EXPECT_EQ(frame.dots, c.dots) << c.nanoseconds;
            EXPECT_FALSE(frame.atRest);
            EXPECT_EQ(frame.opacity, 1);
        }
    }
}

TEST(CharacterIndicator, DonePlaysOnceAndEndsAtItsLength)
{
    CharacterIndicator model(sampleManifest());
    EXPECT_EQ(model.update(done, 0, noon).image, "d0");
    // Half a second at 12 frames a second is frame 6.
    EXPECT_EQ(model.update(done, 0, after(0.5)).image, "d6");
    // Ten frames at 12 a second last 0.8333... s.
    EXPECT_EQ(model.update(done, 0, afterNanoseconds(833'333'333)).image, "d9");
    const IndicatorFrame ended = model.update(done, 0, afterNanoseconds(833'333'334));
    // When the last frame has had its time, the character returns to rest on the first mouth
    // frame.
    EXPECT_TRUE(ended.atRest);
    EXPECT_EQ(ended.image, "l0");
    // The done state that stays shown does not noon the animation again.
    EXPECT_TRUE(model.update(IndicatorState::done(true), 0, after(2)).atRest);

    // After another state, done plays again.
    model.update(listening, 0, after(3));
    EXPECT_EQ(model.update(done, 0, after(4)).image, "d0");
    // A hidden state lets the running animation finish.
    EXPECT_EQ(model.update(hiddenIndicator, 0, after(4.25)).image, "d3");
}

TEST(CharacterIndicator, FrameRatesBelowTwoAnimateAtOneFrameASecond)
{
    // Both rates play at one frame a second, which also keeps a rate of zero from stopping the
    // animation or dividing by zero.
    for (const std::int64_t fps : {0, 1}) {
        CharacterManifest manifest = sampleManifest(fps);
        // Three frames make the animation last exactly three seconds.
        manifest.done = named("d", 3);
        CharacterIndicator model(manifest);
        model.update(done, 0, noon);
        EXPECT_EQ(model.update(done, 0, after(1.5)).image, "d1") << fps;
        EXPECT_EQ(model.update(done, 0, after(2.99)).image, "d2") << fps;
        EXPECT_TRUE(model.update(done, 0, after(3)).atRest) << fps;
    }
}

TEST(CharacterIndicator, FailingNoticesPlayOopsOncePerNotice)
{
    const IndicatorState offline = IndicatorState::notice(NoticeKind::noInternet);
    const IndicatorState serverError = IndicatorState::notice(Notice::server("down"));
    CharacterIndicator model(sampleManifest());
    EXPECT_EQ(model.update(offline, 0, noon).image, "o0");
    EXPECT_EQ(model.update(offline, 0, after(0.2)).image, "o2");
    // Five frames last 0.42 s, so the animation is over at 0.5 s, and the same notice staying on
    // screen does not start it again.
    EXPECT_TRUE(model.update(offline, 0, after(0.5)).atRest);
    EXPECT_TRUE(model.update(offline, 0, after(1)).atRest);

    // A different failing notice restarts it, and so does the same one after another state.
    EXPECT_EQ(model.update(serverError, 0, after(2)).image, "o0");
    // Server notices with different texts count as different notices, so this restarts the
    // animation after only 0.1 s.
    EXPECT_EQ(model.update(IndicatorState::notice(Notice::server("gone")), 0, after(2.1)).image, "o0");
    model.update(hiddenIndicator, 0, after(3));
    EXPECT_EQ(model.update(offline, 0, after(3.1)).image, "o0");

    // A notice that reports no failure ends listening without an animation.
    model.update(listening, 0, after(4));
    EXPECT_TRUE(model.update(IndicatorState::notice(NoticeKind::cancelled), 0, after(4.1)).atRest);
}

TEST(CharacterIndicator, EmptyManifestDrawsNothingAndEndsAnimationsAtOnce)
{
    CharacterIndicator model(CharacterManifest::fallback());
    const IndicatorState states[] = {listening, processing, done, IndicatorState::notice(NoticeKind::micError)};
    for (const IndicatorState& state : states) {
        // The states follow one another at the same instant; with no frames to show, the image
        // name is empty but the rectangle is still that of the listening box.
        const IndicatorFrame frame = model.update(state, 1, noon);
        EXPECT_EQ(frame.image, "");
        EXPECT_EQ(frame.imageRect, CharacterManifest {}.imageRect("listening", {60, 35}));
    }
    // An animation without frames has no length, so it is over as soon as it starts.
    EXPECT_TRUE(model.update(done, 0, after(1)).atRest);

    // Without writing frames, writing shows the first mouth frame in the listening box.
    CharacterManifest mouthsOnly = sampleManifest();
    mouthsOnly.writing.clear();
    // Gives writing a box of its own, to show that the box follows the frames really drawn: mouth
    // frames stand in here, so the listening box is used.
    mouthsOnly.boxes = {{{"writing", {0, 0, 50, 50}}}};
    CharacterIndicator writer(mouthsOnly);
    const IndicatorFrame frame = writer.update(processing, 0, noon);
    EXPECT_EQ(frame.image, "l0");
    EXPECT_EQ(frame.imageRect, mouthsOnly.imageRect("listening", {60, 35}));
    EXPECT_EQ(frame.dots, 0);
}

} // namespace
} // namespace zorvi
