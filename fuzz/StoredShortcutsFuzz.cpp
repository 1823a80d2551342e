#include "Shortcuts/LocalShortcuts.h"
#include "Twins/InMemoryDefaults.h"

#include <cstddef>
#include <cstdint>

// The stored shortcut set is read back from the preferences file, which any
// program of the user may have written: loading must never crash, and what it
// loads must survive being saved and loaded again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zorvi::InMemoryDefaults defaults;
    defaults.set(zorvi::LocalShortcuts::key, zorvi::Bytes(data, data + size));
    const zorvi::ShortcutSet loaded = zorvi::LocalShortcuts::load(defaults);
    zorvi::LocalShortcuts::save(loaded, defaults);
    if (zorvi::LocalShortcuts::load(defaults) != loaded)
        __builtin_trap();
    return 0;
}
