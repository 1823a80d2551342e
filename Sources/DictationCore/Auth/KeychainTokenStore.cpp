/*
 * Keeps the refresh token in a keychain item whose generic attribute names the sign-in host. read
 * sorts the keychain's answer into absent, unreadable or stored with its host, and
 * StoredSignIn::decide judges that against the environment. A clear decision makes
 * loadRefreshToken answer nothing but leaves the item in place; resolveAtLaunch is what deletes
 * it. Keychain failures are only logged, so callers of save and clear do not learn of them.
 */
#include "Auth/KeychainTokenStore.h"

#include "Text/Unicode.h"

namespace zorvi {

KeychainTokenStore::KeychainTokenStore(
    KeychainPort& keychain, std::string service, ApiEnvironment env, Diagnostics diagnostics)
    : m_keychain(keychain)
    , m_service(std::move(service))
    , m_account(StoredSignIn::keychainAccount(env))
    , m_env(env)
    , m_diagnostics(std::move(diagnostics))
{ }

std::string KeychainTokenStore::serviceName(std::string_view bundleIdentifier)
{
    return std::string(bundleIdentifier) + ".auth";
}

KeychainTokenStore::Read KeychainTokenStore::read()
{
    const KeychainRead answer = m_keychain.copy(m_service, m_account);
    switch (answer.status.kind) {
    case KeychainStatus::Kind::notFound:
        return {NoStoredToken {}, std::nullopt};
    case KeychainStatus::Kind::failed:
        m_diagnostics.error("keychain: read failed status=" + std::to_string(answer.status.code));
        return {UnreadableStoredToken {}, std::nullopt};
    case KeychainStatus::Kind::success:
        break;
    }
    // A successful answer can still hold no usable token; it counts as unreadable, not as absent,
    // so that decide can tell the two apart.
    if (!answer.item || answer.item->data.empty() || !Unicode::isValidUtf8(answer.item->data)) {
        m_diagnostics.error("keychain: refresh token item unreadable");
        return {UnreadableStoredToken {}, std::nullopt};
    }
    std::optional<std::string> host;
    if (answer.item->generic)
        host = Unicode::sanitized(*answer.item->generic);
    return {StoredToken {std::move(host)}, answer.item->data};
}

std::optional<std::string> KeychainTokenStore::loadRefreshToken()
{
    Read found = read();
    // An unreadable item comes back without a token, so it ends here as nothing and is not
    // deleted.
    if (!found.token || StoredSignIn::decide(found.stored, m_env) == StoredSignIn::Decision::clear)
        return std::nullopt;
    return found.token;
}

void KeychainTokenStore::saveRefreshToken(const std::string& token)
{
    const KeychainItem item {token, StoredSignIn::signInHost(m_env)};
    KeychainStatus status = m_keychain.update(m_service, m_account, item);
    // Only a missing item leads to an add; any other update failure goes straight to the log.
    // Token and host are written as one item, so the host belongs to the token beside it.
    if (status.kind == KeychainStatus::Kind::notFound)
        status = m_keychain.add(m_service, m_account, item);
    if (status.kind != KeychainStatus::Kind::success)
        m_diagnostics.error("keychain: save failed status=" + std::to_string(status.code));
}

void KeychainTokenStore::clear()
{
    const KeychainStatus status = m_keychain.remove(m_service, m_account);
    if (status.kind == KeychainStatus::Kind::failed)
        m_diagnostics.error("keychain: delete failed status=" + std::to_string(status.code));
}

void KeychainTokenStore::resolveAtLaunch()
{
    if (StoredSignIn::decide(read().stored, m_env) != StoredSignIn::Decision::clear)
        return;
    m_diagnostics.log("keychain: stored sign-in belongs to another sign-in provider instance or sign-in isn't set up; "
                      "cleared");
    clear();
}

} // namespace zorvi
