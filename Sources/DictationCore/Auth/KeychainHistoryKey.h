#pragma once

#include "Auth/KeychainPort.h"
#include "History/HistoryKeyProvider.h"
#include "Support/Diagnostics.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zorvi {

// The sealing key could not be read from the keychain, nor made and stored there.
class KeychainHistoryKeyError : public std::runtime_error {
public:
    enum class Case { unreadable };

    explicit KeychainHistoryKeyError(Case value)
        : std::runtime_error("keychain: the sealing key is not readable")
        , m_value(value)
    { }

    Case value() const { return m_value; }

private:
    Case m_value;
};

// A 32-byte sealing key kept as a keychain item, written as Base64 text (a
// keyring keeps text; raw bytes would not come back as they went in): the history files' key
// ("zorvi.history.key") and the insights cache's ("zorvi.insights.key"), both
// under the account "device". Only an answer of "not found" makes a new key: a
// locked or unreachable keychain must never replace the key that opens what
// was sealed before, so it fails instead, and the next call asks again.
// Used from one queue at a time.
class KeychainHistoryKey final : public HistoryKeyProvider {
public:
    KeychainHistoryKey(std::shared_ptr<KeychainPort> keychain, std::string account, std::string service,
        Diagnostics diagnostics = Diagnostics::standardError());

    // Throws KeychainHistoryKeyError.
    Bytes key() override;
    bool isNew() const override { return m_isNew; }
    // Forgets the key and deletes the item; a failure is only logged.
    void discard() override;

private:
    const std::shared_ptr<KeychainPort> m_keychain;
    const std::string m_account;
    const std::string m_service;
    const Diagnostics m_diagnostics;
    std::optional<Bytes> m_cached {};
    bool m_isNew {false};
};

} // namespace zorvi
