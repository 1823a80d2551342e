#include "Platform/Clipboard/ClientIdsReply.h"

#include <cstddef>
#include <cstdint>

// The X server's reply naming a client's process, which only the server
// shapes, but whose lengths say how far to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto pid = zorvi::ClientIdsReply::processOf(data, size); pid && *pid <= 0)
        __builtin_trap();
    return 0;
}
