#pragma once

#include "Notices/NoticeCounters.h"

namespace zorvi {

// Where the notice counters persist between launches.
class NoticeCountersStore {
public:
    virtual ~NoticeCountersStore() = default;

    virtual NoticeCounters load() = 0;
    virtual void save(const NoticeCounters& counters) = 0;
};

} // namespace zorvi
