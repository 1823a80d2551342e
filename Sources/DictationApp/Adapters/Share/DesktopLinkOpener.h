#pragma once

#include "SettingsStore/LinkOpenerPort.h"

namespace zorvi::app {

// Hands web addresses to the desktop's browser (xdg-open through Qt).
class DesktopLinkOpener final : public LinkOpenerPort {
public:
    // Only complete http and https addresses are opened.
    bool open(const std::string& url) override;
};

} // namespace zorvi::app
