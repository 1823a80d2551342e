/*
 * Stores a name and an inPlace flag under each key in the given Defaults, which is held by
 * reference and so must outlive this object.
 */
#include "Output/SwitchAvailability.h"

#include "Output/AvailabilityRecords.h"

namespace zorvi {

SwitchAvailability::SwitchAvailability(std::string storageKey, Defaults& defaults)
    : m_storageKey(std::move(storageKey))
    , m_defaults(defaults)
{ }

void SwitchAvailability::record(std::string_view key, std::string_view name, bool inPlace)
{
    AvailabilityRecords::write(m_defaults, m_storageKey, key,
        DefaultsDictionary {{"name", DefaultsValue(name)}, {"inPlace", DefaultsValue(inPlace)}});
}

} // namespace zorvi
