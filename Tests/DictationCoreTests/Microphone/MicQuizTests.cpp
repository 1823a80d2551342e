/*
 * Checks how microphone takes are scored, how the quiz compares microphones and how the test
 * session shares one microphone between meter, quiz and dictation. An in-memory port replaces the
 * audio device: tests push samples into it and read which device is open. Time is a plain
 * variable, so a take ends either by enough samples or by a moved clock followed by a tick. The
 * quiz works through its candidates one at a time, scores the takes and ranks the results; the
 * session gives way to a dictation and returns to the meter afterwards.
 */
#include "Audio/MicLevelMeter.h"
#include "Audio/MicTakeScore.h"
#include "Microphone/MicQuiz.h"
#include "Microphone/MicTestSession.h"
#include "TestSupport/Mics.h"
#include "Twins/InMemoryMicTest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

Samples constant(std::size_t count, std::int16_t value)
{
    return Samples(count, value);
}

using fixtures::mic;

TEST(MicTakeScore, MeasuresSpeechAndTheQuietestWindow)
{
    EXPECT_EQ(MicTakeScore::measure({}, 16000), (MicTakeScore {0, 0}));
    // Full scale is 32768, so a constant 16384 measures 0.5, and with no quieter window the noise
    // equals the speech.
    EXPECT_EQ(MicTakeScore::measure(constant(24000, 16384), 16000), (MicTakeScore {0.5, 0.5}));

    Samples half = constant(12000, 16384);
    half.resize(24000, 0);
    const MicTakeScore halfSilent = MicTakeScore::measure(half, 16000);
    // Half the samples at 0.5 and half at 0 give a root mean square of sqrt(0.25 / 2), about
    // 0.354. The quietest window falls wholly in the silent half, hence noise 0.
    EXPECT_DOUBLE_EQ(halfSilent.speech, std::sqrt(0.125));
    EXPECT_EQ(halfSilent.noise, 0);

    // Shorter than the 0.3 s window: the noise is the speech.
    Samples shortTake = constant(2000, 8192);
    shortTake.resize(4800, 0);
    const MicTakeScore tooShort = MicTakeScore::measure(shortTake, 16000);
    EXPECT_EQ(tooShort.noise, tooShort.speech);
    EXPECT_GT(tooShort.speech, 0);
}

TEST(MicTakeScore, MapsLevelsToBars)
{
    // The values fit a scale linear in decibels from -60 to 0: 0.001 is -60 dB and gives 0, 0.0316
    // is about -30 dB and gives half. Zero has no logarithm and must still give an empty bar.
    EXPECT_EQ(MicTakeScore::bar(1), 1);
    EXPECT_EQ(MicTakeScore::bar(0.001), 0);
    EXPECT_NEAR(MicTakeScore::bar(0.0316), 0.5, 0.001);
    EXPECT_EQ(MicTakeScore::bar(0), 0);
    EXPECT_EQ(MicLevelMeter::litBars(0.5), 6);
    EXPECT_EQ(MicLevelMeter::litBars(2), 12);
    EXPECT_EQ(MicLevelMeter::litBars(-1), 0);
    EXPECT_EQ(MicLevelMeter::perceptual(1), 1);
    EXPECT_NEAR(MicLevelMeter::perceptual(0.0001), 0.22, 1e-12);
}

class Quiz : public testing::Test {
protected:
    Quiz()
    {
        quiz.setOnActiveChanged([this](bool active) { activity.push_back(active); });
    }

    void passTime(std::chrono::milliseconds span)
    {
        // The clock must move before the tick, or the quiz would still see the old time and let an
        // expired take run on.
        now += span;
        quiz.tick();
    }
    const MicQuizOutcome& outcome() const { return std::get<MicQuizStep::Done>(quiz.step().value).outcome; }

    TimePoint now {};
    std::shared_ptr<InMemoryMicTest> port = std::make_shared<InMemoryMicTest>();
    MicQuiz quiz {port, [this] { return now; }};
    std::vector<bool> activity;
};

TEST_F(Quiz, RecordsEachMicrophoneAndRecommendsTheClearest)
{
    MicDevice virtualMic = mic("Loopback");
    // The repeated Clear and the virtual Loopback, recognised by its name, are dropped, which
    // leaves 2 candidates from 4 entries.
    quiz.start({mic("Quiet"), mic("Clear"), mic("Clear"), virtualMic});
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Reading {0, 2, "Quiet"}}));
    EXPECT_EQ(activity, std::vector<bool> {true});

    // A full take ends at once; the level follows each chunk.
    Samples quiet = constant(24000, 200);
    // 48000 samples are 3 s at 16 kHz, a full take, so the quiz moves on without any tick.
    quiet.resize(48000, 100);
    port->deliver(quiet);
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Reading {1, 2, "Clear"}}));
    EXPECT_EQ(port->openDevice(), "id-Clear");
    port->deliver(constant(1600, 8000));
    EXPECT_GT(quiz.level(), 0);
    EXPECT_EQ(quiz.levels().size(), 1u);
    // 1600 samples are in already, so 46400 complete the 48000. The silent tail gives this take
    // noise 0, while the samples of the quiet one never fall below 100.
    Samples clear = constant(30000, 8000);
    clear.resize(46400, 0);
    port->deliver(clear);

    ASSERT_TRUE(std::holds_alternative<MicQuizStep::Done>(quiz.step().value));
    EXPECT_EQ(outcome().recommended, "Clear");
    EXPECT_TRUE(outcome().compared);
    ASSERT_EQ(outcome().results.size(), 2u);
    EXPECT_EQ(outcome().results[0].name, "Clear");
    EXPECT_EQ(outcome().results[1].take, MicTakeScore::measure(quiet, 16000));
    EXPECT_EQ(activity, (std::vector<bool> {true, false}));
    EXPECT_EQ(port->openDevice(), std::nullopt);
}

TEST_F(Quiz, ScoresATakeOfHalfASecondAndNotOneSampleLess)
{
    // 8000 samples are 0.5 s at 16 kHz. Too few for a full take, they are judged only when the
    // clock reaches 5 s; the second microphone sends nothing and runs out 5 s later. With 7999
    // neither has a score and none is recommended.
    for (std::size_t count : {std::size_t {8000}, std::size_t {7999}}) {
        SCOPED_TRACE(count);
        quiz.start({mic("A"), mic("B")});
        Samples take = constant(count / 2, 4000);
        take.resize(count, 0);
        port->deliver(take);
        passTime(4999ms);
        EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Reading {0, 2, "A"}}));
        passTime(1ms);
        passTime(5s);
        EXPECT_EQ(outcome().results[0].take.has_value(), count == 8000);
        EXPECT_EQ(outcome().recommended, count == 8000 ? std::optional<std::string>("A") : std::nullopt);
    }
}

TEST_F(Quiz, ADeviceThatCannotOpenRanksLastAndTheQuizGoesOn)
{
    port->refuse("id-A");
    quiz.start({mic("A"), mic("B")});
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Reading {1, 2, "B"}}));
    port->deliver(constant(48000, 3000));
    EXPECT_EQ(outcome().results[0].name, "B");
    EXPECT_EQ(outcome().results[1], (MicQuizResult {"A", "id-A"}));
}

TEST_F(Quiz, NoRecommendationWhenNobodyWasHeard)
{
    quiz.start({mic("A"), mic("B")});
    port->deliver(constant(48000, 100));
    port->deliver(constant(48000, 50));
    EXPECT_EQ(outcome().results.size(), 2u);
    EXPECT_EQ(outcome().recommended, std::nullopt);
}

TEST_F(Quiz, OneOrNoCandidateNeedsNoRecording)
{
    MicDevice aggregate = mic("Aggregate");
    aggregate.osVirtual = true;
    // The duplicate and the device flagged virtual leave one candidate, which is recommended with
    // compared false. Nothing is opened and the active callback stays silent.
    quiz.start({mic("Only"), mic("Only"), aggregate});
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Done {{{{"Only", "id-Only"}}, "Only", false}}}));
    quiz.start({aggregate});
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::NoMicrophones {}}));
    EXPECT_TRUE(port->opened().empty());
    EXPECT_TRUE(activity.empty());
}

TEST_F(Quiz, LateSamplesAndTimersOfAnEndedTakeAreDropped)
{
    quiz.start({mic("A"), mic("B")});
    port->deliver(constant(48000, 3000));
    // Index 0 addresses the take of A, already over; its chunk must not show up as a level of B.
    port->deliverTo(0, constant(1600, 3000));
    EXPECT_TRUE(quiz.levels().empty());
    passTime(1s);
    quiz.cancel();
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Idle {}}));
    port->deliverTo(1, constant(48000, 3000));
    passTime(10s);
    EXPECT_EQ(quiz.step(), (MicQuizStep {MicQuizStep::Idle {}}));
    EXPECT_EQ(activity, (std::vector<bool> {true, false}));
}

class TestSession : public testing::Test {
protected:
    TestSession()
    {
        session.setOnChange([this] { ++changes; });
    }

    TimePoint now {};
    std::shared_ptr<InMemoryMicTest> port = std::make_shared<InMemoryMicTest>();
    std::optional<MicDevice> device = mic("Desk");
    MicTestSession session {port, [this] { return device; }, [this] { return now; }};
    int changes {0};
};

TEST_F(TestSession, TheMeterRunsOnlyWhileVisibleAndIdle)
{
    EXPECT_EQ(port->openDevice(), std::nullopt);
    session.setVisible(true);
    EXPECT_EQ(port->openDevice(), "id-Desk");

    // Fast rise, slow fall.
    port->deliver(constant(1600, 16384));
    const double loud = session.meter().level();
    EXPECT_EQ(loud, MicLevelMeter::perceptual(0.5));
    port->deliver(constant(1600, 0));
    // A louder chunk sets the level at once; a silent one leaves 60 percent of it.
    EXPECT_DOUBLE_EQ(session.meter().level(), 0.6 * loud);

    session.dictationStarted();
    EXPECT_EQ(port->openDevice(), std::nullopt);
    EXPECT_EQ(session.meter().level(), 0);
    session.dictationEnded();
    EXPECT_EQ(port->openDevice(), "id-Desk");

    device.reset();
    changes = 0;
    session.refresh();
    EXPECT_TRUE(session.meterUnavailable());
    EXPECT_EQ(changes, 1);
    device = mic("Other");
    port->refuse("id-Other");
    // The cause changes from no device to one that will not open, but the meter was unavailable
    // before and still is, so no second change is reported.
    session.refresh();
    EXPECT_TRUE(session.meterUnavailable());
    EXPECT_EQ(changes, 1);
}

TEST_F(TestSession, TheQuizTakesTheMicrophoneAndADictationCancelsIt)
{
    session.setVisible(true);
    session.startQuiz({mic("A"), mic("B")});
    EXPECT_EQ(port->openDevice(), "id-A");
    session.dictationStarted();
    EXPECT_EQ(session.quiz().step(), (MicQuizStep {MicQuizStep::Idle {}}));
    EXPECT_EQ(port->openDevice(), std::nullopt);
    // A quiz asked for during a dictation must not open a microphone.
    session.startQuiz({mic("A"), mic("B")});
    EXPECT_EQ(port->openDevice(), std::nullopt);

    // After a finished quiz the meter comes back.
    session.dictationEnded();
    session.startQuiz({mic("A"), mic("B")});
    port->deliver(constant(48000, 3000));
    port->deliver(constant(48000, 3000));
    EXPECT_EQ(port->openDevice(), "id-Desk");
}

} // namespace
} // namespace zorvi
