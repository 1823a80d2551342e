#include "Support/DefaultsDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The preferences file can be edited by anyone. A document is read whole or
// refused with a reason; what is read writes out to the same document again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const auto decoded = DefaultsDocument::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.values.has_value() == !decoded.problem.empty())
        __builtin_trap();
    if (!decoded.values)
        return 0;
    const std::string written = DefaultsDocument::encode(*decoded.values);
    const auto again = DefaultsDocument::decode(written);
    if (!again.values || DefaultsDocument::encode(*again.values) != written)
        __builtin_trap();
    return 0;
}
