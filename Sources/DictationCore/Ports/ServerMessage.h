#pragma once

#include "Ports/InsertMode.h"
#include "Ports/Quality.h"
#include "Ports/ResultDetails.h"
#include "Ports/StyleResult.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// A message from the dictation service, as decoded from the socket.
struct ServerMessage {
    // Acknowledges a "start"; the engine does not act on it.
    struct Ready {
        std::string id {};
        bool operator==(const Ready&) const = default;
    };

    struct Result {
        std::string id {};
        std::string text {};
        Quality quality {Quality::clean};
        InsertMode insert {InsertMode::paste};
        std::int64_t totalMs {0};
        std::vector<std::string> snippets {};
        StyleResult style {};
        ResultDetails details {};
        bool operator==(const Result&) const = default;
    };

    struct Error {
        std::string id {};
        std::string code {};
        std::string message {};
        bool operator==(const Error&) const = default;
    };

    // Made by the socket client when the service refuses this version, never decoded.
    struct UpdateRequired {
        bool operator==(const UpdateRequired&) const = default;
    };

    std::variant<Ready, Result, Error, UpdateRequired> value;

    bool operator==(const ServerMessage&) const = default;
};

} // namespace zorvi
