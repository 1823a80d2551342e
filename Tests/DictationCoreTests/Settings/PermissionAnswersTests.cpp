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

    bool fieldsReadable() const override { return true; }
    bool allowFieldReading() override { return true; }

    std::set<Permission> grantedNow {Permission::microphone};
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

TEST(PermissionAnswers, NothingIsAskedBeforeTheFirstNeed)
{
    auto probe = std::make_shared<CountingProbe>();
    PermissionAnswers answers(probe, [] { return fromUnixSeconds(1'700'000'000); });
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 0);
}

} // namespace
} // namespace zorvi
