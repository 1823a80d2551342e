#include "Service/ProtocolCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Socket frames come straight from the network: decoding must never crash,
// whatever the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zorvi::ProtocolCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
