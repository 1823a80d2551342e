#include "Settings/PermissionAnswers.h"

#include "Settings/PermissionProbePort.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvi {
namespace {

// A probe that counts how often the desktop was asked.
class CountingProbe final : public PermissionProbePort {
public:
    bool granted(Permission permission) const override
    {
        ++asks;
        return grantedNow.contains(permission);
    }

    bool followsTheDesktop(Permission permission) const override { return followed.contains(permission); }
    bool fieldsReadable() const override { return true; }
    bool allowFieldReading() override { return true; }

    std::set<Permission> grantedNow {Permission::microphone};
    // The answers kept current by the desktop's own events.
    std::set<Permission> followed {};
    mutable int asks {0};
};

TEST(PermissionAnswers, AKeyPressReadsTheLastGrantAndTheTickAsksAgainOnceItAged)
{
    auto probe = std::make_shared<CountingProbe>();
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    PermissionAnswers answers(probe, [&] { return clock; });

    EXPECT_TRUE(answers.granted(Permission::microphone));
    EXPECT_TRUE(answers.granted(Permission::microphone));
    EXPECT_EQ(probe->asks, 1) << "a grant is kept";

    probe->grantedNow = {};
    clock += std::chrono::seconds(4);
    answers.refreshIfStale();
    EXPECT_TRUE(answers.granted(Permission::microphone)) << "still the answer of four seconds ago";
    EXPECT_EQ(probe->asks, 1);

    clock += std::chrono::seconds(1);
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 2);
    EXPECT_FALSE(answers.granted(Permission::microphone));
}

// A refusal is never taken from memory: the permission granted a moment ago counts at once.
TEST(PermissionAnswers, ARefusalIsAskedAgainAtEveryPress)
{
    auto probe = std::make_shared<CountingProbe>();
    PermissionAnswers answers(probe, [] { return fromUnixSeconds(1'700'000'000); });
    EXPECT_FALSE(answers.granted(Permission::accessibility));
    probe->grantedNow.insert(Permission::accessibility);
    EXPECT_TRUE(answers.granted(Permission::accessibility));
    EXPECT_EQ(probe->asks, 2);
    EXPECT_TRUE(answers.granted(Permission::accessibility));
    EXPECT_EQ(probe->asks, 2);
}

// An answer the desktop's events keep current is asked at every need, so a
// permission taken away counts at the next press, and nothing is kept to be
// asked again at rest; a kept answer beside it still is.
TEST(PermissionAnswers, AnAnswerThatFollowsTheDesktopIsAskedAtEveryNeedAndNeverKept)
{
    auto probe = std::make_shared<CountingProbe>();
    probe->grantedNow = {Permission::microphone, Permission::inputMonitoring};
    probe->followed = {Permission::microphone};
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    PermissionAnswers answers(probe, [&] { return clock; });

    EXPECT_TRUE(answers.granted(Permission::microphone));
    EXPECT_FALSE(answers.keepsAnswers());
    probe->grantedNow.erase(Permission::microphone);
    EXPECT_FALSE(answers.granted(Permission::microphone)) << "taken away a moment ago";
    EXPECT_EQ(probe->asks, 2);
    clock += std::chrono::seconds(5);
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 2) << "nothing kept, nothing asked again";

    EXPECT_TRUE(answers.granted(Permission::inputMonitoring));
    EXPECT_TRUE(answers.keepsAnswers());
    clock += std::chrono::seconds(5);
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 4) << "the kept answer alone is asked again";
}

TEST(PermissionAnswers, NothingIsAskedBeforeTheFirstNeed)
{
    auto probe = std::make_shared<CountingProbe>();
    PermissionAnswers answers(probe, [] { return fromUnixSeconds(1'700'000'000); });
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 0);
}

} // namespace
} // namespace zorvi
