#pragma once

#include "Notices/Notice.h"
#include "Support/Bytes.h"

namespace zorvi {

// The dictation socket. Decoded messages reach the engine as events.
class ServerPort {
public:
    virtual ~ServerPort() = default;

    // Connected and usable; no dictation starts without it.
    virtual bool isReady() const = 0;
    // One JSON text message.
    virtual void send(const Bytes& frame) = 0;
    // One audio chunk as one binary message.
    virtual void sendAudio(const Bytes& chunk) = 0;
    // The service has refused this client version.
    virtual bool updateRequired() const { return false; }

    // What a refused start shows.
    Notice notReadyNotice() const { return updateRequired() ? NoticeKind::updateRequired : NoticeKind::notReady; }
};

} // namespace zorvi
