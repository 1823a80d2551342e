#pragma once

#include "Settings/PermissionProbePort.h"

#include <memory>

namespace zorvi {
class KeyTapPort;
class SyntheticKeys;
} // namespace zorvi

namespace zorvi::app {

class MicrophonePicker;

// What the desktop allows, asked afresh at every call and never prompting:
// the microphone when the sound server has a source to record from, typing
// ("accessibility") when keys can be typed into this session, input
// monitoring when the key tap could open its event source, and reading
// fields when the session's accessibility switch is on. Main thread.
class DesktopPermissionProbe final : public PermissionProbePort {
public:
    // Without a key tap no input source can be opened; without keys nothing can be typed.
    DesktopPermissionProbe(std::shared_ptr<MicrophonePicker> microphones, std::shared_ptr<const KeyTapPort> keyTap,
        std::shared_ptr<const SyntheticKeys> keys);

    bool granted(Permission permission) const override;
    // The microphone and typing: the sound server's listing is kept and read
    // again only after the server says its sources changed, and the typing
    // keys are there or not from their start (a portal's keyboard from its
    // session's start to its end). Input monitoring asks the portal or opens
    // the input devices, so its answer is kept.
    bool followsTheDesktop(Permission permission) const override;
    bool fieldsReadable() const override;
    bool allowFieldReading() override;

private:
    std::shared_ptr<MicrophonePicker> m_microphones;
    std::shared_ptr<const KeyTapPort> m_keyTap;
    std::shared_ptr<const SyntheticKeys> m_keys;
};

} // namespace zorvi::app
