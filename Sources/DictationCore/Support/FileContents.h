#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zorvi {

namespace FileContents {

// The whole file as bytes; nothing when it is missing or cannot be read.
std::optional<std::string> read(const std::filesystem::path& file);

} // namespace FileContents

} // namespace zorvi
