/*
 * Shares one capture port between a live level meter and the quiz. Every change of visibility,
 * dictation or device ends in update(), which opens, keeps or closes the meter to fit the current
 * state. The quiz closes the meter when it becomes active and triggers update() when it is done.
 */
#include "Microphone/MicTestSession.h"

#include "Microphone/MicTestPort.h"

#include <utility>

namespace zorvi {

// m_quiz is declared before m_port, so it copies the port before the parameter is moved from;
// swapping the two members would give the quiz a null port.
MicTestSession::MicTestSession(std::shared_ptr<MicTestPort> port, CurrentDevice device, Now now)
    : m_quiz(port, std::move(now))
    , m_port(std::move(port))
    , m_device(std::move(device))
{
    // The meter and the quiz are members: their handlers cannot outlive this.
    m_quiz.setOnChange([this] { changed(); });
    m_meter.setOnChange([this] { changed(); });
    m_quiz.setOnActiveChanged([this](bool active) {
        if (active)
            closeMeter();
        else
            update();
    });
}

void MicTestSession::setVisible(bool visible)
{
    // Set before cancel(), which can call update() through the quiz handler and would otherwise
    // reopen the meter.
    m_visible = visible;
    if (!visible)
        m_quiz.cancel();
    update();
}

void MicTestSession::dictationStarted()
{
    m_dictating = true;
    m_quiz.cancel();
    update();
}

void MicTestSession::dictationEnded()
{
    m_dictating = false;
    update();
}

void MicTestSession::refresh()
{
    update();
}

void MicTestSession::startQuiz(const std::vector<MicDevice>& devices)
{
    if (!m_dictating)
        m_quiz.start(devices);
}

void MicTestSession::update()
{
    const bool wasUnavailable = m_meterUnavailable;
    const bool shouldRun = m_visible && !m_dictating && !m_quiz.isRunning();
    const std::optional<MicDevice> device = shouldRun ? m_device() : std::nullopt;
    if (!shouldRun) {
        closeMeter();
        m_meterUnavailable = false;
    } else if (!device) {
        closeMeter();
        m_meterUnavailable = true;
    } else if (m_meterOpen != device->id) {
        // The port serves one device at a time, so the old capture ends before the new one opens.
        closeMeter();
        const std::string id = device->id;
        const bool opened = m_port->open(
            id, [this, alive = std::weak_ptr<bool>(m_alive), id](const std::vector<std::int16_t>& chunk) {
                if (alive.lock())
                    meterSamples(id, chunk);
            });
        if (opened)
            m_meterOpen = id;
        m_meterUnavailable = !opened;
    } else {
        m_meterUnavailable = false;
    }
    if (m_meterUnavailable != wasUnavailable)
        changed();
}

void MicTestSession::closeMeter()
{
    if (!m_meterOpen)
        return;
    // Cleared before close(), so that a late chunk fails the check in meterSamples().
    m_meterOpen.reset();
    m_port->close();
    m_meter.setLevel(0);
}

void MicTestSession::meterSamples(const std::string& deviceId, const std::vector<std::int16_t>& chunk)
{
    if (m_meterOpen != deviceId)
        return;
    const double target = MicLevelMeter::perceptual(MicTakeScore::measure(chunk, MicQuiz::sampleRate).speech);
    // With a target of 0, a level of 0.5 falls to 0.3, then to 0.18.
    const double current = m_meter.level();
    // A fast rise and a slow fall.
    m_meter.setLevel(target >= current ? target : 0.6 * current + 0.4 * target);
}

void MicTestSession::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace zorvi
