// The styles page of the real `zorvi` program on a private desktop, reached
// as an assistive tool reaches it: a tone chosen on the page is stored on the
// stand-in service and shown again after a restart, beside the stand-in's
// catalogue of applications.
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

// Opens the main window on the styles page (its first tab, personal messages).
void openStyles(const AppTree& tree)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    const auto styles = tree.find("Style", 15000, "push button");
    ASSERT_TRUE(styles) << "the sidebar's Style row";
    ASSERT_TRUE(styles->act("Press"));
}

// A card can be chosen, so the bridge names its action Toggle; a plain button's is Press.
bool pressOrClick(const AppTree::Element& element)
{
    return element.act("Press") || element.act("Toggle");
}

// Whether the card of that tone is shown chosen; each look finds it anew, as
// the page is built again whenever what it shows changes.
bool shownChosen(const AppTree& tree, const std::string& tone)
{
    const auto card = tree.find(tone, 500);
    return card && card->checked();
}

class StylesPageOnDesktop : public ::testing::Test { };

TEST_F(StylesPageOnDesktop, AChosenToneIsStoredAndShownAgainAfterARestart)
{
    {
        RunningZorvi app;
        ASSERT_TRUE(app.ready()) << app.output();
        const AppTree tree(app.processId());
        openStyles(tree);
        if (HasFatalFailure())
            return;
        const auto veryCasual = tree.find("Very casual", 10000);
        ASSERT_TRUE(veryCasual) << "the personal tab's tone cards; " << app.output();
        ASSERT_TRUE(pressOrClick(*veryCasual));
        EXPECT_TRUE(waitUntil(
            [&] {
                return storedSettings(app).value(QStringLiteral("tones")).toObject().value(QStringLiteral("personal"))
                    == QStringLiteral("very_casual");
            },
            10000))
            << app.output();
        EXPECT_TRUE(waitUntil([&] { return shownChosen(tree, "Very casual"); }, 10000));
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    RunningZorvi again;
    ASSERT_TRUE(again.ready()) << again.output();
    const AppTree tree(again.processId());
    openStyles(tree);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitUntil([&] { return shownChosen(tree, "Very casual"); }, 15000))
        << "the stored tone is the chosen card; " << again.output();
    EXPECT_TRUE(tree.find("Chat", 5000, "push button")) << "the stand-in's chat application is on the personal tab";
    ASSERT_TRUE(again.terminate()) << again.output();
}

} // namespace
} // namespace zorvi::test
