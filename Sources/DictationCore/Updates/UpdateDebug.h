#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The developer's switches of the updater, taken from the command line only
// with a local feed (plain HTTP on 127.0.0.1); with any other feed all three
// are off whatever the arguments say.
struct UpdateDebug {
    // "--debug-check-in-background": check right after the updater starts.
    bool checkInBackground {false};
    // "--debug-restart-when-ready": restart into an update, through the idle
    // gate, as soon as one is ready.
    bool restartWhenReady {false};
    // "--debug-skip-welcome": no sign-in window at launch.
    bool skipWelcome {false};

    static UpdateDebug from(const std::optional<std::string>& feedURL, const std::vector<std::string>& arguments);
    static bool isLocalFeed(const std::optional<std::string>& feedURL);

    bool operator==(const UpdateDebug&) const = default;
};

} // namespace zorvi
