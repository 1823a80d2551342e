#pragma once

#include "Auth/TokenStorePort.h"

namespace zorvi {

// Keeps the refresh token for this process only; used with the built-in
// local server, and as the store of tests.
class MemoryTokenStore final : public TokenStorePort {
public:
    std::optional<std::string> loadRefreshToken() override { return m_token; }
    void saveRefreshToken(const std::string& token) override { m_token = token; }
    void clear() override { m_token.reset(); }

private:
    std::optional<std::string> m_token;
};

} // namespace zorvi
