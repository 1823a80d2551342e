#pragma once

namespace zorvi {

struct SocketEnd;

// Whether the way the dictation socket ended is the service's signal that the
// account no longer exists: close code 4410, or the upgrade refused with 410.
namespace AccountDeletedSignal {

bool confirms(const SocketEnd& end);

} // namespace AccountDeletedSignal

} // namespace zorvi
