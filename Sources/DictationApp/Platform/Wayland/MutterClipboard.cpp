/*
 * Reads and sets the clipboard through a remote desktop session of GNOME's Mutter over D-Bus.
 * Setup is a chain of CreateSession, Start and EnableClipboard that ends in opened; the
 * constructor runs it blocking, while reopen and the retry timer run it on pending calls. From
 * then on ownerChanged follows other clients' contents, write and clear set ours, and m_holding
 * decides whether reads come from m_served or from the compositor. Both end and closed go through
 * forget to get back to having no session.
 */
#include "Platform/Wayland/MutterClipboard.h"

#include "Platform/Wayland/ClipboardTransfer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QStringList>

#include <unistd.h>

namespace zorvi {

namespace {

const QString mutterPath = QStringLiteral("/org/gnome/Mutter/RemoteDesktop");

// Setting the session up: a compositor still busy starting (or on a loaded
// machine) answers in seconds, one without the service at once.
constexpr std::chrono::milliseconds sessionStartLimit {10000};

int milliseconds(std::chrono::milliseconds limit)
{
    return static_cast<int>(limit.count());
}

// A D-Bus dictionary's entry, unwrapped where it came as a variant.
QVariant entry(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

// The forms of a content as mutter announces them: a list in a structure of its own.
QStringList mimeTypes(const QVariant& value)
{
    // A raw QDBusArgument still has to be demarshalled, so it is kept out of this shortcut and
    // read by its signature below.
    if (value.canConvert<QStringList>() && value.typeId() != qMetaTypeId<QDBusArgument>())
        return value.toStringList();
    if (value.typeId() != qMetaTypeId<QDBusArgument>())
        return {};
    const auto argument = value.value<QDBusArgument>();
    QStringList types;
    // The signature is checked before reading, since the list must be taken out the way it was
    // packed; with other signatures the list stays empty.
    if (argument.currentSignature() == QLatin1String("(as)")) {
        argument.beginStructure();
        argument >> types;
        argument.endStructure();
    } else if (argument.currentSignature() == QLatin1String("as")) {
        argument >> types;
    }
    return types;
}

} // namespace

MutterClipboard::MutterClipboard(QDBusConnection bus, QObject* parent)
    : Clipboard(parent)
    , m_bus(std::move(bus))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { open(Wait::no); });
    open(Wait::yes);
}

bool MutterClipboard::reopen()
{
    if (!m_session.isEmpty() || reopening())
        return false;
    // Each reopen starts with a full set of retries and the shortest wait, whatever an earlier one
    // used up.
    m_retriesLeft = retries;
    m_retryMs = firstRetryMs;
    open(Wait::no);
    // Without a session bus open returns before it sets m_opening, so the caller learns that
    // nothing was started.
    return m_opening || available();
}

void MutterClipboard::open(Wait wait)
{
    if (!m_bus.isConnected()) {
        m_problem = QStringLiteral("there is no session bus");
        return;
    }
    m_opening = true;
    // With Wait::yes each reply is handled inside send, so Start and EnableClipboard run nested in
    // this call and are over before the flag is reset. Otherwise they are sent later from the
    // event loop, when the flag is already false.
    m_waitForAnswers = wait == Wait::yes;
    send(QDBusMessage::createMethodCall(
             mutterRemoteDesktop, mutterPath, mutterRemoteDesktop, QStringLiteral("CreateSession")),
        sessionStartLimit, [this](const QDBusMessage& reply) { created(reply); });
    m_waitForAnswers = false;
}

void MutterClipboard::send(
    const QDBusMessage& call, std::chrono::milliseconds limit, std::function<void(const QDBusMessage&)> then)
{
    if (m_waitForAnswers) {
        then(m_bus.call(call, QDBus::Block, milliseconds(limit)));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, milliseconds(limit)), this);
    // The generation is captured at sending. Once opened or the destructor raises it, a late
    // answer is dropped instead of continuing a setup that is over.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, generation = m_generation, then = std::move(then)] {
            watcher->deleteLater();
            if (generation == m_generation)
                then(watcher->reply());
        });
}

void MutterClipboard::created(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        opened(QStringLiteral("the compositor offers no remote desktop session"));
        return;
    }
    m_session = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    // An object path begins with a slash. Anything else is cleared, so that end finds no session
    // to stop.
    if (!m_session.startsWith(QLatin1Char('/'))) {
        m_session.clear();
        opened(QStringLiteral("the compositor made no remote desktop session"));
        return;
    }
    // Connected before Start is sent, so that notices that come as soon as the session runs are
    // not missed.
    m_bus.connect(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("SelectionOwnerChanged"),
        this, SLOT(ownerChanged(QVariantMap)));
    // The new server replaces the old one, so the old count is added to m_pastRequests first.
    if (m_server)
        m_pastRequests += m_server->requests();
    m_server = std::make_unique<MutterClipboardServer>(m_bus, m_session);
    connect(m_server.get(), &MutterClipboardServer::requested, this, &Clipboard::dataRequested);
    m_bus.connect(
        mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("Closed"), this, SLOT(closed()));
    const QString refused = QStringLiteral("the compositor's remote desktop session would not share its clipboard");
    send(QDBusMessage::createMethodCall(
             mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("Start")),
        sessionStartLimit, [this, refused](const QDBusMessage& started) {
            if (started.type() != QDBusMessage::ReplyMessage) {
                opened(refused);
                return;
            }
            QDBusMessage enable = QDBusMessage::createMethodCall(
                mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("EnableClipboard"));
            enable.setArguments({QVariantMap {}});
            // Sent only from the handler of a successful Start; an error reply to either call ends
            // the setup with the same message.
            send(enable, sessionStartLimit, [this, refused](const QDBusMessage& enabled) {
                opened(enabled.type() == QDBusMessage::ReplyMessage ? std::nullopt : std::optional(refused));
            });
        });
}

void MutterClipboard::opened(const std::optional<QString>& problem)
{
    // Answers still on their way belong to the request that is over.
    ++m_generation;
    m_opening = false;
    // Stays empty when no further try is scheduled, which is how onReopened tells a pause from
    // giving up.
    std::optional<int> retryMs;
    if (problem) {
        m_problem = *problem;
        // Stops a session that was created but then refused Start or the clipboard, before another
        // is tried.
        end();
        // The wait doubles after each failure: a first wait of 100 ms would be followed by 200 and
        // 400.
        if (m_retriesLeft > 0) {
            --m_retriesLeft;
            retryMs = m_retryMs;
            m_retry.start(m_retryMs);
            m_retryMs *= 2;
        }
    } else {
        m_problem.clear();
    }
    // Called last, when the problem, the session and the retry timer are settled, as the callback
    // may look at them.
    if (onReopened)
        onReopened(!problem, retryMs);
}

MutterClipboard::~MutterClipboard()
{
    ++m_generation;
    end();
}

QDBusMessage MutterClipboard::sessionCall(
    const QString& method, const QVariantList& arguments, std::chrono::milliseconds limit) const
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, method);
    call.setArguments(arguments);
    // Blocks this thread until the reply or the limit. A failure comes back as an error message,
    // which callers tell by its type.
    return m_bus.call(call, QDBus::Block, milliseconds(limit));
}

void MutterClipboard::end()
{
    if (m_session.isEmpty())
        return;
    // Ending the session gives the clipboard back to nobody, as a client that goes does.
    m_bus.call(QDBusMessage::createMethodCall(
                   mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("Stop")),
        QDBus::NoBlock);
    // Comes after Stop, whose message needs the session path. It also disconnects Closed, so that
    // a session we end ourselves is not reported through onEnded.
    forget();
}

void MutterClipboard::closed()
{
    const QString why = QStringLiteral("the compositor ended the remote desktop session");
    // Clears the session first: when opened then calls end, no Stop goes to a session that is
    // already gone.
    forget();
    if (m_opening) {
        opened(why);
        return;
    }
    // A session lost after setup is not retried from here; onEnded is told.
    m_problem = why;
    if (onEnded)
        onEnded(m_problem);
}

void MutterClipboard::forget()
{
    // The disconnects name the session path they were connected with, so they must come before
    // m_session is cleared.
    m_bus.disconnect(mutterRemoteDesktop, m_session, mutterRemoteDesktopSession,
        QStringLiteral("SelectionOwnerChanged"), this, SLOT(ownerChanged(QVariantMap)));
    m_bus.disconnect(
        mutterRemoteDesktop, m_session, mutterRemoteDesktopSession, QStringLiteral("Closed"), this, SLOT(closed()));
    if (m_server)
        m_server->serve({});
    m_session.clear();
    m_holding = false;
    m_awaitingOwnNotice = false;
    m_served.clear();
}

void MutterClipboard::ownerChanged(const QVariantMap& details)
{
    // Our own content's notice comes after we counted it.
    if (entry(details, QStringLiteral("session-is-owner")).toBool()) {
        m_awaitingOwnNotice = false;
        return;
    }
    // Sent before ours took the clipboard (as a new session's first notice,
    // of the content it found, can be): another client's later content
    // comes after our own notice.
    if (m_awaitingOwnNotice)
        return;
    // Another client has the clipboard now: our content is let go and later reads go by the forms
    // announced here.
    m_holding = false;
    m_served.clear();
    m_server->serve({});
    m_offered.clear();
    for (const QString& type : mimeTypes(entry(details, QStringLiteral("mime-types"))))
        m_offered.push_back(type.toStdString());
    ++m_changeCount;
    ++m_otherOwner;
}

void MutterClipboard::setSelection(const std::vector<std::string>& types)
{
    // An empty list sends no mime-types entry at all, which is how clear gives the selection up.
    QVariantMap options;
    if (!types.empty()) {
        QStringList names;
        for (const std::string& type : types)
            names.push_back(QString::fromStdString(type));
        options.insert(QStringLiteral("mime-types"), names);
    }
    sessionCall(QStringLiteral("SetSelection"), {options});
}

void MutterClipboard::write(const ClipboardItem& item)
{
    if (!available())
        return;
    if (item.empty()) {
        clear();
        return;
    }
    // Content and flags are in place before SetSelection goes out, so a request or notice that
    // follows it finds them ready.
    m_served = item;
    m_server->serve(item);
    m_holding = true;
    m_awaitingOwnNotice = true;
    m_offered.clear();
    setSelection(ClipboardTransfer::offeredTypes(item));
    // Counted here because ownerChanged returns on our own notice without counting.
    ++m_changeCount;
}

void MutterClipboard::clear()
{
    if (!available())
        return;
    m_holding = false;
    // No notice of ours is awaited any more; left set, the flag would make ownerChanged ignore the
    // next client's content.
    m_awaitingOwnNotice = false;
    m_served.clear();
    m_server->serve({});
    m_offered.clear();
    setSelection({});
    ++m_changeCount;
}

std::uint32_t MutterClipboard::owner() const
{
    // The mark 1 is ours and 0 means that nothing is offered. With m_otherOwner at 1 the answer is
    // 2, at 2 it is 3, so two contents in a row from other clients differ.
    if (m_holding)
        return 1;
    // Above our own mark: every other client's content is told apart.
    return m_offered.empty() ? 0 : m_otherOwner + 1;
}

std::optional<QByteArray> MutterClipboard::receive(const std::string& mimeType) const
{
    if (!available())
        return std::nullopt;
    const QDBusMessage reply = sessionCall(QStringLiteral("SelectionRead"), {QString::fromStdString(mimeType)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // This object owns the descriptor and closes it on leaving the scope, so the reading has to
    // finish within this method.
    const auto fd = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    if (!fd.isValid())
        return std::nullopt;
    return ClipboardTransfer::readAll(
        fd.fileDescriptor(), ClipboardTransfer::transferLimit, ClipboardTransfer::maxContentSize);
}

ClipboardItem MutterClipboard::snapshot() const
{
    // Our own content is answered from memory, without a call to the compositor.
    if (m_holding)
        return m_served;
    return ClipboardTransfer::collect(
        m_offered, [this](const std::string& type) { return receive(type); }, ClipboardTransfer::maxContentSize);
}

std::optional<std::string> MutterClipboard::plainText() const
{
    // The same choice as in snapshot, but for text alone; receive is passed on so that forms are
    // fetched as firstText asks for them.
    if (m_holding)
        return ClipboardTransfer::servedText(m_served);
    return ClipboardTransfer::firstText(m_offered, [this](const std::string& type) { return receive(type); });
}

} // namespace zorvi
