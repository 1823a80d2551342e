/*
 * Drives the sign-in window through its flow: events go in by send or by clicks, and the tests
 * read the resulting step, the recorded steps and the number of closes. The outside world is a set
 * of callbacks in window.operations, which a test replaces before the event that needs them. Time
 * comes from a clock the fixture owns, so expiry is tested without long waits. A choice leads to a
 * connection check, a reachable answer to the sign-in page, and an opened page to a wait bounded
 * by the expiry.
 */
#include "AppTestSupport/EventLoop.h"
#include "Kit/Controls/PlainButton.h"
#include "Models/WelcomeModel.h"
#include "SignInWindow/SignInWindow.h"
#include "SignInWindow/WelcomeView.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using std::chrono::seconds;

class SignInWindowTest : public testing::Test {
protected:
    // The callbacks write to steps and closes, which are declared after window but already exist
    // when the constructor's body runs.
    SignInWindowTest()
    {
        window.operations.onStepChanged = [this](const WelcomeStep& step) { steps.push_back(step); };
        window.operations.onClosed = [this] { ++closes; };
    }

    void choose(SignInMethod method) { window.send({WelcomeEvent::Choose {method}}); }
    const WelcomeStep& step() const { return window.flow().step; }

    // The window's clock lambda reads this member at each call, so a test moves time by assigning
    // to it.
    TimePoint now {TimePoint {} + seconds(1'000'000)};
    SignInWindow window {[this] { return now; }};
    std::vector<WelcomeStep> steps;
    int closes {0};
};

TEST_F(SignInWindowTest, ShownTwiceItIsOneWindowThatKeepsItsStepAndPlace)
{
    window.show(Lang::en);
    QWidget* first = window.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(first->size(), QSize(520, 560));
    // The window is moved off its first place, since a second centring could not be told from no
    // centring if it still stood in the middle.
    first->move(first->pos() + QPoint(30, 20));
    const QPoint moved = first->pos();
    window.send({WelcomeEvent::SignedIn {"sara@example.com"}});
    WelcomeView* view = window.view();

    // The second show changes the language, which replaces the view but not the window. A view
    // pointer taken earlier must not be used after this, only compared.
    window.show(Lang::ar);
    EXPECT_EQ(window.window(), first);
    EXPECT_EQ(first->pos(), moved) << "centred only when made";
    EXPECT_NE(window.view(), view) << "a new view in the new language";
    EXPECT_EQ(window.view()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(step(), WelcomeStep::signedIn("sara@example.com"));
    EXPECT_EQ(window.model().step(), step());
}

TEST_F(SignInWindowTest, WithNothingWiredAMethodEndsOfflineAndAReachableAnswerBackAtTheChoice)
{
    choose(SignInMethod::google);
    EXPECT_EQ(step(), WelcomeStep::offline(false)) << "the default check answers at once: unreachable";
    // Every event tells the step, also the nested answer.
    EXPECT_EQ(
        steps, (std::vector<WelcomeStep> {WelcomeStep::loading(SignInMethod::google), WelcomeStep::offline(false)}));

    // This check never answers, so the step stays at loading until the test sends
    // ConnectionChecked itself with the flow's current checkId.
    window.operations.checkConnection = [](std::function<void(bool)>) {};
    choose(SignInMethod::email);
    EXPECT_EQ(step(), WelcomeStep::loading(SignInMethod::email));
    // The page cannot open by default: failed at once, within the same send.
    window.send({WelcomeEvent::ConnectionChecked {window.flow().checkId, true}});
    EXPECT_EQ(step(), WelcomeStep::welcome());
}

TEST_F(SignInWindowTest, AReachableProviderOpensThePageAndWaitsUntilTheSignInExpires)
{
    std::function<void(bool)> answer;
    int pages = 0;
    window.operations.checkConnection = [&](std::function<void(bool)> completion) { answer = std::move(completion); };
    window.operations.openNewSignInPage = [&] {
        ++pages;
        return true;
    };
    // The lambda below captures expires by reference, so each later assignment is what the window
    // reads at its next question.
    std::optional<TimePoint> expires = now + seconds(600);
    window.operations.signInExpiresAt = [&] { return expires; };

    choose(SignInMethod::email);
    ASSERT_TRUE(answer);
    answer(true);
    EXPECT_EQ(step(), WelcomeStep::waiting());
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(window.watchingExpiry());

    // Reopened with a new sign-in: the watch follows the later expiry.
    expires = now + seconds(1200);
    // The clock now stands at the first expiry, 1,000,600 seconds, while the new one is 1,001,200.
    // A watch still tied to the old value would have no time left; the new one has 600 seconds.
    now += seconds(600);
    window.send({WelcomeEvent::Reopen {}});
    EXPECT_TRUE(window.watchingExpiry());

    // Already past: a timer of no time ends the wait when it fires, not before.
    expires = now - seconds(1);
    window.send({WelcomeEvent::Reopen {}});
    EXPECT_EQ(step(), WelcomeStep::waiting());
    // The timer needs the event loop to fire, so the step can change only while waitUntil runs.
    ASSERT_TRUE(test::waitUntil([&] { return step() == WelcomeStep::welcome(); }, 2000));
    EXPECT_FALSE(window.watchingExpiry());
}

TEST_F(SignInWindowTest, NoPendingSignInEndsTheWaitAtOnceAndALateTimerChangesNothing)
{
    // The completion is called inside the check itself, so the answer, the page and the end of the
    // wait all happen before choose returns.
    window.operations.checkConnection = [](std::function<void(bool)> completion) { completion(true); };
    window.operations.openNewSignInPage = [] { return true; };
    choose(SignInMethod::google);
    EXPECT_EQ(step(), WelcomeStep::welcome()) << "no expiry: the wait ends within the same send";

    // An expiry equal to now leaves no time, yet it differs from having no expiry: the step is
    // still waiting when choose returns.
    std::optional<TimePoint> expires = now;
    window.operations.signInExpiresAt = [&] { return expires; };
    choose(SignInMethod::google);
    EXPECT_EQ(step(), WelcomeStep::waiting());
    // The sign-in completes before the timer fires: the timer then does nothing.
    window.send({WelcomeEvent::SignedIn {std::nullopt}});
    // Gives the timer the chance to fire before the step is checked; without it the test would
    // pass even if a late timer did harm.
    test::settle(100);
    EXPECT_EQ(step(), WelcomeStep::signedIn(std::nullopt));
}

TEST_F(SignInWindowTest, ContinueClosesTheWindowWhichIsBackAtTheChoiceAndTold)
{
    window.show(Lang::en);
    window.showSignedIn("sara@example.com");
    EXPECT_EQ(step(), WelcomeStep::signedIn("sara@example.com"));
    // A real click covers the whole path from the button through the view's event to the closing
    // of the window.
    QTest::mouseClick(window.view()->continueButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(step(), WelcomeStep::welcome());
    EXPECT_EQ(window.model().step(), WelcomeStep::welcome());
    EXPECT_FALSE(window.watchingExpiry());

    // Hidden, a sign-in is not shown here: the application says it another way.
    window.showSignedIn("sara@example.com");
    EXPECT_EQ(step(), WelcomeStep::welcome());
}

TEST_F(SignInWindowTest, ClosingWhileWaitingKeepsTheBrowserSignInAndAnOldAnswerStaysStale)
{
    std::vector<std::function<void(bool)>> answers;
    int cancels = 0;
    // Each completion is kept in order, so the test can answer the first check after a second one
    // has started.
    window.operations.checkConnection = [&](std::function<void(bool)> completion) { answers.push_back(completion); };
    window.operations.openNewSignInPage = [] { return true; };
    window.operations.signInExpiresAt = [&] { return std::optional<TimePoint>(now + seconds(600)); };
    window.operations.cancelSignIn = [&] { ++cancels; };

    window.show(Lang::en);
    choose(SignInMethod::email);
    window.window()->close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(step(), WelcomeStep::welcome());
    // The answer to the check of the closed window arrives after it opened again.
    window.show(Lang::en);
    // The answer is true, so a window that took it for a current check would open the page and go
    // to waiting.
    answers.front()(true);
    EXPECT_EQ(step(), WelcomeStep::welcome());

    choose(SignInMethod::email);
    answers.back()(true);
    EXPECT_EQ(step(), WelcomeStep::waiting());
    window.window()->close();
    // The user may still finish in the browser: only the cancel button gives it up.
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(step(), WelcomeStep::welcome());
    EXPECT_FALSE(window.watchingExpiry());
}

} // namespace
} // namespace zorvi::app
