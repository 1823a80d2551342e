#pragma once

#include "KeyTap/KeyTapPort.h"
#include "KeyTap/TapSink.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace zorvi {

// Several key sources in the order of preference (the display server, the
// input devices, the desktop's shortcut service): a run uses the first one
// that starts in the mode. A source that started but still waits for its
// service (KeyTapPort::waiting) serves once it is answered; past its bound
// the next source that starts serves meanwhile, and gives way when the
// answer comes. The sources outlive it.
class FallbackKeyTap final : public KeyTapPort {
public:
    explicit FallbackKeyTap(std::vector<KeyTapPort*> sources);
    ~FallbackKeyTap() override;
    FallbackKeyTap(const FallbackKeyTap&) = delete;
    FallbackKeyTap& operator=(const FallbackKeyTap&) = delete;

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    // While a source runs, whether it still may: one that lost its source
    // for good (a session the desktop refused after it started) is blocked,
    // and the run starts over with the others. Otherwise, whether any source
    // could run in the mode.
    bool permitted(TapMode mode) const override;
    // From the running source, else from the first one that can listen.
    std::optional<HeldInput> held() const override;
    // The serving source's.
    bool behind() const override;
    // The serving source's name, else the waiting one's, else "none".
    std::string_view name() const override;
    // The serving source's.
    std::optional<DesktopKeys> desktopKeys() const override;
    // A source waits for its service and none serves meanwhile.
    bool waiting() const override;

private:
    // Hands what one source tells on to the run's sink, naming the source.
    class Relay;

    // Starts the first source from `first` on that starts in the mode; null when none does.
    KeyTapPort* startFrom(std::size_t first);
    void slow(std::size_t index);
    void answered(std::size_t index);
    // Whether the loss is told to the run's sink.
    bool lost(std::size_t index);
    // The source events come from, else the one that waits for its service.
    KeyTapPort* current() const;

    std::vector<KeyTapPort*> m_sources;
    std::vector<std::unique_ptr<Relay>> m_relays;
    TapSink* m_sink {nullptr};
    TapMode m_mode {TapMode::listenOnly};
    // Read from the sources' threads too (a lost source asks whether the run may go on).
    std::atomic<KeyTapPort*> m_serving {nullptr};
    std::atomic<KeyTapPort*> m_waiting {nullptr};
};

} // namespace zorvi
