/*
 * Checks the table that turns a shortcut hit into the routes to carry out. KeyRouter::route looks
 * at the dictation state, command mode and a transform run, and returns an ordered list, which may
 * be empty. Dictation that is not idle decides first, then a running transform, then command mode.
 * Releases and other keys follow shorter rules with tests of their own.
 */
#include "Shortcuts/KeyRouter.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using A = ShortcutAction;
using R = ShortcutRoute;
using D = ShortcutRoute::DictationAction;
using Routes = std::vector<ShortcutRoute>;
using KeyRouter::CommandMode;
using KeyRouter::Dictation;
using KeyRouter::TransformRun;

const R cancelCommand {R::Command {R::CommandAction::cancel}};

R dictation(D action)
{
    return {R::Dictation {action}};
}

// One row of the grid: the routes of a press in each state. In the idle column
// `idle` is without command mode and `idleCommand` with it.
struct GridRow {
    // One row serves many states: transforming holds for idle dictation in either command mode,
    // and writing covers both stopping and processing.
    A action;
    Routes idle;
    Routes idleCommand;
    Routes transforming;
    Routes listening;
    Routes writing;
};

// Only a custom transform carries an id. The fixed t9 lets the grid check that the id reaches the
// route.
ShortcutHit press(A action)
{
    return {
        action, ShortcutPhase::down, action == A::customTransform ? std::optional<std::string> {"t9"} : std::nullopt};
}

TEST(KeyRouter, PressesFollowTheGrid)
{
    const R busy {R::TransformBusy {}};
    const R paste {R::PasteLast {}};
    const R copy {R::CopyLast {}};
    const R enter {R::PressEnter {}};
    const R changes {R::ViewChanges {}};
    const R whileHeld = dictation(D::shortcutWhileHeld);
    // Expects the action to be carried along with the id, so that it can run once the cancel is
    // done.
    auto after = [](A action) {
        return R {
            R::AfterCancel {action, action == A::customTransform ? std::optional<std::string> {"t9"} : std::nullopt}};
    };
    auto transform = [](A action) {
        return R {
            R::Transform {action, action == A::customTransform ? std::optional<std::string> {"t9"} : std::nullopt}};
    };

    // In active command mode most presses only cancel it. The two talking keys cancel and then
    // start, in that order, and the command key acts as it does without the mode. During a
    // transform, copying and viewing changes still work, pasting does nothing, and the talking
    // keys report busy. While listening, paste, copy and view changes run after the cancel, but
    // Press Enter does not.
    std::vector<GridRow> grid {
        {A::pushToTalk, {dictation(D::keyDown)}, {cancelCommand, dictation(D::keyDown)}, {busy},
            {dictation(D::keyDown)}, {dictation(D::keyDown)}},
        {A::handsFree, {dictation(D::handsFreeShortcut)}, {cancelCommand, dictation(D::handsFreeShortcut)}, {busy},
            {dictation(D::handsFreeShortcut)}, {dictation(D::handsFreeShortcut)}},
        {A::command, {R {R::Command {R::CommandAction::keyDown}}}, {R {R::Command {R::CommandAction::keyDown}}}, {},
            {whileHeld}, {}},
        {A::pasteLast, {paste}, {cancelCommand}, {}, {whileHeld, after(A::pasteLast)}, {paste}},
        {A::copyLast, {copy}, {cancelCommand}, {copy}, {whileHeld, after(A::copyLast)}, {copy}},
        {A::cancel, {}, {cancelCommand}, {}, {dictation(D::escape)}, {dictation(D::escape)}},
        {A::pressEnter, {enter}, {cancelCommand}, {}, {whileHeld}, {enter}},
        {A::viewChanges, {changes}, {cancelCommand}, {changes}, {whileHeld, after(A::viewChanges)}, {changes}},
    };
    // Built-in and custom transforms follow the same row; they differ only in the action and id
    // that the route carries.
    for (A action : {A::transform1, A::transform2, A::transform3, A::transform4, A::transform5, A::customTransform})
        grid.push_back({action, {transform(action)}, {cancelCommand}, {busy}, {whileHeld, after(action)},
            {dictation(D::transformWhileWriting)}});

    for (const GridRow& row : grid) {
        const ShortcutHit hit = press(row.action);
        const std::string name(toRaw(row.action));
        EXPECT_EQ(KeyRouter::route(hit, Dictation::idle, CommandMode::inactive, TransformRun::none), row.idle) << name;
        EXPECT_EQ(KeyRouter::route(hit, Dictation::idle, CommandMode::active, TransformRun::none), row.idleCommand)
            << name;
        // The result must not depend on the mode here, because a running transform outranks
        // command mode.
        for (CommandMode mode : {CommandMode::inactive, CommandMode::active}) {
            EXPECT_EQ(KeyRouter::route(hit, Dictation::idle, mode, TransformRun::running), row.transforming) << name;
            // Once dictation is listening or writing, neither command mode nor a transform run may
            // change the route.
            for (TransformRun run : {TransformRun::none, TransformRun::running}) {
                EXPECT_EQ(KeyRouter::route(hit, Dictation::listening, mode, run), row.listening) << name;
                EXPECT_EQ(KeyRouter::route(hit, Dictation::stopping, mode, run), row.writing) << name;
                EXPECT_EQ(KeyRouter::route(hit, Dictation::processing, mode, run), row.writing) << name;
            }
        }
    }
}

TEST(KeyRouter, ReleasesReachOnlyTheTalkAndCommandKeys)
{
    for (A action : rawCases<A>()) {
        const ShortcutHit hit {action, ShortcutPhase::up, std::nullopt};
        // Stays empty for every action but two, so other releases must give no route at all.
        Routes expected;
        if (action == A::pushToTalk)
            expected = {dictation(D::keyUp)};
        if (action == A::command)
            expected = {R {R::Command {R::CommandAction::keyUp}}};
        // A release is passed on in every state. If one were swallowed, the press before it would
        // have no matching end.
        for (Dictation state : {Dictation::idle, Dictation::listening, Dictation::stopping, Dictation::processing}) {
            for (CommandMode mode : {CommandMode::inactive, CommandMode::active}) {
                for (TransformRun run : {TransformRun::none, TransformRun::running})
                    EXPECT_EQ(KeyRouter::route(hit, state, mode, run), expected) << toRaw(action);
            }
        }
    }
}

TEST(KeyRouter, AnOtherKeyCancelsOnlyAHeldActiveCommand)
{
    // Both conditions are needed: the command key is held down and command mode is active.
    EXPECT_EQ(KeyRouter::routeOtherKey(KeyRouter::CommandHeld::yes, CommandMode::active), Routes {cancelCommand});
    EXPECT_EQ(KeyRouter::routeOtherKey(KeyRouter::CommandHeld::no, CommandMode::active), Routes {});
    EXPECT_EQ(KeyRouter::routeOtherKey(KeyRouter::CommandHeld::yes, CommandMode::inactive), Routes {});
}

} // namespace
} // namespace zorvi
