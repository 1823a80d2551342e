#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace zorvi::app {

// The window the user was typing in before View Changes came up, to which
// the keyboard focus goes back.
struct FocusTarget {
    std::uint64_t windowId {0};
    std::optional<pid_t> pid {};

    bool operator==(const FocusTarget&) const = default;
};

} // namespace zorvi::app
