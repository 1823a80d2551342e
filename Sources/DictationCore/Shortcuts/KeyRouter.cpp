/*
 * Maps one shortcut hit to the list of routes to perform, choosing a rule set by what is going on.
 * Release of the command key is settled first, then a transform running without dictation, then a
 * dictation in progress, and last the idle case. An empty list means the hit is ignored. The order
 * within a list matters, since a cancel has to precede what follows it.
 */
#include "Shortcuts/KeyRouter.h"

namespace zorvi::KeyRouter {

namespace {

using Route = ShortcutRoute;
using Action = ShortcutAction;
using Routes = std::vector<ShortcutRoute>;

bool isTransform(Action action)
{
    switch (action) {
    case Action::transform1:
    case Action::transform2:
    case Action::transform3:
    case Action::transform4:
    case Action::transform5:
    case Action::customTransform:
        return true;
    default:
        return false;
    }
}

// The actions that a cancelled dictation hands on to run once it has ended.
bool runsAfterCancel(Action action)
{
    return isTransform(action) || action == Action::pasteLast || action == Action::copyLast
        || action == Action::viewChanges;
}

Route dictation(Route::DictationAction action)
{
    return {Route::Dictation {action}};
}

Route command(Route::CommandAction action)
{
    return {Route::Command {action}};
}

// The routes that need no dictation: the last transcript, Enter, the changes view.
Routes direct(Action action)
{
    switch (action) {
    case Action::pasteLast:
        return {{Route::PasteLast {}}};
    case Action::copyLast:
        return {{Route::CopyLast {}}};
    case Action::pressEnter:
        return {{Route::PressEnter {}}};
    case Action::viewChanges:
        return {{Route::ViewChanges {}}};
    default:
        return {};
    }
}

// The release of push-to-talk still goes through, so a key pressed before the transform began is
// not left down for the dictation side. Talking or starting another transform reports busy;
// viewing changes and copying work as usual, and the remaining actions, such as pasting or Enter,
// do nothing.
Routes whileTransforming(const ShortcutHit& hit)
{
    if (hit.phase == ShortcutPhase::up)
        return hit.action == Action::pushToTalk ? Routes {dictation(Route::DictationAction::keyUp)} : Routes {};
    if (hit.action == Action::pushToTalk || hit.action == Action::handsFree || isTransform(hit.action))
        return {{Route::TransformBusy {}}};
    if (hit.action == Action::viewChanges || hit.action == Action::copyLast)
        return direct(hit.action);
    return {};
}

Routes whileDictating(const ShortcutHit& hit, Dictation state)
{
    const bool down = hit.phase == ShortcutPhase::down;
    switch (hit.action) {
    case Action::pushToTalk:
        return {dictation(down ? Route::DictationAction::keyDown : Route::DictationAction::keyUp)};
    case Action::handsFree:
        return down ? Routes {dictation(Route::DictationAction::handsFreeShortcut)} : Routes {};
    case Action::cancel:
        return down ? Routes {dictation(Route::DictationAction::escape)} : Routes {};
    default:
        break;
    }
    // From here on the actions respond to the press alone; their release has no meaning.
    if (!down)
        return {};
    // While listening, another shortcut is first reported to the dictation, and actions able to
    // wait are queued behind it. Paste last gives two routes, shortcutWhileHeld and AfterCancel;
    // Enter gives just the first.
    if (state == Dictation::listening) {
        Routes routes {dictation(Route::DictationAction::shortcutWhileHeld)};
        if (runsAfterCancel(hit.action))
            routes.push_back({Route::AfterCancel {hit.action, hit.customTransformId}});
        return routes;
    }
    // Reached when stopping or processing: a transform is handed to the dictation instead of being
    // started, while paste, copy, Enter and the changes view run directly.
    if (isTransform(hit.action))
        return {dictation(Route::DictationAction::transformWhileWriting)};
    return direct(hit.action);
}

// A press while command mode is active cancels that mode, unless it is the command key itself.
// Talk and hands-free then start as well, but other actions are used up by the cancel: paste last
// gives the cancel and no paste.
Routes whileIdle(const ShortcutHit& hit, CommandMode commandMode)
{
    if (hit.phase == ShortcutPhase::up)
        return hit.action == Action::pushToTalk ? Routes {dictation(Route::DictationAction::keyUp)} : Routes {};
    if (hit.action == Action::command)
        return {command(Route::CommandAction::keyDown)};
    Routes routes;
    if (commandMode == CommandMode::active)
        routes.push_back(command(Route::CommandAction::cancel));
    if (hit.action == Action::pushToTalk)
        routes.push_back(dictation(Route::DictationAction::keyDown));
    else if (hit.action == Action::handsFree)
        routes.push_back(dictation(Route::DictationAction::handsFreeShortcut));
    else if (commandMode == CommandMode::active)
        return routes;
    else if (isTransform(hit.action))
        routes.push_back({Route::Transform {hit.action, hit.customTransformId}});
    else
        return direct(hit.action);
    return routes;
}

} // namespace

Routes route(const ShortcutHit& hit, Dictation dictation, CommandMode commandMode, TransformRun transformRun)
{
    // Comes before the state checks, so that a command key pressed earlier gets its release even
    // if a dictation or transform has started since.
    if (hit.action == Action::command && hit.phase == ShortcutPhase::up)
        return {command(Route::CommandAction::keyUp)};
    // A transform counts here only while dictation is idle; if both are under way, the dictation
    // rules apply.
    if (dictation == Dictation::idle && transformRun == TransformRun::running)
        return whileTransforming(hit);
    if (dictation != Dictation::idle)
        return whileDictating(hit, dictation);
    return whileIdle(hit, commandMode);
}

Routes routeOtherKey(CommandHeld commandHeld, CommandMode commandMode)
{
    // Both conditions are needed: an active command whose key is no longer held is not cancelled
    // by ordinary typing.
    if (commandHeld == CommandHeld::yes && commandMode == CommandMode::active)
        return {command(Route::CommandAction::cancel)};
    return {};
}

} // namespace zorvi::KeyRouter
