#pragma once

#include <filesystem>
#include <system_error>

namespace zorvi {

// A work folder that only the current user may enter. Temporary recordings go
// there, and a folder of that name may already exist in a shared place such as
// /tmp: it is used only when it is a real folder (not a link) owned by us.
namespace PrivateFolder {

// Creates `folder` (and any missing parents) with mode 0700, or takes an
// existing one of ours and narrows its mode to 0700; refuses a link, a file or
// a folder of another user.
std::error_code ensure(const std::filesystem::path& folder);

// Whether `folder` is a real folder owned by the current user.
bool isOwn(const std::filesystem::path& folder);

} // namespace PrivateFolder

} // namespace zorvi
