/*
 * Checks which banner is chosen for home, the texts of the quiet speaking guide, and the privacy
 * notice kept per account. choose() remembers nothing and is given the facts: whether the
 * checklist shows, the closed keys and whether a tone is set. BannerMemory keeps the closed keys
 * in the preferences, so closing one banner's key is what lets the next one through. The privacy
 * notice has a key of the same form with the account in it and is checked against closed keys in
 * the same way.
 */
#include "Onboarding/HomeBanner.h"
#include "Onboarding/PrivacyNotice.h"
#include "Onboarding/QuietSpeakingGuide.h"
#include "SettingsStore/BannerMemory.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using HomeBanners::choose;

TEST(HomeBanner, EachBannerShowsUntilClosedThenTheNext)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    BannerMemory memory(defaults);
    std::vector<HomeBanner> shown;
    // Ends only because each pass closes the key of the banner just shown; if key() and choose()
    // spelled a key differently, the same banner would come back without end.
    while (const auto banner = choose(false, memory.closed(), false)) {
        shown.push_back(*banner);
        memory.close(HomeBanners::key(*banner));
    }
    EXPECT_EQ(shown,
        (std::vector<HomeBanner> {HomeBanner::stylesNotice, HomeBanner::soundLikeYou, HomeBanner::quietSpeaking}));
    // Stored in alphabetical order, not in the order of closing, where stylesNotice came first.
    EXPECT_EQ(defaults->stringArray("banners.closed"),
        (std::vector<std::string> {"home.quietSpeaking", "home.soundLikeYou", "home.stylesNotice"}));

    // Closed for good: a later launch reads the same set and shows none.
    EXPECT_EQ(choose(false, BannerMemory(defaults).closed(), false), std::nullopt);
}

TEST(HomeBanner, NoneWhileTheChecklistShows)
{
    EXPECT_EQ(choose(true, {}, false), std::nullopt);
    EXPECT_EQ(choose(false, {}, false), HomeBanner::stylesNotice);
}

TEST(HomeBanner, TheToneBannerIsPassedOnceAToneIsSet)
{
    // This call and the next have the same closed set: a tone only passes soundLikeYou over and
    // does not close it, so the banner comes back if the tone is gone.
    EXPECT_EQ(choose(false, {"home.stylesNotice"}, true), HomeBanner::quietSpeaking);
    EXPECT_EQ(choose(false, {"home.stylesNotice"}, false), HomeBanner::soundLikeYou);
    EXPECT_EQ(choose(false, {"home.stylesNotice", "home.quietSpeaking"}, true), std::nullopt);
}

TEST(HomeBanner, TextsLinksAndActions)
{
    EXPECT_EQ(HomeBanners::key(HomeBanner::soundLikeYou), "home.soundLikeYou");
    EXPECT_EQ(HomeBanners::title(HomeBanner::stylesNotice, Lang::en), "Styles changed");
    EXPECT_EQ(HomeBanners::title(HomeBanner::quietSpeaking, Lang::ar), "هل حولك أشخاص؟");
    EXPECT_EQ(HomeBanners::action(HomeBanner::stylesNotice, Lang::en), "Open Transforms");
    EXPECT_EQ(HomeBanners::action(HomeBanner::soundLikeYou, Lang::ar), "ابدأ");
    EXPECT_EQ(HomeBanners::action(HomeBanner::quietSpeaking, Lang::en), std::nullopt);
    EXPECT_EQ(HomeBanners::link(HomeBanner::quietSpeaking, Lang::en), "Read the 1-minute guide");
    EXPECT_EQ(HomeBanners::link(HomeBanner::stylesNotice, Lang::en), std::nullopt);
    EXPECT_TRUE(HomeBanners::closesOnAction(HomeBanner::stylesNotice));
    EXPECT_FALSE(HomeBanners::closesOnAction(HomeBanner::soundLikeYou));
    // Covers the banners of the enum in both languages, so a new one without a message fails here.
    for (const HomeBanner banner : rawCases<HomeBanner>()) {
        for (const Lang lang : {Lang::en, Lang::ar})
            EXPECT_FALSE(HomeBanners::message(banner, lang).empty());
    }
}

TEST(QuietSpeakingGuide, FourStepsInBothLanguages)
{
    const auto english = QuietSpeakingGuide::steps(Lang::en);
    const auto arabic = QuietSpeakingGuide::steps(Lang::ar);
    // Asserted rather than expected, because front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(english.size(), 4U);
    ASSERT_EQ(arabic.size(), 4U);
    EXPECT_EQ(english.front().title, "Turn off the sounds");
    EXPECT_EQ(arabic.back().line, "يلتقط صوتك أنت، لا صوت المكان.");
    EXPECT_EQ(QuietSpeakingGuide::title(Lang::en), "Dictating around other people");
}

TEST(PrivacyNotice, ShownOncePerAccountWithCloudStorage)
{
    const AccountFeatures cloud {true, false, false};
    EXPECT_TRUE(PrivacyNotice::shouldShow(cloud, "user-1", {}));
    EXPECT_FALSE(PrivacyNotice::shouldShow(std::nullopt, "user-1", {}));
    // The other two features do not make up for missing cloud storage.
    EXPECT_FALSE(PrivacyNotice::shouldShow(AccountFeatures {false, true, true}, "user-1", {}));
    EXPECT_FALSE(PrivacyNotice::shouldShow(cloud, "", {}));
    EXPECT_FALSE(PrivacyNotice::shouldShow(cloud, std::nullopt, {}));
    EXPECT_FALSE(PrivacyNotice::shouldShow(cloud, "user-1", {"home.privacyUpdate.user-1"}));
    // Another account on the same machine still sees it.
    EXPECT_TRUE(PrivacyNotice::shouldShow(cloud, "user-2", {"home.privacyUpdate.user-1"}));
}

TEST(PrivacyNotice, TheDataStepClosesItOnlyWhenItShowedRows)
{
    // With no rows nothing was shown, so there is no key to close and the notice can still appear
    // later.
    EXPECT_EQ(PrivacyNotice::keyShownByOnboarding({}, "user-1"), std::nullopt);
    EXPECT_EQ(PrivacyNotice::keyShownByOnboarding({OnboardingDataRow::improve}, ""), std::nullopt);
    EXPECT_EQ(
        PrivacyNotice::keyShownByOnboarding({OnboardingDataRow::cloudStorage}, "user-1"), "home.privacyUpdate.user-1");
    EXPECT_EQ(PrivacyNotice::title(Lang::ar), "تحديث في الخصوصية");
    EXPECT_EQ(PrivacyNotice::action(Lang::en), "Open Data and Privacy");
}

} // namespace
} // namespace zorvi
