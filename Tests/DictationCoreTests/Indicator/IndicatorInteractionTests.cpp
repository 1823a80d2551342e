/*
 * Pins down the rules that turn an indicator state into behaviour: what a click does, which
 * controls appear, how long a state stays, when the pointer brightens the icon and what the menus
 * list. The larger rules are checked through tables that pair inputs with expected results, and a
 * loop walks the table and names the row that fails. Time limits are tested close to both sides,
 * so shifting one or changing whether it is inclusive breaks a test. The hit test works on plain
 * geometry, and the notice tests tie hold times to an expiry check and to the length of the shown
 * text.
 */
#include "Audio/MicPickerOptions.h"
#include "Indicator/IndicatorClicks.h"
#include "Indicator/IndicatorControls.h"
#include "Indicator/IndicatorHold.h"
#include "Indicator/IndicatorMenu.h"
#include "Indicator/IndicatorRestHover.h"
#include "Indicator/IndicatorState.h"
#include "Indicator/MicrophoneMenu.h"
#include "Indicator/NoticeHold.h"
#include "Indicator/WandPicker.h"
#include "IndicatorPlacement/IndicatorFrame.h"
#include "IndicatorPlacement/IndicatorHitTest.h"
#include "Interface/NoticeCopy.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace zorvi {
namespace {

using Action = IndicatorClickAction;
using Control = IndicatorControl;

// The result-chip states that several tables below share. They differ in phase because the phase
// decides the outcome: a chip being rewritten ignores clicks while ready and switched chips accept
// them, and of the three only switched has a hold time.
const IndicatorState rewriting
    = IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::transform("list")));
const IndicatorState chipsReady = IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready());
const IndicatorState chipsSwitched = IndicatorState::resultChips(ResultChip::transform("list"), ChipPhase::switched());

// A click's meaning depends on the state and on how far the dictation has come. A click right
// after the start counts as a cancel: 0.49 s still cancels, while 0.5 s already stops and sends,
// so the limit is inclusive on the late side.
TEST(IndicatorClicks, ClickActsOnWhatTheIndicatorShows)
{
    struct Case {
        IndicatorState state;
        // With nullopt no time is known, and the recording rows then expect the ordinary stop and
        // not a cancel.
        std::optional<Seconds> elapsed;
        // Here nullopt means that the click does nothing, as for command, preview, processing and
        // a chip being rewritten.
        std::optional<Action> expected;
    };
    // Early and late clicks appear for both kinds of listening because their late results differ:
    // plain listening stops, locked listening stops and sends. A warning follows the kind of
    // listening it belongs to.
    const Case cases[] = {
        {IndicatorState::listening(), std::nullopt, Action::stop},
        {IndicatorState::listening(), Seconds {0.49}, Action::cancel},
        {IndicatorState::warning(NoticeKind::timeLeft), Seconds {30}, Action::stop},
        {IndicatorState::warning(NoticeKind::timeLeft), Seconds {0.1}, Action::cancel},
        {IndicatorState::listeningLocked(), Seconds {0.3}, Action::cancel},
        {IndicatorState::listeningLocked(), Seconds {0.5}, Action::stopAndSend},
        {IndicatorState::listeningLocked(), std::nullopt, Action::stopAndSend},
        {IndicatorState::listeningLockedWarning(), Seconds {2}, Action::stopAndSend},
        {IndicatorState::command(), Seconds {0.1}, std::nullopt},
        {IndicatorState::preview(), std::nullopt, std::nullopt},
        {IndicatorState::processing(), std::nullopt, std::nullopt},
        {rewriting, std::nullopt, std::nullopt},
        // Starting is never turned into a cancel.
        {chipsReady, Seconds {0.1}, Action::startHandsFree},
        {chipsSwitched, std::nullopt, Action::startHandsFree},
        {IndicatorState::hidden(), std::nullopt, Action::startHandsFree},
        {IndicatorState::done(false), std::nullopt, Action::startHandsFree},
        {IndicatorState::snippet("sig"), std::nullopt, Action::startHandsFree},
        {IndicatorState::learned("a", "b"), std::nullopt, Action::startHandsFree},
        {IndicatorState::notice(NoticeKind::noInternet), std::nullopt, Action::startHandsFree},
    };
    for (const auto& c : cases) {
        // The -1 only marks a missing time in the failure text; no row holds a negative time.
        EXPECT_EQ(IndicatorClicks::action(c.state, c.elapsed), c.expected)
            << static_cast<int>(c.state.kind()) << " after " << (c.elapsed ? c.elapsed->count() : -1);
    }
}

// Hover or focus shows the controls whatever the time. Without either they appear from 1140 s on,
// which is 19 minutes, and the limit itself counts: at 1139.9 s they are still hidden.
TEST(IndicatorClicks, ControlsShowOnAttentionOrLateInADictation)
{
    using Attention = IndicatorClicks::Attention;
    EXPECT_TRUE(IndicatorClicks::controlsVisible({.hovering = true}, std::nullopt));
    EXPECT_TRUE(IndicatorClicks::controlsVisible({.focused = true}, Seconds {5}));
    EXPECT_FALSE(IndicatorClicks::controlsVisible(Attention {}, std::nullopt));
    EXPECT_FALSE(IndicatorClicks::controlsVisible(Attention {}, Seconds {1139.9}));
    EXPECT_TRUE(IndicatorClicks::controlsVisible(Attention {}, Seconds {1140}));
}

TEST(IndicatorControls, ControlsPerState)
{
    // The lists are compared as vectors, so the order of the controls counts as well as their
    // presence. The time-left warning lacks the wand and the tone that plain listening has.
    const std::pair<IndicatorState, std::vector<Control>> cases[] = {
        {IndicatorState::listening(), {Control::wand, Control::timer, Control::tone, Control::cancel}},
        {IndicatorState::listeningLocked(), {Control::wand, Control::timer, Control::stop, Control::cancel}},
        {IndicatorState::listeningLockedWarning(), {Control::wand, Control::timer, Control::stop, Control::cancel}},
        {IndicatorState::warning(NoticeKind::timeLeft), {Control::timer, Control::cancel}},
        {IndicatorState::command(), {Control::timer, Control::cancel}},
        {IndicatorState::processing(), {}},
        {chipsReady, {}},
        {IndicatorState::hidden(), {}},
    };
    for (const auto& [state, controls] : cases)
        EXPECT_EQ(IndicatorControls::items(state), controls) << static_cast<int>(state.kind());
}

// The icon's hot area is the ellipse inside its 60 by 35 box, with half axes of 30 and 17.5. A
// point is hot if it lies on that ellipse or in one of the control rectangles.
TEST(IndicatorHitTest, IconIsTheInscribedEllipsePlusTheControls)
{
    const Point centre {100, 100};
    const Size icon {60, 35};
    EXPECT_TRUE(IndicatorHitTest::isHot({100, 100}, centre, icon, {}));
    // This point and the next lie exactly on the ellipse, 30 to the side of the centre and 17.5
    // above or below it, so the edge belongs to the icon.
    EXPECT_TRUE(IndicatorHitTest::isHot({130, 100}, centre, icon, {}));
    EXPECT_TRUE(IndicatorHitTest::isHot({100, 82.5}, centre, icon, {}));
    // A corner of the box lies outside the ellipse.
    EXPECT_FALSE(IndicatorHitTest::isHot({128, 116}, centre, icon, {}));
    const std::vector<Rect> controls {{200, 90, 20, 20}, {120, 110, 20, 20}};
    // For (128, 116), 28/30 squared plus 16/17.5 squared is about 1.71, more than 1, so the
    // ellipse misses it. The second control spans 120 to 140 across and 110 to 130 down, and that
    // alone makes the point hot.
    EXPECT_TRUE(IndicatorHitTest::isHot({128, 116}, centre, icon, controls));
    // The near corner belongs to a rectangle and the far edge does not, so two controls that touch
    // cannot both claim a point on the edge they share.
    EXPECT_TRUE(IndicatorHitTest::isHot({200, 90}, centre, icon, controls));
    EXPECT_FALSE(IndicatorHitTest::isHot({220, 100}, centre, icon, controls)) << "the far edge is outside";
    // An icon with a zero or negative side has no hot area, not even at its exact centre.
    EXPECT_FALSE(IndicatorHitTest::onIcon({100, 100}, centre, {0, 35}));
    EXPECT_FALSE(IndicatorHitTest::onIcon({100, 100}, centre, {60, -1}));
}

// Brightening needs four things together: the hidden state, a frame at rest, the pointer over the
// icon and no drag. The first check meets them all, and the four after it break one condition
// each.
TEST(IndicatorRestHover, BrightensOnlyTheRestingIcon)
{
    IndicatorFrame resting;
    resting.atRest = true;
    resting.opacity = 0.55;
    IndicatorFrame active;
    using Pointer = IndicatorRestHover::Pointer;
    const IndicatorState hidden = IndicatorState::hidden();
    EXPECT_TRUE(IndicatorRestHover::active(hidden, resting, Pointer {.overIcon = true}));
    EXPECT_FALSE(IndicatorRestHover::active(hidden, resting, Pointer {.overIcon = true, .dragging = true}));
    EXPECT_FALSE(IndicatorRestHover::active(hidden, resting, Pointer {}));
    EXPECT_FALSE(IndicatorRestHover::active(hidden, active, Pointer {.overIcon = true}));
    EXPECT_FALSE(IndicatorRestHover::active(IndicatorState::done(false), resting, Pointer {.overIcon = true}));

    // Hover lifts a resting frame from 0.55 to full opacity. A frame that is not at rest keeps its
    // own value, 0.8 below, even when the hover flag is true.
    EXPECT_EQ(IndicatorRestHover::opacity(resting, true), 1);
    EXPECT_EQ(IndicatorRestHover::opacity(resting, false), 0.55);
    active.opacity = 0.8;
    EXPECT_EQ(IndicatorRestHover::opacity(active, true), 0.8);
}

TEST(IndicatorMenu, MenusListTheirItemsInOrder)
{
    using Item = IndicatorMenuItem;
    // The whole list is compared, so moving an item or losing one of the two separators fails
    // here.
    EXPECT_EQ(std::vector<Item>(IndicatorMenu::items.begin(), IndicatorMenu::items.end()),
        (std::vector<Item> {Item::microphone, Item::separator, Item::pasteLastTranscript, Item::transcriptHistory,
            Item::separator, Item::settings, Item::hideForAnHour}));

    using Row = MicMenuRow;
    MicPickerOptions options {
        false, "USB", {{"Built-in", MicUnusable::lidClosed, false}, {"USB", std::nullopt, true}}, {}};
    // No separator without other microphones; a closed lid disables the built-in one.
    EXPECT_EQ(MicrophoneMenu::rows(options),
        (std::vector<Row> {
            {Row::AutoDetect {false}}, {Row::Mic {"Built-in", false, false}}, {Row::Mic {"USB", true, true}}}));
    // A microphone in the second list brings in the separator. Auto-detect and the USB row are
    // then both marked, because each mark comes from its own flag and one does not clear the
    // other.
    options.other = {{"Loopback", std::nullopt, false}};
    options.autoDetectSelected = true;
    EXPECT_EQ(MicrophoneMenu::rows(options),
        (std::vector<Row> {{Row::AutoDetect {true}}, {Row::Mic {"Built-in", false, false}},
            {Row::Mic {"USB", true, true}}, {Row::Separator {}}, {Row::Mic {"Loopback", false, true}}}));
}

// The first row has neither id nor title and is there even for an empty list, so choosing no
// transform stays possible. Exactly one row is marked in each case.
TEST(WandPicker, FirstRowMeansNoTransform)
{
    using Row = WandPicker::Row;
    const std::vector<std::pair<std::string, std::string>> transforms {{"list", "List"}, {"fusha", "Fusha"}};
    EXPECT_EQ(WandPicker(transforms, "fusha").rows,
        (std::vector<Row> {{std::nullopt, std::nullopt, false}, {"list", "List", false}, {"fusha", "Fusha", true}}));
    // Expected whenever no transform matches. A missing id and an id that is not in the list, such
    // as "deleted", must both put the mark on the first row, or the picker would show no choice at
    // all.
    const std::vector<Row> none {
        {std::nullopt, std::nullopt, true}, {"list", "List", false}, {"fusha", "Fusha", false}};
    EXPECT_EQ(WandPicker(transforms, std::nullopt).rows, none);
    EXPECT_EQ(WandPicker(transforms, "deleted").rows, none);
    EXPECT_EQ(WandPicker({}, "list").rows, (std::vector<Row> {{std::nullopt, std::nullopt, true}}));
}

// A number is how long the state stays; nullopt means that this rule sets no end. Ready chips have
// none here because IndicatorModel runs their countdown itself.
TEST(IndicatorHold, HoldTimesPerState)
{
    // The same micError holds for 30 s as a notice but has no hold as a warning, so the case
    // decides before the notice inside it does.
    const std::pair<IndicatorState, std::optional<double>> cases[] = {
        {IndicatorState::done(true), 0.7},
        {IndicatorState::snippet("sig"), 1.5},
        {IndicatorState::learned("a", "b"), 3},
        {chipsSwitched, 3},
        {chipsReady, std::nullopt},
        {rewriting, std::nullopt},
        {IndicatorState::notice(NoticeKind::micError), 30},
        {IndicatorState::notice(NoticeKind::cancelled), 4},
        {IndicatorState::warning(NoticeKind::micError), std::nullopt},
        {IndicatorState::hidden(), std::nullopt},
        {IndicatorState::listening(), std::nullopt},
        {IndicatorState::listeningLocked(), std::nullopt},
        {IndicatorState::listeningLockedWarning(), std::nullopt},
        {IndicatorState::command(), std::nullopt},
        {IndicatorState::preview(), std::nullopt},
        {IndicatorState::processing(), std::nullopt},
    };
    for (const auto& [state, seconds] : cases) {
        const std::optional<Seconds> hold = IndicatorHold::seconds(state);
        // The duration is unwrapped into an optional number, so a missing hold and a wrong length
        // are both caught by one comparison.
        EXPECT_EQ(hold ? std::optional(hold->count()) : std::nullopt, seconds) << static_cast<int>(state.kind());
    }
}

TEST(NoticeHold, HoldTimesPerNotice)
{
    // A milestone's time depends on its payload too: the top-user milestone stays 10 s, the streak
    // only 6 s.
    const std::pair<Notice, double> cases[] = {
        {NoticeKind::micError, 30},
        {NoticeKind::micDisconnected, 30},
        {Notice::milestone({MilestoneKind::topUser, 202601}), 10},
        {Notice::milestone({MilestoneKind::streak, 7}), 6},
        {NoticeKind::limitReachedRecover, 10},
        {NoticeKind::pressEnterPrompt, 10},
        {Notice::profileImported({}), 8},
        {Notice::switchMicrophone("USB"), 8},
        {NoticeKind::recoverCancelled, 8},
        {NoticeKind::updateRequired, 6},
        {NoticeKind::hiddenForAnHour, 6},
        {NoticeKind::voiceProfileUpdated, 6},
        {NoticeKind::transcriptCancelled, 3},
        {NoticeKind::selectTextFirst, 2.5},
        {NoticeKind::noInternet, 4},
        {Notice::server("down"), 4},
    };
    for (const auto& [notice, seconds] : cases)
        EXPECT_EQ(NoticeHold::seconds(notice).count(), seconds) << notice.kindName();

    // Only distances from this moment matter, since the hold is measured from the time passed to
    // NoticeHold.
    const TimePoint noon = fromUnixSeconds(1'800'000'000);
    const NoticeHold shown {NoticeKind::micError, noon};
    // The end is inclusive: one nanosecond before 30 s the notice still stands, at exactly 30 s it
    // has expired, and a later look agrees.
    EXPECT_FALSE(shown.isExpired(noon + std::chrono::nanoseconds(29'999'999'999)));
    EXPECT_TRUE(shown.isExpired(noon + std::chrono::seconds(30)));
    EXPECT_TRUE(shown.isExpired(noon + std::chrono::seconds(31)));
}

// The locked keyring's notice says what is lost and what to do elsewhere: it
// stays long enough to be read at two words a second, in either language.
TEST(NoticeHold, TheLockedKeyringNoticeStaysLongEnoughToRead)
{
    const Notice notice(NoticeKind::keyringLocked);
    for (const Lang lang : {Lang::en, Lang::ar}) {
        // Reading strings from the stream splits the text at whitespace, so the distance between
        // the iterators is the number of words.
        std::istringstream text(NoticeCopy::text(notice, lang));
        const auto words
            = std::distance(std::istream_iterator<std::string>(text), std::istream_iterator<std::string>());
        // The cast comes before the division so that an odd count keeps its half: 13 words ask for
        // at least 6.5 s, not 6.
        EXPECT_GE(NoticeHold::seconds(notice).count(), static_cast<double>(words) / 2) << words << " words";
    }
}

} // namespace
} // namespace zorvi
