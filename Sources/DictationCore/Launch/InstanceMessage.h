#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi {

// What a second start of the application hands to the one already running:
// its command-line arguments, as one line of JSON,
//   {"arguments":["/usr/bin/zorvi","zorvi://auth/callback?code=..."]}
// followed by a newline. The running instance answers "ok\n" once it took
// them, or "refused: <why>\n" when it will not take them.
namespace InstanceMessage {

// Longer messages are refused unread: a sender has no reason to send more.
inline constexpr std::size_t maxBytes = 64 * 1024;
inline constexpr std::size_t maxArguments = 64;
inline constexpr std::string_view acknowledgement = "ok\n";
inline constexpr std::string_view refusalPrefix = "refused: ";

// Why a message was not taken, in words the sender can print.
struct Refusal {
    std::string reason;
    bool operator==(const Refusal&) const = default;
};

std::string encode(const std::vector<std::string>& arguments);
// The arguments of one message (without its newline), or why it is refused:
// anything but exactly such an object with at most `maxArguments` strings in
// at most `maxBytes`.
std::variant<std::vector<std::string>, Refusal> decode(std::string_view line);
// Said when a message runs past `maxBytes` without ending its line.
Refusal tooLong();

// The answer line that carries a refusal back.
std::string refusalAnswer(const Refusal& refusal);

// What a sender makes of the running instance's answer (its newline included).
struct Taken {
    bool operator==(const Taken&) const = default;
};
struct Unanswered {
    bool operator==(const Unanswered&) const = default;
};
using Answer = std::variant<Taken, Refusal, Unanswered>;
Answer readAnswer(std::string_view answer);

} // namespace InstanceMessage

} // namespace zorvi
