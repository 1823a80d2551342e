/*
 * Exercises the share sheet as a hosted widget: which cards the strip shows and at what size, how
 * clicks, drags, arrows and keys move the selection, and how the sheet mirrors in Arabic. The
 * fixture builds a ShareRequest, hands it to a ShareCarousel and hosts that widget, so a test acts
 * on the widget and reads the result from the shared request or from the cards' looks. Work that
 * the request wants done later is queued in a vector instead of on a timer, and a test runs it by
 * hand.
 */
#include "Insights/InsightsModel.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Status/ToastView.h"
#include "Kit/Text/TextLabel.h"
#include "SettingsStore/ShareRequest.h"
#include "Share/ShareCardView.h"
#include "Share/ShareCarousel.h"
#include "Share/ShareDots.h"
#include "Share/ShareStripView.h"
#include "ShareCards/ShareDeck.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Speed, streak and voice are all filled in so that the deck has several cards to move between. A
// milestone adds to them: the first test counts five dots with one.
ShareDeck carouselDeck(std::optional<Milestone> milestone, bool arabic = false)
{
    InsightsModel model;
    model.wpm = 140;
    model.streak = 9;
    VoiceProfile voice;
    voice.archetype = "The Narrator";
    model.voice = VoiceReady {voice};
    return ShareDeck::make(model, 5000, std::nullopt, arabic, "2025-05", milestone);
}

// Members are destroyed in reverse order of declaration, so the host goes first, while the queue
// and the request it was opened with still exist.
class ShareCarouselTests : public testing::Test {
protected:
    // The language goes to both the request and the theme, which have to agree. A second call in
    // one test would replace the request and the host, so references from the first call must not
    // be used after it.
    ShareCarousel& open(
        ShareDeck deck, ShareCardTag start, Lang lang = Lang::en, Appearance appearance = Appearance::light)
    {
        // The scheduler drops the delay and only queues the work, so nothing expires until a test
        // calls the entry in pending.
        request = std::make_shared<ShareRequest>(
            std::move(deck), start, lang,
            [this](Seconds, std::function<void()> work) { pending.push_back(std::move(work)); },
            [] { return std::string("toast"); });
        auto* carousel = new ShareCarousel(request);
        host = std::make_unique<test::KitHost>(carousel, ThemeContext {.appearance = appearance, .lang = lang});
        return *carousel;
    }

    // Side lengths in strip order; the large one shows where the selected card stands among the
    // visible ones.
    std::vector<double> sides(ShareCarousel& carousel) const
    {
        std::vector<double> shown;
        for (const ShareCardView* card : carousel.strip()->cards())
            shown.push_back(card->look().side);
        return shown;
    }

    std::shared_ptr<ShareRequest> request;
    std::vector<std::function<void()>> pending;
    std::unique_ptr<test::KitHost> host;
};

TEST_F(ShareCarouselTests, TheStripShowsFourCardsAroundTheSelectedOne)
{
    ShareCarousel& carousel = open(carouselDeck(Milestone {MilestoneKind::words, 10000}), ShareCardTag::voiceProfile);
    EXPECT_EQ(carousel.title()->text(), QStringLiteral("Share your milestone"));
    // Positions count from zero. The last of five cards is selected, so the strip shows 1 to 4 and
    // card 0 is out of view.
    EXPECT_EQ(carousel.strip()->positions(), (std::vector {1, 2, 3, 4}));
    EXPECT_EQ(sides(carousel), (std::vector<double> {105, 105, 105, 260}));
    EXPECT_TRUE(carousel.strip()->cards().back()->look().selected);
    EXPECT_EQ(carousel.dots()->count(), 5);
    EXPECT_EQ(carousel.dots()->selected(), 4);
    EXPECT_TRUE(carousel.previousButton()->isEnabled());
    EXPECT_FALSE(carousel.nextButton()->isEnabled());
    EXPECT_EQ(carousel.width(), ShareCarousel::sheetWidth);

    // The selection goes from 4 to 3 but the strip does not scroll: it still starts at 1, so card
    // 3 is the third one shown and takes the 260 side.
    carousel.previousButton()->click();
    EXPECT_EQ(request->index(), 3);
    EXPECT_EQ(sides(carousel), (std::vector<double> {105, 105, 260, 105}));
    EXPECT_TRUE(carousel.nextButton()->isEnabled());
}

TEST_F(ShareCarouselTests, TapsAndDragsOnTheStripMoveTheSelection)
{
    ShareCarousel& carousel = open(carouselDeck(std::nullopt), ShareCardTag::monthWords);
    EXPECT_EQ(carousel.title()->text(), QStringLiteral("Share your month"));
    ShareStripView* strip = carousel.strip();
    ShareCardView* third = strip->cards().at(2);
    // The click is sent to the strip itself at the card's centre, so it is the strip that has to
    // work out which card was hit.
    QTest::mouseClick(strip, Qt::LeftButton, {}, third->geometry().center());
    EXPECT_EQ(request->index(), 2);

    const QPoint middle = strip->rect().center();
    QTest::mousePress(strip, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, middle + QPoint(-60, 5));
    EXPECT_EQ(request->index(), 3) << "a left drag brings the next card";
    // Dragging right by 30 would bring back card 2 if it counted, so an unchanged index of 3 shows
    // that the drag was ignored.
    QTest::mousePress(strip, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, middle + QPoint(30, 0));
    EXPECT_EQ(request->index(), 3) << "too short";
}

TEST_F(ShareCarouselTests, ArabicRunsRightToLeft)
{
    ShareCarousel& carousel = open(carouselDeck(std::nullopt, true), ShareCardTag::timeSaved, Lang::ar);
    EXPECT_EQ(carousel.title()->text(), QStringLiteral("شارك شهرك"));
    const std::vector<ShareCardView*>& cards = carousel.strip()->cards();
    ASSERT_EQ(cards.size(), 4U);
    EXPECT_GT(cards[0]->x(), cards[1]->x()) << "the first card sits at the right";
    // The x of a widget is relative to its own parent, so both arrows are mapped to the sheet
    // before they are compared.
    EXPECT_GT(carousel.previousButton()->mapTo(&carousel, QPoint()).x(),
        carousel.nextButton()->mapTo(&carousel, QPoint()).x());
    EXPECT_EQ(carousel.previousButton()->accessibleName(), QStringLiteral("البطاقة السابقة"));
}

TEST_F(ShareCarouselTests, OneCardDisablesBothArrowsAndAMessageAppearsOverTheSheet)
{
    InsightsModel model;
    // A default model with 3 words leaves a single card: there is nowhere to move, but there is
    // still something to copy.
    ShareCarousel& carousel = open(ShareDeck::make(model, 3, std::nullopt, false, "2025-05"), ShareCardTag::streak);
    EXPECT_FALSE(carousel.previousButton()->isEnabled());
    EXPECT_FALSE(carousel.nextButton()->isEnabled());
    EXPECT_TRUE(carousel.copyButton()->isEnabled());
    EXPECT_EQ(carousel.toastView(), nullptr);

    // Showing a message does two things: the toast appears at once, and one piece of work that
    // takes it away is queued.
    request->show(K::shareImageCopied, true);
    ASSERT_NE(carousel.toastView(), nullptr);
    // The toast lies over the sheet, so clicks have to pass through it to whatever is below.
    EXPECT_TRUE(carousel.toastView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Below the pager dots, above the buttons.
    const QRect box = carousel.toastView()->geometry() - carousel.toastView()->shadowMargins();
    // The shadow margins are taken off first, so only the visible box has to keep clear of the
    // dots and buttons.
    EXPECT_GT(box.top(), carousel.dots()->mapTo(&carousel, QPoint(0, carousel.dots()->height())).y());
    EXPECT_LT(box.bottom(), carousel.copyButton()->mapTo(&carousel, QPoint()).y());
    ASSERT_EQ(pending.size(), 1U);
    pending.front()();
    EXPECT_EQ(carousel.toastView(), nullptr);
}

// A message already up when the sheet opens is measured in the sheet's
// language: the Arabic one was cut mid-word, measured in the English face.
TEST_F(ShareCarouselTests, AMessageShownBeforeTheSheetOpensFitsItsWords)
{
    // Built by hand because open() creates the request and the sheet together, and here the
    // message must be up before the sheet exists.
    request = std::make_shared<ShareRequest>(
        carouselDeck(std::nullopt, true), ShareCardTag::timeSaved, Lang::ar,
        [this](Seconds, std::function<void()> work) { pending.push_back(std::move(work)); },
        [] { return std::string("toast"); });
    request->show(K::shareImageCopied, true);
    auto* carousel = new ShareCarousel(request);
    host = std::make_unique<test::KitHost>(carousel, ThemeContext {.lang = Lang::ar});
    // Lets queued layout and style events run, so the sizes below are the settled ones.
    QApplication::processEvents();
    ASSERT_NE(carousel->toastView(), nullptr);
    const auto labels = carousel->toastView()->findChildren<TextLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    // A label narrower than its size hint would cut its text.
    for (const TextLabel* label : labels)
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_EQ(carousel->toastView()->size(), carousel->toastView()->sizeHint());
}

TEST_F(ShareCarouselTests, WithoutACardTheButtonsAreDisabled)
{
    ShareCarousel& carousel = open(ShareDeck {}, ShareCardTag::monthWords);
    // The list names the common base class so that buttons of different classes can share one
    // loop.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {
             carousel.copyButton(), carousel.saveButton(), carousel.xButton(), carousel.linkedInButton()})
        EXPECT_FALSE(button->isEnabled());
}

TEST_F(ShareCarouselTests, TheCloseButtonAsksToClose)
{
    ShareCarousel& carousel = open(carouselDeck(std::nullopt), ShareCardTag::monthWords);
    QSignalSpy closing(&carousel, &ShareCarousel::closeRequested);
    carousel.closeButton()->click();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(carousel.closeButton()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(carousel.closeButton()->size(), QSize(24, 24)) << "the whole tap area";
    EXPECT_EQ(carousel.previousButton()->size(), QSize(26, 26));
}

TEST_F(ShareCarouselTests, KeysMoveInTheReadingDirectionAndEscapeCloses)
{
    ShareCarousel& carousel = open(carouselDeck(std::nullopt, true), ShareCardTag::timeSaved, Lang::ar);
    // Qt fires keyboard shortcuts only in the active window, so the host is made active before any
    // key is sent.
    host->root().activateWindow();
    QApplication::setActiveWindow(&host->root());
    QSignalSpy closing(&carousel, &ShareCarousel::closeRequested);
    QTest::keyClick(&carousel, Qt::Key_Right);
    EXPECT_EQ(request->index(), 0) << "Right selects the previous card in Arabic";
    // Left moves forward in Arabic: two presses from card 0 reach card 2.
    QTest::keyClick(&carousel, Qt::Key_Left);
    QTest::keyClick(&carousel, Qt::Key_Left);
    EXPECT_EQ(request->index(), 2);
    QTest::keyClick(&carousel, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(ShareCarouselTests, CardsFollowTheWindowsAppearance)
{
    ShareCarousel& carousel = open(carouselDeck(std::nullopt), ShareCardTag::monthWords, Lang::en, Appearance::dark);
    EXPECT_TRUE(carousel.strip()->cards().front()->look().dark);
    // The appearance changes under a sheet that is already open, so the existing sheet has to
    // restyle its cards. The cards are fetched again afterwards instead of keeping the earlier
    // pointer.
    host->root().setAppearance(Appearance::light);
    QApplication::processEvents();
    EXPECT_FALSE(carousel.strip()->cards().front()->look().dark);
}

} // namespace
} // namespace zorvi::app
