#pragma once

#include <optional>
#include <string>

namespace zorvi {

// What a keychain call answered. `code` is the backend's own error number,
// written to the log and never interpreted.
struct KeychainStatus {
    enum class Kind { success, notFound, failed };

    Kind kind {Kind::success};
    int code {0};

    static KeychainStatus success() { return {}; }
    static KeychainStatus notFound(int code = 0) { return {Kind::notFound, code}; }
    static KeychainStatus failed(int code) { return {Kind::failed, code}; }

    bool operator==(const KeychainStatus&) const = default;
};

// One generic-password item: its secret bytes and its generic attribute.
struct KeychainItem {
    std::string data;
    std::optional<std::string> generic;

    bool operator==(const KeychainItem&) const = default;
};

struct KeychainRead {
    KeychainStatus status;
    // Present exactly when the status is success.
    std::optional<KeychainItem> item;

    bool operator==(const KeychainRead&) const = default;
};

// The user's keychain, one generic-password item per service and account.
// A backend that cannot tell "nothing stored" apart from "locked" must answer
// `failed`: not-found is taken as proof that no item exists.
class KeychainPort {
public:
    virtual ~KeychainPort() = default;
    virtual KeychainRead copy(const std::string& service, const std::string& account) = 0;
    // Rewrites an existing item; `notFound` when there is none.
    virtual KeychainStatus update(const std::string& service, const std::string& account, const KeychainItem& item) = 0;
    virtual KeychainStatus add(const std::string& service, const std::string& account, const KeychainItem& item) = 0;
    virtual KeychainStatus remove(const std::string& service, const std::string& account) = 0;
};

} // namespace zorvi
