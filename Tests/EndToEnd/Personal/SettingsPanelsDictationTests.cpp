// What the user changes in the settings window reaches the next dictation at
// once, without a restart: a talk key recorded in the shortcuts panel, and a
// microphone chosen in the microphone panel. The panels are driven as an
// assistive tool drives them; the keys are pressed on the display's own
// keyboard and the speech is played into the private sound server's
// microphones.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/Speech.h"
#include "Personal/PersonalDictation.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

TEST_F(PersonalDictation, AChordRecordedInTheShortcutsPanelIsTheTalkKeyAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openFromGeneralPanel("Keyboard shortcuts"));
    ASSERT_NO_FATAL_FAILURE(press("Change shortcut · Push to talk"));
    // The recorder takes the window's focus on the next turn of its event loop.
    pause(700);
    // Both modifiers down, then up: a modifier-only chord, read from the key tap.
    hold({KeyCode::leftCtrl, KeyCode::leftShift}, 300);
    pause(700);

    {
        TargetField field(Toolkit::qt);
        ASSERT_TRUE(field.focused());
        const Speech::Playing speech;
        pause(300);
        // The chord replaced the old talk key.
        hold({KeyCode::rightAlt}, 800);
        EXPECT_FALSE(anyDictationWithin(2000)) << "Right Alt still starts a dictation; " << whatHappened();

        answerNext({QStringLiteral("Spoken with the new chord.")});
        hold({KeyCode::leftCtrl, KeyCode::leftShift}, 1500);
        const auto dictation = app().answered();
        ASSERT_TRUE(dictation) << "the recorded chord started no dictation; " << whatHappened() << "; "
                               << app().output();
        EXPECT_GE(dictation->audioBytes / 32, 1000) << "ms heard while the chord was held";
        EXPECT_TRUE(field.waitForText("Spoken with the new chord.")) << field.text() << "; " << whatHappened();
        pause(1500);
    }

    // Put the talk key back for the other tests.
    ASSERT_NO_FATAL_FAILURE(press("Reset to default"));
    backToGeneralPanel();
    pause(700);
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    app().post(QStringLiteral("/test/reset"), {});
    app().post(QStringLiteral("/test/record"), {});
    answerNext({QStringLiteral("Right Alt again.")});
    const Speech::Playing speech;
    pause(300);
    hold({KeyCode::rightAlt}, 900);
    EXPECT_TRUE(field.waitForText("Right Alt again.", 20000)) << "the reset gave the talk key back; " << field.text();
    pause(1500);
}

// The private sound server has two microphones: "USB_Microphone", its
// default, fed through "mic_feed", and "Built-in_Microphone" (48 kHz stereo)
// fed through "wide_feed". The speech plays only into the built-in one; the
// default one hears the silence of its feed.
TEST_F(PersonalDictation, AMicrophoneChosenInThePanelIsTheOneADictationHears)
{
    // How loud the audio the service received for one dictation into a field
    // was. The speech starts again for each: played once, it lasts about 15 s,
    // which a loaded machine can spend before the second dictation.
    const auto loudness = [&](const std::string& text, int ms) -> std::optional<double> {
        const Speech::Playing speech(QStringLiteral("wide_feed"));
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
        TargetField field(Toolkit::qt);
        if (!field.focused())
            return std::nullopt;
        pause(500);
        answerNext({QString::fromStdString(text)});
        hold({KeyCode::rightAlt}, ms);
        const auto dictation = app().answered();
        if (!dictation || !field.waitForText(text)) {
            ADD_FAILURE() << text << " was not typed: " << field.text() << "; " << whatHappened();
            return std::nullopt;
        }
        pause(1500);
        return Speech::paragraph().locate(app().audio(dictation->id)).receivedRms;
    };

    const auto before = loudness("From the default one.", 1200);
    ASSERT_TRUE(before);
    EXPECT_LT(*before, 100) << "the default microphone heard the speech";

    ASSERT_NO_FATAL_FAILURE(openFromGeneralPanel("Microphone"));
    ASSERT_NO_FATAL_FAILURE(press("Built-in_Microphone", 20000));
    ASSERT_TRUE(waitUntil([&] { return shownChosen("Built-in_Microphone"); }))
        << "the row is not shown chosen; " << everything();

    // Resampled from 48 kHz stereo, and fed by a player that a loaded machine
    // can starve for a moment, the samples are not the speech's own: that
    // it is loud enough for speech tells which microphone was heard.
    const auto after = loudness("Heard through the built-in one.", 2000);
    ASSERT_TRUE(after);
    EXPECT_GT(*after, 300) << "the chosen microphone's speech did not reach the service; " << whatHappened();

    // Back to the default microphone first in the ranking and chosen by
    // itself, for the other tests: a chosen microphone goes to the top. The
    // speech plays: the chosen row's meter moves meanwhile, and the rows stay
    // there to be pressed.
    const Speech::Playing speech(QStringLiteral("wide_feed"));
    for (const char* row : {"USB_Microphone", "Auto-detect"}) {
        ASSERT_NO_FATAL_FAILURE(press(row));
        EXPECT_TRUE(waitUntil([&] { return shownChosen(row); })) << row;
    }
    backToGeneralPanel();
}

} // namespace
} // namespace zorvi::test
