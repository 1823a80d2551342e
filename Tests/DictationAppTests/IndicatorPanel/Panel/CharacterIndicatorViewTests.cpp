/*
 * Drives CharacterIndicatorView through its model and checks the child widgets, geometry and
 * callbacks that result. A test sets state, frame, hover or menus on the model, lets the event
 * loop run so that a replaced layout is deleted, and then asks the view for its current parts.
 * Widgets fetched before such a change must be fetched again after it. Most tests keep the view
 * off screen in a host, where fades end at once; the fade test shows a real window instead. The
 * clock handed to model and view stands still, so elapsed times are known in advance.
 */
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"

#include "IndicatorPanel/Cards/CardButton.h"
#include "IndicatorPanel/Cards/NoticeCard.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Pills/ControlsCapsule.h"
#include "IndicatorPanel/Pills/ElapsedTime.h"
#include "IndicatorPanel/Pills/IndicatorIcon.h"
#include "IndicatorPanel/Pills/StyleButton.h"
#include "IndicatorPanel/Pills/WandPickerView.h"
#include "Kit/KitTestSupport.h"
#include "Models/IndicatorModelObject.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Midnight UTC on 14 October 2026. Model, view and listening start share it, which is why the
// timer reads 0:00.
TimePoint viewTestNow()
{
    return std::chrono::sys_days {std::chrono::year {2026} / 10 / 14};
}

// One indicator in a window tree of the given language, off screen.
struct IndicatorUnderTest {
    // The order of these members matters: the view is built on the object and the host on the
    // view. Destruction runs the other way, so the model is still there while the host goes.
    IndicatorModelObject object;
    CharacterIndicatorView* view;
    test::KitHost host;

    explicit IndicatorUnderTest(Lang lang = Lang::en)
        : object(CharacterFrames::shared(), [] { return viewTestNow(); })
        , view(new CharacterIndicatorView(object, [] { return viewTestNow(); }))
        , host(view, ThemeContext {.appearance = Appearance::dark, .lang = lang})
    {
        // The language is set twice, in the theme context for the widgets and here for the model,
        // and the two must agree.
        model().setLang(lang);
        model().setListeningSince(viewTestNow());
    }

    IndicatorModel& model() { return object.model(); }
    // Lets the old layout go (it is deleted once the event that replaced it is over).
    void settle()
    {
        // Without a running event loop, processEvents leaves deleteLater requests pending, so they
        // are delivered explicitly. Otherwise the old layout's widgets would linger beside the new
        // ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void listening(std::vector<float> wave = {0.2F, 0.4F, 0.6F, 0.4F, 0.2F})
    {
        // A copy of the current frame is changed and set back, so fields not named here keep their
        // values. The frame goes in before the state, so the listening layout finds a wave to
        // draw.
        IndicatorFrame frame = model().frame();
        frame.atRest = false;
        frame.opacity = 1;
        frame.wave = std::move(wave);
        model().setFrame(frame);
        model().setState(IndicatorState::listening());
        settle();
    }
};

TEST(CharacterIndicatorView, KeepsTheCharacterAtAFixedPlaceFromTheLeadingEdgeAndTheBottom)
{
    for (const bool waveRight : {true, false}) {
        IndicatorUnderTest test;
        test.model().setWaveRight(waveRight);
        test.model().setHovering(true);
        test.listening();
        const QSizeF size = test.view->size();
        const QPointF centre = test.view->characterCentre();
        // The leading edge is the left one when the wave is on the right, else the right one. In a
        // view 300 wide the centre would be at x 58 or at x 242.
        EXPECT_DOUBLE_EQ(waveRight ? centre.x() : size.width() - centre.x(), 58) << waveRight;
        EXPECT_DOUBLE_EQ(size.height() - centre.y(), 50) << waveRight;
        EXPECT_EQ(test.view->iconRect().size(), QSizeF(60, 35));
        // The controls stand on the wave's side.
        const QRectF controls = test.view->hotRects().back();
        // With hovering on, the controls are the last hot rectangle; without it the list would be
        // empty and back() invalid.
        EXPECT_EQ(controls.height(), 44);
        EXPECT_EQ(waveRight, controls.left() > centre.x()) << waveRight;
    }
}

TEST(CharacterIndicatorView, CardsGrowUpwardFromTheRow)
{
    IndicatorUnderTest test;
    // The text is far too long for one line at the fixed card width, so the card has to become
    // taller than the 44 of the control row.
    test.model().setState(IndicatorState::notice(Notice::server(std::string(400, 'w') + " end")));
    test.settle();
    ASSERT_NE(test.view->card(), nullptr);
    EXPECT_GT(test.view->card()->height(), 44);
    EXPECT_EQ(test.view->card()->width(), NoticeCard::cardWidth);
    // The distance is taken from the bottom, so it stays 50 however tall the card makes the view.
    EXPECT_DOUBLE_EQ(test.view->height() - test.view->characterCentre().y(), 50);
}

TEST(CharacterIndicatorView, ReportsTheHotAreasOfEachState)
{
    IndicatorUnderTest test;
    EXPECT_TRUE(test.view->hotRects().isEmpty()) << "the resting character has only its ellipse";
    EXPECT_FALSE(test.view->hoverRect().has_value());

    test.listening();
    EXPECT_TRUE(test.view->hotRects().isEmpty()) << "the wave takes no clicks";
    test.model().setHovering(true);
    test.settle();
    ASSERT_EQ(test.view->hotRects().size(), 1);
    // The hot rectangle is in the view's coordinates, so the capsule's own origin is mapped into
    // the view before comparing.
    EXPECT_EQ(test.view->hotRects().front(),
        QRectF(test.view->controls()->mapTo(test.view, QPoint()), QSizeF(test.view->controls()->size())));
    ASSERT_TRUE(test.view->hoverRect().has_value());
    EXPECT_EQ(test.view->hoverRect()->height(), 44);
    test.model().setHovering(false);
    test.settle();
    EXPECT_FALSE(test.view->hoverRect().has_value()) << "withdrawn, not kept";

    // The time-left card of a locked dictation takes no clicks and has no close button.
    test.model().setState(IndicatorState::listeningLockedWarning());
    test.settle();
    ASSERT_NE(test.view->card(), nullptr);
    EXPECT_EQ(test.view->hotRects().size(), 1) << "only the controls";
    // static_cast does not check the type at run time; it relies on this state's card being a
    // NoticeCard.
    EXPECT_EQ(static_cast<NoticeCard*>(test.view->card())->closeButton(), nullptr);

    // Chips: the style button; with the menu open, the popover first.
    test.model().setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    test.model().startChips();
    test.settle();
    EXPECT_EQ(test.view->hotRects().size(), 1);
    test.model().toggleStyleMenu();
    test.settle();
    ASSERT_NE(test.view->popover(), nullptr);
    EXPECT_EQ(test.view->hotRects().size(), 2);
    // The popover is first in the list, ahead of the style button, so front() is the menu.
    EXPECT_EQ(test.view->hotRects().front().top(), 28);

    // A notice card is hot; a small capsule is not.
    test.model().setState(IndicatorState::notice(NoticeKind::recoverCancelled));
    test.settle();
    EXPECT_EQ(test.view->hotRects().size(), 1);
    test.model().setState(IndicatorState::snippet("address"));
    test.settle();
    EXPECT_NE(test.view->smallCapsule(), nullptr);
    EXPECT_TRUE(test.view->hotRects().isEmpty());
}

TEST(CharacterIndicatorView, ShowsTheWaveOrTheDotsButNeverBoth)
{
    IndicatorUnderTest test;
    // Wave and dots are both set in this frame, which makes the choice visible: the wave wins, and
    // the dots come only once the wave is cleared.
    IndicatorFrame frame = test.model().frame();
    frame.wave = {0.1F, 0.1F, 0.1F, 0.1F, 0.1F};
    frame.dots = 1;
    test.model().setFrame(frame);
    test.model().setState(IndicatorState::processing());
    test.settle();
    EXPECT_NE(test.view->wave(), nullptr);
    EXPECT_EQ(test.view->dots(), nullptr);

    frame.wave.clear();
    test.model().setFrame(frame);
    test.settle();
    EXPECT_NE(test.view->dots(), nullptr);
    // The frame still carries dots = 1, so it is the state alone that keeps them away.
    test.model().setState(
        IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::asSpoken())));
    test.settle();
    EXPECT_EQ(test.view->dots(), nullptr) << "the chips show no dots";

    // A new frame of the same layout only repaints.
    test.listening();
    // The count is taken after listening() has settled, so only the next setFrame could raise it.
    // The new wave has five bars like the old one, and the same wave widget must take the new
    // heights.
    const int rebuilds = test.view->rebuilds();
    frame = test.model().frame();
    frame.wave = {0.5F, 0.8F, 1, 0.8F, 0.5F};
    test.model().setFrame(frame);
    EXPECT_EQ(test.view->rebuilds(), rebuilds);
    EXPECT_EQ(test.view->wave()->heights(), frame.wave);
}

TEST(CharacterIndicatorView, TheRestHintShowsOnlyForTheHoveredRestingCharacter)
{
    IndicatorUnderTest test;
    test.model().refreshRestHint();
    test.settle();
    ASSERT_NE(test.view->restHint(), nullptr);
    // The hint widget already exists at rest but stays hidden until the pointer is over the icon.
    EXPECT_FALSE(test.view->restHint()->isVisible());
    test.model().setOverIcon(true);
    EXPECT_TRUE(test.view->restHint()->isVisible());
    // Over-icon is still set here, so a drag hides the hint by itself.
    test.model().setDragging(true);
    EXPECT_FALSE(test.view->restHint()->isVisible());
    test.listening();
    // Leaving the resting state removes the hint from the layout instead of just hiding it.
    EXPECT_EQ(test.view->restHint(), nullptr);
    EXPECT_FALSE(test.view->fading()) << "off screen the fade ends at once";
}

TEST(CharacterIndicatorView, TheRestHighlightFadesOnScreenAndThenStops)
{
    // Built by hand because this test needs a shown window: the fade takes time only there.
    IndicatorModelObject object(CharacterFrames::shared(), [] { return viewTestNow(); });
    Themed root(ThemeContext {.appearance = Appearance::light, .lang = Lang::en});
    auto* view = new CharacterIndicatorView(object, [] { return viewTestNow(); });
    root.setContent(view);
    root.show();
    QApplication::processEvents();
    object.model().setOverIcon(true);
    // Read straight after the change, before the event loop can advance the fade.
    EXPECT_TRUE(view->fading());
    EXPECT_LT(view->restHighlight(), 1);
    // Real time, not the test clock. The fade has to fit into these 250 ms, in both directions, or
    // the checks after the wait fail.
    QTest::qWait(250);
    EXPECT_FALSE(view->fading()) << "nothing animates once the fade is over";
    EXPECT_DOUBLE_EQ(view->restHighlight(), 1);
    EXPECT_TRUE(view->restHint()->isVisible());
    object.model().setOverIcon(false);
    QTest::qWait(250);
    EXPECT_DOUBLE_EQ(view->restHighlight(), 0);
    EXPECT_FALSE(view->restHint()->isVisible());
}

TEST(CharacterIndicatorView, ControlsRunInTheLanguagesDirection)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        IndicatorUnderTest test(lang);
        test.model().setHovering(true);
        test.listening();
        auto* controls = static_cast<ControlsCapsule*>(test.view->controls());
        ASSERT_NE(controls, nullptr);
        const auto& items = controls->items();
        ASSERT_TRUE(items.contains(IndicatorControl::cancel));
        ASSERT_FALSE(items.contains(IndicatorControl::tone)) << "no tone text, no tone label";
        const int cancel = items.at(IndicatorControl::cancel)->x();
        const int wand = items.at(IndicatorControl::wand)->x();
        // In English cancel lies to the right of the wand, in Arabic to its left, so cancel < wand
        // holds for Arabic alone.
        EXPECT_EQ(lang == Lang::ar, cancel < wand) << "cancel at the trailing end";
    }
}

// In command mode the elapsed time stands at the capsule's end: it keeps
// clear of the round end there, in both directions.
TEST(CharacterIndicatorView, TheTimerKeepsClearOfTheCapsulesRoundEnd)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        IndicatorUnderTest test(lang);
        test.model().setHovering(true);
        test.model().setState(IndicatorState::command());
        test.settle();
        auto* controls = static_cast<ControlsCapsule*>(test.view->controls());
        ASSERT_NE(controls, nullptr);
        const QWidget* timer = controls->items().at(IndicatorControl::timer);
        // The gap is measured from the capsule's right end in Arabic and its left end in English.
        // QRect::right() is left + width - 1, hence the extra 1: a timer at x 150, 40 wide, in a
        // capsule of 200 gives 200 - 189 - 1 = 10.
        const int fromEnd = lang == Lang::ar ? controls->width() - timer->geometry().right() - 1 : timer->x();
        EXPECT_GE(fromEnd, ControlsCapsule::textEndInset) << (lang == Lang::ar ? "ar" : "en");
    }
}

TEST(CharacterIndicatorView, TheTimerTicksOnlyWhileShown)
{
    IndicatorUnderTest test;
    test.model().setHovering(true);
    test.listening();
    auto* timer = qobject_cast<ElapsedTime*>(
        static_cast<ControlsCapsule*>(test.view->controls())->items().at(IndicatorControl::timer));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->text(), "0:00");
    // More than one second passes, so a timer that fired just once would no longer be ticking. The
    // view's clock does not move, so the text is not checked again.
    QTest::qWait(1100);
    EXPECT_TRUE(timer->ticking());
    // Hiding the window is enough to stop it, though the widget still exists.
    test.host.root().hide();
    EXPECT_FALSE(timer->ticking());
}

TEST(CharacterIndicatorView, TheStyleButtonsRingRunsOnlyWithTheCountdown)
{
    IndicatorUnderTest test;
    test.model().setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    test.model().startChips();
    test.settle();
    StyleButton* button = test.view->styleButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->ringTicking());
    EXPECT_FALSE(button->highlighted());
    // The click changes the layout, and settle() may delete the button it landed on, so the button
    // is asked for again below and the old pointer is not used.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(14, 14));
    test.settle();
    EXPECT_TRUE(test.model().styleButton().isOpen);
    ASSERT_NE(test.view->styleButton(), nullptr);
    EXPECT_TRUE(test.view->styleButton()->highlighted()) << "highlighted while the menu is open";
    EXPECT_FALSE(test.view->styleButton()->ringTicking()) << "the held countdown freezes the ring";

    test.model().setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::switched()));
    test.model().stopChips();
    test.settle();
    EXPECT_FALSE(test.view->styleButton()->ringTicking());
}

TEST(CharacterIndicatorView, APickerRowSetsClosesThenReports)
{
    IndicatorUnderTest test;
    // Both sources are set before the wand opens. The applied id "gone" is not among the
    // transforms offered, which is the case of a transform that no longer exists.
    test.model().transformsSource = [] { return std::vector<IndicatorModel::Transform> {{"polish", "Polish"}}; };
    test.model().autoApplySource = [] { return std::optional<std::string>("gone"); };
    test.model().setHovering(true);
    test.listening();
    test.model().toggleWand();
    test.settle();
    auto* picker = qobject_cast<WandPickerView*>(test.view->popover());
    ASSERT_NE(picker, nullptr);
    // One transform gives two rows, and the last is the transform's own, as the id reported after
    // the click shows.
    ASSERT_EQ(picker->rows().size(), 2U);
    EXPECT_FALSE(picker->switchOn()) << "an unknown transform counts as off";

    std::vector<std::string> order;
    // The expectations run inside the callback, so they prove the order: the model already holds
    // the new transform and the picker is already closed when the report comes.
    test.model().onAutoApply = [&](const std::optional<std::string>& id) {
        EXPECT_EQ(id, "polish");
        EXPECT_EQ(test.model().autoApplyTransform(), "polish");
        EXPECT_FALSE(test.model().wandOpen());
        order.push_back("callback");
    };
    picker->rows().back()->click();
    test.settle();
    // One entry means the callback ran exactly once.
    EXPECT_EQ(order, std::vector<std::string> {"callback"});
    EXPECT_EQ(test.view->popover(), nullptr);
}

TEST(CharacterIndicatorView, CardButtonsGoToTheirCallbacks)
{
    IndicatorUnderTest test;
    std::vector<std::string> heard;
    test.model().onUpdate = [&] { heard.push_back("update"); };
    test.model().onNoticeAction = [&](NoticeAction action) { heard.emplace_back(toRaw(action)); };
    test.model().onCloseCard = [&] { heard.push_back("close"); };

    test.model().setState(IndicatorState::notice(NoticeKind::updateRequired));
    test.settle();
    auto* card = static_cast<NoticeCard*>(test.view->card());
    ASSERT_EQ(card->buttons().size(), 1U);
    // This button reports through onUpdate and not onNoticeAction, so no raw action name appears
    // before "close" in the list.
    card->buttons().front()->click();
    card->closeButton()->click();

    test.model().setState(IndicatorState::notice(NoticeKind::recoverCancelled));
    test.settle();
    // The state change brought a new card, so the old pointer must not be used any more.
    card = static_cast<NoticeCard*>(test.view->card());
    ASSERT_EQ(card->buttons().size(), 2U);
    EXPECT_EQ(card->buttons()[0]->look().fill, QColor(210, 70, 31)) << "the first is primary";
    EXPECT_NE(card->buttons()[1]->look().fill, QColor(210, 70, 31));
    card->buttons()[1]->click();
    EXPECT_EQ(heard, (std::vector<std::string> {"update", "close", "openHistory"}));
}

TEST(CharacterIndicatorView, IconPressesReportOnlyOnTheEllipse)
{
    IndicatorUnderTest test;
    std::vector<bool> presses;
    test.model().onIconPress = [&](bool released) { presses.push_back(released); };
    IndicatorIcon* icon = test.view->icon();
    // For an ellipse filling 60 × 35, the point (1, 1) gives (29/30)² + (16.5/17.5)², about 1.82,
    // and a value above 1 is outside. The point (30, 17) is practically the centre.
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(presses.empty()) << "a corner of the area is off the ellipse";
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(30, 17));
    // One click makes two reports: false when the button goes down, true when it is released.
    EXPECT_EQ(presses, (std::vector<bool> {false, true}));
}

// The style menu reads from its leading side: in Arabic its names sit at
// the right, the check mark at the left.
TEST(CharacterIndicatorView, TheStyleMenuIsMirroredInArabic)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        IndicatorUnderTest test(lang);
        test.model().setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
        test.model().startChips();
        test.settle();
        test.model().toggleStyleMenu();
        test.settle();
        ASSERT_NE(test.view->popover(), nullptr);
        QWidget& menu = *test.view->popover();
        // Drawn in the host's dark appearance, which is why the names are the light pixels.
        const QImage image = test.host.imageOf(menu);
        // Where the light text of the names lies across the menu.
        double inkX = 0;
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only light and nearly opaque pixels count, which leaves out a dark background
                // and faint edges.
                if (QColor(image.pixel(x, y)).lightness() > 200 && qAlpha(image.pixel(x, y)) > 200) {
                    inkX += x;
                    ++ink;
                }
            }
        }
        // Guards the division below and fails clearly if no text was found.
        ASSERT_GT(ink, 0);
        // The mean x as a share of the width: ink averaging x 60 in a menu 200 wide gives 0.3,
        // which is the left half.
        const double centre = inkX / ink / image.width();
        EXPECT_EQ(centre > 0.5, lang == Lang::ar) << "the names' ink centres at " << centre << " of the width";
    }
}

} // namespace
} // namespace zorvi::app
