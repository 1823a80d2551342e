#pragma once

#include "KeyTap/KeyTapPort.h"

#include <vector>

namespace zorvi {

// Several key sources in the order of preference (the display server, the
// input devices, the desktop's shortcut service): a run uses the first one
// that starts in the mode. The sources outlive it.
class FallbackKeyTap final : public KeyTapPort {
public:
    explicit FallbackKeyTap(std::vector<KeyTapPort*> sources);

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    // While a source runs, whether it still may: one that lost its source
    // for good (a session the desktop refused after it started) is blocked,
    // and the run starts over with the others. Otherwise, whether any source
    // could run in the mode.
    bool permitted(TapMode mode) const override;
    // From the running source, else from the first one that can listen.
    std::optional<HeldInput> held() const override;
    // The running source's.
    bool behind() const override;
    // The running source's name, else "none".
    std::string_view name() const override;
    // The running source's.
    std::optional<DesktopKeys> desktopKeys() const override;

private:
    std::vector<KeyTapPort*> m_sources;
    KeyTapPort* m_running {nullptr};
};

} // namespace zorvi
