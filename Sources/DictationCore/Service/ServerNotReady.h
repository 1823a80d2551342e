#pragma once

#include "Interface/K.h"
#include "Notices/NoticeKind.h"
#include "Service/ServerWatch.h"

#include <optional>

namespace zorvi {

// What the start's readiness check tells of a built-in server whose socket is
// still not ready, true to what its watch does: one being restarted is said to
// be; one still starting is waited for, and the status it has stays; one never
// launched keeps its status, which names the cause.
struct ServerNotReady {
    std::optional<K> status;
    std::optional<NoticeKind> notice;

    static ServerNotReady of(ServerWatch::State state);
};

} // namespace zorvi
