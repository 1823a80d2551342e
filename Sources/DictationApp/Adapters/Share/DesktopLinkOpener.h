#pragma once

#include "SettingsStore/LinkOpenerPort.h"

namespace zorvi::app {

// Hands web addresses to the desktop's browser (xdg-open, off the main thread).
class DesktopLinkOpener final : public LinkOpenerPort {
public:
    // Only complete http and https addresses are opened; true once one is
    // handed over, before the browser has started.
    bool open(const std::string& url) override;
};

} // namespace zorvi::app
