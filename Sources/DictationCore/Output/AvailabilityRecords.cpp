#include "Output/AvailabilityRecords.h"

#include "Support/Defaults.h"

#include <algorithm>

namespace zorvi::AvailabilityRecords {

DefaultsDictionary read(const Defaults& defaults, std::string_view key)
{
    auto stored = defaults.dictionary(key);
    if (!stored)
        return {};
    const bool allDictionaries = std::all_of(stored->begin(), stored->end(),
        [](const auto& entry) { return entry.second.template holds<DefaultsDictionary>(); });
    return allDictionaries ? std::move(*stored) : DefaultsDictionary {};
}

void write(Defaults& defaults, std::string_view key, std::string_view entryKey, DefaultsDictionary entry)
{
    if (entryKey.empty())
        return;
    auto records = read(defaults, key);
    records.insert_or_assign(std::string(entryKey), DefaultsValue(std::move(entry)));
    defaults.set(key, DefaultsValue(std::move(records)));
}

} // namespace zorvi::AvailabilityRecords
