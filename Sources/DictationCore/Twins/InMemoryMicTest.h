#pragma once

#include "Microphone/MicTestPort.h"

#include <optional>
#include <set>

namespace zorvi {

// Test capture driven by the test: it refuses the devices it is told to and
// delivers the samples the test hands it to the handler of a chosen opening.
class InMemoryMicTest final : public MicTestPort {
public:
    bool open(const std::string& deviceId, Samples onSamples) override
    {
        if (m_refused.contains(deviceId))
            return false;
        m_opened.push_back(deviceId);
        m_handlers.push_back(std::move(onSamples));
        m_open = m_handlers.size() - 1;
        return true;
    }
    void close() override
    {
        m_open.reset();
        ++m_closes;
    }

    void refuse(const std::string& deviceId) { m_refused.insert(deviceId); }
    // To the handler of the device open now; nothing when none is.
    void deliver(const std::vector<std::int16_t>& samples)
    {
        if (m_open)
            deliverTo(*m_open, samples);
    }
    // To the handler of the n-th opening, open or not, as a late callback would.
    void deliverTo(std::size_t opening, const std::vector<std::int16_t>& samples)
    {
        const Samples handler = m_handlers.at(opening);
        handler(samples);
    }

    std::optional<std::string> openDevice() const { return m_open ? std::optional(m_opened[*m_open]) : std::nullopt; }
    const std::vector<std::string>& opened() const { return m_opened; }
    int closes() const { return m_closes; }

private:
    std::set<std::string> m_refused {};
    std::vector<std::string> m_opened {};
    std::vector<Samples> m_handlers {};
    std::optional<std::size_t> m_open {};
    int m_closes {0};
};

} // namespace zorvi
