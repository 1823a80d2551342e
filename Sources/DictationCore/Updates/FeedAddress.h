#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// An address the updater may fetch from: a feed or an archive. HTTPS to any
// host, or plain HTTP to the loopback interface only ("127.0.0.1" or
// "localhost"); never with a user name or password in it, which would only
// end up in logs.
struct FeedAddress {
    std::string scheme;
    std::string host;
    bool hasUserInfo {false};

    // Nothing unless the text parses with a scheme and a non-empty host.
    static std::optional<FeedAddress> parse(std::string_view text);

    bool isAllowed() const;
    // Plain HTTP to 127.0.0.1 without user information: the developer's
    // local feed, the only one that lets the debug switches act.
    bool isLocal() const;

    bool operator==(const FeedAddress&) const = default;
};

} // namespace zorvi
