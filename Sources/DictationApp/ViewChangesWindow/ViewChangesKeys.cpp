/*
 * Turns a key press into the action the window should take, or into an empty decision when the key
 * means nothing here. The event overload copies key, modifiers and scan code into a Press, and the
 * other overload tests Return first, then Escape, then the Ctrl shortcuts.
 */
#include "ViewChangesWindow/ViewChangesKeys.h"

#include <QKeyEvent>

namespace zorvi::app::ViewChangesKeys {

namespace {

Decision keyTaking(ViewChangesAction action)
{
    return {.action = std::move(action), .consumed = true};
}

} // namespace

Decision decide(const Press& press, const ViewChangesState& state)
{
    const bool ctrl = press.modifiers.testFlag(Qt::ControlModifier);
    if (press.key == Qt::Key_Return || press.key == Qt::Key_Enter) {
        // Ctrl+Return gives an empty, unconsumed decision in every state, so it neither accepts
        // nor closes.
        if (ctrl)
            return {};
        if (std::holds_alternative<ViewChangesState::Failed>(state.value))
            return keyTaking({ViewChangesAction::Close {}});
        return keyTaking({ViewChangesAction::Accept {}});
    }
    if (press.key == Qt::Key_Escape)
        return keyTaking({ViewChangesAction::Close {}});
    if (!ctrl)
        return {};
    if (press.nativeKeyCode == keyCodeC || press.key == Qt::Key_C)
        return keyTaking({ViewChangesAction::Copy {}});
    if (press.nativeKeyCode == keyCodeW || press.key == Qt::Key_W || press.key == Qt::Key_Period)
        return keyTaking({ViewChangesAction::Close {}});
    return {};
}

Decision decide(const QKeyEvent& event, const ViewChangesState& state)
{
    return decide({.key = event.key(), .modifiers = event.modifiers(), .nativeKeyCode = event.nativeScanCode()}, state);
}

} // namespace zorvi::app::ViewChangesKeys
