/*
 * Converts bytes to URL-safe Base64 and back, decoding by way of the standard alphabet.
 */
#include "Auth/Base64URL.h"

#include "Support/Base64.h"

#include <algorithm>

namespace zorvi::Base64URL {

std::string encode(const Bytes& bytes)
{
    return Base64::encode(bytes, Base64Alphabet::url);
}

std::optional<Bytes> decode(std::string_view text)
{
    std::string standard(text);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // Pads to a multiple of four: 6 characters get two "=", 7 get one, 8 none.
    if (const auto remainder = standard.size() % 4; remainder != 0)
        standard.append(4 - remainder, '=');
    return Base64::decode(standard);
}

} // namespace zorvi::Base64URL
