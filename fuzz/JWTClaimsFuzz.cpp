#include "Auth/JWTClaims.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

// Access and identity tokens come from the provider and are read unverified.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view jwt(reinterpret_cast<const char*>(data), size);
    if (const auto claims = zorvi::JWTClaims::decode(jwt); claims && !claims->is_object())
        __builtin_trap();
    zorvi::JWTClaims::expiry(jwt);
    if (const auto email = zorvi::JWTClaims::email(jwt); email && email->empty())
        __builtin_trap();
    return 0;
}
