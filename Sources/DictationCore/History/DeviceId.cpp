#include "History/DeviceId.h"

#include "History/HistoryQuery.h"

namespace zorvi::DeviceId {

bool isValid(std::string_view id)
{
    // The same characters as a safe history id, with a longer minimum.
    return id.size() >= 8 && HistoryQuery::isSafeId(id);
}

std::string loadOrCreate(const std::function<std::optional<std::string>()>& read,
    const std::function<void(const std::string&)>& write, const std::function<std::string()>& make)
{
    if (auto stored = read(); stored && isValid(*stored))
        return *stored;
    std::string made = make();
    write(made);
    return made;
}

} // namespace zorvi::DeviceId
