/*
 * Stores each keychain item as one JSON secret through QtKeychain jobs, holding the caller in a
 * nested event loop until the job finishes. copy(), add() and remove() each run one job and pass
 * its result through statusOf(), while update() reads first and then writes through add(). A job's
 * not-found answer is not taken at its word: confirmNotFound() first asks the Secret Service over
 * D-Bus whether a collection is locked.
 */
#include "Platform/SecretServiceKeychain.h"

#include "Support/Json.h"
#include "Support/QtBytes.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace zorvi::app {

namespace {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");
const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Runs a keychain job to its end on a local event loop.
void runToEnd(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes, as it
    // would by default.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QByteArray encode(const KeychainItem& item)
{
    Json payload {{"data", item.data}};
    // Written only when set, so that decode() gives back an unset value rather than an empty
    // string.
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

// Reads one D-Bus property with a blocking call. An empty result means the object or its reply was
// invalid, which callers must keep apart from a property that is false.
std::optional<QVariant> property(const QString& path, const QString& interface, const QString& name)
{
    QDBusInterface properties(secretsService, path, propertiesInterface, QDBusConnection::sessionBus());
    if (!properties.isValid())
        return std::nullopt;
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), interface, name);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value().variant();
}

KeychainStatus statusOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return KeychainStatus::success();
    case QKeychain::EntryNotFound:
        return SecretServiceKeychain::confirmNotFound();
    default:
        return KeychainStatus::failed(job.error());
    }
}

} // namespace

// Reports absence only if the collection list and every Locked flag could be read and no
// collection is locked. With an open collection followed by a locked one the answer is
// collectionLocked; an empty list gives notFound.
KeychainStatus SecretServiceKeychain::confirmNotFound()
{
    const auto collections
        = property(secretsPath, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Collections"));
    if (!collections)
        return KeychainStatus::failed(serviceUnreachable);
    QList<QDBusObjectPath> paths;
    // The array of object paths arrives as a still undecoded D-Bus argument and has to be streamed
    // into the list.
    collections->value<QDBusArgument>() >> paths;
    for (const auto& path : paths) {
        const auto locked
            = property(path.path(), QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked"));
        if (!locked)
            return KeychainStatus::failed(serviceUnreachable);
        if (locked->toBool())
            return KeychainStatus::failed(collectionLocked);
    }
    return KeychainStatus::notFound(QKeychain::EntryNotFound);
}

KeychainRead SecretServiceKeychain::copy(const std::string& service, const std::string& account)
{
    QKeychain::ReadPasswordJob job(QString::fromStdString(service));
    job.setKey(QString::fromStdString(account));
    runToEnd(job);
    const KeychainStatus status = statusOf(job);
    if (status.kind != KeychainStatus::Kind::success)
        return {status, std::nullopt};
    // Success speaks for the job alone: a secret that does not parse still comes back as success,
    // with an empty item.
    return {status, decode(job.binaryData())};
}

KeychainStatus SecretServiceKeychain::update(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    // The Secret Service only knows "store, replacing any match": look first.
    const KeychainRead existing = copy(service, account);
    // Nothing is written unless the read succeeded, so an item found absent is reported to the
    // caller instead of being created.
    if (existing.status.kind != KeychainStatus::Kind::success)
        return existing.status;
    return add(service, account, item);
}

KeychainStatus SecretServiceKeychain::add(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    QKeychain::WritePasswordJob job(QString::fromStdString(service));
    job.setKey(QString::fromStdString(account));
    job.setBinaryData(encode(item));
    runToEnd(job);
    return statusOf(job);
}

// When the job finds no entry, the caller gets notFound only after confirmNotFound() agrees, and a
// failure otherwise.
KeychainStatus SecretServiceKeychain::remove(const std::string& service, const std::string& account)
{
    QKeychain::DeletePasswordJob job(QString::fromStdString(service));
    job.setKey(QString::fromStdString(account));
    runToEnd(job);
    return statusOf(job);
}

} // namespace zorvi::app
