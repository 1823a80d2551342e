#include "PortalDialog.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/AccessibleButton.h"

#include <QtGlobal>

namespace zorvi::test::PortalDialog {

namespace {

pid_t dialogs()
{
    return static_cast<pid_t>(qEnvironmentVariableIntValue("PORTAL_DIALOGS_PID"));
}

} // namespace

bool allowRemoteInteraction()
{
    return waitUntil(
               [] { return AccessibleButton::toggle(dialogs(), QStringLiteral("Allow remote interaction")); }, 30000)
        && waitUntil([] { return AccessibleButton::press(dialogs(), QStringLiteral("Share")); })
        // Gone, as the user sees it go: a window mapped while it is still
        // closing may not get the focus it leaves.
        && waitUntil([] { return !AccessibleButton::showing(dialogs(), QStringLiteral("Share")); });
}

std::string describe()
{
    return AccessibleButton::describe(dialogs()).toStdString();
}

} // namespace zorvi::test::PortalDialog
