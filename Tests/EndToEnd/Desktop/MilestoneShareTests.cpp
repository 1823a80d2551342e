// A milestone reached by a dictation, on the real `zorvi` program with its
// built-in stand-in service: the service is set to grant a word milestone a
// few words away; one spoken dictation crosses it, the milestone card comes
// up at once (not at the next hourly reload), its Share button opens the
// share sheet in the main window, and "Copy image" puts the card on the
// clipboard as a PNG picture that another program can read.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AccessibleButton.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <chrono>

namespace zorvi::test {
namespace {

using Clock = std::chrono::system_clock;

// The log's lines that tell when the milestone card came up: "indicator: milestone: …".
bool milestoneShown(RunningZorvi& app)
{
    return app.logged("indicator: milestone:");
}

TEST(MilestoneShare, aDictationThatCrossesAMilestoneShowsItsCardAndItsPictureCanBeCopied)
{
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    RunningZorvi app;
    ASSERT_TRUE(app.ready()) << app.output();
    // The start fetches the figures once, on a loaded machine after the program
    // is ready: the count begins after that fetch.
    ASSERT_TRUE(waitUntil(
        [&] { return app.get(QStringLiteral("/test/insights"))[QStringLiteral("fetches")].toInt() >= 1; }, 30000))
        << "the start fetched no figures; " << app.output();
    app.post(QStringLiteral("/test/reset"), {});
    app.post(QStringLiteral("/test/record"), {});
    // Five words short of a thousand; the dictation's answer has twelve.
    const QJsonObject set = app.post(QStringLiteral("/test/insights"),
        {{QStringLiteral("lifetimeWords"), 995},
            {QStringLiteral("milestones"),
                QJsonArray {QJsonObject {
                    {QStringLiteral("kind"), QStringLiteral("words")}, {QStringLiteral("value"), 1000}}}}});
    ASSERT_EQ(set[QStringLiteral("lifetimeWords")].toInt(), 995);
    app.post(QStringLiteral("/test/answers"),
        {{QStringLiteral("answers"),
            QJsonArray {QStringLiteral("One two three four five six seven eight nine ten eleven twelve.")}}});
    ASSERT_FALSE(milestoneShown(app)) << "nothing was reached before the dictation";
    // Away from the insights page the figures are fetched at most once a
    // minute, and the start fetched them once: the dictation comes after that minute.
    const int fetchedAtStart = app.get(QStringLiteral("/test/insights"))[QStringLiteral("fetches")].toInt();
    waitUntil([] { return false; }, 61000);

    TargetField field(TargetField::Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    waitUntil([] { return false; }, 300);
    hands.press(KeyCode::rightAlt);
    waitUntil([] { return false; }, 1200);
    hands.release(KeyCode::rightAlt);

    std::optional<RunningZorvi::TimePoint> answeredAt;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& dictation : app.dictations())
            if (dictation.answeredAt)
                answeredAt = dictation.answeredAt;
        return answeredAt.has_value();
    })) << app.output();
    ASSERT_TRUE(field.waitForText("One two three four five six seven eight nine ten eleven twelve."));

    // Event-driven: the delivery itself asks for the figures and claims the
    // milestone (the next hourly reload would be an hour away); the card
    // comes up once the result chips have made way for it.
    ASSERT_TRUE(waitUntil([&] { return milestoneShown(app); }, 30000))
        << QJsonDocument(app.get(QStringLiteral("/test/insights"))).toJson().toStdString() << app.output();
    const QJsonObject insights = app.get(QStringLiteral("/test/insights"));
    EXPECT_EQ(insights[QStringLiteral("fetches")].toInt(), fetchedAtStart + 1) << "one fetch, after the dictation";
    EXPECT_EQ(insights[QStringLiteral("claimed")].toArray(), (QJsonArray {QStringLiteral("words:1000")}))
        << "the milestone was claimed once";
    const double claimedAt = insights[QStringLiteral("claimedAt")].toArray().first().toDouble();
    const double claimDelay
        = claimedAt / 1000.0 - std::chrono::duration<double>(answeredAt->time_since_epoch()).count();
    EXPECT_LT(claimDelay, 10.0) << "the claim came " << claimDelay << " s after the answer";

    // The waits below bound only what never comes: the sheet opens with the
    // press, but the main window's first showing and each walk through the
    // accessible tree (a call to the program per element) take seconds under
    // the sanitizers, and above ten on a loaded machine.
    ASSERT_TRUE(waitUntil([&] { return AccessibleButton::showing(app.processId(), QStringLiteral("Share")); }))
        << "the card's Share button is not on screen: " << AccessibleButton::describe(app.processId()).toStdString();
    ASSERT_TRUE(AccessibleButton::press(app.processId(), QStringLiteral("Share")));
    ASSERT_TRUE(waitUntil([&] { return AccessibleButton::showing(app.processId(), QStringLiteral("Copy image")); }))
        << "the share sheet did not open: " << AccessibleButton::describe(app.processId()).toStdString();
    ASSERT_TRUE(AccessibleButton::press(app.processId(), QStringLiteral("Copy image")));

    std::string targets;
    const auto offersPng = [&] {
        targets = OtherClient::readClipboard(QStringLiteral("TARGETS"));
        return targets.find("image/png") != std::string::npos;
    };
    EXPECT_TRUE(waitUntil(offersPng)) << "clipboard targets: " << targets;
    const std::string png = OtherClient::readClipboard(QStringLiteral("image/png"));
    ASSERT_GE(png.size(), 8U);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace
} // namespace zorvi::test
