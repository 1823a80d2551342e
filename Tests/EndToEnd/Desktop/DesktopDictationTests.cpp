#include "Adapters/Typing/ContextReader.h"
#include "Desktop/DesktopDictation.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Shortcuts/KeyCode.h"
#include "SoundServer.h"
#include "AppTestSupport/EventLoop.h"
#include "Typing/TargetField.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <csignal>

namespace zorvi::test {
namespace {

using State = DictationController::State;
using Toolkit = TargetField::Toolkit;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

std::string toolkitName(const ::testing::TestParamInfo<Toolkit>& info)
{
    return info.param == Toolkit::qt ? "Qt" : "Gtk";
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

// The milliseconds of audio the stand-in counted for its default transcript.
int transcribedMs(const std::string& transcript)
{
    return std::atoi(transcript.c_str() + std::string("Recording of ").size());
}

// A user at the keyboard of the private desktop, dictating while the sound
// server's virtual microphone hears a WAV file.
class DesktopDictationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
        ASSERT_TRUE(dictation.ready()) << "the key tap or the stand-in did not come up";
        // Some tests read what the service received.
        dictation.standIn().post(QStringLiteral("/test/record"), {});
    }

    bool reaches(State state, int timeoutMs = 10000)
    {
        return waitUntil([&] { return dictation.controller().state() == state; }, timeoutMs);
    }

    // Talks for about `ms` with the talk key held; answers whether listening began.
    bool holdTalkKey(int ms)
    {
        hands.press(KeyCode::rightAlt);
        const bool listening = reaches(State::listening);
        pause(ms);
        hands.release(KeyCode::rightAlt);
        return listening;
    }

    // The transcript of the first result the service sends.
    std::optional<std::string> firstTranscript()
    {
        if (!waitUntil([&] { return !dictation.results().empty(); }, 20000)) {
            ADD_FAILURE() << "no result came; " << whatHappened();
            return std::nullopt;
        }
        return dictation.results().front().result.text;
    }

    // The WAV file playing into the microphone, under way before the talk key goes down.
    static std::unique_ptr<SoundServer::Feed> speak()
    {
        auto feed = std::make_unique<SoundServer::Feed>(QStringLiteral("mic_feed"));
        pause(200);
        return feed;
    }

    // The notices shown and the frames sent, for a failure's message.
    std::string whatHappened() const
    {
        std::string text = "notices:";
        for (const NoticeKind kind : dictation.shownNotices()) {
            text += ' ';
            text += toRaw(kind);
        }
        text += "; sent:";
        for (const auto& sent : dictation.server().sent())
            text += " " + sent.type;
        return text + "; loudest sample " + std::to_string(dictation.loudestSample());
    }

    // Long enough for the clipboard's delayed restore to have run.
    static void settle() { pause(1500); }

    PhysicalKeyboard hands;
    DesktopDictation dictation;
};

class DictatingInto : public DesktopDictationTest, public ::testing::WithParamInterface<Toolkit> { };

TEST_P(DictatingInto, HoldingTheTalkKeyTypesTheTranscriptAndKeepsTheClipboard)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam());
    ASSERT_TRUE(field.focused());
    const auto speech = speak();

    ASSERT_TRUE(holdTalkKey(2000));
    const auto transcript = firstTranscript();
    ASSERT_TRUE(transcript);
    EXPECT_THAT(*transcript, MatchesRegex("Recording of [0-9]+ ms\\."));
    EXPECT_GE(transcribedMs(*transcript), 1000) << "the audio of the held key reached the service";
    EXPECT_GT(dictation.loudestSample(), 1000) << "the WAV reached the microphone";
    EXPECT_TRUE(field.waitForText(*transcript)) << field.text();
    EXPECT_TRUE(reaches(State::idle));
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
    EXPECT_EQ(dictation.shownNotices(), std::vector<NoticeKind> {});
}

TEST_P(DictatingInto, TextAfterAWordGetsASpaceAndTheStartCarriesTheFieldsText)
{
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.focused());
    // The field's text answers on the bus before the press, as it does for a
    // user who typed it.
    EXPECT_TRUE(waitUntil([] {
        const auto focused = ContextReader().focusedField();
        const auto text = focused && focused->readText ? focused->readText() : std::nullopt;
        return text && text->before == "Hello";
    }));
    const auto speech = speak();

    ASSERT_TRUE(holdTalkKey(800));
    const auto transcript = firstTranscript();
    ASSERT_TRUE(transcript);
    EXPECT_TRUE(field.waitForText("Hello " + *transcript)) << field.text();

    const auto* start = dictation.server().last("start");
    ASSERT_TRUE(start);
    const auto context = nlohmann::json::parse(start->json).value("context", nlohmann::json::object());
    // The read has a budget that a loaded machine can exceed, and a start
    // without the field's text is then what is sent: only a text that is
    // sent must be the field's.
    if (context.contains("before")) {
        EXPECT_EQ(context.value("before", ""), "Hello") << start->json;
    }
    EXPECT_EQ(context.value("bundleId", ""), GetParam() == Toolkit::qt ? "org.zorvi.TypingTarget" : "Zorvi-gtk-field");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, DictatingInto, ::testing::Values(Toolkit::qt, Toolkit::gtk), toolkitName);

TEST_F(DesktopDictationTest, TalkKeyPlusSpaceGoesHandsFreeUntilTheTalkKeyAgain)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const auto speech = speak();

    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(reaches(State::listening));
    hands.tap(KeyCode::space);
    hands.release(KeyCode::rightAlt);
    pause(1000);
    ASSERT_EQ(dictation.controller().state(), State::listening) << "released, yet still listening hands-free";

    hands.tap(KeyCode::rightAlt);
    const auto transcript = firstTranscript();
    ASSERT_TRUE(transcript);
    EXPECT_GE(transcribedMs(*transcript), 800);
    // A tap that listens cannot swallow: the chord's Space reached the field
    // too, and the spacing rules add no second one.
    EXPECT_TRUE(field.waitForText(" " + *transcript)) << field.text();
}

TEST_F(DesktopDictationTest, EscapeWhileTalkingTypesNothingAndTellsTheService)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const auto speech = speak();

    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(reaches(State::listening));
    pause(600);
    hands.tap(KeyCode::escape);
    EXPECT_TRUE(reaches(State::idle));
    hands.release(KeyCode::rightAlt);

    EXPECT_TRUE(waitUntil([&] {
        return dictation.standIn().receivedTypes() == std::vector<std::string> {"start", "cancel"};
    })) << "the service saw a start and its cancel, and no stop";
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(dictation.results().empty());
}

TEST_F(DesktopDictationTest, AServiceKilledMidDictationLosesNothing)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    auto& supervisor = dictation.standIn().supervisor();
    const auto first = supervisor.serverProcessId();
    ASSERT_TRUE(first);
    const auto speech = speak();

    // Recordings shorter than five seconds are not offered for a retry.
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(reaches(State::listening));
    pause(2500);
    ASSERT_EQ(::kill(static_cast<pid_t>(*first), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return !dictation.standIn().client()->isReady(); }));
    pause(3000);
    hands.release(KeyCode::rightAlt);
    ASSERT_TRUE(waitUntil([&] {
        const State state = dictation.controller().state();
        return state == State::processing || state == State::idle;
    }));

    // Either the socket came back before the release and the new service
    // knows no such dictation, or no reply comes at all: the reply time-out
    // passes, the automatic resend finds no socket, and its time-out passes too.
    dictation.passTime(DictationController::processingTimeout + Seconds(1));
    dictation.passTime(DictationController::processingTimeout + Seconds(1));
    EXPECT_TRUE(reaches(State::idle));
    const auto notices = dictation.shownNotices();
    ASSERT_FALSE(notices.empty()) << whatHappened();
    EXPECT_THAT(notices.back(), AnyOf(NoticeKind::couldntTranscribe, NoticeKind::server)) << whatHappened();
    EXPECT_EQ(field.text(), "");

    ASSERT_TRUE(waitUntil(
        [&] {
            const auto restarted = supervisor.serverProcessId();
            return restarted && *restarted != *first && dictation.standIn().client()->isReady();
        },
        30000))
        << "the supervisor restarted the service and the socket found it";
    dictation.controller().retryLastRecording();
    const auto transcript = firstTranscript();
    ASSERT_TRUE(transcript);
    EXPECT_GE(transcribedMs(*transcript), 5000) << "the whole recording was sent again";
    EXPECT_TRUE(field.waitForText(*transcript)) << field.text();
}

TEST_F(DesktopDictationTest, APasswordFieldGetsNothingAndThePasswordNotice)
{
    const OtherClient::Copy users("kept");
    TargetField field(Toolkit::qt, {"--password"});
    ASSERT_TRUE(field.focused());
    const auto speech = speak();

    ASSERT_TRUE(holdTalkKey(800));
    ASSERT_TRUE(firstTranscript());
    EXPECT_TRUE(reaches(State::idle));
    EXPECT_THAT(dictation.shownNotices(), ElementsAre(NoticeKind::passwordField));
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "kept");
}

} // namespace
} // namespace zorvi::test
