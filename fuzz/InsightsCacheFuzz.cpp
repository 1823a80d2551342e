#include "History/HistoryCipher.h"
#include "Insights/InsightsMemory.h"
#include "Support/Defaults.h"
#include "Support/JsonRead.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistoryKey.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using namespace zorvi;

const Bytes& fuzzCacheKey()
{
    static const Bytes key(HistoryCipher::keyBytes, 0x5a);
    return key;
}

} // namespace

// The insights cache read back from the preferences, where anything may have
// happened to it: the bytes under each of the account's keys, stored as they
// are or sealed first (the first byte says which). No read may throw or give a
// record that does not write itself back the same; a voice profile reads only
// when it was sealed under the cache's key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Bytes body(data + 1, data + size);
    auto defaults = std::make_shared<InMemoryDefaults>();
    const InsightsMemory memory = InsightsMemory::inDefaults(
        defaults, std::make_shared<InMemoryHistoryKey>(fuzzCacheKey(), InMemoryHistoryKey::Origin::stored));
    const bool sealed = data[0] & 1;
    const Bytes stored = sealed ? HistoryCipher::seal(body, fuzzCacheKey()) : body;
    for (const char* kind : {"response", "voice", "attempt"})
        defaults->set(InsightsMemory::key(kind, "u-1"), stored);

    if (const auto record = memory.response("u-1"); record && InsightsResponse::fromJson(record->toJson()) != *record)
        __builtin_trap();
    const auto voice = memory.voice("u-1");
    if (voice && !sealed)
        __builtin_trap();
    if (voice && *voice != JsonRead::document<CachedVoiceProfile>(textOf(body)))
        __builtin_trap();
    if (const auto attempt = memory.attempt("u-1");
        attempt && InsightsMemory::Attempt::fromJson(attempt->toJson()) != *attempt)
        __builtin_trap();

    if (voice) {
        memory.saveVoice(*voice, "u-2");
        if (memory.voice("u-2") != voice)
            __builtin_trap();
    }
    memory.clearAll();
    if (!defaults->keys().empty())
        __builtin_trap();
    return 0;
}
