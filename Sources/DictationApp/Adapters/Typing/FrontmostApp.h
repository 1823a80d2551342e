#pragma once

#include "Adapters/Typing/LookQueue.h"
#include "Ports/FrontmostAppPort.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorvi {

struct ActiveApplication;
struct ActiveWindow;
namespace SwayIpc {
struct FocusedWindow;
}

// The application of the active window. Its id is the desktop-file id of the
// entry that names the window's class, else the window class itself. Its
// window is the X window id, so that text dictated for one window of an
// application never goes into another of its windows. Where the display
// names no window (a native Wayland one has the keyboard), the compositor
// names it on sway, and elsewhere the accessibility bus the application whose
// window is marked active; the window is then the compositor's or the bus's
// name for it.
class FrontmostApp final : public FrontmostAppPort {
public:
    struct Application {
        std::string appId {};
        std::string name {};
        std::optional<pid_t> pid {};
        std::string windowTitle {};
        // The X window id in hexadecimal ("0x1a00003"), "sway:" and the
        // compositor's id, or the bus name and path of the window marked
        // active; empty without a window.
        std::string windowId {};
        // The two halves of WM_CLASS, by which terminals are known too; a
        // native window's application id, or its name on the bus, in both.
        std::string windowClass {};
        std::string windowInstance {};
        // Where the compositor or the bus is asked (a native Wayland window
        // has the keyboard), the look named nothing: a busy application
        // missed its call, or marks no window active yet. That tells nothing
        // about what is in front, unlike a look that found no window.
        bool untold {false};
        // An untold look went unanswered somewhere (a busy program, a
        // compositor slow to answer): a later look may name one. One that
        // every party answered tells that none marks a window active (a
        // program off the bus, or one that marks no window).
        bool unanswered {false};
        // An untold look where windows of several programs were marked
        // active on the bus: nothing tells which one is in front.
        bool contested {false};
        // The display named the window (an X one), or the bus did: its name
        // there for the application.
        bool onDisplay {false};
        std::string busName {};
        // An untold look on the bus: the applications (by `busName`) that
        // answered it with no window active, so none of theirs was in front.
        std::vector<std::string> notInFront {};

        bool operator==(const Application&) const = default;
        // Only a look that named one, or that every party answered with no
        // window marked active, tells what is in front.
        AppContext::Look look() const
        {
            return untold && (unanswered || contested) ? AppContext::Look::untold : AppContext::Look::answered;
        }
        // A later look names a window that was not in front as this one
        // named none: an X window (the display named none then), or one of
        // an application that answered this look with no window active.
        bool cameToFrontSince(const Application& later) const
        {
            if (!untold || later.untold)
                return false;
            return later.onDisplay
                || (!later.busName.empty()
                    && std::find(notInFront.begin(), notInFront.end(), later.busName) != notInFront.end());
        }
    };

    // Empty fields when there is no active window. Where the compositor or
    // the bus is asked, each of which may keep a look waiting for a busy
    // party, the main thread's looks within one turn of its event loop share
    // the first one's answer.
    static Application application();
    // What `current` looked at last (where a dictation, a command or a
    // transform began), taken once: what a look that tells only after a wait
    // is compared with.
    static std::optional<Application> takeMeant();
    // The application of a window already read.
    static Application applicationOf(const ActiveWindow& window);
    static Application applicationOf(const SwayIpc::FocusedWindow& window);
    static Application applicationOf(const ActiveApplication& active);

    // Opens the display's connection that every later read reuses, through a
    // first look at the active window; reads no installed application.
    void prepare();

    // The site of a browser's page is searched for in the browser's tree,
    // which a long page makes slow: it is waited for as long as one call may
    // take at most (Chromium names the site of a small page in about 0.1 s),
    // and the dictation goes on without it. A search that runs longer still
    // ends: what it found serves the next dictations in the same window while
    // its title stays, at once, each of them looking again for the next.
    static constexpr std::chrono::milliseconds siteLimit {250};

    AppContext current() override;
    std::string currentAppId() override;
    AppContext currentOutsidePractice() override { return current(); }
    std::optional<std::string> currentWindowId() override;
    AppContext currentApplication() override;

private:
    struct SharedLook {
        std::optional<Application> answer {};
        bool forgetQueued {false};
    };
    static Application lookPastTheDisplay();
    static AppContext contextOf(const Application& app);
    static std::optional<Application>& meant();
    static SharedLook& sharedLook();

    // The site the last search found, with the window and title it was found in.
    struct SiteSeen {
        std::string window {};
        std::optional<std::string> site {};
    };
    std::mutex m_siteLock;
    SiteSeen m_siteSeen {};
    // Last: gone first, while the site its looks remember still has its place.
    LookQueue m_siteLooks {"com.zorvi.site"};
};

} // namespace zorvi
