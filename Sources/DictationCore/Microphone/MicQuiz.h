#pragma once

#include "Audio/MicDevice.h"
#include "Microphone/MicQuizStep.h"
#include "Support/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zorvi {

class MicTestPort;

// Records a few seconds from each connected microphone in turn while the user
// reads a sentence aloud, scores each take by how far the voice stands above the
// background, and recommends the best. Main thread only.
class MicQuiz {
public:
    static constexpr std::string_view line {"أنا بجرب المايك ده علشان أعرف صوتي واضح قد إيه"};
    static constexpr int sampleRate {16000};
    static constexpr int takeSeconds {3};
    // Time to start reading before the take must be complete.
    static constexpr int graceSeconds {2};
    static constexpr std::size_t takeSamples {std::size_t {sampleRate} * takeSeconds};
    // 0.5 s: a shorter take is not scored.
    static constexpr std::size_t shortestTake {sampleRate / 2};
    static constexpr double heardMinimum {0.005};
    static constexpr std::size_t waveLength {30};

    MicQuiz(std::shared_ptr<MicTestPort> port, Now now);
    // Callbacks hold its address.
    MicQuiz(const MicQuiz&) = delete;
    MicQuiz& operator=(const MicQuiz&) = delete;

    // The usable physical devices, the first of each name.
    static std::vector<MicDevice> candidates(const std::vector<MicDevice>& devices);

    void start(const std::vector<MicDevice>& devices);
    void cancel();
    // The application's periodic tick: ends a take whose time is up.
    void tick();
    bool awaitsTick() const { return m_deadline.has_value(); }

    const MicQuizStep& step() const { return m_step; }
    double level() const { return m_level; }
    // The last levels of the current take, oldest first.
    const std::vector<double>& levels() const { return m_levels; }
    bool isRunning() const { return std::holds_alternative<MicQuizStep::Reading>(m_step.value); }

    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }
    // Told when the quiz starts or stops holding the microphone.
    void setOnActiveChanged(std::function<void(bool)> action) { m_onActiveChanged = std::move(action); }

private:
    struct Deadline {
        TimePoint due;
        int generation;
        std::size_t index;
    };

    void stop();
    void record(std::size_t index);
    void receive(std::size_t index, const std::vector<std::int16_t>& chunk);
    void endTake(std::size_t index);
    void finish();
    void becomeInactive();
    void changed();
    void clearLevels();

    std::shared_ptr<MicTestPort> m_port;
    Now m_now;
    MicQuizStep m_step {};
    double m_level {0};
    std::vector<double> m_levels {};
    std::function<void()> m_onChange {};
    std::function<void(bool)> m_onActiveChanged {};
    std::vector<MicDevice> m_mics {};
    std::vector<std::optional<MicTakeScore>> m_takes {};
    std::vector<std::int16_t> m_samples {};
    int m_generation {0};
    bool m_active {false};
    std::optional<Deadline> m_deadline {};
    std::shared_ptr<bool> m_alive {std::make_shared<bool>(true)};
};

} // namespace zorvi
