#include "Adapters/Settings/DesktopPermissionProbe.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "KeyTap/KeyTapPort.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Audio/MicrophonePicker.h"

namespace zorvi::app {

DesktopPermissionProbe::DesktopPermissionProbe(std::shared_ptr<MicrophonePicker> microphones,
    std::shared_ptr<const KeyTapPort> keyTap, std::shared_ptr<const SyntheticKeys> keys)
    : m_microphones(std::move(microphones))
    , m_keyTap(std::move(keyTap))
    , m_keys(std::move(keys))
{ }

bool DesktopPermissionProbe::granted(Permission permission) const
{
    switch (permission) {
    case Permission::microphone:
        return m_microphones->hasMicrophone();
    case Permission::accessibility:
        // Typing pastes through the clipboard and synthetic keys; the
        // accessibility bus only reads fields, which `fieldsReadable` answers.
        return m_keys && m_keys->available();
    case Permission::inputMonitoring:
        // Listening is all the shortcuts need; swallowing keys is a choice on top.
        return m_keyTap && m_keyTap->permitted(TapMode::listenOnly);
    }
    return false;
}

bool DesktopPermissionProbe::followsTheDesktop(Permission permission) const
{
    return permission == Permission::microphone || permission == Permission::accessibility;
}

bool DesktopPermissionProbe::fieldsReadable() const
{
    return AccessibilityBus::isEnabled();
}

bool DesktopPermissionProbe::allowFieldReading()
{
    return AccessibilityBus::switchOn() && AccessibilityBus::isEnabled();
}

} // namespace zorvi::app
