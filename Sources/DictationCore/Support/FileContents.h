#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {

namespace FileContents {

// The whole file as bytes; nothing when it is missing or cannot be read.
std::optional<std::string> read(const std::filesystem::path& file);

enum class ReadFailure {
    // Missing, not a regular file, or not readable.
    unreadable,
    // Longer than the caller's bound; only the bound was read.
    tooLarge,
};

// The whole file as bytes when it holds at most `maxBytes`; never reads more
// than one byte past the bound, and never opens a pipe or device that could
// block or go on for ever.
std::variant<std::string, ReadFailure> readAtMost(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace FileContents

} // namespace zorvi
