#pragma once

#include "History/HistoryKeyProvider.h"
#include "Support/Diagnostics.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorvi {
class KeychainPort;
}

namespace zorvi::app {

// Every failure of `KeychainHistoryKey::key`.
class KeychainHistoryKeyError final : public std::runtime_error {
public:
    enum class Case { unreadable };

    explicit KeychainHistoryKeyError(Case error = Case::unreadable);
    Case error() const { return m_error; }

private:
    Case m_error;
};

// A 32-byte key kept as a generic password in the desktop's keyring, written
// as Base64 text. Only a keyring that answers "nothing stored" gets a new key:
// a locked, unreachable or failing keyring, or an item that does not hold
// exactly 32 bytes, is unreadable, so that the files the key seals are never
// taken for lost while the keyring merely cannot answer. Used from one queue
// at a time (the history's file queue, where the encrypted store asks).
class KeychainHistoryKey final : public HistoryKeyProvider {
public:
    // The items the application keeps: the history files' key and the insights cache's.
    static constexpr std::string_view historyService {"zorvi.history.key"};
    static constexpr std::string_view insightsService {"zorvi.insights.key"};
    static constexpr std::string_view deviceAccount {"device"};

    KeychainHistoryKey(
        std::shared_ptr<KeychainPort> keychain, std::string account, std::string service, Diagnostics diagnostics);

    // Throws KeychainHistoryKeyError.
    Bytes key() override;
    bool isNew() const override { return m_isNew; }
    // Forgets the key and deletes the item; a failure is only logged.
    void discard() override;

    const std::string& account() const { return m_account; }
    const std::string& service() const { return m_service; }

private:
    std::shared_ptr<KeychainPort> m_keychain;
    std::string m_account;
    std::string m_service;
    Diagnostics m_diagnostics;
    std::optional<Bytes> m_cached {};
    bool m_isNew {false};
};

} // namespace zorvi::app
