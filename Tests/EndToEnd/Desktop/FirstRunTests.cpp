// A first run of the real program on a private desktop, with no trace of an
// earlier install: the wizard comes up by itself, its microphone check hears
// the speech played into the virtual microphone, the spoken practice sentence
// goes through the real engine and the stand-in service into the wizard's chat
// mock-up, and the wizard's end opens the main window at the home page.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AppTree.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Shortcuts/KeyCode.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

void settleFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

// Presses the wizard's Continue once the step titled `title` shows.
bool continueFrom(const AppTree& tree, const std::string& title)
{
    if (!tree.find(title, 60000))
        return false;
    const auto button = tree.find("Continue", 60000);
    return button && button->act("Press");
}

TEST(FirstRunOnDesktop, TheWizardHearsThePracticeSentenceAndEndsOnTheHomePage)
{
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    const std::string transcript = "Okay, I will pick you up at eight.";
    const Speech::Playing speech;
    RunningZorvi app(RunningZorvi::Start::firstRun);
    ASSERT_TRUE(app.ready()) << app.output();
    app.post(QStringLiteral("/test/answers"),
        {{QStringLiteral("answers"), QJsonArray {QString::fromStdString(transcript)}}});
    const AppTree tree(app.processId());

    // Everything this desktop offers is granted: the wizard starts at the microphone check.
    ASSERT_TRUE(tree.find("Test your microphone", 60000)) << app.output();
    ASSERT_TRUE(tree.find("Sounds good", 60000)) << "the check did not hear the speech; " << app.output();
    ASSERT_TRUE(continueFrom(tree, "Test your microphone"));
    ASSERT_TRUE(continueFrom(tree, "Your keys")) << app.output();

    ASSERT_TRUE(tree.find("Hold Right Alt and say", 60000)) << app.output();
    settleFor(500);
    hands.press(KeyCode::rightAlt);
    settleFor(1200);
    hands.release(KeyCode::rightAlt);
    ASSERT_TRUE(tree.find(transcript, 60000)) << "the practice text did not reach the wizard; " << app.output();

    // On to the end: the remaining steps each lead on with Continue.
    ASSERT_TRUE(continueFrom(tree, "Practice"));
    for (int step = 0; step < 4 && !app.logged("window: main window requested"); ++step) {
        const auto button = tree.find("Continue", 60000);
        if (button)
            button->act("Press");
        settleFor(700);
    }
    ASSERT_TRUE(waitUntil([&] { return app.logged("window: main window requested"); })) << app.output();
    EXPECT_TRUE(tree.find("Search your dictations", 60000)) << "the main window's home page";
    EXPECT_TRUE(app.terminate()) << app.output();
    EXPECT_EQ(RunningZorvi::preference("onboarding.step"), "done");
}

} // namespace
} // namespace zorvi::test
