#pragma once

#include "Ports/ServerMessage.h"
#include "Support/Bytes.h"
#include "Transform/RewriteOutcome.h"
#include "Transform/TransformOutcome.h"

#include <string>
#include <variant>

namespace zorvi {

// The inputs of command mode, handed to CommandController::handle on the main thread.
struct CommandEvent {
    // Routed here by the application while command mode is active.
    struct AudioChunk {
        Bytes chunk;
        bool operator==(const AudioChunk&) const = default;
    };
    // Every decoded socket message, after the dictation controller has seen it.
    struct Server {
        ServerMessage message;
        bool operator==(const Server&) const = default;
    };
    struct RewriteFinished {
        std::string id;
        RewriteOutcome outcome;
        bool operator==(const RewriteFinished&) const = default;
    };
    struct TransformFinished {
        std::string id;
        TransformOutcome outcome;
        bool operator==(const TransformFinished&) const = default;
    };
    // The View Changes window asks for this transform instead.
    struct Transform {
        std::string id;
        bool operator==(const Transform&) const = default;
    };
    struct KeyDown {
        bool operator==(const KeyDown&) const = default;
    };
    struct KeyUp {
        bool operator==(const KeyUp&) const = default;
    };
    // The View Changes window's accept.
    struct Replace {
        bool operator==(const Replace&) const = default;
    };
    struct Copy {
        bool operator==(const Copy&) const = default;
    };
    // The window's undo or close, or the cancel command.
    struct Cancel {
        bool operator==(const Cancel&) const = default;
    };
    struct Retry {
        bool operator==(const Retry&) const = default;
    };
    // The application's 0.5 s timer.
    struct Tick {
        bool operator==(const Tick&) const = default;
    };

    std::variant<AudioChunk, Server, RewriteFinished, TransformFinished, Transform, KeyDown, KeyUp, Replace, Copy,
        Cancel, Retry, Tick>
        value;

    bool operator==(const CommandEvent&) const = default;
};

} // namespace zorvi
