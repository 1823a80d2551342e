/*
 * Stores a name and a readable flag per application under one key of Defaults, and turns the
 * stored records back into a sorted list. Nothing is cached, so each listing reads the store
 * again.
 */
#include "Output/LearningAvailability.h"

#include "Output/AvailabilityRecords.h"
#include "Support/Defaults.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

// Only a reference is kept, so the Defaults object must outlive this one.
LearningAvailability::LearningAvailability(std::string key, Defaults& defaults)
    : m_key(std::move(key))
    , m_defaults(defaults)
{ }

void LearningAvailability::record(std::string_view appId, std::string_view appName, bool readable)
{
    AvailabilityRecords::write(m_defaults, m_key, appId,
        DefaultsDictionary {{"name", DefaultsValue(appName)}, {"readable", DefaultsValue(readable)}});
}

std::vector<LearningAvailability::Entry> LearningAvailability::all() const
{
    std::vector<Entry> entries;
    for (const auto& [appId, value] : AvailabilityRecords::read(m_defaults, m_key)) {
        const auto& fields = *value.as<DefaultsDictionary>();
        // Starts from fallbacks: a record whose name is missing or of another type is listed under
        // its id, and one without a usable flag as not readable.
        Entry entry {appId, appId, false};
        if (auto name = fields.find("name"); name != fields.end() && name->second.holds<std::string>())
            entry.name = *name->second.as<std::string>();
        if (auto readable = fields.find("readable"); readable != fields.end() && readable->second.holds<bool>())
            entry.readable = *readable->second.as<bool>();
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return Unicode::caseFold(a.name) < Unicode::caseFold(b.name); });
    return entries;
}

} // namespace zorvi
