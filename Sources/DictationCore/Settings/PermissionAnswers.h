#pragma once

#include "Settings/Permission.h"
#include "Support/Clock.h"

#include <map>
#include <memory>

namespace zorvi {

class PermissionProbePort;

// The dictation's view of the permissions: the probe's last answers, so that
// a press of the talk key never waits for the desktop's services (the sound
// server, the accessibility bus) to answer while all is granted. A permission
// is asked the first time it is needed and whenever it was last refused; the
// application's tick asks again once the answers are older than `maxAge`.
// Main thread.
class PermissionAnswers final {
public:
    static constexpr Seconds maxAge {5};

    PermissionAnswers(std::shared_ptr<const PermissionProbePort> probe, Now now);

    bool granted(Permission permission);
    // Asks again every permission already asked, when the answers have aged.
    void refreshIfStale();

private:
    std::shared_ptr<const PermissionProbePort> m_probe;
    Now m_now;
    std::map<Permission, bool> m_answers {};
    TimePoint m_askedAt {};
};

} // namespace zorvi
