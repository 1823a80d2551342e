/*
 * Checks how the data switches are settled from the profile, the cached value and the account's
 * features. A profile passed by pointer wins over the cache, which is consulted when the pointer
 * is null. The storage mode may stay unknown, whereas the two switches tied to features come out
 * false when the account has not been fetched.
 */
#include "Profile/DataSwitches.h"

#include "Settings/UserSettings.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(DataSwitches, TheStorageModeComesFromTheProfileElseTheCacheElseIsUnknown)
{
    UserSettings profile;
    profile.localStorage = "never";
    EXPECT_EQ(DataSwitches::localStorage(&profile, std::string("day")), LocalStorageMode::never);
    EXPECT_EQ(DataSwitches::localStorage(nullptr, std::string("day")), LocalStorageMode::day);
    // A cached text that names no known mode still gives store; the mode is unknown only when
    // there is no cached text at all.
    EXPECT_EQ(DataSwitches::localStorage(nullptr, std::string("something else")), LocalStorageMode::store);
    EXPECT_EQ(DataSwitches::localStorage(nullptr, std::nullopt), std::nullopt);
}

// A switch the account does not offer stays off whatever the settings say.
TEST(DataSwitches, CloudStorageAndContextNeedTheAccountsFeatures)
{
    UserSettings on;
    on.cloudStorage = true;
    on.contextAwareness = true;
    UserSettings off;
    off.cloudStorage = false;
    off.contextAwareness = false;
    const AccountFeatures all {true, true, true};
    const AccountFeatures none {false, false, false};

    struct Case {
        const char* name;
        std::optional<AccountFeatures> features;
        const UserSettings* profile;
        bool cached;
        bool expected;
    };
    // In the rows with a profile and the feature offered, the cached value is the opposite of the
    // profile's, so a result taken from the wrong source would show.
    const Case cases[] = {
        {"no fetched account", std::nullopt, &on, true, false},
        {"features lack it", none, &on, true, false},
        {"offered, profile on", all, &on, false, true},
        {"offered, profile off", all, &off, true, false},
        {"offered, no profile: the cache", all, nullptr, true, true},
        {"offered, no profile, cache off", all, nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSwitches::cloudStorage(c.features, c.profile, c.cached), c.expected) << c.name;
        EXPECT_EQ(DataSwitches::contextAwareness(c.features, c.profile, c.cached), c.expected) << c.name;
    }
    // With just the second feature offered, cloud storage is refused and context awareness
    // allowed, which shows that each switch reads its own feature.
    EXPECT_FALSE(DataSwitches::cloudStorage(AccountFeatures {false, true, false}, &on, true));
    EXPECT_TRUE(DataSwitches::contextAwareness(AccountFeatures {false, true, false}, &on, true));
}

} // namespace
} // namespace zorvi
