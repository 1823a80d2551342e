#include "Support/FileContents.h"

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

} // namespace zorvi::FileContents
