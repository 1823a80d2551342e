#pragma once

#include "Audio/MicDevice.h"
#include "Audio/MicLevelMeter.h"
#include "Microphone/MicQuiz.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {

class MicTestPort;

// The microphone test on screen: a live meter on the microphone a dictation
// would use, and the quiz. The meter runs only while the test is visible, no
// dictation runs and the quiz is not recording. Main thread only.
class MicTestSession {
public:
    using CurrentDevice = std::function<std::optional<MicDevice>()>;

    MicTestSession(std::shared_ptr<MicTestPort> port, CurrentDevice device, Now now);
    // Callbacks hold its address.
    MicTestSession(const MicTestSession&) = delete;
    MicTestSession& operator=(const MicTestSession&) = delete;

    void setVisible(bool visible);
    void dictationStarted();
    void dictationEnded();
    // After device or choice changes.
    void refresh();
    // Ignored while a dictation runs.
    void startQuiz(const std::vector<MicDevice>& devices);
    void tick() { m_quiz.tick(); }
    bool awaitsTick() const { return m_quiz.awaitsTick(); }

    const MicLevelMeter& meter() const { return m_meter; }
    const MicQuiz& quiz() const { return m_quiz; }
    // Back to no quiz; the microphone settings stay as they are.
    void cancelQuiz() { m_quiz.cancel(); }
    // The meter should run but no device could be opened.
    bool meterUnavailable() const { return m_meterUnavailable; }
    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }

private:
    void update();
    void closeMeter();
    void meterSamples(const std::string& deviceId, const std::vector<std::int16_t>& chunk);
    void changed();

    MicLevelMeter m_meter {};
    MicQuiz m_quiz;
    std::function<void()> m_onChange {};
    std::shared_ptr<MicTestPort> m_port;
    CurrentDevice m_device;
    bool m_visible {false};
    bool m_dictating {false};
    std::optional<std::string> m_meterOpen {};
    bool m_meterUnavailable {false};
    std::shared_ptr<bool> m_alive {std::make_shared<bool>(true)};
};

} // namespace zorvi
