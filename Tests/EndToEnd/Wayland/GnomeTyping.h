#pragma once

#include <string>

namespace zorvi::test {

class RunningZorvi;

namespace GnomeTyping {

// What the program logs once GNOME has allowed typing.
inline constexpr const char* allowedLine = "typing: the desktop allowed typing through its remote desktop";

// The user allows typing in GNOME's "Remote desktop" window as the running
// program asks, and again as often as the window comes back. GNOME 43's
// portal back end ends now and then as a session starts, taking the session
// with it: it is started again (a user's portal starts it at its next call),
// and a press of the user's hands-free binding, refused while typing is not
// allowed, has the program ask again. True once the program says typing is
// allowed; else `problem` says what was seen.
bool allow(RunningZorvi& app, std::string& problem);

} // namespace GnomeTyping
} // namespace zorvi::test
