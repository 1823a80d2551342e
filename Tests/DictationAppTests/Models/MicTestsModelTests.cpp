/*
 * Checks that MicTestsModel turns changes of a microphone test session into a revision number and
 * a signal. The session runs on an in-memory port that is fed samples by hand, so the whole path
 * runs without a device or an event loop.
 */
#include "Audio/MicDevice.h"
#include "Microphone/MicTestSession.h"
#include "Models/MicTestsModel.h"
#include "Twins/InMemoryMicTest.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(MicTestsModel, CountsEverySessionChangeAndNothingElse)
{
    auto port = std::make_shared<InMemoryMicTest>();
    const MicDevice usb {"usb", "USB"};
    auto session = std::make_shared<MicTestSession>(
        port, [&] { return std::optional(usb); }, systemNow());
    int signalled = 0;

    MicTestsModel observed(session);
    QObject::connect(&observed, &MicTestsModel::revisionChanged, [&](int revision) {
        ++signalled;
        // The n-th signal must carry revision n, so a skipped or repeated number fails here at
        // once.
        EXPECT_EQ(revision, signalled);
    });
    session->setVisible(true);
    port->deliver(std::vector<std::int16_t>(1600, 8000));
    port->deliver(std::vector<std::int16_t>(1600, 0));
    session->setVisible(false);
    EXPECT_GT(observed.revision(), 0);
    EXPECT_EQ(signalled, observed.revision());

    // Ranking, the other list and the drop target belong to the model, not to the session, so they
    // must leave the revision alone.
    const int before = observed.revision();
    observed.setRanking(true);
    observed.setShowOther(true);
    observed.setDropTarget(QString("USB"));
    EXPECT_EQ(observed.revision(), before);
}

TEST(MicTestsModel, ThePlaceholderNeverOpens)
{
    const auto model = MicTestsModel::silent();
    model->session().setVisible(true);
    EXPECT_TRUE(model->session().meterUnavailable());
    // Showing the silent session is still one change, the meter becoming unavailable.
    EXPECT_EQ(model->revision(), 1);
}

} // namespace
} // namespace zorvi::app
