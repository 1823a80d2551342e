#include "Platform/Clipboard/ClientIdsReply.h"

#include <cstring>

namespace zorvi::ClientIdsReply {

namespace {

// The reply's fixed part, and in each id the client, its mask and the value's length in bytes.
constexpr std::size_t headerSize = 32;
constexpr std::size_t idHeaderSize = 12;
constexpr std::uint32_t processMask = 0x02;

std::uint32_t word(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

std::optional<pid_t> processOf(const std::uint8_t* reply, std::size_t size)
{
    if (!reply || size < headerSize || reply[0] != 1)
        return std::nullopt;
    // The length counts 4-byte units after the fixed part: the ids never reach past it.
    const std::size_t announced = headerSize + std::size_t {word(reply + 4)} * 4;
    const std::size_t end = announced < size ? announced : size;
    std::uint32_t ids = word(reply + 8);
    std::size_t at = headerSize;
    while (ids-- > 0 && end - at >= idHeaderSize) {
        const std::uint32_t mask = word(reply + at + 4);
        const std::size_t length = word(reply + at + 8);
        at += idHeaderSize;
        if (length > end - at)
            return std::nullopt;
        if ((mask & processMask) && length >= sizeof(std::uint32_t)) {
            const std::uint32_t pid = word(reply + at);
            if (pid == 0 || pid > 0x7fffffffu)
                return std::nullopt;
            return static_cast<pid_t>(pid);
        }
        // Values take whole 4-byte units.
        const std::size_t padded = (length + 3) / 4 * 4;
        at += padded < end - at ? padded : end - at;
    }
    return std::nullopt;
}

} // namespace zorvi::ClientIdsReply
