#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvi {

// Raw bytes: audio, sealed files, preference data values.
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The bytes read as text, for JSON and other text kept as data; valid while `bytes` is.
inline std::string_view textOf(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace zorvi
