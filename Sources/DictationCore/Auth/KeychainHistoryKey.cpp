/*
 * Reads the sealing key from the keychain on first use, or makes and stores one when the keychain
 * answers that none exists, and then serves it from memory. The cache is filled only after a
 * successful read or save, so a call that throws leaves it empty. discard empties it as well,
 * which sends the next key call back to the keychain.
 */
#include "Auth/KeychainHistoryKey.h"

#include "History/HistoryCipher.h"
#include "Support/Base64.h"

namespace zorvi {

KeychainHistoryKey::KeychainHistoryKey(
    std::shared_ptr<KeychainPort> keychain, std::string account, std::string service, Diagnostics diagnostics)
    : m_keychain(std::move(keychain))
    , m_account(std::move(account))
    , m_service(std::move(service))
    , m_diagnostics(std::move(diagnostics))
{ }

Bytes KeychainHistoryKey::key()
{
    if (m_cached)
        return *m_cached;
    const KeychainRead found = m_keychain->copy(m_service, m_account);
    switch (found.status.kind) {
    case KeychainStatus::Kind::notFound: {
        Bytes made = HistoryCipher::newKey();
        // Saved before it is cached or returned: data sealed with a key that was never stored
        // could not be opened by a later process.
        const KeychainStatus added = m_keychain->add(m_service, m_account, KeychainItem {Base64::encode(made), {}});
        if (added.kind != KeychainStatus::Kind::success) {
            m_diagnostics.error("history: key not saved status=" + std::to_string(added.code));
            throw KeychainHistoryKeyError(KeychainHistoryKeyError::Case::unreadable);
        }
        m_cached = std::move(made);
        m_isNew = true;
        return *m_cached;
    }
    case KeychainStatus::Kind::failed:
        m_diagnostics.error("history: key not readable status=" + std::to_string(found.status.code));
        throw KeychainHistoryKeyError(KeychainHistoryKeyError::Case::unreadable);
    case KeychainStatus::Kind::success:
        break;
    }
    // An item that is not 32 bytes in Base64 is not replaced: what it sealed would be lost for good.
    const std::optional<Bytes> stored = found.item ? Base64::decode(found.item->data) : std::nullopt;
    if (!stored || stored->size() != HistoryCipher::keyBytes)
        throw KeychainHistoryKeyError(KeychainHistoryKeyError::Case::unreadable);
    m_cached = *stored;
    m_isNew = false;
    return *m_cached;
}

void KeychainHistoryKey::discard()
{
    // Dropped even if the removal below fails; the next key call may then find the old item and
    // return the same key.
    m_cached.reset();
    const KeychainStatus removed = m_keychain->remove(m_service, m_account);
    if (removed.kind == KeychainStatus::Kind::failed)
        m_diagnostics.error("history: key not deleted status=" + std::to_string(removed.code));
}

} // namespace zorvi
