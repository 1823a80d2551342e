/*
 * Checks how VoiceCard::make turns an InsightsModel, a flag for a profile being made and the last
 * generate result into the layout, ring, footnote, button and problem line of the card. The models
 * come from withVoice, and the texts are compared in English. Nothing here is asynchronous, so
 * results are checked as soon as they return.
 */
#include "Models/VoiceCard.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

const VoiceProfile profile {"The night owl", "“Okay, that’s it”", "CPC", "Tuesdays, 10 in the morning"};

// Fields other than these two keep their defaults, so the model knows of no next voice update
// until a test sets one.
InsightsModel withVoice(VoiceState voice, bool placeholder = false)
{
    InsightsModel model;
    model.voice = std::move(voice);
    model.placeholder = placeholder;
    return model;
}

TEST(VoiceCardLayout, followsTheVoiceStateAndThePlaceholderOnlyWhereItMatters)
{
    using Layout = VoiceCard::Layout;
    struct Case {
        VoiceState voice;
        bool placeholder;
        Layout layout;
    };
    // A placeholder turns the locked state and a refresh without a profile into the skeleton,
    // while a ready or hidden voice keeps its own layout. Without a placeholder, a refresh state
    // is an invitation or an update depending on whether it holds an earlier profile.
    const std::vector<Case> cases {
        {VoiceLocked {100, 2000}, true, Layout::skeleton},
        {VoiceLocked {100, 2000}, false, Layout::locked},
        {VoiceReady {profile}, true, Layout::profile},
        {VoiceHidden {}, true, Layout::hidden},
        {VoiceNeedsRefresh {}, true, Layout::skeleton},
        {VoiceNeedsRefresh {}, false, Layout::invitation},
        {VoiceNeedsRefresh {profile}, false, Layout::update},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(
            VoiceCard::make(withVoice(row.voice, row.placeholder), false, std::nullopt, Lang::en).layout, row.layout)
            << "state " << row.voice.index() << " placeholder " << row.placeholder;
    }
}

TEST(VoiceCardLocked, theRingNeverPassesItsTotalAndTheWordsToGoNeverGoBelowZero)
{
    // 100 words past the total: the ring stops at 2,000 of 2,000 and the remainder at 0 instead of
    // -100.
    const VoiceCard over = VoiceCard::make(withVoice(VoiceLocked {2100, 2000}), false, std::nullopt, Lang::en);
    EXPECT_EQ(over.ringFraction, 1.0);
    EXPECT_EQ(over.ring.value, "2,000");
    EXPECT_EQ(over.ring.of, "/ 2,000");
    EXPECT_EQ(over.wordsToGo, "0 words to go.");

    const VoiceCard part = VoiceCard::make(withVoice(VoiceLocked {1250, 2000}), false, std::nullopt, Lang::en);
    // 1250 / 2000 is 5/8, which a double holds exactly, so plain equality works; 2000 - 1250
    // leaves 750.
    EXPECT_EQ(part.ringFraction, 0.625);
    EXPECT_EQ(part.wordsToGo, "750 words to go.");

    // A total of zero must not be divided by: 0.0 / 0.0 is NaN, which equals nothing and would
    // fail the check.
    const VoiceCard nothing = VoiceCard::make(withVoice(VoiceLocked {0, 0}), false, std::nullopt, Lang::en);
    EXPECT_EQ(nothing.ringFraction, 0.0);
    EXPECT_EQ(nothing.wordsToGo, "0 words to go.");
}

TEST(VoiceCardProfile, theFootnoteNamesTheNextUpdateOnlyWhenOneIsKnown)
{
    InsightsModel model = withVoice(VoiceReady {profile});
    EXPECT_EQ(VoiceCard::make(model, false, std::nullopt, Lang::en).foot, "Made from your stats on this device.");
    model.nextVoiceUpdateIn = 5000;
    const VoiceCard card = VoiceCard::make(model, false, std::nullopt, Lang::en);
    EXPECT_EQ(card.foot, "Made from your stats on this device. Next update in 5,000 more words.");
    EXPECT_EQ(card.profile, profile);

    const VoiceCard update = VoiceCard::make(withVoice(VoiceNeedsRefresh {profile}), false, std::nullopt, Lang::en);
    EXPECT_EQ(update.foot, "Made from your stats on this device.") << "the update layout has no next-update part";
}

TEST(VoiceCardMaking, theButtonWaitsWhileAProfileIsMadeAndTheProblemNamesTheLastFailure)
{
    const InsightsModel invitation = withVoice(VoiceNeedsRefresh {});
    // A past failure shows its line but leaves the button enabled, so the user can try again.
    const VoiceCard idle = VoiceCard::make(invitation, false, VoiceGenerateResult::rateLimited, Lang::en);
    EXPECT_EQ(idle.makeTitle, "Discover your Voice Profile");
    EXPECT_TRUE(idle.makeEnabled);
    EXPECT_EQ(idle.problem, K::voiceRateLimited);

    const VoiceCard update
        = VoiceCard::make(withVoice(VoiceNeedsRefresh {profile}), false, VoiceGenerateResult::rateLimited, Lang::en);
    EXPECT_EQ(update.makeTitle, "Update your Voice Profile");
    EXPECT_EQ(update.problem, K::voiceRateLimited);

    const VoiceCard making = VoiceCard::make(invitation, true, std::nullopt, Lang::en);
    EXPECT_EQ(making.makeTitle, "Making your Voice Profile…");
    EXPECT_FALSE(making.makeEnabled);
    EXPECT_EQ(making.problem, std::nullopt);
}

TEST(VoiceCardMaking, eachResultHasItsLine)
{
    // No attempt and a successful one both have nothing to report.
    EXPECT_EQ(VoiceCard::problemLine(std::nullopt), std::nullopt);
    EXPECT_EQ(VoiceCard::problemLine(VoiceGenerateResult::made), std::nullopt);
    EXPECT_EQ(VoiceCard::problemLine(VoiceGenerateResult::noSamples), K::voiceNoSamples);
    for (const VoiceGenerateResult other :
        {VoiceGenerateResult::unavailable, VoiceGenerateResult::locked, VoiceGenerateResult::failed})
        EXPECT_EQ(VoiceCard::problemLine(other), K::voiceFailed);
}

} // namespace
} // namespace zorvi::app
