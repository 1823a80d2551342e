/*
 * Turns the indicator's state and input level into one drawable frame per tick. Each update
 * smooths the level, lets the state choose a phase, ends a one-shot animation whose time is up or
 * moves the mouth, and then builds the frame from the phase and its start time. Ticks should come
 * in time order, since smoothing and the mouth build on the tick before, while the timed
 * animations depend only on the seconds since their phase began.
 */
#include "Character/CharacterIndicator.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

namespace {

// Writing covers both the processing state and result chips whose text is being rewritten.
bool asksForWriting(const IndicatorState& state)
{
    if (state.kind() == IndicatorState::Kind::processing)
        return true;
    const IndicatorState::ResultChips* chips = state.chips();
    return chips && chips->phase.kind() == ChipPhase::Kind::rewriting;
}

std::string firstOf(const std::vector<std::string>& frames)
{
    return frames.empty() ? std::string() : frames.front();
}

} // namespace

CharacterIndicator::CharacterIndicator(CharacterManifest manifest)
    : m_manifest(std::move(manifest))
{ }

IndicatorFrame CharacterIndicator::update(const IndicatorState& state, float level, TimePoint at)
{
    // Smoothing runs before enter, which zeroes the level on entry, so the first listening frame
    // is silent. The last state is stored only after enter has compared against it.
    smooth(level, at);
    enter(state, at);
    m_lastState = state;
    if (m_phase == Phase::done || m_phase == Phase::oops) {
        const auto& frames = m_phase == Phase::done ? m_manifest.done : m_manifest.oops;
        // Twelve frames at 12 per second last one second. An empty list lasts zero seconds and so
        // goes to rest on the same tick.
        const double length = static_cast<double>(frames.size()) / static_cast<double>(m_manifest.effectiveFps());
        if (length <= secondsInPhase(at))
            m_phase = Phase::rest;
    } else if (m_phase == Phase::listening) {
        stepMouth();
    }
    return frame(at);
}

void CharacterIndicator::smooth(float level, TimePoint at)
{
    // The first tick has no predecessor and counts as zero time. The clamp ignores a clock that
    // steps back and limits a long pause to a quarter second.
    const double dt = m_lastTick ? std::clamp(secondsBetween(*m_lastTick, at), 0.0, 0.25) : 0.0;
    m_lastTick = at;
    // Negative, infinite and NaN levels are all silence.
    const float target = std::isfinite(level) && level > 0 ? std::min(level, 1.0F) : 0.0F;
    // A rising level follows quickly and a falling one more slowly: about 63% of the gap closes in
    // 0.06 seconds going up, in 0.16 going down.
    const double tau = m_smoothed < target ? attack : release;
    // The weight stays between 0 and 1 for every tick length, so the level never overshoots its
    // target.
    const auto weight = static_cast<float>(1 - std::exp(-dt / tau));
    m_smoothed = m_smoothed + (target - m_smoothed) * weight;
}

void CharacterIndicator::enter(const IndicatorState& state, TimePoint at)
{
    // A warning keeps the mouth running, level and all.
    if (state.isRecording()) {
        // Only a change into the phase resets it; resetting on each tick would hold the mouth
        // shut.
        if (m_phase != Phase::listening) {
            m_phase = Phase::listening;
            m_phaseStart = at;
            m_smoothed = 0;
            m_mouthIndex = 0;
        }
    } else if (asksForWriting(state)) {
        if (m_phase != Phase::writing) {
            m_phase = Phase::writing;
            m_phaseStart = at;
        }
    } else if (state.kind() == IndicatorState::Kind::done) {
        // A done state that stays shown plays its animation once.
        if (m_lastState.kind() != IndicatorState::Kind::done) {
            m_phase = Phase::done;
            m_phaseStart = at;
        }
    } else if (state.kind() == IndicatorState::Kind::notice && state.shownNotice()->playsOops()) {
        // Compares whole states, so a different notice restarts the animation while the same one
        // does not.
        if (!(m_lastState == state)) {
            m_phase = Phase::oops;
            m_phaseStart = at;
        }
    } else if (m_phase == Phase::listening || m_phase == Phase::writing) {
        // A running done or oops animation plays on to its end.
        m_phase = Phase::rest;
    }
}

void CharacterIndicator::stepMouth()
{
    const std::size_t count = m_manifest.listening.size();
    if (count == 0)
        return;
    // Spreads the level over the images: with 5 images, 0.6 gives 0.6 * 4 = 2.4, so index 2.
    const auto target = static_cast<long>(std::round(m_smoothed * static_cast<float>(count - 1)));
    const auto current = static_cast<long>(m_mouthIndex);
    // Limits the jump per tick: from 0 towards 7 the mouth goes 3, 6, 7. The signed type keeps
    // current - 3 from wrapping near zero.
    m_mouthIndex = static_cast<std::size_t>(std::clamp(target, current - maxMouthStep, current + maxMouthStep));
}

double CharacterIndicator::secondsInPhase(TimePoint at) const
{
    return std::max(0.0, secondsBetween(m_phaseStart, at));
}

// Counts whole frames without an upper bound; callers clamp it or wrap it. Half a second at 12
// frames per second gives 6.
double CharacterIndicator::frameStep(TimePoint at) const
{
    // The small bias keeps a tick that lands exactly on a frame boundary on the new frame.
    return std::floor(secondsInPhase(at) * static_cast<double>(m_manifest.effectiveFps()) + 0.000001);
}

IndicatorFrame CharacterIndicator::still(std::string image, std::string_view box) const
{
    IndicatorFrame result;
    result.image = std::move(image);
    result.size = activeSize;
    // The rectangle is fitted to activeSize, and the rest phase replaces only the size afterwards,
    // so the two sizes need to stay equal for it to match.
    result.imageRect = m_manifest.imageRect(box, activeSize);
    return result;
}

IndicatorFrame CharacterIndicator::oneShot(
    const std::vector<std::string>& frames, std::string_view box, TimePoint at) const
{
    if (frames.empty())
        return still(firstOf(m_manifest.listening), "listening");
    const double last = static_cast<double>(frames.size() - 1);
    // Holds the last image once time runs past it: with 8 images, step 9 still shows index 7.
    return still(frames[static_cast<std::size_t>(std::min(frameStep(at), last))], box);
}

IndicatorFrame CharacterIndicator::frame(TimePoint at) const
{
    switch (m_phase) {
    case Phase::rest: {
        IndicatorFrame result = still(firstOf(m_manifest.listening), "listening");
        result.size = restSize;
        result.atRest = true;
        result.opacity = restOpacity;
        return result;
    }
    case Phase::listening: {
        const std::vector<std::string>& mouths = m_manifest.listening;
        IndicatorFrame result
            = still(mouths.empty() ? std::string() : mouths[std::min(m_mouthIndex, mouths.size() - 1)], "listening");
        // The middle bar is the tallest: a level of 0.5 gives 0.275, 0.4, 0.5, 0.4, 0.275. Below
        // the silence threshold all bars are 0.1.
        for (const float shape : waveShape)
            result.wave.push_back(
                m_smoothed < silence ? silentHeight : std::clamp(m_smoothed * shape, silentHeight, 1.0F));
        // Rescales the range above silence to 0 to 1, so movement starts without a jump. A
        // smoothed level of 0.51 gives 0.5: width 0.98, height 1.04, lift 1.
        const float level = std::clamp((m_smoothed - silence) / (1 - silence), 0.0F, 1.0F);
        result.scaleX = 1 - squash * level;
        result.scaleY = 1 + stretch * level;
        result.lift = bob * level;
        return result;
    }
    case Phase::writing: {
        const double elapsed = secondsInPhase(at);
        IndicatorFrame result;
        if (m_manifest.writing.empty()) {
            result = still(firstOf(m_manifest.listening), "listening");
        } else {
            const double count = static_cast<double>(m_manifest.writing.size());
            // The remainder makes the animation loop: with 4 images, step 9 shows index 1.
            result = still(m_manifest.writing[static_cast<std::size_t>(std::fmod(frameStep(at), count))], "writing");
        }
        // Cycles 0, 1, 2 every 0.3 seconds: 0.7 seconds gives 2, and 1 second is back at 0.
        result.dots = static_cast<int>(std::fmod(std::floor(elapsed / dotStep), 3));
        return result;
    }
    case Phase::done:
        return oneShot(m_manifest.done, "done", at);
    case Phase::oops:
        return oneShot(m_manifest.oops, "oops", at);
    }
    return still({}, "listening");
}

} // namespace zorvi
