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
// An answer the probe keeps current from the desktop's own events is asked at
// every need and never kept, so nothing has to be asked again for it at rest.
// Main thread.
class PermissionAnswers final {
public:
    static constexpr Seconds maxAge {5};

    PermissionAnswers(std::shared_ptr<const PermissionProbePort> probe, Now now);

    bool granted(Permission permission);
    // Asks again every permission already asked, when the answers have aged.
    void refreshIfStale();
    // Whether an answer is kept, to be asked again by `refreshIfStale` once aged.
    bool keepsAnswers() const { return !m_answers.empty(); }

private:
    std::shared_ptr<const PermissionProbePort> m_probe;
    Now m_now;
    std::map<Permission, bool> m_answers {};
    TimePoint m_askedAt {};
};

} // namespace zorvi
