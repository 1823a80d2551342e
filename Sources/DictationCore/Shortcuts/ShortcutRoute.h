#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// One thing the application does for a shortcut hit, in the order the router lists them.
struct ShortcutRoute {
    // Delivered as the dictation controller's signal of the same name.
    enum class DictationAction {
        keyDown,
        keyUp,
        otherKeyWhileHeld,
        escape,
        cancel,
        handsFreeShortcut,
        shortcutWhileHeld,
        transformWhileWriting,
    };
    enum class CommandAction { keyDown, keyUp, cancel };

    struct Dictation {
        DictationAction action;
        bool operator==(const Dictation&) const = default;
    };
    struct Command {
        CommandAction action;
        bool operator==(const Command&) const = default;
    };
    // Runs the transform bound to the action: a built-in slot, or the custom transform with that id.
    struct Transform {
        ShortcutAction action;
        std::optional<std::string> customTransformId;
        bool operator==(const Transform&) const = default;
    };
    // Routes the same action again once the running dictation is cancelled.
    struct AfterCancel {
        ShortcutAction action;
        std::optional<std::string> customTransformId;
        bool operator==(const AfterCancel&) const = default;
    };
    struct PasteLast {
        bool operator==(const PasteLast&) const = default;
    };
    struct CopyLast {
        bool operator==(const CopyLast&) const = default;
    };
    // Presses Enter with the extra modifiers held.
    struct PressEnter {
        bool operator==(const PressEnter&) const = default;
    };
    struct ViewChanges {
        bool operator==(const ViewChanges&) const = default;
    };
    // Tells the user that a transform is already running.
    struct TransformBusy {
        bool operator==(const TransformBusy&) const = default;
    };

    std::variant<Dictation, Command, Transform, AfterCancel, PasteLast, CopyLast, PressEnter, ViewChanges,
        TransformBusy>
        value;

    bool operator==(const ShortcutRoute&) const = default;
};

} // namespace zorvi
