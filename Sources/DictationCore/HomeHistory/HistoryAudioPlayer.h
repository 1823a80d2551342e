#pragma once

#include "Support/Bytes.h"

#include <functional>
#include <memory>

namespace zorvi {

// One recording loaded into the platform's audio output. Times in seconds.
class HistoryAudioPlayer {
public:
    virtual ~HistoryAudioPlayer() = default;

    virtual double duration() const = 0;
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    // False once it reached the end, or while paused or stopped.
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
};

// Makes players of history recordings: WAV or M4A data.
class HistoryPlayerPort {
public:
    virtual ~HistoryPlayerPort() = default;

    using Loaded = std::function<void(std::unique_ptr<HistoryAudioPlayer>)>;

    // Answers a player of the data, or none when it cannot be played, once,
    // on the main thread; decoding may run elsewhere in between.
    virtual void load(const Bytes& audio, Loaded completion) = 0;
};

} // namespace zorvi
