#include "Platform/Wayland/RemoteDesktopKeyboard.h"

#include "Platform/Session/DesktopPortal.h"
#include "Platform/Wayland/WaylandKeymap.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>
#include <vector>

namespace zorvi {

namespace {

using DesktopPortal::requestInterface;
using DesktopPortal::sessionInterface;
const QString& portalService = DesktopPortal::service;
const QString& portalPath = DesktopPortal::path;
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

// The portal's device types and persist modes.
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
// The interface version that takes and gives restore tokens.
constexpr uint restoreTokenVersion = 2;
// The desktop answers these requests without asking anyone, but a machine busy
// starting a session can take many seconds to: a session given up then leaves
// the user without typing until the next start. A stuck portal is given up.
constexpr int answerDeadlineMs = 30000;
// The portal's back ends are found by their names and what they serve.
const QString backEndPrefix = QStringLiteral("org.freedesktop.impl.portal.desktop.");
const QString backEndRemoteDesktop = QStringLiteral("org.freedesktop.impl.portal.RemoteDesktop");
constexpr int backEndDeadlineMs = 5000;

std::uint32_t modifierKeysym(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return XKB_KEY_Control_L;
    case Modifier::rightControl:
        return XKB_KEY_Control_R;
    case Modifier::leftShift:
        return XKB_KEY_Shift_L;
    case Modifier::rightShift:
        return XKB_KEY_Shift_R;
    case Modifier::leftAlt:
        return XKB_KEY_Alt_L;
    case Modifier::rightAlt:
        return XKB_KEY_Alt_R;
    case Modifier::leftSuper:
        return XKB_KEY_Super_L;
    case Modifier::rightSuper:
        return XKB_KEY_Super_R;
    case Modifier::fn:
    case Modifier::capsLock:
        return 0;
    }
    return 0;
}

std::optional<uint> uintProperty(const QDBusConnection& bus, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << remoteDesktop << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, answerDeadlineMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok && value.typeId() == QMetaType::UInt ? std::optional(number) : std::nullopt;
}

// The running back ends that serve the portal's remote desktop: the portal
// hands our session to one of them, and tells us nothing when it goes.
QStringList remoteDesktopBackEnds(const QDBusConnection& bus)
{
    QStringList found;
    const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
    if (!names.isValid())
        return found;
    for (const QString& name : names.value()) {
        if (!name.startsWith(backEndPrefix))
            continue;
        const QDBusMessage reply
            = bus.call(QDBusMessage::createMethodCall(name, portalPath,
                           QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
                QDBus::Block, backEndDeadlineMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().constFirst().toString().contains(backEndRemoteDesktop))
            found.push_back(name);
    }
    return found;
}

// Errors of a key that say the portal knows our session no more (it started
// again, or is gone); a slow answer says no such thing.
bool sessionUnknown(const QDBusMessage& reply)
{
    static const QStringList names {QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")};
    return reply.type() == QDBusMessage::ErrorMessage && names.contains(reply.errorName());
}

} // namespace

RemoteDesktopKeyboard::RemoteDesktopKeyboard(
    KeymapSource keymap, QString restoreToken, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_keymap(std::move(keymap))
    , m_restoreToken(std::move(restoreToken))
    , m_bus(std::move(bus))
{ }

RemoteDesktopKeyboard::~RemoteDesktopKeyboard()
{
    close();
}

bool RemoteDesktopKeyboard::open()
{
    if (!m_bus.isConnected()) {
        m_problem = QStringLiteral("there is no session bus");
        return false;
    }
    const std::optional<uint> types = uintProperty(m_bus, QStringLiteral("AvailableDeviceTypes"));
    if (!types) {
        m_problem = QStringLiteral("the desktop portal offers no remote desktop");
        return false;
    }
    if ((*types & keyboardDevice) == 0) {
        m_problem = QStringLiteral("the desktop portal's remote desktop offers no keyboard");
        return false;
    }
    m_offersKeyboard = true;
    m_version = uintProperty(m_bus, QStringLiteral("version")).value_or(1);

    const QString createToken = nextToken();
    QDBusMessage create
        = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, QStringLiteral("CreateSession"));
    create << QVariantMap {
        {QStringLiteral("handle_token"), createToken}, {QStringLiteral("session_handle_token"), createToken}};
    if (!request(create, createToken, Step::create) || !awaitAnswer() || *m_response != 0) {
        m_problem = QStringLiteral("the desktop portal made no remote desktop session");
        close();
        return false;
    }
    // The handle is a string in the portal's answer, an object path in some back ends.
    const QVariant handle = m_results.value(QStringLiteral("session_handle"));
    m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (!m_session.startsWith(QLatin1Char('/'))) {
        m_session.clear();
        m_problem = QStringLiteral("the desktop portal made no remote desktop session");
        return false;
    }
    m_bus.connect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
    // The back end runs by now: the portal has handed it the session.
    m_backEnds = remoteDesktopBackEnds(m_bus);
    watchServices();

    const QString selectToken = nextToken();
    QVariantMap options {{QStringLiteral("handle_token"), selectToken}, {QStringLiteral("types"), keyboardDevice}};
    if (m_version >= restoreTokenVersion) {
        options.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        if (!m_restoreToken.isEmpty())
            options.insert(QStringLiteral("restore_token"), m_restoreToken);
    }
    QDBusMessage select
        = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, QStringLiteral("SelectDevices"));
    select << QVariant::fromValue(QDBusObjectPath(m_session)) << options;
    if (!request(select, selectToken, Step::select) || !awaitAnswer() || *m_response != 0) {
        m_problem = QStringLiteral("the desktop portal gave the session no keyboard");
        close();
        return false;
    }

    // The desktop may ask the user now: the answer comes when they have.
    const QString startToken = nextToken();
    QDBusMessage start
        = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, QStringLiteral("Start"));
    start << QVariant::fromValue(QDBusObjectPath(m_session)) << QString()
          << QVariantMap {{QStringLiteral("handle_token"), startToken}};
    if (!request(start, startToken, Step::start)) {
        m_problem = QStringLiteral("the desktop portal did not start the session");
        close();
        return false;
    }
    m_problem = QStringLiteral("the desktop has not allowed typing yet");
    return true;
}

bool RemoteDesktopKeyboard::askAgain()
{
    if (!m_session.isEmpty())
        return false;
    return open();
}

void RemoteDesktopKeyboard::watchServices()
{
    QStringList services {portalService};
    services += m_backEnds;
    m_services = new QDBusServiceWatcher(this);
    m_services->setConnection(m_bus);
    m_services->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_services->setWatchedServices(services);
    connect(m_services, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString& service, const QString& oldOwner, const QString&) {
            if (!oldOwner.isEmpty())
                serviceGone(service);
        });
}

void RemoteDesktopKeyboard::serviceGone(const QString& service)
{
    ended(service == portalService ? QStringLiteral("the desktop portal went away, and the session with it")
                                   : QStringLiteral("the desktop portal's back end %1 went away, and the desktop "
                                                    "ended the session with it")
                                         .arg(service));
}

void RemoteDesktopKeyboard::ended(const QString& why)
{
    if (m_session.isEmpty())
        return;
    m_problem = why;
    // The portal is told, so that it forgets the session too.
    close();
    if (m_waiting)
        m_waiting->quit();
    if (onAnswer)
        onAnswer();
}

bool RemoteDesktopKeyboard::request(QDBusMessage call, const QString& token, Step step)
{
    // Subscribed before the request is made, so the answer cannot come first.
    m_pendingPath = DesktopPortal::requestPath(m_bus, token);
    m_pending = step;
    m_response.reset();
    m_results.clear();
    m_bus.connect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, answerDeadlineMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    m_bus.disconnect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    m_pending = Step::none;
    return false;
}

bool RemoteDesktopKeyboard::awaitAnswer()
{
    if (!m_response) {
        QEventLoop waiting;
        QTimer::singleShot(answerDeadlineMs, &waiting, &QEventLoop::quit);
        m_waiting = &waiting;
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        m_waiting = nullptr;
    }
    return m_response.has_value();
}

void RemoteDesktopKeyboard::answered(uint response, const QVariantMap& results)
{
    const Step step = std::exchange(m_pending, Step::none);
    m_bus.disconnect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    m_response = response;
    m_results = results;
    if (m_waiting)
        m_waiting->quit();
    if (step != Step::start)
        return;
    m_refused = response == 1;
    bool typed = false;
    const uint devices = results.value(QStringLiteral("devices")).toUInt(&typed);
    if (response != 0 || !typed || (devices & keyboardDevice) == 0) {
        // 1: the user said no; any other: the desktop's side failed (its
        // backend may have ended while starting the session).
        m_problem = response == 1 ? QStringLiteral("the user did not allow typing")
            : response != 0       ? QStringLiteral("the desktop could not start the session")
                                  : QStringLiteral("the desktop started the session without a keyboard");
        close();
    } else {
        m_started = true;
        m_problem.clear();
        const QVariant token = results.value(QStringLiteral("restore_token"));
        if (token.typeId() == QMetaType::QString && !token.toString().isEmpty()) {
            // Handed back when a session is asked for again in this run too.
            m_restoreToken = token.toString();
            if (onRestoreToken)
                onRestoreToken(m_restoreToken);
        }
    }
    if (onAnswer)
        onAnswer();
}

void RemoteDesktopKeyboard::closed(const QVariantMap&)
{
    m_bus.disconnect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
    // Ended by the portal: nothing to tell it.
    m_session.clear();
    close();
    m_problem = QStringLiteral("the desktop ended the remote desktop session");
    if (onAnswer)
        onAnswer();
}

bool RemoteDesktopKeyboard::key(int keysym, bool pressed)
{
    if (m_session.isEmpty())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, remoteDesktop, QStringLiteral("NotifyKeyboardKeysym"));
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap {} << keysym << uint {pressed ? 1U : 0U};
    // Each key waits for the portal's answer: on KWin, keys sent together
    // reached applications without their modifier (a V without its Ctrl).
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, answerDeadlineMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (sessionUnknown(reply))
        ended(QStringLiteral("the desktop portal knows the session no more: ") + reply.errorMessage());
    return false;
}

bool RemoteDesktopKeyboard::reaches(std::uint32_t keysym) const
{
    const WaylandKeymap* keymap = m_keymap ? m_keymap() : nullptr;
    return !keymap || keymap->find(keysym).has_value();
}

bool RemoteDesktopKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_started || !reaches(keysym))
        return false;
    std::vector<int> held;
    for (const Modifier modifier : modifiers)
        if (const std::uint32_t symbol = modifierKeysym(modifier); symbol != 0)
            held.push_back(static_cast<int>(symbol));
    bool sent = true;
    for (const int symbol : held)
        sent = key(symbol, true) && sent;
    sent = key(static_cast<int>(keysym), true) && sent;
    sent = key(static_cast<int>(keysym), false) && sent;
    for (auto symbol = held.rbegin(); symbol != held.rend(); ++symbol)
        sent = key(*symbol, false) && sent;
    return sent;
}

QString RemoteDesktopKeyboard::nextToken()
{
    return QStringLiteral("zorvi_rd%1").arg(++m_tokens);
}

void RemoteDesktopKeyboard::close()
{
    if (m_pending != Step::none)
        m_bus.disconnect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
            SLOT(answered(uint, QVariantMap)));
    m_pending = Step::none;
    m_started = false;
    // Called from the watcher's own signal too.
    if (m_services) {
        m_services->deleteLater();
        m_services = nullptr;
    }
    if (m_session.isEmpty())
        return;
    m_bus.disconnect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
    m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")),
        QDBus::NoBlock);
    m_session.clear();
}

} // namespace zorvi
