// The styles page of the real `zorvi` program on a private desktop, reached
// as an assistive tool reaches it: a tone chosen and an application moved on
// the page are stored on the stand-in service and shown again after a restart.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AppTree.h"
#include "Desktop/RunningZorvi.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

QJsonObject storedSettings(const RunningZorvi& app)
{
    return app.get(QStringLiteral("/v1/profile")).value(QStringLiteral("settings")).toObject();
}

// Opens the main window on the styles page's tab of that title.
void openStylesTab(const AppTree& tree, const std::string& tab)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    const auto styles = tree.find("Style", 15000, "push button");
    ASSERT_TRUE(styles) << "the sidebar's Style row";
    ASSERT_TRUE(styles->act("Press"));
    const auto tabButton = tree.find(tab, 10000, "push button");
    ASSERT_TRUE(tabButton) << tab;
    ASSERT_TRUE(tabButton->act("Press"));
}

class StylesPageOnDesktop : public ::testing::Test { };

TEST_F(StylesPageOnDesktop, AToneAndAMovedApplicationAreStoredAndShownAgainAfterARestart)
{
    {
        RunningZorvi app;
        ASSERT_TRUE(app.ready()) << app.output();
        const AppTree tree(app.processId());
        openStylesTab(tree, "Work messages");
        if (HasFatalFailure())
            return;
        const auto excited = tree.find("Excited!", 10000);
        ASSERT_TRUE(excited) << "the work tab's tone cards; " << app.output();
        ASSERT_TRUE(excited->act("Press"));
        EXPECT_TRUE(waitUntil(
            [&] {
                return storedSettings(app).value(QStringLiteral("tones")).toObject().value(QStringLiteral("work"))
                    == QStringLiteral("excited");
            },
            10000))
            << app.output();

        // Slack, a work application of the catalogue, moves to e-mail through its menu.
        const auto slack = tree.find("Slack", 10000, "push button");
        ASSERT_TRUE(slack) << "the Slack chip";
        ASSERT_TRUE(slack->act("Press"));
        const auto toEmail = tree.find("Email", 10000, "menu item");
        ASSERT_TRUE(toEmail) << "the chip's Move to menu";
        ASSERT_TRUE(toEmail->act("Click"));
        EXPECT_TRUE(waitUntil(
            [&] {
                const QJsonObject overrides = storedSettings(app).value(QStringLiteral("categoryOverrides")).toObject();
                return overrides.value(QStringLiteral("app:com.slack.Slack")) == QStringLiteral("email");
            },
            10000))
            << app.output();
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    RunningZorvi again;
    ASSERT_TRUE(again.ready()) << again.output();
    const AppTree tree(again.processId());
    openStylesTab(tree, "Work messages");
    if (HasFatalFailure())
        return;
    // The page is built again when the profile arrives: each look finds the card anew.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto excited = tree.find("Excited!", 500);
            return excited && excited->checked();
        },
        15000))
        << "the stored tone is the chosen card; " << again.output();
    EXPECT_FALSE(tree.find("Slack", 1000, "push button")) << "Slack left the work tab";
    openStylesTab(tree, "Email");
    EXPECT_TRUE(tree.find("Slack", 5000, "push button")) << "and shows under e-mail";
    ASSERT_TRUE(again.terminate()) << again.output();
}

} // namespace
} // namespace zorvi::test
