#pragma once

#include <filesystem>
#include <system_error>

namespace zorvi {

// Folders that only their user may enter, whatever the process's umask.
namespace PrivateFolder {

// Creates `folder` and every missing folder above it with mode 0700 (as the
// XDG rules ask of the base folders too); folders already there keep their
// mode. Answers the first failure, or no error.
std::error_code create(const std::filesystem::path& folder);

// As `create`, and then sets `folder` itself to 0700 when it was there already.
std::error_code createOrTighten(const std::filesystem::path& folder);

} // namespace PrivateFolder

} // namespace zorvi
