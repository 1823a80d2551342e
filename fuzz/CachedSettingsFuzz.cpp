#include "SettingsStore/CachedSettings.h"
#include "Twins/InMemoryDefaults.h"

#include <cstddef>
#include <cstdint>

// The pending style change and the style targets are JSON data in the
// preferences file, which anything may have written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto defaults = std::make_shared<zorvi::InMemoryDefaults>();
    const zorvi::Bytes bytes(data, data + size);
    defaults->set(zorvi::CachedSettings::stylePendingKey, bytes);
    defaults->set(zorvi::CachedSettings::styleTargetsKey, bytes);
    zorvi::CachedSettings cache(defaults);
    cache.setPendingStyle(cache.pendingStyle());
    cache.setStyleTargets(cache.styleTargets());
    return 0;
}
