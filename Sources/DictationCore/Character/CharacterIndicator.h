#pragma once

#include "Character/CharacterManifest.h"
#include "IndicatorPlacement/IndicatorFrame.h"
#include "Indicator/IndicatorState.h"
#include "Support/Clock.h"

#include <optional>

namespace zorvi {

// The character's animation: a mouth that follows the input level while
// listening, a looping writing animation, one-shot "done" and "oops"
// animations, and a dimmed resting pose. The indicator view advances it on
// every animation tick and draws the frame it answers.
class CharacterIndicator {
public:
    static constexpr double aspect = 1.738;
    static constexpr Size activeSize {60, 35};
    static constexpr Size restSize {60, 35};
    static constexpr double restOpacity = 0.55;
    static constexpr double stretch = 0.08;
    static constexpr double squash = 0.04;
    static constexpr double bob = 2;
    static constexpr float silence = 0.02F;
    static constexpr float silentHeight = 0.1F;
    static constexpr double attack = 0.06;
    static constexpr double release = 0.16;
    static constexpr double dotStep = 0.3;
    static constexpr int maxMouthStep = 3;
    static constexpr float waveShape[5] = {0.55F, 0.8F, 1.0F, 0.8F, 0.55F};

    explicit CharacterIndicator(CharacterManifest manifest);

    // Advances the animation to `at` for the state shown and the latest input
    // level (nominally 0 to 1), and answers what to draw.
    IndicatorFrame update(const IndicatorState& state, float level, TimePoint at);

    const CharacterManifest& manifest() const { return m_manifest; }

private:
    enum class Phase {
        rest,
        listening,
        writing,
        done,
        oops,
    };

    void smooth(float level, TimePoint at);
    void enter(const IndicatorState& state, TimePoint at);
    void stepMouth();
    double secondsInPhase(TimePoint at) const;
    // The number of frames of the timed animation shown so far in this phase.
    double frameStep(TimePoint at) const;
    IndicatorFrame frame(TimePoint at) const;
    IndicatorFrame still(std::string image, std::string_view box) const;
    IndicatorFrame oneShot(const std::vector<std::string>& frames, std::string_view box, TimePoint at) const;

    CharacterManifest m_manifest;
    Phase m_phase {Phase::rest};
    TimePoint m_phaseStart {};
    IndicatorState m_lastState {IndicatorState::hidden()};
    float m_smoothed {0};
    std::size_t m_mouthIndex {0};
    std::optional<TimePoint> m_lastTick;
};

} // namespace zorvi
