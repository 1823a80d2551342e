#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Twins/InMemoryDefaults.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The notices' show counters are read back from the preferences file; what
// loads must survive being saved and loaded again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    auto defaults = std::make_shared<InMemoryDefaults>();
    defaults->set(UserDefaultsNoticeCountersStore::key, Bytes(data, data + size));
    UserDefaultsNoticeCountersStore store(defaults);
    const NoticeCounters loaded = store.load();
    store.save(loaded);
    if (store.load() != loaded)
        __builtin_trap();
    return 0;
}
