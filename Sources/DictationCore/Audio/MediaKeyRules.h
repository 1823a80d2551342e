#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// Which player the play/pause media key would reach, judged from the
// applications that are playing audio now. Identifiers match an entry when they
// equal it or begin with it followed by "." (a browser's child processes).
namespace MediaKeyRules {

std::span<const std::string_view> players();
std::span<const std::string_view> browsers();
std::span<const std::string_view> callApps();

bool matches(std::string_view running, std::string_view entry);
bool callRunning(const std::vector<std::string>& running);
// The player, else the browser, to pause; none while a call runs or when the
// playing applications cannot be known.
std::optional<std::string> playerToPause(const std::optional<std::vector<std::string>>& runningOutput);
// Whether to press play/pause again for what was paused: not when unknowable,
// during a call, or when the paused entry already plays again.
bool shouldResume(std::string_view paused, const std::optional<std::vector<std::string>>& runningOutput);

} // namespace MediaKeyRules

} // namespace zorvi
