#pragma once

#include "Probes/FieldProbePort.h"

#include <functional>
#include <string>

namespace zorvi {

class TextInserter;

// The learning and switching checks' reach into the focused field of another
// application: the accessibility bus to find, read, select and replace text,
// our paste for typing, and one Backspace of ours, which the injector records
// so that our own key tap skips it.
class DesktopFieldProbe final : public FieldProbePort {
public:
    // Our own windows in front answer `ownAppId`.
    DesktopFieldProbe(TextInserter& inserter, std::string ownAppId, std::function<bool()> pressBackspace);

    bool trusted() override;
    ProbedApp probeFrontmost() override;
    std::optional<std::string> browserHost(const std::string& appId) override;
    bool isKnownBrowser(const std::string& appId) override;
    bool paste(const std::string& text) override;
    std::optional<ProbeTarget> locate(const std::string& text) override;
    std::optional<ProbeTarget> replaceViaAccessibility(const ProbeTarget& target, const std::string& with) override;
    bool isFocused(const ProbeElement& element) override;
    bool holds(const ProbeTarget& target) override;
    bool select(const ProbeTarget& target) override;
    bool isGone(const ProbeTarget& target) override;
    bool pressBackspace() override;

private:
    TextInserter& m_inserter;
    std::string m_ownAppId;
    std::function<bool()> m_pressBackspace;
};

} // namespace zorvi
