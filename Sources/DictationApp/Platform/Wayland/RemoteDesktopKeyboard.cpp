/*
 * Types keys through the desktop portal's RemoteDesktop interface. A request walks a chain of
 * asynchronous steps: device types, interface version, session, running back ends, device
 * selection, start. Each answer launches the next step, and `m_pending` names the one waited for.
 * `failed` ends a request that went wrong and may arm a retry, while `close` drops the session
 * with its subscriptions. `m_generation` ties replies to the request that sent them. Once the
 * session has started, `pressSymbol` sends its keys one blocking call at a time.
 */
#include "Platform/Wayland/RemoteDesktopKeyboard.h"

#include "Platform/Session/DesktopPortal.h"
#include "Platform/Wayland/WaylandKeymap.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>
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
// starting a session can take many seconds to: a request given up is asked
// again. A stuck portal is given up.
constexpr int answerDeadlineMs = 30000;
// The portal's back ends are found by their names and what they serve.
const QString backEndPrefix = QStringLiteral("org.freedesktop.impl.portal.desktop.");
const QString backEndRemoteDesktop = QStringLiteral("org.freedesktop.impl.portal.RemoteDesktop");
// Shorter than the portal's limit, since a back end that stays silent does not fail the request:
// it is only left unwatched.
constexpr int backEndDeadlineMs = 5000;
const QString noAnswerInTime = QStringLiteral("the desktop portal did not answer in time");

// 0 stands for a modifier that has no key to press here; `pressSymbol` leaves it out and still
// sends the symbol.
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

QDBusMessage propertyGet(const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << remoteDesktop << name;
    return get;
}

// Properties.Get wraps the value in a variant, which is unwrapped here. The type is checked as
// well as the conversion, because `toUInt` alone would also accept a string such as "2".
std::optional<uint> uintOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok && value.typeId() == QMetaType::UInt ? std::optional(number) : std::nullopt;
}

// No answer came in time: the portal may be stuck, or busy.
bool unanswered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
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
{
    // Limits the wait for a Response signal; the method call that asks for one has a limit of its
    // own in `send`.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { failed(noAnswerInTime); });
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &RemoteDesktopKeyboard::begin);
}

RemoteDesktopKeyboard::~RemoteDesktopKeyboard()
{
    ++m_generation;
    close();
}

// Makes one request without automatic retries and waits in a nested event loop for its early
// steps. True means that the session has started or is still being asked for, so the user may yet
// say no.
bool RemoteDesktopKeyboard::open()
{
    m_retriesLeft = 0;
    // Without a bus this fails at once and leaves no step pending. The loop below is then skipped,
    // as nothing would be left to end it.
    begin();
    // At start-up the way to type is chosen by the answers: they are waited for
    // until the desktop is asked to start the session (the user may take long).
    if (m_pending != Step::none && m_pending != Step::start) {
        QEventLoop waiting;
        m_waiting = &waiting;
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        // Cleared while the loop still exists, since `step` would otherwise call `quit` on a
        // destroyed object.
        m_waiting = nullptr;
    }
    return asking() || m_started;
}

bool RemoteDesktopKeyboard::askAgain()
{
    if (holdsSession())
        return false;
    // Each call gets the full number of retries and the shortest wait again; `failed` counts the
    // one down and doubles the other.
    m_retriesLeft = retries;
    m_retryMs = firstRetryMs;
    begin();
    return asking();
}

// Moves the request on and releases `open` at the two points where its wait ends: the request is
// over, or the user's decision is all that is left.
void RemoteDesktopKeyboard::step(Step next)
{
    m_pending = next;
    if (m_waiting && (next == Step::none || next == Step::start))
        m_waiting->quit();
}

void RemoteDesktopKeyboard::begin()
{
    if (!m_bus.isConnected()) {
        // Set before `failed`, which arms the retry timer while any tries are left.
        m_retriesLeft = 0;
        failed(QStringLiteral("there is no session bus"));
        return;
    }
    // Replies to calls of an earlier request carry a lower number and are dropped from here on.
    ++m_generation;
    m_failedLast = false;
    step(Step::types);
    send(propertyGet(QStringLiteral("AvailableDeviceTypes")), answerDeadlineMs,
        [this](const QDBusMessage& reply) { typesFound(reply); });
}

// Sends a call without blocking. The generation is captured at sending, and `then` runs only if it
// still stands: a call sent at generation 4 is ignored once `failed` has raised it to 5. The
// watcher is deleted in either case, and as a child of this object it cannot outlive it.
void RemoteDesktopKeyboard::send(
    const QDBusMessage& call, int deadlineMs, std::function<void(const QDBusMessage&)> then)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, deadlineMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, generation = m_generation, then = std::move(then)] {
            watcher->deleteLater();
            if (generation == m_generation)
                then(watcher->reply());
        });
}

void RemoteDesktopKeyboard::typesFound(const QDBusMessage& reply)
{
    const std::optional<uint> types = uintOf(reply);
    if (!types) {
        failed(unanswered(reply) ? noAnswerInTime : QStringLiteral("the desktop portal offers no remote desktop"));
        return;
    }
    // The types are a bit mask: 3 & 1 gives 1, so a keyboard is among them, while 2 & 1 gives 0
    // and ends the request.
    if ((*types & keyboardDevice) == 0) {
        // Asking again changes nothing.
        m_retriesLeft = 0;
        failed(QStringLiteral("the desktop portal's remote desktop offers no keyboard"));
        return;
    }
    m_offersKeyboard = true;
    step(Step::version);
    send(propertyGet(QStringLiteral("version")), answerDeadlineMs, [this](const QDBusMessage& version) {
        // An unreadable version counts as 1, which is below `restoreTokenVersion`, so
        // `backEndsFound` then leaves out persistence and the token instead of failing.
        m_version = uintOf(version).value_or(1);
        const QString createToken = nextToken();
        QDBusMessage create
            = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, QStringLiteral("CreateSession"));
        create << QVariantMap {
            {QStringLiteral("handle_token"), createToken}, {QStringLiteral("session_handle_token"), createToken}};
        request(create, createToken, Step::create);
    });
}

// Makes a portal request that is answered in two parts. The method's reply matters only when it is
// an error; the result comes later as a Response signal on the request's own path, which
// `answered` receives.
void RemoteDesktopKeyboard::request(const QDBusMessage& call, const QString& token, Step next)
{
    // Subscribed before the request is made, so the answer cannot come first.
    m_pendingPath = DesktopPortal::requestPath(m_bus, token);
    step(next);
    m_bus.connect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    // The start waits for the user, who may take long.
    if (next != Step::start)
        m_deadline.start(answerDeadlineMs);
    send(call, answerDeadlineMs, [this, next](const QDBusMessage& reply) {
        // If the Response has been handled already, a later step is pending, and an error reply to
        // this call must not fail that one.
        if (reply.type() != QDBusMessage::ReplyMessage && m_pending == next)
            failed(unanswered(reply)
                    ? noAnswerInTime
                    : QStringLiteral("the desktop portal refused the request: ") + reply.errorMessage());
    });
}

// Takes the Response of the three steps that go through `request`: create, select and start. A
// response of 0 means success. The first two lead on to the next step; the last decides whether
// keys can be sent. The subscription and the deadline belong to this one answer and are dropped
// before it is looked at.
void RemoteDesktopKeyboard::answered(uint response, const QVariantMap& results)
{
    const Step answeredStep = m_pending;
    m_bus.disconnect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    m_pendingPath.clear();
    m_deadline.stop();
    switch (answeredStep) {
    case Step::create: {
        if (response != 0) {
            failed(QStringLiteral("the desktop portal made no remote desktop session"));
            return;
        }
        // The handle is a string in the portal's answer, an object path in some back ends.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
        // A D-Bus object path begins with a slash, so a missing or malformed handle is caught
        // here. It is cleared before `failed`, whose `close` would otherwise send a call to that
        // path.
        if (!m_session.startsWith(QLatin1Char('/'))) {
            m_session.clear();
            failed(QStringLiteral("the desktop portal made no remote desktop session"));
            return;
        }
        m_bus.connect(
            portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
        sessionMade();
        return;
    }
    case Step::select: {
        if (response != 0) {
            failed(QStringLiteral("the desktop portal gave the session no keyboard"));
            return;
        }
        // The desktop may ask the user now: the answer comes when they have.
        const QString startToken = nextToken();
        QDBusMessage start
            = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, QStringLiteral("Start"));
        start << QVariant::fromValue(QDBusObjectPath(m_session)) << QString()
              << QVariantMap {{QStringLiteral("handle_token"), startToken}};
        // Holds as the reason while the user decides; the answer to the start clears or replaces
        // it.
        m_problem = QStringLiteral("the desktop has not allowed typing yet");
        request(start, startToken, Step::start);
        return;
    }
    case Step::start:
        break;
    // These steps are answered by method replies, so a Response that arrives during one of them
    // has no meaning.
    case Step::none:
    case Step::types:
    case Step::version:
    case Step::backEnds:
        return;
    }
    // Done before the callbacks below, so that code run from them finds no step pending.
    step(Step::none);
    m_refused = response == 1;
    bool typed = false;
    // Where `devices` is missing or no number, `typed` stays false and the session counts as one
    // without a keyboard.
    const uint devices = results.value(QStringLiteral("devices")).toUInt(&typed);
    if (response != 0 || !typed || (devices & keyboardDevice) == 0) {
        // 1: the user said no, which is not asked again by itself; any other:
        // the desktop's side failed (its back end may have ended while starting the session).
        m_problem = response == 1 ? QStringLiteral("the user did not allow typing")
            : response != 0       ? QStringLiteral("the desktop could not start the session")
                                  : QStringLiteral("the desktop started the session without a keyboard");
        close();
        if (onAnswer)
            onAnswer();
        // A refusal ends here, whatever retries are left. After any other failure both callbacks
        // run: `onAnswer` above, then `onRequestFailed` from `failed`, with the wait before the
        // next try if there is one.
        if (response != 1)
            failed(m_problem);
        return;
    }
    m_started = true;
    m_startedOnce = true;
    m_problem.clear();
    const QVariant token = results.value(QStringLiteral("restore_token"));
    // A restore token is good for one use, so a new one replaces the one sent. Without one in the
    // answer the old token stays.
    if (token.typeId() == QMetaType::QString && !token.toString().isEmpty()) {
        // Handed back when a session is asked for again in this run too.
        m_restoreToken = token.toString();
        if (onRestoreToken)
            onRestoreToken(m_restoreToken);
    }
    if (onAnswer)
        onAnswer();
}

// The back end runs by now: the portal has handed it the session. Which of
// the running ones serve a remote desktop is asked of each, without waiting.
void RemoteDesktopKeyboard::sessionMade()
{
    step(Step::backEnds);
    const QDBusMessage list = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    send(list, backEndDeadlineMs, [this](const QDBusMessage& reply) {
        QStringList candidates;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            for (const QString& name : reply.arguments().constFirst().toStringList())
                if (name.startsWith(backEndPrefix))
                    candidates.push_back(name);
        // A failed listing ends up here too. The request goes on, and only the portal itself is
        // watched.
        if (candidates.isEmpty()) {
            backEndsFound({});
            return;
        }
        // Shared by the reply handlers, which outlive this function. With three candidates `left`
        // goes from 3 to 0, and the handler that reaches 0 takes the next step. Errors and
        // timeouts count down too, or one silent back end would stall the request.
        auto found = std::make_shared<QStringList>();
        auto left = std::make_shared<qsizetype>(candidates.size());
        for (const QString& name : candidates) {
            send(QDBusMessage::createMethodCall(name, portalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                     QStringLiteral("Introspect")),
                backEndDeadlineMs, [this, name, found, left](const QDBusMessage& description) {
                    if (description.type() == QDBusMessage::ReplyMessage && !description.arguments().isEmpty()
                        && description.arguments().constFirst().toString().contains(backEndRemoteDesktop))
                        found->push_back(name);
                    if (--*left == 0)
                        backEndsFound(*found);
                });
        }
    });
}

void RemoteDesktopKeyboard::backEndsFound(QStringList found)
{
    // The replies come in any order; sorting makes the list independent of it.
    found.sort();
    m_backEnds = std::move(found);
    // Begun before the devices are selected and the user is asked, so that a service lost during
    // that wait fails the request.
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
    request(select, selectToken, Step::select);
}

// Gives up the current request, whichever step it is at, and leaves no session behind. The session
// is closed and the step reset before the retry is armed and the callback runs, so both start from
// a clear state.
void RemoteDesktopKeyboard::failed(const QString& why)
{
    // Answers still on their way belong to the request given up.
    ++m_generation;
    m_deadline.stop();
    m_failedLast = true;
    // Recognised by its text, so a timeout has to be reported with `noAnswerInTime` itself.
    m_unansweredLast = why == noAnswerInTime;
    m_problem = why;
    close();
    step(Step::none);
    std::optional<int> retryMs;
    // With three tries left and a wait of 5000 ms, for example, failures in a row are followed by
    // waits of 5000, 10000 and 20000 ms. The next one leaves `retryMs` empty, which tells the
    // callback that nothing more is asked by itself.
    if (m_retriesLeft > 0) {
        --m_retriesLeft;
        retryMs = m_retryMs;
        m_retry.start(m_retryMs);
        m_retryMs *= 2;
    }
    if (onRequestFailed)
        onRequestFailed(retryMs);
}

// Made anew for each session, since other back ends may be running by then; `close` drops it.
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
            // An empty old owner means that the name was only now taken, which ends nothing.
            // Otherwise the process that held it has lost it, and the session is lost even if a
            // new owner took over at once.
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

// Ends a session that was found to be lost, from a vanished service or a key's error. `closed` is
// the counterpart for an end that the portal announces itself.
void RemoteDesktopKeyboard::ended(const QString& why)
{
    // One loss can be noticed twice, as when the back end and the portal both go away; the second
    // notice finds no session and does nothing.
    if (m_session.isEmpty())
        return;
    if (asking()) {
        // The request fails with it: asked again as any request that failed.
        failed(why);
        return;
    }
    m_problem = why;
    // The portal is told, so that it forgets the session too.
    close();
    if (onAnswer)
        onAnswer();
}

void RemoteDesktopKeyboard::closed(const QVariantMap&)
{
    // Disconnected here because `close` returns early once `m_session` is empty and would leave
    // this subscription in place.
    m_bus.disconnect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
    // Ended by the portal: nothing to tell it.
    m_session.clear();
    const QString why = QStringLiteral("the desktop ended the remote desktop session");
    if (asking()) {
        failed(why);
        return;
    }
    // Needed even though the session is cleared: it resets `m_started` and drops the service
    // watcher.
    close();
    m_problem = why;
    if (onAnswer)
        onAnswer();
}

// Sends one press or release and blocks until the portal replies, for 30 seconds at the longest. A
// timeout returns false but keeps the session. An error that shows the session is unknown ends it,
// and the remaining keys of the same `pressSymbol` then return false at once.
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

// Without a keymap to look in the answer is yes: the key is tried rather than held back.
bool RemoteDesktopKeyboard::reaches(std::uint32_t keysym) const
{
    const WaylandKeymap* keymap = m_keymap ? m_keymap() : nullptr;
    return !keymap || keymap->find(keysym).has_value();
}

// Presses the modifiers, taps the symbol and releases the modifiers in reverse. With Control and
// Shift held for V the order is Control down, Shift down, V down, V up, Shift up, Control up.
// False where any of these calls failed, though some keys may have arrived.
bool RemoteDesktopKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_started || !reaches(keysym))
        return false;
    std::vector<int> held;
    for (const Modifier modifier : modifiers)
        if (const std::uint32_t symbol = modifierKeysym(modifier); symbol != 0)
            held.push_back(static_cast<int>(symbol));
    bool sent = true;
    // `key` stands left of `&&` so that it runs even after a failure. The other way round, one
    // failed press would skip the releases and could leave a modifier held down.
    for (const int symbol : held)
        sent = key(symbol, true) && sent;
    sent = key(static_cast<int>(keysym), true) && sent;
    sent = key(static_cast<int>(keysym), false) && sent;
    for (auto symbol = held.rbegin(); symbol != held.rend(); ++symbol)
        sent = key(*symbol, false) && sent;
    return sent;
}

// Counts up for each request, so with `m_tokens` at 4 the next is zorvi_rd5. The token is part of
// the path its Response comes on; a repeated one could let the answer to an abandoned request pass
// for that of a new one.
QString RemoteDesktopKeyboard::nextToken()
{
    return QStringLiteral("zorvi_rd%1").arg(++m_tokens);
}

// Can be called in any state and more than once, since each part is skipped when there is nothing
// to drop. The pending step, the timers and `m_problem` are left to the caller.
void RemoteDesktopKeyboard::close()
{
    if (!m_pendingPath.isEmpty())
        m_bus.disconnect(portalService, m_pendingPath, requestInterface, QStringLiteral("Response"), this,
            SLOT(answered(uint, QVariantMap)));
    m_pendingPath.clear();
    m_started = false;
    // Called from the watcher's own signal too.
    if (m_services) {
        m_services->deleteLater();
        m_services = nullptr;
    }
    if (m_session.isEmpty())
        return;
    // Unsubscribed before Close is sent, so that a Closed signal for our own closing does not
    // reach `closed`. The call waits for no reply, as the portal may already be gone.
    m_bus.disconnect(
        portalService, m_session, sessionInterface, QStringLiteral("Closed"), this, SLOT(closed(QVariantMap)));
    m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")),
        QDBus::NoBlock);
    m_session.clear();
}

} // namespace zorvi
