/*
 * Holds one set of counters that each save replaces whole, and counts the saves.
 */
#pragma once

#include "Notices/NoticeCountersStore.h"

namespace zorvi {

// Counters kept in memory only, for previews and tests.
class InMemoryNoticeCountersStore final : public NoticeCountersStore {
public:
    InMemoryNoticeCountersStore() = default;
    // Starting counters do not count as a save, so `saves` begins at 0 here too.
    explicit InMemoryNoticeCountersStore(NoticeCounters counters)
        : m_counters(std::move(counters))
    { }

    NoticeCounters load() override { return m_counters; }
    void save(const NoticeCounters& counters) override
    {
        m_counters = counters;
        // Counts a save even when the counters are unchanged.
        ++m_saves;
    }

    const NoticeCounters& counters() const { return m_counters; }
    int saves() const { return m_saves; }

private:
    NoticeCounters m_counters {};
    int m_saves {0};
};

} // namespace zorvi
