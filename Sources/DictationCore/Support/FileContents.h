#pragma once

#include <cstddef>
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

// How a bounded read of a regular file ended.
struct RegularFile {
    enum class Status {
        read,
        // Nothing at the path (or a path through a non-folder).
        missing,
        // A folder, pipe, socket or device: never read, so it cannot block or run on.
        notRegular,
        // Holds more than the bound.
        tooLarge,
        // Opening or reading failed otherwise; `error` holds the errno.
        failed,
    };

    Status status {Status::read};
    std::string bytes {};
    int error {0};
};

// Whether a symbolic link at the path itself is followed; refused, it reads as `failed` (ELOOP).
enum class FinalLink { follow, refuse };

// Opens without blocking (a FIFO planted at the path must not hang the
// caller), checks on the open file that it is a regular file, and reads at
// most `maxBytes`.
RegularFile readRegular(
    const std::filesystem::path& file, std::size_t maxBytes, FinalLink finalLink = FinalLink::follow);

} // namespace FileContents

} // namespace zorvi
