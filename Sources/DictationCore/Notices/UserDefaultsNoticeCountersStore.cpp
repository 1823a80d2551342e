/*
 * Saves the notice counters as one JSON value and reads them back. Each save replaces the whole
 * value.
 */
#include "Notices/UserDefaultsNoticeCountersStore.h"

#include "Support/Defaults.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace zorvi {

UserDefaultsNoticeCountersStore::UserDefaultsNoticeCountersStore(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

NoticeCounters UserDefaultsNoticeCountersStore::load()
{
    const std::optional<Bytes> data = m_defaults->data(key);
    if (!data)
        return {};
    const std::optional<Json> json = parseJson(textOf(*data));
    if (!json)
        return {};
    // JSON that parses but is not in the counters' form also gives empty counters, so the caps
    // then count from nothing.
    return NoticeCounters::fromJson(*json).value_or(NoticeCounters {});
}

void UserDefaultsNoticeCountersStore::save(const NoticeCounters& counters)
{
    m_defaults->set(key, bytesOf(dumpJson(counters.toJson())));
}

} // namespace zorvi
