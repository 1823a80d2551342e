#include "Twins/InMemoryAudio.h"

#include <stdexcept>
#include <utility>

namespace zorvi {

void InMemoryAudio::start()
{
    ++m_starts;
    if (m_startError)
        throw std::runtime_error(*m_startError);
    m_capturing = true;
}

void InMemoryAudio::stop(std::function<void()> done)
{
    ++m_stops;
    m_capturing = false;
    if (!m_confirmAtOnce) {
        m_unconfirmed.push_back(std::move(done));
        return;
    }
    if (done)
        done();
}

void InMemoryAudio::stopAtRelease(std::function<void()> done)
{
    ++m_stopsAtRelease;
    stop(std::move(done));
}

void InMemoryAudio::confirmStops()
{
    // A confirmation may start and stop capture again; those stops wait for the next call.
    auto waiting = std::exchange(m_unconfirmed, {});
    for (auto& done : waiting) {
        if (done)
            done();
    }
}

} // namespace zorvi
