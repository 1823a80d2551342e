/*
 * Runs a real xfce4-panel on the session bus and X display, with a configuration of its own in a
 * temporary folder, so that a test can look at its notification area. Starting goes in order: the
 * channel file is written, the settings store is launched and takes its bus name, then the panel
 * is launched and waited for until its window and its status-notifier host are both there. Nothing
 * about the panel's state is cached: window and tray items are asked of the X server and the bus
 * on each call.
 */
#include "TrayPanel/XfcePanel.h"

#include "AppTestSupport/EventLoop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <utility>

namespace zorvi::test {
namespace {

// Serves as both the bus name and the interface name in property calls.
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

// One panel of the screen's width along its top, holding the notification
// area alone; the configuration version keeps the panel from offering its
// first-start choice of layouts.
const char* const panelChannel = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

// An unreachable bus also gives false, so false alone does not prove that the name is free.
bool serviceRegistered(const QString& name)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(name);
}

// Blocks for up to five seconds. An error reply, as when no watcher owns the name, gives nullopt,
// which callers replace with a default.
std::optional<QVariant> watcherProperty(const QString& property)
{
    QDBusMessage get = QDBusMessage::createMethodCall(watcherName, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({watcherName, property});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before toBool()
    // or toStringList() can work.
    return reply.arguments().front().value<QDBusVariant>().variant();
}

// The settings store's program, as the bus would start it: named by its
// service file rather than by a folder that differs between architectures.
QString settingsStoreProgram()
{
    const QString file = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("dbus-1/services/org.xfce.Xfconf.service"));
    QFile service(file);
    if (file.isEmpty() || !service.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : service.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromLocal8Bit(line.mid(5).trimmed());
    return {};
}

// The panel's own window: a viewable window of its class larger than the
// hidden ones it keeps, in root coordinates.
QRect findPanelWindow()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QRect found;
    const Window root = DefaultRootWindow(display);
    // A std::function, because the lambda has to call itself for the children. The walk is depth
    // first and the first match wins.
    std::function<void(Window)> visit = [&](Window window) {
        XClassHint hint {};
        if (XGetClassHint(display, window, &hint)) {
            const bool panel = hint.res_class && QByteArray(hint.res_class) == "Xfce4-panel";
            // Xlib hands both strings to the caller to free; the class was compared above, while
            // it was still readable.
            XFree(hint.res_name);
            XFree(hint.res_class);
            XWindowAttributes attributes {};
            int x = 0;
            int y = 0;
            Window child = 0;
            // The attributes' own x and y are relative to the parent window, so the window's 0,0
            // corner is translated to the root instead.
            if (panel && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable
                && attributes.width > 10 && attributes.height > 10
                && XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
                found = QRect(x, y, attributes.width, attributes.height);
                return;
            }
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            return;
        // Checking found here stops the remaining siblings at every level once a nested call has
        // its match.
        for (unsigned int i = 0; i < count && found.isEmpty(); ++i)
            visit(children[i]);
        if (children)
            XFree(children);
    };
    visit(root);
    XCloseDisplay(display);
    return found;
}

// Asks politely first and kills only after 30 seconds. A process that never started is left alone.
void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(30000);
    }
}

} // namespace

XfcePanel::XfcePanel(QString gtkTheme)
    : m_gtkTheme(std::move(gtkTheme))
{
    // Merged so that log() returns the panel's error output along with its standard output.
    m_settingsStore.setProcessChannelMode(QProcess::MergedChannels);
    m_panel.setProcessChannelMode(QProcess::MergedChannels);
}

XfcePanel::~XfcePanel()
{
    // The panel goes before the settings store, which it uses for as long as it runs.
    end(m_panel);
    // The notification area runs in a process of the panel's own, which goes
    // when the panel does; the next panel's tray needs the names it holds.
    waitUntilCheckingEvery(100, [] { return !serviceRegistered(watcherName); });
    end(m_settingsStore);
}

// Returns nullopt on success, otherwise the reason for the failure.
std::optional<QString> XfcePanel::startSettingsStore()
{
    const QString program = settingsStoreProgram();
    if (program.isEmpty())
        return QStringLiteral("xfconfd is not installed (scripts/install-deps installs xfce4-panel)");
    const QString channels = m_folder.filePath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml"));
    QFile channel(channels + QStringLiteral("/xfce4-panel.xml"));
    if (!QDir().mkpath(channels) || !channel.open(QIODevice::WriteOnly) || channel.write(panelChannel) < 0)
        return QStringLiteral("cannot write the panel's configuration in ") + channels;
    // Closing flushes the buffered text to disk, where the other process can read it.
    channel.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    m_settingsStore.setProcessEnvironment(environment);
    m_settingsStore.start(program, {});
    if (!m_settingsStore.waitForStarted(30000))
        return QStringLiteral("xfconfd did not start: ") + m_settingsStore.errorString();
    // The wait also ends when the process exits, so an early death fails at once instead of using
    // up the timeout; the second state check tells the two outcomes apart.
    if (!waitUntilCheckingEvery(100,
            [this] {
                return serviceRegistered(QStringLiteral("org.xfce.Xfconf"))
                    || m_settingsStore.state() == QProcess::NotRunning;
            })
        || m_settingsStore.state() == QProcess::NotRunning)
        return QStringLiteral("xfconfd did not take its name on the bus");
    return std::nullopt;
}

std::optional<QString> XfcePanel::start()
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    // With another watcher present, the host and item properties read here would describe that
    // tray and not this panel.
    if (serviceRegistered(watcherName))
        return QStringLiteral("another tray's watcher is on the bus");
    // The store must own its name before the panel asks for it, or the bus could start another one
    // from the service file, without this folder's configuration.
    if (auto failure = startSettingsStore())
        return failure;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    // GTK takes this over the configured theme, in the form name:variant, as in "Adwaita:dark".
    environment.insert(QStringLiteral("GTK_THEME"), m_gtkTheme);
    m_panel.setProcessEnvironment(environment);
    m_panel.start(QStringLiteral("xfce4-panel"), {});
    if (!m_panel.waitForStarted(30000))
        return QStringLiteral("xfce4-panel did not start: ") + m_panel.errorString();
    // A window alone is not enough, since the host may register later. A missing watcher counts as
    // not yet registered.
    const bool shown = waitUntilCheckingEvery(100, [this] {
        return m_panel.state() == QProcess::NotRunning
            || (!geometry().isEmpty()
                && watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered")).value_or(false).toBool());
    });
    if (!shown || m_panel.state() == QProcess::NotRunning)
        return QStringLiteral("the panel did not show its notification area");
    return std::nullopt;
}

// Empty while no panel window is viewable, which start() relies on while it waits.
QRect XfcePanel::geometry() const
{
    return findPanelWindow();
}

// An empty list can mean no items or no answering watcher.
QStringList XfcePanel::registeredItems() const
{
    return watcherProperty(QStringLiteral("RegisteredStatusNotifierItems")).value_or(QVariant()).toStringList();
}

// Reading drains the buffer: a second call returns only what was written since the first.
QString XfcePanel::log()
{
    return QString::fromLocal8Bit(m_panel.readAll());
}

} // namespace zorvi::test
