#pragma once

#include "SettingsStore/TextCopyPort.h"

namespace zorvi::app {

// The desktop's clipboard for the settings windows' copy buttons: the text
// replaces everything the clipboard held.
class ClipboardTextCopy final : public TextCopyPort {
public:
    void copy(const std::string& text) override;
};

} // namespace zorvi::app
