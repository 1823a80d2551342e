#pragma once

#include <functional>
#include <string>

namespace zorvi::app {

// How a check was asked for; its number is what the update log writes.
enum class UpdateCheckKind { user = 0, background = 1 };

// A failure as the update log names it: a domain ("feed", "download",
// "archive", "install"), a code (an HTTP status, or a number of the domain)
// and a line for people.
struct UpdateError {
    std::string domain;
    long code {0};
    std::string detail;
};

// Where updates come from: finds them, fetches and verifies them, and hands
// over an action that installs one and relaunches. `AppUpdater` listens.
class UpdateSource {
public:
    struct Listener {
        // An update is verified and waits: calling `installNow` installs it
        // and relaunches (the process then ends).
        std::function<void(const std::string& version, std::function<void()> installNow)> ready;
        // A newer version was found; whether it is being fetched for a user's check.
        std::function<void(const std::string& version, UpdateCheckKind kind)> found;
        std::function<void(UpdateCheckKind kind, const UpdateError* error)> cycleFinished;
        // The feed could not be trusted or used.
        std::function<void(const UpdateError& error)> aborted;
        // A found update failed to download, verify or unpack.
        std::function<void(const std::string& version, const UpdateError& error)> downloadFailed;
    };

    virtual ~UpdateSource() = default;

    virtual void setListener(Listener listener) = 0;
    // Starts the scheduled checks; with `checkInBackground`, one right away.
    virtual void start(bool checkInBackground) = 0;
    virtual void check(UpdateCheckKind kind) = 0;
    // The process is quitting with an update waiting: put it in place for
    // the next start, without relaunching.
    virtual void installOnQuit() = 0;
};

} // namespace zorvi::app
