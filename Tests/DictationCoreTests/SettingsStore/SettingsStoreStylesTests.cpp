/*
 * Follows style edits from the moment they are made until the service has taken or refused them.
 * Edits gather in one pending change, which is flushed one request at a time, mirrored in the
 * preferences and sent again after the next load if the service was away. The last test checks the
 * change type by itself: how it becomes a patch, how a newer edit merges in and how sent parts are
 * taken out.
 */
#include "SettingsStore/StoreFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

// A change with a single tone and nothing else: no overrides and no cleanup level.
StyleChange tone(std::string category, std::string chosen)
{
    return StyleChange {{{std::move(category), std::move(chosen)}}, {}, std::nullopt};
}

class SettingsStoreStylesTests : public StoreFixture {
protected:
    void SetUp() override { loadProfile(5); }
};

TEST_F(SettingsStoreStylesTests, anEmptyChangeIsSavedWithoutARequest)
{
    // Stays empty until the callback runs, so the check below also shows that an empty change is
    // answered before the call returns.
    std::optional<WriteOutcome> outcome;
    store->saveStyleOutcome(StyleChange {}, true, [&](WriteOutcome result) { outcome = result; });
    EXPECT_EQ(outcome, WriteOutcome(WriteSaved {}));
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(SettingsStoreStylesTests, editsMadeDuringAFlushGoInItsNextRequest)
{
    std::optional<WriteOutcome> outcome;
    store->saveStyleOutcome(tone("work", "formal"), true, [&](WriteOutcome result) { outcome = result; });
    store->saveStyle(tone("email", "casual"));
    // Overwrites the work tone that is already on its way as formal. The answer to the first
    // request must not take this newer value out of the pending change.
    store->saveStyle(tone("work", "casual"));
    ASSERT_EQ(service->calls.size(), 1u) << "one request in flight at a time";
    FakeProfileService::Call first = service->next();
    EXPECT_EQ(first.body, (Json::object_t {{"tones", {{"work", "formal"}}}}));

    ProfileView answered = profileAt(6);
    answered.settings.tones = {{"work", "formal"}};
    first.done(answered);
    EXPECT_FALSE(outcome) << "the flush goes on with what was added";
    FakeProfileService::Call second = service->next();
    EXPECT_EQ(second.body, (Json::object_t {{"tones", {{"email", "casual"}, {"work", "casual"}}}}))
        << "the newer tone of the same category was kept pending";
    second.done(profileAt(7));
    EXPECT_EQ(outcome, WriteOutcome(WriteSaved {}));
    EXPECT_TRUE(store->pendingStyle().isEmpty());
    EXPECT_FALSE(store->flushingStyle());
}

TEST_F(SettingsStoreStylesTests, anEditTheServiceCannotReachWaitsAcrossARestartForTheNextLoad)
{
    store->saveStyle(tone("personal", "very_casual"));
    service->fail(ProfileAPIError::Unreachable {});
    EXPECT_EQ(toastText(), "") << "style edits are quiet while offline";
    EXPECT_EQ(store->pendingStyle(), tone("personal", "very_casual"));

    // Stands for a restart: the new store finds the edit in the preferences before any profile is
    // loaded.
    store = makeStore();
    EXPECT_EQ(store->pendingStyle(), tone("personal", "very_casual"));
    bool loaded = false;
    store->load([&] { loaded = true; });
    service->answer(profileAt(6));
    EXPECT_FALSE(loaded) << "callers wait for the flush";
    FakeProfileService::Call flush = service->next();
    EXPECT_EQ(flush.body, (Json::object_t {{"tones", {{"personal", "very_casual"}}}}));
    flush.done(profileAt(7));
    EXPECT_TRUE(loaded);
    // Once saved, the stored copy has to go too, or the next start would send the edit again.
    EXPECT_FALSE(defaults->contains(CachedSettings::stylePendingKey));
}

TEST_F(SettingsStoreStylesTests, aRefusedEditIsDroppedWithAToast)
{
    store->saveStyle(tone("work", "formal"));
    service->fail(ProfileAPIError::Validation {"invalid", ""});
    EXPECT_TRUE(store->pendingStyle().isEmpty());
    EXPECT_EQ(toastText(), "Couldn't save. Is Zorvi running?");
}

TEST(StyleChangeTests, thePatchSendsWholeMapsOfKnownCategoriesAndAllowedTones)
{
    UserSettings settings;
    settings.tones = {{"personal", "casual"}, {"mood", "formal"}};
    settings.categoryOverrides = {{"app:mail", "email"}, {"site:example.com", "work"}};
    // Holds one usable and one unusable entry of each kind. The work category doesn't allow
    // very_casual and "nowhere" is no category, so both are left out, while an empty category
    // removes the site's override. The unknown "mood" in the settings is dropped as well.
    const StyleChange change {
        {{"work", "very_casual"}, {"email", "excited"}},
        {{"site:example.com", ""}, {"app:chat", "nowhere"}},
        "medium",
    };
    EXPECT_EQ(change.patch(settings),
        (Json::object_t {
            {"tones", {{"personal", "casual"}, {"email", "excited"}}},
            {"categoryOverrides", {{"app:mail", "email"}}},
            {"cleanupLevel", "medium"},
        }));
    // A part without edits is absent from the patch, so the service's overrides aren't
    // overwritten.
    EXPECT_EQ(tone("work", "formal").patch(settings).count("categoryOverrides"), 0u);

    // The merge turns work from very_casual into formal. Taking out what was sent then removes
    // every part that is still equal, and only the newer work tone remains.
    StyleChange pending = change;
    pending.merge(tone("work", "formal"));
    EXPECT_EQ(pending.removing(change), tone("work", "formal"));
}

} // namespace
} // namespace zorvi::test
