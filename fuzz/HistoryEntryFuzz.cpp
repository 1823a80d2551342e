#include "History/HistoryEntry.h"
#include "Support/JsonRead.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

// Entry files are read back from disk, where anything may have happened to
// them: decoding must refuse bad input with JsonDecodeError and nothing else,
// and whatever it accepts must encode to a form it accepts again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto entry = zorvi::HistoryEntry::decode(std::string_view(reinterpret_cast<const char*>(data), size));
        const auto again = zorvi::HistoryEntry::decode(entry.encode());
        if (again.id != entry.id || again.final != entry.final || again.status != entry.status)
            __builtin_trap();
    } catch (const zorvi::JsonDecodeError&) { }
    return 0;
}
