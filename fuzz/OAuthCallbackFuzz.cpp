#include "Auth/OAuthFlow.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The sign-in redirect reaches the application from the browser as any address
// at all. A code is handed out only for the pending sign-in's own state.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const TimePoint now = fromUnixMilliseconds(1'750'000'000'000);
    OAuthFlow flow([now] { return now; });
    const Bytes verifier(32, 7);
    Bytes state(16);
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<std::uint8_t>(i);
    flow.begin(ApiEnvironment::production, verifier, state);
    const auto taken = flow.take(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* grant = std::get_if<OAuthGrant>(&taken)) {
        if (grant->code.empty() || flow.isPending())
            __builtin_trap();
    }
    return 0;
}
