#pragma once

#include <string>

namespace zorvi {

// The applications on the accessibility bus that left a call of a look at
// every application unanswered since the current dictation (or command, or
// transform) began. A stopped or hung program costs each call its whole
// time-out, and a dictation looks several times: such a one is asked again
// only at the next beginning. Any thread.
namespace SilentApplications {

// A dictation begins: every application is asked again.
void forget();
void note(const std::string& busName);
bool noted(const std::string& busName);

} // namespace SilentApplications

} // namespace zorvi
