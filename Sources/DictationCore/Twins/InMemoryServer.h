#pragma once

#include "Ports/ServerPort.h"
#include "Support/Json.h"

#include <vector>

namespace zorvi {

// A dictation socket that keeps what was sent. Ready by default.
class InMemoryServer final : public ServerPort {
public:
    bool isReady() const override { return m_ready; }
    void send(const Bytes& frame) override { m_frames.push_back(frame); }
    void sendAudio(const Bytes& chunk) override { m_audio.push_back(chunk); }
    bool updateRequired() const override { return m_updateRequired; }

    void setReady(bool ready) { m_ready = ready; }
    void setUpdateRequired(bool required) { m_updateRequired = required; }

    const std::vector<Bytes>& frames() const { return m_frames; }
    // The text messages parsed; a frame that is not JSON reads as null.
    std::vector<Json> messages() const;
    const std::vector<Bytes>& audio() const { return m_audio; }
    void clearSent();

private:
    bool m_ready {true};
    bool m_updateRequired {false};
    std::vector<Bytes> m_frames {};
    std::vector<Bytes> m_audio {};
};

} // namespace zorvi
