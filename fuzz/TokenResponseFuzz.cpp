#include "Auth/TokenResponse.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The token endpoint's answer: the first byte picks the HTTP status, the rest
// is the body. Tokens handed out must expire after now.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    if (size == 0)
        return 0;
    static constexpr int statuses[] = {200, 400, 401, 500};
    const std::optional<int> status = data[0] < 4 * 60 ? std::optional<int>(statuses[data[0] % 4]) : std::nullopt;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const TimePoint now = fromUnixMilliseconds(1'750'000'000'000);
    const auto parsed = TokenResponse::parse(status, body, now);
    if (const auto* tokens = std::get_if<TokenResponse::Tokens>(&parsed); tokens && tokens->tokens.expiresAt <= now)
        __builtin_trap();
    return 0;
}
