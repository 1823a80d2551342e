// The permissions window: the three grants as this desktop answers them, and
// what asking for each does here.
#include "Shell/AppDelegate.h"

#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/KeyTapPort.h"
#include "Kit/Theme/AppTheme.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/PermissionSetup.h"
#include "OnboardingWindow/OnboardingWindow.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "Settings/PermissionProbePort.h"
#include "SignInWindow/SignInWindow.h"

namespace zorvi::app {

// Made when first shown: a desktop that grants everything never shows it.
PermissionsWindow& AppDelegate::permissionsWindowMade()
{
    if (!m_permissionsWindow) {
        m_permissionsWindow = std::make_unique<PermissionsWindow>();
        wirePermissionsWindow();
    }
    return *m_permissionsWindow;
}

void AppDelegate::wirePermissionsWindow()
{
    PermissionsWindow::Operations& operations = m_permissionsWindow->operations;
    operations.rows
        = [this, token = m_alive.token()] { return token.alive() ? permissionRows() : std::vector<PermissionRow> {}; };
    operations.request = m_alive.weakly([this](Permission permission) { requestPermission(permission); });
    operations.talkKey = [this, token = m_alive.token()] {
        return token.alive() ? talkKey() : TalkKey::of(ShortcutSet::defaults(), std::nullopt);
    };
    operations.keys = [this, token = m_alive.token()] { return token.alive() ? keySource() : KeySource::display; };
    m_permissionsWindow->setAppearance(m_theme->appearance());
    connect(m_theme.get(), &AppTheme::appearanceChanged, m_permissionsWindow.get(), &PermissionsWindow::setAppearance);
}

void AppDelegate::showPermissionsWindow()
{
    m_diagnostics.log("window: permissions window requested");
    permissionsWindowMade().show(m_settingsStore->store().cache().uiLanguage());
}

// There is no dialog to ask on Linux: the microphone is read again (the
// sound server is listed afresh when a source came), the accessibility bus is
// switched on for this session (and where GNOME allows typing, GNOME is asked
// again if the session it gave ended), and the key tap tries to start again,
// which through the desktop portal asks the user.
void AppDelegate::requestPermission(Permission permission)
{
    switch (permission) {
    case Permission::microphone:
        m_diagnostics.log("permissions: looking for a microphone again");
        break;
    case Permission::accessibility:
        m_accessibilitySwitchedOn = m_permissions->allowFieldReading();
        m_diagnostics.log(m_accessibilitySwitchedOn ? "permissions: accessibility bus switched on"
                                                    : "permissions: the accessibility bus could not be switched on");
        if (m_typing)
            m_typing->renew();
        break;
    case Permission::inputMonitoring:
        if (!m_hotkeyActive)
            startHotkey();
        break;
    }
}

std::vector<PermissionRow> AppDelegate::permissionRows() const
{
    return PermissionSetup::rows(*m_permissions, keySource(), typingGrant(), m_accessibilitySwitchedOn);
}

TypingGrant AppDelegate::typingGrant() const
{
    return m_typing ? m_typing->grant() : TypingGrant::settings;
}

KeySource AppDelegate::keySource() const
{
    return PermissionSetup::keySource(m_keyTap->name());
}

bool AppDelegate::permissionToAskFor() const
{
    return PermissionSetup::opensUnasked(*m_permissions, keySource());
}

bool AppDelegate::signInOrOnboardingVisible() const
{
    return signInWindowVisible() || (m_onboardingWindow && m_onboardingWindow->isVisible());
}

} // namespace zorvi::app
