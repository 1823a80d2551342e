#include "Output/InsertSpacing.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text before the cursor, read from another application, then a NUL byte
// and the dictated text. The result is the text, with at most one space in front.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view before = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? std::string_view {} : input.substr(split + 1);
    const std::string joined = zorvi::InsertSpacing::joined(text, before);
    if (joined != text && joined != " " + std::string(text))
        __builtin_trap();
    return 0;
}
