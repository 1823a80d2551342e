#include "Updates/UpdateCheck.h"
#include "Updates/UpdateFeed.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The update feed as it arrives from the network, and the whole check over it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto feed = UpdateFeed::decode(text)) {
        if (feed->sha256.size() != 32 || feed->signature.size() != 64 || feed->size < 1)
            __builtin_trap();
        feed->signedStatement();
    }
    UpdateCheck::evaluate(text, AppVersion {1, 4, 0}, Bytes(32, 7));
    return 0;
}
