#include "History/HistoryTombstones.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The deletes file is read back from disk, where anything may have happened
// to it: decoding must never throw, and whatever it accepts must survive a
// write and a read unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lists = zorvi::HistoryTombstones::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (zorvi::HistoryTombstones::decode(zorvi::HistoryTombstones::encode(lists)) != lists)
        __builtin_trap();
    return 0;
}
