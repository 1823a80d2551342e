#pragma once

#include "Settings/PermissionProbePort.h"

#include <memory>

namespace zorvi {
class KeyTapPort;
}

namespace zorvi::app {

class MicrophonePicker;

// What the desktop allows, asked afresh at every call and never prompting:
// the microphone when the sound server has a source to record from, the
// accessibility bus when it is reachable and switched on, and input
// monitoring when the key tap could open its event source. Main thread.
class DesktopPermissionProbe final : public PermissionProbePort {
public:
    // Without a key tap no input source can be opened.
    DesktopPermissionProbe(std::shared_ptr<MicrophonePicker> microphones, std::shared_ptr<const KeyTapPort> keyTap);

    bool granted(Permission permission) const override;

private:
    std::shared_ptr<MicrophonePicker> m_microphones;
    std::shared_ptr<const KeyTapPort> m_keyTap;
};

} // namespace zorvi::app
