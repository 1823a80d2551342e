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

TEST(PermissionAnswers, AKeyPressReadsTheLastAnswersAndTheTickAsksAgainOnceTheyAged)
{
    auto probe = std::make_shared<CountingProbe>();
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    PermissionAnswers answers(probe, [&] { return clock; });

    EXPECT_TRUE(answers.granted(Permission::microphone));
    EXPECT_FALSE(answers.granted(Permission::accessibility));
    EXPECT_EQ(probe->asks, 2) << "each asked once, the first time it is needed";

    probe->grantedNow = {Permission::microphone, Permission::accessibility};
    clock += std::chrono::seconds(4);
    answers.refreshIfStale();
    EXPECT_FALSE(answers.granted(Permission::accessibility)) << "still the answer of four seconds ago";
    EXPECT_EQ(probe->asks, 2);

    clock += std::chrono::seconds(1);
    answers.refreshIfStale();
    EXPECT_EQ(probe->asks, 4) << "both asked again, nothing else";
    EXPECT_TRUE(answers.granted(Permission::accessibility));
    EXPECT_FALSE(answers.granted(Permission::inputMonitoring));
    EXPECT_EQ(probe->asks, 5);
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
