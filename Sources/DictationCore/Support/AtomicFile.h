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

// Whether `name` is a temporary name `replace` makes: "." + the file's name +
// ".tmp-" + six letters or digits. With a file name, only that file's.
bool isTemporaryName(std::string_view name);
bool isTemporaryName(std::string_view name, std::string_view fileName);

// Removes the temporaries that interrupted `replace`s of `file` left beside it
// (a killed process cannot remove its own). One changed in the last minute
// may still be another process's write in progress and is left for next
// time. Answers how many went; failures are skipped.
int removeLeftovers(const std::filesystem::path& file);

} // namespace AtomicFile

} // namespace zorvi
