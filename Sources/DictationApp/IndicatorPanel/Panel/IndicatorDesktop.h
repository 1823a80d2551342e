#pragma once

#include "IndicatorPanel/Panel/IndicatorScreen.h"
#include "Platform/X11/PointerWatch.h"
#include "Support/Point.h"
#include "Support/Rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvi::app {

// What the indicator panel asks of the desktop: the screens, the pointer and
// the caret of the focused field. `live()` answers Qt's screens and cursor,
// the X session's raw pointer events and the accessibility caret; tests pass fixed screens and a moved pointer.
struct IndicatorDesktop {
    std::function<std::vector<IndicatorScreen>()> screens;
    std::function<Point()> pointer;
    // The caret rectangle of the focused text field, in device pixels as the
    // accessibility bus reports it; called on the caret worker thread, so it
    // must touch no Qt object.
    std::function<std::optional<Rect>()> caret;
    // Starts telling of the pointer's moves and presses anywhere on the
    // desktop; none, or an answer of none: only the panel's own window tells.
    std::function<std::shared_ptr<PointerWatch>(PointerWatch::Callbacks)> watchPointer;

    static IndicatorDesktop live();
};

} // namespace zorvi::app
