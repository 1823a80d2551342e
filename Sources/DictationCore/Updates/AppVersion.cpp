/*
 * Reads a version by cutting the text at each dot and checking every piece separately, and writes
 * it back with all three numbers. A single bad piece refuses the whole text.
 */
#include "Updates/AppVersion.h"

#include <array>
#include <charconv>

namespace zorvi {

namespace {

std::optional<std::int64_t> versionPiece(std::string_view piece)
{
    if (piece.empty())
        return std::nullopt;
    for (const char c : piece) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::int64_t value {0};
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Digits alone can still overflow 64 bits; `from_chars` then reports an error and the piece is
    // refused.
    if (error != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<AppVersion> AppVersion::parse(std::string_view text)
{
    std::array<std::int64_t, 3> numbers {0, 0, 0};
    std::size_t count {0};
    while (true) {
        const std::size_t dot = text.find('.');
        if (count == numbers.size())
            return std::nullopt;
        const auto number = versionPiece(text.substr(0, dot));
        if (!number)
            return std::nullopt;
        numbers[count++] = *number;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return AppVersion {numbers[0], numbers[1], numbers[2]};
}

std::string AppVersion::text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

} // namespace zorvi
