#pragma once

#include "ViewChanges/ViewChangesAction.h"
#include "ViewChanges/ViewChangesState.h"

#include <Qt>
#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace zorvi::app {

// The View Changes window's keys. Ctrl stands in for the command key: Return
// accepts (closes a failure), Escape closes with any modifiers, Ctrl+C
// copies, Ctrl+W and Ctrl+. close. C and W are also known by their place on
// the keyboard, so the shortcuts work under any layout.
namespace ViewChangesKeys {

// The X key codes of the C and W keys (evdev 46 and 17, plus 8).
inline constexpr quint32 keyCodeC = 54;
inline constexpr quint32 keyCodeW = 25;

struct Press {
    int key {0};
    Qt::KeyboardModifiers modifiers {};
    quint32 nativeKeyCode {0};
};

struct Decision {
    // What goes to the model's `act`; none for a key that maps to nothing.
    std::optional<ViewChangesAction> action {};
    // The key is taken, even when the model then drops the action.
    bool consumed {false};

    bool operator==(const Decision&) const = default;
};

Decision decide(const Press& press, const ViewChangesState& state);
Decision decide(const QKeyEvent& event, const ViewChangesState& state);

} // namespace ViewChangesKeys

} // namespace zorvi::app
