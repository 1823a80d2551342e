#pragma once

#include "Auth/KeychainPort.h"

#include <QList>
#include <chrono>
#include <functional>

class QDBusObjectPath;

namespace zorvi::app {

// The keychain on the desktop's Secret Service, through QtKeychain. Each
// item's secret holds the data and the generic attribute together.
//
// A locked keyring answers a read with "entry not found", exactly like an
// empty one; so a not-found answer counts only when the Secret Service is
// reachable and holds no item of that service and account, not even in a
// locked collection, and is reported as a failure otherwise. A locked
// collection that holds none of our items does not matter. Calls block the
// caller until the keyring answers; they may come from any thread and all
// run on one thread of the adapter's own.
//
// A locked collection that holds our item, or the locked collection a new
// item would go to, is asked to unlock through the Secret Service's own
// prompt, once: when the user refuses, or no prompt can show, the adapter
// tells `unlockRefused` (on its keyring thread) and asks no more, answering
// `collectionLocked` until the keyring is unlocked by other means.
class SecretServiceKeychain final : public KeychainPort {
public:
    explicit SecretServiceKeychain(std::function<void()> unlockRefused = {},
        std::chrono::milliseconds promptLimit = std::chrono::minutes(2));

    // The codes of failures that QtKeychain does not report itself.
    static constexpr int serviceUnreachable = 100;
    static constexpr int collectionLocked = 101;
    static constexpr int entryUnreadable = 102;

    KeychainRead copy(const std::string& service, const std::string& account) override;
    KeychainStatus update(const std::string& service, const std::string& account, const KeychainItem& item) override;
    KeychainStatus add(const std::string& service, const std::string& account, const KeychainItem& item) override;
    KeychainStatus remove(const std::string& service, const std::string& account) override;

    // Whether "entry not found" can be trusted as "nothing stored" for this item now.
    static KeychainStatus confirmNotFound(const std::string& service, const std::string& account);

private:
    // On the keyring thread.
    KeychainRead read(const std::string& service, const std::string& account);
    KeychainStatus write(const std::string& service, const std::string& account, const KeychainItem& item);
    // Unlocks these collections or items, asking the user at most once.
    KeychainStatus unlock(const QList<QDBusObjectPath>& locked);

    std::function<void()> m_unlockRefused;
    std::chrono::milliseconds m_promptLimit;
    // Set for good once an unlock was refused or could not be asked; keyring thread only.
    bool m_refused {false};
};

} // namespace zorvi::app
