/*
 * Runs a quiz as a chain of takes: start() calls record(0), and each endTake() stores a score or
 * nothing and records the next index until finish() ranks the results. A take ends when receive()
 * has enough samples or when tick() finds the deadline passed. Every take gets a new generation
 * number, which its capture handler and deadline carry, so those left from an earlier take are
 * ignored.
 */
#include "Microphone/MicQuiz.h"

#include "Audio/MicLevelMeter.h"
#include "Microphone/MicTestPort.h"

#include <algorithm>
#include <set>
#include <utility>

namespace zorvi {

MicQuiz::MicQuiz(std::shared_ptr<MicTestPort> port, Now now)
    : m_port(std::move(port))
    , m_now(std::move(now))
{ }

std::vector<MicDevice> MicQuiz::candidates(const std::vector<MicDevice>& devices)
{
    std::vector<MicDevice> result;
    std::set<std::string> names;
    for (const MicDevice& device : devices) {
        if (!device.isVirtual() && !device.unusable && names.insert(device.name).second)
            result.push_back(device);
    }
    return result;
}

void MicQuiz::start(const std::vector<MicDevice>& devices)
{
    stop();
    std::vector<MicDevice> mics = candidates(devices);
    if (mics.size() < 2) {
        if (mics.empty())
            m_step = {MicQuizStep::NoMicrophones {}};
        else
            m_step = {MicQuizStep::Done {{{{mics[0].name, mics[0].id}}, mics[0].name, false}}};
        changed();
        becomeInactive();
        return;
    }
    m_mics = std::move(mics);
    m_takes.clear();
    // The handler runs before the first open(), so another user of the port can release it. A
    // restart during a quiz stays active and sends no second notice.
    if (!m_active) {
        m_active = true;
        if (m_onActiveChanged)
            m_onActiveChanged(true);
    }
    record(0);
}

void MicQuiz::cancel()
{
    stop();
    m_step = {MicQuizStep::Idle {}};
    changed();
    becomeInactive();
}

void MicQuiz::tick()
{
    if (!m_deadline || m_now() < m_deadline->due)
        return;
    // Copied first, because endTake() and the next record() replace m_deadline.
    const Deadline deadline = *m_deadline;
    m_deadline.reset();
    if (deadline.generation == m_generation)
        endTake(deadline.index);
}

void MicQuiz::stop()
{
    ++m_generation;
    m_deadline.reset();
    // The port is shared with the level meter, so it is closed only while the quiz holds it.
    if (m_active)
        m_port->close();
    m_mics.clear();
    m_takes.clear();
    m_samples.clear();
    clearLevels();
}

void MicQuiz::record(std::size_t index)
{
    if (index >= m_mics.size()) {
        finish();
        return;
    }
    const int generation = ++m_generation;
    m_samples.clear();
    clearLevels();
    m_step = {MicQuizStep::Reading {index, m_mics.size(), m_mics[index].name}};
    changed();
    const bool opened = m_port->open(m_mics[index].id,
        [this, alive = std::weak_ptr<bool>(m_alive), generation, index](const std::vector<std::int16_t>& chunk) {
            if (alive.lock() && m_generation == generation)
                receive(index, chunk);
        });
    // The deadline falls 2 + 3 = 5 seconds after opening, even if the device never delivers a
    // sample.
    if (opened) {
        m_deadline = Deadline {m_now() + std::chrono::seconds(graceSeconds + takeSeconds), generation, index};
        return;
    }
    // An empty take keeps m_takes aligned with m_mics by index.
    m_takes.push_back(std::nullopt);
    record(index + 1);
}

void MicQuiz::receive(std::size_t index, const std::vector<std::int16_t>& chunk)
{
    // Cannot underflow: the take ends as soon as takeSamples is reached, and the surplus of the
    // last chunk is cut off.
    const std::size_t room = takeSamples - m_samples.size();
    m_samples.insert(
        m_samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(std::min(room, chunk.size())));
    m_level = MicLevelMeter::perceptual(MicTakeScore::measure(chunk, sampleRate).speech);
    m_levels.push_back(m_level);
    if (m_levels.size() > waveLength)
        m_levels.erase(m_levels.begin(), m_levels.end() - static_cast<std::ptrdiff_t>(waveLength));
    changed();
    if (m_samples.size() == takeSamples)
        endTake(index);
}

void MicQuiz::endTake(std::size_t index)
{
    // Chunks that still arrive from the closing device no longer match and are dropped.
    ++m_generation;
    m_deadline.reset();
    m_port->close();
    std::optional<MicTakeScore> take;
    // At 16 kHz the limit is 8000 samples, so 7999 leave the take empty.
    if (m_samples.size() >= shortestTake)
        take = MicTakeScore::measure(m_samples, sampleRate);
    m_takes.push_back(take);
    m_samples.clear();
    record(index + 1);
}

void MicQuiz::finish()
{
    std::vector<MicQuizResult> results;
    for (std::size_t i = 0; i < m_mics.size(); ++i)
        results.push_back({m_mics[i].name, m_mics[i].id, i < m_takes.size() ? m_takes[i] : std::nullopt});
    // Scored takes come first, highest score leading; equal or empty ones keep the order of the
    // device list.
    std::stable_sort(results.begin(), results.end(), [](const MicQuizResult& a, const MicQuizResult& b) {
        if (a.take && b.take)
            return a.take->score() > b.take->score();
        return a.take.has_value() && !b.take.has_value();
    });
    std::optional<std::string> recommended;
    const MicQuizResult& best = results.front();
    // Ranking first is not enough: a best take with speech 0.004 is below heardMinimum, so nothing
    // is recommended.
    if (best.take && best.take->speech >= heardMinimum && best.take->speech > best.take->noise)
        recommended = best.name;
    m_mics.clear();
    m_takes.clear();
    clearLevels();
    // The step leaves Reading before becomeInactive(), whose handler may ask isRunning().
    m_step = {MicQuizStep::Done {{std::move(results), std::move(recommended), true}}};
    changed();
    becomeInactive();
}

void MicQuiz::becomeInactive()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_onActiveChanged)
        m_onActiveChanged(false);
}

void MicQuiz::changed()
{
    if (m_onChange)
        m_onChange();
}

void MicQuiz::clearLevels()
{
    m_level = 0;
    m_levels.clear();
}

} // namespace zorvi
