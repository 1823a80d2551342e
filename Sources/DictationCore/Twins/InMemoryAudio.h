#pragma once

#include "Ports/AudioPort.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Capture that captures nothing. A test scripts whether starting fails and
// when the capture confirms a stop, and reads what was asked of it.
class InMemoryAudio final : public AudioPort {
public:
    void start() override;
    void stop(std::function<void()> done) override;
    void stopAtRelease(std::function<void()> done) override;
    void dropArmed() override { ++m_armedDrops; }

    // While set, every start throws std::runtime_error with this description.
    void failStarts(std::optional<std::string> description) { m_startError = std::move(description); }
    // When true, a stop confirms at once; otherwise it waits for confirmStops().
    void confirmStopsAtOnce(bool atOnce) { m_confirmAtOnce = atOnce; }
    // Confirms every stop still waiting, in order.
    void confirmStops();

    int starts() const { return m_starts; }
    int stops() const { return m_stops; }
    // Of the stops, those made because the talk key was let go.
    int stopsAtRelease() const { return m_stopsAtRelease; }
    bool isCapturing() const { return m_capturing; }
    // The presses whose stream armed ahead of a start was dropped.
    int armedDrops() const { return m_armedDrops; }
    std::size_t unconfirmedStops() const { return m_unconfirmed.size(); }

private:
    std::optional<std::string> m_startError {};
    bool m_confirmAtOnce {false};
    int m_starts {0};
    int m_stops {0};
    int m_stopsAtRelease {0};
    int m_armedDrops {0};
    bool m_capturing {false};
    std::vector<std::function<void()>> m_unconfirmed;
};

} // namespace zorvi
