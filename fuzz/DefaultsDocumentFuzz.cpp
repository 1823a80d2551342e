#include "Support/DefaultsDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The preferences file can be edited by anyone. A document is read or refused
// with a reason; what is read, with what was left unread, writes out to a
// document that reads back to the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const auto decoded = DefaultsDocument::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.values.has_value() == !decoded.problem.empty())
        __builtin_trap();
    if (!decoded.values)
        return 0;
    if (decoded.skipped.size() != decoded.unread.values.size())
        __builtin_trap();
    const std::string written = DefaultsDocument::encode(*decoded.values, decoded.unread);
    const auto again = DefaultsDocument::decode(written);
    if (!again.values || DefaultsDocument::encode(*again.values, again.unread) != written)
        __builtin_trap();
    return 0;
}
