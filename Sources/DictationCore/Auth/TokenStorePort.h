#pragma once

#include <optional>
#include <string>

namespace zorvi {

// Where the refresh token outlives the process.
class TokenStorePort {
public:
    virtual ~TokenStorePort() = default;
    virtual std::optional<std::string> loadRefreshToken() = 0;
    virtual void saveRefreshToken(const std::string& token) = 0;
    virtual void clear() = 0;
};

} // namespace zorvi
