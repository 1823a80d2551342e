#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The applications on the accessibility bus that left a call of a look at
// every application unanswered since the current dictation (or command, or
// transform) began. A stopped or hung program costs each call its whole
// time-out, and a dictation looks several times: such a one is asked again
// only at the next beginning. The application the last look at the front
// found there is never held silent: it is the target, whose silence is a
// busy one's that the typing adapters wait for, while a stopped bystander
// never answers a look to be found there. Any thread.
namespace SilentApplications {

// A dictation begins: every application is asked again.
void forget();
void note(const std::string& busName);
// What the last look at the application in front found: the bus name of
// the one whose window is marked active, or none.
void foundInFront(std::optional<std::string> busName);
// Noted, and not the one last found in front.
bool noted(const std::string& busName);

} // namespace SilentApplications

} // namespace zorvi
