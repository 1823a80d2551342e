#pragma once

#include "Menus/AppMenuRow.h"
#include "Routing/AppMenuAccount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvi {

// Which rows the status-bar menu shows, in order. The developer items and
// "Check for updates" belong to the quit group that the `quit` row stands for.
namespace AppMenu {

struct Inputs {
    bool updateReady {false};
    // Absent when nobody counts.
    std::optional<std::int64_t> wordsDictated {};
    bool canPasteLast {true};
    bool hasMicrophone {false};
    AppMenuAccount account {};
    bool startAtLogin {false};

    bool operator==(const Inputs&) const = default;
};

std::vector<AppMenuRow> rows(const Inputs& inputs);

} // namespace AppMenu

} // namespace zorvi
