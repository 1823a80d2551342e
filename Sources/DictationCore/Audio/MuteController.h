#pragma once

#include "Audio/MuteControllerPort.h"
#include "Audio/SilencedOutput.h"
#include "Support/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class AudioOutputPort;
class MediaControlPort;
class MuteMarkerPort;

// Silences the outputs or pauses media players while the user dictates, and gives
// them back afterwards. Before anything is silenced the marker records it, so that
// outputs left silenced by a crash are given back at the next launch, or when their
// device returns, for up to 7 days. Main thread only.
class MuteController final : public MuteControllerPort {
public:
    // The delay between recording start and silencing that the application uses.
    static constexpr Seconds defaultSilenceDelay {0.3};
    // Records older than this are dropped without restoring.
    static constexpr Seconds markerExpiry {604800};

    // `media` may be null: nothing is then paused.
    MuteController(std::shared_ptr<AudioOutputPort> output, std::shared_ptr<MediaControlPort> media,
        std::shared_ptr<MuteMarkerPort> marker, Seconds silenceDelay, Now now);

    void dictationStarted(const SoundSettings& settings) override;
    void recordingStarted() override;
    void dictationEnded() override;
    void appWillQuit() { dictationEnded(); }

    // At launch: takes over what an earlier run left silenced.
    void restoreAfterCrash();
    // At every dictation start and at every change of the system's device list.
    void retryPendingRestores();
    // The application's periodic tick: runs a delayed silencing once it is due.
    void tick();
    bool awaitsTick() const { return m_pending.has_value(); }

    const std::vector<SilencedOutput>& silenced() const { return m_silenced; }
    const std::vector<SilencedOutput>& unrestored() const { return m_unrestored; }
    const std::vector<std::string>& pausedPlayers() const { return m_pausedPlayers; }

private:
    struct PendingSilence {
        TimePoint due;
        int generation;
    };

    void silence(int generation);
    // Stamps undated records and drops expired ones; answers whether anything changed.
    bool expireUnrestored();
    void saveMarker();

    std::shared_ptr<AudioOutputPort> m_output;
    std::shared_ptr<MediaControlPort> m_media;
    std::shared_ptr<MuteMarkerPort> m_marker;
    Seconds m_silenceDelay;
    Now m_now;
    std::vector<SilencedOutput> m_silenced {};
    std::vector<SilencedOutput> m_unrestored {};
    std::vector<std::string> m_pausedPlayers {};
    bool m_active {false};
    bool m_wantsSilence {false};
    int m_generation {0};
    std::optional<PendingSilence> m_pending {};
};

} // namespace zorvi
