#pragma once

#include <string_view>

namespace zorvi {

// What the socket client does after a socket ended.
enum class SocketNextStep {
    reconnectWithBackoff,
    renewTokenThenReconnect,
    signOut,
    waitForNextUse,
    updateRequired,
};

} // namespace zorvi
