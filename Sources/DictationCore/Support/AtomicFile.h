#pragma once

#include <filesystem>
#include <string_view>

namespace zorvi {

namespace AtomicFile {

// Writes `text` to a new temporary file beside `file` (readable by the owner
// only), flushes it and renames it over `file`, then flushes the folder so the
// rename itself survives a crash. Readers see the old contents or the new,
// never a part; a symbolic link at the temporary's name cannot be followed.
// Answers the errno of the first failure, or 0.
int replace(const std::filesystem::path& file, std::string_view text);

} // namespace AtomicFile

} // namespace zorvi
