#include "Platform/Keyring/SecretServiceKeychain.h"

#include "Platform/Keyring/SecretServicePrompt.h"

#include "QtSupport/QtBytes.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QThread>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <qt6keychain/keychain.h>

namespace zorvi::app {

namespace {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");
const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");

// The one thread that talks to the Secret Service. The keyring library binds
// its connection to the event loop of the first thread that uses it and
// answers a read of a locked item through that loop: a caller's thread that
// runs no loop of its own (the history's file queue) would wait for ever. So
// every call runs here, on a thread whose loop always runs, and the caller
// waits for it. It ends with the application object.
class KeyringThread {
public:
    template <typename Work> static auto run(Work work) -> decltype(work())
    {
        QObject* receiver = instance();
        if (QThread::currentThread() == receiver->thread())
            return work();
        std::optional<decltype(work())> result;
        QMetaObject::invokeMethod(
            receiver, [&] { result.emplace(work()); }, Qt::BlockingQueuedConnection);
        return std::move(*result);
    }

private:
    static QObject* instance()
    {
        const std::lock_guard lock(s_mutex);
        if (!s_receiver) {
            s_thread = new QThread;
            s_thread->setObjectName(QStringLiteral("Zorvi keyring"));
            s_thread->start();
            s_receiver = new QObject;
            s_receiver->moveToThread(s_thread);
            qAddPostRoutine(&KeyringThread::stop);
        }
        return s_receiver;
    }

    static void stop()
    {
        const std::lock_guard lock(s_mutex);
        if (!s_receiver)
            return;
        QObject* receiver = s_receiver;
        QMetaObject::invokeMethod(
            receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
        s_thread->quit();
        s_thread->wait();
        delete s_thread;
        s_receiver = nullptr;
        s_thread = nullptr;
    }

    static inline std::mutex s_mutex;
    static inline QThread* s_thread {nullptr};
    static inline QObject* s_receiver {nullptr};
};

// Runs a keychain job to its end on a local event loop.
void runToEnd(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QByteArray encode(const KeychainItem& item)
{
    Json payload {{"data", item.data}};
    if (item.generic)
        payload["generic"] = *item.generic;
    return QByteArray::fromStdString(dumpJson(payload));
}

// A secret that is not our payload carries no usable data.
KeychainItem decode(const QByteArray& secret)
{
    const auto payload = parseJson(textOf(secret));
    if (!payload)
        return {};
    return {JsonField::string(*payload, "data").value_or(""), JsonField::string(*payload, "generic")};
}

// The attributes under which QtKeychain's libsecret backend files an item:
// "server" is the job's service, "user" its key.
QMap<QString, QString> attributesOf(const std::string& service, const std::string& account)
{
    return {
        {QStringLiteral("server"), QString::fromStdString(service)},
        {QStringLiteral("user"), QString::fromStdString(account)},
    };
}

std::optional<QList<QDBusObjectPath>> paths(const QVariant& argument)
{
    if (!argument.canConvert<QDBusArgument>())
        return std::nullopt;
    QList<QDBusObjectPath> list;
    argument.value<QDBusArgument>() >> list;
    return list;
}

struct Found {
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

// Our items, by their attributes: searching sees the items of locked collections too.
std::optional<Found> searchItems(const std::string& service, const std::string& account)
{
    [[maybe_unused]] static const QMetaType attributesType = qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        secretsService, secretsPath, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributesOf(service, account));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return std::nullopt;
    auto unlocked = paths(reply.arguments().at(0));
    auto locked = paths(reply.arguments().at(1));
    if (!unlocked || !locked)
        return std::nullopt;
    return Found {std::move(*unlocked), std::move(*locked)};
}

// The collection a new item goes to when it is locked; none when it is open or
// there is none yet (the keyring then makes one itself).
std::optional<QDBusObjectPath> lockedDefaultCollection()
{
    QDBusMessage alias = QDBusMessage::createMethodCall(
        secretsService, secretsPath, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(alias);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const auto collection = reply.arguments().at(0).value<QDBusObjectPath>();
    if (collection.path().isEmpty() || collection.path() == QStringLiteral("/"))
        return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(
        secretsService, collection.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage locked = QDBusConnection::sessionBus().call(get);
    if (locked.type() != QDBusMessage::ReplyMessage || locked.arguments().size() != 1)
        return std::nullopt;
    if (!locked.arguments().at(0).value<QDBusVariant>().variant().toBool())
        return std::nullopt;
    return collection;
}

KeychainStatus statusOf(const QKeychain::Job& job, const std::string& service, const std::string& account)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return KeychainStatus::success();
    case QKeychain::EntryNotFound:
        return SecretServiceKeychain::confirmNotFound(service, account);
    default:
        return KeychainStatus::failed(job.error());
    }
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(std::function<void()> unlockRefused, std::chrono::milliseconds promptLimit)
    : m_unlockRefused(std::move(unlockRefused))
    , m_promptLimit(promptLimit)
{ }

KeychainStatus SecretServiceKeychain::confirmNotFound(const std::string& service, const std::string& account)
{
    const std::optional<Found> found = searchItems(service, account);
    if (!found)
        return KeychainStatus::failed(serviceUnreachable);
    if (!found->locked.isEmpty())
        return KeychainStatus::failed(collectionLocked);
    // An unlocked item that the read did not find cannot be called absent either.
    if (!found->unlocked.isEmpty())
        return KeychainStatus::failed(entryUnreadable);
    return KeychainStatus::notFound(QKeychain::EntryNotFound);
}

KeychainStatus SecretServiceKeychain::unlock(const QList<QDBusObjectPath>& locked)
{
    if (m_refused)
        return KeychainStatus::failed(collectionLocked);
    [[maybe_unused]] static const QMetaType pathsType = qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    QDBusMessage ask = QDBusMessage::createMethodCall(
        secretsService, secretsPath, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Unlock"));
    ask << QVariant::fromValue(locked);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return KeychainStatus::failed(serviceUnreachable);
    const auto prompt = reply.arguments().at(1).value<QDBusObjectPath>();
    // "/" means that no prompt was needed: what could be unlocked now is.
    if (prompt.path() == QStringLiteral("/")
        || SecretServicePrompt::run(QDBusConnection::sessionBus(), secretsService, prompt, m_promptLimit)
            == SecretServicePrompt::Outcome::completed)
        return KeychainStatus::success();
    m_refused = true;
    if (m_unlockRefused)
        m_unlockRefused();
    return KeychainStatus::failed(collectionLocked);
}

KeychainRead SecretServiceKeychain::copy(const std::string& service, const std::string& account)
{
    return KeyringThread::run([&] { return read(service, account); });
}

KeychainRead SecretServiceKeychain::read(const std::string& service, const std::string& account)
{
    const auto once = [&]() -> KeychainRead {
        QKeychain::ReadPasswordJob job(QString::fromStdString(service));
        job.setKey(QString::fromStdString(account));
        runToEnd(job);
        const KeychainStatus status = statusOf(job, service, account);
        if (status.kind != KeychainStatus::Kind::success)
            return {status, std::nullopt};
        return {status, decode(job.binaryData())};
    };
    KeychainRead first = once();
    if (first.status != KeychainStatus::failed(collectionLocked))
        return first;
    // Our item lies in a locked collection: one read more once it is unlocked.
    const std::optional<Found> found = searchItems(service, account);
    if (!found || found->locked.isEmpty() || unlock(found->locked) != KeychainStatus::success())
        return first;
    return once();
}

KeychainStatus SecretServiceKeychain::update(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    // The Secret Service only knows "store, replacing any match": look first.
    return KeyringThread::run([&] {
        const KeychainRead existing = read(service, account);
        if (existing.status.kind != KeychainStatus::Kind::success)
            return existing.status;
        return write(service, account, item);
    });
}

KeychainStatus SecretServiceKeychain::add(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    return KeyringThread::run([&] { return write(service, account, item); });
}

KeychainStatus SecretServiceKeychain::write(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    // Writing into a locked collection fails without a word to the user: ask first.
    if (const std::optional<QDBusObjectPath> locked = lockedDefaultCollection()) {
        if (const KeychainStatus unlocked = unlock({*locked}); unlocked != KeychainStatus::success())
            return unlocked;
    }
    QKeychain::WritePasswordJob job(QString::fromStdString(service));
    job.setKey(QString::fromStdString(account));
    job.setBinaryData(encode(item));
    runToEnd(job);
    return statusOf(job, service, account);
}

KeychainStatus SecretServiceKeychain::remove(const std::string& service, const std::string& account)
{
    return KeyringThread::run([&] {
        QKeychain::DeletePasswordJob job(QString::fromStdString(service));
        job.setKey(QString::fromStdString(account));
        runToEnd(job);
        return statusOf(job, service, account);
    });
}

} // namespace zorvi::app
