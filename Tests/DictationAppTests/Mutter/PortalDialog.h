#pragma once

#include <string>

namespace zorvi::test::PortalDialog {

// Answers GNOME's "Remote desktop" window as the user would, through the
// accessibility bus: ticks "Allow remote interaction" (Share stays disabled
// until then) and presses Share. The window is drawn by the process
// PORTAL_DIALOGS_PID names (Mutter/with-mutter.sh); waits for it to show,
// and after the answer for it to go.
bool allowRemoteInteraction();
// That process's accessible tree, for a failure message.
std::string describe();

} // namespace zorvi::test::PortalDialog
