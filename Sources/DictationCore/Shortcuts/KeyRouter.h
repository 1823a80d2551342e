#pragma once

#include "Shortcuts/ShortcutHit.h"
#include "Shortcuts/ShortcutRoute.h"

#include <vector>

namespace zorvi {

// What a shortcut hit means at this moment: a pure function of the hit and the
// state of dictation, command mode and transforms. The delegate performs the
// routes in order.
namespace KeyRouter {

// The dictation controller's state, which the delegate passes one to one.
enum class Dictation { idle, listening, stopping, processing };
enum class CommandMode { inactive, active };
enum class TransformRun { none, running };
enum class CommandHeld { no, yes };

std::vector<ShortcutRoute> route(
    const ShortcutHit& hit, Dictation dictation, CommandMode commandMode, TransformRun transformRun);
// A key press that made no hit cancels a command whose key is held.
std::vector<ShortcutRoute> routeOtherKey(CommandHeld commandHeld, CommandMode commandMode);

} // namespace KeyRouter

} // namespace zorvi
