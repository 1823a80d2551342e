#pragma once

#include <string>

namespace zorvi {

// One WebSocket message: a JSON control frame as text, or an audio chunk as binary.
struct SocketFrame {
    enum class Kind { text, binary };

    Kind kind {Kind::text};
    std::string payload;

    bool operator==(const SocketFrame&) const = default;
};

} // namespace zorvi
