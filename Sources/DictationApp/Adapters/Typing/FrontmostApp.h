#pragma once

#include "Ports/FrontmostAppPort.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace zorvi {

struct ActiveWindow;

// The application of the active window. Its id is the desktop-file id of the
// entry that names the window's class, else the window class itself. Its
// window is the X window id, so that text dictated for one window of an
// application never goes into another of its windows.
class FrontmostApp final : public FrontmostAppPort {
public:
    struct Application {
        std::string appId {};
        std::string name {};
        std::optional<pid_t> pid {};
        std::string windowTitle {};
        // The X window id in hexadecimal ("0x1a00003"); empty without a window.
        std::string windowId {};
        // The two halves of WM_CLASS, by which terminals are known too.
        std::string windowClass {};
        std::string windowInstance {};

        bool operator==(const Application&) const = default;
    };

    // Empty fields when there is no active window.
    static Application application();
    // The application of a window already read.
    static Application applicationOf(const ActiveWindow& window);

    // Opens the display's connection that every later read reuses, through a
    // first look at the active window; reads no installed application.
    void prepare();

    AppContext current() override;
    std::string currentAppId() override;
    AppContext currentOutsidePractice() override { return current(); }
    std::optional<std::string> currentWindowId() override;
};

} // namespace zorvi
