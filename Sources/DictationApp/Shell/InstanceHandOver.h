#pragma once

#include "Launch/InstanceMessage.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

// The sending side of the single-instance socket, in plain system calls: a
// later start hands its arguments to the running application before it
// makes any Qt object, so that a desktop binding's talk action reaches the
// running instance within a few milliseconds of the process start.
namespace InstanceHandOver {

// Nobody listens where the running application would.
struct Absent {
    bool operator==(const Absent&) const = default;
};
using Outcome = std::variant<InstanceMessage::Taken, InstanceMessage::Refusal, InstanceMessage::Unanswered, Absent>;

// How long a start waits for the running instance to take its arguments. A
// busy machine can keep the instance from its socket for many seconds, and a
// start that gives up says so although its action still comes to pass; only
// an instance that has stopped answering keeps a start waiting this long.
inline constexpr std::chrono::seconds patience {30};

// $XDG_RUNTIME_DIR/zorvi (without that variable, a folder of the user's own
// in the temporary folder), the folder SingleInstance meets in.
std::string runtimeFolder();
// The socket in `folder`, when the folder is there and private to this user:
// nothing is sent where another user could listen.
std::optional<std::string> socketIn(const std::string& folder);

// Sends the arguments and waits for the answer line until `patience` has passed.
Outcome send(
    const std::string& socketPath, const std::vector<std::string>& arguments, std::chrono::milliseconds patience);

// A start's hand-over to the instance running in this user's runtime folder:
// the start's exit status once handed over (or refused, or left unanswered,
// each said on stderr); nothing when none listens, and the start goes on.
std::optional<int> handToRunning(const std::vector<std::string>& arguments);
// What a start says when the running instance took its arguments but did not
// answer in time, or refused them; the start's exit status.
int sayUnanswered();
int sayRefused(const std::string& reason);

} // namespace InstanceHandOver

} // namespace zorvi::app
