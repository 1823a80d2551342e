#include "PortalDialog.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/AccessibleButton.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcess>
#include <QtGlobal>

#include <cstdlib>
#include <vector>

#include <signal.h>

namespace zorvi::test::PortalDialog {

namespace {

const QString backEndName = QStringLiteral("org.freedesktop.impl.portal.desktop.gnome");
const QString backEndProgram = QStringLiteral("/usr/libexec/xdg-desktop-portal-gnome");

// The back ends this program started, ended as it ends.
std::vector<qint64>& startedBackEnds()
{
    static std::vector<qint64> started;
    return started;
}

void endStartedBackEnds()
{
    for (const qint64 pid : startedBackEnds())
        kill(static_cast<pid_t>(pid), SIGTERM);
}

pid_t owner(const QString& name);

pid_t dialogs()
{
    return owner(backEndName);
}

pid_t owner(const QString& name)
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QDBusReply<uint> pid = bus ? bus->servicePid(name) : QDBusReply<uint>();
    return pid.isValid() ? static_cast<pid_t>(pid.value()) : 0;
}

bool backEndRuns()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(backEndName).value();
}

} // namespace

bool allowRemoteInteraction(int showMs)
{
    return waitUntil(
               [] { return AccessibleButton::toggle(dialogs(), QStringLiteral("Allow remote interaction")); }, showMs)
        && waitUntil([] { return AccessibleButton::press(dialogs(), QStringLiteral("Share")); })
        // Gone, as the user sees it go: a window mapped while it is still
        // closing may not get the focus it leaves.
        && waitUntil([] { return !AccessibleButton::showing(dialogs(), QStringLiteral("Share")); });
}

std::string describe()
{
    return AccessibleButton::describe(dialogs()).toStdString();
}

bool endBackEnd()
{
    const pid_t pid = dialogs();
    if (pid <= 0 || kill(pid, SIGKILL) != 0)
        return false;
    return waitUntil([] { return !backEndRuns(); }, 30000);
}

bool ensureBackEnd()
{
    // GNOME 43's back end may also end, or stick, as it starts: started once more.
    for (int start = 0; start < 3 && !backEndRuns(); ++start) {
        qint64 pid = 0;
        if (!QProcess::startDetached(backEndProgram, {}, QString(), &pid))
            return false;
        if (startedBackEnds().empty())
            std::atexit(endStartedBackEnds);
        startedBackEnds().push_back(pid);
        // It owns its name once it has met the compositor, slow on a loaded machine.
        if (waitUntil([pid] { return backEndRuns() || kill(static_cast<pid_t>(pid), 0) != 0; }, restartedShowMs / 2)
            && backEndRuns())
            return true;
        kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return backEndRuns();
}

long backEndProcess()
{
    return dialogs();
}

StuckPortal::StuckPortal()
{
    const pid_t pid = owner(QStringLiteral("org.freedesktop.portal.Desktop"));
    if (pid > 0 && kill(pid, SIGSTOP) == 0)
        m_pid = pid;
}

StuckPortal::~StuckPortal()
{
    if (m_pid > 0)
        kill(static_cast<pid_t>(m_pid), SIGCONT);
}

} // namespace zorvi::test::PortalDialog
