#pragma once

#include <functional>
#include <string>

namespace zorvi::test {

class RunningZorvi;

namespace GnomeTyping {

// What the program logs once GNOME has allowed typing.
inline constexpr const char* allowedLine = "typing: the desktop allowed typing through its remote desktop";

// The user allows typing in GNOME's "Remote desktop" window as the running
// program asks. GNOME 43's portal back end crashes now and then (as a
// session starts, or right after Share), taking the session with it: where
// its crash is seen (the process that served is gone), it is started again
// (a user's portal starts it at its next call), the program asks again (by
// itself, or at a press of the user's hands-free binding, refused while
// typing is not allowed) and the window is answered again. True once the
// program says typing is allowed; else `problem` says what was seen.
bool allow(RunningZorvi& app, std::string& problem);

// The program types through GNOME now, by its own log: typing was allowed
// after the last end or failed request it logged.
bool typingAllowed(RunningZorvi& app);

// The back end running now serves from here on: a crash is counted from it
// (after a test ended the last one itself and started it again).
void servedByTheRunningBackEnd();

// Runs `step` (a dictation, say), which says what went wrong in its
// argument. Where it fails and GNOME's back end crashed since typing was
// allowed, typing is allowed again as `allow` does and `step` runs again;
// any other failure stands, so that a fault of the program's still fails.
bool despiteBackEndCrashes(RunningZorvi& app, const std::function<bool(std::string&)>& step, std::string& problem);

} // namespace GnomeTyping
} // namespace zorvi::test
