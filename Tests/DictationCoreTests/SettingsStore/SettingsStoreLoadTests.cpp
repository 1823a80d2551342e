/*
 * Covers how the store loads profiles and what an installed profile changes. The fake service
 * holds each call open until the test answers or fails it, so loads can overlap, arrive out of
 * order or outlive a sign-out. Accepted profiles reach the installed list, the cache in defaults,
 * the language and the application's hooks. Sign-out starts a new session, and answers asked for
 * in the earlier one must not reach it.
 */
#include "SettingsStore/StoreFixture.h"

#include "Settings/SignOutGate.h"

#include <gmock/gmock.h>

namespace zorvi::test {
namespace {

using testing::ElementsAre;

class SettingsStoreLoadTests : public StoreFixture {
protected:
    // Both flags are needed: the refresh test below shows that neither signing in nor enabling
    // accounts is enough alone.
    void signIn()
    {
        store->setAccountsEnabled(true);
        store->setSignedIn(true);
    }
};

TEST_F(SettingsStoreLoadTests, loadsAskedForDuringALoadRunOneFollowUpAndResumeTogetherAfterIt)
{
    std::vector<std::string> resumed;
    store->load([&] { resumed.push_back("first"); });
    // These three arrive while the first call is open. They share one later load, since the open
    // call may have been answered by the service before they were asked for.
    for (const char* name : {"a", "b", "c"})
        store->load([&resumed, name] { resumed.push_back(name); });
    ASSERT_EQ(service->calls.size(), 1u);

    // Revision 3 is installed at once, but nobody is resumed yet, not even the first caller. All
    // four wait for the follow-up and resume in the order they asked.
    service->answer(profileAt(3));
    EXPECT_TRUE(resumed.empty());
    ASSERT_EQ(service->calls.size(), 1u) << "exactly one follow-up load";
    service->answer(profileAt(4));

    EXPECT_THAT(resumed, ElementsAre("first", "a", "b", "c"));
    EXPECT_TRUE(service->calls.empty());
    EXPECT_THAT(installed, ElementsAre(3, 4));
    EXPECT_EQ(store->syncChip(), SyncChip::synced);
}

TEST_F(SettingsStoreLoadTests, anOlderRevisionNeverReplacesANewerOne)
{
    loadProfile(8);
    store->load();
    service->answer(profileAt(7));
    EXPECT_EQ(store->profile()->revision, 8);
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(store->syncChip(), SyncChip::synced) << "the load still counts as successful";

    // The rule refuses older revisions only. With 8 loaded, 7 is dropped and another 8 is
    // accepted.
    store->load();
    service->answer(profileAt(8));
    EXPECT_THAT(installed, ElementsAre(8)) << "an equal revision is installed again";
}

TEST_F(SettingsStoreLoadTests, aFailedLoadMarksTheServiceUnreachableAndAsksForNothingElse)
{
    loadProfile(2);
    // Loading the first profile may already have asked for presets, so the count is taken as a
    // baseline instead of being compared with zero.
    const int presetRequests = service->presetRequests;
    store->load();
    service->fail(ProfileAPIError::SignedOut {});
    EXPECT_TRUE(store->unreachable());
    EXPECT_EQ(store->syncChip(), SyncChip::failed);
    EXPECT_EQ(store->profile()->revision, 2);
    EXPECT_EQ(service->presetRequests, presetRequests);

    store->load();
    service->answer(profileAt(2));
    EXPECT_FALSE(store->unreachable());
    EXPECT_EQ(store->syncChip(), SyncChip::synced);
}

TEST_F(SettingsStoreLoadTests, catalogsAreAskedForUntilAUsableAnswerArrives)
{
    // Both catalogs answer, but with nothing usable. Such answers must not count as fetched and
    // must not be written to the cache, so two loads make two requests for each.
    service->presetAnswer = SpellingPresetLists {};
    service->styleTargetAnswer = std::vector<StyleTarget> {};
    store->load();
    service->answer(profileAt(1));
    store->load();
    service->answer(profileAt(1));
    EXPECT_EQ(service->presetRequests, 2) << "a list without presets is asked for again";
    EXPECT_EQ(service->styleTargetRequests, 2) << "an empty list of targets is asked for again";
    EXPECT_FALSE(defaults->contains(CachedSettings::styleTargetsKey));

    // The third load brings usable lists and the fourth asks for nothing, so both counts stop at
    // 3.
    service->presetAnswer = SpellingPresetLists {{SpellingPreset {}}, std::nullopt};
    service->styleTargetAnswer = std::vector<StyleTarget> {{"mail", "Mail", "البريد", {"app:mail"}, "email"}};
    store->load();
    service->answer(profileAt(1));
    store->load();
    service->answer(profileAt(1));
    EXPECT_EQ(service->presetRequests, 3);
    EXPECT_EQ(service->styleTargetRequests, 3);
    EXPECT_EQ(store->styleTargets().size(), 1u);
    // A new CachedSettings over the same defaults proves the targets were written there and not
    // just held by the store.
    EXPECT_EQ(CachedSettings(defaults).styleTargets(), store->styleTargets());
}

TEST_F(SettingsStoreLoadTests, aSignOutDuringALoadDropsItsAnswerButResumesItsCallers)
{
    signIn();
    bool resumed = false;
    store->load([&] { resumed = true; });
    store->didSignOut();
    // Cleared after the sign-out, so whatever the sign-out installed is not mistaken for an effect
    // of the late answer.
    installed.clear();
    service->answer(profileAt(5));
    // The caller is still resumed although its profile is dropped. Otherwise whatever waits on the
    // load would never continue.
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(store->profile());
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(store->syncChip(), SyncChip::syncing) << "no successful load in this session yet";
}

TEST_F(SettingsStoreLoadTests, theRefreshRunsOnlyWhenDueAndAllowed)
{
    auto gate = std::make_shared<SignOutGate>([] {}, [] { return 0; }, nullptr, [] {});
    store->setSignOutGate(gate);
    store->refreshNow();
    EXPECT_TRUE(service->calls.empty()) << "signed out";
    // The conditions are met one at a time: signed in, accounts enabled, then the gate released.
    // Each step leaves exactly one obstacle, so a missing check shows up as an early call.
    store->setSignedIn(true);
    store->refreshIfDue();
    EXPECT_TRUE(service->calls.empty()) << "accounts not in use";
    store->setAccountsEnabled(true);
    gate->hold();
    store->refreshNow();
    EXPECT_TRUE(service->calls.empty()) << "the gate holds";
    gate->end();

    store->refreshIfDue();
    service->answer(profileAt(1));
    // The interval is 300 seconds from the successful load: nothing happens at 299, and one more
    // second makes the refresh due.
    clock += std::chrono::seconds(299);
    store->refreshIfDue();
    EXPECT_TRUE(service->calls.empty());
    clock += std::chrono::seconds(1);
    store->refreshIfDue();
    ASSERT_EQ(service->calls.size(), 1u);
    service->fail(ProfileAPIError::Unreachable {});
    // The clock has not moved since the failed call, so a failure must not start a new 300-second
    // wait.
    store->refreshIfDue();
    EXPECT_EQ(service->calls.size(), 1u) << "due again right after a failure";
}

TEST_F(SettingsStoreLoadTests, installingAProfileUpdatesTheCacheLanguageAndHooks)
{
    std::vector<UserSettings> changed;
    std::vector<ShortcutSet> proposed;
    store->onSettingsChanged = [&](const UserSettings& settings) { changed.push_back(settings); };
    store->onApplyShortcuts = [&](const ShortcutSet& set) { proposed.push_back(set); };
    ShortcutSet shortcuts = ShortcutSet::defaults();
    // Two custom shortcuts are set, but the profile below lists only t-kept. Installing it must
    // propose a set without t-gone.
    shortcuts.custom["t-gone"] = KeyChord {{Modifier::rightControl}, 30, std::nullopt};
    shortcuts.custom["t-kept"] = KeyChord {{Modifier::rightControl}, 31, std::nullopt};
    store->setShortcuts(shortcuts);

    ProfileView view = profileAt(1);
    view.settings.uiLanguage = "AR";
    view.settings.autoApplyTransform = std::nullopt;
    CustomTransform kept;
    kept.id = "t-kept";
    view.transforms = {kept};
    // The profile has no transform to apply automatically, so the old cached value has to be
    // removed and not just left unwritten.
    defaults->set(CachedSettings::autoApplyTransformKey, "old");
    store->load();
    service->answer(view);

    EXPECT_EQ(store->lang(), Lang::en) << "only exactly \"ar\" is Arabic";
    EXPECT_FALSE(defaults->contains(CachedSettings::autoApplyTransformKey));
    EXPECT_EQ(CachedSettings(defaults).customTransformIds(), std::vector<std::string> {"t-kept"});
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_FALSE(proposed[0].custom.contains("t-gone"));
    EXPECT_TRUE(proposed[0].custom.contains("t-kept"));
    ASSERT_EQ(changed.size(), 1u) << "the first profile always changes the settings";

    store->load();
    // Only the revision changes here. The settings hook compares the settings themselves, so it
    // stays silent until revision 3 brings another language.
    view.revision = 2;
    service->answer(view);
    EXPECT_EQ(changed.size(), 1u) << "identical settings";
    view.revision = 3;
    view.settings.uiLanguage = "ar";
    store->load();
    service->answer(view);
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(store->lang(), Lang::ar);
}

TEST_F(SettingsStoreLoadTests, aTransformListThatDidNotReadPrunesNothing)
{
    std::vector<ShortcutSet> proposed;
    store->onApplyShortcuts = [&](const ShortcutSet& set) { proposed.push_back(set); };
    ShortcutSet shortcuts = ShortcutSet::defaults();
    shortcuts.custom["t-1"] = KeyChord {{Modifier::rightControl}, 30, std::nullopt};
    store->setShortcuts(shortcuts);
    CachedSettings(defaults).setCustomTransformIds({"t-1"});

    ProfileView view = profileAt(1);
    // The profile's transform list is empty because it could not be read, not because the
    // transforms were deleted. Treating it as complete would drop the t-1 shortcut and its cached
    // id.
    view.transformsIncomplete = true;
    store->load();
    service->answer(view);
    EXPECT_TRUE(proposed.empty());
    EXPECT_EQ(CachedSettings(defaults).customTransformIds(), std::vector<std::string> {"t-1"});
}

TEST_F(SettingsStoreLoadTests, signingOutClosesOnlyTheIdleDeleteSheetAndForgetsTheAccount)
{
    signIn();
    loadProfile(1);
    store->noteAccount(AccountInfo {"u-1", "a@example.com", "Ada", std::nullopt});
    store->setSheet(AddDictionarySheet {});
    // The waiting style change belongs to the account that signs out. It has to leave both the
    // store and the defaults, or it could be applied to the next account.
    CachedSettings(defaults).setPendingStyle(StyleChange {{{"work", "formal"}}, {}, std::nullopt});
    store->didSignOut();
    EXPECT_TRUE(store->sheet());
    EXPECT_FALSE(store->profile());
    EXPECT_FALSE(store->accountUserId());
    EXPECT_TRUE(store->pendingStyle().isEmpty());
    EXPECT_FALSE(defaults->contains(CachedSettings::stylePendingKey));

    // The same sign-out left the dictionary sheet open above. The delete sheet closes because it
    // concerns the account that has gone.
    store->setSheet(DeleteAccountSheet {});
    store->didSignOut();
    EXPECT_FALSE(store->sheet());
}

TEST_F(SettingsStoreLoadTests, anAccountAnswerFromAnEarlierSessionIsDropped)
{
    signIn();
    std::vector<std::string> known;
    store->onKnownAccountChanged = [&](const std::string& id) { known.push_back(id); };
    store->reloadAccount();
    store->reloadAccount();
    ASSERT_EQ(service->accountCalls.size(), 1u) << "one account request at a time";
    store->didSignOut();
    // The store is signed in again before the old answer arrives, so checking the signed-in flag
    // would not be enough. The answer must be matched to the session that asked.
    store->setSignedIn(true);
    service->accountCalls.front()(AccountInfo {"u-old", "old@example.com", std::nullopt, std::nullopt});
    service->accountCalls.pop_front();
    EXPECT_FALSE(store->fetchedAccount());

    // The dropped answer must also have freed the limit of one request at a time, or this call
    // would send nothing. The hook then hears of u-new alone.
    store->reloadAccount();
    ASSERT_EQ(service->accountCalls.size(), 1u);
    service->accountCalls.front()(AccountInfo {"u-new", "new@example.com", std::nullopt, std::nullopt});
    EXPECT_EQ(store->accountUserId(), "u-new");
    EXPECT_THAT(known, ElementsAre("u-new"));
}

} // namespace
} // namespace zorvi::test
