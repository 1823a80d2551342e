#pragma once

#include "Ports/ServerMessage.h"
#include "ResultChips/ResultChip.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"
#include "Transform/TransformOutcome.h"

#include <string>
#include <variant>

namespace zorvi {

// An input of the dictation controller, handed to `DictationController::handle`
// on the main thread.
struct ControllerEvent {
    // 16 kHz mono 16-bit PCM from the capture.
    struct AudioChunk {
        Bytes chunk;
        bool operator==(const AudioChunk&) const = default;
    };
    // The capture failed while recording.
    struct AudioError {
        std::string message;
        bool operator==(const AudioError&) const = default;
    };
    struct Server {
        ServerMessage message;
        bool operator==(const Server&) const = default;
    };
    // The user picked a result chip on the indicator.
    struct ApplyChip {
        ResultChip chip;
        bool operator==(const ApplyChip&) const = default;
    };
    // A transform that the controller asked for has finished.
    struct TransformFinished {
        std::string id;
        TransformOutcome outcome;
        bool operator==(const TransformFinished&) const = default;
    };

    // The talk key went up after a hold this long, as the key events' own
    // stamps measure it (the `keyUp` signal of a source that stamps its events).
    struct KeyReleased {
        Seconds heldFor;
        bool operator==(const KeyReleased&) const = default;
    };

    // A paste that counted as inserted before its target could be seen to
    // take it (nothing of the target could be read) was never fetched: the
    // text did not arrive. `onClipboard`: the text is on the clipboard now (a
    // copy the user made since the paste was left as it is). `keysPasteOther`:
    // the keys that paste in that application take a selection the user made
    // since, not this text.
    struct PasteNotFetched {
        std::string text;
        bool onClipboard {true};
        bool keysPasteOther {false};
        bool operator==(const PasteNotFetched&) const = default;
    };

    enum class Signal {
        keyDown,
        keyUp,
        // Another key was pressed while the talk key was held.
        otherKeyWhileHeld,
        // Another shortcut was pressed while the talk key was held.
        shortcutWhileHeld,
        handsFreeShortcut,
        // The indicator's hands-free control asked to start or to stop.
        handsFreeStart,
        handsFreeStop,
        escape,
        // Cancel by any other means than Escape.
        cancel,
        undoCancel,
        // The answers to the spoken press-Enter prompt.
        pressEnterGreat,
        pressEnterDisable,
        tick,
        // The indicator's result chips went away.
        chipsExpired,
        micDisconnected,
        // The Insert action of the lost-microphone notice.
        insertAfterDisconnect,
        // A transform shortcut was pressed while a dictation was being written.
        transformWhileWriting,
    };

    std::variant<AudioChunk, AudioError, Server, ApplyChip, TransformFinished, KeyReleased, PasteNotFetched, Signal>
        value;

    ControllerEvent(AudioChunk event)
        : value(std::move(event))
    { }
    ControllerEvent(AudioError event)
        : value(std::move(event))
    { }
    ControllerEvent(Server event)
        : value(std::move(event))
    { }
    ControllerEvent(ApplyChip event)
        : value(std::move(event))
    { }
    ControllerEvent(TransformFinished event)
        : value(std::move(event))
    { }
    ControllerEvent(KeyReleased event)
        : value(event)
    { }
    ControllerEvent(PasteNotFetched event)
        : value(std::move(event))
    { }
    ControllerEvent(Signal signal)
        : value(signal)
    { }

    bool operator==(const ControllerEvent&) const = default;
};

} // namespace zorvi
