#pragma once

#include <functional>

namespace zorvi {

// Microphone capture. Chunks reach the engine as events, not through this port.
class AudioPort {
public:
    virtual ~AudioPort() = default;

    // Starts capturing the chosen microphone; throws (a std::exception whose
    // what() describes the failure) when capture cannot start.
    virtual void start() = 0;
    // Ends capture. Chunks may still arrive until `done` runs, once, on the main
    // thread. Callers that no longer care pass an empty function.
    virtual void stop(std::function<void()> done) = 0;
    // Ends capture because the talk key was let go: a capture that knows when
    // the key tap saw the release keeps no more than the usual tail after it,
    // however late this call comes.
    virtual void stopAtRelease(std::function<void()> done) { stop(std::move(done)); }
    // A capture that opens its stream at the talk key's press, ahead of the
    // start (see `start`): the press will start nothing, and what the stream
    // heard for it is dropped.
    virtual void dropArmed() { }
};

} // namespace zorvi
