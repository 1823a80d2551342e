/*
 * Checks generated sample data: a synthetic voice signal, microphone lists, a character step count
 * and the rows for small windows. The voice tests work at 16,000 samples a second and compare the
 * signal's peaks with an envelope computed again here, so a change to the generator's formula must
 * be made in both places. The other tests pin list sizes, ids and order, which also guard the
 * fixed indexes they read.
 */
#include "Samples/SampleSignals.h"
#include "Samples/SampleWindowRows.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace zorvi::test {

using Samples::syntheticVoice;

namespace {

// Gives the largest magnitude in the half-open range from..to, or 0 for an empty range. Samples
// are widened to int first, so -32768 becomes 32768 without overflow. The range is not checked
// against the size; callers must keep it inside.
int peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int most = 0;
    for (std::size_t i = from; i < to; ++i)
        most = std::max(most, std::abs(static_cast<int>(samples[i])));
    return most;
}

} // namespace

TEST(SyntheticVoiceTest, LengthFollowsTheDurationAndRepeats)
{
    EXPECT_EQ(syntheticVoice(1, 0.3, 0.01, 0.4).size(), 16000U);
    // 0.1 s at 16,000 samples a second gives 1600.
    EXPECT_EQ(syntheticVoice(0.1, 0.0098, 0, 0).size(), 1600U);
    EXPECT_TRUE(syntheticVoice(0, 0.3, 0.01, 0).empty());
    EXPECT_EQ(syntheticVoice(1.6, 0.04, 0.002, 0.1), syntheticVoice(1.6, 0.04, 0.002, 0.1));
    const std::vector<std::int16_t> silence = syntheticVoice(0.5, 0, 0, 0);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SyntheticVoiceTest, TheLeadHoldsNoiseAloneThenTheVoiceFollowsItsEnvelope)
{
    const double speech = 0.3;
    const double noise = 0.01;
    // The lead of 0.4 s covers 0.4 * 16000 = 6400 samples, the index where the windows below
    // begin.
    const std::vector<std::int16_t> samples = syntheticVoice(3, speech, noise, 0.4);
    // Before the voice: noise of at most its own size.
    EXPECT_LE(peak(samples, 0, 6400), static_cast<int>(noise * 32767) + 1);
    // Without this check a silent lead would also pass the upper bound of 327 + 1.
    EXPECT_GT(peak(samples, 0, 6400), 0);
    // Each 50 ms window after the lead peaks near the envelope's top in it
    // (a 220 Hz tone has 11 periods there), never below the floor of 0.35.
    for (std::size_t start = 6400; start + 800 <= samples.size(); start += 800) {
        double top = 0;
        for (std::size_t i = start; i < start + 800; ++i) {
            // Time counts from the start of the whole signal, lead included, so the envelope does
            // not begin afresh where the voice does.
            const double t = static_cast<double>(i) / 16000;
            top = std::max(top, std::abs(std::sin(5.3 * t) * std::cos(1.7 * t)) * 0.65 + 0.35);
        }
        const double expected = speech * top * 32767;
        // The tolerance is 3 percent of the expected peak plus the noise's full size. With top at
        // 1 the peak is about 9830 and may be off by about 295 + 328.
        EXPECT_NEAR(peak(samples, start, start + 800), expected, 0.03 * expected + noise * 32767) << start;
        EXPECT_GE(peak(samples, start, start + 800), static_cast<int>(0.33 * speech * 32767)) << start;
    }
}

TEST(SyntheticVoiceTest, LoudSumsAreClampedSymmetrically)
{
    // Voice and noise are both at full scale, so their sum can leave the 16-bit range; the lower
    // limit is -32767, not -32768.
    const std::vector<std::int16_t> samples = syntheticVoice(1, 1, 1, 0);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -32767);
}

TEST(SampleMicsTest, TheLidClosesOnlyTheBuiltInMicrophone)
{
    const std::vector<MicDevice> open = Samples::sampleMics(false);
    const std::vector<MicDevice> closed = Samples::sampleMics(true);
    ASSERT_EQ(open.size(), 5U);
    for (std::size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(open[i].unusable, std::nullopt);
        // A device has a reason for being unusable exactly when it is the built-in one.
        EXPECT_EQ(closed[i].unusable.has_value(), closed[i].id == "builtin") << closed[i].id;
    }
    EXPECT_TRUE(open[4].isVirtual());
    std::vector<std::string> quiz;
    for (const MicDevice& device : Samples::quizDevices())
        quiz.push_back(device.id);
    EXPECT_EQ(quiz, (std::vector<std::string> {"builtin", "wired", "airpods", "blackhole"}));
}

TEST(SampleWindowRowsTest, CharacterStepsAtSixtyFramesASecond)
{
    EXPECT_EQ(Samples::characterSteps(0), 0);
    EXPECT_EQ(Samples::characterSteps(-1), 0);
    EXPECT_EQ(Samples::characterSteps(1), 60);
    // Thirty sixtieths add up to just below one half in double precision.
    EXPECT_EQ(Samples::characterSteps(0.5), 31);
}

TEST(SampleWindowRowsTest, RowsOfTheSmallWindows)
{
    const std::vector<Samples::ViewChangesRow> rows = Samples::viewChangesStates();
    // Guards the fixed indexes up to 6 used below.
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[2].name, "changes-narrow");
    EXPECT_EQ(rows[2].width, 324);
    const auto& good = std::get<ViewChangesState::Ready>(rows[4].state.value).changes;
    EXPECT_TRUE(good.looksGood());
    const auto& command = std::get<ViewChangesState::Ready>(rows[6].state.value).changes;
    EXPECT_EQ(command.missing, std::vector<std::string> {"15:00"});

    const auto options = Samples::sampleTransformOptions(Lang::ar);
    ASSERT_EQ(options.size(), 6U);
    EXPECT_EQ(options.front().first, "polish");
    EXPECT_EQ(options.back(), (std::pair<std::string, std::string> {"custom:t1", "بوست LinkedIn"}));

    for (const Samples::DeleteSheetRow& row : Samples::deleteSheetStates()) {
        // A new form for each row keeps one row's text or error from reaching the next.
        SheetForm form;
        row.setup(form, Lang::en);
        EXPECT_TRUE(form.confirmText.starts_with("DELE")) << row.name;
        EXPECT_EQ(form.error.has_value(), row.name == "delete-closefailed") << row.name;
    }
}

} // namespace zorvi::test
