#pragma once

#include <variant>

namespace zorvi {

// How a dictation socket ended.
struct SocketEnd {
    // A WebSocket close code is known.
    struct Closed {
        int code {0};
        bool operator==(const Closed&) const = default;
    };
    // No close code; the upgrade was answered with an HTTP status other than 101.
    struct HandshakeFailed {
        int httpStatus {0};
        bool operator==(const HandshakeFailed&) const = default;
    };
    // Neither: a network failure, or a failure after a successful upgrade.
    struct Failed {
        bool operator==(const Failed&) const = default;
    };

    std::variant<Closed, HandshakeFailed, Failed> value {Failed {}};

    bool operator==(const SocketEnd&) const = default;
};

} // namespace zorvi
