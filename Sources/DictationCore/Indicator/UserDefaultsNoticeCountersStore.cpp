/*
 * Keeps the notice counters as JSON text in the defaults, under one key. Loading gives default
 * counters when the value is absent, does not parse or is turned down by `fromJson`, so callers
 * cannot tell these cases from a first start.
 */
#include "Indicator/UserDefaultsNoticeCountersStore.h"

#include "Support/Defaults.h"

#include <string_view>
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
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    const std::optional<Json> json = parseJson(text);
    if (!json)
        return {};
    return NoticeCounters::fromJson(*json).value_or(NoticeCounters {});
}

void UserDefaultsNoticeCountersStore::save(const NoticeCounters& counters)
{
    m_defaults->set(key, bytesOf(dumpJson(counters.toJson())));
}

} // namespace zorvi
