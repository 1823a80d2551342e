#pragma once

#include <string>

namespace zorvi::test::PortalDialog {

// Answers GNOME's "Remote desktop" window as the user would, through the
// accessibility bus: ticks "Allow remote interaction" (Share stays disabled
// until then) and presses Share. The window is drawn by GNOME's portal back
// end, whichever process owns its name on the session bus now (with-mutter.sh
// starts the first; it may end and be started again); waits for it to show,
// and after the answer for it to go. A back end just started again takes
// longer to show its first window on a loaded machine: give it `showMs`.
bool allowRemoteInteraction(int showMs = 30000);
// That process's accessible tree, for a failure message.
std::string describe();

// Ends GNOME's portal back end as a crash does (the one on this test's
// private session bus, found there by its name), and waits for its name to go.
bool endBackEnd();
// Starts GNOME's portal back end again where none runs, as with-mutter.sh
// started it (on a user's desktop the portal's next call starts it); the
// process is ended by its PID as the test program ends. True once one runs.
bool ensureBackEnd();
// How long a back end started again may take to show its first window.
inline constexpr int restartedShowMs = 120000;

// The process that owns GNOME's portal back end's name now (0: none).
long backEndProcess();

// The desktop portal stuck as a hung process is (SIGSTOP), until this goes (SIGCONT).
class StuckPortal {
public:
    StuckPortal();
    ~StuckPortal();
    StuckPortal(const StuckPortal&) = delete;
    StuckPortal& operator=(const StuckPortal&) = delete;
    bool stuck() const { return m_pid > 0; }

private:
    long m_pid {0};
};

} // namespace zorvi::test::PortalDialog
