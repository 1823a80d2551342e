#include "Support/Json.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

// Every document from the service or a file goes through this parse before
// anything copies or writes it; what it accepts must be written and read back
// unchanged, however it nests.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = zorvi::parseJson(text);
    if (!parsed)
        return 0;
    const zorvi::Json copy = *parsed;
    const auto again = zorvi::parseJson(zorvi::dumpJson(copy));
    // Compared as written, so that the writer is checked as well as the reader.
    if (!again || zorvi::dumpJson(*again) != zorvi::dumpJson(copy))
        __builtin_trap();
    if (const auto ordered = zorvi::parseOrderedJson(text))
        zorvi::dumpJson(*ordered);
    return 0;
}
