#include "Support/FileContents.h"

#include <array>
#include <fstream>
#include <iterator>

namespace zorvi::FileContents {

std::optional<std::string> read(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string contents((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return contents;
}

std::variant<std::string, ReadFailure> readAtMost(const std::filesystem::path& file, std::size_t maxBytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return ReadFailure::unreadable;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return ReadFailure::unreadable;
    std::string contents;
    std::array<char, 64 * 1024> chunk {};
    while (stream) {
        stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        contents.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
        if (contents.size() > maxBytes)
            return ReadFailure::tooLarge;
    }
    if (stream.bad())
        return ReadFailure::unreadable;
    return contents;
}

} // namespace zorvi::FileContents
