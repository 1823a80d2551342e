#include "Profile/AccountDeletion.h"
#include "Adapters/Service/DataExportAdapter.h"
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Adapters/Service/SupportAdapter.h"
#include "DataExport/DataExportFlow.h"
#include "SupportMessages/SupportSheet.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::StandInServer;
using zorvi::test::waitUntil;

namespace {

// The account's endpoints through the real REST client and the stand-in service.
class AccountEndpointsTest : public testing::Test {
protected:
    static ProfileClientOptions options()
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("2.0.1-beta+5"); };
        options.timeZone = [] { return std::string("UTC"); };
        return options;
    }

    // The one failure that the deletion flow is expected to retry; the message tells a first
    // answer from a second.
    static QJsonObject closeFailed(const QString& message)
    {
        return {{QStringLiteral("status"), 502}, {QStringLiteral("code"), QStringLiteral("account_delete_failed")},
            {QStringLiteral("message"), message}};
    }

    // Runs one whole deletion and returns how it ended. The pause before a retry is counted and
    // resumed at once. The callbacks refer to the local adapter and outcome, so the wait must
    // finish before the function returns; on a timeout the result is empty and the caller's
    // comparison fails.
    std::optional<AccountDeletion::Outcome> deleteAccount()
    {
        std::optional<AccountDeletion::Outcome> outcome;
        ProfileServiceAdapter adapter(client);
        AccountDeletion::run([&](std::function<void(std::exception_ptr)> done) { adapter.deleteAccount(done); },
            [this](std::function<void()> resume) {
                ++pauses;
                resume();
            },
            [&](AccountDeletion::Outcome ended) { outcome = ended; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    int deletions() { return server.get(QStringLiteral("/test/account"))[QStringLiteral("deleted")].toInt(); }

    StandInServer server;
    QNetworkAccessManager network;
    // Built from `server` and `network`, so it must be declared after both; it is also released
    // before them.
    std::shared_ptr<ProfileClient> client {
        ProfileClient::forLocalServer(server.port(), server.token(), &network, options())};
    int pauses {0};
};

TEST_F(AccountEndpointsTest, AccountDeletionRetriesOnceAfterTheCouldNotCloseAnswer)
{
    ASSERT_TRUE(server.isRunning());
    // One queued failure is used up by the first attempt, so the retry succeeds.
    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("deleteFailures"), QJsonArray {closeFailed(QStringLiteral("Try again."))}}});
    EXPECT_EQ(deleteAccount(), AccountDeletion::Outcome {AccountDeletion::Deleted {}});
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(deletions(), 1);

    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("deleteFailures"),
            QJsonArray {closeFailed(QStringLiteral("first")), closeFailed(QStringLiteral("second"))}}});
    // Two queued failures use up the attempt and its only retry, and the message reported is that
    // of the last answer.
    EXPECT_EQ(deleteAccount(), (AccountDeletion::Outcome {AccountDeletion::Failed {true, "second"}}));

    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("deleteFailures"),
            QJsonArray {
                QJsonObject {{QStringLiteral("status"), 500}, {QStringLiteral("code"), QStringLiteral("x")}}}}});
    // A plain 500 with another code ends the deletion at once, without a pause or a message.
    EXPECT_EQ(deleteAccount(), (AccountDeletion::Outcome {AccountDeletion::Failed {false, std::nullopt}}));
    // The count runs over all three deletions: one pause, one pause, then none. The deletions stay
    // at 1, from the first run.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(deletions(), 1);
}

TEST_F(AccountEndpointsTest, ASupportMessageReachesTheServiceWithTheVersion)
{
    SupportAdapter adapter(client);
    SupportSheet sheet(SupportEntry::shareFeedback, adapter);
    sheet.setText("  Works well.\n");
    sheet.send();
    // Waits for any phase but Sending, so a failed send ends the wait too and shows up in the next
    // check instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return !std::holds_alternative<SupportSheet::Sending>(sheet.phase()); }));
    EXPECT_EQ(sheet.phase(), SupportSheet::Phase {SupportSheet::Sent {}});

    const QJsonArray received = server.get(QStringLiteral("/test/account"))[QStringLiteral("support")].toArray();
    ASSERT_EQ(received.size(), 1);
    // Comparing whole objects also rules out extra fields. The text arrives without its
    // surrounding blanks and line break, and the version is the one given in options().
    EXPECT_EQ(received[0].toObject(),
        (QJsonObject {{QStringLiteral("kind"), QStringLiteral("feedback")},
            {QStringLiteral("message"), QStringLiteral("Works well.")},
            {QStringLiteral("appVersion"), QStringLiteral("2.0.1-beta+5")}}));
}

TEST_F(AccountEndpointsTest, TheExportFlowRequestsAndPollsTheService)
{
    DataExportAdapter adapter(client);
    // Scheduled work is collected here and its delay ignored, so the test decides when a poll
    // happens.
    std::vector<std::function<void()>> timers;
    DataExportFlow flow(
        adapter, systemNow(), [&](Seconds, std::function<void()> work) { timers.push_back(std::move(work)); });
    int requested = 0;
    flow.setOnRequested([&] { ++requested; });
    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("export"), QJsonObject {{QStringLiteral("status"), QStringLiteral("failed")}}}});
    flow.panelOpened();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<ExportFailed>(flow.state()); }));
    // A failed export is a final state, so opening the panel must not schedule a poll.
    EXPECT_TRUE(timers.empty());
    flow.request();
    ASSERT_TRUE(waitUntil([&] { return requested == 1; }));
    EXPECT_EQ(flow.state(), DataExportState {ExportBuilding {}});
    // While the export is being built, exactly one poll is waiting.
    ASSERT_EQ(timers.size(), 1U);

    // The server must report "ready" before the timer is fired, as the poll reads the status at
    // that point. The expiry lies far ahead because the flow uses the system clock.
    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("export"),
            QJsonObject {{QStringLiteral("status"), QStringLiteral("ready")},
                {QStringLiteral("expiresAt"), QStringLiteral("2200-01-01T00:00:00Z")}}}});
    timers.front()();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<ExportReady>(flow.state()); }));
    // Opening the panel and polling only read the status; just the explicit request counts.
    EXPECT_EQ(server.get(QStringLiteral("/test/account"))[QStringLiteral("exportRequests")].toInt(), 1);
}

} // namespace
