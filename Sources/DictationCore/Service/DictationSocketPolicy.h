#pragma once

#include "Service/SocketEnd.h"
#include "Service/SocketNextStep.h"
#include "Support/Clock.h"

#include <optional>
#include <string_view>

namespace zorvi {

// The decisions of the dictation socket client that need no connection.
namespace DictationSocketPolicy {

// A "start" on a socket whose token expires sooner than this goes on a fresh socket.
inline constexpr Seconds renewMargin {60.0};

SocketNextStep next(const SocketEnd& end, bool alreadyRenewed);

// True when the expiry is known and less than `renewMargin` away (or past).
bool needsFreshSocket(std::optional<TimePoint> tokenExpiresAt, TimePoint now);

// True for a JSON object whose "type" is the string "start".
bool isStart(std::string_view frame);

// The end as the connection reports it: a known close code wins; otherwise an
// answered upgrade other than 101 is a refused handshake; otherwise a failure.
SocketEnd endOf(std::optional<int> closeCode, std::optional<int> httpStatus);

} // namespace DictationSocketPolicy

} // namespace zorvi
