/*
 * Hosts an insights page over a model built for the test, then checks which widgets it shows and
 * what clicks and pointer moves change in the core: the open share deck, the chosen tab and the
 * hovered kind. A test fills an InsightsModel and passes it to show(), which sets the sample
 * before the page is built on it. Later changes go through insights() or through mouse events sent
 * to the widgets. The page rebuilds when the event loop turns, so settle() must run before its
 * widgets are read again.
 */
#include "InsightsPage/InsightsPageModel.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/PageKit/PageTabRow.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/FilledTag.h"
#include "MainPages/Insights/InsightsPage.h"
#include "MainPages/Insights/KindsChart.h"
#include "MainPages/Insights/UsageCards.h"
#include "MainPages/Insights/VoiceTab.h"
#include "Models/InsightsPageObject.h"
#include "SettingsStore/ShareRequest.h"
#include "ShareCards/ShareCardTag.h"
#include "Windows/WindowsTestSupport.h"

#include <QMouseEvent>

namespace zorvi::app {
namespace {

// The tests compare card tags and layouts, not these strings, so what matters is that a profile is
// present.
const VoiceProfile sampleProfile {"The night owl", "“Okay, that’s it”", "CPC", "Tuesdays, 10 in the morning"};

// Tests keep the host from show() in a local, so it is destroyed before pageModel, the object the
// page was built on.
class InsightsPageTests : public test::WindowsFixture {
protected:
    InsightsPageModel& insights() { return core().insights(); }

    std::unique_ptr<test::KitHost> show(InsightsModel sample)
    {
        insights().setSample(std::move(sample));
        pageModel = std::make_unique<InsightsPageObject>(*object);
        page = new InsightsPage(*pageModel);
        return std::make_unique<test::KitHost>(page, ThemeContext {}, QSize(900, 900));
    }

    // The page builds itself again after the event loop turns.
    void settle() { QApplication::processEvents(); }

    std::unique_ptr<InsightsPageObject> pageModel;
    InsightsPage* page {nullptr};
};

// The base the tests vary: they add a profile, month words, a longer streak or kinds, so a share
// button that appears comes from what was added.
InsightsModel nothingToShare()
{
    InsightsModel model;
    model.voice = VoiceLocked {100, 2000};
    model.streak = 1;
    return model;
}

TEST_F(InsightsPageTests, withNothingToShareTheHeaderHasNoShareButton)
{
    const auto shown = show(nothingToShare());
    EXPECT_TRUE(page->pageTemplate()->buttons().isEmpty());

    // A profile that only stands as the previous one of an update is not shared either.
    InsightsModel update = nothingToShare();
    update.voice = VoiceNeedsRefresh {sampleProfile};
    insights().setSample(update);
    insights().setTab(1);
    settle();
    EXPECT_TRUE(page->pageTemplate()->buttons().isEmpty());
}

TEST_F(InsightsPageTests, aReadyProfileAloneIsSharedFromTheHeaderOnItsOwnCard)
{
    InsightsModel model = nothingToShare();
    model.voice = VoiceReady {sampleProfile};
    const auto shown = show(model);
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(page->pageTemplate()->buttons().size(), 1);
    page->pageTemplate()->buttons().front()->click();
    ASSERT_NE(core().share(), nullptr);
    ASSERT_EQ(core().share()->deck().cards.size(), 1U);
    EXPECT_EQ(core().share()->deck().cards[0].kind.tag(), ShareCardTag::voiceProfile);
    EXPECT_EQ(core().share()->index(), 0);
}

TEST_F(InsightsPageTests, theVoiceTabsShareOpensOnTheProfileEvenAfterOtherCards)
{
    InsightsModel model = nothingToShare();
    model.voice = VoiceReady {sampleProfile};
    // The month's words and a longer streak put other cards in the deck. With the profile as the
    // sole card, index 0 would point at it whatever the button asked for.
    model.thisMonth = 1500;
    model.streak = 4;
    const auto shown = show(model);
    insights().setTab(1);
    settle();
    ASSERT_NE(page->voiceTab(), nullptr);
    ASSERT_NE(page->voiceTab()->shareButton(), nullptr);
    page->voiceTab()->shareButton()->click();
    ASSERT_NE(core().share(), nullptr);
    const ShareDeck& deck = core().share()->deck();
    ASSERT_GT(deck.cards.size(), 1U);
    // The card is found through the share's own index, so the check holds wherever the profile
    // stands in the deck.
    EXPECT_EQ(deck.cards[static_cast<std::size_t>(core().share()->index())].kind.tag(), ShareCardTag::voiceProfile);

    // The header's button starts at the month's words.
    core().closeShare();
    page->pageTemplate()->buttons().front()->click();
    // The share is asked for again because the deck reference above was taken from the one just
    // closed.
    EXPECT_EQ(core().share()->deck().cards[static_cast<std::size_t>(core().share()->index())].kind.tag(),
        ShareCardTag::monthWords);
}

TEST_F(InsightsPageTests, aTabPressChangesOnlyTheTabAndTheModelKeepsIt)
{
    const auto shown = show(nothingToShare());
    // Taken before the press, so an equal value afterwards shows that switching tabs left the data
    // as it was.
    const std::int64_t revision = insights().revision();
    ASSERT_NE(page->usageCards(), nullptr);
    PageTabRow* tabs = page->pageTemplate()->tabRow();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center().toPoint());
    settle();
    EXPECT_EQ(insights().tab(), 1);
    EXPECT_EQ(insights().revision(), revision) << "nothing is reloaded";
    ASSERT_NE(page->voiceTab(), nullptr);
    EXPECT_EQ(page->voiceTab()->layout(), VoiceCard::Layout::locked);
}

TEST_F(InsightsPageTests, hoveringAKindHighlightsItsRowWithoutBuildingThePageAgain)
{
    InsightsModel model = nothingToShare();
    model.kinds = {
        KindRow {.kind = InsightsKind::personal, .weighted = 9, .level = UseLevel::power, .fraction = 1},
        KindRow {.kind = InsightsKind::work, .weighted = 2, .level = UseLevel::moderate, .fraction = 0.3},
    };
    const auto shown = show(model);
    UsageCards* cards = page->usageCards();
    KindsChart* chart = cards->kindsChart();
    // Bars follow the order of model.kinds, so index 1 is work.
    const QPointF overWork = chart->barRect(1).center();
    // No button is held, which makes this a hover and not a drag.
    QMouseEvent move(
        QEvent::MouseMove, overWork, chart->mapToGlobal(overWork), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    settle();
    EXPECT_EQ(insights().hoveredKind(), InsightsKind::work);
    // The same pointer after settle() means the cards were not replaced while the highlight moved.
    EXPECT_EQ(page->usageCards(), cards) << "only the chart follows the pointer";
    EXPECT_TRUE(chart->rows()[1].hovered);
    ASSERT_NE(chart->tooltip(), nullptr);
    EXPECT_TRUE(chart->tooltip()->isVisible());

    // Straight from the work bar to the personal title: personal stays hovered.
    const QPointF overPersonal = chart->titleRect(0).center();
    QMouseEvent next(
        QEvent::MouseMove, overPersonal, chart->mapToGlobal(overPersonal), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &next);
    // No settle() is needed here, since the hovered kind is read from the model and not from a
    // rebuilt widget.
    EXPECT_EQ(insights().hoveredKind(), InsightsKind::personal);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_EQ(insights().hoveredKind(), std::nullopt);
}

TEST_F(InsightsPageTests, aPlaceholderRecordHighlightsNoRowEvenUnderThePointer)
{
    InsightsModel model = nothingToShare();
    model.placeholder = true;
    model.kinds = {KindRow {.kind = InsightsKind::work, .weighted = 2, .level = UseLevel::moderate, .fraction = 0.3}};
    const auto shown = show(model);
    // The kind is set on the model directly, so the row stays plain because of the placeholder and
    // not because a pointer event was missed.
    insights().setHoveredKind(InsightsKind::work);
    settle();
    EXPECT_FALSE(page->usageCards()->kindsChart()->rows()[0].hovered);
    EXPECT_EQ(page->usageCards()->totalLabel(), nullptr) << "grey bars stand for the total";
}

} // namespace
} // namespace zorvi::app
