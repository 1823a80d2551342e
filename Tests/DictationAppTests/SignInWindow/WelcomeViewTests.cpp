/*
 * Checks the view alone, without the sign-in flow behind it: a test sets a step on the model,
 * looks at the widgets the view shows for it, and compares the events sent by clicks and keys.
 * Nothing answers those events, so the view stays on its step until the test sets another. Widgets
 * are fetched from the view after each step, as the set of buttons and spinners differs between
 * steps. The layout test renders the view to an image and measures where its text has ink.
 */
#include "Kit/Controls/PlainButton.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Text/TextLabel.h"
#include "Models/WelcomeModel.h"
#include "SignInWindow/TermsLine.h"
#include "SignInWindow/WelcomeView.h"
#include "Text/BidiText.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace zorvi::app {
namespace {

class WelcomeViewTest : public testing::Test {
protected:
    // The host's view takes a pointer to model, so model must be declared before host: it is then
    // built first and destroyed last.
    explicit WelcomeViewTest(Lang lang = Lang::en)
        : host(new WelcomeView(&model, lang), ThemeContext {.appearance = Appearance::light, .lang = lang})
    {
        // Animation is off so that what a test sees does not depend on when it looks.
        model.setAnimate(false);
        QObject::connect(
            &welcome(), &WelcomeView::eventSent, [this](const WelcomeEvent& event) { sent.push_back(event); });
    }

    // The cast is valid because the constructor gives the host a WelcomeView.
    WelcomeView& welcome() { return static_cast<WelcomeView&>(host.view()); }
    void step(WelcomeStep next)
    {
        model.setStep(std::move(next));
        // Runs pending events before returning, so updates the view has queued are done when the
        // test looks at its widgets.
        QApplication::processEvents();
    }
    // Reads the accessible names in button order, so a comparison covers the order of the methods
    // as well as their wording.
    std::vector<QString> methodTitles()
    {
        std::vector<QString> titles;
        for (const PlainButton* button : welcome().methodButtons())
            titles.push_back(button->accessibleName());
        return titles;
    }

    WelcomeModel model;
    test::KitHost host;
    std::vector<WelcomeEvent> sent;
};

TEST_F(WelcomeViewTest, EachMethodIsAButtonThatChoosesIt)
{
    EXPECT_EQ(methodTitles(),
        (std::vector<QString> {QStringLiteral("Continue with Google"), QStringLiteral("Continue with Apple"),
            QStringLiteral("Continue with email")}));
    // The clicks follow the order of the buttons, which fixes the order of the events expected
    // below. All three can be clicked in turn because no event changes the step here.
    for (PlainButton* button : welcome().methodButtons())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sent,
        (std::vector<WelcomeEvent> {{WelcomeEvent::Choose {SignInMethod::google}},
            {WelcomeEvent::Choose {SignInMethod::apple}}, {WelcomeEvent::Choose {SignInMethod::email}}}));
    EXPECT_TRUE(welcome().spinners().isEmpty()) << "nothing turns on the method choice";
    EXPECT_EQ(welcome().offlineNotice(), nullptr);

    // The environment's own methods; none leaves the rest of the screen in place.
    model.setMethods({SignInMethod::email});
    QApplication::processEvents();
    EXPECT_EQ(methodTitles(), (std::vector<QString> {QStringLiteral("Continue with email")}));
    // An empty list must remove only the buttons; the terms line is checked to show that the rest
    // is still built.
    model.setMethods({});
    QApplication::processEvents();
    EXPECT_TRUE(welcome().methodButtons().isEmpty());
    EXPECT_NE(welcome().terms(), nullptr);
}

TEST_F(WelcomeViewTest, WhileAMethodIsCheckedOnlyItsButtonSpinsAndNoButtonTakesClicks)
{
    step(WelcomeStep::loading(SignInMethod::email));
    const QList<PlainButton*>& buttons = welcome().methodButtons();
    // Must be an assertion that stops the test, since the buttons are indexed up to 2 below.
    ASSERT_EQ(buttons.size(), 3);
    const QList<RingSpinner*> spinners = welcome().spinners();
    ASSERT_EQ(spinners.size(), 1);
    EXPECT_TRUE(buttons[2]->isAncestorOf(spinners.front())) << "the e-mail button shows the spinner";
    EXPECT_EQ(spinners.front()->look().size, 16);
    EXPECT_FALSE(spinners.front()->ticking()) << "still renderings do not animate";
    EXPECT_DOUBLE_EQ(buttons[2]->shownOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(buttons[0]->shownOpacity(), 0.4);
    EXPECT_DOUBLE_EQ(buttons[1]->shownOpacity(), 0.4);
    // The button with the spinner is clicked too: it keeps full opacity but must be as deaf to
    // clicks as the dimmed ones.
    for (PlainButton* button : buttons)
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
}

TEST_F(WelcomeViewTest, OfflineShowsTheNoticeWhoseRetryWaitsForARunningCheck)
{
    step(WelcomeStep::offline(false));
    ASSERT_NE(welcome().offlineNotice(), nullptr);
    ASSERT_NE(welcome().retryButton(), nullptr);
    EXPECT_TRUE(welcome().spinners().isEmpty());
    QTest::mouseClick(welcome().retryButton(), Qt::LeftButton);
    // The methods still take clicks under the notice.
    QTest::mouseClick(welcome().methodButtons().front(), Qt::LeftButton);
    EXPECT_EQ(
        sent, (std::vector<WelcomeEvent> {{WelcomeEvent::Retry {}}, {WelcomeEvent::Choose {SignInMethod::google}}}));

    // The earlier clicks are cleared, so the list holds only what is sent while the retry's own
    // check runs, and that must be nothing.
    sent.clear();
    step(WelcomeStep::offline(true));
    EXPECT_DOUBLE_EQ(welcome().retryButton()->shownOpacity(), 0.5);
    QTest::mouseClick(welcome().retryButton(), Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
}

TEST_F(WelcomeViewTest, WaitingSpinsAndOffersTheAgainAndCancelButtonsAndEscape)
{
    step(WelcomeStep::waiting());
    ASSERT_EQ(welcome().spinners().size(), 1);
    EXPECT_EQ(welcome().spinners().front()->look().size, 30);
    EXPECT_TRUE(welcome().methodButtons().isEmpty());
    QTest::mouseClick(welcome().reopenButton(), Qt::LeftButton);
    QTest::mouseClick(welcome().cancelButton(), Qt::LeftButton);
    QTest::keyClick(&welcome(), Qt::Key_Escape);
    // Return means nothing here.
    QTest::keyClick(&welcome(), Qt::Key_Return);
    // Two Cancel events are expected, one from the button and one from Escape. A third would mean
    // that Return sends something too.
    EXPECT_EQ(sent,
        (std::vector<WelcomeEvent> {{WelcomeEvent::Reopen {}}, {WelcomeEvent::Cancel {}}, {WelcomeEvent::Cancel {}}}));
}

TEST_F(WelcomeViewTest, SignedInNamesTheAddressInBoldAndContinuesOnReturn)
{
    step(WelcomeStep::signedIn("sara@example.com"));
    EXPECT_TRUE(welcome().spinners().isEmpty());
    ASSERT_NE(welcome().message(), nullptr);
    // The view wraps the address in direction isolates, so the expected text needs the same
    // invisible characters; the bare address would not compare equal.
    const QString address = QString::fromStdString(BidiText::isolate("sara@example.com"));
    EXPECT_EQ(welcome().message()->text(), QStringLiteral("You're signed in as ") + address);
    QTest::keyClick(&welcome(), Qt::Key_Escape);
    QTest::keyClick(&welcome(), Qt::Key_Return);
    QTest::mouseClick(welcome().continueButton(), Qt::LeftButton);
    // Three inputs give two events: Return and the button each continue, and Escape adds none.
    EXPECT_EQ(sent, (std::vector<WelcomeEvent> {{WelcomeEvent::Continue {}}, {WelcomeEvent::Continue {}}}));

    step(WelcomeStep::signedIn(std::nullopt));
    EXPECT_EQ(welcome().message()->text(), QStringLiteral("You're signed in"));
}

TEST_F(WelcomeViewTest, TheTermsLinksAreTheirAddressesAndTheRestIsPlainText)
{
    TermsLine* terms = welcome().terms();
    ASSERT_NE(terms, nullptr);
    QSignalSpy opened(&welcome(), &WelcomeView::linkActivated);
    // Find the two links by walking the line: each word of the text is one of three things.
    std::set<QString> found;
    bool plain = false;
    // Samples the line at half its height every 2 pixels. One link is hit many times, and the set
    // keeps its address once.
    for (int x = 0; x < terms->width(); x += 2) {
        const auto link = terms->linkAt(QPointF(x, terms->height() / 2.0));
        if (link)
            found.insert(link->toString());
        else
            plain = true;
    }
    EXPECT_EQ(found,
        (std::set<QString> {QStringLiteral("https://zorvi.app/terms"), QStringLiteral("https://zorvi.app/privacy")}));
    EXPECT_TRUE(plain);
    // Walks in from the right edge, so the first hit is the last link of the left-to-right line,
    // the privacy one. The break keeps it to one click, as the signal is counted below.
    for (int x = terms->width() - 1; x > 0; --x) {
        if (terms->linkAt(QPointF(x, terms->height() / 2.0))) {
            QTest::mouseClick(terms, Qt::LeftButton, {}, QPoint(x, terms->height() / 2));
            break;
        }
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().toUrl(), QUrl(QStringLiteral("https://zorvi.app/privacy")));
}

// The rows of a widget's area in an image of the view that hold ink of
// another colour than the window's.
std::pair<int, int> welcomeInkRows(const QImage& image, const QWidget& root, const QWidget& widget)
{
    // Clipped to the image so that no pixel is read outside it. If nothing of the widget lies
    // inside, the loops do not run.
    const QRect area = QRect(widget.mapTo(&root, QPoint(0, 0)), widget.size()).intersected(image.rect());
    // The background is sampled near the bottom left corner, so that spot must stay free of ink
    // for the comparison to mean anything.
    const QRgb background = image.pixel(2, image.height() - 2);
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                // Only the first inked row sets first, while each inked row moves last. Ink in
                // rows 40 to 52 gives {40, 52}; a widget without ink gives {-1, -1}.
                first = first < 0 ? y : first;
                last = y;
                // One inked pixel settles the row, so the rest of it is skipped.
                break;
            }
        }
    }
    return {first, last};
}

// The terms and the privacy line under the buttons stay apart and inside the
// window, also under the offline notice and with Arabic's taller lines.
TEST(WelcomeViewLayout, TheTermsAndThePrivacyLineKeepAGapInsideTheWindow)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const WelcomeStep& shown : {WelcomeStep {WelcomeStep::Welcome {}}, WelcomeStep::offline(false)}) {
            WelcomeModel model;
            model.setAnimate(false);
            // The step is set before the view exists, so the view is built with it and no events
            // need to be run in between.
            model.setStep(shown);
            test::KitHost host(
                new WelcomeView(&model, lang), ThemeContext {.appearance = Appearance::light, .lang = lang});
            auto& view = static_cast<WelcomeView&>(host.view());
            ASSERT_NE(view.terms(), nullptr);
            ASSERT_NE(view.privacyLine(), nullptr);
            const QImage image = host.image();
            const auto [termsTop, termsBottom] = welcomeInkRows(image, host.root(), *view.terms());
            const auto [privacyTop, privacyBottom] = welcomeInkRows(image, host.root(), *view.privacyLine());
            const std::string where = std::string(lang == Lang::ar ? "ar" : "en")
                + (view.offlineNotice() != nullptr ? " offline" : " welcome");
            // A top of -1 means no ink was found. The gap below would then be computed from rows
            // that do not exist, so the test stops here.
            ASSERT_GE(termsTop, 0) << where;
            ASSERT_GE(privacyTop, 0) << where;
            // Measured from ink to ink, not between widget edges: a last terms row of 500 and a
            // first privacy row of 510 give 10 and pass, while 505 gives 5 and fails.
            EXPECT_GE(privacyTop - termsBottom, 8) << where << ": the lines touch";
            // The limit is 16 pixels above the view's lower edge, mapped to the root because the
            // ink rows are counted there. A view 560 high at the root's top allows ink down to row
            // 544.
            EXPECT_LE(privacyBottom, view.mapTo(&host.root(), QPoint(0, view.height() - 16)).y())
                << where << ": the privacy line reaches the window's edge";
        }
    }
}

class ArabicWelcomeViewTest : public WelcomeViewTest {
protected:
    // Only the language differs, so the fixture's helpers work unchanged on the mirrored view.
    ArabicWelcomeViewTest()
        : WelcomeViewTest(Lang::ar)
    { }
};

TEST_F(ArabicWelcomeViewTest, TheScreenMirrorsButTheSpinnerKeepsItsDirection)
{
    step(WelcomeStep::loading(SignInMethod::google));
    EXPECT_EQ(welcome().layoutDirection(), Qt::RightToLeft);
    ASSERT_EQ(welcome().spinners().size(), 1);
    EXPECT_EQ(welcome().spinners().front()->layoutDirection(), Qt::LeftToRight);
    // The Google button's spinner sits on its leading (right) side, before the title.
    PlainButton* google = welcome().methodButtons().front();
    // Both positions are mapped into the button, as x values from different parents cannot be
    // compared. Leading is right in Arabic, so the spinner must have the larger x.
    const QPoint spinner = welcome().spinners().front()->mapTo(google, QPoint(0, 0));
    const auto* title = google->findChild<TextLabel*>();
    EXPECT_GT(spinner.x(), title->mapTo(google, QPoint(0, 0)).x());
}

} // namespace
} // namespace zorvi::app
