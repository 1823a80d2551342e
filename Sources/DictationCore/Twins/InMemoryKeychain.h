/*
 * Holds keychain items in a public map, which a test can fill or inspect without going through the
 * port.
 */
#pragma once

#include "Auth/KeychainPort.h"

#include <map>
#include <utility>

namespace zorvi {

// A keychain in memory, for tests; `failWith` makes every call fail.
class InMemoryKeychain final : public KeychainPort {
public:
    KeychainRead copy(const std::string& service, const std::string& account) override;
    KeychainStatus update(const std::string& service, const std::string& account, const KeychainItem& item) override;
    KeychainStatus add(const std::string& service, const std::string& account, const KeychainItem& item) override;
    KeychainStatus remove(const std::string& service, const std::string& account) override;

    using Key = std::pair<std::string, std::string>;
    // Both parts make the key, so one account name under two services gives two separate items.
    std::map<Key, KeychainItem> items;
    // The code is passed on in the failed status, and calls go on failing until this is reset.
    std::optional<int> failWith;
};

} // namespace zorvi
