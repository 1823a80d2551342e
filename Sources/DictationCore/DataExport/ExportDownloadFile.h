#pragma once

#include <filesystem>

namespace zorvi {

namespace ExportDownloadFile {

// Puts a downloaded export at `destination` when the download answered 200,
// replacing a file already there, and answers whether it did. In every other
// case the download is removed, so no temporary file is left behind.
bool place(int status, const std::filesystem::path& downloaded, const std::filesystem::path& destination);

} // namespace ExportDownloadFile

} // namespace zorvi
