#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// What a second start of the application hands to the one already running:
// its command-line arguments, as one line of JSON,
//   {"arguments":["/usr/bin/zorvi","zorvi://auth/callback?code=..."]}
// followed by a newline. The running instance answers "ok\n" once it took them.
namespace InstanceMessage {

// Longer messages are refused unread: a sender has no reason to send more.
inline constexpr std::size_t maxBytes = 64 * 1024;
inline constexpr std::size_t maxArguments = 64;
inline constexpr std::string_view acknowledgement = "ok\n";

std::string encode(const std::vector<std::string>& arguments);
// The arguments of one message (without its newline); none for anything
// that is not exactly such an object with at most `maxArguments` strings.
std::optional<std::vector<std::string>> decode(std::string_view line);

} // namespace InstanceMessage

} // namespace zorvi
