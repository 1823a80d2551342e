#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zorvi::app {

// The resources the application ships ("context-skip.json", …): beside the
// executable once installed, else in the source tree's Resources folder for a
// program run from its build folder.
namespace BundleResources {

std::optional<std::filesystem::path> file(std::string_view name);

} // namespace BundleResources

} // namespace zorvi::app
