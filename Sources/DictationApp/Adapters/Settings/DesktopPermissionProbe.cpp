#include "Adapters/Settings/DesktopPermissionProbe.h"

#include "KeyTap/KeyTapPort.h"
#include "Platform/AccessibilityBus.h"
#include "Platform/Audio/MicrophonePicker.h"

namespace zorvi::app {

DesktopPermissionProbe::DesktopPermissionProbe(
    std::shared_ptr<MicrophonePicker> microphones, std::shared_ptr<const KeyTapPort> keyTap)
    : m_microphones(std::move(microphones))
    , m_keyTap(std::move(keyTap))
{ }

bool DesktopPermissionProbe::granted(Permission permission) const
{
    switch (permission) {
    case Permission::microphone:
        return m_microphones->hasMicrophone();
    case Permission::accessibility:
        return AccessibilityBus::isEnabled();
    case Permission::inputMonitoring:
        // Listening is all the shortcuts need; swallowing keys is a choice on top.
        return m_keyTap && m_keyTap->permitted(TapMode::listenOnly);
    }
    return false;
}

} // namespace zorvi::app
