#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

namespace FileContents {

// Far beyond any file of the application's own that is read whole.
inline constexpr std::size_t defaultMaxBytes = 64 * 1024 * 1024;

// The whole regular file as bytes, read as `readRegular` reads; nothing when
// it is missing, not a regular file, unreadable or longer than `maxBytes`.
std::optional<std::string> read(const std::filesystem::path& file, std::size_t maxBytes = defaultMaxBytes);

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
// The same for a file named within an open folder (a descriptor of it): the
// folder's path is not walked again for each of many files, and a file of
// the user's own keeps its access time (O_NOATIME), so reading a whole
// folder writes nothing back.
RegularFile readRegularAt(
    int folder, const std::string& name, std::size_t maxBytes, FinalLink finalLink = FinalLink::follow);
// The same into `room`'s storage, handed back in `bytes` whatever the outcome:
// reading many files in a row through one string allocates for none of them.
RegularFile readRegularAt(int folder, const std::string& name, std::size_t maxBytes, std::string room,
    FinalLink finalLink = FinalLink::follow);

// Whether an append that finds the file not ending in a line feed starts a
// fresh line first, so that a line an earlier append left torn stays alone.
enum class LineStart { asGiven, fresh };

// How an append ended.
struct Appended {
    enum class Status {
        written,
        // A link, folder, pipe, socket or device at the path: never opened to write.
        notRegular,
        // Opening or writing failed otherwise; `error` holds the errno.
        failed,
    };

    Status status {Status::written};
    int error {0};
};

// Appends `text` to the regular file at the path, made private (0600) when
// missing and made so when an older version left it readable by others.
// Opens without blocking and without following a link at the path itself,
// so that a FIFO, device or link planted there is refused, never written.
Appended appendRegular(const std::filesystem::path& file, std::string_view text, LineStart start = LineStart::asGiven);

} // namespace FileContents

} // namespace zorvi
