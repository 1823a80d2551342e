#include "Platform/KeyTap/PortalKeyTap.h"

#include "KeyTap/TapSink.h"
#include "Platform/Session/DesktopPortal.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/ShortcutListItem.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QList>
#include <QPair>
#include <QTimer>

namespace zorvi {

namespace {

using DesktopPortal::requestInterface;
using DesktopPortal::sessionInterface;
const QString& portalService = DesktopPortal::service;
const QString& portalPath = DesktopPortal::path;
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// How long the portal's own acceptance of a request may take: its back end
// may be slow to start.
constexpr int callDeadlineMs = 120000;

} // namespace

PortalKeyTap::PortalKeyTap(
    Lang lang, Diagnostics diagnostics, QDBusConnection bus, QObject* parent, std::chrono::milliseconds bound)
    : QObject(parent)
    , m_lang(lang)
    , m_diagnostics(std::move(diagnostics))
    , m_bound(bound)
    , m_bus(std::move(bus))
{
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
}

PortalKeyTap::~PortalKeyTap()
{
    stop();
}

bool PortalKeyTap::permitted(TapMode mode) const
{
    if (mode == TapMode::active || !m_bus.isConnected() || m_sessionRefused)
        return false;
    if (m_offersShortcuts)
        return *m_offersShortcuts;
    // A portal that is stuck would hold the main thread: it is asked without
    // waiting, and until it answers a portal on the bus counts as offering
    // them (a session it cannot make comes back as a refusal).
    askWhetherOffered();
    return m_bus.interface() && m_bus.interface()->isServiceRegistered(portalService).value();
}

void PortalKeyTap::askWhetherOffered() const
{
    if (m_askingWhetherOffered)
        return;
    m_askingWhetherOffered = true;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    auto* self = const_cast<PortalKeyTap*>(this);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, callDeadlineMs), self);
    connect(watcher, &QDBusPendingCallWatcher::finished, self, [self, watcher] {
        watcher->deleteLater();
        self->m_askingWhetherOffered = false;
        const QDBusMessage reply = watcher->reply();
        // An answer of the portal's own; a call that ran out of time tells nothing.
        if (reply.type() == QDBusMessage::ReplyMessage)
            self->m_offersShortcuts = true;
        else if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NoReply"))
            self->m_offersShortcuts = false;
    });
}

bool PortalKeyTap::start(TapMode mode, TapSink& sink)
{
    stop();
    if (!permitted(mode))
        return false;
    const QString token = nextToken();
    if (!awaitResponse(token, SLOT(sessionCreated(uint, QVariantMap))))
        return false;
    QDBusMessage create = QDBusMessage::createMethodCall(
        portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    // Some back ends (KDE's) register only the shortcuts named here, and
    // answer a later request to bind them by opening their settings.
    // KDE's back end also names the shortcuts' group after the session's
    // token and keeps the keys the user gives them under that name: one
    // token at every start (the tap starts again after each wake) keeps them.
    create << QVariantMap {{QStringLiteral("handle_token"), token},
        {QStringLiteral("session_handle_token"), QStringLiteral("zorvi")},
        {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts())}};
    m_sink = &sink;
    m_awaitingSession = true;
    const int generation = ++m_generation;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(create, callDeadlineMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        createCalled(watcher->reply(), generation);
    });
    QTimer::singleShot(m_bound, this, [this, generation] { sessionLate(generation); });
    m_diagnostics.log("portal key tap: asked the desktop portal for a global shortcuts session; the talk keys work "
                      "once it answers");
    const auto own = [this](const char* member, const char* slot) {
        m_bus.connect(portalService, portalPath, shortcutsInterface, QString::fromLatin1(member), this, slot);
    };
    own("Activated", SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    own("Deactivated", SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    own("ShortcutsChanged", SLOT(shortcutsChanged(QDBusMessage)));
    return true;
}

void PortalKeyTap::createCalled(const QDBusMessage& reply, int generation)
{
    if (generation != m_generation || !m_awaitingSession || reply.type() == QDBusMessage::ReplyMessage)
        return;
    // The portal accepts the request before its back end is asked: a call
    // it did not accept will get no answer.
    m_diagnostics.error("portal key tap: the desktop portal did not take the global shortcuts session's request: "
        + reply.errorMessage().toStdString());
    m_awaitingSession = false;
    // As a refusal: asking again would meet the same error, and the next tap in line is tried.
    m_sessionRefused = true;
    if (m_sink)
        m_sink->sourceLost();
}

void PortalKeyTap::sessionLate(int generation)
{
    if (generation != m_generation || !m_awaitingSession)
        return;
    m_diagnostics.log("portal key tap: still waiting for the desktop portal's global shortcuts session; its back "
                      "end has not answered; its answer is taken when it comes");
    if (m_sink)
        m_sink->sourceSlow();
}

void PortalKeyTap::stop()
{
    ++m_generation;
    m_awaitingSession = false;
    disconnectAll();
    if (!m_session.isEmpty()) {
        m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")),
            QDBus::NoBlock);
        m_session.clear();
    }
    m_sink = nullptr;
    m_down.clear();
    m_keys = {};
}

std::optional<DesktopKeys> PortalKeyTap::desktopKeys() const
{
    return m_session.isEmpty() ? std::nullopt : std::optional(m_keys);
}

void PortalKeyTap::sessionCreated(uint response, const QVariantMap& results)
{
    if (!m_awaitingSession)
        return;
    m_awaitingSession = false;
    // The handle is a string in the portal's answer, an object path in later versions.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (response != 0 || m_session.isEmpty()) {
        m_session.clear();
        // The next tap in line is tried.
        m_sessionRefused = true;
        m_diagnostics.error("portal key tap: the desktop portal refused a global shortcuts session (response "
            + std::to_string(response) + ")");
        if (m_sink)
            m_sink->sourceLost();
        return;
    }
    m_diagnostics.log("portal key tap: the desktop portal created the global shortcuts session");
    m_bus.connect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(sessionClosed(QVariantMap)));
    if (m_sink)
        m_sink->sourceAnswered();
    // A back end that took the shortcuts with the session says so in its
    // answer, with the keys the user gave them before.
    if (results.contains(QStringLiteral("shortcuts"))) {
        takeKeys(results.value(QStringLiteral("shortcuts")));
        if (m_sink)
            m_sink->desktopKeysChanged(m_keys);
        return;
    }
    const QString token = nextToken();
    if (!awaitResponse(token, SLOT(shortcutsBound(uint, QVariantMap))))
        return;
    QDBusMessage bind = QDBusMessage::createMethodCall(
        portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
    bind << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts()) << QString()
         << QVariantMap {{QStringLiteral("handle_token"), token}};
    m_bus.call(bind, QDBus::NoBlock);
}

void PortalKeyTap::shortcutsBound(uint response, const QVariantMap& results)
{
    // Refused or cancelled: the session stays, the user can bind later in the desktop's settings.
    if (response != 0 && m_sink)
        m_sink->sourceLost();
    if (response == 0 && takeKeys(results.value(QStringLiteral("shortcuts"))) && m_sink)
        m_sink->desktopKeysChanged(m_keys);
}

void PortalKeyTap::shortcutsChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.front().value<QDBusObjectPath>().path() != m_session)
        return;
    if (takeKeys(arguments.at(1)) && m_sink)
        m_sink->desktopKeysChanged(m_keys);
}

bool PortalKeyTap::takeKeys(const QVariant& shortcuts)
{
    if (!shortcuts.canConvert<QDBusArgument>()
        || shortcuts.value<QDBusArgument>().currentSignature() != QStringLiteral("a(sa{sv})"))
        return false;
    DesktopKeys keys;
    for (const auto& [id, properties] : qdbus_cast<QList<Shortcut>>(shortcuts)) {
        const std::optional<ShortcutAction> action = fromRaw<ShortcutAction>(id.toStdString());
        // The portal's own words for the keys; empty for a shortcut the user gave none.
        const QString described = properties.value(QStringLiteral("trigger_description")).toString();
        if (action && !described.isEmpty())
            keys.described[*action] = described.toStdString();
    }
    if (keys == m_keys)
        return false;
    m_keys = std::move(keys);
    return true;
}

void PortalKeyTap::activated(
    const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap&)
{
    report(session, id, ShortcutPhase::down, timestamp);
}

void PortalKeyTap::deactivated(
    const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap&)
{
    report(session, id, ShortcutPhase::up, timestamp);
}

void PortalKeyTap::sessionClosed(const QVariantMap&)
{
    m_session.clear();
    if (m_sink)
        m_sink->sourceLost();
}

QList<PortalKeyTap::Shortcut> PortalKeyTap::shortcuts() const
{
    QList<Shortcut> shortcuts;
    for (ShortcutAction action : DesktopKeys::carried) {
        const QString description = QString::fromStdString(ShortcutList::title(ShortcutListItem {action}, m_lang));
        shortcuts.append({QString::fromLatin1(toRaw(action).data(), static_cast<qsizetype>(toRaw(action).size())),
            QVariantMap {{QStringLiteral("description"), description}}});
    }
    return shortcuts;
}

void PortalKeyTap::report(const QDBusObjectPath& session, const QString& id, ShortcutPhase phase, qulonglong timestamp)
{
    if (!m_sink || session.path() != m_session)
        return;
    const std::optional<ShortcutAction> action = fromRaw<ShortcutAction>(id.toStdString());
    if (!action || !DesktopKeys::carries(*action))
        return;
    // A held shortcut is activated again with the key's auto-repeat: that is
    // no new press (a second press would end a hands-free lock).
    const bool down = phase == ShortcutPhase::down;
    if (m_down.contains(*action) == down)
        return;
    if (down)
        m_down.insert(*action);
    else
        m_down.erase(*action);
    const auto stamp = timestamp == 0 ? std::nullopt
                                      : std::optional(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::milliseconds(static_cast<std::int64_t>(timestamp))));
    m_sink->activated(*action, phase, stamp);
}

QString PortalKeyTap::requestPath(const QString& token) const
{
    return DesktopPortal::requestPath(m_bus, token);
}

QString PortalKeyTap::nextToken()
{
    return QStringLiteral("zorvi%1").arg(++m_tokens);
}

bool PortalKeyTap::awaitResponse(const QString& token, const char* slot)
{
    // Subscribed before the request is made, so the answer cannot come first.
    return m_bus.connect(portalService, requestPath(token), requestInterface, QStringLiteral("Response"), this, slot);
}

void PortalKeyTap::disconnectAll()
{
    const auto drop = [this](const QString& path, const QString& interface, const char* member, const char* slot) {
        m_bus.disconnect(portalService, path, interface, QString::fromLatin1(member), this, slot);
    };
    drop(portalPath, shortcutsInterface, "Activated",
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    drop(portalPath, shortcutsInterface, "Deactivated",
        SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    drop(portalPath, shortcutsInterface, "ShortcutsChanged", SLOT(shortcutsChanged(QDBusMessage)));
    if (!m_session.isEmpty())
        drop(m_session, sessionInterface, "Closed", SLOT(sessionClosed(QVariantMap)));
    for (int token = 1; token <= m_tokens; ++token) {
        const QString path = requestPath(QStringLiteral("zorvi%1").arg(token));
        drop(path, requestInterface, "Response", SLOT(sessionCreated(uint, QVariantMap)));
        drop(path, requestInterface, "Response", SLOT(shortcutsBound(uint, QVariantMap)));
    }
}

} // namespace zorvi
