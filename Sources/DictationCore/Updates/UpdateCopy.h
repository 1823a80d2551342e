#pragma once

#include "Interface/Lang.h"
#include "Updates/UpdateStatus.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The update texts in both languages: the update-required notice and its
// button, the restart button and version line of the general settings, and
// the status-bar menu's update item.
namespace UpdateCopy {

std::string_view required(Lang lang);
std::string_view updateButton(Lang lang);
std::string_view restartNow(Lang lang);

} // namespace UpdateCopy

namespace VersionRow {

// "Version 1.4 · Update to 1.5 ready" or "Version 1.4 · Up to date".
std::string text(std::string_view current, const UpdateStatus& status, Lang lang);
bool showsRestart(const UpdateStatus& status);

} // namespace VersionRow

namespace MenuUpdateItem {

// Nothing while up to date.
std::optional<std::string> title(const UpdateStatus& status, Lang lang);

} // namespace MenuUpdateItem

} // namespace zorvi
