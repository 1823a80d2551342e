#pragma once

#include "Notices/Notice.h"
#include "Support/Clock.h"

namespace zorvi {

// A notice on the indicator and when it appeared.
struct NoticeHold {
    Notice notice;
    TimePoint shownAt;

    // How long the indicator shows this notice.
    static Seconds seconds(const Notice& notice);
    Seconds seconds() const { return seconds(notice); }
    // True from the moment the hold time has fully passed.
    bool isExpired(TimePoint at) const { return at - shownAt >= seconds(); }

    bool operator==(const NoticeHold&) const = default;
};

} // namespace zorvi
