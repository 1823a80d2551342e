#pragma once

#include "Audio/SoundPlayerPort.h"
#include "Notices/LocalDays.h"
#include "Notices/Notice.h"
#include "Notices/NoticeCounters.h"
#include "Notices/NoticeCountersStore.h"
#include "Notices/NoticePolicy.h"
#include "Support/Clock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Decides whether, when and how often each offered notice is shown: the
// user's category switches, caps per kind (ever, per local day, per rolling
// week, least gap), at most three waiting while the indicator is busy,
// protected notices first. Every show is counted in persistent counters.
// Main thread only; it has no timer and shows a waiting notice only when it pumps.
class NoticeQueue final {
public:
    // The IANA id of the time zone whose midnight starts a local day; empty
    // means the system's current zone, read anew on every use.
    using TimeZoneSource = std::function<std::string()>;

    static constexpr std::size_t maxWaiting {3};

    NoticeQueue(std::shared_ptr<NoticeCountersStore> store, Now clock, TimeZoneSource timeZone,
        std::function<bool(NoticeCategory)> isEnabled, std::function<bool()> canShow);

    // True when the notice is shown now or waits; a refused offer changes nothing.
    bool offer(const Notice& notice, const NoticePolicy& policy);
    // Whether an offer made now would be accepted and kept; changes nothing.
    bool allows(const Notice& notice, const NoticePolicy& policy) const;
    // Removes every waiting equal notice; true when it is the one on screen,
    // which the indicator then takes off and reports as dismissed.
    bool withdraw(const Notice& notice);
    // Removes every waiting celebration; true when one is on screen.
    bool withdrawMilestones();
    // The notice on screen has left it.
    void dismissed();
    // Shows the next waiting notice when the indicator is free.
    void pump();

    const std::optional<Notice>& current() const { return m_current; }
    std::vector<Notice> waiting() const;
    const NoticeCounters& counters() const { return m_counters; }

    void setOnPresent(std::function<void(const Notice&)> onPresent) { m_onPresent = std::move(onPresent); }
    void setSounds(std::shared_ptr<SoundPlayerPort> sounds) { m_sounds = std::move(sounds); }

private:
    struct Waiting {
        Notice notice;
        NoticePolicy policy;
    };

    static NoticePolicy effectivePolicy(const Notice& notice, const NoticePolicy& policy);
    static std::size_t dropIndex(const std::vector<Waiting>& line);
    bool allowed(const Notice& notice, const NoticePolicy& policy, std::size_t pending) const;
    bool accepts(const Notice& notice, const NoticePolicy& policy, std::size_t pending) const;
    void recordShow(const Notice& notice);

    std::shared_ptr<NoticeCountersStore> m_store;
    Now m_clock;
    TimeZoneSource m_timeZone;
    std::function<bool(NoticeCategory)> m_isEnabled;
    std::function<bool()> m_canShow;
    NoticeCounters m_counters {};
    std::vector<Waiting> m_line {};
    std::function<void(const Notice&)> m_onPresent {};
    std::shared_ptr<SoundPlayerPort> m_sounds {};
    std::optional<Notice> m_current {};
    // Asked from const checks; keeps only a cache of the zone's calendar.
    mutable LocalDays m_days {};
};

} // namespace zorvi
