#include "Adapters/Service/ProfileClient.h"
#include "AppTestSupport/AwaitTask.h"
#include "AppTestSupport/StandInServer.h"
#include "Output/CorrectionPair.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::awaitTask;
using zorvi::test::StandInServer;

namespace {

// The insights endpoints through the real REST client and the stand-in service.
class InsightsEndpointsTest : public testing::Test {
protected:
    // Fixed values for the device, version and time zone keep the requests the same on whatever
    // machine runs the tests.
    static ProfileClientOptions options()
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("2.0.1"); };
        options.timeZone = [] { return std::string("UTC"); };
        return options;
    }

    static QJsonObject milestoneAt(const char* kind, int value)
    {
        return {{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("value"), value}};
    }

    // The order of these members matters: the client's initializer reads the server's port and
    // token and takes the address of network, so both must be built before the client and
    // destroyed after it.
    StandInServer server;
    QNetworkAccessManager network;
    std::shared_ptr<ProfileClient> client {
        ProfileClient::forLocalServer(server.port(), server.token(), &network, options())};
};

TEST_F(InsightsEndpointsTest, AMilestoneIsReportedOnceReachedAndGrantedOnce)
{
    ASSERT_TRUE(server.isRunning());
    server.post(QStringLiteral("/test/insights"),
        {{QStringLiteral("lifetimeWords"), 990}, {QStringLiteral("streak"), 3},
            {QStringLiteral("milestones"), QJsonArray {milestoneAt("words", 1000)}}});
    InsightsResponse record = awaitTask(client->insights());
    EXPECT_EQ(record.lifetimeWords, 990);
    EXPECT_EQ(record.streak.current, 3);
    EXPECT_EQ(record.milestone, std::nullopt) << "not reached yet";

    // Only lifetimeWords is posted this time. The milestone at 1000 from the first post must still
    // be known to the server, since 1004 words now pass it.
    server.post(QStringLiteral("/test/insights"), {{QStringLiteral("lifetimeWords"), 1004}});
    record = awaitTask(client->insights());
    ASSERT_TRUE(record.milestone);
    EXPECT_EQ(*record.milestone, (Milestone {MilestoneKind::words, 1000}));

    // The claim gives an optional bool, so comparing with true or false also fails when the call
    // produced no answer at all.
    EXPECT_EQ(awaitTask(client->claimMilestone(*record.milestone)), true);
    EXPECT_EQ(awaitTask(client->claimMilestone(*record.milestone)), false) << "a milestone is granted once";
    EXPECT_EQ(awaitTask(client->insights()).milestone, std::nullopt) << "a granted milestone is no longer reported";
}

TEST_F(InsightsEndpointsTest, ACorrectionIsLearnedOnceAndCountedAsAFix)
{
    ASSERT_TRUE(server.isRunning());
    const std::vector<RecentItem> learned
        = awaitTask(client->sendCorrections({CorrectionPair {"zorvy", "Zorvi"}}, "org.example.Notes"));
    ASSERT_EQ(learned.size(), 1U);
    EXPECT_EQ(learned[0].from, "zorvy");
    EXPECT_EQ(learned[0].to, "Zorvi");
    // This pair differs from the first only in its capital Z, so the empty answer shows that case
    // does not make it a new word.
    EXPECT_TRUE(awaitTask(client->sendCorrections({CorrectionPair {"Zorvy", "Zorvi"}}, "org.example.Notes")).empty())
        << "the word is corrected already";

    const ProfileView profile = awaitTask(client->get());
    // A single replacement confirms that the second send stored no duplicate, and the fix count of
    // 1 below confirms that it was not counted either.
    ASSERT_EQ(profile.replacements.size(), 1U);
    EXPECT_EQ(profile.replacements[0].to, "Zorvi");
    const InsightsResponse record = awaitTask(client->insights());
    ASSERT_FALSE(record.fixes.empty());
    EXPECT_EQ(record.fixes[0].id, "wordsCorrected");
    EXPECT_EQ(record.fixes[0].count, 1);
}

} // namespace
