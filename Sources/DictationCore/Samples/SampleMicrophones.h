#pragma once

#include "Audio/MicDevice.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "StandIns/SilentMicTest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::Samples {

// The microphone panel of the samples: a manager whose list is always the
// devices given, over settings in memory, and a test session over a port
// that opens and records only what is fed to it.
struct MicSample {
    std::shared_ptr<MicrophoneManager> manager;
    std::shared_ptr<SilentMicTest> port;
    std::shared_ptr<MicTestSession> session;
};
MicSample micSample(std::vector<MicDevice> devices, std::vector<std::string> order = {},
    std::optional<std::string> chosen = std::nullopt);

// The live meter of the panel: the session shows and hears 0.1 s of a quiet voice.
void feedMeter(MicSample& sample);

// The comparison quiz on the quiz devices: finished after three takes of
// different clarity, or still reading after one short quiet take.
MicSample quizSample(bool done);

// Two takes of 3 s the quiz hears nothing in: noise alone, a little louder the second time.
void feedUnheard(MicSample& sample);

} // namespace zorvi::Samples
