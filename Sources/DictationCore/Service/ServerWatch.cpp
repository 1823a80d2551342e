#include "Service/ServerWatch.h"

#include "Service/ServerProcessPort.h"
#include "Service/ServerSupervisorPolicy.h"

#include <string>

namespace zorvi {

namespace {

std::string wholeSeconds(Seconds span)
{
    return std::to_string(static_cast<long long>(span.count()));
}

} // namespace

ServerWatch::ServerWatch(ServerProcessPort& process, Diagnostics diagnostics, Now now, After after, Timing timing)
    : m_process(process)
    , m_diagnostics(std::move(diagnostics))
    , m_now(std::move(now))
    , m_after(std::move(after))
    , m_timing(timing)
{ }

void ServerWatch::start()
{
    m_stopped = false;
    m_process.launch();
}

void ServerWatch::stop()
{
    m_stopped = true;
    m_state = State::idle;
}

void ServerWatch::launched()
{
    ++m_launch;
    m_running = true;
    m_launchedAt = m_now();
    m_lastCpuTime = Seconds {0};
    if (m_state == State::idle)
        m_state = State::starting;
    lookLater(ServerSupervisorPolicy::healthCheckDelay(m_timing.firstLook, m_slowLooks));
}

void ServerWatch::exited()
{
    m_running = false;
    if (m_stopped)
        return;
    m_state = State::restarting;
    const Seconds delay = ServerSupervisorPolicy::restartDelay(m_backoff, m_launchedAt, m_now());
    m_after(delay, m_alive.weakly([this] {
        if (!m_stopped)
            m_process.launch();
    }));
}

void ServerWatch::lookLater(Seconds delay)
{
    m_after(delay, m_alive.weakly([this, launch = m_launch] { look(launch); }));
}

void ServerWatch::look(int launch)
{
    if (m_stopped || !m_running || launch != m_launch)
        return;
    if (m_process.answers()) {
        m_slowLooks = 0;
        m_state = State::running;
        return;
    }
    using ServerSupervisorPolicy::Motion;
    const bool listening = m_process.listens();
    const std::optional<Seconds> cpuTime = m_process.cpuTime();
    const Motion motion = !cpuTime ? Motion::unknown : *cpuTime > m_lastCpuTime ? Motion::moved : Motion::stoodStill;
    if (cpuTime)
        m_lastCpuTime = *cpuTime;
    if (ServerSupervisorPolicy::unanswered(listening, motion, m_slowLooks)
        == ServerSupervisorPolicy::Unanswered::lookAgain) {
        ++m_slowLooks;
        const Seconds delay = ServerSupervisorPolicy::healthCheckDelay(m_timing.firstLook, m_slowLooks);
        m_diagnostics.log(std::string("server supervisor: the server ")
            + (listening ? "listens but its socket has not connected yet" : "does not listen yet")
            + (motion == Motion::moved ? " and is still working" : "") + "; it is given " + wholeSeconds(delay)
            + " s more");
        lookLater(delay);
        return;
    }
    end(launch, listening && motion == Motion::stoodStill);
}

void ServerWatch::end(int launch, bool hung)
{
    m_diagnostics.log(hung ? "server supervisor: the server listens but stood still since the last look without "
                             "answering; it is ended"
                           : "server supervisor: the server has not answered in all its looks; it is ended");
    // A hung server says nothing of how long the next start takes.
    if (hung)
        m_slowLooks = 0;
    m_state = State::restarting;
    if (onEnding)
        onEnding();
    m_process.terminate();
    m_after(m_timing.killGrace, m_alive.weakly([this, launch] {
        if (!m_running || launch != m_launch)
            return;
        m_diagnostics.log("server supervisor: the server did not end " + wholeSeconds(m_timing.killGrace)
            + " s after asked; it is killed");
        m_process.kill();
    }));
}

} // namespace zorvi
