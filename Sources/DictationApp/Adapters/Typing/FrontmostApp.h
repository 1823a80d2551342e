#pragma once

#include "Ports/FrontmostAppPort.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace zorvi {

// The application of the active window. Its id is the desktop-file id of the
// entry that names the window's class, else the window class itself.
class FrontmostApp final : public FrontmostAppPort {
public:
    struct Application {
        std::string appId {};
        std::string name {};
        std::optional<pid_t> pid {};
        std::string windowTitle {};

        bool operator==(const Application&) const = default;
    };

    // Empty fields when there is no active window.
    static Application application();

    AppContext current() override;
    std::string currentAppId() override;
    AppContext currentOutsidePractice() override { return current(); }
};

} // namespace zorvi
