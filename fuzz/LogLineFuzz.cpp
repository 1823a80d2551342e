#include "Support/LogLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Log lines carry arguments, addresses, messages and names from outside. The
// written line must hold no control character and no broken UTF-8, must leave
// clean text as it is, and must be clean itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string line = logLine(text);
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            __builtin_trap();
    }
    if (needsLogEscapes(line))
        __builtin_trap();
    if (needsLogEscapes(text) == (line == text))
        __builtin_trap();
    return 0;
}
